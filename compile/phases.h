#pragma once

#include <array>
#include <cstdint>

#include "compile/roads.h"

/// What the roads do to the input tables and the run records. Each returns whether all its statements succeeded, and
/// leaves them pending. Rows that already hold the right values are not written again.
///
/// They never wait for a row that data entry holds, and so can be in no deadlock with it: such a row is passed over,
/// and its school stays marked as changed for the next run.
namespace compile {

/// Marks every school of the year as changed.
bool wf_update_checkbit(Display& display, const std::string& tyear);
/// Copies the codes of changed schools into their other rows, and into any row that is marked as changed itself.
/// If the year has changed schools, it first stores 9 for missing codes.
bool wf_update_keys(Display& display, const std::string& tyear);
/// Works out the year's class totals.
bool wf_update_enrolment(Display& display, const std::string& tyear);

bool add_up_rooms_of_all_years();
bool recode_primary_limit();

/// The district rows of Tavo2kR_RepByMgtCat: first those of each management, then those of all together.
bool total_each_management(const std::string& tyear);
bool total_all_managements(const std::string& tyear);

/// The tables that carry a check bit, without their prefix.
inline constexpr std::array checked_tables{"Master",    "Teacher",    "EnrCentXam", "EnrolAge",
                                           "EnrolAge2", "Disability", "Population", "Incentives"};
enum class Marking { all_rows, up_to_date_rows };
bool mark_compiled(const std::string& table, const std::string& tyear, Marking marking);
/// Those with such a mark on any of their rows. Throws when the query fails.
std::int64_t schools_marked_as_changed(const std::string& tyear);

enum class Process { school = 1, village = 2 };
bool write_run_record(Process process, const std::string& tyear);

}  // namespace compile
