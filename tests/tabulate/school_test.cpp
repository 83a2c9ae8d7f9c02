/*
 * Runs the functions that tabulate schools, teachers and enrolment, and reads back the Tavo2kR_
 * tables they fill. Most tests seed a few schools at the edges of a class, call a function and
 * compare the rows whose figures are not zero. The row counts are checked as well, since the
 * tables also hold rows full of zeros. A second fixture runs the whole set of functions on sample
 * data, to see that a rerun changes nothing and that a failing statement leaves the earlier rows
 * in place.
 */
#include "tests/support/database_test.h"

namespace {

// Used both as a column list in SELECT and, split at its commas, as the conditions that pick the
// rows.
const std::string categories = "Cat1, Cat2, Cat3, Cat4, Cat5, Cat9";
const std::string by_sex = "Cat1M, Cat1F, Cat2M, Cat2F, Cat9M, Cat9F, Sex9";

/// Three blocks, of which the last has no schools.
class SchoolTables : public DatabaseTest {
protected:
    SchoolTables() { add_blocks(); }

    /// Schools 0100101, 0100102 and so on, of management 1 and category 1.
    void add_schools(const std::string& columns, Lines rows) {
        // The fixed values stand for the first four columns below, so a caller's rows hold only
        // the values of its own columns. Numbering restarts at 01 on each call; a test that calls
        // this again must delete the schools first.
        for (int number = 0; auto& row : rows) row = fmt::format("'01001{:02}', '01', 1, 1, {}", ++number, row);
        add("Master", "SchCode BlkCd SchMgt SchCat " + columns, rows);
    }

    void add_enrolments(const Lines& pupils) {
        add_schools("ChkBit", Lines(pupils.size() + 1, "0"));  // the last school has no enrolment row
        // Pupils are given as classes 1 and 8 only; the tabulations add them up, so "10, 10" is a
        // school of 20.
        for (int number = 0; const auto& row : pupils)
            add("EnrCentXam", "SchCode C1GB C8OG", {fmt::format("'01001{:02}', {}", ++number, row)});
    }

    /// Teachers of school 0100101.
    void add_teachers(const std::string& columns, Lines rows) {
        // SlNo is filled here because a teacher row without it is not counted.
        for (int number = 0; auto& row : rows) row = fmt::format("'0100101', {}, {}", ++number, row);
        add("Teacher", "SchCode SlNo " + columns, rows);
    }

    /// Cat1 of block 01 and management 1, row by row.
    std::string classes(const char* function, int repid) {
        // A fatal assertion cannot be used in a function that returns a value, so a failed call is
        // noted and the query still runs.
        EXPECT_EQ(call(function), 1);
        return one(fmt::format(
            "SELECT Cat1 FROM Tavo2kR_RepByMgtCat WHERE RepId = {} AND BlkCd = '01' AND MgtId = 1 ORDER BY SeqId",
            repid));
    }

    /// The rows in which any of `figures` is not 0.
    Lines filled(const std::string& table, const std::string& keys, const std::string& figures,
                 const std::string& rows = "TRUE") {
        // Figures "Cat1, Cat2" become the condition Cat1 <> 0 OR Cat2 <> 0. A NULL figure does not
        // satisfy it, so a row of nothing but NULLs and zeros is left out. The keys also set the
        // order, and must identify a row for the result to be stable.
        return query(fmt::format("SELECT {0}, {1} FROM Tavo2kR_{2} WHERE {3} AND ({4}) ORDER BY {0}", keys, figures,
                                 table, rows, runtime::join(runtime::split(figures, ','), " OR ", "{0} <> 0")));
    }

