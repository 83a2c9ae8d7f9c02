#include <set>

#include "tests/support/database_test.h"

namespace {

class Distribution : public DatabaseTest {
protected:
    /// The lines of the page below its header.
    Lines body(const char* name, const Lines& arguments) {
        auto page = retrieve(name, arguments)->page(0);
        std::erase_if(page, [](const auto& mark) { return mark.shape.at.y < 641; });
        return text_lines(page);
    }
};
ON_BOTH_DATABASES(Distribution);

TEST_P(Distribution, CountsFunctioningSchoolsByAnswerAndBlock) {
    add_blocks();
    add("VarSettings", "Var_Id Var_Lbl", {"'eqp1', 'Shed'", "'EQP3', 'Kits'"});
    add("Master", "SchCode SchStatus SchMgt RurUrb SchCat Eqp1 Eqp3",
        {"'0100101', 0, 1, 1, 1, 'Yes', '2'", "'0100102', 0, 10, 2, 7, 'Yes', '2'",
         "'0200101', 0, NULL, NULL, 12, 'Yes', '2'", "'0200102', 0, 1, 2, 9, '', '2'",
         "'0200103', 0, 1, 1, NULL, NULL, '2'", "'0200104', NULL, 1, 1, 1, 'Yes', '2'",
         "'7700101', 0, 1, 1, 1, 'Yes', '2'"});

    EXPECT_THAT(body("dw_rpt_schwith_bldvar1_d_2k6", {year, "", ""}),
                ElementsAre("Shed|Value :|Not given", "East|0|0|0|0|0|1|0|2", "Total|0|0|0|0|0|1|0|2",
                            "Shed|Value :|Yes", "East|0|0|0|0|0|0|1|1", "West|1|0|0|0|0|0|1|2", "Total|1|0|0|0|0|0|2|3",
                            "Total of All|1|0|0|0|0|1|2|5"));
    EXPECT_THAT(body("dw_rpt_schwith_bldvar3_d_2k6", {year, "1", "1"}),
                ElementsAre("Kits|2", "East|0|0|0|0|0|0|0|1", "West|1|0|0|0|0|0|0|1", "Total|1|0|0|0|0|0|0|2",
                            "Total of All|1|0|0|0|0|0|0|2"));
    EXPECT_THAT(text_lines(retrieve("dw_rpt_schwith_bldvar1_num_d_2k6", {year, "1", "2"})->page(0)),
                Contains("Management|Department of education|Rural / Urban :|Urban Area"));
    EXPECT_THAT(body("dw_rpt_schwith_bldvar2_d_2k6", {year, "", ""}), IsEmpty()) << "the variable has no caption";
}

TEST_P(Distribution, CaptionRowsWhoseIdsDifferInCaseCountEachSchoolOnce) {
    add_blocks();
    add("VarSettings", "Var_Id Var_Lbl", {"'EQP2', 'Upper'", "'eqp2', 'Lower'"});
    add("Master", "SchCode SchStatus SchMgt RurUrb SchCat Eqp2", {"'0100101', 0, 1, 1, 1, 'Yes'"});
    EXPECT_THAT(
        body("dw_rpt_schwith_bldvar2_d_2k6", {year, "", ""}),
        ElementsAre("Lower|Yes", "West|1|0|0|0|0|0|0|1", "Total|1|0|0|0|0|0|0|1", "Total of All|1|0|0|0|0|0|0|1"));
}

TEST_P(Distribution, AGroupThatRunsOnToAnotherPageTakesItsHeaderAlong) {
    run("INSERT INTO Tavo2k_District VALUES ('Meghpur', 1)");
    add("VarSettings", "Var_Id Var_Lbl", {"'EQP1', 'Shed'"});
    Lines schools;
    for (int block = 10; block < 60; ++block) {
        run(fmt::format("INSERT INTO Tavo2k_Block VALUES ('{0}', 'B{0}')", block));
        schools.push_back(fmt::format("'{}00101', 0, 1, 1, 1, 'Yes'", block));
    }
    add("Master", "SchCode SchStatus SchMgt RurUrb SchCat Eqp1", schools);

    const auto report = retrieve("dw_rpt_schwith_bldvar1_d_2k6", {year, "", ""});
    ASSERT_GE(report->page_count(), 2);
    for (int page = 0; page < report->page_count(); ++page) {
        auto marks = report->page(page);
        std::erase_if(marks, [](const auto& mark) { return mark.shape.at.y < 641; });
        const auto lines = text_lines(marks);
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines.front(), "Shed|Value :|Yes") << page;
        EXPECT_THAT(lines[1], StartsWith("B")) << page;
        if (page + 1 == report->page_count())
            EXPECT_THAT(
                Lines(lines.end() - 3, lines.end()),
                ElementsAre("B59|1|0|0|0|0|0|0|1", "Total|50|0|0|0|0|0|0|50", "Total of All|50|0|0|0|0|0|0|50"));
    }
}

