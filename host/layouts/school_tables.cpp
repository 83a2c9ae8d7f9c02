/*
 * Describes the school and teacher reports as data and registers them under their names. Each of
 * the add functions appends pairs of a name and a ResultTable to the one vector that
 * define_school_tables passes along, and define_result_reports then turns the whole vector into
 * reports. The helpers above them build the keys, which say what a row is about, and the figures,
 * which are the summed columns. Table names, column names and row conditions go into the SQL text
 * as they stand, so they must match the result tables exactly. Codes and captions are paired by
 * position or by number, so an order changed here changes what a row or column claims to hold.
 */
#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "host/layouts/layouts.h"
#include "host/layouts/table.h"

namespace layouts {
namespace {

using Tables = std::vector<std::pair<std::string, ResultTable>>;
using enum DistrictRows;

// The notes are plain character pointers, so a report that strings two of them together has to
// turn the first into a std::string before it can use +.
constexpr auto standard_codes_only =
    "Closed schools are counted; those of a state-defined management or category are not.";

constexpr auto given_codes_only =
    "Closed schools are counted; those without a management or category, or of a state-defined one, are not.";

constexpr auto without_enrolment = "Schools without an enrolment row are left out.";

constexpr auto standard_categories_only = "Closed schools are counted; those of a state-defined category are not.";

// Paired by position with the columns that end in 1, 2, 3, 4, 5 and 9: the sixth heading, "No
// response", belongs to code 9 and not to 6.
const Names category_headings{"Primary only",       "Primary with upper primary",  "Primary to sec. or h.sec.",
                              "Upper primary only", "Upper pr. to sec. or h.sec.", "No response"};
// Numbered from 1 as rows of dw_schbywdays but from 0 as columns of dw_schbydays. Both replace the
// first caption, because their lowest band also holds the schools that gave no answer.
const Names working_days{"Up to 125",  "126 to 150", "151 to 175", "176 to 200",
                         "201 to 225", "226 to 250", "Above 250"};
const Names ages{"18 to 25", "26 to 35", "36 to 45", "46 to 55", "Above 55"};
// Stands under code 9 in the teacher profile but under code 6 in the age group table, so the code
// is given at each use.
constexpr auto under_18 = "Under 18, or not given";

// Appends a figure whose expression adds up the columns of the parts, for example "tot_m + tot_f +
// tot_nresp", which the query wraps in SUM. The names are gathered before the total is pushed, so
// it never includes itself. Figures that overlap the parts must be appended after this call, or
// they would be counted twice.
Figures with_total(Figures parts) {
    Names columns;
    for (const auto& part : parts) columns.push_back(part.column);
    parts.push_back({"total", "Total", runtime::join(columns, " + ")});
    return parts;
}

// The stem is the column prefix: "ninscat" gives ninscat1 to ninscat5 and ninscat9, under the same
// headings and with a total of their own.
Figures by_category(const std::string& stem = "cat") {
    return with_total(figures(stem + "{1..5,9}", category_headings));
}

// The last brace of the pattern varies fastest, giving cat1m, cat1f, cat2m and so on, so the
// headings are built as men then women within each category. Six categories by two sexes and sex9
// make 13 figures, and the total is the 14th.
Figures by_category_and_sex() {
    Names headings;
    for (const std::string category :
         {"Primary", "Pr. with upper pr.", "Pr. to sec.", "Upper primary", "Upper pr. to sec.", "No category"})
        headings.insert(headings.end(), {category + ", men", category + ", women"});
    headings.emplace_back("Sex not given");
    return with_total(figures("cat{1..5,9}{m,f} sex9", headings));
}

// The result tables call the management code by different names (mgtid, mgt or seqid), so the
// caller passes the column. The caption always comes from Tavo2k_SchMgt and is exported as
// "management".
Key management(const std::string& column) {
    auto key = looked_up(column, "management", "Management", "SchMgt");
    key.width = 640;
    return key;
}

Key category(const std::string& column) {
    auto key = looked_up(column, "category", "School category", "SchCat");
    key.width = 880;
    return key;
}

/// A row of `SeqId`, whose caption's column `name` says what the rows hold.
Key row(const std::string& name, const std::string& heading, report::CodeTable codes, int width = 520) {
    // The empty caption matters: it makes result_report build one from the codes, as a CASE
    // expression, and select it under `name`.
    return {"seqid", heading, std::move(codes), {}, width, name};
}

// Adds a code or replaces the caption of one that is there. The table is taken by value, so calls
// can be nested and a shared table stays unchanged.
report::CodeTable with(report::CodeTable codes, int code, const std::string& caption) {
    codes[code] = caption;
    return codes;
}

// These reports share one result table, in which RepId picks the report. What SeqId means depends
// on it: a management code in report 1, a type of building in report 2, a band of teachers in
// report 6.
void add_school_reports(Tables& tables) {
    const auto add = [&](int repid, const char* name, const char* title, std::vector<Key> keys, const char* rows = "",
                         const std::string& note = standard_codes_only) {
        // `rows` is appended directly to the RepId condition, so it must begin with " AND": report
        // 3 reads "RepId = 3 AND SeqId <> 4". The district's figures are read from its own stored
        // rows, not added up from the blocks.
        tables.emplace_back(name, ResultTable{title, "Tavo2kR_RepByMgtCat", fmt::format("RepId = {}{}", repid, rows),
                                              std::move(keys), by_category(), stored, Years::one, note});
    };
    const auto mgt = management("mgtid");
    add(1, "dw_schbymgt", "Schools by management", {management("seqid")});
    add(2, "dw_schbybuilding", "Schools by type of building",
        {mgt,
         row("building", "Building (a school may have several)",
             with(counting_from(1, {"Pucca", "Partly pucca", "Kuccha", "Tent", "No building"}), 9, "No response"))});
    // The captions cover codes 1 to 3 and 5. Row 4 is filtered out; without the filter it would
    // appear as "Code 4".
    add(3, "dw_schbycndclass", "Classrooms by condition",
        {mgt, row("condition", "Condition",
                  with(counting_from(1, {"Good", "Needs minor repair", "Needs major repair"}), 5, "All classrooms"))},
        " AND SeqId <> 4");
    add(4, "dw_schbywdays", "Schools by number of working days",
        {mgt, row("working_days", "Working days", with(counting_from(1, working_days), 1, "Up to 125, or not given"))},
        "", given_codes_only);
    add(5, "dw_schbyclrooms", "Schools by number of classrooms",
        {mgt, row("classrooms", "Classrooms",
                  counting_from(1, {"None", "1", "2", "3", "4 to 6", "7 to 10", "11 to 15", "Above 15"}))},
        "", given_codes_only);
    // The code is one more than the number of teachers: 1 is "None", 2 to 11 stand for 1 to 10
    // teachers, and 12 is "Above 10".
    add(6, "dw_schbytchrs", "Schools by number of teachers",
        {mgt, row("teachers", "Teachers",
                  with(with(counting_from(2, runtime::names("{1..10}")), 1, "None"), 12, "Above 10"))},
        "", given_codes_only);
    add(7, "dw_schbysizemgt", "Schools by enrolment in classes 1 to 8",
        {mgt, row("pupils", "Pupils",
                  counting_from(1, {"None", "1 to 20", "21 to 60", "61 to 100", "101 to 140", "141 to 220",
                                    "221 to 300", "Above 300"}))},
        "", std::string(without_enrolment) + " " + standard_codes_only);
}

void add_facilities_and_indicators(Tables& tables) {
    const auto facilities =
        counting_from(1, {"Book bank", "Playground", "Blackboards", "Almirahs", "Boxes", "Library books", "Electricity",
                          "Boundary wall, or no response", "Drinking water, or no response", "Common toilet",
                          "Girls' toilet", "Medical check-up", "Ramps", "Computers"});
    // With no condition and no district setting, the defaults apply: all rows of the source are
    // taken, and the blocks are added up for the district.
    tables.push_back({"dw_schbyequip",
                      {.title = "Schools with each facility",
                       .source = "Tavo2kR_SchByEquip",
                       .keys = {management("mgt"), row("facility", "Facility", facilities)},
                       .figures = by_category(),
                       .note = standard_codes_only}});
    tables.push_back(
        {"dw_selindicator",
         {.title = "Selected indicators",
          .source = "Tavo2kR_SelIndicator",
          .keys = {category("cat")},
          .figures = figures("totsch totwdays schm20yr schl10yr totclass clsmajrep tottch sch1tch totenr totreppri "
                             "totrepupri totsec schninspect",
                             {"Schools", "Sum of working days", "Schools over 20 years old",
                              "Schools under 10 years old", "Class- rooms", "Rooms needing major repair", "Teachers",
                              "Single- teacher schools", "Pupils, classes 1 to 8", "Repeaters 1 to 5, boys only",
                              "Repeaters 6 to 8, boys only", "Sections", "Schools not inspected"}),
          .note = standard_categories_only}});
}

// Every report here has a row for each management, split further by a second key where one is
// given. The figures are the same throughout, so the result tables must share the column names of
// by_category_and_sex.
void add_teacher_reports(Tables& tables) {
    const auto add = [&](const char* name, const char* title, const char* table, const std::string& rows,
                         std::optional<Key> key) {
        std::vector keys{management("mgt")};
        if (key) keys.push_back(*key);
        // Holds for a key with codes of its own, such as age. One captioned from a lookup table is
        // widened again in ruled_table.
        if (key) keys.back().width = 560;
        tables.emplace_back(name, ResultTable{title, table, rows, keys, by_category_and_sex(), stored, Years::one,
                                              "Teachers with a code that has no row or column here are not counted."});
    };
    // The totals are stored as groups of their own rather than derived: GrpId 2 holds the castes
    // and GrpId 1 their totals, which need no second key.
    const auto profile = [&](int grpid, const char* name, const char* title, std::optional<Key> key = {}) {
        add(name, title, "Tavo2kR_TchProf", fmt::format("GrpId = {}", grpid), std::move(key));
    };
    // Some rows hold two codes, or none.
    const auto except = [](Key key, int seqid, const std::string& caption) {
        // Wraps the present caption, so calls can be nested and the outermost is tested first.
        // `caption` is an SQL expression, not text: a literal has to bring its own quotes, as 'All
        // qualifications' does below.
        key.caption = fmt::format("CASE t.seqid WHEN {} THEN {} ELSE {} END", seqid, caption, key.caption);
        return key;
    };
    profile(2, "dw_tchbycaste", "Teachers by caste", looked_up("seqid", "caste", "Caste", "TchCaste"));
    profile(1, "dw_tchbycaste_total", "Teachers by caste: totals");
    // Teacher categories are stored from seqid 10 on, so 9 is taken off to reach the id in the
    // lookup table: seqid 10 is captioned as id 1.
    profile(3, "dw_tchbycategory", "Teachers by category",
            looked_up("seqid", "teacher_category", "Teacher category", "TchCat", "t.seqid - 9"));
    profile(5, "dw_tchbyclasses", "Teachers by classes taught",
            looked_up("seqid", "classes_taught", "Classes taught", "TchClsTaught"));
    profile(4, "dw_tchbyclasses_total", "Teachers by classes taught: totals");
    // The row of a code that also holds the unanswered takes the district's caption of that code.
    const auto with_unanswered = [](const char* lookup, int code) {
        return caption_in(lookup, std::to_string(code)) + " || ', or no response'";
    };
    // Row 17 looks up id 17 - 9 = 8, so the exception must name 17 as the row and 8 as the code.
    // Change the offset and both have to be kept in step.
    profile(6, "dw_tchbyacadqual", "Teachers by academic qualification",
            except(looked_up("seqid", "academic_qualification", "Qualification", "TchAQual", "t.seqid - 9"), 17,
                   with_unanswered("TchAQual", 8)));
    // Here seqid is the lookup id itself, so row and code are both 5. Row 0 holds the totals and
    // would otherwise be captioned from a lookup of id 0.
    add("dw_tchbyprofqual", "Teachers by professional qualification", "Tavo2kR_TchPProf", "TRUE",
        except(except(looked_up("seqid", "professional_qualification", "Qualification", "TchPQual"), 5,
                      with_unanswered("TchPQual", 5)),
               0, "'All qualifications'"));
    profile(8, "dw_tchbyage", "Teachers by age", row("age", "Age", with(counting_from(1, ages), 9, under_18)));
    profile(7, "dw_tchbyage_total", "Teachers by age: totals");
}

void add_age_group_reports(Tables& tables) {
    // SeqId 1 to 5 are the age bands, 6 those under 18 or without an age, and 7 all of them
    // together. Row 8 of the same table is no count and is reported separately.
    const auto age_rows = with(with(counting_from(1, ages), 6, under_18), 7, "All ages");
    const auto by_sex = figures("tot_{m,f,nresp}", {"Men", "Women", "Sex not given"});
    auto by_caste = with_total(by_sex);
    // Appended after the total because these teachers are already among the men and women.
    std::ranges::move(figures("{sc,st}_{m,f}", {"Of these, SC men", "SC women", "ST men", "ST women"}),
                      std::back_inserter(by_caste));
    tables.push_back({"dw_tchbyagegrp",
                      {.title = "Teachers by age group and caste",
                       .source = "Tavo2kR_TchByAgeGrp",
                       .rows = "SeqId <= 7",
                       .keys = {management("mgtid"), category("catid"), row("age", "Age", age_rows)},
                       .figures = by_caste,
                       .district = stored,
                       .note = standard_codes_only}});
    // SeqId 8 holds years, not teachers, so it is kept out of the counts above and has no age key.
    tables.push_back({"dw_tchagesum",
                      {.title = "Sum of the teachers' ages, in years",
                       .source = "Tavo2kR_TchByAgeGrp",
                       .rows = "SeqId = 8",
                       .keys = {management("mgtid"), category("catid")},
                       .figures = with_total(by_sex),
                       .note = std::string("A teacher without a date of birth adds 0. ") + standard_codes_only}});
}

void add_time_series(Tables& tables) {
    const Key year{"ac_year", "Year", {}, {}, 280};
    const auto add = [&](const char* name, const std::string& title, const char* table, std::vector<Key> keys,
                         Figures columns, const std::string& note = standard_categories_only) {
        // With Years::all the query has no condition on the year, and the block is its only
        // argument. The district is summed from the blocks by default.
        tables.emplace_back(name, ResultTable{.title = "Time series: " + title,
                                              .source = table,
                                              .keys = std::move(keys),
                                              .figures = std::move(columns),
                                              .years = Years::all,
                                              .note = note});
    };
    add("dw_schbycat", "schools by category", "Tavo2kR_SchByCat", {year}, by_category());
    add("dw_schnotinspected", "schools not inspected", "Tavo2kR_SchByCat", {year}, by_category("ninscat"));
    // Which year it is that has not been compiled, so that its categories are not taken for the schools'.
    const Key compiled_year{"ac_year",
                            "Year",
                            {},
                            "t.Ac_Year || CASE WHEN EXISTS (SELECT 1 FROM Tavo2k_Process p WHERE p.Process_Id = 1 AND "
                            "p.Ac_Year = t.Ac_Year) THEN '' ELSE ', not compiled' END",
                            280,
                            "year_compiled"};
    // Uses the year key that adds ", not compiled" to a year without a finished run of process 1,
    // since only there does the meaning of the categories depend on that run.
    add("dw_enrbycat", "enrolment in classes 1 to 8", "Tavo2kR_EnrByCat", {compiled_year}, by_category(),
        std::string(enrolment_by_category) + " Those of a state-defined category are not counted.");
    // In this table cat0 to cat6 are bands of enrolment, not school categories; the category is
    // the row key schcat.
    add("dw_schbyenr", "schools by enrolment", "Tavo2kR_SchByEnr", {year, category("schcat")},
        with_total(figures(
            "cat{0..6}", {"Up to 20", "21 to 60", "61 to 100", "101 to 140", "141 to 220", "221 to 300", "Above 300"})),
        std::string(without_enrolment) + " " + standard_categories_only);
    auto days = working_days;
    days.front() = "Up to 125, or not given";
    add("dw_schbydays", "schools by working days", "Tavo2kR_SchByEnr", {year, category("schcat")},
        with_total(figures("dayscat{0..6}", days)));
}

}  // namespace

// The order of the calls is the order of the returned names. The reports keep copies of their
// tables, so the local vector may go once they are defined.
Names define_school_tables() {
    Tables tables;
    add_school_reports(tables);
    add_facilities_and_indicators(tables);
    add_teacher_reports(tables);
    add_age_group_reports(tables);
    add_time_series(tables);
    return define_result_reports(tables);
}

}  // namespace layouts
