/*
 * Runs the school, older and village compilations against small or sample data and checks the
 * tables, the progress lines and the message boxes they leave. `Keys` lays out a few rows by hand,
 * to follow how codes and totals are brought up to date. `Failures` breaks something first, by a
 * refused statement, a lock, a lost connection or misfiled codes, and then checks that the run is
 * refused, ends incomplete with the results as before, or completes with a remark. Its helpers
 * `failed`, `ended` and `remarks` take the boxes away from `user`, so one of them is called once
 * after each run.
 */
#include "compile/roads.h"

#include "compile/phases.h"
#include "tests/support/database_test.h"

namespace {

// The braces expand to nine table names. The order matters to no test, as `results` is only
// compared with itself.
const auto result_tables = runtime::names(
    "Tavo2kR_{RepByMgtCat,SchByEquip,SchByEnr,SchByCat,EnrByCat,SelIndicator,TchProf,TchPProf,TchByAgeGrp}");

// The text is stored before the hook is called, so a hook can read `steps.back()` or
// `steps.size()` with the new line already counted.
struct Record final : compile::Display {
    void set_status(const std::string& text) override {
        statuses.push_back(text);
        on_status(text);
    }
    void add_step(const std::string& line) override {
        steps.push_back(line);
        after_step();
    }

    Lines statuses, steps;
    std::function<void()> after_step = [] {};
    std::function<void(const std::string&)> on_status = [](const std::string&) {};
};

class Keys : public DatabaseTest {
protected:
    Keys() {
        add_blocks();
        // The first school has its bit at 0 and a wrong ClRooms of 99, which a run must replace by
        // 2 + 1 = 3, counting the empty RoomsKuccha as nothing. The second has its bit at 1, so
        // its 99 has to survive an ordinary run.
        add("Master", "SchCode BlkCd ChkBit SchCat SchMgt RurUrb ClCode ClsPucca ClsTent RoomsKuccha ClRooms",
            {"'0100101', '01', 0, NULL, 3, 1, NULL, 2, 1, NULL, 99", "'0200101', '02', 1, 2, 3, 2, 'c2', 4, 0, 1, 99"});
        run("INSERT INTO Tavo2k_Master (SchCode, Ac_Year, ChkBit) VALUES ('0100101', '2000-01', 0)");
        // The rows start with a category and a cluster that differ from those of their school, so
        // that a copied code can be told from one left alone. Their check bits stay empty.
        for (const auto& table : dependents)
            add(table, "SchCode SchCat ClCode", {"'0100101', 5, 'old'", "'0200101', 5, 'old'"});
        // The four boys' columns of class 1 add up to 10 and those of class 8 to 26. Of the girls
        // only C1GG is filled, beside a total of 7 that is already there.
        run("UPDATE Tavo2k_EnrCentXam SET C1GB = 1, C1CB = 2, C1TB = 3, C1OB = 4, C1GG = 7, C1_TotG = 7, C8GB = 5, "
            "C8CB = 6, C8TB = 7, C8OB = 8");
        add("Population", "BvhCode", {"'0100101'"});
    }

