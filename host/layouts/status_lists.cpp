/*
 * Registers lists that show, year by year, which compilations have run and which result tables
 * have rows. One list reads the process records directly. The others go through
 * years_with_results, which writes a status column for each result table and leaves layout,
 * captions and final query to list_report. They take no arguments, so each shows the years of its
 * input table without a choice of block.
 */
#include <fmt/format.h>

#include "host/layouts/layouts.h"
#include "host/layouts/table.h"

namespace layouts {
namespace {

const Key year{"ac_year", "Academic year", {}, {}, 400};

report::Definition run_records() {
    // The sort order refers to `t`, the name that list_report gives to this inner query. A code
    // outside the captions is shown as "Code" and its number.
    return list_report(
        "Compilation status", "SELECT Ac_Year, Process_Id, Process_Date, Data_Modified FROM Tavo2k_Process",
        "t.Ac_Year DESC, t.Process_Id",
        {year,
         {"process_id", "Compilation", counting_from(1, {"School data", "Village data"}), {}, 760, "compilation"},
         {"process_date", "Last complete run"},
         {"data_modified", "Marked as changed since", counting_from(0, {"No", "Yes"}), {}, 760, "changed_since"}});
}

struct Results {
    std::string table;
    std::string heading;
    /// Whether its rows hold what their headings say only once the year's schools have been compiled.
    bool after_compiling = false;
};

/// For each year of `input`, whether each of the result tables has rows, and whether they hold yet.
report::Definition years_with_results(const char* title, const char* input, const std::vector<Results>& tables,
                                      const std::string& note = "") {
    // For each table the query gains one CASE that yields 0, 1 or 2, the codes captioned below.
    // The inner `y` is the year of the row being listed.
    std::string query = "SELECT Ac_Year";
    std::vector columns{year};
    for (const auto& [table, heading, after_compiling] : tables) {
        // The test for rows comes first, so an empty table reads "No results" even when its year
        // has not been compiled either.
        query += fmt::format(
            ",\n  CASE WHEN NOT EXISTS (SELECT 1 FROM Tavo2kR_{0} r WHERE r.Ac_Year = y.Ac_Year) THEN 0", table);
        // Status 2 can arise only for tables marked after_compiling: they have rows, but process 1
        // has no record for that year.
        if (after_compiling)
            query +=
                " WHEN NOT EXISTS (SELECT 1 FROM Tavo2k_Process p WHERE p.Process_Id = 1 AND p.Ac_Year = y.Ac_Year)"
                " THEN 2";
        query += fmt::format(" ELSE 1 END AS {}", table);
        // The code column is named after the table, so the caption needs the suffix to stay apart
        // from it: schbycat and schbycat_status.
        columns.push_back({runtime::lower(table),
                           heading,
                           counting_from(0, {"No results", "Available", "Year not compiled"}),
                           {},
                           490,
                           runtime::lower(table) + "_status"});
    }
    // DISTINCT makes one row of each year in the input table. A year that has results but no input
    // rows is therefore not listed.
    return list_report(title, fmt::format("{}\nFROM (SELECT DISTINCT Ac_Year FROM {}) y", query, input),
                       "t.Ac_Year DESC", columns, note);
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
    // EnrByCat alone is marked as depending on compilation, and the note explains what its figures
    // mean until then.
    report::define("dw_status_time_series", [] {
        return years_with_results("Time series report status", "Tavo2k_Master",
                                  {{"SchByCat", "Schools by category"},
                                   {"EnrByCat", "Enrolment by category", true},
                                   {"SchByEnr", "Size and working days"}},
                                  "Year not compiled: until it is, its pupils stand under the category that their "
                                  "enrolment rows carry, or under \"No response\" where they carry none, rather than "
                                  "under their school's.");
    });
    // The years come from the village input here, so they may differ from those of the two lists
    // above.
    report::define("dw_status_villages", [] {
        return years_with_results("Village report status", "Tavo2k_Vilmaster",
                                  {{"Vilsummary", "Summary"},
                                   {"VilNfe", "Non-formal centres"},
                                   {"VilNfebyblk", "Centres by cluster"},
                                   {"Vilppf", "Pre-primary by cluster"}});
    });
}

}  // namespace layouts
