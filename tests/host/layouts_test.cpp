/*
 * Fills a test database with a few rows, retrieves reports by name and compares the text on their
 * pages, or in their exported CSV files, with figures that follow from those rows. A line of a
 * page is compared as its texts joined by "|". The card tests read the entered rows directly. The
 * result reports show what the compile command makes of them, so where figures are expected the
 * rows go in first, then the year is compiled, and only then is a report retrieved. The last test
 * opens no database and measures the report definitions alone.
 */
#include <fstream>

#include "host/layouts/house_style.h"
#include "platform/report/files.h"
#include "platform/report/painter.h"
#include "tests/support/database_test.h"

namespace {

using Matchers = std::vector<testing::Matcher<std::string>>;

// Gives the card tests two schools to set side by side: 0100101 with answers, classrooms and
// teachers, and 0200101 with little beyond its code and name. Tests add pupils to the first one
// only, so the second shows what a card does with missing figures.
class Cards : public DatabaseTest {
protected:
    Cards() {
        add_blocks();
        // The braces stand for MedInstr1, MedInstr2 and MedInstr3, so ten columns meet ten values.
        // The 4 classrooms are the divisor of the pupils per classroom that the tests expect; a
        // change here changes those figures.
        add("Master", "SchCode SchName SchStatus SchMgt SchCat ClRooms ElectricYN MedInstr{1..3}",
            {"'0100101', 'Full', 0, 3, 14, 4, 2, 19, 99, 4",
             "'0200101', 'Bare', 0, NULL, NULL, 0, NULL, NULL, NULL, NULL"});
        // Sex 1 counts as a man, 2 as a woman and NULL as not given, which makes 1, 3 and 1, and 5
        // teachers in all. That 5 is the divisor in the expected pupils per teacher.
        add("Teacher", "SchCode SlNo Sex",
            {"'0100101', 1, 1", "'0100101', 2, 2", "'0100101', 3, NULL", "'0100101', 4, 2", "'0100101', 5, 2"});
    }

