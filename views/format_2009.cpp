/*
 * Turns short column patterns into lists of SQL aggregate expressions and hands them to View,
 * which writes them into CREATE OR REPLACE VIEW statements. The helpers only build text; the
 * database is touched solely in the last loop of f_create_views2009. Every expression has to be an
 * aggregate, because View groups by its leading columns alone.
 */
#include "views/view.h"
#include "views/views.h"

namespace views {
namespace {

using runtime::names;

/// Each of `columns` is the sum of the `sources` column in the same position, and 0 where that has no value.
Names zero_filled(const char* columns, const char* sources = nullptr) {
    // The list starts as the source names and is overwritten in place, so both patterns must
    // expand to equally many names in the same order. With source C1_B and column C1B, the entry
    // becomes COALESCE(SUM(C1_B), 0) AS C1B.
    auto sums = names(sources ? sources : columns);
    for (std::size_t i = 0; const auto& name : names(columns)) {
        // A pattern with more columns than sources throws here, while surplus sources would stay
        // in the list as bare names.
        sums.at(i) = fmt::format("COALESCE(SUM({}), 0) AS {}", sums[i], name);
        ++i;
    }
    return sums;
}

/// Null where no row meets the condition.
std::string sum_where(const std::string& condition, const std::string& figure, const std::string& name) {
    return fmt::format("SUM(CASE WHEN {} THEN {} END) AS {}", condition, figure, name);
}

// Guards each term by itself, since in SQL one null term would make the whole sum null.
std::string zero_for_null(const std::string& columns) {
    return runtime::join(names(columns), " + ", "COALESCE({0}, 0)");
}

Names enrolment() {
    auto columns = zero_filled("C{PP,1..12}_{B,G}");
    for (const auto& [first, last] : {std::pair{1, 5}, {6, 8}, {1, 8}}) {
        for (const char sex : {'B', 'G'}) {
            // Doubled braces are literal to fmt, so 1, 5 and B give C{1..5}_B, which names then
            // expands to five columns. CPP is in none of the totals.
            const auto classes = names(fmt::format("C{{{}..{}}}_{}", first, last, sex));
            columns.push_back(fmt::format("{} AS Tot{}To{}{}", runtime::join(classes, " + ", "COALESCE(SUM({0}), 0)"),
                                          first, last, sex));
        }
    }
    return columns;
}

Names teachers() {
    Names columns;
    // A null Sex counts as 9 and so falls under TCHNr. A code other than 1, 2 or 9 is counted in
    // no column, nor is a row whose SlNo is null.
    for (const auto& [name, sex] : {std::pair{"TCHM", 1}, {"TCHF", 2}, {"TCHNr", 9}})
        columns.push_back(fmt::format("COUNT(CASE WHEN COALESCE(Sex, 9) = {} THEN SlNo END) AS {}", sex, name));
    return columns;
}

Names incentives() {
    Names columns;
    // Incent_Type is the label's position, so reordering the labels changes the data they show:
    // FSTN is second, and FSTN_SC_G sums SC_G where Incent_Type = 2.
    for (int type = 1; const auto& label : names("FTB FSTN FUNI ATTND MDM")) {
        for (const auto& source : names("{GEN,SC,ST,OBC,MIN}_{B,G}"))
            columns.push_back(sum_where(fmt::format("Incent_Type = {}", type), source, label + "_" + source));
        ++type;
    }
    return columns;
}

// ItemId follows the order of the stems. For the second stem, group Gen and 5B, the column is
// SUM(CASE WHEN ItemId = 2 THEN COALESCE(C5B_Gen, 0) END) AS Appeared5_GenB; its total is
// Appeared5_B.
Names examinations() {
    Names by_group, totals;
    for (int item = 1; const std::string stem : {"Enr{}Prev_Yr_", "Appeared{}_", "Passed{}_", "PassedM60{}_"}) {
        const auto add = [&](Names& columns, const std::string& sources, const std::string& label) {
            for (const auto& class_and_sex : names("{5,8}{B,G}"))
                columns.push_back(
                    sum_where(fmt::format("ItemId = {}", item), zero_for_null("C" + class_and_sex + "_" + sources),
                              fmt::format(fmt::runtime(stem), class_and_sex[0]) + label + class_and_sex[1]));
        };
        for (const auto& group : names("Gen SC ST OBC Min")) add(by_group, group, group);
        add(totals, "{Gen,SC,ST,OBC}", "");  // the minorities are counted among the four groups already
        ++item;
    }
    by_group.insert(by_group.end(), totals.begin(), totals.end());
    return by_group;
}

Names repeaters_by_group() {
    Names columns;
    for (const auto& grade : names("C{1..12}")) {
        for (int item = 1; const auto& group : names("Gen SC ST OBC Min")) {
            // Numbering restarts for each grade and runs on into Min, which is therefore group 2,
            // item 5. Incrementing here, outside the loop over sex, gives both sexes the same
            // rows: C3_RepB_SC and C3_RepG_SC both use group 1, item 2.
            const auto rows = fmt::format("ItemIdGroup = {} AND ItemId = {}", group == "Min" ? 2 : 1, item++);
            for (const std::string sex : {"B", "G"})
                columns.push_back(
                    sum_where(rows, zero_for_null(grade + "_" + sex), grade + "_Rep" + sex + "_" + group));
        }
    }
    return columns;
}

}  // namespace

void f_create_views2009() {
    // View always writes a WHERE clause, so a view without a filter still needs a condition.
    const std::string all = "TRUE";
    const std::string school = "SchCode, Ac_Year";
    const std::string item_group = school + ", ItemIdGroup";
    const auto ages = zero_filled("PP{B,G} C{1..12}{B,G}");
    const View views[] = {
        {"Tavo2k_V_Enrolment09_Total", "Tavo2k_Enrolment09", "ItemIdGroup = 1 AND CasteId IN (1, 2, 3, 4)", item_group,
         enrolment()},
        {"Tavo2k_V_Enrolment09", "Tavo2k_Enrolment09", all, item_group + ", CasteId", enrolment()},
        {"Tavo2k_V_EnrAgebyCaste09", "Tavo2k_EnrAgeByCaste", "CasteId = 0", school, ages},
        {"Tavo2k_V_EnrbyMed09", "Tavo2k_EnrMedInstr", all, school, zero_filled("C{1..12}{B,G}")},
        {"Tavo2k_V_EnrCWSN09", "Tavo2k_Disability09", all, school, zero_filled("C{1..12}{B,G}", "C{1..12}_{B,G}")},
        {"Tavo2k_V_Sections", "Tavo2k_Enrolment09", "ItemIdGroup = 0 AND CasteId = 0", item_group,
         zero_filled("C{PP,1..12}_Sec", "C{PP,1..12}_B")},
        {"Tavo2k_V_Repeaters_Total", "Tavo2k_Repeaters", "ItemIdGroup = 1 AND ItemId IN (1, 2, 3, 4)", item_group,
         zero_filled("C{1..12}_Rep_B C{1..12}_Rep_G", "C{1..12}_B C{1..12}_G")},
        {"Tavo2k_V_Teacher09", "Tavo2k_Teacher", all, school, teachers()},
        {"Tavo2k_V_Incentives09_Pr", "Tavo2k_Incentives09", "GradePrUpr = 5", school, incentives()},
        {"Tavo2k_V_Incentives09_UPr", "Tavo2k_Incentives09", "GradePrUpr = 8", school, incentives()},
        {"Tavo2k_V_Examination09", "Tavo2k_Examination09", all, school, examinations()},
        {"Tavo2k_V_GER2010_610", "Tavo2k_EnrAgeByCaste", "CasteId = 0 AND AgeId BETWEEN 6 AND 10", school, ages},
        {"Tavo2k_V_GER2010_1113", "Tavo2k_EnrAgeByCaste", "CasteId = 0 AND AgeId BETWEEN 11 AND 13", school, ages},
        {"Tavo2k_V_RepByCaste09", "Tavo2k_Repeaters", all, school, repeaters_by_group()},
    };
    // None of these views selects from another, so their order does not matter.
    for (const auto& view : views) view.create();
}

}  // namespace views