    const Lines dependents = runtime::names("Teacher EnrolAge EnrolAge2 EnrCentXam Incentives Disability");
    Record display;
};
ON_BOTH_DATABASES(Keys);

TEST_P(Keys, OnlyChangedSchoolsAreBroughtUpToDateUnlessRecompiling) {
    ASSERT_TRUE(compile::school_road(display, year, false));
    // The rows of the other school have an empty check bit of their own, and so are brought up to date too.
    for (const auto& table : dependents)
        EXPECT_EQ(
            one("SELECT SchCat, SchMgt, RurUrb, ClCode, ChkBit FROM Tavo2k_" + table + " ORDER BY Ac_Year, SchCode"),
            "5 - - old -; 5 - - old -; 9 3 1 - 1; 2 3 2 c2 1; 6 - - old -; 6 - - old -")
            << table;
    // The two rows of 2010-11 are the fourth and fifth. An empty SchCat becomes 9 in the other
    // years too, while ClRooms is worked out again only for the changed school of the compiled
    // year.
    EXPECT_EQ(one("SELECT SchCat, SchType, ClRooms, OthRoom, ChkBit FROM Tavo2k_Master ORDER BY Ac_Year, SchCode"),
              "9 9 - - 0; 9 9 99 - 0; 2 9 99 - 1; 9 9 3 0 1; 2 9 99 - 1; 9 9 100 - 0; 3 9 100 - 2");
    // In the compiled year the girls' total goes from 7 to empty, because here, unlike with the
    // rooms, one empty part makes the whole sum empty. The other years keep their 7.
    EXPECT_EQ(one("SELECT C1_TotB, C1_TotG, C8_TotB, SchType FROM Tavo2k_EnrCentXam ORDER BY Ac_Year, SchCode"),
              "- 7 - -; - 7 - -; 10 - 26 9; 10 - 26 9; - 7 - -; - 7 - -");
    EXPECT_EQ(one("SELECT ChkBit, PrLimit FROM Tavo2k_Population, Tavo2k_District ORDER BY Ac_Year"), "- 4; 1 4; - 4");
    EXPECT_THAT(display.statuses, IsSupersetOf({"Updating Category Key data for Year : 2010-11",
                                                "Veryfing school 1 of 2 for Year : 2010-11", "Aggregating values...",
                                                "Veryfing enrolment 2 of 2 for Year : 2010-11"}));

    run("UPDATE Tavo2k_Process SET Data_Modified = 1");
    ASSERT_TRUE(compile::school_road(display, year, true));
    EXPECT_EQ(one("SELECT SchCat, ClCode FROM Tavo2k_Teacher WHERE SchCode = '0200101' ORDER BY Ac_Year"),
              "5 old; 2 c2; 6 old");
    // The second school had its bit at 1 already, so an ordinary run would not have gone through
    // it for the marking.
    EXPECT_THAT(display.statuses, Contains("Updating School (Bit) 2 of 2 for Year : 2010-11"));
    EXPECT_THAT(one("SELECT * FROM Tavo2k_Process"),
                testing::MatchesRegex("1 2010-11 20[0-9-]{8} [0-2][0-9]:[0-9:]{5} 0"));
    // Two for each run: the question at the start and the final box.
    EXPECT_THAT(user.take(), SizeIs(4));
}

// The teacher rows are all marked as done, so it is the empty bit of the school alone that must
// get them new codes. The rows of Tavo2k_Disability show the other way round, where the row's own
// bit is empty.
TEST_P(Keys, ACheckBitLeftEmptyMeansNotCompiled) {
    run("UPDATE Tavo2k_Master SET ChkBit = NULL WHERE SchCode = '0200101'");
    run("UPDATE Tavo2k_Teacher SET ChkBit = 1");
    ASSERT_TRUE(compile::school_road(display, year, false));
    EXPECT_EQ(one("SELECT t.SchCat, t.SchMgt, t.ClCode, t.ChkBit, m.ChkBit FROM Tavo2k_Teacher t, Tavo2k_Master m "
                  "WHERE m.SchCode = t.SchCode AND m.Ac_Year = t.Ac_Year AND t.Ac_Year = '2010-11' ORDER BY 1"),
              "2 3 c2 1 1; 9 3 - 1 1");
    EXPECT_EQ(one("SELECT COUNT(*) FROM Tavo2k_Disability WHERE Ac_Year = '2010-11' AND SchCat = 5"), "0")
        << "an empty bit of the row itself";
    user.take();
}

TEST_P(Keys, DistrictRowsSumTheBlocksOfTheirOwnYear) {
    ASSERT_TRUE(compile::school_road(display, "2000-01", false));
    // The run for 2000-01 leaves the 1 as it is; the one for 2001-02 below turns it into 4.
    EXPECT_EQ(one("SELECT PrLimit FROM Tavo2k_District"), "1");
    run("INSERT INTO Tavo2k_Master (SchCode, Ac_Year, ChkBit) VALUES ('0100101', '2001-02', 0)");
    ASSERT_TRUE(compile::school_road(display, "2001-02", false));
    EXPECT_EQ(one("SELECT PrLimit FROM Tavo2k_District"), "4") << "recoded from 2001-02 on";
    run("UPDATE Tavo2k_Master SET SchCat = 2, SchMgt = 4 WHERE SchCode = '0100101' AND Ac_Year = '2010-11'");
    ASSERT_TRUE(compile::school_road(display, year, false));
    // Both schools of 2010-11 now have category 2, one under management 3 and one under 4. So
    // report 1 has a 1 in each of two rows, and report 4 has their sum of 2 under MgtId 0,
    // followed by a 1 for each management.
    EXPECT_EQ(one("SELECT RepId, MgtId, SeqId, Cat2 FROM Tavo2kR_RepByMgtCat WHERE BlkCd = '00' AND RepId IN (1, 4) "
                  "AND Cat2 > 0 ORDER BY 1, 2, 3"),
              "1 0 3 1; 1 0 4 1; 4 0 1 2; 4 3 1 1; 4 4 1 1");
    // Compiling a further year leaves the district rows of the years before in place, and does not
    // double them.
    EXPECT_EQ(one("SELECT Ac_Year, COUNT(*) FROM Tavo2kR_RepByMgtCat WHERE BlkCd = '00' GROUP BY 1 ORDER BY 1"),
              "2000-01 375; 2001-02 375; 2010-11 375");
    EXPECT_THAT(user.take(), SizeIs(6));
}

// 1 becomes 4 and 2 becomes 5, while 3, 4, 5 and an empty limit stay. As neither new code is an
// old one, a second pass over a recoded row changes nothing.
TEST_P(Keys, ThePrimaryLimitIsRecodedOnlyFromItsOldCodes) {
    for (const auto& [before, after] :
         {std::pair{"1", "4"}, {"2", "5"}, {"3", "3"}, {"4", "4"}, {"5", "5"}, {"NULL", "-"}}) {
        run(fmt::format("UPDATE Tavo2k_District SET PrLimit = {}", before));
        ASSERT_TRUE(compile::recode_primary_limit() && tran.commit());
        EXPECT_EQ(one("SELECT PrLimit FROM Tavo2k_District"), after) << before;
    }
}

class Failures : public SampleTest {
protected:
    /// The boxes between the question and the final one, which must say that the run is incomplete.
    Lines failed(bool complete) {
        auto boxes = user.take();
        EXPECT_FALSE(complete || tran.pending() || user.busy);
        EXPECT_THAT(boxes.back(), HasSubstr("is incomplete"));
        // The two answers are joined into one string: "0" for the schools marked as compiled, and
        // nothing for the run record, which must have no row. A test that marks schools with 1
        // beforehand cannot use this helper.
        EXPECT_EQ(one("SELECT COUNT(*) FROM Tavo2k_Master WHERE ChkBit = 1") + one("SELECT * FROM Tavo2k_Process"),
                  "0");
        final_box = boxes.back();
        // Needs two boxes at least; with a single one the range would run backwards.
        return {boxes.begin() + 1, boxes.end() - 1};
    }
    /// The final box of a run that a failure ended, which says why, since it must be the only box after the question.
    std::string ended(bool complete) {
        // `failed` has to come first, since it is what fills `final_box`.
        EXPECT_THAT(failed(complete), IsEmpty());
        EXPECT_THAT(final_box, HasSubstr("The steps after that were not run."));
        return final_box;
    }
    /// What the final box of a complete run says after its first line.
    std::string remarks() {
        const auto box = user.take().back();
        // A box of one line has no line break, and `find` then returns a huge position, at which
        // `substr` would throw. Cutting it down to the size gives an empty string, which means no
        // remarks.
        return box.substr(std::min(box.find('\n'), box.size()));
    }