    /// Both pages of the first card, of the cards of the schools listed.
    Lines card(const std::string& layout, const char* schools = "0100101,0200101") {
        const auto cards = retrieve("dw_rpt_schrepcrd_" + layout, {schools, year});
        // The list of schools is separated by commas, so one comma means two schools and two
        // cards. A school dropped for lack of rows in other tables would show here as a missing
        // row.
        EXPECT_EQ(cards->row_count(), std::ranges::count(std::string_view(schools), ',') + 1)
            << "one card for each school, of the year";
        auto lines = text_lines(cards->page(0));
        // A card takes two pages, so pages 0 and 1 belong to the school listed first. The lines of
        // both go into one list, and a test need not know on which page a line stands.
        std::ranges::move(text_lines(cards->page(1)), std::back_inserter(lines));
        return lines;
    }
};
ON_BOTH_DATABASES(Cards);

TEST_P(Cards, TheOlderLayoutShowsTheOlderTables) {
    // The braces multiply out from the left: C1GB, C1GG, C1CB and so on to C1OG, then C8OG, two
    // uniform and four examination columns, 16 in all with the school's code. The order must match
    // the values.
    add("EnrCentXam", "SchCode C1{G,C,T,O}{B,G} C8OG Uniform_{A,T}G {Enrol,Appear,TPassed,PassM60}7B",
        {"'0100101', 1, 2, 3, 4, 5, 6, 7, 8, 4, 30, 6, 9, 8, 7, 2"});
    add("EnrolAge2", "SchCode C1_Rep_B C1_Rep_G", {"'0100101', 1, 2"});
    add("Disability", "SchCode C1_Dis_B C1_Dis_G", {"'0100101', 0, 1"});
    // Class 1 has 1+3+5+7 = 16 boys and 2+4+6+8 = 20 girls, and class 8 adds 4 girls, so there are
    // 40 pupils. That gives 40/5 = 8.00 per teacher, 40/4 = 10.00 per classroom, 24/40 = 60 %
    // girls, (3+4)/40 = 17.5 % scheduled castes and 3/40 = 7.5 % repeaters. The pass rate is 7
    // passed of 8 who appeared, 87.5 %.
    EXPECT_THAT(card("2k6"),
                IsSupersetOf(Matchers{
                    "Management|Local body|Category|14", "Medium of instruction|English, Hindi|Residential type",
                    HasSubstr("Electricity|No|"), "Men|1|Women|3|Sex not given|1|All teachers|5",
                    "Class 1|1|2|3|4|5|6|7|8|16|20|36", "Total|1|2|3|4|5|6|7|12|16|24|40",
                    "Pupils per teacher|8.00|Pupils per classroom|10.00|Girls, %|60.00",
                    "Scheduled castes, %|17.50|Scheduled tribes, %|27.50|Repeaters, %|7.50", "Class 1|1|2|3|0|1|1",
                    "Uniform|30|6", "Passed with over 60 %|2|2", "Pass rate, %|-|-|-|87.50|-|87.50"}));
    EXPECT_THAT(card("2k6_Hnd"), IsSupersetOf({"प्रबंधन|स्थानीय निकाय|श्रेणी|14", "कक्षा 1|1|2|3|4|5|6|7|8|16|20|36"}));
}

TEST_P(Cards, The2009LayoutsShowTheViewsForEightOrTwelveClasses) {
    // The four rows of group 1 are the social groups, one row each. The last row, of group 0 and
    // caste 0, is a decoy: had its nines been added, the 16 boys and 1,020 girls expected below
    // would be more. The 1000 girls of class 12 also bring out the thousands separator.
    add("Enrolment09", "SchCode ItemIdGroup CasteId C1_B C1_G C12_G",
        {"'0100101', 1, 1, 1, 2, 0", "'0100101', 1, 2, 3, 4, 0", "'0100101', 1, 3, 5, 6, 0",
         "'0100101', 1, 4, 7, 8, 1000", "'0100101', 0, 0, 9, 9, 9"});
    // Only the row of group 1 belongs in the line of class 2: it stays at 2 boys, where adding the
    // row of group 2 would make 3.
    add("Repeaters", "SchCode ItemIdGroup ItemId C2_B", {"'0100101', 1, 1, 2", "'0100101', 2, 5, 1"});
    add("Incentives09", "SchCode GradePrUpr Incent_Type SC_B MIN_G", {"'0100101', 8, 5, 11, 12"});
    // Item 2 holds those who appeared and item 3 those who passed, so the rate is 2/3, shown as
    // 66.67.
    add("Examination09", "SchCode ItemId C8G_ST", {"'0100101', 2, 3", "'0100101', 3, 2"});
    EXPECT_THAT(card("2009"), IsSupersetOf({"Men|1|Women|3|Sex not given|1|All teachers|5",
                                            "Total|1|2|3|4|5|6|7|1,008|16|1,020|1,036", "Class 2|2|0|2",
                                            "Mid-day meal|11|12", "Pass rate, %|-|-|-|-|66.67|66.67"}));
    // With twelve classes the 1000 girls of class 12 count in the ratios too: 1036/5 = 207.20,
    // 1036/4 = 259.00 and 1020/1036 = 98.46 %.
    run("UPDATE Tavo2k_Master SET HighClass = 12");
    // Up to its highest class, a school's pupils are all on the card.
    EXPECT_THAT(card("2009"), Contains("Pupils per teacher|207.20|Pupils per classroom|259.00|Girls, %|98.46"));
    // This layout stops at class 8, so the same school has 36 pupils here, 20 of them girls, which
    // is 55.56 %. Its teachers and classrooms also serve the higher classes, and the two ratios
    // are expected as dashes.
    EXPECT_THAT(card("2009_Ele"), IsSupersetOf({"Total|1|2|3|4|5|6|7|8|16|20|36",
                                                "Pupils per teacher|-|Pupils per classroom|-|Girls, %|55.56"}));
}

TEST_P(Cards, CaptionsSayWhatTheFiguresAre) {
    // Pupils of the general group only; the examination's first item is the enrolment of the year before.
    add("Enrolment09", "SchCode ItemIdGroup CasteId C1_B C1_G", {"'0100101', 1, 1, 3, 1"});
    add("Examination09", "SchCode ItemId C5B_GEN", {"'0100101', 1, 7"});
    // Code 99 must be the only answer for the card to say "No response"; beside other languages it
    // is passed over, as the fixture's 19, 99, 4 shows with "English, Hindi".
    run("UPDATE Tavo2k_Master SET MedInstr1 = 99, MedInstr2 = NULL, MedInstr3 = NULL");
    // A zero and a dash differ. There are 4 pupils and none of them is of a scheduled caste, which
    // is 0.00 %, but no row of repeaters was entered at all, so their share is unknown and stands
    // as "-".
    EXPECT_THAT(card("2009"), IsSupersetOf(Matchers{"Medium of instruction|No response|Residential type",
                                                    "Pupils per teacher|0.80|Pupils per classroom|1.00|Girls, %|25.00",
                                                    "Scheduled castes, %|0.00|Scheduled tribes, %|0.00|Repeaters, %|-",
                                                    "Attendance scholarship", "Enrolled last year|7|0|7|0|0|0"}));
    EXPECT_THAT(card("2009_Hnd"), IsSupersetOf({"शिक्षण माध्यम|उत्तर नहीं दिया|आवासीय प्रकार",
                                                "पिछले वर्ष नामांकित|7|0|7|0|0|0", "60 % से अधिक अंकों से उत्तीर्ण"}));
    // A total adds up the parts that it has, and is empty only without any of them, as on the card of the school
    // without pupils (page 2).
    const auto cards = retrieve("dw_rpt_schrepcrd_2009_Ele", {"0100101,0200101", year});
    // The first number is the page: 0 is the first school's first page and 2 the second school's,
    // as each card has two. Class 2 of the first school is 0 because its row of pupils exists,
    // while the boys of the scheduled castes are empty because no row of that group does.
    const std::tuple<int, const char*, const char*, const char*, const char*> cells[] = {
        {0, "Class 1", "All pupils", "Boys", "3"},    {0, "Class 1", "All pupils", "Both", "4"},
        {0, "Class 2", "All pupils", "Both", "0"},    {0, "Total", "General", "Girls", "1"},
        {0, "Total", "Scheduled castes", "Boys", ""}, {0, "Total", "All pupils", "Both", "4"},
        {2, "Class 1", "All pupils", "Boys", ""},     {2, "Class 1", "All pupils", "Both", ""},
        {2, "Total", "All pupils", "Both", ""}};
    for (const auto& [page, row, span, sex, expected] : cells)
        EXPECT_EQ(under(cards->page(page), {row}, {span, sex}), expected)
            << page << " " << row << " / " << span << " / " << sex;
    // A school without pupils has no shares at all, and one without teachers no number of them.
    EXPECT_THAT(card("2009", "0200101"), IsSupersetOf({"Scheduled castes, %|-|Scheduled tribes, %|-|Repeaters, %|-",
                                                       "Men|Women|Sex not given|All teachers"}));
}

// Codes beyond the standard ones are gathered in a legend below the card's questions. The
// descriptions entered here contain " / " and brackets, the very marks that separate entries in
// the built text, so splitting at every such mark would tear "Kuccha / thatched" in two.
TEST_P(Cards, TheStateCodesStandApartAsALegendAndEachCardIsNumberedOnItsOwn) {
    // A description may hold what separates the entries of a list.
    run("INSERT INTO Tavo2k_BldStatus VALUES (10, 'Under construction', 'निर्माणाधीन', 0), "
        "(11, 'Kuccha / thatched', 'कच्चा [छप्पर]', 0), (12, 'Shared', 'साझा', 0)");
    run("INSERT INTO Tavo2k_Water VALUES (12, 'Pond (seasonal) / tank', 'तालाब [मौसमी]', 0)");
    run("INSERT INTO Tavo2k_MedInstr VALUES (20, 'Santali', 0)");
    run("UPDATE Tavo2k_Master SET MedInstr3 = 20");
    for (const auto* layout : {"2009", "2009_Hnd"}) {
        const std::string name = std::string("dw_rpt_schrepcrd_") + layout;
        auto cards = retrieve(name, {"0100101,0200101", year});
        // The captions are filled in by this call after the rows are retrieved and before a page
        // is read; the legend and the page numbers are checked on the pages that result.
        runtime::call<void(report::Report&, const std::string&, const std::string&)>("f_caption_card", *cards, name,
                                                                                     year);
        const auto first = text_lines(cards->page(0));
        const auto legend =
            std::ranges::find(first, layout == std::string("2009") ? "Codes that the state has added to these answers"
                                                                   : "इन उत्तरों के लिए राज्य द्वारा जोड़े गए कोड");
        // Stops the test when the heading is missing, because the lines from the heading to the
        // end of the page are compared further down.
        ASSERT_NE(legend, first.end()) << layout;
        // The first school now has the codes 19, 99 and 20: 99 is left out and the added language
        // is named in its place among the answers. The name is the same in both layouts.
        EXPECT_THAT(first, Contains(HasSubstr("|English, Santali|")));
        // The text stays as it was built; the page shows it entry by entry.
        EXPECT_EQ(cards->object("t_bldstatus").text, layout == std::string("2009")
                                                         ? " / Under construction (10) / Kuccha / thatched (11) / "
                                                           "Shared (12)"
                                                         : "निर्माणाधीन \xBE 10]कच्चा [छप्पर] \xBE 11]साझा \xBE 12]");
        // Only the lines from the heading on are searched, so an answer higher up on the page
        // cannot satisfy the check. A question without added codes still has its line, which says
        // that there are none.
        EXPECT_THAT(std::vector(legend, first.end()),
                    IsSupersetOf(layout == std::string("2009")
                                     ? Lines{"Building|Under construction (10);  Kuccha / thatched (11);  Shared (12)",
                                             "Drinking water|Pond (seasonal) / tank (12)", "Boundary wall|None"}
                                     : Lines{"भवन|निर्माणाधीन \xBE 10;  कच्चा [छप्पर] \xBE 11;  साझा \xBE 12",
                                             "पेयजल|तालाब [मौसमी] \xBE 12", "चारदीवारी|कोई नहीं"}));

        ASSERT_EQ(cards->page_count(), 4);
        // Numbering starts again with each card: pages 0 to 3 end in 1 / 2, 2 / 2, 1 / 2 and 2 /
        // 2, not in a count up to 4.
        for (int page = 0; page < 4; ++page)
            EXPECT_THAT(text_lines(cards->page(page)).back(), EndsWith(fmt::format(" {} / 2", page % 2 + 1)));
    }
}

TEST_P(Cards, ASectionOfHiddenQuestionsHasNoHeading) {
    // The further questions are shown only when setting 2 is there with the value 1. No row, 0 and
    // NULL all hide them, and with them their heading.
    const std::pair<const char*, bool> settings[] = {{"", false},
                                                     {"INSERT INTO Tavo2k_Settings VALUES (2, 0)", false},
                                                     {"INSERT INTO Tavo2k_Settings VALUES (2, NULL)", false},
                                                     {"INSERT INTO Tavo2k_Settings VALUES (2, 1)", true}};
    for (const auto& [setting, shown] : settings) {
        // Clears the row of the round before, so that the cases do not build on each other. The
        // empty statement of the first case then leaves the table without any setting.
        run("DELETE FROM Tavo2k_Settings");
        if (*setting) run(setting);
        // The braces give four layouts: 2k6, 2k6_Hnd, 2009 and 2009_Hnd.
        for (const auto& layout : runtime::names("{2k6,2009}{,_Hnd}")) {
            const auto name = "dw_rpt_schrepcrd_" + layout;
            auto cards = retrieve(name, {"0100101", year});
            runtime::call<void(report::Report&, const std::string&, const std::string&)>("f_caption_card", *cards, name,
                                                                                         year);
            const auto heading = layout.ends_with("_Hnd") ? "भवन एवं उपकरण संबंधी अतिरिक्त प्रश्न"
                                                          : "Further building and equipment questions";
            const auto page = cards->page(1);
            EXPECT_EQ(std::ranges::count(text_lines(page), heading), shown ? 1 : 0) << setting << " " << layout;
            // A heading's pale ground goes with its title.
            const auto count = [&](auto is) {
                // Headings are recognised by style: the marks with a pale blue ground must be as
                // many as those with navy text. A ground left behind by a hidden title makes the
                // first count the larger.
                return std::ranges::count_if(page, [&](const auto& mark) { return is(mark.shape.style); });
            };
            EXPECT_EQ(count([](const report::Style& style) { return style.background == layouts::pale_blue; }),
                      count([](const report::Style& style) { return style.colour == layouts::navy; }))
                << setting << " " << layout;
        }
    }
}

TEST_P(Cards, ASchoolWithOnlyItsMasterRowGetsACardThatFitsThePage) {
    for (const auto& layout : runtime::names("{2k6,2009,2009_Ele}{,_Hnd}")) {
        // The bare school is listed first here, because card() reads the first card only. The
        // pattern asks for a line of three captions, each followed by a dash, whatever the
        // language of the layout.
        EXPECT_THAT(
            card(layout, "0200101,0100101"),
            IsSupersetOf(Matchers{EndsWith("|Bare"), testing::MatchesRegex("[^|]+\\|-\\|[^|]+\\|-\\|[^|]+\\|-")}))
            << layout;
        const auto definition = report::definition_named("dw_rpt_schrepcrd_" + layout);
        // Each detail band is a sheet of its own and shares its page with the header and the
        // footer, so the three heights together must stay within the body of the paper.
        for (const auto& sheet : definition.details)
            EXPECT_LE(definition.header.height + sheet.height + definition.footer.height,
                      definition.paper.body_height())
                << layout;
    }
}

class ResultReports : public DatabaseTest {};
ON_BOTH_DATABASES(ResultReports);

// The second argument picks the block: "02" counts only the schools there, while an empty one and
// "00" cover the whole district. So the line for 126 to 150 days has 3 schools for the district,
// but for local bodies in block 02 just the one with 150 days.
TEST_P(ResultReports, ShowCaptionsForABlockOrTheDistrict) {
    add_blocks();
    add("Master", "SchCode BlkCd ChkBit SchMgt SchCat WorkDays ElectricYN",
        {"'0100101', '01', 0, 3, 1, 130, 1", "'0200101', '02', 0, 3, 2, 150, 1", "'0200102', '02', 0, 4, 2, 140, 2"});
    add("Teacher", "SchCode SlNo Sex Category Dob",
        {"'0100101', 1, 2, 4, '1980-01-01'", "'0200101', 1, 1, 4, '1970-01-01'"});
    add("Vilmaster", "VilCode", {"'01001'", "'02001'"});
    // The two facilities are of the same type in different villages, so the district's line adds
    // them: 1+10, 2+20, 3+30 and 4+40.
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
    for (const auto& [name, arguments, line] : cases) {
        const auto report = retrieve(name, arguments);
        Lines lines;
        // Lines are collected from all pages, as the expected one may stand on any of them.
        for (int page = 0; page < report->page_count(); ++page)
            std::ranges::move(text_lines(report->page(page)), std::back_inserter(lines));
        EXPECT_THAT(lines, Contains(line)) << name;
    }
}

// Enters codes in three states: listed, used but not listed, and absent. The exports must name
// them by caption, as "Code 7" or "Code 0199, not listed", and as "Not given", and must keep the
// code itself in a column of its own.
TEST_P(ResultReports, ExportsGiveTheCaptionBesideEachCodeAndNameColumnsByWhatTheyHold) {
    add_blocks();
    run("UPDATE Tavo2k_TchPQual SET TchPQual_Desc = 'Untrained' WHERE TchPQual_Id = 5");
    run("INSERT INTO Tavo2k_TchAQual VALUES (8, 'Literate', NULL)");
    run("INSERT INTO Tavo2k_Cluster VALUES ('0101', 'Haripur')");
    add("Master", "SchCode BlkCd ChkBit SchMgt SchCat", {"'0100101', '01', 0, 3, 1"});
    // The first teacher has professional code 5 and the second 9, no response. Both are counted in
    // the one line "Untrained, or no response", a man and a woman, 2 in all.
    add("Teacher", "SchCode SlNo Sex Category QualProf QualAcad Dob",
        {"'0100101', 1, 1, 4, 5, 8, '1980-01-01'", "'0100101', 2, 2, 4, 9, 3, '1980-01-01'"});
    add("Vilmaster", "VilCode Cl_Code", {"'01001', '0101'", "'01002', '0199'", "'01003', NULL"});
    // Management 1 is counted as government, 2 as voluntary and 9 as no response, so each of the
    // three centres puts its 1 in a different column.
    add("Vilnfe", "VilCode Nature Mgt_Type Enrol_B Enrol_G Tot_TchM Tot_TchF",
        {"'01001', 7, 1, 5, 0, 1, 0", "'01002', NULL, 2, 6, 1, 0, 1", "'01003', 1, 9, 7, 2, 1, 1"});
    for (const auto* level : {"school", "village"}) ASSERT_EQ(admin({"compile", source, level, year}).exit_code, 0);

    // Each line as the file holds it, without the district, the block's code and its name.
    const auto exported = [&](const char* name, const Lines& arguments) {
        report::save(*retrieve(name, arguments), file("x.csv"), report::FileType::csv);
        std::ifstream in(file("x.csv"));
        Lines lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Cuts after the third comma without regard to quotes, so it holds only while the
            // first three fields contain no comma. A line without any comma stays whole, since
            // npos + 1 is 0.
            lines.push_back(line.substr(line.find(',', line.find(',', line.find(',') + 1) + 1) + 1));
        }
        return lines;
    };
    // In the list by teachers the code runs one ahead of the caption: code 1 is "None", 3 is "2"
    // and 12 is "Above 10". Captions that hold a comma are expected in quotes.
    const std::tuple<const char*, Lines, Matchers> cases[] = {
        {"dw_schbytchrs",
         {year, "01"},
         {StartsWith("ac_year,mgtid,management,seqid,teachers,cat1,"), "2010-11,3,Local body,1,None,0,0,0,0,0,0,0",
          "2010-11,3,Local body,3,2,1,0,0,0,0,0,1", "2010-11,3,Local body,12,Above 10,0,0,0,0,0,0,0"}},
        {"dw_schbybuilding", {year, "01"}, {"2010-11,3,Local body,9,No response,0,0,0,0,0,0,0"}},
        {"dw_schbyequip",
         {year, "01"},
         {StartsWith("ac_year,mgt,management,seqid,facility,cat1,"),
          "2010-11,3,Local body,11,Girls' toilet,0,0,0,0,0,0,0",
          StartsWith("2010-11,3,Local body,8,\"Boundary wall, or no response\",")}},
        {"dw_schbymgt",
         {year, "01"},
         {StartsWith("ac_year,seqid,management,cat1,"), StartsWith("2010-11,3,Local body,")}},
        {"dw_tchbyagegrp", {year, "01"}, {StartsWith("ac_year,mgtid,management,catid,category,seqid,age,tot_m,")}},
        {"dw_tchbyprofqual",
         {year, ""},
         {StartsWith("ac_year,mgt,management,seqid,professional_qualification,cat1m,"),
          "2010-11,0,All managements,5,\"Untrained, or no response\",1,1,0,0,0,0,0,0,0,0,0,0,0,2"}},
        {"dw_tchbyacadqual",
         {year, ""},
         {StartsWith("ac_year,mgt,management,seqid,academic_qualification,"),
          "2010-11,0,All managements,17,\"Literate, or no response\",1,0,0,0,0,0,0,0,0,0,0,0,0,1"}},
        {"dw_vil_nfe",
         {year, ""},
         {"ac_year,nature,nature_name,govt,voltry,nresp,enrol_b,enrol_g,tot_tchm,tot_tchf",
          "2010-11,1,Non-formal education,0,0,1,7,2,1,1", "2010-11,7,Code 7,1,0,0,5,0,1,0",
          "2010-11,,Not given,0,1,0,6,1,0,1"}},
        {"dw_vil_nfebyblk",
         {year, ""},
         {"ac_year,cl_code,cluster,nature,nature_name,govt,voltry,nresp,enrol_b,enrol_g,tot_tchm,tot_tchf",
          "2010-11,0101,Haripur,7,Code 7,1,0,0,5,0,1,0",
          "2010-11,0199,\"Code 0199, not listed\",,Not given,0,1,0,6,1,0,1",
          "2010-11,,Not given,1,Non-formal education,0,0,1,7,2,1,1"}},
        {"dw_vil_centres", {year, ""}, {"ac_year,nature,nature_name,centres,boys,girls,teachers_men,teachers_women"}},
        {"dw_vil_population",
         {year, ""},
         {"ac_year,social_group_code,social_group,boys_6_10,girls_6_10,boys_11_13,girls_11_13"}},
        {"dw_vil_outofschool",
         {year, ""},
         {"ac_year,out_of_school_code,out_of_school,boys_6_11,girls_6_11,boys_12_14,girls_12_14"}},
    };
    for (const auto& [name, arguments, lines] : cases)
        EXPECT_THAT(exported(name, arguments), IsSupersetOf(lines)) << name;

