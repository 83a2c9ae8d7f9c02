#include <fstream>

#include "platform/report/files.h"
#include "tests/support/database_test.h"

namespace {

class Definitions : public DatabaseTest {};
ON_BOTH_DATABASES(Definitions);

TEST_P(Definitions, TheDistrictCardSetsTwoYearsSideBySide) {
    add_blocks();
    add("Master", "SchCode BlkCd ClCode SchStatus SchCat SchMgt ClRooms",
        {"'0100101', '01', 'a', 0, 1, 1, 4", "'0200101', '02', 'a', 0, 8, 12, 4", "'0200102', '02', 'b', NULL, 1, 1, 9",
         "'0200103', '02', 'b', 1, 1, 1, 9", "'0300101', '03', 'c', 0, 1, 1, 9"});
    add("Enrolment09", "SchCode ItemIdGroup CasteId C1_B C5_G C6_B C8_G C9_B",
        {"'0100101', 1, 1, 1, 2, 3, 4, 50", "'0100101', 1, 2, 10, 20, 30, NULL, 0", "'0200101', 1, 1, 100, 0, 0, 0, 0",
         "'0200102', 1, 1, 500, 0, 0, 0, 0"});

    const auto card = retrieve("dw_drc2010", {"2009-10", year});
    ASSERT_EQ(card->columns().size(), 55);
    EXPECT_THAT((Lines{card->columns()[3], card->columns()[4], card->columns()[28], card->columns()[54]}),
                ElementsAre("totsch_cyr", "cschclosed_cyr", "ctotblk_pyr", "cenrg_6tgo8_pyr"));
    // The figures of the notes stand on the page only, not among the card's columns in a file.
    report::save(*card, file("card.csv"), report::FileType::csv);
    std::ifstream csv(file("card.csv"));
    std::string heading, first;
    std::getline(csv, heading);
    std::getline(csv, first);
    EXPECT_EQ(std::ranges::count(heading, ','), 54);
    EXPECT_EQ(std::ranges::count(first, ','), 54);
    const auto lines = text_lines(card->page(0));
    EXPECT_THAT(
        lines, IsSupersetOf({"District :|Meghpur|Academic Year :|2009-10", "2009-10|0|0|0|0", "2010-11|2|1|2|2|8",
                             "2010-11|1|0|0|0|0|0|0|1|0", "2010-11|1|0|0|0|0|0|0|0|0", "2009-10", "2010-11|111|22|33|4",
                             "2010-11: 1 functioning school has no enrolment in the 2009 format, and so is not "
                             "counted above.",
                             "2010-11: 1 counted school has a management that the state has defined, or none, and so "
                             "stands in no column of management."}));
    EXPECT_THAT(lines, Not(Contains(HasSubstr("a category that")))) << "category 8 has a column";
    EXPECT_THAT(lines, Not(Contains(StartsWith("2009-10:")))) << "a year without schools leaves none out";
    EXPECT_THAT(lines, Not(Contains(StartsWith("Neither"))));

    run("DELETE FROM Tavo2k_Enrolment09");
    EXPECT_THAT(
        text_lines(retrieve("dw_drc2010", {year, "2009-10"})->page(0)),
        ElementsAre("DISTRICT REPORT CARD", "District :|Academic Year :|2010-11",
                    "Neither 2010-11 nor 2009-10 has a functioning school with enrolment in the 2009 format, so "
                    "the card has no figures."));
}

TEST_P(Definitions, TheDistrictCardSaysOnlyWhatHoldsOneNoteAfterAnother) {
    add_blocks();
    run("UPDATE Tavo2k_District SET DistName = NULL");
    // In each year one school has no enrolment, and one a management that the state has defined.
    add("Master", "SchCode BlkCd ClCode SchStatus SchCat SchMgt",
        {"'0100101', '01', 'a', 0, 1, 1", "'0100102', '01', 'a', 0, 1, 12", "'0100103', '01', 'a', 0, 1, 1"});
    add("Enrolment09", "SchCode ItemIdGroup CasteId C1_B", {"'0100101', 1, 1, 5", "'0100102', 1, 1, 6"});

    const auto page = retrieve("dw_drc2010", {year, earlier_year})->page(0);
    EXPECT_THAT(text_lines(page),
                IsSupersetOf({"District :|Academic Year :|2010-11", "2010-11|1|1|2|0|0",
                              "Total Blocks|Total Clusters|Total Schools|Closed Schools|Classrooms"}));
    EXPECT_THAT(text_lines(page), Not(Contains(HasSubstr("Neither"))))
        << "a district without a name still has its figures";
    // The notes follow one another, line by line, as they hold.
    std::vector<std::pair<int, std::string>> notes;
    for (const auto& [shape, text] : page)
        if (text.starts_with(year + ":") || text.starts_with(earlier_year + ":")) notes.emplace_back(shape.at.y, text);
    ASSERT_THAT(notes, SizeIs(4));
    for (std::size_t note = 1; note < notes.size(); ++note) EXPECT_EQ(notes[note].first - notes[note - 1].first, 80);
    EXPECT_THAT(notes[0].second, StartsWith("2010-11: 1 functioning school has no enrolment"));
    EXPECT_THAT(notes[1].second, StartsWith("2010-11: 1 counted school has a management"));
    EXPECT_THAT(notes[2].second, StartsWith("2008-09: 1 functioning school has no enrolment"));

    // Two years without such schools, while others have them.
    EXPECT_THAT(text_lines(retrieve("dw_drc2010", {"2009-10", "2007-08"})->page(0)),
                ElementsAre("DISTRICT REPORT CARD", "District :|Academic Year :|2009-10",
                            "Neither 2009-10 nor 2007-08 has a functioning school with enrolment in the 2009 format, "
                            "so the card has no figures."));
}

TEST_P(Definitions, CodeListsOfferOnlyTheVisibleRows) {
    run("DELETE FROM Tavo2k_Water");
    run("INSERT INTO Tavo2k_Water VALUES (1, 'Well', NULL, 0), (2, NULL, NULL, 0), (3, 'x', NULL, 1), (4, 'x', NULL, "
        "NULL)");
    EXPECT_THAT(text_lines(retrieve("ddw_tavo2k_water", {})->page(0)),
                ElementsAre(StartsWith("Code|"), "1|1 - Well", "2|2 - "));
    EXPECT_EQ(line_of(retrieve("ddw_medinstr", {})->row(1)), "19 - English 19");
    for (const auto& name : runtime::names("ddw_tavo2k_{bldstatus,bndrywall,tchcaste}"))
        EXPECT_THAT(text_lines(retrieve(name, {})->page(0)), Contains("9|9 - No response"));
    for (const auto& [name, heading] : {std::pair{"ddw_tavo2k_bldstatus", "Building Status"},
                                        {"ddw_tavo2k_bndrywall", "Type of Boundary Wall"},
                                        {"ddw_tavo2k_tchcaste", "Teacher Caste"},
                                        {"ddw_tavo2k_water", "Source of Drinking Water"},
                                        {"ddw_medinstr", "Medium of Instruction"}})
        EXPECT_EQ(text_lines(retrieve(name, {})->page(0)).at(0), std::string("Code|") + heading) << name;
}

}  // namespace
