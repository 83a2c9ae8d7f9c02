#pragma once

#include "platform/report/definition.h"

/// The one layout of the result tables and the status lists: a ruled table under a heading.
namespace layouts {

using runtime::Names;

/// A column that says what a row is about. In a result report a coded key has its caption in a column of its own
/// beside it, so that an export says as much as the page.
struct Key {
    std::string column;
    std::string heading;
    report::CodeTable codes = {};
    /// An expression for the caption, where the district's own tables hold that.
    std::string caption = {};
    int width = 760;
    /// The name of the caption's column, which says what it holds: "teachers" beside `seqid`.
    std::string caption_column = {};
};

struct Figure {
    std::string column;
    std::string heading;
    std::string expression = column;
};

using Figures = std::vector<Figure>;

/// Pairs a family of columns with their headings.
Figures figures(std::string_view columns, const Names& headings);
/// Captions for the codes that count up from `first`.
report::CodeTable counting_from(int first, const Names& captions);
/// The district's caption of `code` in the lookup table Tavo2k_<lookup>: "Code" and the code where it has none, and
/// "Not given" for a missing code.
std::string caption_in(const std::string& lookup, const std::string& code);
/// A key captioned from the lookup table Tavo2k_<lookup> in the column `caption_column`; `code` is the id to look up.
Key looked_up(const std::string& column, const std::string& caption_column, const std::string& heading,
              const std::string& lookup, const std::string& code = "");

enum class Years { one, all };
enum class DistrictRows { stored, summed };

/// A report over a result table, for one block or for the district.
struct ResultTable {
    std::string title;
    std::string source;
    std::string rows = "TRUE";
    std::vector<Key> keys;
    Figures figures;
    DistrictRows district = DistrictRows::summed;
    Years years = Years::one;
    std::string note = {};  ///< what a reader must know to take the figures rightly
};

/// Takes `TYear`, unless it shows all years, and `TBlk`, which is "00" or null for the district.
report::Definition result_report(ResultTable table);
/// Defines each table's report under its name, and returns the names.
Names define_result_reports(const std::vector<std::pair<std::string, ResultTable>>& tables);

/// A list of the `rows` that a query of its own selects, in the `order` of their columns, which takes no arguments.
/// As in a result report, a coded column has its caption beside it. `note` stands at the foot of each page.
report::Definition list_report(const std::string& title, const std::string& rows, const std::string& order,
                               std::vector<Key> columns, const std::string& note = "");

/// What the enrolment by category holds of a year that has not been compiled.
inline constexpr auto enrolment_by_category =
    "Pupils stand under their school's category only once their year has been compiled; until then, under the "
    "category that their enrolment rows carry, or under \"No response\" where they carry none.";

}  // namespace layouts