    // The page goes by the code, as the user sees it by its caption.
    const auto teachers = retrieve("dw_schbytchrs", {year, "01"});
    // The value is meant as the caption "2", which is code 3, so codes 1 to 3 remain. Compared
    // with the bare code, the line of the school with two teachers would be lost.
    teachers->set_filter(report::Filter{"seqid", report::Filter::Comparison::at_most, "2"});
    // Sorts by code in descending order, so "None", with the lowest code, comes last; as text it
    // would stand before or after the numbers for the wrong reason.
    teachers->set_sort({{"mgtid"}, {"seqid", true}});
    auto lines = text_lines(teachers->page(0));
    // Drops headings, notes and the lines of other managements, so that ElementsAre can check the
    // exact rows and their order.
    std::erase_if(lines, [](const auto& line) { return !line.starts_with("Local body|"); });
    EXPECT_THAT(lines, ElementsAre("Local body|2|1|0|0|0|0|0|1", "Local body|1|0|0|0|0|0|0|0",
                                   "Local body|None|0|0|0|0|0|0|0"));
}

TEST_P(ResultReports, EveryColumnOfAListStandsOnItsPage) {
    add("Master", "SchCode", {"'0100101'"});
    for (const auto* name :
         {"dw_status_single_year", "dw_status_time_series", "dw_status_villages", "dw_status_runs"}) {
        const auto list = retrieve(name, {});
        const auto marks = list->page(0);
        // Without a mark the loop below would check nothing and pass.
        ASSERT_FALSE(marks.empty()) << name;
        for (const auto& mark : marks)
            EXPECT_LE(mark.shape.at.x + mark.shape.at.width, list->paper().body_width()) << name << ": " << mark.text;
    }
    EXPECT_THAT(text_lines(retrieve("dw_status_single_year", {})->page(0)),
                Contains("Academic year|Schools by management|Facilities|Selected indicators|Teacher profile|"
                         "Professional qualification|Teachers by age group"));
}

