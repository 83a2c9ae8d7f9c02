/*
 * Selects from the views over small sets of rows and checks which rows each column takes, how it
 * adds them up, and whether it shows zero or nothing where figures are missing. The tests rely on
 * the views being there already; add fills the tables beneath them, and of reads chosen columns
 * for one year as a line of text. The last test instead takes a view and a table away and looks at
 * what the functions that create views do then.
 */
#include "tests/support/database_test.h"

namespace {

class Views : public DatabaseTest {
protected:
    std::string of(const std::string& view, const char* columns) {
        // Values are parted by blanks and rows by semicolons, in the order of the first column
        // asked for, as in "0 2; 1 1".
        return one("SELECT " + runtime::join(runtime::names(columns)) + " FROM Tavo2k_V_" + view +
                   " WHERE Ac_Year = '" + year + "' ORDER BY 1");
    }
};
ON_BOTH_DATABASES(Views);

TEST_P(Views, HaveTheirColumnsInOrder) {
    // The number of columns, then the first three value columns and the last.
    const std::pair<const char*, const char*> views[] = {
        {"Enrolment09_Total", "35 itemidgroup cpp_b cpp_g tot1to8g"},
        {"Enrolment09", "36 itemidgroup casteid cpp_b tot1to8g"},
        {"{EnrAgebyCaste09,GER2010_610,GER2010_1113}", "28 ppb ppg c1b c12g"},
        {"{EnrbyMed09,EnrCWSN09}", "26 c1b c1g c2b c12g"},
        {"Sections", "16 itemidgroup cpp_sec c1_sec c12_sec"},
        {"Repeaters_Total", "27 itemidgroup c1_rep_b c2_rep_b c12_rep_g"},
        {"Teacher09", "5 tchm tchf tchnr tchnr"},
        {"Incentives09_{Pr,UPr}", "52 ftb_gen_b ftb_gen_g ftb_sc_b mdm_min_g"},
        {"Examination09", "98 enr5prev_yr_genb enr5prev_yr_geng enr8prev_yr_genb passedm608_g"},
        {"RepByCaste09", "122 c1_repb_gen c1_repg_gen c1_repb_sc c12_repg_min"},
        {"Enrolage", "140 c1_l5b c1_5b c1_6b c8_m16g"},
        {"Enrolage912", "48 pp_l5b pp_l5g pp_5b c12_m16g"},
    };
    // A name in braces stands for several views with one layout. The first two columns are not
    // compared. Teacher09 has five columns, so its fifth is also its last and appears twice. Lower
    // case keeps the spelling of the names out of the comparison.
    for (const auto& [family, expected] : views) {
        for (const auto& view : runtime::names(family)) {
            const auto columns = tran.open("SELECT * FROM Tavo2k_V_" + view).column_names();
            EXPECT_EQ(runtime::lower(fmt::format("{} {} {} {} {}", columns.size(), columns[2], columns[3], columns[4],
                                                 columns.back())),
                      expected);
        }
    }
}

TEST_P(Views, EnrolmentAndTeachersFillMissingValuesWithZero) {
    // In group 1 castes 1 and 4 make up the total and 5 does not: C1_B is 1 + 10 = 11, without the
    // 100. Group 0 feeds Sections, though Enrolment09 lists it too. The 60 of C9_B stays out of
    // Tot1To8B, which is 13 + 24 = 37.
    add("Enrolment09", "SchCode ItemIdGroup CasteId CPP_B C1_B C5_B C6_B C9_B",
        {"'a', 1, 1, 50, 1, 2, 4, 60", "'a', 1, 4, NULL, 10, NULL, 20, 0", "'a', 1, 5, 0, 100, 0, 0, 0",
         "'a', 0, 0, 1, 2, NULL, 3, 0"});
    // TCHNr counts the missing sex and the 9. The 3 is counted nowhere, nor is the row without
    // SlNo.
    add("Teacher", "SchCode SlNo Sex",
        {"'a', 1, 1", "'a', 2, 2", "'a', 3, 2", "'a', 4, NULL", "'a', 5, 9", "'a', 6, 3", "'a', NULL, 1"});
    add("Disability09", "SchCode C2_G", {"'a', 1", "'a', 2"});
    add("Enrmedinstr", "SchCode C2G", {"'a', 4", "'a', 5"});
    EXPECT_EQ(of("Enrolment09_Total", "CPP_B C1_B C1_G Tot1To5B Tot6To8B Tot1To8B Tot1To8G"), "50 11 0 13 24 37 0");
    EXPECT_EQ(of("Enrolment09", "CasteId C1_B"), "0 2; 1 1; 4 10; 5 100");
    EXPECT_EQ(of("Sections", "CPP_Sec C1_Sec C5_Sec C6_Sec"), "1 2 0 3");
    EXPECT_EQ(of("Teacher09", "TCHM TCHF TCHNr"), "1 2 2");
    EXPECT_EQ(of("EnrCWSN09", "C2B C2G") + "; " + of("EnrbyMed09", "C2B C2G"), "0 3; 0 9");
}

TEST_P(Views, FiguresOfAKindThatHasNoRowStayMissing) {
    // Incent_Type 1 to 5 fill FTB, FSTN, FUNI, ATTND and MDM, and GradePrUpr 5 or 8 picks the
    // view. A null stays missing here even though its row exists.
    add("Incentives09", "SchCode GradePrUpr Incent_Type GEN_B GEN_G MIN_G",
        {"'a', 5, 1, 3, 5, NULL", "'a', 5, 5, 4, 2, 6", "'a', 8, 2, 9, NULL, 0", "'a', 5, 3, 7, NULL, 1",
         "'a', 5, 4, 8, 10, NULL"});
    // Totals behave otherwise: Appeared5_G is 0 because item 2 has a row, while Passed5_B has none
    // and stays missing. The MIN figures are not added in, so Appeared5_B is 10 + 5 = 15 without
    // the 3.
    add("Examination09", "SchCode ItemId C5B_GEN C5B_OBC C5B_MIN C8G_SC",
        {"'a', 2, 10, 5, 3, NULL", "'a', 4, NULL, NULL, 2, 7"});
    // Group 2 gives the Min columns and stays out of the total, 2 + 3 = 5. C12_RepG_Gen is 0,
    // since its row exists with a null; C1_RepB_SC has no row and stays missing.
    add("Repeaters", "SchCode ItemIdGroup ItemId C1_B C12_G",
        {"'a', 1, 1, 2, NULL", "'a', 1, 4, 3, 1", "'a', 2, 5, 8, 9"});
    EXPECT_EQ(
        of("Incentives09_Pr",
           "FTB_GEN_{B,G} FTB_MIN_G FSTN_GEN_B FUNI_{GEN_B,MIN_G} ATTND_{GEN_B,GEN_G,MIN_G} MDM_{GEN_B,GEN_G,MIN_G}"),
        "3 5 - - 7 1 8 10 - 4 2 6");
    EXPECT_EQ(of("Incentives09_UPr", "FTB_GEN_B FSTN_GEN_{B,G}"), "- 9 -");
    EXPECT_EQ(of("Examination09", "Appeared5_{GenB,MinB,B,G} Passed5_B PassedM605_B PassedM608_{SCG,G}"),
              "10 3 15 0 - 0 7 7");
    EXPECT_EQ(of("RepByCaste09", "C1_RepB_{Gen,SC,OBC,Min} C12_RepG_{Gen,Min}"), "2 - 3 8 0 9");
    EXPECT_EQ(of("Repeaters_Total", "C1_Rep_B C2_Rep_B C12_Rep_G"), "5 0 1");
}

TEST_P(Views, EachAgeGoesToItsOwnColumn) {
    // Caste 1 must not enter any of these views, so a 500 in a result would give it away.
    Lines rows{"'a', 1, 6, 500, 500, 500"};
    // Each figure is its own age, so a sum tells its parts: M16 is 17 + 18 = 35, and ages 6 to 10
    // give 6 + 10 = 16. Age 3 does not reach L5.
    for (const int age : {3, 4, 6, 10, 11, 14, 15, 17, 18})
        rows.push_back(fmt::format("'a', 0, {0}, {0}, {0}, {0}", age));
    add("EnrAgeByCaste", "SchCode CasteId AgeId PPG C1B C9G", rows);
    EXPECT_EQ(of("Enrolage", "C1_{L5,5,6,10,11}B C1_6G"), "4 0 6 10 11 0");
    EXPECT_EQ(of("Enrolage912", "PP_L5G C9_{13,14,M14,16,M16}G"), "4 0 14 15 0 35");
    EXPECT_EQ(of("GER2010_610", "C1B") + " " + of("GER2010_1113", "C1B") + " " + of("EnrAgebyCaste09", "C1B"),
              "16 11 98");
}

TEST_P(Views, EveryAgeOnBothSidesOfEachBoundFallsInItsOwnColumns) {
    // One row for each age from 0 to 20, in which the n-th column holds 1000 n plus the age; and one of another caste.
    const auto sources = runtime::names("PP{B,G} C{1..12}{B,G}");
    // C1B is the third source and holds 3006 at age 6; its ages 6 to 10 add up to 15,040. A sum
    // thus betrays a wrong column as well as a wrong age.
    const auto value = [&](const std::string& source, int age) {
        return 1000 * (std::ranges::find(sources, source) - sources.begin() + 1) + age;
    };
    Lines rows{"'a', 1, 10, " + runtime::join(Lines(sources.size(), "7"))};
    for (int age = 0; age <= 20; ++age) {
        Lines values;
        for (const auto& source : sources) values.push_back(std::to_string(value(source, age)));
        rows.push_back(fmt::format("'a', 0, {}, {}", age, runtime::join(values)));
    }
    add("EnrAgeByCaste", "SchCode CasteId AgeId " + runtime::join(sources, " "), rows);

    // The ages of each class's columns: a number is that age, L5 is 4, M14 is 15 and M16 is every age above 16.
    const auto ages_of = [](const std::string& key) {
        if (key == "L5") return std::vector{4};
        if (key == "M14") return std::vector{15};
        if (key == "M16") return std::vector{17, 18, 19, 20};
        return std::vector{std::stoi(key)};
    };
    // For both sexes these make 138 and 46 columns, which is all that the two views have after
    // their first two.
    const std::tuple<const char*, const char*, const char*> classes[] = {
        {"Enrolage", "C1", "L5 5 6 7 8 9 10 11 12"},
        {"Enrolage", "C2", "5 6 7 8 9 10 11 12 13"},
        {"Enrolage", "C3", "7 8 9 10 11 12 13 14 15 16 M16"},
        {"Enrolage", "C4", "8 9 10 11 12 13 14 15 16 M16"},
        {"Enrolage", "C5", "9 10 11 12 13 14 15 16 M16"},
        {"Enrolage", "C6", "10 11 12 13 14 15 16 M16"},
        {"Enrolage", "C7", "11 12 13 14 15 16 M16"},
        {"Enrolage", "C8", "12 13 14 15 16 M16"},
        {"Enrolage912", "PP", "L5 5 6 7 8 9 10 11 12"},
        {"Enrolage912", "C9", "13 14 M14 16 M16"},
        {"Enrolage912", "C10", "14 M14 16 M16"},
        {"Enrolage912", "C11", "M14 16 M16"},
        {"Enrolage912", "C12", "16 M16"},
    };
    // Both maps grow together, so names and sums stand in the same order under each view.
    std::map<std::string, Lines> columns, expected;
    for (const auto& [view, grade, keys] : classes)
        for (const auto& key : runtime::split(keys, ' '))
            for (const auto* sex : {"B", "G"}) {
                // C9_M16B, for example, is 19017 + 19018 + 19019 + 19020 = 76074.
                int sum = 0;
                for (const int age : ages_of(key)) sum += value(grade + std::string(sex), age);
                columns[view].push_back(fmt::format("{}_{}{}", grade, key, sex));
                expected[view].push_back(std::to_string(sum));
            }
    for (const auto& [view, names] : columns)
        EXPECT_EQ(of(view, runtime::join(names, " ").c_str()), runtime::join(expected[view], " ")) << view;

    // The views of all ages, of 6 to 10 and of 11 to 13.
    for (const auto& [view, youngest, oldest] :
         {std::tuple{"EnrAgebyCaste09", 0, 20}, {"GER2010_610", 6, 10}, {"GER2010_1113", 11, 13}}) {
        Lines sums;
        for (const auto& source : sources) {
            int sum = 0;
            for (int age = youngest; age <= oldest; ++age) sum += value(source, age);
            sums.push_back(std::to_string(sum));
        }
        EXPECT_EQ(of(view, runtime::join(sources, " ").c_str()), runtime::join(sums, " ")) << view;
    }
}

TEST_P(Views, ARefusedViewDoesNotStopTheNext) {
    run("DROP VIEW Tavo2k_V_Examination09");
    drop("Tavo2k_Incentives09");
    // The view over the dropped table fails, but Tavo2k_V_Examination09, dropped beforehand, can
    // be read below only if this call has made it again.
    runtime::call<void()>("f_create_views2009");
    EXPECT_THAT(runtime::lower(tran.first_failure()->what()), HasSubstr("tavo2k_incentives09"));
    EXPECT_THAT(all_of("Tavo2k_V_Examination09"), IsEmpty());
    EXPECT_EQ(admin({"views", source}).exit_code, 1);

    // The table Korvi_EnrAgeByCaste is not made until further down, so both views fail, each with
    // a box of its own.
    runtime::call<void()>("f_create_views_enrolage_all");
    EXPECT_THAT(user.take(),
                ElementsAre(StartsWith("Prepare Database|Error in creating View Korvi_V_Enrolage_T2K1 : "),
                            StartsWith("Prepare Database|Error in creating View Korvi_V_Enrolage_T2K2 : ")));
    add("EnrAgeByCaste", "SchCode CasteId AgeId C1B", {"'a', 0, 6, 7"});
    run("CREATE TABLE Korvi_EnrAgeByCaste AS SELECT SchCode AS SchCd, Ac_Year, CasteId, AgeId, " +
        runtime::join(runtime::names("PP{B,G} C{1..12}{B,G}")) + " FROM Tavo2k_EnrAgeByCaste");
    EXPECT_EQ(admin({"call", source, "f_create_views_enrolage_all"}).exit_code, 0);
    // In the last of the three years age 6 has become 7, so C1_6B finds no pupils and is 0.
    EXPECT_EQ(one("SELECT SchCd, C1_6B FROM Korvi_V_Enrolage_T2K1 ORDER BY Ac_Year"), "a 7; a 7; a 0");
}

}  // namespace
