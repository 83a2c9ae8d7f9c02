#include "compile/roads.h"

#include <fmt/format.h>

#include <regex>
#include <span>

#include "compile/phases.h"
#include "compile/run.h"
#include "compile/schema/inputs.h"

namespace compile {
namespace {

struct Step {
    std::vector<const char*> functions;
    runtime::Names lines;
    int increments = 1;
};

// clang-format off
const Step school_steps[] = {
    {{"f_schbyenr"}, {"Time Series Schools By Enrolment Category", "Time Series Schools by Working Days"}},
    {{"f_enrbycat"}, {"Time Series Enrolment By Category"}},
    {{"f_schbycat"}, {"Time Series Number of Schools By Category", "Time Series % Schools not Inspected"}, 2},
    {{"f_schbyclrooms"}, {"Schools By Number of Classrooms"}},
    {{"f_schbycndclass"}, {"Schools By Condition of Classrooms"}},
    {{"f_schbymgt"}, {"Schools By Management"}},
    {{"f_schbysizemgt"}, {"Schools by Size/Type of Management"}},
    {{"f_schbytchrs"}, {"Schools by Number of Teachers"}},
    {{"f_schbyw-days"}, {"Schools by No. of Working Days"}},
    {{"f_schbybuilding"}, {"Schools By Type of Building"}},
    {{"f_schbyequip"}, {"Schools By Equipments, Facilities"}},
    {{"f_tchbyage"}, {"Teachers by Age Group"}},
    {{"f_tchprof"}, {"Teachers by caste, category"}},
    {{"f_tchprof_clsqual", "f_tchprof_profqual"},
     {"Teachers by professional qualification ", "Teachers by classes taught,qualification"}},
    {{"f_tchprof_byage"}, {"Teachers Profile by age"}},
    {{"f_selindicator"}, {"Selected Indicators"}},
};

const Step older_steps[] = {
    {{"f_schbyenr"}, {"Time Series Schools By Enrolment Category", "Time Series Schools by Number of Working Days"}},
    {{"f_enrbycat"}, {"Time Series Enrolment By Category"}},
    {{"f_schbycat"},
     {"Time Series Number of Schools By Category", "Time Series % Schools not Inspected By Category"}, 2},
    {{"f_schbyclrooms"}, {"Distribution of Schools By Number of Classrooms"}},
    {{"f_schbycndclass"}, {"Distribution of Schools Condition of Classrooms"}},
    {{"f_schbymgt"}, {"Schools By Management"}},
    {{"f_schbysizemgt"}, {"Schools by Size & Type of Management"}},
    {{"f_schbytchrs"}, {"Schools by Number of Teachers"}},
    {{"f_schbyw-days"}, {"Schools by Number of Working Days"}},
    {{"f_schbybuilding"}, {"Schools By Type of School Building"}},
    {{"f_schbyequip"}, {"Schools By Equipments & Facilities Available"}},
    {{"f_tchbyage"}, {"Teachers by Age Group"}},
    {{"f_tchprof"}, {"Teachers Profile by caste & category"}},
    {{"f_tchprof_clsqual"}, {"Teachers Profile by classes taught & qualification"}},
    {{"f_tchprof_byage"}, {"Teachers Profile by age"}},
    {{"f_selindicator"}, {"Selected Indicators"}},
};
// clang-format on

constexpr std::pair<const char*, const char*> village_steps[] = {
    {"f_vil_nfe", "Report on Non-formal Education (District)"},
    {"f_vil_nfebyblk", "Report on Non-formal Education (Block)"},
    {"f_vil_ppfbyblk", "Report on Pre-primary Facilities (Block)"},
    {"f_vil_summary", "Report on summary / indicators part I"},
    {"f_vil_summary1", "Report on summary / indicators part II"},
    {"f_vil_summary2", "Report on summary / indicators part III"},
};

constexpr auto compilation = "T A V O 2 0 0 1 - Compilation";

bool nothing_more() {
    return true;
}

/// Throws when a block or a school is coded as the district is, whose rows the district totals would overwrite.
void require_no_block_coded_as_district(const std::string& tyear) {
    const auto found = runtime::rows_of(
        "SELECT (SELECT COUNT(*) FROM Tavo2k_Block WHERE BlkCd = '00'), COUNT(*) FROM Tavo2k_Master WHERE Ac_Year = $1 "
        "AND (substr(SchCode, 1, 2) = '00' OR BlkCd = '00')",
        {tyear})[0];
    if (found[0] != 0)
        throw runtime::Error(
            "Tavo2k_Block lists a block coded 00, but 00 stands for the district, so nothing was "
            "compiled. Give the block a code of its own.");
    if (found[1] != 0)
        throw runtime::Error(
            fmt::format("{} schools of {} are coded as if they lay in block 00, but 00 stands for the "
                        "district, so nothing was compiled. Give them the code of their block.",
                        found[1].integer(), tyear));
}

/// Throws when the tabulations would count no school at all. Returns how many are left out of some or all of them.
std::int64_t require_listed_blocks(const std::string& tyear) {
    require_year(tyear);
    require_no_block_coded_as_district(tyear);
    constexpr auto listed = "IN (SELECT BlkCd FROM Tavo2k_Block)";
    const auto counts = runtime::rows_of(
        fmt::format("SELECT COUNT(*), COUNT(*) FILTER (WHERE {0} {1}), COUNT(*) FILTER (WHERE {0} {1} AND BlkCd {1}) "
                    "FROM Tavo2k_Master WHERE Ac_Year = $1",
                    "substr(SchCode, 1, 2)", listed),
        {tyear})[0];
    if (counts[1] == 0)
        throw runtime::Error("No school of " + tyear +
                             " lies in a block that Tavo2k_Block lists, so nothing was compiled. A block's code is the "
                             "first two characters of its schools' codes, with any leading zero, such as 01.");
    return counts[0].integer() - counts[2].integer();
}

std::string remark(std::int64_t count, const std::string& what) {
    return count == 0 ? "" : fmt::format("\n{}: {}.", what, count);
}

/// Every tabulation, and every view, counts a teacher by the row's SlNo.
std::string teachers_without_number(const std::string& tyear) {
    const auto count =
        runtime::rows_of("SELECT COUNT(*) FROM Tavo2k_Teacher WHERE Ac_Year = $1 AND SlNo IS NULL", {tyear});
    return remark(count[0][0].integer(), "Teacher rows of " + tyear + " not counted, as they have no SlNo");
}

/// The rows of the year that name no school of the year in Tavo2k_Master, table by table.
std::string rows_of_no_school(const std::string& tyear) {
    static const auto tables = [] {
        runtime::Names tables;
        for (const auto& input : inputs())
            for (const auto& code : input.codes)
                if (code.list == std::string_view("Tavo2k_Master") && code.same_year && !*code.lack)
                    tables.push_back(input.table);
        return tables;
    }();
    const auto counts = runtime::rows_of(
        runtime::join(tables, " UNION ALL ",
                      "SELECT '{0}', COUNT(*) FROM {0} t WHERE Ac_Year = $1 AND NOT EXISTS (SELECT 1 FROM "
                      "Tavo2k_Master m WHERE m.Ac_Year = t.Ac_Year AND m.SchCode = t.SchCode)"),
        {tyear});
    runtime::Names found;
    for (const auto& count : counts)
        if (count[1] != 0) found.push_back(fmt::format("{} {}", count[0].text(), count[1].integer()));
    if (found.empty()) return "";
    return "\nRows of " + tyear +
           " whose school Tavo2k_Master lacks for the year, and which are left out or counted on codes of their own: " +
           runtime::join(found, ", ") + ".";
}

/// Schools whose BlkCd is not the block of their code, and which some tables count in the one and some in the other.
std::string schools_filed_elsewhere(const std::string& tyear) {
    constexpr std::size_t named = 10;
    const auto schools = runtime::rows_of(
        "SELECT SchCode, COALESCE(BlkCd, '') FROM Tavo2k_Master WHERE Ac_Year = $1 AND COALESCE(BlkCd, '') <> "
        "substr(SchCode, 1, 2) ORDER BY SchCode",
        {tyear});
    if (schools.empty()) return "";
    runtime::Names listed;
    for (std::size_t i = 0; i < std::min(named, schools.size()); ++i)
        listed.push_back(fmt::format("{} (BlkCd \"{}\")", schools[i][0].text(), schools[i][1].text()));
    if (schools.size() > named) listed.push_back(fmt::format("and {} more", schools.size() - named));
    return "\nSchools of " + tyear +
           " whose BlkCd is not the first two characters of their code, so that some tables count them in the one "
           "block and some in the other: " +
           runtime::join(listed, ", ") + ".";
}

/// Throws when no village lies in a listed block. Otherwise says what is left out, the centres and the other rows of a
/// village of an unlisted block among it even where every village lies in a listed one, as when only one file lost
/// its leading zeros.
std::string require_listed_villages() {
    constexpr auto listed = "IN (SELECT BlkCd FROM Tavo2k_Block)";
    // The villages, the centres, and the institutions, households and children.
    constexpr std::pair<const char*, const char*> tables[] = {
        {"Tavo2k_Vilmaster", "VilCode"}, {"Tavo2k_Vilnfe", "VilCode"},  {"Tavo2k_Vilppf", "VilCode"},
        {"Tavo2k_Vilinst", "VilCode"},   {"Tavo2k_Vilhhld", "VilCode"}, {"Tavo2k_Population", "BvhCode"}};
    const auto each = [&](std::size_t from, std::size_t to, const char* pattern, const char* separator) {
        runtime::Names parts;
        for (const auto& [table, code] : std::span(tables).subspan(from, to - from))
            parts.push_back(fmt::format(fmt::runtime(pattern), table, code, listed));
        return runtime::join(parts, separator);
    };
    // Counting the rows of unlisted blocks is slow, so it waits until the indexes, which lead with the year and the
    // block, show such a block.
    const auto found = runtime::rows_of(fmt::format(
        "SELECT (SELECT COUNT(*) FROM Tavo2k_Vilmaster), CAST(EXISTS (SELECT 1 FROM Tavo2k_Vilmaster WHERE "
        "substr(VilCode, 1, 2) {}) AS INTEGER), CAST(EXISTS (SELECT 1 FROM ({}) AS b WHERE BlkCd NOT {}) AS INTEGER)",
        listed, each(0, 6, "SELECT DISTINCT Ac_Year, substr({1}, 1, 2) AS BlkCd FROM {0}", " UNION ALL "), listed))[0];
    if (found[0] == 0) throw runtime::Error("Tavo2k_Vilmaster holds no village, so nothing was compiled.");
    if (found[1] == 0)
        throw runtime::Error(
            "No village lies in a block that Tavo2k_Block lists, so nothing was compiled. A block's "
            "code is the first two characters of its villages' codes, with any leading zero, such as "
            "01.");
    if (found[2] == 0) return "";
    constexpr auto rows = "(SELECT COUNT(*) FROM {0} WHERE substr({1}, 1, 2) NOT {2})";
    const auto counts = runtime::rows_of(
        fmt::format("SELECT COUNT(*), COALESCE(SUM(No_Habtn), 0), {}, {} FROM Tavo2k_Vilmaster WHERE substr(VilCode, "
                    "1, 2) NOT {}",
                    each(1, 3, rows, " + "), each(3, 6, rows, " + "), listed))[0];
    // Only the kinds of which some rows are left out, so that the one file that lost its zeros stands out.
    runtime::Names left_out;
    for (const auto& [count, kind] : {std::pair{counts[0], "villages"},
                                      {counts[1], "habitations"},
                                      {counts[2], "centres"},
                                      {counts[3], "rows of institutions, households or children"}})
        if (count != 0) left_out.push_back(fmt::format("{} {}", count.integer(), kind));
    if (left_out.empty()) return "";
    const auto last = left_out.back();
    left_out.pop_back();
    return "\nLeft out of some or all tables, as their block is not listed: " +
           (left_out.empty() ? last : runtime::join(left_out) + " and " + last) + ".";
}

bool confirmed_for_year(const char* title, const std::string& tyear) {
    return runtime::question_box(title, "Are you sure to compile the data for year : '" + tyear + "'.",
                                 runtime::Answer::yes);
}

enum class Timing { untimed, timed };

/// A step's last line carries its time; the line of a function that failed says so instead, and that of one that a
/// stopped run left out stays bare.
void run_steps(Run& run, Display& display, std::span<const Step> steps, const std::string& tyear, Timing timing) {
    display.wf_settotal(100);
    for (auto [functions, lines, increments] : steps) {
        if (run.stopped()) return;
        const long fun_start_time = milliseconds();
        bool done = true;
        for (std::size_t i = 0; i < functions.size(); ++i) {
            // Two functions have a line each, and the lines stand in the opposite order.
            auto& its_line = lines[lines.size() - 1 - i];
            const auto name = functions.size() > 1 ? runtime::trim(its_line) : runtime::join(lines, " / ");
            const bool left_out = run.stopped();
            if (!left_out && run.tabulate(functions[i], name, tyear)) continue;
            if (!left_out) its_line = runtime::trim(its_line) + " (failed)";
            done = false;
        }
        if (done && timing == Timing::timed)
            lines.back() += " (" + wf_function_time(fun_start_time, milliseconds()) + " Sec.)";
        for (const auto& line : lines) display.add_step(line);
        while (increments-- > 0) display.wf_updatedisplay(6);
    }
}

/// Without these the tabulations would count on stale codes, so a failure here stops the run.
void prepare_schools(Run& run, Display& display, const std::string& tyear, bool recompile) {
    if (recompile)
        run.commit({"Re-compile reset", compilation, "Error in updating Check Bit. "},
                   [&] { return wf_update_checkbit(display, tyear); });
    if (run.complete())
        run.commit({"Key propagation", compilation, "Error in updating keys. "},
                   [&] { return wf_update_keys(display, tyear); });
    if (!run.complete()) run.stop();
}

/// The check bits are committed only together with the run record, so a year is never marked by a run that failed.
/// Returns how many schools stay marked as changed.
std::int64_t close_year(Run& run, Display& display, const std::string& tyear) {
    const auto record_run = [&] {
        display.set_status("Modifying process status...");
        return write_run_record(Process::school, tyear);
    };
    std::int64_t still_changed = 0;
    const auto mark_year = [&] {
        display.set_status("Modifying compilation status...");
        const auto marking = run.others_may_have_written() ? Marking::up_to_date_rows : Marking::all_rows;
        for (const auto* table : checked_tables)
            if (!mark_compiled(table, tyear, marking)) return false;
        if (marking == Marking::up_to_date_rows) still_changed = schools_marked_as_changed(tyear);
        return true;
    };
    const auto total_enrolment = [&] { return wf_update_enrolment(display, tyear); };

    // The record comes first: data entry may hold it, and it can be waited for only while no school is locked.
    const Phase record{"Run record", "Compilation Process Update Error"};
    const Phase enrolment{"Enrolment totals", compilation, "Error in updating enrolment. "};
    if (run.complete() && run.attempt(record, record_run) &&
        run.attempt({"Compilation status", compilation, "Error in updating Check Bit. "}, mark_year)) {
        if (!run.attempt(enrolment, total_enrolment)) return 0;
        if (run.commit(record, nothing_more)) return still_changed;
    }
    run.commit(enrolment, total_enrolment);
    return 0;
}

/// As in `close_year`, the tabulations, the district totals and the check bits are committed together or not at all.
void close_year_the_older_way(Run& run, const std::string& tyear) {
    const auto totals = "District totals";
    if (run.attempt({totals, "Error in updating Report By Mgt & Cat 1"}, [&] { return total_each_management(tyear); }))
        run.attempt({totals, "Error in updating Report By Mgt & Cat 2"}, [&] { return total_all_managements(tyear); });

    for (int number = 3; const auto* table : checked_tables) {
        if (!run.complete()) return;
        run.attempt({"Compilation status", fmt::format("Error in updating {} Check Bit {}", table, number++)},
                    [&] { return mark_compiled(table, tyear, Marking::all_rows); });
    }
    run.commit({"Compilation status", "Error in Updating check bits"}, nothing_more);
}

}  // namespace

void require_year_code(const std::string& tyear) {
    if (!std::regex_match(tyear, std::regex(R"(\d{4}-\d{2})")))
        throw runtime::Error("An academic year is written like 2010-11, not \"" + tyear + "\".");
}

void require_year(const std::string& tyear) {
    require_year_code(tyear);
    if (runtime::rows_of("SELECT 1 FROM Tavo2k_Master WHERE Ac_Year = $1 LIMIT 1", {tyear}).empty())
        throw runtime::Error("The year " + tyear + " has no schools.");
}

bool school_road(Display& display, const std::string& tyear, bool recompile) {
    constexpr auto title = "T A V O 2 0 0 1 - School reports compilation";
    const auto unlisted = require_listed_blocks(tyear);
    const auto left_out = teachers_without_number(tyear) + rows_of_no_school(tyear) + schools_filed_elsewhere(tyear);
    if (!confirmed_for_year(title, tyear)) return false;
    display.clear();
    Run run(display, title);
    prepare_schools(run, display, tyear, recompile);

    display.set_status("Compiling data for Year : " + tyear);
    run.start_clock();
    // Year codes sort as text, so "2010-11" follows "2001-02" without parsing.
    if (tyear >= "2001-02")
        run.commit({"Primary limit", compilation, "Error in updating primary limit. "}, recode_primary_limit);
    run_steps(run, display, school_steps, tyear, Timing::timed);
    run.attempt({"District totals", "Error in Commit"}, [&] {
        display.set_status("Aggregating values...");
        return total_each_management(tyear) && total_all_managements(tyear);
    });
    const auto still_changed = close_year(run, display, tyear);

    const auto subject = "Compilation for year '" + tyear + "'";
    // A load compiles several years, and tells each one's remarks after the others'.
    const auto remarks =
        remark(unlisted, "Schools of " + tyear + " left out of some or all tables, as their block is not listed") +
        left_out + remark(still_changed, "Schools of " + tyear + " edited meanwhile, which need another compilation");
    return run.finish(subject + " over in " + run.show_total_time() + "." + remarks, subject);
}

bool village_road(Display& display, const std::string& tyear) {
    constexpr auto title = "T A V O 2 0 0 1 - Village reports compilation";
    constexpr auto error_title = "T A V O 2 0 0 1 - Village data";
    require_year(tyear);
    const auto left_out = require_listed_villages();
    if (!runtime::question_box(title, "Are you sure to compile the data.", runtime::Answer::yes)) return false;
    display.clear();
    Run run(display, title);
    display.set_status("Compiling village data for reports");
    display.wf_settotal(100);

    for (const auto& [function, caption] : village_steps) {
        const bool done = run.attempt({caption, error_title}, [function = function] {
            runtime::call<void()>(function);
            return true;
        });
        display.add_step(caption + std::string(done ? "" : " (failed)"));
        if (!done) {
            run.stop();
            break;
        }
        display.wf_updatedisplay(18);
    }
    run.commit({"Run record", error_title, "Compilation Process Status Error. "},
               [&] { return write_run_record(Process::village, tyear); });
    return run.finish("Compilation over in " + run.show_total_time() + "." + left_out, "Compilation");
}

bool older_road(Display& display, const std::string& tyear) {
    constexpr auto title = "T A V O - Report compilation";
    require_listed_blocks(tyear);
    if (!confirmed_for_year(title, tyear)) return false;
    Run run(display, title);
    display.set_status("Compiling data for Year : " + tyear);
    if (!run.commit({"Classroom totals", title, "Error in updating Classrooms information.\n"},
                    add_up_rooms_of_all_years))
        run.stop();
    run_steps(run, display, older_steps, tyear, Timing::untimed);
    const auto total_time = run.show_total_time();
    close_year_the_older_way(run, tyear);

    const auto subject = "Compilation for Year '" + tyear + "'";
    return run.finish(subject + " Over in " + total_time + ".", subject);
}

}  // namespace compile