TEST_P(ResultReports, TheStatusOfATimeSeriesSaysWhichYearHasNotBeenCompiled) {
    add_blocks();
    // The school is of category 1, and in the later year of category 2.
    add("Master", "SchCode BlkCd ChkBit SchCat", {"'0100101', '01', 0, 1"});
    // Only the earlier year is compiled afterwards, so the 7 pupils of 2011-12 appear in the first
    // category column by the SchCat of this row alone.
    run("INSERT INTO Tavo2k_EnrCentXam (Ac_Year, SchCode, SchCat, C1GB) VALUES ('2011-12', '0100101', 1, 7)");
    ASSERT_EQ(admin({"compile", source, "school", year}).exit_code, 0);

    // The category entered with the enrolment stands until the year is compiled.
    EXPECT_THAT(text_lines(retrieve("dw_enrbycat", {""})->page(0)),
                IsSupersetOf(Matchers{"2011-12, not compiled|7|0|0|0|0|0|7", "2010-11|0|0|0|0|0|0|0",
                                      HasSubstr("only once their year has been compiled")}));
    report::save(*retrieve("dw_enrbycat", {""}), file("e.csv"), report::FileType::csv);
    EXPECT_THAT(
        runtime::split(contents_of(file("e.csv")), '\n'),
        IsSupersetOf(Matchers{HasSubstr("blkname,ac_year,year_compiled,cat1"),
                              HasSubstr(",2011-12,\"2011-12, not compiled\",7,"), HasSubstr(",2010-11,2010-11,")}));
    EXPECT_THAT(
        text_lines(retrieve("dw_status_time_series", {})->page(0)),
        IsSupersetOf(Matchers{"2011-12|Available|Year not compiled|Available", "2010-11|Available|Available|Available",
                              HasSubstr("Year not compiled: until it is, its pupils stand under the category")}));

    // The exports of the status lists give the captions too, in the order of the page.
    for (const auto& [name, expected] :
         {std::pair{"dw_status_time_series",
                    Lines{"ac_year,schbycat,schbycat_status,enrbycat,enrbycat_status,schbyenr,schbyenr_status",
                          "2011-12,1,Available,2,Year not compiled,1,Available",
                          "2010-11,1,Available,1,Available,1,Available"}},
          {"dw_status_single_year",
           Lines{"ac_year,repbymgtcat,repbymgtcat_status,schbyequip,schbyequip_status,"
                 "selindicator,selindicator_status,tchprof,tchprof_status,tchpprof,"
                 "tchpprof_status,tchbyagegrp,tchbyagegrp_status",
                 "2011-12,0,No results,0,No results,0,No results,0,No results,0,No results,0,No "
                 "results",
                 "2010-11,1,Available,1,Available,1,Available,1,Available,1,Available,1,"
                 "Available"}},
          {"dw_status_runs", Lines{"ac_year,process_id,compilation,process_date,data_modified,changed_since"}}}) {
        report::save(*retrieve(name, {}), file("s.csv"), report::FileType::csv);
        auto lines = runtime::split(contents_of(file("s.csv")), '\n');
        for (auto& line : lines)
            if (line.ends_with('\r')) line.pop_back();
        // Only the header may have something ahead of its first column name; the data lines are
        // compared as they stand. If the name is missing, the whole header is erased and the
        // comparison fails.
        lines.front().erase(0, lines.front().find("ac_year"));
        EXPECT_THAT(lines, IsSupersetOf(expected)) << name;
    }
}

