#include <fmt/format.h>

#include "host/layouts/layouts.h"
#include "host/layouts/table.h"

namespace layouts {
namespace {

const Key year{"ac_year", "Academic year", {}, {}, 400};

report::Definition run_records() {
    return list_report(
        "Compilation status",
        "SELECT Ac_Year, Process_Id, Process_Date, Data_Modified FROM Tavo2k_Process ORDER BY Ac_Year DESC, Process_Id",
        {year,
         {"process_id", "Compilation", counting_from(1, {"School data", "Village data"})},
         {"process_date", "Last complete run"},
         {"data_modified", "Marked as changed since", counting_from(0, {"No", "Yes"})}});
}

/// For each year of `input`, whether each of the result tables has rows.
report::Definition years_with_results(const char* title, const char* input,
                                      const std::vector<std::pair<std::string, std::string>>& tables) {
    std::string query = "SELECT Ac_Year";
    std::vector columns{year};
    for (const auto& [table, heading] : tables) {
        query += fmt::format(
            ",\n  CASE WHEN EXISTS (SELECT 1 FROM Tavo2kR_{0} r WHERE r.Ac_Year = y.Ac_Year) THEN 1 ELSE 0 END AS {0}",
            table);
        columns.push_back({runtime::lower(table), heading, counting_from(0, {"No results", "Available"}), {}, 490});
    }
    return list_report(title,
                       fmt::format("{}\nFROM (SELECT DISTINCT Ac_Year FROM {}) y ORDER BY Ac_Year DESC", query, input),
                       columns);
}

}  // namespace

void define_status_lists() {
    report::define("dw_status_runs", run_records);
    report::define("dw_status_single_year", [] {
        return years_with_results("Single year report status", "Tavo2k_Master",
                                  {{"RepByMgtCat", "Schools by management"},
                                   {"SchByEquip", "Facilities"},
                                   {"SelIndicator", "Selected indicators"},
                                   {"TchProf", "Teacher profile"},
                                   {"TchPProf", "Professional qualification"},
                                   {"TchByAgeGrp", "Teachers by age group"}});
    });
    report::define("dw_status_time_series", [] {
        return years_with_results("Time series report status", "Tavo2k_Master",
                                  {{"SchByCat", "Schools by category"},
                                   {"EnrByCat", "Enrolment by category"},
                                   {"SchByEnr", "Size and working days"}});
    });
    report::define("dw_status_villages", [] {
        return years_with_results("Village report status", "Tavo2k_Vilmaster",
                                  {{"Vilsummary", "Summary"},
                                   {"VilNfe", "Non-formal centres"},
                                   {"VilNfebyblk", "Centres by cluster"},
                                   {"Vilppf", "Pre-primary by cluster"}});
    });
}

}  // namespace layouts
