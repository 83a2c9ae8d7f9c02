#include "compile/schema/inputs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <deque>

namespace compile {
namespace {

/// A school's rows of a year are placed by its row of the year in Tavo2k_Master; the compilation tells those that
/// have none.
ListedCode of_its_school() {
    return {{"SchCode"}, "Tavo2k_Master", {"SchCode"}, true, false, "a school"};
}

/// The same for the later format, whose tables have no index by year: the load tells such rows of every year at once,
/// which a compilation of each year would take long to look for.
ListedCode of_its_school_in_later_format(const char* table) {
    static std::deque<std::string> lacks;  // the declaration holds its words for good
    const auto& lack = lacks.emplace_back(
        fmt::format("Rows of {} whose school Tavo2k_Master lacks for the year, and which are left out or counted on "
                    "codes of their own",
                    table));
    return {{"SchCode"}, "Tavo2k_Master", {"SchCode"}, true, false, "a school", lack.c_str()};
}

/// The village summary adds up each year's rows by block, for the blocks in which the village list has a village.
ListedCode block_in_summary(const char* column, const char* lack) {
    return {{column, 2}, "Tavo2k_Vilmaster", {"VilCode", 2}, true, false, "a block", lack};
}

/// A village's centres are placed in its cluster by its row of the year.
ListedCode village_of_the_year(const char* lack) {
    return {{"VilCode"}, "Tavo2k_Vilmaster", {"VilCode"}, true, false, "a village", lack};
}

/// The older card in Hindi is built on a school's rows of the year in these tables too, and is not printed without
/// them.
ListedCode of_the_year_for_hindi_card(const char* table) {
    static std::deque<std::string> lacks;  // the declaration holds its words for good
    const auto& lack = lacks.emplace_back(fmt::format(
        "Schools' years without a row in {}, so that they have no card of the year in the older Hindi layout", table));
    return {{"SchCode"}, table, {"SchCode"}, true, false, "a school", lack.c_str(), "COUNT(*)"};
}

std::vector<Input> declared() {
    // The later format's rows of a school's year, each of one kind; a second row of a kind would count twice.
    const auto kinds = [](const char* table, const std::string& kind) {
        return Input{table, {{"SchCode Ac_Year " + kind}}, {}, {}, {of_its_school_in_later_format(table)}};
    };
    const auto one_a_year = [](const char* table) {
        return Input{table, {{"Ac_Year SchCode"}}, {}, {}, {of_its_school()}};
    };
    std::vector<Input> inputs = {
        {"Tavo2k_District", {{""}}},
        {"Tavo2k_Block", {{"BlkCd"}}},
        {"Tavo2k_Cluster", {{"Cl_Code"}}},
        {"Tavo2k_Village", {{"VilCode"}}},
        {"Tavo2k_Panchayat", {{"PnchCd"}}},
        {"Tavo2k_SchMgt", {{"SchMgt_Id"}}},
        {"Tavo2k_SchCat", {{"SchCat_Id"}}},
        {"Tavo2k_ResiType", {{"ResiType_Id"}}},
        {"Tavo2k_BldStatus", {{"BldStatus_Id"}}},
        {"Tavo2k_Water", {{"Water_Id"}}},
        {"Tavo2k_BndryWall", {{"BndryWall_Id"}}},
        {"Tavo2k_TchCaste", {{"TchCaste_Id"}}},
        {"Tavo2k_TchCat", {{"TchCat_Id"}}},
        {"Tavo2k_TchAQual", {{"TchAQual_Id"}}},
        {"Tavo2k_TchPQual", {{"TchPQual_Id"}}},
        {"Tavo2k_TchClsTaught", {{"TchClsTaught_Id"}}},
        {"Tavo2k_TchSubTaught", {{"TchSubTaught_Id"}}},
        {"Tavo2k_MedInstr", {{"MedInstr_Id"}}},
        {"Tavo2k_Settings", {{"SetId"}}},
        {"Tavo2k_VarSettings", {{"Ac_Year Var_Id"}}},
        {"Tavo2k_Supreports", {{"Rep_Code Rep_Cat"}}},
        {"Tavo2k_Process", {{"Process_Id Ac_Year"}}},
        // The school's status, and the block and cluster by which the tables and the report-card window place it.
        // The cards take the panchayat's name from Panchyat where the list lacks it; the older card in Hindi does not,
        // and it is built on the school's row of Tavo2k_School.
        {"Tavo2k_Master",
         {{"Ac_Year SchCode"}},
         {},
         {"SchStatus", "BlkCd", "ClCode"},
         {{{"ClCode"},
           "Tavo2k_Cluster",
           {"Cl_Code"},
           false,
           false,
           "a cluster",
           "Schools whose cluster Tavo2k_Cluster does not list, so that their cards lack its name",
           "COUNT(DISTINCT SchCode)"},
          {{"SchCode", 5},
           "Tavo2k_Village",
           {"VilCode"},
           false,
           false,
           "a village",
           "Schools whose village Tavo2k_Village does not list, so that their cards lack its name",
           "COUNT(DISTINCT SchCode)"},
          {{"PnchCd"},
           "Tavo2k_Panchayat",
           {"PnchCd"},
           false,
           true,
           "a panchayat",
           "Schools without a panchayat that Tavo2k_Panchayat lists, so that they have no card in the older Hindi "
           "layout, and their other cards give the name in their Panchyat",
           "COUNT(DISTINCT SchCode)"},
          {{"SchCode"},
           "Tavo2k_School",
           {"SchCode"},
           false,
           false,
           "a school",
           "Schools that Tavo2k_School lacks, so that they have no card in the older Hindi layout",
           "COUNT(DISTINCT SchCode)"},
          of_the_year_for_hindi_card("Tavo2k_EnrCentXam"),
          of_the_year_for_hindi_card("Tavo2k_EnrolAge"),
          of_the_year_for_hindi_card("Tavo2k_EnrolAge2"),
          of_the_year_for_hindi_card("Tavo2k_Disability"),
          // Every school table has a row for each listed block; the compilation tells the schools of a block that
          // is not listed.
          {{"SchCode", 2},
           "Tavo2k_Block",
           {"BlkCd"},
           false,
           false,
           "a block",
           "",
           "",
           "Blocks that Tavo2k_Block lists, but in which no school of Tavo2k_Master lies, so that every school table "
           "shows them empty"}}},
        {"Tavo2k_School",
         {{"SchCode"}},
         {},
         {},
         {{{"VilCode"},
           "Tavo2k_Village",
           {"VilCode"},
           false,
           true,
           "a village",
           "Schools of Tavo2k_School without a village that Tavo2k_Village lists, so that they have no card in the "
           "older Hindi layout"}}},
        // The teacher's number is what is counted.
        {"Tavo2k_Teacher", {{"Ac_Year SchCode SlNo"}}, {{"SlNo", std::nullopt}}, {"SlNo"}, {of_its_school()}},
        one_a_year("Tavo2k_EnrCentXam"),
        one_a_year("Tavo2k_EnrolAge"),
        one_a_year("Tavo2k_EnrolAge2"),
        one_a_year("Tavo2k_Disability"),
        // Only the bookkeeping of the older incentive sheet, which no figure counts.
        {"Tavo2k_Incentives", {}, {}, {}, {of_its_school()}},
        kinds("Tavo2k_Enrolment09", "ItemIdGroup CasteId"),
        kinds("Tavo2k_EnrAgeByCaste", "CasteId AgeId"),
        kinds("Tavo2k_Enrmedinstr", "MedInstr_Id"),
        // One row of a school's year, which the reporting views would add up with any other.
        {"Tavo2k_Disability09", {{"SchCode Ac_Year"}}, {}, {}, {of_its_school_in_later_format("Tavo2k_Disability09")}},
        kinds("Tavo2k_Repeaters", "ItemIdGroup ItemId"),
        kinds("Tavo2k_Examination09", "ItemId"),
        kinds("Tavo2k_Incentives09", "GradePrUpr Incent_Type"),
        // The cluster by which a village's centres and facilities are placed.
        {"Tavo2k_Vilmaster",
         {{"Ac_Year VilCode"}},
         {},
         {"Cl_Code"},
         {{{"Cl_Code"},
           "Tavo2k_Cluster",
           {"Cl_Code"},
           false,
           true,
           "a cluster",
           "Villages without a cluster that Tavo2k_Cluster lists, so that their pre-primary facilities are left out "
           "of the table by cluster",
           "COUNT(DISTINCT VilCode)"}}},
        // Several institutions of a kind may be given apart.
        {"Tavo2k_Vilinst",
         {{"Ac_Year VilCode",
           "Villages with more than one row of Tavo2k_Vilinst in a year, whose rows are added together",
           "COUNT(DISTINCT VilCode)"}},
         {},
         {},
         {block_in_summary("VilCode",
                           "Rows of Tavo2k_Vilinst in a block where Tavo2k_Vilmaster lists no village for "
                           "their year, so that the village summary leaves out their institutions")}},
        {"Tavo2k_Vilnfe",
         {},
         {},
         {"Nature", "Mgt_Type"},
         {village_of_the_year("Non-formal centres whose village Tavo2k_Vilmaster lacks for the year, so that they are "
                              "left out of the table by cluster"),
          block_in_summary("VilCode",
                           "Non-formal centres in a block where Tavo2k_Vilmaster lists no village for their "
                           "year, so that the village summary leaves them out")},
         true},
        {"Tavo2k_Vilppf",
         {},
         {},
         {"Facil_Type"},
         {village_of_the_year("Pre-primary facilities whose village Tavo2k_Vilmaster lacks for the year, so that they "
                              "are left out of the table by cluster"),
          block_in_summary("VilCode",
                           "Pre-primary facilities in a block where Tavo2k_Vilmaster lists no village for "
                           "their year, so that the village summary leaves them out")},
         true},
        {"Tavo2k_Vilhhld",
         {},
         {{"HHld_YN", 1}},
         {"HHld_YN"},
         {block_in_summary("VilCode",
                           "Households in a block where Tavo2k_Vilmaster lists no village for their year, "
                           "so that the village summary leaves them out")}},
        // A habitation's children are counted once a year; its code begins with its block's.
        {"Tavo2k_Population",
         {{"BvhCode Ac_Year CodeId"}},
         {{"CodeId", 2}},
         {"CodeId"},
         {{{"BvhCode", 2}, "Tavo2k_Block", {"BlkCd"}, false, false, "a block"},
          block_in_summary("BvhCode",
                           "Habitations in a block where Tavo2k_Vilmaster lists no village for their year, "
                           "so that the village summary leaves out their children")}},
    };
    return inputs;
}

bool alike(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b,
                              [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

std::string Part::sql(std::string_view row) const {
    const auto named = fmt::format("{}.{}", row, column);
    return length == 0 ? named : fmt::format("substr({}, 1, {})", named, length);
}

std::string Input::counts(std::string_view row) const {
    if (!counted) return "TRUE";
    const auto& [column, value] = *counted;
    return value ? fmt::format("{}.{} = {}", row, column, *value) : fmt::format("{}.{} IS NOT NULL", row, column);
}

const std::vector<Input>& inputs() {
    static const auto all = declared();
    return all;
}

const Input& input(std::string_view table) {
    static const Input none{""};
    const auto found = std::ranges::find_if(inputs(), [&](const Input& each) { return alike(each.table, table); });
    return found == inputs().end() ? none : *found;
}

const Coded* coded(std::string_view column) {
    const auto found =
        std::ranges::find_if(coded_columns, [&](const Coded& each) { return alike(each.column, column); });
    return found == std::end(coded_columns) ? nullptr : found;
}

}  // namespace compile
