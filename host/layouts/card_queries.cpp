/*
 * Writes the SQL for a school's report card: a main query for the master record with its captions,
 * and side queries for figures such as teachers, enrolment and examinations. They all take the
 * school codes as $1 and the year as $2, and return SchCode, by which their rows can be brought
 * together. Column lists are patterns that names() expands, and lower-case aliases give tables of
 * different layouts common column names.
 */
#include "host/layouts/card_queries.h"

#include <fmt/format.h>

namespace layouts {
namespace {

using runtime::join;
using runtime::Names;
using runtime::names;

constexpr auto of_the_schools = "SchCode IN ($1) AND Ac_Year = $2";

/// Gives the `columns` of `source` the names `as`.
std::string side_query(const char* source, const std::string& columns, const std::string& as,
                       const std::string& also = "") {
    auto renamed = names(columns);
    // Columns and aliases are paired by position, so both patterns must expand to the same number
    // of names in the same order: TCH{M,F,Nr} with tch{m,f,nr} gives "TCHM AS tchm" and so on. One
    // alias too many makes at() throw.
    for (std::size_t i = 0; const auto& name : names(as)) renamed.at(i++) += " AS " + name;
    return fmt::format("SELECT SchCode, {}\nFROM {} WHERE {}{}", join(renamed), source, of_the_schools, also);
}

// The teacher query counts a missing Sex together with 9 as tchnr, and gives no row for a school
// without teachers. In the second query 112 columns meet 112 aliases, so the order of the
// pattern's words matters: Station_CB becomes inc8_2_sc_b, and Appear7G becomes exam2_7g.
Names older_queries() {
    return {
        fmt::format(
            "SELECT SchCode, COUNT(SlNo) FILTER (WHERE Sex = 1) AS tchm, COUNT(SlNo) FILTER (WHERE Sex = 2) AS tchf,\n"
            "  COUNT(SlNo) FILTER (WHERE COALESCE(Sex, 9) = 9) AS tchnr\nFROM Tavo2k_Teacher WHERE {} GROUP BY SchCode",
            of_the_schools),
        side_query(
            "Tavo2k_EnrCentXam",
            "C{1..8}G{B,G} C{1..8}C{B,G} C{1..8}T{B,G} C{1..8}O{B,G} {Text,Station,Uniform,Attend}_{A,C,T,O}{B,G} "
            "{Enrol,Appear,TPassed,PassM60}{5,7}{B,G}",
            "{gen,sc,st,obc}_{1..8}{b,g} inc8_{1..4}_{all,sc,st,obc}_{b,g} exam{1..4}_{5,7}{b,g}"),
        side_query("Tavo2kV_EnrolAge2", "C{1..8}_Rep_{B,G}", "rep_{1..8}{b,g}"),
        side_query("Tavo2kV_Disability", "C{1..8}_Dis_{B,G}", "cwsn_{1..8}{b,g}"),
    };
}

Names queries_of_2009(int last_class) {
    // Doubled braces stand for single ones in fmt, so 8 gives the pattern {1..8}, which names()
    // expands later.
    const auto classes = fmt::format("{{1..{}}}", last_class);
    const auto incentives = "{FTB,FSTN,FUNI,ATTND,MDM}_{GEN,SC,ST,OBC,MIN}_{B,G}";
    Names queries{
        side_query("Tavo2k_V_Teacher09", "TCH{M,F,Nr}", "tch{m,f,nr}"),
        side_query("Tavo2k_V_Repeaters_Total", "C" + classes + "_Rep_{B,G}", "rep_" + classes + "{b,g}"),
        side_query("Tavo2k_V_EnrCWSN09", "C" + classes + "{B,G}", "cwsn_" + classes + "{b,g}"),
        side_query("Tavo2k_V_Incentives09_Pr", incentives, "inc5_{1..5}_{gen,sc,st,obc,min}_{b,g}"),
        side_query("Tavo2k_V_Incentives09_UPr", incentives, "inc8_{1..5}_{gen,sc,st,obc,min}_{b,g}"),
        side_query("Tavo2k_V_Examination09", "Enr{5,8}Prev_Yr_{B,G} {Appeared,Passed,PassedM60}{5,8}_{B,G}",
                   "exam{1..4}_{5,8}{b,g}"),
    };
    // CasteId follows the order of this list, gen 1 to obc 4, so the names must not be rearranged.
    // Each group has its own query, whose prefix keeps its columns apart, as in gen_1b and sc_1b.
    for (int caste = 1; const auto& group : names("gen sc st obc"))
        queries.push_back(side_query("Tavo2k_V_Enrolment09", "C" + classes + "_{B,G}", group + "_" + classes + "{b,g}",
                                     fmt::format(" AND ItemIdGroup = 1 AND CasteId = {}", caste++)));
    return queries;
}

}  // namespace

// For Hindi a caption is the Language_Desc, or the ordinary description where that is blank. For
// other languages NULL takes its place, so COALESCE goes straight to the ordinary one. Code 0 is
// not looked up and comes out as "0". In a medium such as "19 - English" the prefix is five
// characters long, so the text is taken from the sixth.
std::string card_query(Language language) {
    auto columns = names(
        "m.SchCode m.SchName b.BlkName c.Cl_Name v.VilName m.{RurUrb,SchType,LowClass,HighClass,YearEstd,PPSection} "
        "m.{SchResi,ShiftSch,WorkDays,NoInspect,VisitsCRC,ClRooms,OthRoom,ClGood,ClMinor,ClMajor,ToiletC,ToiletG} "
        "m.{ElectricYN,PGround,RampsYn,MedCheck,BookBank,NumBkInLib,TotComp,TchSanct,TchPosn,ParaPosn} m.Eqp{1..10}");
    // MIN reduces the district table to one value, as a subquery in a column list may return no
    // more than one row.
    columns.insert(columns.end(),
                   {"COALESCE(m.SchStatus, 1) AS schstatus", "COALESCE(p.PnchName, m.Panchyat) AS pnchname",
                    "(SELECT MIN(DistName) FROM Tavo2k_District) AS distname"});

    // The district keeps these captions in its lookup tables. A code without one shows as itself.
    for (const auto& [column, lookup] : {std::pair{"SchMgt", "SchMgt"},
                                         {"SchCat", "SchCat"},
                                         {"ResiType", "ResiType"},
                                         {"BldStatus", "BldStatus"},
                                         {"Water", "Water"},
                                         {"BoundWall", "BndryWall"}})
        columns.push_back(
            fmt::format("\n  COALESCE((SELECT COALESCE({2}, {1}_Desc) FROM Tavo2k_{1} WHERE {1}_Id = m.{0} AND {1}_Id "
                        "<> 0), CAST(m.{0} AS TEXT)) AS {0}",
                        column, lookup, language == Language::hindi ? "NULLIF(Language_Desc, '')" : "NULL"));
    // A medium's description begins with its code, as in "19 - English", which the card leaves out; one that the state
    // wrote otherwise is shown whole. 99 is no response.
    columns.push_back(join(names("MedInstr{1..4}"), ",",
                           "\n  COALESCE((SELECT CASE WHEN MedInstr_Desc LIKE '__ - %' THEN substr(MedInstr_Desc, 6) "
                           "ELSE MedInstr_Desc END FROM Tavo2k_MedInstr WHERE MedInstr_Id = NULLIF(m.{0}, 99)), "
                           "CAST(m.{0} AS TEXT)) AS {0}"));

    // The school code contains its block and village: 0301204 belongs to block 03 and village
    // 03012. Left joins keep a school on the card even when one of these tables has no entry for
    // it.
    return "SELECT " + join(columns) + R"(
FROM Tavo2k_Master m
LEFT JOIN Tavo2k_Block b ON b.BlkCd = substr(m.SchCode, 1, 2)
LEFT JOIN Tavo2k_Cluster c ON c.Cl_Code = m.ClCode
LEFT JOIN Tavo2k_Village v ON v.VilCode = substr(m.SchCode, 1, 5)
LEFT JOIN Tavo2k_Panchayat p ON p.PnchCd = m.PnchCd
WHERE m.SchCode IN ($1) AND m.Ac_Year = $2)";
}

Names card_side_queries(CardFormat format) {
    // The older queries are fixed at classes 1 to 8, while the others are cut to the highest class
    // of the format.
    return format == CardFormat::older ? older_queries() : queries_of_2009(highest_class(format));
}

}  // namespace layouts