    bool school_road() { return compile::school_road(display, year, false); }
    Outcome compile_from_outside() { return admin({"compile", source, "school", year}); }

    Lines results() const {
        Lines all;
        for (const auto& table : result_tables) all.push_back(runtime::join(all_of(table), "\n"));
        return all;
    }

    Record display;
    std::string final_box;
};
ON_BOTH_DATABASES(Failures);

TEST_P(Failures, AFailedTabulationLetsTheOthersRunButDoesNotMarkTheYear) {
    refuse("INSERT", "Tavo2kR_SchByEquip");
    run("DELETE FROM Tavo2kR_SelIndicator WHERE BlkCd = '00'");
    const auto before = results();
    EXPECT_THAT(failed(school_road()), ElementsAre("Error in Opening Inserting Sequence at1|not allowed"));
    // The full number of 19 steps is reported although one of them failed, so those after it were
    // run as well.
    EXPECT_THAT(display.steps, testing::AllOf(SizeIs(19), Contains("Schools By Equipments, Facilities (failed)")));
    EXPECT_EQ(results(), before) << "an incomplete run keeps every table as it was";
    EXPECT_THAT(failed(compile::older_road(display, year)), SizeIs(1));
}

// Each pass spoils one statement further on, until a pass ends before reaching its number. Only
// statements after the user's answer and outside the tabulations are counted. With nth = 3, for
// example, the first two go through unchanged and the third is replaced by text that is not SQL,
// which the database refuses.
TEST_P(Failures, WhicheverStatementFailsTheYearIsNotMarked) {
    run("DELETE FROM Tavo2k_Block WHERE BlkCd <> '01'");
    run("DELETE FROM Tavo2k_Master WHERE Ac_Year <> '2010-11'");
    // The tabulations' own statements have a sweep of their own.
    bool tabulating = false, confirmed = false;
    user.on_box = [&] { confirmed = true; };
    // True from the first progress line to the eighteenth. The nineteenth is the last, and the
    // statements after it count again.
    display.after_step = [&] { tabulating = display.steps.size() < 19; };
    for (int nth = 1, seen = 0;; ++nth, seen = 0, tabulating = confirmed = false, display.steps = {}) {
        tran.trace = [&](std::string& statement) {
            if (!tabulating && confirmed && ++seen == nth) statement = "sabotage (x)";
        };
        const bool complete = compile::school_road(display, year, true);
        // This pass had fewer statements than nth, so none was spoiled and the run must succeed
        // with its usual two boxes. The lower bound of 25 keeps the sweep from passing because the
        // hook saw next to nothing.
        if (seen < nth) {
            EXPECT_TRUE(nth > 25 && complete && user.take().size() == 2);
            break;
        }
        ASSERT_THAT(failed(complete), ElementsAre(HasSubstr("sabotage"))) << "statement " << nth;
    }
}

TEST_P(Failures, OnlyTheStepThatFailedIsNamed) {
    // The condition refuses only the rows of one group, so the step fails part of the way through
    // its rows.
    refuse("INSERT", "Tavo2kR_TchProf", "NEW.GrpId = 5");
    EXPECT_FALSE(school_road());
    EXPECT_THAT(user.take().back(), EndsWith("These steps failed:\nTeachers by classes taught,qualification"));
    EXPECT_THAT(display.steps, IsSupersetOf({"Teachers by professional qualification ",
                                             "Teachers by classes taught,qualification (failed)"}));
}

// The connection is lost at the first statement after the step on caste. Of the two lines that
// follow, the one on professional qualification must not carry "(failed)", and the final box must
// name only the other.
TEST_P(Failures, AStepLeftOutByARunThatBrokeOffIsNotCalledFailed) {
    display.after_step = [&] {
        if (display.steps.back().starts_with("Teachers by caste")) sql::fail_statement(1, sql::Provoked::unavailable);
    };
    const bool complete = school_road();
    sql::fail_statement(0, sql::Provoked::unavailable);
    EXPECT_FALSE(complete);
    EXPECT_THAT(user.take().back(), EndsWith("failed:\nTeachers by classes taught,qualification\nThe steps after "
                                             "that were not run."));
    EXPECT_THAT(
        Lines(display.steps.end() - 2, display.steps.end()),
        ElementsAre("Teachers by professional qualification ", "Teachers by classes taught,qualification (failed)"));
}

TEST_P(Failures, AYearWithNothingToCountIsRefusedBeforeAnythingChanges) {
    const auto refusal = [](const char* why) { return testing::ThrowsMessage<runtime::Error>(HasSubstr(why)); };
    // An empty year fails on its form. 1999-00 is well formed and fails because no school has it.
    for (const auto& [tyear, why] : {std::pair{"", "written like 2010-11"}, {"1999-00", "has no schools"}}) {
        EXPECT_THAT([&] { compile::school_road(display, tyear, true); }, refusal(why));
        EXPECT_THAT([&] { compile::village_road(display, tyear); }, refusal(why));
    }
    run("UPDATE Tavo2k_Block SET BlkCd = substr(BlkCd, 2)");
    EXPECT_THAT([&] { school_road(); }, refusal("leading zero"));
    // No school is marked among the 180, which are three blocks of 20 schools in three years.
    // Nothing follows the numbers, as Tavo2kR_SchByCat is still empty.
    EXPECT_EQ(one("SELECT SUM(ChkBit), COUNT(*) FROM Tavo2k_Master") + one("SELECT * FROM Tavo2kR_SchByCat"), "0 180");

    run("UPDATE Tavo2k_Block SET BlkCd = '01' WHERE BlkCd = '1'");
    // Of the 20 schools in each block, the 40 of blocks 02 and 03 are left out, and two of 01 filed under no listed
    // block; one of 02 filed under 01 is among the 40.
    run("UPDATE Tavo2k_Master SET BlkCd = CASE SchCode WHEN '0100101' THEN '02' WHEN '0200101' THEN '01' END WHERE "
        "Ac_Year = '2010-11' AND SchCode IN ('0100101', '0100102', '0200101')");
    // Only block 01 is listed again; the others are still coded 2 and 3. School 0100102 matches no
    // WHEN, so its BlkCd is now null, which the remark shows as "".
    EXPECT_TRUE(school_road());
    EXPECT_EQ(remarks(),
              "\nSchools of 2010-11 left out of some or all tables, as their block is not listed: 42.\nSchools of "
              "2010-11 whose BlkCd is not the first two characters of their code, so that some tables count them in "
              "the one block and some in "
              "the other: 0100101 (BlkCd \"02\"), 0100102 (BlkCd \"\"), 0200101 (BlkCd \"01\").");
}

TEST_P(Failures, ABlockCodedAsTheDistrictIsRefusedBeforeAnythingChanges) {
    const auto before = results();
    struct Case {
        const char *rough, *back, *refusal;
    };
    // Each case spoils the data in one way, expects both roads to refuse it, and then undoes it,
    // so that the second case is not refused on account of the first. The school codes are altered
    // in each year that has them, but the refusal counts the two of 2010-11 only.
    for (const auto& [rough, back, refusal] :
         {Case{"INSERT INTO Tavo2k_Block VALUES ('00', 'Sadar')", "DELETE FROM Tavo2k_Block WHERE BlkCd = '00'",
               "a block coded 00, but 00 stands for the district"},
          {"UPDATE Tavo2k_Master SET SchCode = '00' || substr(SchCode, 3) WHERE SchCode IN ('0100101', '0100102')",
           "UPDATE Tavo2k_Master SET SchCode = '01' || substr(SchCode, 3) WHERE SchCode LIKE '00%'",
           "2 schools of 2010-11 are coded as if they lay in block 00, but 00 stands for the district"}}) {
        run(rough);
        EXPECT_THAT([&] { school_road(); }, testing::ThrowsMessage<runtime::Error>(HasSubstr(refusal))) << rough;
        EXPECT_THAT([&] { compile::older_road(display, year); },
                    testing::ThrowsMessage<runtime::Error>(HasSubstr(refusal)));
        run(back);
    }
    EXPECT_TRUE(results() == before);
    EXPECT_EQ(one("SELECT COUNT(*) FROM Tavo2k_Master WHERE ChkBit = 0"), "180");
}

TEST_P(Failures, RowsThatTheRunCannotPlaceAreToldTableByTable) {
    // 0100101 becomes 100101, which no school is called, so each teacher row of the year loses its
    // school.
    run("UPDATE Tavo2k_Teacher SET SchCode = substr(SchCode, 2) WHERE Ac_Year = '2010-11'");
    // Each table has a row of 0300101, which only the other years of Tavo2k_Master hold; EnrolAge2 also one of
    // 0100101 that names a school of no year, as it does in the year before, which is not told.
    run("DELETE FROM Tavo2k_Master WHERE Ac_Year = '2010-11' AND SchCode = '0300101'");
    run("UPDATE Tavo2k_EnrolAge2 SET SchCode = '0399999' WHERE Ac_Year IN ('2009-10', '2010-11') AND SchCode = "
        "'0100101'");
    // Twelve schools, of which ten are named.
    run("UPDATE Tavo2k_Master SET BlkCd = '02' WHERE SchCode < '0100500' AND Ac_Year = '2010-11'");
    // Their block is not listed either, so that no teacher of the year is counted.
    const auto teachers = one("SELECT COUNT(*) FROM Tavo2k_Teacher WHERE Ac_Year = '2010-11'");
    ASSERT_TRUE(school_road());
    // Tavo2k_EnrolAge2 has two such rows, the one of 0300101 and the one renamed to 0399999; the
    // tables after it and the two before have one each. Its renamed row of 2009-10 is not in the
    // count.
    EXPECT_EQ(remarks(),
              "\nRows of 2010-11 whose school Tavo2k_Master lacks for the year, and which are left out or counted "
              "on codes of their own: Tavo2k_Teacher " +
                  teachers +
                  ", Tavo2k_EnrCentXam 1, Tavo2k_EnrolAge 1, Tavo2k_EnrolAge2 2, Tavo2k_Disability 1, "
                  "Tavo2k_Incentives 1.\nSchools of 2010-11 whose BlkCd is not the first two characters of their "
                  "code, so that "
                  "some tables count them in the one block and some in the other: " +
                  runtime::join(runtime::names("01001{01,02,03} 01002{01,02,03} 01003{01,02,03} 0100401"), ", ",
                                "{0} (BlkCd \"02\")") +
                  ", and 2 more.");
    // The pattern gives the twelve columns from Cat1M to Cat9F. They are added up, so that one
    // counted teacher in one of them is enough to fail the check.
    EXPECT_EQ(one("SELECT COUNT(*) FROM Tavo2kR_TchProf WHERE Ac_Year = '2010-11' AND " +
                  runtime::join(runtime::names("Cat{1..5,9}{M,F}"), " + ") + " > 0"),
              "0");

    // Then rows of one table alone, and as many schools filed elsewhere as the remark names, and one more.
    run("UPDATE Tavo2k_Teacher SET SchCode = '0' || SchCode WHERE Ac_Year = '2010-11'");
    // Tavo2k_Incentives is not in this list, though Tavo2k_Incentives09 is, so its row of 0300101
    // is the one that remains to be told.
    for (const auto& table : runtime::names("Teacher EnrCentXam EnrolAge EnrolAge2 Disability Enrolment09 "
                                            "EnrAgeByCaste Enrmedinstr Disability09 Repeaters Examination09 "
                                            "Incentives09"))
        run(fmt::format("DELETE FROM Tavo2k_{} WHERE Ac_Year = '2010-11' AND SchCode IN ('0300101', '0399999')",
                        table));
    const auto ten = runtime::join(runtime::names("01001{01,02,03} 01002{01,02,03} 01003{01,02,03} 0100401"), ", ",
                                   "{0} (BlkCd \"02\")");
    // Up to 0100401 there are exactly ten schools, which are all named with nothing added. With
    // 0100402 there are eleven, and the last is only counted. The ELSE branch files the remaining
    // schools under 01 again.
    for (const auto& [last, more] : {std::pair{"0100401", ""}, {"0100402", ", and 1 more"}}) {
        run(
            fmt::format("UPDATE Tavo2k_Master SET BlkCd = CASE WHEN SchCode <= '{}' THEN '02' ELSE '01' END WHERE "
                        "SchCode < '0100500' AND Ac_Year = '2010-11'",
                        last));
        ASSERT_TRUE(school_road());
        EXPECT_EQ(remarks(),
                  "\nRows of 2010-11 whose school Tavo2k_Master lacks for the year, and which are left out or counted "
                  "on codes of their own: Tavo2k_Incentives 1.\nSchools of 2010-11 whose BlkCd is not the first two "
                  "characters of their code, "
                  "so that some tables count them in the one block and some in the other: " +
                      ten + more + ".")
            << last;
    }
}

TEST_P(Failures, TeacherRowsWithoutASerialNumberAreToldAsNotCounted) {
    // Three of the eight teachers of 0100101 in the year, and one of the seven of the year before.
    run("UPDATE Tavo2k_Teacher SET SlNo = NULL WHERE SchCode = '0100101' AND (Ac_Year = '2010-11' AND SlNo <= 3 OR "
        "Ac_Year = '2009-10' AND SlNo = 1)");
    ASSERT_TRUE(school_road());
    // The row of the year before is left out of the count: 3 and not 4.
    EXPECT_EQ(remarks(), "\nTeacher rows of 2010-11 not counted, as they have no SlNo: 3.");
}

TEST_P(Failures, TheVillageRoadRefusesWhenNoVillageLiesInAListedBlock) {
    // The refusal has to come before the road clears or fills its tables, so the old rows are
    // compared as well.
    const auto before = all_of("Tavo2kR_Vilppf");
    run("UPDATE Tavo2k_Block SET BlkCd = substr(BlkCd, 2)");
    EXPECT_THAT(
        [&] { compile::village_road(display, year); },
        testing::ThrowsMessage<runtime::Error>(HasSubstr("No village lies in a block that Tavo2k_Block lists")));
    EXPECT_TRUE(all_of("Tavo2kR_Vilppf") == before);

    run("UPDATE Tavo2k_Block SET BlkCd = '0' || BlkCd");
    // Block 04, which is not listed: three villages of two years with 7 habitations, and 1 + 4 centres.
    run("INSERT INTO Tavo2k_Vilmaster (VilCode, Ac_Year, No_Habtn) VALUES ('04001', '2009-10', 2), ('04001', "
        "'2010-11', 2), ('04002', '2010-11', 3)");
    run("INSERT INTO Tavo2k_Vilnfe (VilCode, Ac_Year) VALUES ('04001', '2010-11')");
    run("INSERT INTO Tavo2k_Vilppf (VilCode, Ac_Year) VALUES ('04001', '2009-10'), ('04001', '2010-11'), ('04002', "
        "'2010-11'), ('04002', '2010-11')");
    // and 1 + 2 + 3 rows of its institutions, households and children.
    run("INSERT INTO Tavo2k_Vilinst (VilCode, Ac_Year) VALUES ('04001', '2010-11')");
    run("INSERT INTO Tavo2k_Vilhhld (VilCode, Ac_Year) VALUES ('04001', '2010-11'), ('04002', '2009-10')");
    run("INSERT INTO Tavo2k_Population (BvhCode, Ac_Year) VALUES ('0400101', '2010-11'), ('0400102', '2010-11'), "
        "('0400201', '2008-09')");
    ASSERT_TRUE(compile::village_road(display, year));
    // The road counts over the years and not only the one it is called for: the villages include
    // one row of 2009-10, and the children one of 2008-09. The habitations are 2 + 2 + 3.
    EXPECT_EQ(remarks(),
              "\nLeft out of some or all tables, as their block is not listed: 3 villages, 7 habitations, 5 centres "
              "and 6 rows of institutions, households or children.");

    // With no village at all the message is another one than for villages in unlisted blocks.
    run("DELETE FROM Tavo2k_Vilmaster");
    EXPECT_THAT([&] { compile::village_road(display, year); },
                testing::ThrowsMessage<runtime::Error>(HasSubstr("Tavo2k_Vilmaster holds no village")));
}

TEST_P(Failures, TheVillageRoadTellsOfEachKindOfRowInAnUnlistedBlockWhenEveryVillageIsListed) {
    // As when only one file lost its leading zeros: block 01 has 19 centres of non-formal education and 31
    // pre-primary ones over the three years, and 21 rows of institutions, 21 of households and 57 of children. The
    // remark names only the kind that is left out.
    Lines found;
    for (const auto* table : {"Vilnfe", "Vilppf", "Vilinst", "Vilhhld"})
        found.push_back(one(fmt::format("SELECT COUNT(*) FROM Tavo2k_{} WHERE VilCode LIKE '01%'", table)));
    found.push_back(one("SELECT COUNT(*) FROM Tavo2k_Population WHERE BvhCode LIKE '01%'"));
    ASSERT_THAT(found, ElementsAre("19", "31", "21", "21", "57"));
    const std::tuple<const char*, const char*, const char*> rounds[] = {
        {"Vilnfe Vilppf", "VilCode", "50 centres"},
        {"Vilinst", "VilCode", "21 rows of institutions, households or children"},
        {"Vilhhld", "VilCode", "21 rows of institutions, households or children"},
        {"Population", "BvhCode", "57 rows of institutions, households or children"},
    };
    for (const auto& [tables, code, left_out] : rounds) {
        // Dropping the first character turns 01001 into 1001, whose block is not listed. After the
        // check the zero is put back, so that the next round has only its own rows astray. The 50
        // centres of the first round are 19 + 31.
        for (const auto& table : runtime::names(tables))
            run(fmt::format("UPDATE Tavo2k_{0} SET {1} = substr({1}, 2) WHERE {1} LIKE '01%'", table, code));
        ASSERT_TRUE(compile::village_road(display, year));
        EXPECT_EQ(remarks(),
                  fmt::format("\nLeft out of some or all tables, as their block is not listed: {}.", left_out))
            << tables;
        for (const auto& table : runtime::names(tables))
            run(fmt::format("UPDATE Tavo2k_{0} SET {1} = '0' || {1} WHERE {1} LIKE '1%'", table, code));
    }
}

TEST_P(Failures, TheVillageRoadTellsOfARowInAnUnlistedBlockWhicheverTableHoldsIt) {
    // One row of block 04, which is not listed, in one table at a time.
    constexpr std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"Vilmaster", "VilCode, Ac_Year, No_Habtn", "'04001', '2009-10', 2", "1 villages and 2 habitations"},
        {"Vilnfe", "VilCode, Ac_Year", "'04001', '2010-11'", "1 centres"},
        {"Vilppf", "VilCode, Ac_Year", "'04001', '2010-11'", "1 centres"},
        {"Vilinst", "VilCode, Ac_Year", "'04001', '2010-11'", "1 rows of institutions, households or children"},
        {"Vilhhld", "VilCode, Ac_Year", "'04001', '2010-11'", "1 rows of institutions, households or children"},
        {"Population", "BvhCode, Ac_Year", "'0400101', '2010-11'", "1 rows of institutions, households or children"}};
    for (const auto& [table, columns, values, told] : cases) {
        run(fmt::format("INSERT INTO Tavo2k_{} ({}) VALUES ({})", table, columns, values));
        ASSERT_TRUE(compile::village_road(display, year));
        EXPECT_EQ(remarks(), fmt::format("\nLeft out of some or all tables, as their block is not listed: {}.", told));
        // The first column and the first value make the condition, for example "DELETE FROM
        // Tavo2k_Vilnfe WHERE VilCode = '04001'". The row must be gone before the next case, or
        // the remark would name both.
        run(fmt::format("DELETE FROM Tavo2k_{} WHERE {} = {}", table, runtime::split(columns, ',')[0],
                        runtime::split(values, ',')[0]));
    }
    // With the last of these rows removed the remark has to disappear altogether, rather than tell
    // of zero rows.
    ASSERT_TRUE(compile::village_road(display, year));
    EXPECT_EQ(remarks(), "");
}

