#include "tests/support/database_test.h"

namespace {

using Matchers = std::vector<testing::Matcher<std::string>>;

class Cards : public DatabaseTest {
protected:
    Cards() {
        add_blocks();
        add("Master", "SchCode SchName SchStatus SchMgt SchCat ClRooms ElectricYN MedInstr{1..3}",
            {"'0100101', 'Full', 0, 3, 14, 4, 2, 19, 99, 4",
             "'0200101', 'Bare', 0, NULL, NULL, 0, NULL, NULL, NULL, NULL"});
        add("Teacher", "SchCode SlNo Sex",
            {"'0100101', 1, 1", "'0100101', 2, 2", "'0100101', 3, NULL", "'0100101', 4, 2", "'0100101', 5, 2"});
    }

    /// Both pages of the first card, of the two schools' cards.
    Lines card(const std::string& layout, const char* schools = "0100101,0200101") {
        const auto cards = retrieve("dw_rpt_schrepcrd_" + layout, {schools, year});
        EXPECT_EQ(cards->row_count(), 2) << "one card for each school, of the year";
        auto lines = text_lines(cards->page(0));
        std::ranges::move(text_lines(cards->page(1)), std::back_inserter(lines));
        return lines;
    }
};
ON_BOTH_DATABASES(Cards);

TEST_P(Cards, TheOlderLayoutShowsTheOlderTables) {
    add("EnrCentXam", "SchCode C1{G,C,T,O}{B,G} C8OG Uniform_{A,T}G {Enrol,Appear,TPassed,PassM60}7B",
        {"'0100101', 1, 2, 3, 4, 5, 6, 7, 8, 4, 30, 6, 9, 8, 7, 2"});
    add("EnrolAge2", "SchCode C1_Rep_B C1_Rep_G", {"'0100101', 1, 2"});
    add("Disability", "SchCode C1_Dis_B C1_Dis_G", {"'0100101', 0, 1"});
    EXPECT_THAT(
        card("2k6"),
        IsSupersetOf(Matchers{
            "Management|Local body|Category|14", "Medium of instruction|English, Hindi|Residential type",
            EndsWith("Electricity|No"), "Men|1|Women|3|All teachers|5", "Class 1|1|2|3|4|5|6|7|8|16|20|36",
            "Total|1|2|3|4|5|6|7|12|16|24|40", "Pupils per teacher|8.00|Pupils per classroom|10.00|Girls, %|60.00",
            "Scheduled castes, %|17.50|Scheduled tribes, %|27.50|Repeaters, %|7.50", "Class 1|1|2|3|0|1|1",
            "Uniform|30|6", "Passed with over 60 %|2|2", "Pass rate, %|-|-|-|87.50|-|87.50"}));
    EXPECT_THAT(card("2k6_Hnd"), IsSupersetOf({"प्रबंधन|स्थानीय निकाय|श्रेणी|14", "कक्षा 1|1|2|3|4|5|6|7|8|16|20|36"}));
}

TEST_P(Cards, The2009LayoutsShowTheViewsForEightOrTwelveClasses) {
    add("Enrolment09", "SchCode ItemIdGroup CasteId C1_B C1_G C12_G",
        {"'0100101', 1, 1, 1, 2, 0", "'0100101', 1, 2, 3, 4, 0", "'0100101', 1, 3, 5, 6, 0",
         "'0100101', 1, 4, 7, 8, 1000", "'0100101', 0, 0, 9, 9, 9"});
    add("Repeaters", "SchCode ItemIdGroup ItemId C2_B", {"'0100101', 1, 1, 2", "'0100101', 2, 5, 1"});
    add("Incentives09", "SchCode GradePrUpr Incent_Type SC_B MIN_G", {"'0100101', 8, 5, 11, 12"});
    add("Examination09", "SchCode ItemId C8G_ST", {"'0100101', 2, 3", "'0100101', 3, 2"});
    EXPECT_THAT(card("2009"),
                IsSupersetOf({"Men|1|Women|3|All teachers|5", "Total|1|2|3|4|5|6|7|1,008|16|1,020|1,036",
                              "Class 2|2|0|2", "Mid-day meal|11|12", "Pass rate, %|-|-|-|-|66.67|66.67"}));
    run("UPDATE Tavo2k_Master SET HighClass = 12");
    // Up to its highest class, a school's pupils are all on the card.
    EXPECT_THAT(card("2009"), Contains("Pupils per teacher|207.20|Pupils per classroom|259.00|Girls, %|98.46"));
    EXPECT_THAT(card("2009_Ele"), IsSupersetOf({"Total|1|2|3|4|5|6|7|8|16|20|36",
                                                "Pupils per teacher|-|Pupils per classroom|-|Girls, %|55.56"}));
}

TEST_P(Cards, ASchoolWithOnlyItsMasterRowGetsACardThatFitsThePage) {
    for (const auto& layout : runtime::names("{2k6,2009,2009_Ele}{,_Hnd}")) {
        EXPECT_THAT(
            card(layout, "0200101,0100101"),
            IsSupersetOf(Matchers{EndsWith("|Bare"), testing::MatchesRegex("[^|]+\\|-\\|[^|]+\\|-\\|[^|]+\\|-")}))
            << layout;
        const auto definition = report::definition_named("dw_rpt_schrepcrd_" + layout);
        for (const auto& sheet : definition.details)
            EXPECT_LE(definition.header.height + sheet.height + definition.footer.height,
                      definition.paper.body_height())
                << layout;
    }
}

class ResultReports : public DatabaseTest {};
ON_BOTH_DATABASES(ResultReports);

TEST_P(ResultReports, ShowCaptionsForABlockOrTheDistrict) {
    add_blocks();
    add("Master", "SchCode BlkCd ChkBit SchMgt SchCat WorkDays ElectricYN",
        {"'0100101', '01', 0, 3, 1, 130, 1", "'0200101', '02', 0, 3, 2, 150, 1", "'0200102', '02', 0, 4, 2, 140, 2"});
    add("Teacher", "SchCode SlNo Sex Category Dob",
        {"'0100101', 1, 2, 4, '1980-01-01'", "'0200101', 1, 1, 4, '1970-01-01'"});
    add("Vilmaster", "VilCode", {"'01001'", "'02001'"});
    add("Vilppf", "VilCode Facil_Type Tot_Boys Tot_Girls Tot_TchM Tot_TchF",
        {"'01001', 2, 1, 2, 3, 4", "'02001', 2, 10, 20, 30, 40"});
    for (const auto* level : {"school", "village"}) ASSERT_EQ(admin({"compile", source, level, year}).exit_code, 0);

    const std::tuple<const char*, Lines, const char*> cases[] = {
        {"dw_schbywdays", {year, ""}, "All managements|126 to 150|1|2|0|0|0|0|3"},
        {"dw_schbywdays", {year, "02"}, "Local body|126 to 150|0|1|0|0|0|0|1"},
        {"dw_schbywdays", {year, "02"}, "District: Meghpur      Block: East      Academic year: 2010-11"},
        {"dw_schbyequip", {year, "00"}, "Local body|Electricity|1|1|0|0|0|0|2"},
        {"dw_tchbycategory", {year, ""}, "All managements|Para-teacher|0|1|1|0|0|0|0|0|0|0|0|0|0|2"},
        {"dw_tchagesum", {year, ""}, "Local body|Primary with upper primary|40|0|0|40"},
        {"dw_schbycat", {""}, "2010-11|1|2|0|0|0|0|3"},
        {"dw_vil_preprimary", {year, ""}, "Anganwadi|2|11|22|33|44"},
        {"dw_status_single_year", {}, "2010-11|Available|Available|Available|Available|Available|Available"},
    };
    for (const auto& [name, arguments, line] : cases)
        EXPECT_THAT(text_lines(retrieve(name, arguments)->page(0)), Contains(line)) << name;
}

}  // namespace
