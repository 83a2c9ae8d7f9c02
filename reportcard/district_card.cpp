#include <fmt/format.h>

#include "reportcard/rcprint.h"

namespace reportcard {
namespace {

using namespace report;
using runtime::names;

constexpr int left = 37, year_width = 278, cell = 345, right = left + year_width + 9 * cell, line = 80;

std::string uncounted(const std::string& suffix) {
    return "uncounted" + suffix;
}

std::string functioning_schools(const char* year) {
    return fmt::format("(SELECT COUNT(*) FROM Tavo2k_Master WHERE Ac_Year = {} AND COALESCE(SchStatus, 1) = 0)", year);
}

/// The three counts of the current year are the only columns without a leading "c".
std::string column_name(const std::string& figure, const std::string& suffix) {
    return (figure.starts_with("tot") && suffix == "_cyr" ? "" : "c") + figure + suffix;
}

std::string figures_of_year(const char* year, const std::string& suffix) {
    std::string figures;
    const auto add = [&](const std::string& figure, const std::string& aggregate, const std::string& also = "") {
        figures += fmt::format(",\n  {} FILTER (WHERE m.Ac_Year = {}{}) AS {}", aggregate, year, also,
                               column_name(figure, suffix));
    };
    add("totblk", "COUNT(DISTINCT m.BlkCd)");
    add("totclu", "COUNT(DISTINCT m.ClCode)");
    add("totsch", "COUNT(DISTINCT m.SchCode)");
    // Counted apart, since the join takes only the functioning schools.
    figures +=
        fmt::format(",\n  (SELECT COUNT(*) FROM Tavo2k_Master WHERE Ac_Year = {} AND COALESCE(SchStatus, 1) = 1) AS {}",
                    year, column_name("schclosed", suffix));
    add("classrooms", "SUM(COALESCE(m.ClRooms, 0))");
    for (const auto* code : {"schcat", "schmgt"})
        for (int k = 1; k <= 9; ++k)
            add(fmt::format("{}_{}", code, k), "COUNT(DISTINCT m.SchCode)", fmt::format(" AND m.{} = {}", code, k));
    for (const auto& [first, last] : {std::pair{1, 5}, {6, 8}})
        for (const char sex : {'b', 'g'})
            add(fmt::format("enr{}_{}tgo{}", sex, first, last),
                "SUM(" + runtime::join(names(fmt::format("e.c{{{}..{}}}_{}", first, last, sex)), " + ") + ")");
    return figures;
}

/// The functioning schools of each year that have no enrolment in the 2009 format, and so stand in none of its
/// figures. These two columns follow the figures of both years, for the notes only.
std::string uncounted_schools() {
    std::string columns;
    for (const auto& [year, suffix] : {std::pair{"$1", "_cyr"}, {"$2", "_pyr"}})
        columns += fmt::format(",\n  {} - COUNT(DISTINCT m.SchCode) FILTER (WHERE m.Ac_Year = {}) AS {}",
                               functioning_schools(year), year, uncounted(suffix));
    return columns;
}

/// The counted schools of each year whose category or management has no column: a code that the state has defined.
/// These four columns follow the two above, for the notes only.
std::string unlisted_schools() {
    std::string columns;
    for (const auto* code : {"schcat", "schmgt"})
        for (const auto& [year, suffix] : {std::pair{"$1", "_cyr"}, {"$2", "_pyr"}})
            columns += fmt::format(
                ",\n  COUNT(DISTINCT m.SchCode) FILTER (WHERE m.Ac_Year = {} AND COALESCE(m.{}, 0) NOT BETWEEN 1 AND "
                "9) "
                "AS unlisted_{}{}",
                year, code, code, suffix);
    return columns;
}

/// The notes of both years: how many schools each leaves out, and why. Only those that hold are given.
Names notes(const Scope& scope) {
    Names given;
    for (const auto& [year, suffix] : {std::pair{"CYear", "_cyr"}, {"PYear", "_pyr"}}) {
        const auto of_year = scope.argument(year).text();
        if (const auto schools = scope[uncounted(suffix)].integer(); schools > 0)
            given.push_back(
                fmt::format("{}: {} functioning school{} no enrolment in the 2009 format, and so {} not counted above.",
                            of_year, schools, schools == 1 ? " has" : "s have", schools == 1 ? "is" : "are"));
        for (const auto& [code, words] : {std::pair{"schcat", "category"}, {"schmgt", "management"}})
            if (const auto schools = scope[fmt::format("unlisted_{}{}", code, suffix)].integer(); schools > 0)
                given.push_back(fmt::format(
                    "{}: {} counted school{} a {} that the state has defined, or none, and so {} in no column of {}.",
                    of_year, schools, schools == 1 ? " has" : "s have", words, schools == 1 ? "stands" : "stand",
                    words));
    }
    return given;
}

/// A line for each note that may be given; those given fill them from the top, so that none is left blank between.
void add_notes(Band& band) {
    constexpr std::size_t most_notes = 6;  // three for each year
    for (std::size_t place = 0; place < most_notes; ++place) {
        const auto note = [place](const Scope& scope) -> Value {
            const auto given = notes(scope);
            return place < given.size() ? given[place] : "";
        };
        band.add(computed(note, {left, band.height + 20, right - left, line}, {.points = 8}));
        band.height += line;
    }
    band.height += 24;
}

/// The card's one row stands for the functioning schools of the two years that have enrolment in the 2009 format;
/// without any, there is none, and the card has only its header.
Value no_figures(const Scope& scope) {
    // A count, which is never null in a row that is there.
    if (!scope["totsch_cyr"].is_null()) return "";
    return fmt::format(
        "Neither {} nor {} has a functioning school with enrolment in the 2009 format, so the card has "
        "no figures.",
        scope.argument("CYear").text(), scope.argument("PYear").text());
}

/// A grid with a line of captions and a line for each year. A column without a caption stays empty.
void add_block(Band& band, const std::string& title, const Names& captions, const Names& figures) {
    int y = band.height + line / 2;
    if (!title.empty())
        band.add(text(title, {left, std::exchange(y, y + line), right - left, line}, {.points = 9, .bold = true}));
    const auto at = [&](std::size_t place, int row) {
        return Rect{left + year_width + static_cast<int>(place) * cell + 14, y + row * line, cell - 28, line};
    };
    for (int row = 1; const auto& [year, suffix] : {std::pair{"CYear", "_cyr"}, {"PYear", "_pyr"}}) {
        band.add(computed(argument(year), {left + 14, y + row * line, year_width - 28, line}, {.bold = true}));
        for (std::size_t place = 0; place < figures.size(); ++place)
            if (!figures[place].empty())
                band.add(field(column_name(figures[place], suffix), at(place, row), {.align = Align::right}));
        ++row;
    }
    for (std::size_t place = 0; place < captions.size(); ++place)
        band.add(text(captions[place], at(place, 0), {.points = 7, .align = Align::right}));

    for (int row = 0; row <= 3; ++row) band.add(rule_across(y + row * line, left, right));
    band.add(rule_down(left, y, y + 3 * line));
    for (int x = left + year_width; x <= right; x += cell) band.add(rule_down(x, y, y + 3 * line));
    band.height = y + 3 * line + 4;
}

Band detail() {
    Band band;
    add_block(band, "", {"Total Blocks", "Total Clusters", "", "Total Schools", "Closed Schools", "Classrooms"},
              {"totblk", "totclu", "", "totsch", "schclosed", "classrooms"});
    add_block(band, "Total Schools by School Category",
              {"Primary only", "Pr. with Up. Pri", "Pr + U Pri/Sec", "Upper Pri. only", "U Pri+Sec.h.sec",
               "Secondary only", "Sec.+ hr.sec.", "Hr. Sec. only", "No Response"},
              names("schcat_{1..9}"));
    add_block(band, "Total Schools by School Management",
              {"Dept. of Edu.", "Tribal/Social", "Local Body", "Pvt. Aided", "Pvt. Unaided", "Others", "Central Govt.",
               "Unrecognised", "No Response"},
              names("schmgt_{1..9}"));
    add_block(band, "Total Enrolment", {"Boys (1 - 5)", "Girls (1 - 5)", "Boys (6 - 8)", "Girls (6 - 8)"},
              names("enr{b,g}_1tgo5 enr{b,g}_6tgo8"));
    add_notes(band);
    return band;
}

}  // namespace

Definition dw_drc2010() {
    return {
        .title = "District report card",
        .arguments = {{"CYear"}, {"PYear"}},
        .query = "SELECT DistName AS tavo2k_district_distname" + figures_of_year("$1", "_cyr") +
                 figures_of_year("$2", "_pyr") + uncounted_schools() + unlisted_schools() +
                 "\nFROM Tavo2k_District, Tavo2k_Master m, Tavo2k_V_Enrolment09_Total e"
                 "\nWHERE e.SchCode = m.SchCode AND e.Ac_Year = m.Ac_Year AND COALESCE(m.SchStatus, 1) = 0"
                 "\n  AND m.Ac_Year IN ($1, $2)"
                 "\nGROUP BY DistName",
        // The notes' figures follow the card's own 55 columns, which alone are the report's.
        .columns_of_its_own = 55,
        .header = {240,
                   {
                       text("DISTRICT REPORT CARD", {left, 0, right - left, 110}, {14, true, Align::centre}),
                       text("District :", {left, 140, 240, line}, {.points = 9}),
                       field("tavo2k_district_distname", {left + 240, 140, 1800, line}, {9, true}),
                       text("Academic Year :", {2640, 140, 500, line}, {9, false, Align::right}),
                       computed(argument("CYear"), {3160, 140, right - 3160, line}, {9, true, Align::right}),
                       rule_across(230, left, right),
                       // Below the band, where the grid would stand: it shows only when the card has no grid.
                       computed(no_figures, {left, 260, right - left, line}, {.points = 9}),
                   }},
        .details = {detail()},
    };
}

}  // namespace reportcard