TEST_P(Failures, AUserWhoMayOnlyReadGetsOneBox) {
    if (!on_server()) return;
    run("CREATE ROLE reader LOGIN PASSWORD 'x' IN ROLE pg_read_all_data");
    run("UPDATE Tavo2k_Master SET ChkBit = 2");  // no school is changed, so the first write may be any
    tran.set_login(source, "reader", "x");
    ASSERT_TRUE(tran.connect());
    EXPECT_THAT(ended(school_road()),
                HasSubstr("the result tables are as they were.\nError in updating keys. A right is missing"));

    // Missing in a tabulation, which would otherwise ask about each of its rows in turn.
    run("CREATE ROLE clerk LOGIN PASSWORD 'x'");
    run("GRANT ALL ON ALL TABLES IN SCHEMA public TO clerk");
    // The role may write everywhere except in one result table, so the run gets as far as that
    // tabulation. A missing right then ends the run, whereas a row refused by the table itself
    // lets the other tabulations go on.
    run("REVOKE INSERT ON Tavo2kR_SchByEquip FROM clerk");
    tran.set_login(source, "clerk", "x");
    ASSERT_TRUE(tran.connect());
    EXPECT_THAT(
        ended(school_road()),
        HasSubstr("the result tables are as they were.\nA right is missing; the database's administrator "
                  "can grant it. (permission denied for table tavo2kr_schbyequip)\nThese steps failed:\nSchools "
                  "By Equipments, Facilities\nThe steps after"));
}