// No rows are entered and nothing is compiled here, so the notes must stand on the first page even
// when there are no figures to explain.
TEST_P(ResultReports, PagesSayWhatTheyLeaveOutAndWhatARowHolds) {
    const std::tuple<const char*, Lines, const char*> cases[] = {
        {"dw_schbyenr", {""}, "Schools without an enrolment row are left out."},
        {"dw_schbysizemgt", {year, ""}, "Schools without an enrolment row are left out."},
        {"dw_schbywdays", {year, ""}, "those without a management or category, or of a state-defined one, are not."},
        {"dw_schbyclrooms", {year, ""}, "those without a management or category"},
        {"dw_schbytchrs", {year, ""}, "those without a management or category"},
        {"dw_enrbycat", {""}, "only once their year has been compiled"},
        {"dw_schbydays", {""}, "|Up to 125, or not given|"},
        {"dw_vil_villages", {year, ""}, "A block without a village in the village list for the year is left out."},
        {"dw_vil_population", {year, ""}, "A block without a village in the village list for the year is left out."},
        {"dw_vil_nfe", {year, ""}, "Only centres of government or voluntary management"},
        {"dw_vil_centres", {year, ""}, "Centres of any other nature, or none, are not counted."},
        {"dw_vil_nfebyblk", {year, ""}, "and whose village is in the village list for the year, are counted."},
        {"dw_vil_ppfbyblk", {year, ""}, "Only facilities whose village is in the village list for the year"},
    };
    for (const auto& [name, arguments, words] : cases)
        EXPECT_THAT(text_lines(retrieve(name, arguments)->page(0)), Contains(HasSubstr(words))) << name;
}

