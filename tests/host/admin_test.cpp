#include "platform/report/files.h"
#include "tests/support/database_test.h"

namespace {

class Admin : public SampleTest {};
ON_BOTH_DATABASES(Admin);

TEST_P(Admin, EachFailureExitsWithItsCodeAndItsOwnMessage) {
    const std::string out = file("out.csv"), cards = file("cards.pdf"), missing = file("missing.db");
    const auto before = all_of("Tavo2k_Master");
    const auto address = "postgresql://u:secret@host/db";
    const auto usage = [](const std::string& complaint) {
        return complaint + "\nRun with --help for more information.\n";
    };
    const auto failure = [](const std::string& complaint) { return "tavo-admin: " + complaint + "\n"; };
    const auto year_like = failure(R"(An academic year is written like 2010-11, not "2010".)");
    const auto not_compiled =
        failure("There are no results for this choice. The year 2010-11 has not been compiled yet.");
    const auto no_rows = failure("The report has no rows for this choice; nothing was written.");
    const auto no_address = failure("There is no such file, and a server's address must begin with postgresql://.");
    const Lines card{"report", source, "dw_rpt_schrepcrd_2009", "0100101", year, "--out", cards};
    struct Case {
        Lines arguments;
        int exit_code;
        std::string message;  // all of standard error; "..." at its end stands for the rest
        Lines environment = {};
    };
    const Case cases[] = {
        {{}, 2, usage("A subcommand is required")},
        {{"init"}, 2, usage("DB is required")},
        {{"report", source}, 2, usage("DEFINITION is required")},
        {{"compile", source, "town", year}, 2, usage("LEVEL: town not in {school,village}")},
        {{"compile", source, "village", year, "--recompile"}, 2, usage("--recompile: is for school data only")},
        {{"sample", file("new.db"), "--blocks", "1", "--schools", "9000"},
         2,
         usage("--schools: so many need more blocks")},
        {{"sample", file("new.db"), "--years", "0"}, 2, usage("--years: Value 0 not in range 1 to 50")},
        {{"init", source}, 0, ""},
        {{"sample", source}, 1, failure("The database already holds schools; nothing was changed.")},
        {{"views", file("new.db")}, 1, failure(file("new.db").string() + ": there is no such file.")},
        {{"compile", missing, "school", year}, 1, failure(missing + ": there is no such file.")},
        {{"report", missing, "dw_hindi", "--out", out}, 1, failure(missing + ": there is no such file.")},
        {{"call", source, "f_schbyw-days", year}, 0, ""},
        {{"call", source, "f_schbymgt", "2010"}, 1, year_like},
        {{"call", source, "f_nothing"}, 1, failure(R"(No library defines the function "f_nothing".)")},
        {{"compile", source, "school", "1999-00"}, 1, failure("The year 1999-00 has no schools.")},
        {{"report", source, "dw_selindicator", year, "", "--out", out}, 1, not_compiled},
        {{"report", source, "dw_nothing", "--out", out},
         1,
         failure(R"(There is no report "dw_nothing". These are: ddw_medinstr, ...)")},
        {{"report", source, "dw_drc2010", year, "--out", out},
         1,
         failure("The report takes these arguments: CYear, PYear.")},
        {{"report", source, "dw_rpt_schwith_bldvar1_d_2k6", year, "x", "", "--out", out},
         1,
         failure(R"(TMgt must be a whole number, not "x".)")},
        {{"report", source, "dw_rpt_schrepcrd_2009", "0100101", "2010", "--out", out}, 1, year_like},
        {{"report", source, "dw_rpt_schrepcrd_2009", "9999999", year, "--out", out}, 1, no_rows},
        {{"report", source, "dw_rpt_schrepcrd_2009", "0100101", "2011-12", "--out", out}, 1, no_rows},
        {{"report", source, "dw_drc2010", "2011-12", year, "--out", out},
         1,
         failure("The year 2011-12 has no schools.")},
        {{"report", source, "dw_hindi", "--out", file("out.doc")},
         1,
         failure("The file name must end in .pdf, .psr, .csv or .xlsx.")},
        {card, 0, ""},
        {{"report", source, "dw_rpt_schrepcrd_2009", "0100101,9999999", year, "--out", cards},
         0,
         "Only 1 of 2 schools got a card.\n"},
        {{"report", source, "dw_rpt_schrepcrd_2009", "0100101", year, "--out", file("none/cards.pdf")},
         1,
         failure("Cannot write " + file("none/cards.pdf").string() + ": No such file or directory")},
        {card, 1, failure("Cannot write " + cards + ": No space left on device"), {"TAVO_FAIL_FILE=3"}},
        {card,
         1,
         failure(on_server() ? "A right is missing: the schema with the district's tables is not open to this user. "
                               "(relation \"Tavo2k_Master\" does not exist)"
                             : "The database has no district's tables; \"tavo-admin init\" makes them. (no such table: "
                               "Tavo2k_Master)"),
         {"TAVO_FAIL_STATEMENT=1:refused"}},
        {{"call", source, "f_schbyw-days", year},
         1,
         std::string("Error in Opening SchBld Cursor: ") +
             (on_server() ? "relation \"Tavo2k_Master\" does not exist\n" : "no such table: Tavo2k_Master\n"),
         {"TAVO_FAIL_STATEMENT=3:refused"}},
        {{"call", source, "f_schbyw-days", year},
         1,
         failure(on_server()
                     ? "A right is missing; the database's administrator can grant it. (permission denied for table "
                       "Tavo2kR_RepByMgtCat)"
                     : "A right is missing: this user may not write to the database's file or to its folder. "
                       "(attempt to write a readonly database)"),
         {"TAVO_FAIL_STATEMENT=1:denied"}},
        {{"compile", "school", address, year}, 2, usage("LEVEL: (address) not in {school,village}")},
        {{"views", source, address}, 2, usage("The following argument was not expected: (address)")},
        {{"compile", source, "school", address},
         1,
         failure("An academic year is written like 2010-11, not \"(address)\".")},
        {{"init", file("u:secret@host")}, 1, no_address},
        {{"init", file("host=a password=secret")}, 1, no_address},
        {{"init", file("backup@2010-11.db")}, 0, ""},
        {{"init", file("district:2010.db")}, 0, ""},
    };
    for (const auto& [arguments, exit_code, message, environment] : cases) {
        const auto outcome = admin(arguments, environment);
        const auto named = runtime::join(environment, " ") + " " + runtime::join(arguments, " ");
        EXPECT_EQ(outcome.exit_code, exit_code) << named << '\n' << outcome.err;
        if (message.ends_with("...\n"))
            EXPECT_THAT(outcome.err, StartsWith(message.substr(0, message.size() - 4))) << named;
        else
            EXPECT_EQ(outcome.err, message) << named;
        EXPECT_THAT(outcome.err, Not(HasSubstr("secret")));
    }
    EXPECT_FALSE(exists(file("new.db")) || exists(file("out.csv")) || exists(file("u:secret@host")));
    EXPECT_TRUE(exists(file("backup@2010-11.db")) && exists(file("district:2010.db")));
    EXPECT_TRUE(all_of("Tavo2k_Master") == before);
}

TEST_P(Admin, NeverWritesOverTheOpenDatabase) {
    if (on_server()) return;
    const auto named_as_report = file("district.pdf");
    copy_file(source, named_as_report);
    create_symlink(source, file("link.csv"));
    const std::pair<std::string, std::filesystem::path> cases[] = {
        {source, file("link.csv")}, {named_as_report, named_as_report}, {named_as_report, file("./district.pdf")}};
    for (const auto& [database, out] : cases) {
        const auto before = contents_of(database);
        const auto outcome =
            admin({"report", database, "dw_rpt_schrepcrd_2009", "0100101", year, "--out", out.string()});
        EXPECT_EQ(outcome.exit_code, 1) << out;
        EXPECT_THAT(outcome.err, HasSubstr("it is the open database"));
        EXPECT_TRUE(contents_of(database) == before) << out;
    }
}

TEST_P(Admin, AReportWithoutResultsSaysWhetherTheYearWasCompiled) {
    const Lines report{"report", source, "dw_selindicator", year, "", "--out", file("out.csv")};
    EXPECT_THAT(admin(report).err, HasSubstr("The year 2010-11 has not been compiled yet."));
    run("INSERT INTO Tavo2k_Process (Process_Id, Ac_Year, Process_Date, Data_Modified) VALUES (1, '2010-11', NULL, 0)");
    const auto outcome = admin(report);
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_THAT(
        outcome.err,
        HasSubstr("There are no results for this choice. If the last compilation was incomplete, run it again."));
}

TEST_P(Admin, SaysWhyADatabaseWithTwoDistrictsIsRefused) {
    run("DROP INDEX Tavo2k_District_Has_One_Row");
    run("INSERT INTO Tavo2k_District VALUES ('Another', 5)");
    for (const Lines& arguments : {Lines{"init", source}, Lines{"compile", source, "school", year}}) {
        const auto outcome = admin(arguments);
        EXPECT_EQ(outcome.exit_code, 1) << arguments.front();
        EXPECT_THAT(outcome.err, HasSubstr("Tavo2k_District has several rows")) << arguments.front();
    }
    EXPECT_EQ(one("SELECT COUNT(*) FROM Tavo2k_District"), "2");
}

TEST_P(Admin, CommitsAVillageFunctionOnlyWhenAllOfItSucceeded) {
    EXPECT_EQ(admin({"call", source, "f_vil_nfe"}).exit_code, 0);
    const auto before = all_of("Tavo2kR_VilNfe");
    refuse("INSERT", "Tavo2kR_VilNfe");
    const auto outcome = admin({"call", source, "f_vil_nfe"});
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_THAT(outcome.err, HasSubstr("not allowed"));
    EXPECT_TRUE(!before.empty() && all_of("Tavo2kR_VilNfe") == before);
}

TEST_P(Admin, WritesCardsWithTheirSupplementaryCaptions) {
    for (const auto* name : {"cards.pdf", "cards.psr"})
        ASSERT_EQ(
            admin({"report", source, "dw_rpt_schrepcrd_2009", "0200101,0100101", year, "--out", file(name)}).exit_code,
            0);
    EXPECT_THAT(text_of_pdf(file("cards.pdf")),
                testing::AllOf(HasSubstr("Kitchen shed"), HasSubstr("Tanker (10)"), Not(HasSubstr("Variable 4"))));
    EXPECT_THAT(text_lines(report::load(file("cards.psr"))->page(2)), Contains(StartsWith("School code|0100101")));
}

TEST_P(Admin, TheReadmesRecipeLoadsADistrictThatGivesTheSameResults) {
    if (on_server()) return;
    // As entered, the other tables have no copies of a school's codes: the compilation puts them there.
    const auto entered = file("entered.db").string();
    std::filesystem::copy_file(source, entered);
    for (const auto& emptied :
         query("SELECT 'UPDATE ' || m.name || ' SET ' || group_concat(c.name || ' = NULL', ', ') FROM sqlite_schema m, "
               "pragma_table_info(m.name) c WHERE m.type = 'table' AND m.name GLOB 'Tavo2k_*' AND m.name <> "
               "'Tavo2k_Master' AND c.name IN ('SchCat', 'SchMgt', 'SchType', 'ClCode') GROUP BY m.name"))
        ASSERT_EQ(Program("sqlite3", {entered, emptied}).finish().exit_code, 0) << emptied;
    for (const auto& table : query("SELECT name FROM sqlite_schema WHERE type = 'table' AND name GLOB 'Tavo2k_*'"))
        if (const auto rows = Program("sqlite3", {"-header", "-csv", entered, "SELECT * FROM " + table}).finish().out;
            !rows.empty())
            report::save_bytes(rows, file(table + ".csv"));
    const auto readme = contents_of(SOURCE_DIR "/README.md");
    const auto start = readme.find("```sh\n") + 6;
    const auto recipe = fmt::format("cd '{}'; PATH={}/bin:$PATH\n{}", file("").string(), BUILD_DIR,
                                    readme.substr(start, readme.find("```", start) - start));
    const auto outcome =
        Program("bash", {"-ec", QString(recipe.c_str()).replace("district.db", "loaded.db").toStdString()}).finish();
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;

    for (const auto* each : {"2008-09", "2009-10", "2010-11"})
        for (const auto* level : {"school", "village"}) admin({"compile", source, level, each});
    const auto dump = [](const std::string& database) {
        auto lines = runtime::split(Program("sqlite3", {database, ".dump --data-only Tavo2k%"}).finish().out, '\n');
        std::erase_if(lines, [](const auto& line) { return line.starts_with("INSERT INTO Tavo2k_Process"); });
        std::ranges::sort(lines);
        return lines;
    };
    EXPECT_TRUE(dump(source).size() > 10'000 && dump(source) == dump(file("loaded.db")));
}

TEST_P(Admin, TheSampleIsTheSameOnBothDatabasesAndAgreesWithItself) {
    sql::Transaction in_file;
    in_file.ServerName = file("again.db");
    ASSERT_EQ(admin({"sample", in_file.ServerName, "--schools", "60", "--blocks", "3", "--years", "3"}).exit_code, 0);
    ASSERT_TRUE(in_file.connect());
    const auto tables = in_file.rows(
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name GLOB 'Tavo2k_*' AND name <> 'Tavo2k_Process'");
    for (const auto& table : *tables) {
        const auto rows = in_file.rows("SELECT * FROM " + table.front().text());
        Lines lines;
        for (const auto& row : *rows) lines.push_back(line_of(row));
        std::ranges::sort(lines);
        EXPECT_TRUE(!lines.empty() && lines == all_of(table.front().text())) << table.front().text();
    }
    EXPECT_EQ(
        one("SELECT COUNT(*), COUNT(*) FILTER (WHERE C1_8Tot = Tot1To8B + Tot1To8G AND C1_8Tot = TotBoys + TotGirls) "
            "FROM Tavo2kV_ClsEnr JOIN Tavo2k_V_Enrolment09_Total USING (SchCode, Ac_Year) JOIN Tavo2kV_Enrolage USING "
            "(SchCode, Ac_Year)"),
        "120 120");
}

TEST_P(Admin, TheVillageCompilationIsRecordedForTheYearAskedFor) {
    ASSERT_EQ(admin({"compile", source, "village", "2009-10"}).exit_code, 0);
    EXPECT_EQ(one("SELECT Process_Id, Ac_Year FROM Tavo2k_Process"), "2 2009-10");
}

TEST_P(Admin, ACardIsCaptionedFromTheVariablesOfItsYear) {
    run("UPDATE Tavo2k_VarSettings SET Var_Lbl = 'Kitchen room' WHERE Ac_Year = '2009-10' AND Var_Id = 'EQP1'");
    const Lines arguments{"report", source, "dw_rpt_schrepcrd_2009", "0100101", "2009-10", "--out", file("cards.pdf")};
    ASSERT_EQ(admin(arguments).exit_code, 0);
    EXPECT_THAT(text_of_pdf(file("cards.pdf")),
                testing::AllOf(HasSubstr("Kitchen room"), Not(HasSubstr("Kitchen shed"))));
}

}  // namespace
