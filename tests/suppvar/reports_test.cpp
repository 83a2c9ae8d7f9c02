/*
 * Retrieves report windows by name from a seeded database and compares the text on their pages
 * line by line. The distribution tests fill blocks, captions and schools first, then read the rows
 * through a helper that drops the page header. One test fills enough blocks to spread a group over
 * several pages, and the last lists stored reports under their category headings.
 */
#include "tests/support/database_test.h"

namespace {

class Distribution : public DatabaseTest {
protected:
    /// The lines of the page below its header.
    Lines body(const char* name, const Lines& arguments) {
        auto page = retrieve(name, arguments)->page(0);
        // Marks placed above 641 belong to the page header, so a change to the header's height in
        // the layout must be carried over to this bound.
        std::erase_if(page, [](const auto& mark) { return mark.shape.at.y < 641; });
        return text_lines(page);
    }
};
ON_BOTH_DATABASES(Distribution);

TEST_P(Distribution, CountsFunctioningSchoolsByAnswerAndBlock) {
    add_blocks();
    add("VarSettings", "Var_Id Var_Lbl", {"'eqp1', 'Shed'", "'EQP3', 'Kits'"});
    // A school counts only with status 0 and a known block, so 0200104 (status NULL) and 7700101
    // drop out. Categories 7 and 12 share the seventh column and 9 fills the sixth. A NULL
    // category reaches only the row's total.
    add("Master", "SchCode SchStatus SchMgt RurUrb SchCat Eqp1 Eqp3",
        {"'0100101', 0, 1, 1, 1, 'Yes', '2'", "'0100102', 0, 10, 2, 7, 'Yes', '2'",
         "'0200101', 0, NULL, NULL, 12, 'Yes', '2'", "'0200102', 0, 1, 2, 9, '', '2'",
         "'0200103', 0, 1, 1, NULL, NULL, '2'", "'0200104', NULL, 1, 1, 1, 'Yes', '2'",
         "'7700101', 0, 1, 1, 1, 'Yes', '2'"});

    EXPECT_THAT(body("dw_rpt_schwith_bldvar1_d_2k6", {year, "", ""}),
                ElementsAre("Shed|Value :|Not given", "East|0|0|0|0|0|1|0|2", "Total|0|0|0|0|0|1|0|2",
                            "Shed|Value :|Yes", "East|0|0|0|0|0|0|1|1", "West|1|0|0|0|0|0|1|2", "Total|1|0|0|0|0|0|2|3",
                            "Total of All|1|0|0|0|0|1|2|5"));
    // Arguments after the year narrow by management and by rural or urban code. With 1 and 1 just
    // 0100101 and 0200103 remain, and the latter, having no category, shows in the total alone.
    EXPECT_THAT(body("dw_rpt_schwith_bldvar3_d_2k6", {year, "1", "1"}),
                ElementsAre("Kits|2", "East|0|0|0|0|0|0|0|1", "West|1|0|0|0|0|0|0|1", "Total|1|0|0|0|0|0|0|2",
                            "Total of All|1|0|0|0|0|0|0|2"));
    EXPECT_THAT(text_lines(retrieve("dw_rpt_schwith_bldvar1_num_d_2k6", {year, "1", "2"})->page(0)),
                Contains("Management|Department of education|Rural / Urban :|Urban Area"));
    EXPECT_THAT(body("dw_rpt_schwith_bldvar2_d_2k6", {year, "", ""}), IsEmpty()) << "the variable has no caption";
}

TEST_P(Distribution, CaptionRowsWhoseIdsDifferInCaseCountEachSchoolOnce) {
    add_blocks();
    // Ids are matched without regard to case, so a plain join would count the school twice. One
    // caption must win, here 'Lower'.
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
        // Fifty blocks with one school each overflow the first page; the block's number is also
        // the start of its school's code.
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

TEST_P(Distribution, StoredReportsStandUnderTheirCategories) {
    // Rows keep the order of their codes, so category 1 is headed twice. Category 7 has no title
    // and shows its number.
    run("INSERT INTO Tavo2k_Supreports (Rep_Code, Rep_Cat, Rep_Title) VALUES (1, 1, 'a'), (1, 7, 'b'), (2, 1, 'c')");
    EXPECT_THAT(text_lines(retrieve("dw_supreports", {})->page(0)),
                ElementsAre("School Particulars Variables", "1|a", "7", "1|b", "School Particulars Variables", "2|c"));
}

}  // namespace