TEST_P(Failures, NothingIsCountedOnStaleCodes) {
    // 77 stands for a code that the run should replace. As the update is refused, tabulating would
    // count on it, so no step may be started.
    run("UPDATE Tavo2k_Disability SET SchCat = 77");
    refuse("UPDATE", "Tavo2k_Disability");
    EXPECT_THAT(failed(school_road()),
                ElementsAre("T A V O 2 0 0 1 - Compilation|Error in updating keys. not allowed"));
    EXPECT_THAT(display.steps, IsEmpty());
}

TEST_P(Failures, ALockThatDoesNotClearGivesOneBox) {
    // Taken once the input is prepared: from then on the run holds its own locks until its end.
    auto data_entry = connection();
    display.on_status = [&](const std::string& status) {
        if (status.starts_with("Compiling data for Year")) EXPECT_TRUE(data_entry.begin());
    };
    const bool complete = school_road();
    // The lock is let go before `ended` looks at the tables and the boxes.
    data_entry.rollback();
    EXPECT_THAT(ended(complete), HasSubstr("Another program holds a lock on the database and has not let go of it. "
                                           "Try again once it has finished. ("));
    EXPECT_THAT(display.steps, IsEmpty());
}

TEST_P(Failures, ALostServerOrAFullDiskGivesOneBox) {
    std::optional<FullDisk> full;
    // On a server each step ends the other sessions of the database, sparing the one that asks,
    // and waits up to 5,000 ms for each to be gone. On a file the disk is filled once, after the
    // first step.
    display.after_step = [&] {
        if (on_server())
            query(
                "SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE datname = current_database() AND "
                "pid <> pg_backend_pid()");
        else if (!full)
            full.emplace(1000);
    };
    const bool complete = school_road();
    // The disk must have room again before the checks and the run below.
    full.reset();
    EXPECT_THAT(ended(complete), HasSubstr(on_server() ? "The connection to the database has been lost. Quit the "
                                                         "program, start it again and log in."
                                                       : "disk I/O error"));
    // A new run from another process succeeds, so the broken one has left no lock or half-written
    // state in its way.
    EXPECT_EQ(compile_from_outside().exit_code, 0);
}

