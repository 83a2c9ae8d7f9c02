/*
 * Draws random figures for one village and year and hands them to the Writer, table by table. The
 * number of habitations comes from dice that do not depend on the year, the other figures from
 * dice chosen by the year's start. That number limits the first figures drawn and sets how many
 * Population rows follow. Nothing here flushes the Writer, so the last rows wait in it.
 */
#include "host/sample/places.h"

namespace sample {
namespace {

sql::Row counts(Dice& dice, int how_many, int most) {
    sql::Row row(how_many);
    for (auto& count : row) count = dice.between(0, most);
    return row;
}

void write_population(Writer& out, const std::string& habitation, const Year& year, Dice& dice) {
    constexpr int bands_and_sexes = 4;
    const auto groups = counts(dice, 4 * bands_and_sexes, 14);
    sql::Row totals(bands_and_sexes, 0);
    // The totals are summed from the groups, so the two agree within a row: totals[1] adds up
    // groups 1, 5, 9 and 13.
    for (std::size_t i = 0; i < groups.size(); ++i)
        totals[i % bands_and_sexes] = totals[i % bands_and_sexes].integer() + groups[i].integer();
    out.new_row("Population")
        .put("BvhCode Ac_Year CodeId ChkBit", {habitation, year.code, dice.percent(5) ? 1 : 2, 0})
        .put("Tot{610,1113}{B,G}", totals)
        .put("{SC,ST,OBC,GEN}{610,1113}{B,G}", groups);
}

}  // namespace

void write_village_year(Writer& out, const Village& village, const Year& year) {
    const auto row = [&](const char* table) -> TableWriter& {
        return out.new_row(table).put("VilCode Ac_Year", {village.code, year.code});
    };
    const int habitations = village.dice.of(0).between(1, 4);
    auto dice = village.dice.of(year.begins);

    // Each figure is the upper limit of the next: with 3 habitations and 2 in Hab_PR, Hab_UPR lies
    // between 0 and 2.
    const int with_primary = dice.between(1, habitations);
    row("Vilmaster")
        .put("Cl_Code No_Habtn Hab_PR Hab_UPR",
             {village.cluster, habitations, with_primary, dice.between(0, with_primary)});

    sql::Row institutions{dice.between(1, 3), dice.percent(20)};
    // Nine pairs join the first to fill the twenty columns. The division drops fractions: 10 gives
    // 2, and 3 gives 0.
    for (const int chance : {40, 35, 5, 10, 8, 6, 4, 10, 3})
        institutions.insert(institutions.end(), {dice.percent(chance), dice.percent(chance / 4)});
    row("Vilinst").put("{PRI,UPRI,PUP,PUPSCH,PUPSEC,SEC,SHSEC,UPHSEC,UPSEC,HSEC}_{REC,UREC}", institutions);

    for (int left = dice.between(0, 2); left > 0; --left)
        row("Vilnfe").put("Nature Mgt_Type Enrol_B Enrol_G Tot_TchM Tot_TchF",
                          {dice.between(1, 4), dice.one_of({1, 1, 1, 2, 2, 9}), dice.between(5, 25),
                           dice.mostly(dice.between(5, 25)), dice.between(0, 1), dice.between(1, 2)});
    for (int left = dice.between(1, 2); left > 0; --left)
        row("Vilppf").put("Facil_Type Tot_Boys Tot_Girls Tot_TchM Tot_TchF",
                          {dice.one_of({1, 2, 2, 2, 3, 4}), dice.between(8, 30), dice.mostly(dice.between(8, 30)),
                           dice.percent(10), dice.between(1, 2)});

    auto& households = row("Vilhhld").put("HHld_YN", dice.yes_or_no(90));
    households.put("ChRec_PR ChRc_UPR Tot_{BN,DB,DG,GN}{611,1214}", counts(dice, 10, 6));
    // There are at most 4, so one digit after the "0" is enough.
    for (int number = 1; number <= habitations; ++number)
        write_population(out, village.code + "0" + std::to_string(number), year, dice);
}

}  // namespace sample