TEST_P(ResultReports, ALongCaptionOfTheDistrictIsGivenRoomOnTablesAndCards) {
    const std::string management(
        "Government aided school run by a registered charitable trust of the distric");  // 75 characters
    add_blocks();
    // The caption goes into the statement between single quotes as it is, so it must not contain
    // one itself.
    run("UPDATE Tavo2k_SchMgt SET SchMgt_Desc = '" + management + "' WHERE SchMgt_Id = 3");
    add("Master", "SchCode BlkCd ChkBit SchMgt SchCat", {"'0100101', '01', 0, 3, 1"});
    ASSERT_EQ(admin({"compile", source, "school", year}).exit_code, 0);

    report::Painter painter;
    for (const auto& [name, arguments] :
         {std::pair<std::string, Lines>{"dw_schbymgt", {year, ""}}, {"dw_rpt_schrepcrd_2009", {"0100101", year}}}) {
        const auto page = retrieve(name, arguments)->page(0);
        // The mark must hold the caption in full, so a text shortened before it reaches the page
        // is not found.
        const auto mark = std::ranges::find(page, management, &report::Mark::text);
        ASSERT_NE(mark, page.end()) << name;
        const auto setting = painter.set(*mark);
        // Seven points, converted to dots at 72 points to the inch: with 144 dots to the inch that
        // would be 14. The caption may be set smaller to fit, but not below this.
        EXPECT_GE(setting.size, 7 * report::Painter::dots_per_inch / 72) << name;
        // Joining the wrapped lines with spaces must give the caption back, which fails if a word
        // is cut off or broken across lines.
        EXPECT_EQ(setting.lines.join(' ').toStdString(), management) << name;
    }
}

// Checks the definitions themselves, so objects are measured even in bands that a retrieved page
// might not show. The right edge is position plus width: an object at 90 that is 20 wide needs a
// body at least 110 wide.
TEST(Layouts, EveryObjectStandsWithinItsPaper) {
    for (const auto& name : report::definition_names()) {
        const auto definition = report::definition_named(name);
        std::vector bands{definition.header, definition.group_header, definition.group_trailer, definition.summary,
                          definition.footer};
        bands.insert(bands.end(), definition.details.begin(), definition.details.end());
        for (const auto& band : bands)
            for (const auto& object : band.objects)
                EXPECT_LE(object.shape.at.x + object.shape.at.width, definition.paper.body_width())
                    << name << " " << object.name;
    }
}

}  // namespace
