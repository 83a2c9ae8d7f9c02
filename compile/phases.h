#pragma once

#include <array>
#include <functional>

#include "compile/roads.h"

/// What the roads do to the input tables and the run records. Each returns whether all its statements succeeded, and
/// leaves them pending. Rows that already hold the right values are not written again.
namespace compile {

/// Marks every school of the year as changed.
bool wf_update_checkbit(Display& display, const std::string& tyear);
/// If the year has changed schools: stores 9 for missing codes, and copies those schools' codes into their other rows.
bool wf_update_keys(Display& display, const std::string& tyear);
/// Works out the year's class totals.
bool wf_update_enrolment(Display& display, const std::string& tyear);

/// The copying that `wf_update_keys` does. `on_table` is told how many of how many tables are done.
bool copy_keys_of_changed_schools(const std::string& tyear, const std::function<void(int, int)>& on_table = {});
bool add_up_rooms_of_all_years();
bool recode_primary_limit();

/// The district rows of Tavo2kR_RepByMgtCat: first those of each management, then those of all together.
bool total_each_management(const std::string& tyear);
bool total_all_managements(const std::string& tyear);

/// The tables that carry a check bit, without their prefix.
inline constexpr std::array checked_tables{"Master",    "Teacher",    "EnrCentXam", "EnrolAge",
                                           "EnrolAge2", "Disability", "Population", "Incentives"};
bool mark_compiled(const char* table, const std::string& tyear);

enum class Process { school = 1, village = 2 };
bool write_run_record(Process process, const std::string& tyear);

}  // namespace compile
