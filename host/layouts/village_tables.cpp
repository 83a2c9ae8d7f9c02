/*
 * Describes the village reports as data and registers them through define_result_reports. Some
 * read a result table row by row, while by_kind serves those whose source, Tavo2kR_Vilsummary,
 * keeps a set of columns for each kind: it turns each set into rows before the usual query sums
 * them. For that to work, the kinds, the column pattern and the figures must agree in order and
 * number. As none of them sets the district or the years, blocks are summed for the district and
 * one year is shown.
 */
#include <fmt/format.h>

#include "host/layouts/layouts.h"
#include "host/layouts/table.h"

namespace layouts {
namespace {

using runtime::names;

// The position is the code: "Non-formal education" is 1 and "Others" is 4. The same list captions
// the stored codes of two result tables and the NFE, ASH, EGS and OTH columns of the summary, so
// its order must suit both.
const Names natures{"Non-formal education", "Alternative school", "Education guarantee", "Others"};
const Names facility_types{"Balwadi", "Anganwadi", "Independent", "Attached to a school"};

constexpr auto listed_villages = "A block without a village in the village list for the year is left out.";

/// A part of the summary whose columns repeat for each kind, turned into a row for each kind; `key` names the kind's
/// number and its caption.
ResultTable by_kind(const char* title, Key key, const Names& kinds, const char* columns, Figures shown,
                    const char* left_out = "") {
    // The pattern must list the columns kind by kind, with as many for each kind as there are
    // figures. Ten kinds of institution with two figures need 20 names.
    const auto sources = names(columns);
    Names selects;
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
        // Kinds are counted from 0 in the loop but from 1 in the rows, to match the captions set
        // below.
        auto select = fmt::format("SELECT Ac_Year, BlkCd, {} AS {}", kind + 1, key.column);
        // Starts at the first column of this kind: for the second institution, with two figures,
        // that is index 2, so PUP_REC becomes recognised and PUP_UNREC unrecognised. A pattern
        // that is too short throws std::out_of_range, while extra names go unused.
        for (auto source = kind * shown.size(); const auto& figure : shown)
            select += fmt::format(", {} AS {}", sources.at(source++), figure.column);
        selects.push_back(select + " FROM Tavo2kR_Vilsummary");
    }
    // The codes are set here, so a caller gives only the column, the heading and the caption's
    // column. The last is required, because result_report refuses a caption without one.
    key.codes = counting_from(1, kinds);
    key.width = 900;
    // The source is a bracketed query, which the report's own query then names `t` like a table.
    // SUM over nothing but nulls gives null, not 0, hence the sentence on empty cells at the end
    // of the note.
    return {.title = title,
            .source = "(" + runtime::join(selects, "\n  UNION ALL ") + ")",
            .keys = {std::move(key)},
            .figures = std::move(shown),
            .note = fmt::format("{} {}{}An empty cell means that the survey has no rows of that kind.", listed_villages,
                                left_out, *left_out ? " " : "")};
}

// The five names follow the pattern {,_ENR_B,_ENR_G,_TCH_M,_TCH_F}, whose empty first choice is
// the bare column, such as NFE, that holds the count itself.
Figures with_children_and_teachers(const std::string& counted, const char* heading) {
    return figures(counted + " boys girls teachers_men teachers_women",
                   {heading, "Boys", "Girls", "Teachers, men", "Teachers, women"});
}

std::vector<std::pair<std::string, ResultTable>> village_tables() {
    const Key nature{"nature", "Nature", counting_from(1, natures), {}, 560, "nature_name"};
    // A code missing from the cluster table is shown with ", not listed". A null code makes that
    // text null too and ends as 'Not given'.
    const Key cluster{"cl_code",
                      "Cluster",
                      {},
                      "COALESCE((SELECT Cl_Name FROM Tavo2k_Cluster c WHERE c.Cl_Code = t.Cl_Code), 'Code ' || "
                      "t.Cl_Code || ', not listed', 'Not given')",
                      660,
                      "cluster"};
    constexpr auto government_voluntary =
        "Only centres of government or voluntary management, or whose management is not given, are counted.";
    // Shared by the reports by management and by cluster, so both result tables must have these
    // seven columns.
    const auto centres = figures("govt voltry nresp enrol_b enrol_g tot_tchm tot_tchf",
                                 {"Govt. centres", "Voluntary centres", "Centres, no response", "Boys", "Girls",
                                  "Teachers, men", "Teachers, women"});
    // Named after their ages, which differ between the two reports.
    const auto by_age_and_sex = [](int youngest, int middle, int oldest) {
        // Gives both sexes of the younger group, then both of the older: 6, 10 and 13 yield
        // boys_6_10, girls_6_10, boys_11_13 and girls_11_13. That is the order of the pattern
        // {610,1113}_{B,G}; age outside and sex inside must stay so, or figures would stand under
        // the wrong heading.
        Figures columns;
        for (const auto& [from, to] : {std::pair{youngest, middle}, {middle + 1, oldest}})
            for (const auto& [sex, heading] : {std::pair{"boys", "Boys"}, {"girls", "Girls"}})
                columns.push_back(
                    {fmt::format("{}_{}_{}", sex, from, to), fmt::format("{}, {} to {}", heading, from, to)});
        return columns;
    };
    // The reports without keys group by the year alone and so show a single row. Those with a
    // cluster list it first, so that their rows are sorted by cluster and then by nature or type.
    return {
        {"dw_vil_villages",
         {.title = "Villages and habitations",
          .source = "Tavo2kR_Vilsummary",
          .figures = figures("village habitat hab_pr hab_upr",
                             {"Villages", "Habitations", "Habitations, primary", "Habitations, upper primary"}),
          .note = listed_villages}},
        {"dw_vil_institutions",
         by_kind("Institutions in the villages",
                 {.column = "institution_code", .heading = "Kind", .caption_column = "institution"},
                 {"Primary", "Primary with upper primary", "Upper primary", "Primary to secondary",
                  "Primary to higher secondary", "Upper primary to secondary", "Upper primary to higher secondary",
                  "Secondary", "Secondary with higher secondary", "Higher secondary"},
                 "{PR,PUP,UP,PUPSEC,PUPHSEC,UPSEC,UPHSEC,SEC,SECHSEC,HSEC}_{REC,UNREC}",
                 figures("recognised unrecognised", {"Recognised", "Unrecognised"}))},
        {"dw_vil_centres",
         by_kind("Non-formal centres of every management",
                 {.column = "nature", .heading = "Nature", .caption_column = "nature_name"}, natures,
                 "{NFE,ASH,EGS,OTH}{,_ENR_B,_ENR_G,_TCH_M,_TCH_F}", with_children_and_teachers("centres", "Centres"),
                 "Centres of any other nature, or none, are not counted.")},
        {"dw_vil_nfe",
         {.title = "Non-formal centres by management",
          .source = "Tavo2kR_VilNfe",
          .keys = {nature},
          .figures = centres,
          .note = government_voluntary}},
        {"dw_vil_nfebyblk",
         {.title = "Non-formal centres by cluster",
          .source = "Tavo2kR_VilNfebyblk",
          .keys = {cluster, nature},
          .figures = centres,
          .note = "Only centres of government or voluntary management, or whose management is not given, and whose "
                  "village is in the village list for the year, are counted."}},
        {"dw_vil_preprimary", by_kind("Pre-primary facilities",
                                      {.column = "facil_type", .heading = "Type", .caption_column = "facility_type"},
                                      facility_types, "{BAL,ANG,IND,PPA}{,_ENR_B,_ENR_G,_TCH_M,_TCH_F}",
                                      with_children_and_teachers("facilities", "Facilities"))},
        {"dw_vil_ppfbyblk",
         {.title = "Pre-primary facilities by cluster",
          .source = "Tavo2kR_Vilppf",
          .keys = {cluster, {"facil_type", "Type", counting_from(1, facility_types), {}, 760, "facility_type"}},
          .figures = figures("totb totg tottchm tottchf", {"Boys", "Girls", "Teachers, men", "Teachers, women"}),
          .note =
              "Only facilities whose village is in the village list for the year, in a known block and cluster, are "
              "counted."}},
        {"dw_vil_population",
         by_kind("Child population",
                 {.column = "social_group_code", .heading = "Group", .caption_column = "social_group"},
                 {"All children", "General", "Scheduled castes", "Scheduled tribes", "Other backward classes"},
                 "{T,G,SC,ST,O}POP_{610,1113}_{B,G}", by_age_and_sex(6, 10, 13))},
        {"dw_vil_outofschool",
         by_kind("Household survey: children out of school",
                 {.column = "out_of_school_code", .heading = "Children", .caption_column = "out_of_school"},
                 {"Never enrolled", "Dropped out"}, "{NEC,DOC}_{611,1214}{B,G}", by_age_and_sex(6, 11, 14))},
        {"dw_vil_unrecognised",
         {.title = "Household survey: pupils of unrecognised schools",
          .source = "Tavo2kR_Vilsummary",
          .figures = figures("enr_{p,up}_unrec", {"Primary", "Upper primary"}),
          .note = listed_villages}},
    };
}

}  // namespace

// The list is built afresh for each call and is only needed during it, because the reports copy
// their tables.
Names define_village_tables() {
    return define_result_reports(village_tables());
}

}  // namespace layouts