    // The text is appended as it stands, so callers may add a WHERE clause after the table's name.
    std::string count(const std::string& table) { return one("SELECT COUNT(*) FROM Tavo2kR_" + table); }
};
ON_BOTH_DATABASES(SchoolTables);

TEST_P(SchoolTables, EachReportTreatsOddCodesInItsOwnWay) {
    // School 0100108 carries block 02 in BlkCd but 01 in its code. The first two reports go by
    // BlkCd and the other five by the code, which is why its row moves from block 02 to 01 below.
    // Reports also differ on a NULL management or category: some count it under 9, others leave
    // the school out.
    add("Master", "SchCode BlkCd SchMgt SchCat BldPucca ClRooms",
        {"'0100101', '01', NULL, 2, 1, 1", "'0100102', '01', 9, 2, 1, 1", "'0100103', '01', 3, NULL, 1, 1",
         "'0100104', '01', 0, 0, 1, 1", "'0100105', '01', 7, 1, 1, 1", "'0100106', '01', 1, 6, 1, 1",
         "'0100107', '01', 12, 25, 1, 1", "'0100108', '02', 4, 5, 1, 1", "'7700101', '77', 1, 1, 1, 1",
         "'0100109', '01', 1, 3, 1, 1", "'0100110', '01', 1, 4, 1, 1", "'0100111', '01', 1, 4, 1, 1"});
    // The report by size counts only schools that have an enrolment row, so each school gets an
    // empty one.
    run("INSERT INTO Tavo2k_EnrCentXam (SchCode, Ac_Year) SELECT SchCode, Ac_Year FROM Tavo2k_Master");
    // Listed in the order of their RepId, 1 to 7, which the loop below relies on. The row counts
    // are 3 blocks by 7 managements by the number of classes: 126 is 21 * 6 and 252 is 21 * 12.
    const std::tuple<const char*, int, Lines> reports[] = {
        {"f_schbymgt", 21, {"01 0 1 0 0 1 2 0 0", "01 0 3 0 0 0 0 0 1", "01 0 9 0 2 0 0 0 0", "02 0 4 0 0 0 0 1 0"}},
        {"f_schbybuilding",
         126,
         {"01 1 1 0 0 1 2 0 0", "01 3 1 0 0 0 0 0 1", "01 9 1 0 2 0 0 0 0", "02 4 1 0 0 0 0 1 0"}},
        {"f_schbycndclass",
         105,
         {"01 1 5 0 0 1 2 0 0", "01 3 5 0 0 0 0 0 1", "01 4 5 0 0 0 0 1 0", "01 9 5 0 2 0 0 0 0"}},
        {"f_schbyw-days", 147, {"01 1 1 0 0 1 2 0 0", "01 4 1 0 0 0 0 1 0", "01 9 1 0 1 0 0 0 0"}},
        {"f_schbyclrooms", 168, {"01 1 2 0 0 1 2 0 0", "01 4 2 0 0 0 0 1 0", "01 9 2 0 1 0 0 0 0"}},
        {"f_schbytchrs", 252, {"01 1 1 0 0 1 2 0 0", "01 4 1 0 0 0 0 1 0", "01 9 1 0 1 0 0 0 1"}},
        {"f_schbysizemgt",
         168,
         {"01 1 1 0 0 1 2 0 0", "01 3 1 0 0 0 0 0 1", "01 4 1 0 0 0 0 1 0", "01 9 1 0 2 0 0 0 0"}},
    };
    for (int repid = 1; const auto& [function, rows, expected] : reports) {
        const auto own = fmt::format("RepId = {} AND BlkCd <> '00'", repid++);
        EXPECT_EQ(call(function), 1);
        EXPECT_EQ(filled("RepByMgtCat", "BlkCd, MgtId, SeqId", categories, own), expected) << function;
        EXPECT_EQ(count("RepByMgtCat WHERE " + own), std::to_string(rows)) << function;
    }

    // Called by itself, a report also gives the district its totals, by management and over all of them.
    EXPECT_EQ(filled("RepByMgtCat", "MgtId, SeqId", categories, "RepId = 1 AND BlkCd = '00'"),
              Lines({"0 1 0 0 1 2 0 0", "0 3 0 0 0 0 0 1", "0 4 0 0 0 0 1 0", "0 9 0 2 0 0 0 0"}));
    // Management 0 sums the others: category 2 has 2 from management 9, category 4 has 2 from
    // management 1, and so on.
    EXPECT_EQ(filled("RepByMgtCat", "MgtId, SeqId", categories, "RepId = 2 AND BlkCd = '00'"),
              Lines({"0 1 0 2 1 2 1 1", "1 1 0 0 1 2 0 0", "3 1 0 0 0 0 0 1", "4 1 0 0 0 0 1 0", "9 1 0 2 0 0 0 0"}));
    EXPECT_EQ(count("RepByMgtCat WHERE RepId = 2 AND BlkCd = '00'"), "48");  // 6 rows for each of 7 managements and all
}

TEST_P(SchoolTables, WorkingDaysAndClassroomsFallIntoTheirClassAtBothBounds) {
    // NULL, -3 and 125 days share the lowest class of the report, 126 and 150 the next. For rooms,
    // NULL counts as 0, and 3 has a class of its own while 4 to 6 share one.
    add_schools("WorkDays ClRooms", {"NULL, NULL", "-3, 0", "125, 3", "126, 4", "150, 6", "151, 7", "200, 10",
                                     "201, 11", "250, 15", "251, 16"});
    EXPECT_EQ(classes("f_schbyw-days", 4), "3; 2; 1; 1; 1; 1; 1");
    EXPECT_EQ(classes("f_schbyclrooms", 5), "2; 0; 0; 1; 2; 2; 2; 1");
    call("f_schbyenr");  // here a negative number of days is in no class, and every year is counted
    // In 2011-12 the seeded figures are one higher, zeros excepted, and the category is 2 instead
    // of 1. So 125 and 126 days become 126 and 127 and both land in DaysCat1, while the school
    // with NULL days stays in DaysCat0.
    EXPECT_THAT(filled("SchByEnr", "Ac_Year, BlkCd, SchCat",
                       "DaysCat0, DaysCat1, DaysCat2, DaysCat3, DaysCat4, DaysCat5, DaysCat6"),
                ElementsAre("2008-09 01 1 2 2 1 1 1 1 1", "2010-11 01 1 2 2 1 1 1 1 1", "2011-12 01 2 1 2 2 0 2 0 2"));
}

TEST_P(SchoolTables, EnrolmentFallsIntoItsClassAtBothBounds) {
    add_enrolments(
        {"NULL, NULL", "1, NULL", "10, 10", "20, 1", "60, 0", "61, 0", "140, 0", "141, 0", "200, 100", "1, 300"});
    // The eleven schools give only ten figures, as the one without an enrolment row is in no
    // class. The NULL, NULL school does count, with 0 pupils; totals 1 and 20 share the second
    // class, 21 and 60 the third.
    EXPECT_EQ(classes("f_schbysizemgt", 7), "1; 2; 2; 1; 1; 1; 1; 1");
    call("f_schbyenr");
    EXPECT_THAT(filled("SchByEnr", "Ac_Year, BlkCd, SchCat", "Cat0, Cat1, Cat2, Cat3, Cat4, Cat5, Cat6"),
                ElementsAre("2008-09 01 1 3 2 1 1 1 1 1", "2010-11 01 1 3 2 1 1 1 1 1", "2011-12 01 2 2 2 2 0 2 0 2"));
}

TEST_P(SchoolTables, EveryBoundHasAFigureOnEachSide) {
    // A school at each bound and one just above it: the lowest class has one, the open class above all bounds one, and
    // each class between them two.
    const auto at_and_above = [](const char* bounds) {
        Lines values;
        // Bounds 3 and 6 give 3, 4, 6 and 7, of which 4 and 6 fall into the class between them.
        // Neighbouring bounds such as 1 and 2 give the value 2 twice, so each class still gets
        // two.
        for (const auto& bound : runtime::names(bounds))
            values.insert(values.end(), {bound, std::to_string(std::stoi(bound) + 1)});
        return values;
    };
    const std::tuple<const char*, int, const char*, const char*, const char*> by_class[] = {
        {"f_schbyclrooms", 5, "ClRooms", "0 1 2 3 6 10 15", "1; 2; 2; 2; 2; 2; 2; 1"},
        {"f_schbyw-days", 4, "WorkDays", "125 150 175 200 225 250", "1; 2; 2; 2; 2; 2; 1"},
    };
    for (const auto& [function, repid, column, bounds, expected] : by_class) {
        // The next round numbers its schools from 01 again, so those of the last round have to go.
        run("DELETE FROM Tavo2k_Master");
        add_schools(column, at_and_above(bounds));
        EXPECT_EQ(classes(function, repid), expected) << function;
    }
    call("f_schbyenr");  // on the working days of the last
    EXPECT_THAT(
        filled("SchByEnr", "BlkCd, SchCat", runtime::join(runtime::names("DaysCat{0..6}")), "Ac_Year = '2010-11'"),
        ElementsAre("01 1 1 2 2 2 2 2 1"));

    run("DELETE FROM Tavo2k_Master");
    const auto counts = at_and_above("0 1 2 3 4 5 6 7 8 9 10");
    add_schools("ChkBit", Lines(counts.size(), "0"));
    Lines teachers;
    for (int school = 1; const auto& count : counts) {
        // Schools follow the order of the counts: 0, 1, 1, 2, 2 and so on up to 10, 10, 11. The
        // first has no teacher rows at all and must still be counted, in the lowest class.
        for (int number = 1; number <= std::stoi(count); ++number)
            teachers.push_back(fmt::format("'01001{:02}', {}", school, number));
        ++school;
    }
    add("Teacher", "SchCode SlNo", teachers);
    EXPECT_EQ(classes("f_schbytchrs", 6), "1; 2; 2; 2; 2; 2; 2; 2; 2; 2; 2; 1");

    run("DELETE FROM Tavo2k_Master");
    // Totals of 0, 1, 20, 21 and so on, half of some in class 8.
    add_enrolments({"0, 0", "1, 0", "10, 10", "20, 1", "30, 30", "60, 1", "100, 0", "1, 100", "140, 0", "70, 71",
                    "220, 0", "0, 221", "300, 0", "150, 151"});
    EXPECT_EQ(classes("f_schbysizemgt", 7), "1; 2; 2; 2; 2; 2; 2; 1");
    call("f_schbyenr");  // the bounds 0 and 20 share the lowest class here
    EXPECT_THAT(filled("SchByEnr", "BlkCd, SchCat", runtime::join(runtime::names("Cat{0..6}")), "Ac_Year = '2010-11'"),
                ElementsAre("01 1 3 2 2 2 2 2 1"));

    run("DELETE FROM Tavo2k_Master");
    Lines founded;
    // Age is 2010 less the founding year, so bound 5 gives 2005 and 2004. With one classroom in
    // each school, the total of rooms equals the number of schools.
    for (const auto& age : at_and_above("5 10 15 20 25 30 35 40"))
        founded.push_back(fmt::format("{}, 1", 2010 - std::stoi(age)));
    add_schools("YearEstd ClRooms", founded);
    call("f_clroombyageofsch");
    EXPECT_THAT(filled("CndClsByAgeSch", "SeqId", "ClTotal"),
                ElementsAre("1 1", "2 2", "3 2", "4 2", "5 2", "6 2", "7 2", "8 2", "9 1"));

    // Teachers of 17 and 18 too, whose class comes last.
    Lines born;
    // Birthdays on the first of September make the teacher exactly that old on the reference day.
    // Ages 18 and 25 share the first class, 56 is alone in the fifth and 17 is in the sixth.
    for (const auto& age : at_and_above("17 25 35 45 55"))
        born.push_back(fmt::format("1, 1, 1, 1, '{}-09-01'", 2010 - std::stoi(age)));
    add_teachers("SchMgt SchCat Sex Caste Dob", born);
    call("f_tchbyage");
    EXPECT_THAT(filled("TchByAgeGrp", "SeqId", "Tot_M", "BlkCd = '01' AND MgtId = 1 AND SeqId < 7"),
                ElementsAre("1 2", "2 2", "3 2", "4 2", "5 1", "6 1"));
}

TEST_P(SchoolTables, TeachersBuildingsAndRoomsAreCounted) {
    add_schools("BldPucca BldPPucca BldKuccha BldTent BldStatus ClGood ClMinor ClMajor ClRooms",
                {"1, 1, 2, NULL, 9, 4, 3, 2, 10", "0, 1, 1, 0, 5, NULL, 1, NULL, 1", "NULL, 2, 1, 0, 5, 2, 0, 0, 2",
                 "0, 1, 1, NULL, 9, NULL, NULL, NULL, NULL", "0, 0, 3, 0, 9, NULL, NULL, NULL, NULL",
                 "0, 0, 0, 0, 3, NULL, NULL, NULL, NULL"});
    add("Teacher", "SchCode SlNo", runtime::names("'0100101',{1..10} '0100102',{1..11} '0100103',{1,NULL}"));
    // This report counts schools, not buildings: the third row is 5 although the schools have 8
    // such buildings between them.
    EXPECT_EQ(classes("f_schbybuilding", 2), "1; 4; 5; 0; 2; 3");
    // Here rooms are summed instead, with NULL as nothing: 4 + 2 good ones make 6, and 10 + 1 + 2
    // rooms make 13.
    EXPECT_EQ(classes("f_schbycndclass", 3), "6; 4; 2; 0; 13");
    // The third school has one teacher, as its second row lacks a number. Ten and eleven teachers
    // fall on either side of the last bound.
    EXPECT_EQ(classes("f_schbytchrs", 6), "3; 1; 0; 0; 0; 0; 0; 0; 0; 0; 1; 1");
}

TEST_P(SchoolTables, FacilitiesCountByTheirOwnConditions) {
    // One school in each of the categories 1 to 4, so that each facility has schools of its own.
    add("Master",
        "SchCode BlkCd SchMgt SchCat BookBank PGround NumBBoard NumAlmirah NumBox NumBkInLib ElectricYN BoundWall "
        "Water "
        "ToiletC ToiletG MedCheck RampsYn TotComp",
        {"'0100101', '01', 1, 1, 1, 0, 0, 0, 1, 50, 1, 5, 5, 2, 1, 1, 1, 0",
         "'0100102', '01', 1, 2, 2, 1, NULL, 0, 5, 0, 2, 9, 9, 9, 1, 1, 9, 1",
         "'0100103', '01', 1, 3, 9, 2, 3, NULL, 0, 10, 9, 1, 5, 1, 1, 0, 1, 2",
         "'0100104', '01', 1, 4, NULL, 9, -1, 2, NULL, 0, 1, 5, 12, 1, 2, 1, 1, 3",
         "'0100105', '01', 1, NULL, " + runtime::join(Lines(14, "NULL"))});
    call("f_schbyequip");
    // The 14 rows are the 14 ways to pick some but not all of four categories, so two facilities
    // that changed places would show. The conditions differ: a count must be above 0, which rules
    // out -1; ElectricYN needs the code 1; BoundWall and Water count 9 but not 5.
    EXPECT_EQ(one("SELECT Cat1, Cat2, Cat3, Cat4, Cat9 FROM Tavo2kR_SchByEquip WHERE BlkCd = '01' AND Mgt = 1 "
                  "ORDER BY SeqId"),
              "1 0 0 0 0; 0 1 0 0 0; 0 0 1 0 0; 0 0 0 1 0; 1 1 0 0 0; 1 0 1 0 0; 1 0 0 1 0; 0 1 1 0 0; 0 1 0 1 0; "
              "0 0 1 1 0; 1 1 1 0 0; 1 1 0 1 0; 1 0 1 1 0; 0 1 1 1 0");
    // 14 facilities by 3 blocks by 7 managements.
    EXPECT_EQ(count("SchByEquip"), "294");
}

TEST_P(SchoolTables, ClassroomsAreSummedByTheAgeOfTheirSchool) {
    // Founded in 2005 a school is 5 years old and in the first class, in 2004 it is in the second;
    // 1970 and 1969 part the eighth from the ninth. A founding year after 2010 and a missing one
    // share row 10, where 5 and 6 rooms make 11.
    add_schools("YearEstd ClGood ClMinor ClMajor ClRooms",
                {"2010, 1, 0, 0, 1", "2005, 4, 3, 2, 10", "2004, NULL, 1, 0, 2", "1970, 0, 0, 3, 3", "1969, 4, 0, 0, 4",
                 "2011, 5, 0, 0, 5", "NULL, 6, 0, 0, 6"});
    call("f_clroombyageofsch");
    EXPECT_THAT(filled("CndClsByAgeSch", "SeqId", "ClGood, ClMinor, ClMajor, ClTotal"),
                ElementsAre("1 5 3 2 11", "2 0 1 0 2", "8 0 0 3 3", "9 4 0 0 4", "10 11 0 0 11"));
    // 3 blocks by 7 managements by 6 categories by 10 age rows.
    EXPECT_EQ(count("CndClsByAgeSch"), "1260");
}

TEST_P(SchoolTables, TimeSeriesCoverEveryYearThatHasSchoolsAndLeaveTheOthers) {
    add("Master", "SchCode SchCat NoInspect",
        {"'0100101', 1, 2", "'0100102', 1, 0", "'0200101', NULL, NULL", "'0200102', 7, 0"});
    add("EnrCentXam", "SchCode SchCat C1GB C4TG C8OG",
        {"'0100101', 1, 5, NULL, 7", "'0100102', 2, 1, 2, 3", "'0200101', NULL, 9, 0, 0"});
    // A year with a school but no enrolment: it gets rows in the first table and none in the
    // second.
    run("INSERT INTO Tavo2k_Master (SchCode, Ac_Year, SchCat, NoInspect) VALUES ('0100101', '2009-10', 4, 1)");
    // The source tables have no data for this year, so its row must survive the run untouched,
    // NULL in Cat3 included.
    run("INSERT INTO Tavo2kR_EnrByCat (Ac_Year, BlkCd, Cat1, Cat2, Cat9) VALUES ('1999-00', '01', 77, 0, 0)");
    call("f_schbycat");
    call("f_enrbycat");
    // The NIns columns count schools whose NoInspect is 0 or NULL. Category 7 is in no column, so
    // 0200102 does not show.
    EXPECT_THAT(filled("SchByCat", "Ac_Year, BlkCd", "Cat1, Cat2, Cat4, Cat9, NInsCat1, NInsCat2, NInsCat4, NInsCat9"),
                ElementsAre("2008-09 01 2 0 0 0 1 0 0 0", "2008-09 02 0 0 0 1 0 0 0 1", "2009-10 01 0 0 1 0 0 0 0 0",
                            "2010-11 01 2 0 0 0 1 0 0 0", "2010-11 02 0 0 0 1 0 0 0 1", "2011-12 01 0 2 0 0 0 1 0 0",
                            "2011-12 02 0 0 0 1 0 0 0 1"));
    // Category 1 has 5 + 7 = 12 in 2008-09. In 2011-12 the figures are one higher and the category
    // moves up, giving 6 + 8 = 14 under Cat2; a NULL or a 0 stays as it is.
    EXPECT_THAT(filled("EnrByCat", "Ac_Year, BlkCd", "Cat1, Cat2, Cat3, Cat9"),
                ElementsAre("1999-00 01 77 0 - 0", "2008-09 01 12 6 0 0", "2008-09 02 0 0 0 9", "2010-11 01 12 6 0 0",
                            "2010-11 02 0 0 0 9", "2011-12 01 0 14 9 0", "2011-12 02 0 0 0 10"));
    EXPECT_EQ(count("SchByCat"), "12");
}

TEST_P(SchoolTables, IndicatorsAddUpPerCategoryAndPerBlock) {
    add_schools("YearEstd WorkDays ClRooms ClMajor NoInspect",
                {"2001, 200, 4, 1, 0", "2000, 210, NULL, NULL, 2", "1990, NULL, 2, 2, NULL", "1989, 100, 1, 0, 1",
                 "NULL, 0, 0, 0, 1"});
    add("Master", "SchCode YearEstd NoInspect", {"'0100201', 2015, 1"});
    // A teacher row without a number is no teacher.
    add("Teacher", "SchCode SlNo SchCat",
        {"'0100101', 1, 1", "'0100101', 2, 1", "'0100102', 1, 1", "'0100201', 1, NULL", "'0100102', NULL, 1",
         "'0100201', NULL, NULL"});
    add("EnrCentXam", "SchCode C1GB C7CG PrSec UPrSec", {"'0100101', 30, 12, 5, NULL", "'0100201', 8, NULL, 1, 2"});
    add("EnrolAge2", "SchCode C1_Rep_B C5_Rep_B C6_Rep_B C8_Rep_B C1_Rep_G", {"'0100101', 2, 1, 4, 16, 50"});
    call("f_selindicator");
    EXPECT_THAT(
        query("SELECT * FROM Tavo2kR_SelIndicator WHERE TOTSCH > 0 ORDER BY Cat"),
        ElementsAre("01 2010-11 0 6 510 1 2 7 3 4 2 50 0 0 3 20 8 2", "01 2010-11 1 5 510 1 1 7 3 3 1 42 0 0 3 20 5 2",
                    "01 2010-11 9 1 0 0 1 0 0 1 1 8 0 0 0 0 3 0"));
    // 3 blocks by 7 categories, with 0 for the sum and 9 for a missing one.
    EXPECT_EQ(count("SelIndicator"), "21");
}

TEST_P(SchoolTables, AgesAreCompletedYearsOnTheFirstOfSeptember) {
    // The pairs of dates lie one day apart. Born on 1992-09-01 a teacher is 18 on 2010-09-01 and
    // in the first class; born a day later, 17 and in row 6, which also takes a missing date of
    // birth. Likewise 1984-09-02 gives 25 and 1984-09-01 gives 26. Sex 3 is in no column, whereas
    // NULL goes to Tot_NResp.
    add_teachers("SchMgt SchCat Sex Caste Dob",
                 {"1, 1, 1, 2, '1992-09-01'", "1, 1, 1, 2, '1992-09-01'", "1, 1, 2, 3, '1992-09-02'",
                  "1, 1, 2, 1, '1984-09-02'", "1, 1, 1, 3, '1984-09-01'", "1, 1, NULL, 2, '1954-09-02'",
                  "2, 1, 2, 2, '1954-09-01'", "1, 1, 1, 1, NULL", "1, 1, 3, 1, '1980-01-01'"});
    add("Teacher", "SchCode SlNo SchMgt SchCat Sex Caste Dob", {"'0100101', NULL, 1, 1, 1, 2, '1992-09-01'"});
    call("f_tchbyage");
    const auto figures = "Tot_M, Tot_F, Tot_NResp, SC_M, SC_F, SC_NResp, ST_M, ST_F";
    Lines expected{"0 7 4 3 1 2 1 0 1 1", "1 1 2 1 0 2 0 0 0 0", "1 2 1 0 0 0 0 0 1 0",
                   "1 4 0 0 1 0 0 0 0 0", "1 6 1 1 0 0 0 0 0 1", "2 5 0 1 0 0 1 0 0 0"};
    EXPECT_EQ(filled("TchByAgeGrp", "MgtId, SeqId", figures, "BlkCd = '00'"), expected);
    EXPECT_EQ(filled("TchByAgeGrp", "MgtId, SeqId", figures, "BlkCd = '01' AND SeqId < 8"), expected);
    // Row 8 holds the sum of the ages, not a number of teachers: 18 + 18 + 26 = 62 for the men of
    // management 1 and 25 + 17 = 42 for its women.
    EXPECT_THAT(filled("TchByAgeGrp", "MgtId", figures, "SeqId = 8"),
                ElementsAre("1 62 42 55 0 0 0 0 0", "2 0 56 0 0 0 0 0 0"));
    EXPECT_EQ(count("TchByAgeGrp"), std::to_string(3 * 342 + 258));

    call("f_tchprof_byage");
    // Group 8 repeats the age classes, but puts the under-age and undated teachers on row 9
    // instead of 6.
    EXPECT_THAT(filled("TchProf", "GrpId, SeqId", "Cat1M, Cat1F, Sex9", "BlkCd = '00' AND Mgt = 0"),
                ElementsAre("7 0 4 3 1", "8 1 2 1 0", "8 2 1 0 0", "8 4 0 0 1", "8 5 0 1 0", "8 9 1 1 0"));
}

TEST_P(SchoolTables, TeacherProfilesPutEachCodeOnItsRow) {
    // The last teacher has management 8, which has no row, and must not enter the total over all
    // managements either. The third has nothing but a sex and shows under management 9 and
    // category 9.
    add_teachers("SchMgt SchCat Sex Caste Category ClsTaught QualAcad QualProf",
                 {"1, 1, 1, 1, 1, 1, 1, 1", "1, 2, 2, 7, 8, 6, 8, 5", "NULL, NULL, 2, NULL, NULL, NULL, NULL, NULL",
                  "1, 7, 9, 1, 12, 1, 0, 7", "1, 7, 1, 1, 1, 1, 1, 1", "8, 1, 1, 1, 1, 1, 1, 1"});
    // A teacher row without a number is no teacher.
    add("Teacher", "SchCode SlNo SchMgt SchCat Sex Caste Category ClsTaught QualAcad QualProf",
        {"'0200101', 1, 1, 1, 1, 1, 1, 1, 1, 1", "'0200101', NULL, 1, 1, 1, 1, 1, 1, 1, 1"});
    for (const auto* function : {"f_tchprof_clsqual", "f_tchprof", "f_tchprof_profqual", "f_tchprof_byage"})
        call(function);

    EXPECT_THAT(filled("TchProf", "GrpId, SeqId", by_sex, "BlkCd = '00' AND Mgt = 0 AND GrpId < 7"),
                ElementsAre("1 0 2 0 0 0 0 1 1", "2 1 2 0 0 0 0 0 1", "2 9 0 0 0 0 0 1 0", "3 10 2 0 0 0 0 0 0",
                            "3 17 0 0 0 1 0 0 0", "3 18 0 0 0 0 0 1 0", "4 0 2 0 0 0 0 1 1", "5 1 2 0 0 0 0 0 1",
                            "5 9 0 0 0 0 0 1 0", "6 10 2 0 0 0 0 0 0", "6 17 0 0 0 1 0 1 0"));
    EXPECT_THAT(
        filled("TchProf", "BlkCd, Mgt", "Cat1M, Cat9F", "GrpId = 1"),
        ElementsAre("00 0 2 1", "00 1 2 0", "00 9 0 1", "01 0 1 1", "01 1 1 0", "01 9 0 1", "02 0 1 0", "02 1 1 0"));
    EXPECT_THAT(filled("TchPProf", "Mgt, GrpId, SeqId", "Cat1M, Cat2F, Cat9F, Sex9", "BlkCd = '00'"),
                ElementsAre("0 1 0 2 1 1 0", "0 1 1 2 0 0 0", "0 1 5 0 1 1 0", "1 1 0 2 1 0 0", "1 2 1 2 0 0 0",
                            "1 2 5 0 1 0 0", "9 1 0 0 0 1 0", "9 2 5 0 0 1 0"));
    // Three blocks and the district, by 7 managements and their sum, by 39 rows.
    EXPECT_EQ(count("TchProf"), std::to_string(4 * 8 * 39));
    EXPECT_EQ(count("TchPProf"), std::to_string(4 * 8 * 6));
}

TEST_P(SchoolTables, TheEnrolmentRatioBaseKeepsAMissingClassMissing) {
    add("EnrCentXam", "SchCode C{1..8}GB C1CB",
        {"'0100101', 1, 2, 3, 4, 5, 6, 7, 8, 9", "'0100102', 10, 0, 0, 0, 1, 0, 0, NULL, 9",
         "'7700101', 1, 1, 1, 1, 1, 1, 1, 1, 1"});
    call("f_ger");
    // Classes 1 to 4 give 10 + 10 = 20, class 5 gives 5 + 1, classes 6 to 8 give 21. The NULL in
    // class 8 costs only its own school's sum. PrEnr_CB stays NULL, because just one of its
    // classes has figures. Block 77 does not exist, and blocks without schools get no row.
    EXPECT_THAT(query("SELECT BlkCd, PrEnr_GB, C5Gb, UPrEnr_GB, PrEnr_CB FROM Tavo2kR_Ger"),
                ElementsAre("01 20 6 21 -"));
}

TEST_P(SchoolTables, ARefusedRowIsNamedInItsBox) {
    refuse("INSERT", "Tavo2kR_RepByMgtCat", "NEW.BlkCd = '02' AND NEW.MgtId = 3 AND NEW.SeqId = 2");
    EXPECT_EQ(call("f_schbyw-days"), 0);
    EXPECT_THAT(user.take(), ElementsAre("Error in Insert MgtId, RepId, Seq|3, 4, 2\nnot allowed"));
    // Rows written before the refused one are rolled back too.
    EXPECT_EQ(count("RepByMgtCat"), "0");
}

TEST_P(SchoolTables, OnlyTheUserCanChooseToGoOnWithoutARow) {
    // The ids start at 1, so a sum of 3 picks exactly one row, which accounts for 1259 out of 1260
    // further down.
    refuse("INSERT", "Tavo2kR_CndClsByAgeSch", "NEW.BlkCd = '02' AND NEW.MgtId + NEW.CatId + NEW.SeqId = 3");
    // The first run is stopped by "no" and keeps nothing; the second goes on after "yes" and lacks
    // just the refused row.
    user.answers = {runtime::Answer::no, runtime::Answer::yes};
    EXPECT_EQ(call("f_clroombyageofsch"), 0);
    EXPECT_EQ(count("CndClsByAgeSch"), "0");
    EXPECT_EQ(call("f_clroombyageofsch"), 1);
    EXPECT_EQ(count("CndClsByAgeSch"), "1259");
    EXPECT_EQ(user.take(), Lines(2, "Error in Inserting Block : 02|not allowed"));
}

class EveryTabulation : public SampleTest {
protected:
    /// The table that each function writes.
    const std::pair<const char*, const char*> functions[12] = {
        {"f_schby{mgt,building,cndclass,w-days,clrooms,tchrs,sizemgt}", "RepByMgtCat"},
        {"f_schbyequip", "SchByEquip"},
        {"f_clroombyageofsch", "CndClsByAgeSch"},
        {"f_schbyenr", "SchByEnr"},
        {"f_schbycat", "SchByCat"},
        {"f_enrbycat", "EnrByCat"},
        {"f_selindicator", "SelIndicator"},
        {"f_tchbyage", "TchByAgeGrp"},
        {"f_tchprof{,_clsqual}", "TchProf"},
        {"f_tchprof_byage", "TchProf"},
        {"f_tchprof_profqual", "TchPProf"},
        {"f_ger", "Ger"}};