TEST_P(Failures, TheVillageRoadIsAllOrNothing) {
    // The run record is refused although the tables could be filled, and this alone must make the
    // run incomplete.
    refuse("INSERT", "Tavo2k_Process");
    EXPECT_THAT(failed(compile::village_road(display, year)),
                ElementsAre("T A V O 2 0 0 1 - Village data|Compilation Process Status Error. not allowed"));
    drop("Tavo2kR_Vilsummary");
    EXPECT_THAT(failed(compile::village_road(display, year)),
                ElementsAre(StartsWith("T A V O 2 0 0 1 - Village data|")));
    EXPECT_EQ(display.steps.back(), "Report on summary / indicators part I (failed)");
    // This table has no rows even though the step that failed was a later one, on the summary:
    // what earlier steps wrote is rolled back with it.
    EXPECT_THAT(all_of("Tavo2kR_VilNfe"), IsEmpty());
}

TEST_P(Failures, AKilledRunLeavesWholeRowsAndTwoRunsAtOnceDoubleNone) {
    ASSERT_EQ(compile_from_outside().exit_code, 0);
    const auto whole = results();
    for (const int lines : {1, 6, 13, 17}) {
        Program killed(tavo_admin, {"compile", source, "school", year, "--recompile"});
        // Reads the program's output until it has printed the given number of lines, then kills it
        // at that point. The loop also ends if the program stops printing by itself.
        for (int seen = 0; seen < lines && killed.waitForReadyRead();) seen += killed.readAll().count('\n');
        killed.kill();
        killed.finish();
        EXPECT_TRUE(results() == whole) << "after " << lines << " steps";
    }
    Program first(tavo_admin, {"compile", source, "school", year});
    // The first program is still running when the second starts. Both must report success, and the
    // tables must equal those of a single run, with no row written twice.
    EXPECT_EQ(compile_from_outside().exit_code + first.finish().exit_code, 0);
    EXPECT_TRUE(results() == whole);
}

TEST(StepTime, IsRoundedToATenthOfASecond) {
    // The arguments are a start and an end in milliseconds: 13456 - 1000 = 12456, or 12.456 s,
    // gives "12.5", and 999 is rounded up to "1.0".
    EXPECT_THAT((Lines{compile::wf_function_time(0, 0), compile::wf_function_time(1000, 13456),
                       compile::wf_function_time(0, 999)}),
                ElementsAre("0.0", "12.5", "1.0"));
}

}  // namespace