TEST_P(Distribution, EveryRuleOfTheTableStandsWhereItsGridSays) {
    add_blocks();
    add("VarSettings", "Var_Id Var_Lbl", {"'EQP1', 'Shed'", "'EQP2', 'Well'", "'EQP3', 'Kits'"});
    add("Master", "SchCode SchStatus SchMgt RurUrb SchCat Eqp1 Eqp2 Eqp3",
        {"'0100101', 0, 1, 1, 1, 'Yes', 'Yes', '2'"});

    // Each rule as "across" y from x to x, or "down" x from y to y, with the bands one below the other: the header
    // of 641 units, the answer's heading of 73, the block's row and the answer's total of 73 each, and the grand total.
    const auto across = [](int y, int from, int to) { return fmt::format("across {} {}-{}", y, from, to); };
    const auto down = [](int x, int from, int to) { return fmt::format("down {} {}-{}", x, from, to); };
    const int grid[] = {37, 814, 1125, 1463, 1834, 2177, 2538, 2849, 3155, 3420};
    std::multiset<std::string> expected{across(432, 42, 3420), across(496, 814, 3155), across(636, 42, 3420)};
    for (const int x : grid) expected.insert(down(x, x == 37 || x == 814 || x == 3155 || x == 3420 ? 432 : 496, 640));
    const int heading = 641, row = heading + 73, total = row + 73, all = total + 73;
    expected.insert(
        {down(37, heading + 4, heading + 72), down(3420, heading + 4, heading + 72), across(heading + 68, 42, 3420)});
    for (const int top : {row, total}) {
        for (const int x : grid) expected.insert(down(x, top + 4, top + 72));
        expected.insert(across(top + 68, 42, 3420));
    }
    for (const int x : grid) expected.insert(down(x, all + 4, all + 80));
    expected.insert(across(all + 76, 42, 3420));

    for (const auto* name : {"dw_rpt_schwith_bldvar1_d_2k6", "dw_rpt_schwith_bldvar1_num_d_2k6",
                             "dw_rpt_schwith_bldvar2_d_2k6", "dw_rpt_schwith_bldvar3_d_2k6"}) {
        std::multiset<std::string> rules;
        for (const auto& mark : retrieve(name, {year, "", ""})->page(0))
            if (mark.shape.is_rule) {
                const auto& at = mark.shape.at;
                rules.insert(at.height == 0 ? across(at.y, at.x, at.x + at.width) : down(at.x, at.y, at.y + at.height));
            }
        EXPECT_EQ(rules, expected) << name;
    }
}

TEST_P(Distribution, StoredReportsStandUnderTheirCategories) {
    run("INSERT INTO Tavo2k_Supreports (Rep_Code, Rep_Cat, Rep_Title) VALUES (1, 1, 'a'), (1, 7, 'b'), (2, 1, 'c')");
    EXPECT_THAT(text_lines(retrieve("dw_supreports", {})->page(0)),
                ElementsAre("School Particulars Variables", "1|a", "7", "1|b", "School Particulars Variables", "2|c"));
}

TEST_P(Distribution, EachCategoryOfStoredReportsHeadsItsOwn) {
    const Lines captions{"0",
                         "School Particulars Variables",
                         "Building, Equipment and Facilities Variables",
                         "Teacher Related Variables",
                         "Enrolment by Caste Variables",
                         "Incentives for Enrolment of Primary",
                         "Incentives for Enrolment of Upper Primary",
                         "7"};
    Lines rows, expected;
    for (int category = 0; category <= 7; ++category) {
        rows.push_back(fmt::format("({}, {}, 'Report {}')", 10 + category, category, category));
        expected.insert(expected.end(), {captions[category], fmt::format("{}|Report {}", 10 + category, category)});
    }
    run("INSERT INTO Tavo2k_Supreports (Rep_Code, Rep_Cat, Rep_Title) VALUES " + runtime::join(rows));
    EXPECT_EQ(text_lines(retrieve("dw_supreports", {})->page(0)), expected);
}

}  // namespace