    void for_each_function(const std::function<void(const std::string& function, const std::string& table)>& check) {
        for (const auto& [family, table] : functions) {
            for (const auto& function : runtime::names(family)) {
                // Names the function in the message of a failed check, which the shared lambdas
                // could not tell.
                SCOPED_TRACE(function);
                check(function, std::string("Tavo2kR_") + table);
            }
        }
    }
};
ON_BOTH_DATABASES(EveryTabulation);

TEST_P(EveryTabulation, GivesTheSameRowsAgainAndLeavesOtherYearsAndReportsAlone) {
    // A full pass for two years comes first, so that a rerun below finds rows of the other year
    // and of reports that share its table. Any it touched would show in the comparison.
    for_each_function(
        [](const auto& function, const auto&) { EXPECT_EQ(call(function, "2009-10") + call(function), 2); });
    for_each_function([&](const auto& function, const auto& table) {
        const auto before = all_of(table);
        call(function);
        EXPECT_TRUE(all_of(table) == before);
    });
}

TEST_P(EveryTabulation, ShowsOneBoxAndKeepsTheEarlierRowsWhicheverStatementFails) {
    // With a single block each function runs fewer statements, and the loop below calls it once
    // for each of them.
    run("DELETE FROM Tavo2k_Block WHERE BlkCd <> '01'");
    for_each_function([](const auto& function, const auto&) { call(function); });
    run("UPDATE Tavo2k_Block SET BlkCd = '02'");  // so that any new row would show

    for_each_function([&](const auto& function, const auto& table) {
        const auto before = all_of(table);
        // Each round breaks one statement further on and starts the count anew. The loop ends with
        // the first round in which the function finishes before its nth statement.
        for (int nth = 1, seen = 0;; ++nth, seen = 0) {
            tran.trace = [&](std::string& statement) {
                if (++seen == nth) statement = "sabotage (x)";
            };
            const int result = call(function);
            if (seen < nth) {
                // This last round ran undisturbed and must succeed. Asking for nth above 3 makes
                // sure that at least three statements were really broken before.
                EXPECT_TRUE(nth > 3 && result == 1);
                break;
            }
            ASSERT_EQ(result, 0) << "statement " << nth;
            ASSERT_THAT(user.take(), ElementsAre(testing::AllOf(StartsWith("Error in "), HasSubstr("sabotage"))));
            // After a failure neither an open transaction nor the busy state may remain.
            ASSERT_FALSE(tran.pending() || user.busy);
            ASSERT_TRUE(all_of(table) == before) << "statement " << nth;
        }
    });
}

}  // namespace
