#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <regex>
#include <thread>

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
    const auto no_address = failure("There is no such file, and a server's address must begin with postgresql://.");
    const Lines card{"report", source, "dw_rpt_schrepcrd_2009", "0100101", year, "--out", cards};
    // Read from its start, a process's memory fails as a disk does: nothing is mapped there.
    const std::string unreadable = file("Tavo2k_Block.csv");
    std::filesystem::create_symlink("/proc/self/mem", unreadable);
    const std::string keyless = file("Tavo2k_Incentives.csv");
    std::string rows = "SchCode,Ac_Year\n";
    for (int school = 0; school < 300'000; ++school) rows += fmt::format("{:07},2031-32\n", 100'000 + school);
    report::save_bytes(rows, keyless);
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
        // A name that the user gave is shown with its controls and marks as codes, as every other is.
        {{"views", file("a\x1B[2J\xE2\x80\xAE.db")},
         1,
         failure(file("a").string() + "\\x1B[2J\\u202E.db: there is no such file.")},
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
        {{"report", source, "dw_rpt_schrepcrd_2009", "9999999", year, "--out", out},
         1,
         failure("Tavo2k_Master holds no school 9999999 in 2010-11, so nothing was written.")},
        {{"report", source, "dw_rpt_schrepcrd_2009", "0100101", "2011-12", "--out", out},
         1,
         failure("Tavo2k_Master holds no school 0100101 in 2011-12, so nothing was written.")},
        {{"report", source, "dw_schbymgt", year, "07", "--out", out},
         1,
         failure("Tavo2k_Block lists no block 07, so there are no results for it.")},
        // A real read that fails, as a disk's does.
        {{"load", source, unreadable},
         1,
         failure("The load ended while " + unreadable +
                 " was loaded, as the file could not be read (Input/output error), so none was loaded.")},
        {{"report", source, "dw_schbymgt", "2031-32", "01", "--out", out},
         1,
         failure("There are no results for this choice. Tavo2k_Master holds no school of 2031-32.")},
        {{"report", source, "dw_vil_population", "2031-32", "01", "--out", out},
         1,
         failure("There are no results for this choice. Tavo2k_Vilmaster holds no village of 2031-32.")},
        // The checks of a file too large for their memory keep their marks in temporary files.
        {{"load", source, keyless},
         1,
         failure("The load ended while " + keyless +
                 " was loaded, as a temporary file of the checks in /nonexistent could not be made (No such file or "
                 "directory), so none was loaded."),
         {"TMPDIR=/nonexistent"}},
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

TEST_P(Admin, SaysThatARightIsMissingWhereTheFileIsThereButClosedToTheUser) {
    if (on_server()) return;
    const auto folder = std::filesystem::path(source).parent_path();
    const auto open = std::filesystem::status(folder).permissions();
    std::filesystem::permissions(folder, std::filesystem::perms::none);
    const auto closed = admin_as_clerk({"views", source});
    std::filesystem::permissions(folder, open);
    EXPECT_EQ(closed.exit_code, 1);
    EXPECT_EQ(closed.err, "tavo-admin: " + source +
                              ": A right is missing: this user may not read the database's file or open its folder.\n");
}

TEST_P(Admin, SaysThatAnUnfinishedWriteMustFirstBeUndoneByAUserWhoMayWrite) {
    if (on_server()) return;
    const auto undated = [&] { return one("SELECT COUNT(*) FROM Tavo2k_Teacher WHERE Dob IS NULL"); };
    const auto before = undated();
    tran.disconnect();
    // A program stopped while it saved leaves beside the file the journal that undoes its change.
    Program("sqlite3",
            {source, "PRAGMA cache_size = 2", "BEGIN", "UPDATE Tavo2k_Teacher SET Dob = NULL", ".system kill -9 $PPID"})
        .finish();
    ASSERT_TRUE(std::filesystem::exists(source + "-journal"));
    const Lines report{"report", source, "dw_schbymgt", year, "", "--out", file("out.csv")};
    {
        // A user who may read the file and its folder, but write neither.
        namespace fs = std::filesystem;
        const auto folder = fs::path(source).parent_path();
        const auto open = fs::status(folder).permissions();
        fs::permissions(folder, fs::perms(0555));
        for (const auto& each : {source, source + "-journal"}) fs::permissions(each, fs::perms(0444));
        const auto outcome = admin_as_clerk(report);
        fs::permissions(folder, open);
        for (const auto& each : {source, source + "-journal"}) fs::permissions(each, fs::perms(0644));
        EXPECT_EQ(outcome.exit_code, 1);
        EXPECT_THAT(outcome.err, testing::AllOf(HasSubstr("a change that was never finished"),
                                                HasSubstr("Only a user who may write to the file and to its folder "
                                                          "can undo it"),
                                                Not(HasSubstr("A right is missing"))));
    }
    // The writer's first opening undoes it.
    EXPECT_THAT(admin(report).err, HasSubstr("has not been compiled yet"));
    EXPECT_FALSE(std::filesystem::exists(source + "-journal"));
    EXPECT_EQ(undated(), before);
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

TEST_P(Admin, LoadReplacesPlacesAndCodesAndLoadsAllFilesOrNone) {
    const auto csv = [&](const std::string& table, const std::string& text) {
        report::save_bytes(text, file(table + ".csv"));
        return file(table + ".csv").string();
    };
    const auto loaded = admin({"load", source, csv("Tavo2k_District", "DistName,PrLimit\nNewpur,3\n"),
                               csv("Tavo2k_Block", "BlkName,BlkCd\r\n\"Amba, Garh\",01\r\nBhim 5\" nagar,02\r\n"),
                               csv("Tavo2k_SchMgt", " SchMgt_Id ,SchMgt_Desc\n4,Aided\n")});
    ASSERT_EQ(loaded.exit_code, 0) << loaded.err;
    EXPECT_EQ(one("SELECT * FROM Tavo2k_District"), "Newpur 3");
    EXPECT_EQ(one("SELECT COUNT(*), MIN(BlkName) FROM Tavo2k_Block WHERE BlkCd = '01'"), "1 Amba, Garh");
    EXPECT_EQ(one("SELECT BlkName FROM Tavo2k_Block WHERE BlkCd = '02'"), "Bhim 5\" nagar");
    // A column that a file leaves out keeps what the database holds: here the management's Hindi caption.
    EXPECT_EQ(one("SELECT * FROM Tavo2k_SchMgt WHERE SchMgt_Id = 4"),
              "4 Aided \u0928\u093F\u091C\u0940 \u0938\u0939\u093E\u092F\u0924\u093E "
              "\u092A\u094D\u0930\u093E\u092A\u094D\u0924");
    EXPECT_EQ(one("SELECT Process_Id, COUNT(*) FROM Tavo2k_Process GROUP BY 1 ORDER BY 1"), "1 3; 2 1");

    const auto before = all_of("Tavo2k_Enrolment09");
    const auto refused =
        admin({"load", source, csv("Tavo2k_Block", "BlkCd,BlkName\n01,Other\n"),
               csv("Tavo2k_Enrolment09",
                   "SchCode,Ac_Year,ItemIdGroup,CasteId,C1_B\n0100101,2011-12,0,0,5\n0100101,2010-11,0,0,5\n"),
               csv("Tavo2k_Nothing", "A\n1\n"), file("Tavo2k_Absent.csv")});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_THAT(refused.err,
                testing::AllOf(HasSubstr("Tavo2k_Enrolment09 already holds 2010-11, whose"),
                               HasSubstr("Tavo2k_Nothing.csv was refused: there is no table Tavo2k_Nothing"),
                               HasSubstr("Tavo2k_Absent.csv was refused: there is no such file"),
                               HasSubstr("3 of 4 files were refused, so none was loaded.")));
    EXPECT_EQ(one("SELECT BlkName FROM Tavo2k_Block WHERE BlkCd = '01'"), "Amba, Garh");
    EXPECT_TRUE(all_of("Tavo2k_Enrolment09") == before);

    run("UPDATE Tavo2k_Master SET ClCode = '099999' WHERE SchCode = '0100101'");
    const auto renamed = admin({"load", source, csv("Tavo2k_District", "DistName\nOtherpur\n")});
    ASSERT_EQ(renamed.exit_code, 0) << renamed.err;
    EXPECT_EQ(one("SELECT * FROM Tavo2k_District"), "Otherpur 3");
    EXPECT_THAT(renamed.err, EndsWith("Secs.\nSchools whose cluster Tavo2k_Cluster does not list, so that their cards "
                                      "lack its name: 1.\n"));
}

TEST_P(Admin, OfTwoLoadsOfOneFileAtOnceOneIsRefused) {
    run("DELETE FROM Tavo2k_Vilppf");
    report::save_bytes("VilCode,Ac_Year,Facil_Type,Tot_Boys\n01001,2010-11,1,7\n01002,2010-11,2,5\n",
                       file("Tavo2k_Vilppf.csv"));
    std::vector<std::unique_ptr<Program>> loads;
    for (int i = 0; i < 2; ++i)
        loads.push_back(std::make_unique<Program>(tavo_admin, Lines{"load", source, file("Tavo2k_Vilppf.csv")}));
    const auto first = loads[0]->finish(), second = loads[1]->finish();
    EXPECT_EQ(first.exit_code + second.exit_code, 1) << first.err << second.err;
    EXPECT_THAT(first.err + second.err, HasSubstr("so none was loaded."));
    EXPECT_EQ(one("SELECT COUNT(*), SUM(Tot_Boys) FROM Tavo2k_Vilppf"), "2 12");
    // The one thing left to tell.
    EXPECT_THAT(first.exit_code == 0 ? first.err : second.err,
                EndsWith(" Secs.\nThese village tables lack years that Tavo2k_Vilmaster holds: Tavo2k_Vilppf "
                         "(2008-09, 2009-10).\n"));
}

TEST_P(Admin, LoadRefusesAPipeOrAFolderWithoutWaitingForIt) {
    const auto pipe = file("Tavo2k_Block.csv"), folder = file("Tavo2k_SchMgt.csv");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    Program loading(tavo_admin, {"load", source, pipe, folder});
    const bool ended = loading.waitForFinished(30'000);
    if (!ended) loading.kill();
    ASSERT_TRUE(ended) << "the load waits for a writer to the pipe";
    const auto outcome = loading.finish();
    EXPECT_EQ(outcome.exit_code, 1);
    for (const auto* name : {"Tavo2k_Block.csv", "Tavo2k_SchMgt.csv"})
        EXPECT_THAT(outcome.err, HasSubstr(std::string(name) + " was refused: it is a device, a pipe or a folder"));
}

/// How far a program has read a file that it holds open, if it does.
std::optional<std::size_t> read_position(qint64 program, const std::filesystem::path& file) {
    const auto folder = fmt::format("/proc/{}/fd", program);
    std::error_code gone;
    for (const auto& open : std::filesystem::directory_iterator(folder, gone))
        if (std::filesystem::read_symlink(open.path(), gone) == file) {
            std::ifstream info(fmt::format("/proc/{}/fdinfo/{}", program, open.path().filename().string()));
            std::string label;
            std::size_t position = 0;
            if (info >> label >> position && label == "pos:") return position;
        }
    return std::nullopt;
}

TEST_P(Admin, RefusesAFileThatChangesWhileItIsRead) {
    using namespace std::chrono_literals;
    run("DELETE FROM Tavo2k_Vilppf");
    const auto csv = file("Tavo2k_Vilppf.csv");
    const std::string heading = "VilCode,Ac_Year,Facil_Type,Tot_Boys\n", line = "01001,2010-11,1,16\n";
    const auto size = heading.size() + 200'000 * line.size();
    // As the file is cut short within a figure, written anew in place, or still being written.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"cut short", [&] { std::filesystem::resize_file(csv, size - 2); }},
        {"written anew",
         [&] {
             std::fstream in_place(csv, std::ios::in | std::ios::out | std::ios::binary);
             in_place.seekp(static_cast<std::streamoff>(size - 3)) << "61";
         }},
        {"still written", [&] { std::ofstream(csv, std::ios::app | std::ios::binary) << line; }},
        // As a program that copies a file in place and then gives it back its time of change.
        {"its time put back",
         [&] {
             const auto time = std::filesystem::last_write_time(csv);
             std::fstream(csv, std::ios::in | std::ios::out | std::ios::binary).seekp(2) << "0";
             std::filesystem::last_write_time(csv, time);
         }},
        // As a program that writes a file anew under another name and puts it in the place of the old one.
        {"replaced",
         [&] {
             std::filesystem::copy_file(csv, file("new.csv"));
             std::filesystem::rename(file("new.csv"), csv);
         }},
    };
    for (const auto& [way, change] : changes) {
        std::string bytes = heading;
        for (int i = 0; i < 200'000; ++i) bytes += line;
        report::save_bytes(bytes, csv);
        Program loading(tavo_admin, {"load", source, csv});
        ASSERT_TRUE(loading.waitForStarted());
        // The load is stopped while it reads the file, so that the change falls within its reading.
        const auto started = std::chrono::steady_clock::now();
        while (!read_position(loading.processId(), csv) && std::chrono::steady_clock::now() - started < 30s)
            std::this_thread::sleep_for(1ms);
        kill(static_cast<pid_t>(loading.processId()), SIGSTOP);
        const auto at = read_position(loading.processId(), csv);
        EXPECT_TRUE(at && *at < size) << way << ": the file was read before it could be changed";
        std::this_thread::sleep_for(20ms);  // past the clock's step, so that the time of change is another
        change();
        kill(static_cast<pid_t>(loading.processId()), SIGCONT);
        const auto outcome = loading.finish();
        EXPECT_EQ(outcome.exit_code, 1) << way;
        EXPECT_THAT(outcome.err, HasSubstr("Tavo2k_Vilppf.csv was refused: it changed while it was read")) << way;
        EXPECT_EQ(one("SELECT COUNT(*) FROM Tavo2k_Vilppf"), "0") << way;
    }
}

TEST_P(Admin, LoadCompilesEveryYearItCanAndNamesThoseItCannot) {
    // The schools of 2009-10 lost their block: their codes begin with one that is not listed.
    run("UPDATE Tavo2k_Master SET SchCode = '9' || substr(SchCode, 2) WHERE Ac_Year = '2009-10'");
    // And some schools of the other years, whose remarks name their year.
    run("UPDATE Tavo2k_Master SET SchCode = '09' || substr(SchCode, 3) WHERE SchCode IN ('0300101', '0300102') AND "
        "(Ac_Year = '2010-11' OR SchCode = '0300101')");
    report::save_bytes("BlkCd,BlkName\n01,Ambagarh\n", file("Tavo2k_Block.csv"));
    const auto outcome = admin({"load", source, file("Tavo2k_Block.csv")});
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_THAT(outcome.err, testing::AllOf(HasSubstr("No school of 2009-10 lies in a block that Tavo2k_Block lists"),
                                            HasSubstr("\nSchools of 2008-09 left out of some or all tables, as their "
                                                      "block is not listed: 1.\n"),
                                            HasSubstr("\nSchools of 2010-11 left out of some or all tables, as their "
                                                      "block is not listed: 2.\n"),
                                            HasSubstr("these were not compiled: 2009-10. Once the cause is mended, "
                                                      "compile them with \"tavo-admin compile\".\nSchools whose "
                                                      "village Tavo2k_Village does not list, so that their cards lack "
                                                      "its name: 62.\nSchools that Tavo2k_School lacks, so that they "
                                                      "have no card in the older Hindi layout: 62.\n"
                                                      // 60 schools of 2009-10 and 3 of the others lost their rows
                                                      "Schools' years without a row in Tavo2k_EnrCentXam, so that "
                                                      "they have no card of the year in the older Hindi layout: "
                                                      "63.\nSchools' years without a row in Tavo2k_EnrolAge, so that "
                                                      "they have no card of the year in the older Hindi layout: "
                                                      "63.\nSchools' years without a row in Tavo2k_EnrolAge2, so that "
                                                      "they have no card of the year in the older Hindi layout: "
                                                      "63.\nSchools' years without a row in Tavo2k_Disability, so "
                                                      "that they have no card of the year in the older Hindi layout: "
                                                      "63.\n")));
    // The later format's rows of those 62 schools' years, told by the load: one of each kind, of 5 kinds, or of 4.
    for (const auto& [table, rows] : {std::pair{"Enrmedinstr", 62},
                                      {"Disability09", 62},
                                      {"Enrolment09", 310},
                                      {"Repeaters", 310},
                                      {"Examination09", 248}})
        EXPECT_THAT(outcome.err, HasSubstr(fmt::format("\nRows of Tavo2k_{} whose school Tavo2k_Master lacks for the "
                                                       "year, and which are left out or counted on codes of their "
                                                       "own: {}.\n",
                                                       table, rows)));
    EXPECT_EQ(one("SELECT BlkName FROM Tavo2k_Block WHERE BlkCd = '01'"), "Ambagarh");
    EXPECT_EQ(one("SELECT Process_Id, Ac_Year FROM Tavo2k_Process ORDER BY 1, 2"), "1 2008-09; 1 2010-11; 2 2010-11");
}

TEST_P(Admin, ALoadThatFailsAtAnyStatementLoadsNothingAndSaysSo) {
    report::save_bytes("BlkCd,BlkName\n01,Sonanagar\n", file("Tavo2k_Block.csv"));
    const auto name_of_01 = [&] { return one("SELECT BlkName FROM Tavo2k_Block WHERE BlkCd = '01'"); };
    const auto before = name_of_01();
    ASSERT_NE(before, "Sonanagar");
    // The database's own words for a missing right and for a full disk or a lost connection; a refused statement is
    // the file's fault, told as its refusal.
    const std::tuple<const char*, const char*, const char*> ways[] = {
        {"denied", "A right is missing", "permission denied"},
        {"unavailable", "database or disk is full", "terminating connection"},
        // A time limit or a cancel is the database's too, and so is the commit whose answer is lost, which a server
        // has committed all the same.
        {"cancelled", "interrupted", "canceling statement due to statement timeout"},
        {"lost", "database or disk is full", "terminating connection"},
        {"refused", "", ""}};
    for (const auto& [way, in_file, on_server_] : ways) {
        const std::string words = on_server() ? on_server_ : in_file;
        // Up to the statement after which the files are in and the compilations begin.
        for (int nth = 1;; ++nth) {
            ASSERT_LT(nth, 200) << "the load never got through";
            const auto outcome =
                admin({"load", source, file("Tavo2k_Block.csv")}, {fmt::format("TAVO_FAIL_STATEMENT={}:{}", nth, way)});
            if (outcome.exit_code == 0 || outcome.err.find("The files were loaded") != std::string::npos) {
                EXPECT_GT(nth, 2);
                EXPECT_EQ(name_of_01(), "Sonanagar") << nth;
                run(fmt::format("UPDATE Tavo2k_Block SET BlkName = '{}' WHERE BlkCd = '01'", before));
                // Once the database has failed in the first compilation, the others are not tried, to fail again.
                const auto compiling = admin({"load", source, file("Tavo2k_Block.csv")},
                                             {fmt::format("TAVO_FAIL_STATEMENT={}:{}", nth + 1, way)});
                if (way == std::string("unavailable"))
                    EXPECT_THAT(compiling.err, EndsWith("these were not compiled: 2008-09, 2009-10, 2010-11, the "
                                                        "village data of 2010-11. Once the cause is mended, compile "
                                                        "them with \"tavo-admin compile\".\n"));
                run(fmt::format("UPDATE Tavo2k_Block SET BlkName = '{}' WHERE BlkCd = '01'", before));
                break;
            }
            EXPECT_EQ(outcome.exit_code, 1) << nth;
            ASSERT_EQ(name_of_01(), before) << "statement " << nth << '\n' << outcome.err;
            EXPECT_THAT(outcome.err, EndsWith(", so none was loaded.\n")) << way << ' ' << nth;
            if (words.empty()) continue;
            EXPECT_THAT(outcome.err,
                        testing::AllOf(HasSubstr("The database failed "), HasSubstr(words), Not(HasSubstr("line ")),
                                       Not(HasSubstr("was refused")), Not(HasSubstr("lost the transaction"))))
                << way << ' ' << nth;
            EXPECT_EQ(outcome.err.find(words), outcome.err.rfind(words)) << outcome.err;
        }
        if (words.empty()) continue;
        // After a file that the table refuses, by its key, a failure is still the database's, and told once.
        report::save_bytes("SchCode,Ac_Year,SchStatus\n0100101,2011-12,0\n0100101,2011-12,1\n",
                           file("Tavo2k_Master.csv"));
        const Lines both{"load", source, file("Tavo2k_Master.csv"), file("Tavo2k_Block.csv")};
        const auto refusal = admin(both).err;
        ASSERT_THAT(refusal, EndsWith("1 of 2 files were refused, so none was loaded.\n"));
        for (int nth = 1;; ++nth) {
            ASSERT_LT(nth, 200) << "the load never got through";
            const auto outcome = admin(both, {fmt::format("TAVO_FAIL_STATEMENT={}:{}", nth, way)});
            if (outcome.err == refusal) break;
            ASSERT_EQ(name_of_01(), before) << "statement " << nth << '\n' << outcome.err;
            EXPECT_THAT(outcome.err,
                        testing::AllOf(HasSubstr("The database failed "), HasSubstr(words),
                                       Not(HasSubstr("lost the transaction")), EndsWith(", so none was loaded.\n")))
                << way << ' ' << nth;
            EXPECT_EQ(outcome.err.find(words), outcome.err.rfind(words)) << outcome.err;
        }
    }
}

/// Runs the README's recipe for real data on the files of a folder, which it loads into a new database.
class Recipe : public SampleTest {
protected:
    /// A new database: district.db in the folder, or one of its own on the server.
    std::string new_district(const std::filesystem::path& folder) const {
        static int made = 0;
        if (!on_server()) return (folder / "district.db").string();
        const auto name = fmt::format("recipe{}", ++made);
        shared_server->run("CREATE DATABASE " + name);
        return shared_server->address(name);
    }

    Outcome run_in(const std::filesystem::path& folder, const std::string& district) const {
        const auto readme = contents_of(SOURCE_DIR "/README.md");
        const auto start = readme.find("```sh\n") + 6;
        const auto recipe = std::regex_replace(readme.substr(start, readme.find("```", start) - start),
                                               std::regex("district\\.db"), "'" + district + "'");
        return Program("bash",
                       {"-c", fmt::format("cd '{}'; PATH={}/bin:$PATH\n{}", folder.string(), BUILD_DIR, recipe)})
            .finish();
    }

    /// The sample as its district enters it, one CSV file to a table: the compilation copies a school's codes into
    /// its other tables.
    std::filesystem::path entered_files() {
        const auto entered = file("entered.db").string();
        EXPECT_EQ(admin({"sample", entered, "--schools", "60", "--blocks", "3", "--years", "3"}).exit_code, 0);
        const auto sqlite = [&](const std::string& statement, const Lines& options = {}) {
            auto arguments = options;
            arguments.insert(arguments.end(), {entered, statement});
            return Program("sqlite3", arguments).finish().out;
        };
        for (const auto& emptied : runtime::split(
                 sqlite("SELECT 'UPDATE ' || m.name || ' SET ' || group_concat(c.name || ' = NULL', ', ') || ';' FROM "
                        "sqlite_schema m, pragma_table_info(m.name) c WHERE m.type = 'table' AND m.name GLOB "
                        "'Tavo2k_*' AND m.name <> 'Tavo2k_Master' AND c.name IN ('SchCat', 'SchMgt', 'SchType', "
                        "'ClCode') GROUP BY m.name"),
                 '\n'))
            sqlite(emptied);
        const auto folder = file("files");
        std::filesystem::create_directory(folder);
        for (const auto& table : tables())
            if (const auto rows = sqlite("SELECT * FROM " + table, {"-header", "-csv"}); !rows.empty())
                report::save_bytes(rows, folder / (table + ".csv"));
        return folder;
    }

    /// The input and result tables, which are the same on both databases.
    Lines tables() const {
        return runtime::split(Program("sqlite3", {file("entered.db"),
                                                  "SELECT name FROM sqlite_schema WHERE type = "
                                                  "'table' AND name GLOB 'Tavo2k*' ORDER BY 1"})
                                  .finish()
                                  .out,
                              '\n');
    }

    /// Every row of every table but the run record, each after the name of its table.
    Lines dump(const std::string& district) const {
        sql::Transaction other;
        other.ServerName = district;
        EXPECT_TRUE(other.connect()) << other.SQLErrText;
        Lines lines;
        for (const auto& table : tables())
            if (const auto rows = other.rows("SELECT * FROM " + table); table != "Tavo2k_Process" && rows)
                for (const auto& row : *rows) lines.push_back(table + " " + line_of(row));
        std::ranges::sort(lines);
        return lines;
    }

    /// The rows of a query, each as `line_of` writes it, joined by "; ".
    static std::string count_in(const std::string& district, const std::string& select) {
        sql::Transaction other;
        other.ServerName = district;
        const auto rows = other.connect() ? other.rows(select) : std::nullopt;
        if (!rows) return other.SQLErrText;
        Lines lines;
        for (const auto& row : *rows) lines.push_back(line_of(row));
        return runtime::join(lines, "; ");
    }
};
ON_BOTH_DATABASES(Recipe);

/// Replaces every match in a file.
void edit(const std::filesystem::path& file, const std::string& pattern, const std::string& by) {
    report::save_bytes(std::regex_replace(contents_of(file), std::regex(pattern), by), file);
}

TEST_P(Recipe, LoadsADistrictThatGivesTheSameResultsOnceOnly) {
    const auto files = entered_files();
    // Some programs begin a UTF-8 file with a byte-order mark, or with a line that names the separator, and leave
    // blanks around a heading or a field and a line of empty fields where a row was deleted.
    report::save_bytes("\xEF\xBB\xBF" + contents_of(files / "Tavo2k_Block.csv"), files / "Tavo2k_Block.csv");
    report::save_bytes("sep=,\r\n" + contents_of(files / "Tavo2k_Village.csv"), files / "Tavo2k_Village.csv");
    edit(files / "Tavo2k_Teacher.csv", ",Dob,", ",Dob ,");
    edit(files / "Tavo2k_Block.csv", "\n01,", "\n\"01 \",");
    edit(files / "Tavo2k_EnrolAge.csv", "\n(\\d+),2009-10,", "\n$1,\" 2009-10\t\",");
    edit(files / "Tavo2k_Teacher.csv", "\n0100101,",
         "\n\xC2\xA0"
         "0100101 ,");
    edit(files / "Tavo2k_Master.csv", "\n(0200101,[^\n]*)", "\n$1\n,,\n");
    std::filesystem::rename(files / "Tavo2k_Cluster.csv", files / "tavo2k_CLUSTER.csv");
    std::filesystem::rename(files / "Tavo2k_Panchayat.csv", files / "TAVO2K_PANCHAYAT.CSV");
    const auto district = new_district(files);
    const auto outcome = run_in(files, district);
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;

    for (const auto* each : {"2008-09", "2009-10", "2010-11"})
        for (const auto* level : {"school", "village"}) admin({"compile", source, level, each});
    const auto loaded = dump(district);
    EXPECT_TRUE(dump(source).size() > 10'000 && dump(source) == loaded);

    const auto again = run_in(files, district);
    EXPECT_EQ(again.exit_code, 1);
    EXPECT_THAT(again.err, testing::AllOf(HasSubstr("Tavo2k_Enrolment09.csv was refused: Tavo2k_Enrolment09 already "
                                                    "holds 2009-10, 2010-11, whose figures would count twice"),
                                          HasSubstr("DELETE FROM Tavo2k_Enrolment09 WHERE Ac_Year IN ('2009-10', "
                                                    "'2010-11')"),
                                          HasSubstr("none was loaded")));
    EXPECT_TRUE(dump(district) == loaded);

    // A yearly file that has lost its rows adds nothing, and is named, as are the yearly tables that got no file.
    const auto lone = file("lone");
    std::filesystem::create_directory(lone);
    for (const auto* kept : {"Tavo2k_District.csv", "Tavo2k_Block.csv", "Tavo2k_Master.csv", "Tavo2k_Vilmaster.csv"})
        std::filesystem::copy(files / kept, lone / kept);
    report::save_bytes("SchCode,Ac_Year,SlNo,Dob", lone / "Tavo2k_Teacher.csv");  // nor a line end
    // A table of one year of three, and of a year that no school has.
    std::filesystem::copy(files / "Tavo2k_EnrolAge.csv", lone / "Tavo2k_EnrolAge.csv");
    edit(lone / "Tavo2k_EnrolAge.csv", "\n[^,\n]*,[^,\n]*(2008-09|2009-10)[^,\n]*,[^\n]*", "");
    edit(lone / "Tavo2k_EnrolAge.csv", "(\n0100101),2010-11,", "$1,2011-12,");
    // As the sqlite3 shell writes a table without rows: without even its heading.
    report::save_bytes("", lone / "Tavo2k_Vilinst.csv");
    const auto heading_only = run_in(lone, new_district(lone));
    EXPECT_EQ(heading_only.exit_code, 0) << heading_only.err;
    EXPECT_THAT(heading_only.err,
                testing::AllOf(HasSubstr("These files hold no row, so they added nothing: Tavo2k_Teacher.csv, "
                                         "Tavo2k_Vilinst.csv.\nThese yearly tables hold no row, as no file gave "
                                         "them one: "),
                               HasSubstr(" Tavo2k_Teacher, "), HasSubstr(" Tavo2k_Vilinst, "),
                               Not(HasSubstr("Tavo2k_Master, ")), Not(HasSubstr("Tavo2k_Vilmaster")),
                               Not(HasSubstr("Tavo2k_Process")),
                               // Without the files of clusters and panchayats, none of the 60 schools and 21
                               // villages has its own.
                               EndsWith(".\nThese yearly tables lack years that Tavo2k_Master holds: Tavo2k_EnrolAge "
                                        "(2008-09, 2009-10).\nThese yearly tables hold years that Tavo2k_Master "
                                        "lacks, which no compilation counts: Tavo2k_EnrolAge (2011-12).\nSchools "
                                        "whose cluster Tavo2k_Cluster does not list, so that their cards lack its "
                                        "name: 60.\nSchools whose village Tavo2k_Village does not list, so that "
                                        "their cards lack its name: 60.\nSchools without a panchayat that "
                                        "Tavo2k_Panchayat lists, so that they have no card in the older Hindi layout, "
                                        "and their other cards give the name in their Panchyat: 60.\nSchools that "
                                        "Tavo2k_School lacks, so that they have no card in the older Hindi layout: "
                                        // 60 schools in each of 3 years; of 2010-11, 59 kept their ages
                                        "60.\nSchools' years without a row in Tavo2k_EnrCentXam, so that they have "
                                        "no card of the year in the older Hindi layout: 180.\nSchools' years without "
                                        "a row in Tavo2k_EnrolAge, so that they have no card of the year in the older "
                                        "Hindi layout: 121.\nSchools' years without a row in Tavo2k_EnrolAge2, so "
                                        "that they have no card of the year in the older Hindi layout: "
                                        "180.\nSchools' years without a row in Tavo2k_Disability, so that they have "
                                        "no card of the year in the older Hindi layout: 180.\nVillages without a "
                                        "cluster that Tavo2k_Cluster "
                                        "lists, so that their pre-primary facilities are left out of the table by "
                                        "cluster: 21.\n")));
}

TEST_P(Recipe, LoadsWhatOtherProgramsWriteAndRowsThatCountForNothing) {
    const auto files = entered_files();
    struct Edit {
        const char* name;
        std::string pattern, by;
    };
    const Edit edits[] = {
        // Python's csv module on Windows doubles the carriage return; a file may end in a carriage return alone.
        {"Tavo2k_BldStatus.csv", "\n", "\r\r\n"},
        {"Tavo2k_Block.csv", "\n", "\r\n"},
        {"Tavo2k_Block.csv", "\r\n$", "\r"},
        {"Tavo2k_Village.csv", "\n01001,[^\n]*", "\n01001, \"Sona, \"\"Old\"\" nagar\""},
        {"Tavo2k_VarSettings.csv", "\n$", "\n1999-00,EQP1,Old kitchen,\n"},
        {"Tavo2k_Master.csv", "\n(0100101,2008-09,(?:[^,]*,){4})0,", "\n$1 ,"},
        // Teachers without a serial number, households that do not count and children outside the count add
        // nothing, however often they stand; centres have no number, and each counts.
        {"Tavo2k_Teacher.csv", "\n(0100101,2008-09,)1,([^\n]*)", "\n$1,$2\n$1,$2"},
        {"Tavo2k_Vilhhld.csv", "\n01002,2008-09,2,[^\n]*", "$&$&"},
        {"Tavo2k_Population.csv", "\n[^,\n]*,2008-09,1,[^\n]*", "$&$&"},
        {"Tavo2k_Vilppf.csv", "\n01001,2009-10,[^\n]*", "$&$&"},
        // A separator's line in quotes, a carriage return within quotes, a file of one row without its line end, blanks
        // before a code, and a list of its codes alone.
        {"Tavo2k_Cluster.csv", "^", "\"sep=,\"\r\n"},
        {"Tavo2k_Village.csv", "\n01002,([^\n]*)", "\n01002,\"$1\r\"\r"},
        {"Tavo2k_District.csv", "\n$", ""},
        {"Tavo2k_Master.csv", "\n0100102,", "\n  0100102,"},
        {"Tavo2k_Panchayat.csv", "(^|\n)([^,\n]*),[^\n]*", "$1$2"},
    };
    for (const auto& [name, pattern, by] : edits) edit(files / name, pattern, by);
    const auto district = new_district(files);
    const auto outcome = run_in(files, district);
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    EXPECT_THAT(outcome.err, Not(HasSubstr(" lists")));
    const std::pair<const char*, const char*> figures[] = {
        {"SELECT COUNT(*) FROM Tavo2k_BldStatus WHERE VISIBLE_YN = 0 AND BldStatus_Desc = 'Private'", "1"},
        {"SELECT BlkName FROM Tavo2k_Block ORDER BY BlkCd", "Ambagarh; Kundalkot; Bhimnagar"},
        {"SELECT VilName FROM Tavo2k_Village WHERE VilCode = '01001'", "Sona, \"Old\" nagar"},
        {"SELECT VilName FROM Tavo2k_Village WHERE VilCode = '01002'", "Palanagar\r"},
        {"SELECT DistName FROM Tavo2k_District", "Meghpur"},
        {"SELECT COUNT(*) FROM Tavo2k_Master WHERE SchCode = '0100102'", "3"},
        {"SELECT COUNT(*), COUNT(PnchName) FROM Tavo2k_Panchayat", "9 0"},
        {"SELECT Var_Lbl FROM Tavo2k_VarSettings WHERE Ac_Year = '1999-00'", "Old kitchen"},
        {"SELECT SchCode FROM Tavo2k_Master WHERE SchStatus IS NULL", "0100101"},
        {"SELECT COUNT(*) FROM Tavo2k_Teacher WHERE SlNo IS NULL", "2"},
        {"SELECT COUNT(*) FROM Tavo2k_Vilhhld WHERE VilCode = '01002' AND Ac_Year = '2008-09'", "2"},
        // The sample has 5 such rows, 2 of them in 2008-09, and 2 facilities of village 01001 in 2009-10.
        {"SELECT COUNT(*) FROM Tavo2k_Population WHERE CodeId = 1", "7"},
        {"SELECT COUNT(*) FROM Tavo2k_Vilppf WHERE VilCode = '01001' AND Ac_Year = '2009-10'", "4"},
    };
    for (const auto& [select, figure] : figures) EXPECT_EQ(count_in(district, select), figure) << select;
    // The village figures of 2008-09, as the sample gives them.
    ASSERT_EQ(admin({"compile", source, "village", "2010-11"}).exit_code, 0);
    const auto summary = "SELECT * FROM Tavo2kR_Vilsummary WHERE Ac_Year = '2008-09' ORDER BY BlkCd";
    EXPECT_EQ(count_in(district, summary), count_in(source, summary));
}

TEST_P(Recipe, RefusesAFileWithAMistakeAndLoadsNoneOfThem) {
    const auto clean = entered_files();
    static constexpr auto refused = "tavo-admin: 1 of 42 files were refused, so none was loaded.\n";
    const auto dates = "is not a date; dates are written YYYY-MM-DD, as 1975-09-02 is the 2nd of September 1975";
    const auto no_district = "the database would have no district's name, which every card prints";
    struct Case {
        const char* name;
        std::string pattern, by, message, last_words = refused;
    };
    const Case cases[] = {
        {"Tavo2k_Block.csv", "BlkCd", "BlkCd) SELECT '99'; DELETE FROM Tavo2k_BldStatus; --",
         "Tavo2k_Block.csv was refused: its heading \"BlkCd) SELECT '99'; DELETE FROM Tavo2k_BldStatus; --\" is not a "
         "column of Tavo2k_Block"},
        {"Tavo2k_Village.csv", "(\n\\d+,[^\n]+)", "$1 Baz\xE1r",
         "Tavo2k_Village.csv was refused: it is not in UTF-8 (line 2, column VilName)"},
        {"Tavo2k_Master.csv", ",", ";",
         "Tavo2k_Master.csv was refused: its fields are separated by semicolons, and must be by commas"},
        {"Tavo2k_Master.csv", "^", "sep=;\n",
         "Tavo2k_Master.csv was refused: its first line, \"sep=;\", says that its fields are separated by \";\", and "
         "they must be by commas"},
        {"Tavo2k_Enrolment09.csv", "(\n([^,]*,){4})1", "$1many",
         "Tavo2k_Enrolment09.csv was refused: line 2, column CPP_B: \"many\" is not a whole number"},
        {"Tavo2k_EnrCentXam.csv", "(\n0100101,2008-09,(?:[^,]*,){6})(\\d+)", "$1$2O",
         "Tavo2k_EnrCentXam.csv was refused: line 2, column PrSec: \"5O\" is not a whole number"},
        {"Tavo2k_EnrCentXam.csv", "(\n0100101,2008-09,(?:[^,]*,){6})(\\d+)", "$1$2.0",
         "Tavo2k_EnrCentXam.csv was refused: line 2, column PrSec: \"5.0\" is not a whole number"},
        {"Tavo2k_Enrolment09.csv", "(\n[^\n]*)", "$1$1",
         "Tavo2k_Enrolment09.csv was refused: lines 2 and 3 hold the same record, which would count twice"},
        {"Tavo2k_Master.csv", "(\n0100101,2008-09,[^\n]*,)[^,\n]*", "$&$1x",
         "Tavo2k_Master.csv was refused: lines 2 and 3 have the same SchCode and Ac_Year (0100101, 2008-09), which "
         "Tavo2k_Master holds once"},
        {"Tavo2k_Block.csv", "\n01,", "\n01;",
         "Tavo2k_Block.csv was refused: line 2 does not have the heading's 2 fields, but 1"},
        {"Tavo2k_Block.csv", "BlkName", "BlkName,BlkCd", "Tavo2k_Block.csv was refused: its heading has BlkCd twice"},
        {"Tavo2k_Block.csv", "\n01,", "\n\"01,",
         "Tavo2k_Block.csv was refused: the quote that opens on line 2 is never closed"},
        // As a spreadsheet of another country writes the 2nd of September, which a server would take for the 9th
        // of February.
        {"Tavo2k_Teacher.csv", "\n((?:[^,]*,){8}[^,]*),[^,]+", "\n$1,02/09/1955",
         std::string("Tavo2k_Teacher.csv was refused: line 2, column Dob: \"02/09/1955\" ") + dates},
        {"Tavo2k_Teacher.csv", "\n(([^,]*,){9})(\\d{4})-(\\d\\d)-\\d\\d", "\n$1$3-$4-31 ", dates},
        {"Tavo2k_Teacher.csv", "\n((?:[^,]*,){9})\\d{4}-", "\n$010000-",
         "Tavo2k_Teacher.csv was refused: line 2, column Dob: \"0000-04-22\" is not a date"},
        {"Tavo2k_Teacher.csv", "\n0100101,", "\n,",
         "Tavo2k_Teacher.csv was refused: line 2 has no SchCode, which every row must have"},
        // A server gives the names of columns in small letters.
        {"Tavo2k_Teacher.csv", "SchCode,", "",
         "Tavo2k_Teacher.csv was refused: its heading lacks SchCode, which every row must have"},
        {"Tavo2k_EnrolAge.csv", ",2009-10,", ",2009/10,",
         "column Ac_Year: \"2009/10\" is not a year; a year is written like 2010-11"},
        {"Tavo2k_District.csv", "\n[^\n]+", "$&\nOtherpur,3",
         "Tavo2k_District.csv was refused: it has 2 rows, but Tavo2k_District holds one only"},
        {"Tavo2k_District.csv", "\n[^\n]+", "", "Tavo2k_District.csv was refused: " + std::string(no_district)},
        {"Tavo2k_District.csv", "\n[^\n]+", "\n,2", "Tavo2k_District.csv was refused: " + std::string(no_district)},
        {"Tavo2k_District.csv", "", "", "Tavo2k_District.csv is missing: " + std::string(no_district),
         "tavo-admin: a file is missing, so none was loaded.\n"},
        {"Tavo2k_EnrCentXam.csv", "(\n0100101,2008-09,(?:[^,]*,){6})\\d+", "$1-40",
         "Tavo2k_EnrCentXam.csv was refused: line 2, column PrSec: \"-40\" is below zero, as no count or code is"},
        {"Tavo2k_EnrCentXam.csv", "(\n0100101,2008-09,(?:[^,]*,){6})\\d+", "$1+99999999999",
         "line 2, column PrSec: \"+99999999999\" is larger than any count or code"},
        {"Tavo2k_EnrCentXam.csv", "\n0100101,2008-09,", "\n0100101,2008-10,",
         "Tavo2k_EnrCentXam.csv was refused: line 2, column Ac_Year: \"2008-10\" is not a year"},
        // A table's own key finds this repeat; its words are those of any repeat.
        {"Tavo2k_Teacher.csv", "\n0100101,2009-10,2,[^\n]*", "$&$&",
         "Tavo2k_Teacher.csv was refused: lines 257 and 258 hold the same record, which would count twice"},
        // With a line of empty fields, as a spreadsheet writes a row that was cleared, before them.
        {"Tavo2k_Teacher.csv", "\n0100101,2009-10,2,[^\n]*", "\n,,,,,,,,,,,,,,$&$&",
         "Tavo2k_Teacher.csv was refused: lines 258 and 259 hold the same record, which would count twice"},
        // Places and codes replace those of the same key, so that a second row of a key is one too many.
        {"Tavo2k_Block.csv", "\n01,[^\n]*", "$&\n01,Other",
         "Tavo2k_Block.csv was refused: lines 2 and 3 have the same BlkCd (01), which Tavo2k_Block holds once"},
        {"Tavo2k_Village.csv", "\n01002,[^\n]*", "$&\n01002,Other",
         "Tavo2k_Village.csv was refused: lines 3 and 4 have the same VilCode (01002), which Tavo2k_Village holds "
         "once"},
        {"Tavo2k_Panchayat.csv", "\n01001,[^\n]*", "$&\n01001,Other",
         "Tavo2k_Panchayat.csv was refused: lines 2 and 3 have the same PnchCd (01001)"},
        {"Tavo2k_SchMgt.csv", "\n1,[^\n]*", "$&\n1,Other,",
         "Tavo2k_SchMgt.csv was refused: lines 3 and 4 have the same SchMgt_Id (1), which Tavo2k_SchMgt holds once"},
        {"Tavo2k_VarSettings.csv", "\n2008-09,EQP1,[^\n]*", "$&\n2008-09,EQP1,Other,",
         "Tavo2k_VarSettings.csv was refused: lines 2 and 3 have the same Ac_Year and Var_Id (2008-09, EQP1), which "
         "Tavo2k_VarSettings holds once"},
        {"Tavo2k_Cluster.csv", "\n010001,[^\n]*", "$&\n010001,Other",
         "Tavo2k_Cluster.csv was refused: lines 2 and 3 have the same Cl_Code (010001), which Tavo2k_Cluster holds "
         "once"},
        {"Tavo2k_School.csv", "\n0100101,[^\n]*", "$&\n0100101,Other,01001",
         "Tavo2k_School.csv was refused: lines 2 and 3 have the same SchCode (0100101), which Tavo2k_School holds "
         "once"},
        {"Tavo2k_Settings.csv", "\n2,3", "$&\n2,4",
         "Tavo2k_Settings.csv was refused: lines 3 and 4 have the same SetId (2), which Tavo2k_Settings holds once"},
        {"Tavo2k_Supreports.csv", "\n(1,2,)\"Schools by kitchen shed\"([^\n]*)", "$&\n$1Kitchens$2",
         "Tavo2k_Supreports.csv was refused: lines 3 and 4 have the same Rep_Code and Rep_Cat (1, 2), which "
         "Tavo2k_Supreports holds once"},
        // Yearly tables whose own keys refuse a second row, and one whose rows the views would add up.
        {"Tavo2k_Vilmaster.csv", "\n01001,2008-09,010001,[^\n]*", "$&\n01001,2008-09,010001,9,9,9",
         "Tavo2k_Vilmaster.csv was refused: lines 2 and 3 have the same VilCode and Ac_Year (01001, 2008-09), which "
         "Tavo2k_Vilmaster holds once"},
        {"Tavo2k_Teacher.csv", "\n(0100101,2009-10,2,)[^\n]*", "$&\n$01,,,,,,,,,,,",
         "Tavo2k_Teacher.csv was refused: lines 257 and 258 have the same SchCode, Ac_Year and SlNo (0100101, "
         "2009-10, 2), which Tavo2k_Teacher holds once"},
        {"Tavo2k_Disability09.csv", "\n(0100101,2009-10,)\\d+([^\n]*)", "$&\n$0199$2",
         "Tavo2k_Disability09.csv was refused: lines 2 and 3 have the same SchCode and Ac_Year (0100101, 2009-10), "
         "which Tavo2k_Disability09 holds once"},
        // A habitation's children are counted once a year, and so are given once.
        {"Tavo2k_Population.csv", "\n(0100101,2008-09,2,[^,]*,)(\\d+)([^\n]*)", "$&\n$1$2$2$3",
         "Tavo2k_Population.csv was refused: lines 2 and 3 have the same BvhCode, Ac_Year and CodeId (0100101, "
         "2008-09, 2), which Tavo2k_Population holds once"},
        // Households count where HHld_YN is 1.
        {"Tavo2k_Vilhhld.csv", "\n01001,2008-09,1,[^\n]*", "$&$&",
         "Tavo2k_Vilhhld.csv was refused: lines 2 and 3 hold the same record, which would count twice"},
        {"Tavo2k_Block.csv", "\n02,", "\r02,",
         "Tavo2k_Block.csv was refused: line 2 holds a carriage return without a line feed, which some programs take "
         "for the end of a line"},
        {"Tavo2k_Vilinst.csv", "(\n[^\n]+)", "$1$1",
         "Tavo2k_Vilinst.csv was refused: lines 2 and 3 hold the same record, which would count twice"},
        {"Tavo2k_Enrolment09.csv", "\n(0100101,2010-11,1,1,)(\\d+)([^\n]*)", "$&\n$1$2$2$3",
         "have the same SchCode, Ac_Year, ItemIdGroup and CasteId (0100101, 2010-11, 1, 1), which "
         "Tavo2k_Enrolment09 holds once"},
        {"Tavo2k_Block.csv", "\n01,", "\n1,",
         "Tavo2k_Block.csv was refused: line 2, column BlkCd: \"1\" is not a code of 2 characters, such as 01; a "
         "spreadsheet drops the leading zeros of a column that is not text"},
        // Codes as a spreadsheet writes numbers, of a code's length or not, and a code that is not digits.
        {"Tavo2k_Teacher.csv", "\n0100101,2008-09,", "\n1.2E+06,2008-09,",
         "Tavo2k_Teacher.csv was refused: line 2, column SchCode: \"1.2E+06\" is not a code such as 0100101, but a "
         "number as a spreadsheet writes one where it takes the codes for numbers; make the column text, and enter "
         "its codes again"},
        {"Tavo2k_Master.csv", "(\n0100101,2008-09,[^\n]*?\"),01001,", "$1,1.00E+05,",
         "Tavo2k_Master.csv was refused: line 2, column PnchCd: \"1.00E+05\" is not a code such as 01001, but a "
         "number"},
        {"Tavo2k_Panchayat.csv", "\n01001,", "\n\"1,001\",",
         "Tavo2k_Panchayat.csv was refused: line 2, column PnchCd: \"1,001\" is not a code such as 01001, but a "
         "number"},
        {"Tavo2k_Population.csv", "\n0100101,2008-09,", "\n100101.0,2008-09,",
         "Tavo2k_Population.csv was refused: line 2, column BvhCode: \"100101.0\" is not a code such as 0100101, but "
         "a number"},
        {"Tavo2k_Vilmaster.csv", "\n01001,2008-09,010001,", "\n01001,2008-09,01000A,",
         "Tavo2k_Vilmaster.csv was refused: line 2, column Cl_Code: \"01000A\" is not a code, whose characters are "
         "digits, such as 010001"},
        {"Tavo2k_Master.csv", "(^|\n)((?:[^,\n]*,){6})[^,\n]*,", "$1$2",
         "Tavo2k_Master.csv was refused: its heading lacks SchStatus, by which the figures choose the rows they "
         "count"},
        {"Tavo2k_Master.csv", "(\n(?:[^,\n]*,){6})[^,\n]*,", "$1,",
         "Tavo2k_Master.csv was refused: SchStatus is empty on every line, but the figures choose the rows they "
         "count by it"},
        {"Tavo2k_Population.csv", "\n(0100101,2008-09,2),0(,[^\n]*)", "$&\n$1,1$2",
         "Tavo2k_Population.csv was refused: lines 2 and 3 hold the same record, which would count twice"},
        {"Tavo2k_Enrolment09.csv", "\n(0100101,2009-10,1),1,", "\n$1,,",
         "Tavo2k_Enrolment09.csv was refused: line 3 has no CasteId, which every row must have"},
        {"Tavo2k_Block.csv", "\r?\n", "\r", "Tavo2k_Block.csv was refused: its lines end in a carriage return alone"},
        {"Tavo2k_Teacher.csv", "\n", ",,\n",
         "Tavo2k_Teacher.csv was refused: field 16 of its heading is empty; delete any empty columns at its end"},
        {"Tavo2k_Block.csv", ",", "\t",
         "Tavo2k_Block.csv was refused: its fields are separated by tabs, and must be by commas"},
        {"tavo2k_BLOCK.csv", "", "", "is the file of Tavo2k_Block already",
         "tavo-admin: 1 of 43 files were refused, so none was loaded.\n"},
        {"Tavo2k_Block.csv", "", "",
         "Tavo2k_Block.csv is missing: the database would list no block, and every figure is counted by block",
         "tavo-admin: a file is missing, so none was loaded.\n"},
        // Each column by which the figures choose their rows, left out on its own.
        {"Tavo2k_Vilhhld.csv", "(^|\n)((?:[^,\n]*,){2})[^,\n]*,", "$1$2",
         "Tavo2k_Vilhhld.csv was refused: its heading lacks HHld_YN, by which the figures choose the rows"},
        {"Tavo2k_Population.csv", "(^|\n)((?:[^,\n]*,){2})[^,\n]*,", "$1$2",
         "Tavo2k_Population.csv was refused: its heading lacks CodeId, by which"},
        {"Tavo2k_Vilnfe.csv", "(^|\n)((?:[^,\n]*,){2})[^,\n]*,", "$1$2",
         "Tavo2k_Vilnfe.csv was refused: its heading lacks Nature, by which"},
        {"Tavo2k_Vilnfe.csv", "(^|\n)((?:[^,\n]*,){3})[^,\n]*,", "$1$2",
         "Tavo2k_Vilnfe.csv was refused: its heading lacks Mgt_Type, by which"},
        {"Tavo2k_Vilppf.csv", "(^|\n)((?:[^,\n]*,){2})[^,\n]*,", "$1$2",
         "Tavo2k_Vilppf.csv was refused: its heading lacks Facil_Type, by which"},
        {"Tavo2k_Teacher.csv", "(^|\n)((?:[^,\n]*,){2})[^,\n]*,", "$1$2",
         "Tavo2k_Teacher.csv was refused: its heading lacks SlNo, by which"},
        {"Tavo2k_Master.csv", "(^|\n)((?:[^,\n]*,){2})[^,\n]*,", "$1$2",
         "Tavo2k_Master.csv was refused: its heading lacks BlkCd, by which"},
        {"Tavo2k_Master.csv", "(^|\n)((?:[^,\n]*,){4})[^,\n]*,", "$1$2",
         "Tavo2k_Master.csv was refused: its heading lacks ClCode, by which"},
        {"Tavo2k_Vilmaster.csv", "(^|\n)((?:[^,\n]*,){2})[^,\n]*,", "$1$2",
         "Tavo2k_Vilmaster.csv was refused: its heading lacks Cl_Code, by which"},
        // Codes by which files are joined, without their leading zeros or with a character too many.
        {"Tavo2k_Cluster.csv", "\n010001,", "\n10001,",
         "Tavo2k_Cluster.csv was refused: line 2, column Cl_Code: \"10001\" is not a code of 6 characters, such as "
         "010001; a spreadsheet drops the leading zeros of a column that is not text"},
        {"Tavo2k_Vilmaster.csv", "\n(01001,2008-09,)0(10001,)", "\n$1$2",
         "Tavo2k_Vilmaster.csv was refused: line 2, column Cl_Code: \"10001\" is not a code of 6 characters"},
        {"Tavo2k_Master.csv", "\n(0100101,2008-09,01,01001,)0(10001,)", "\n$1$2",
         "Tavo2k_Master.csv was refused: line 2, column ClCode: \"10001\" is not a code of 6 characters"},
        {"Tavo2k_Teacher.csv", "\n0100101,", "\n01001011,",
         "Tavo2k_Teacher.csv was refused: line 2, column SchCode: \"01001011\" is not a code of 7 characters"},
        {"Tavo2k_Panchayat.csv", "\n01001,", "\n1001,",
         "Tavo2k_Panchayat.csv was refused: line 2, column PnchCd: \"1001\" is no code of Tavo2k_Master, but 01001 "
         "is; a spreadsheet drops the leading zeros of a column that is not text"},
        {"Tavo2k_Master.csv", "(\n0100102,2008-09,[^\n]*?\"),01001,", "$1,1001,",
         "Tavo2k_Master.csv was refused: line 3, column PnchCd: \"1001\" is not a code that Tavo2k_Panchayat lists, "
         "but 01001 is; a spreadsheet drops the leading zeros of a column that is not text"},
        {"Tavo2k_Population.csv", "\n0100102,2008-09,", "\n100102,2008-09,",
         "Tavo2k_Population.csv was refused: line 3, column BvhCode: \"100102\" does not begin with a block that "
         "Tavo2k_Block lists, but 0100102 would; a spreadsheet drops the leading zeros of a column that is not text"},
        // Every code of the file, so that none of its length is listed.
        {"Tavo2k_Population.csv", "\n0", "\n",
         "Tavo2k_Population.csv was refused: line 2, column BvhCode: \"100101\" does not begin with a block that "
         "Tavo2k_Block lists, but 0100101 would; a spreadsheet drops the leading zeros of a column that is not text"},
        // The same, under a heading with blanks around its names.
        {"Tavo2k_Master.csv", ",PnchCd,([\\s\\S]*?\n0100102,2008-09,[^\n]*?\"),01001,", ", PnchCd ,$1,1001,",
         "Tavo2k_Master.csv was refused: line 3, column PnchCd: \"1001\" is not a code that Tavo2k_Panchayat lists"},
        {"Tavo2k_Population.csv", "^BvhCode,([\\s\\S]*?\n)0(100102,2008-09,)", " BvhCode,$1$2",
         "Tavo2k_Population.csv was refused: line 3, column BvhCode: \"100102\" does not begin with a block"},
        {"Tavo2k_Teacher.csv", "\n0100101,", "\n \t ,",
         "Tavo2k_Teacher.csv was refused: line 2 has no SchCode, which every row must have"},
        {"Tavo2k_Village.csv", "\n01002,", std::string("\n01002,\0", 8),
         "Tavo2k_Village.csv was refused: line 3, column VilName holds a NUL character, as no text does"},
        // The line of a record, after one that spans two.
        {"Tavo2k_Block.csv", "\n01,[^\n]*\n02,", "\n01,\"Two\nlines\"\n2,",
         "Tavo2k_Block.csv was refused: line 4, column BlkCd: \"2\" is not a code of 2 characters"},
        // A control character in a message would act on the terminal.
        {"Tavo2k_Block.csv", "\n01,", "\n\u202E10,",
         "Tavo2k_Block.csv was refused: line 2, column BlkCd: \"\\u202E10\" is not a code of 2 characters"},
        {"Tavo2k_Block.csv", "BlkName", "Blk\x1B[2JName",
         "Tavo2k_Block.csv was refused: its heading \"Blk\\x1B[2JName\" is not a column of Tavo2k_Block"},
        {"Tavo2k_Block.csv", "BlkName", "Blk\u0085Name",
         "Tavo2k_Block.csv was refused: its heading \"Blk\\u0085Name\" is not a column of Tavo2k_Block"},
        // Files put one after the other, the second written in other letters or with a byte-order mark.
        {"Tavo2k_Panchayat.csv", "^[^\n]*\n", "$&$&", "Tavo2k_Panchayat.csv was refused: line 2 repeats the heading"},
        {"Tavo2k_Panchayat.csv", "\n01001,[^\n]*", "$&\n\xEF\xBB\xBF pnchcd,PNCHNAME\t",
         "Tavo2k_Panchayat.csv was refused: line 3 repeats the heading"},
        {"Tavo2k_Block.csv", "\n01,", "\n\xEF\xBB\xBF\xEF\xBB\xBF blkcd , BlkName\n01,",
         "Tavo2k_Block.csv was refused: line 2 repeats the heading"},
        // A quote that closes before its field does would drop without a word.
        {"Tavo2k_Village.csv", "\n01001,", "\n01001,\"Sona\"",
         "Tavo2k_Village.csv was refused: line 2, column VilName: its quote closes before the field ends"},
        {"Tavo2k_Master.csv", "^", "\"sep=;\"\r\n",
         "Tavo2k_Master.csv was refused: its first line, \"sep=;\", says that its fields are separated by \";\""},
        // As a program that numbers the rows in a column of its own writes them.
        {"Tavo2k_Village.csv", "(^|\n)", "$1,",
         "Tavo2k_Village.csv was refused: its first column has no name in its heading"},
        {"Tavo2k_Block.csv", ",", ",,",
         "Tavo2k_Block.csv was refused: field 2 of its heading, between BlkCd and BlkName, is empty"},
        // No record holds a megabyte: a quote that is never closed, or a line without its end, is not read on.
        {"Tavo2k_Block.csv", "\n01,", "\n\"01," + runtime::join(Lines(1 << 12, std::string(1 << 9, 'x')), "\n"),
         "Tavo2k_Block.csv was refused: the quote that opens on line 2 is not closed within a megabyte"},
        // Its line feeds count: a megabyte of them is no shorter.
        {"Tavo2k_Village.csv", "\n01001,[^\n]*", "\n01001,\"" + std::string(1 << 20, '\n') + "\"",
         "Tavo2k_Village.csv was refused: the quote that opens on line 2 is not closed within a megabyte"},
        {"Tavo2k_Village.csv", "\n01001,[^\n]*", "\n01001," + std::string(1 << 20, 'x'),
         "Tavo2k_Village.csv was refused: line 2 is longer than a megabyte, as no record is"},
    };
    for (int i = 0; const auto& [name, pattern, by, message, last_words] : cases) {
        const auto folder = file("case" + std::to_string(++i));
        std::filesystem::copy(clean, folder);
        if (pattern.empty() && exists(folder / name))
            std::filesystem::remove(folder / name);
        else if (pattern.empty())
            std::filesystem::copy(folder / "Tavo2k_Block.csv", folder / name);
        else
            edit(folder / name, pattern, by);
        const auto district = new_district(folder);
        const auto outcome = run_in(folder, district);
        EXPECT_EQ(outcome.exit_code, 1) << name;
        EXPECT_THAT(outcome.err, HasSubstr(message)) << outcome.err;
        EXPECT_THAT(outcome.err, EndsWith(last_words)) << outcome.err;
        EXPECT_EQ(outcome.out, "") << name;  // nor was any year compiled
        EXPECT_FALSE(std::ranges::any_of(outcome.err, [](unsigned char c) { return c < 0x20 && c != '\n'; }))
            << outcome.err;
        EXPECT_EQ(count_in(district,
                           "SELECT (SELECT COUNT(*) FROM Tavo2k_BldStatus), (SELECT COUNT(*) FROM Tavo2k_Block), "
                           "(SELECT COUNT(*) FROM Tavo2k_District), (SELECT COUNT(*) FROM Tavo2k_Master)"),
                  "6 0 0 0")
            << name;
    }
}

TEST_P(Recipe, LoadsRowsWhoseListLacksTheirCodeAndSaysWhatTheyLack) {
    const auto clean = entered_files();
    struct Edit {
        const char* name;
        std::string pattern, by;
    };
    struct Case {
        std::vector<Edit> edits;
        std::string words;  // of the load's last ones
    };
    // Village 01002 has two centres and a facility in 2008-09, and school 0100102 five enrolment rows in 2010-11.
    const Case cases[] = {
        {{{"Tavo2k_Vilmaster.csv", "\n01002,2008-09,[^\n]*", ""}},
         "\nNon-formal centres whose village Tavo2k_Vilmaster lacks for the year, so that they are left out of the "
         "table by cluster: 2.\nPre-primary facilities whose village Tavo2k_Vilmaster lacks for the year, so that "
         "they are left out of the table by cluster: 1.\n"},
        {{{"Tavo2k_Vilnfe.csv", "\n01002,2008-09,1,", "\n01099,2008-09,1,"}},
         "\nNon-formal centres whose village Tavo2k_Vilmaster lacks for the year, so that they are left out of the "
         "table by cluster: 1.\n"},
        {{{"Tavo2k_Enrolment09.csv", "\n0100102,2010-11,", "\n0109901,2010-11,"}},
         "\nRows of Tavo2k_Enrolment09 whose school Tavo2k_Master lacks for the year, and which are left out or "
         "counted on codes of their own: 5.\n"},
        {{{"Tavo2k_EnrCentXam.csv", "\n0100102,2010-11,[^\n]*", ""}},
         "\nSchools' years without a row in Tavo2k_EnrCentXam, so that they have no card of the year in the older "
         "Hindi layout: 1.\n"},
        {{{"Tavo2k_Vilinst.csv", "\n(01001,2008-09,)3(,[^\n]*)", "$&\n$014$2"}},
         "\nVillages with more than one row of Tavo2k_Vilinst in a year, whose rows are added together: 1.\n"},
        {{{"Tavo2k_Master.csv", "(\n0100102,2008-09,[^\n]*?\"),01001,", "$1,01009,"}},
         "\nSchools without a panchayat that Tavo2k_Panchayat lists, so that they have no card in the older Hindi "
         "layout, and their other cards give the name in their Panchyat: 1.\n"},
        // The village summary adds up each year's rows by block, for the blocks in which the village list has a
        // village that year: block 03 has 7 villages in 2008-09, with 7 rows of institutions, 9 centres, 11
        // facilities, 7 households that count and 19 habitations whose children do.
        {{{"Tavo2k_Vilmaster.csv", "\n03\\d{3},2008-09,[^\n]*", ""}},
         "\nRows of Tavo2k_Vilinst in a block where Tavo2k_Vilmaster lists no village for their year, so that the "
         "village summary leaves out their institutions: 7.\nNon-formal centres whose village Tavo2k_Vilmaster lacks "
         "for the year, so that they are left out of the table by cluster: 9.\nNon-formal centres in a block where "
         "Tavo2k_Vilmaster lists no village for their year, so that the village summary leaves them out: "
         "9.\nPre-primary facilities whose village Tavo2k_Vilmaster lacks for the year, so that they are left out of "
         "the table by cluster: 11.\nPre-primary facilities in a block where Tavo2k_Vilmaster lists no village for "
         "their year, so that the village summary leaves them out: 11.\nHouseholds in a block where Tavo2k_Vilmaster "
         "lists no village for their year, so that the village summary leaves them out: 7.\nHabitations in a block "
         "where Tavo2k_Vilmaster lists no village for their year, so that the village summary leaves out their "
         "children: 19.\n"},
        // The older card in Hindi is built on the school's row of Tavo2k_School, with the village that it names.
        {{{"Tavo2k_School.csv", "\n0100102,[^\n]*", ""}, {"Tavo2k_School.csv", "(\n0100103,[^\n]*,)01001", "$0101099"}},
         "\nSchools that Tavo2k_School lacks, so that they have no card in the older Hindi layout: 1.\nSchools of "
         "Tavo2k_School without a village that Tavo2k_Village lists, so that they have no card in the older Hindi "
         "layout: 1.\n"},
        // Village tables are compiled for the years of Tavo2k_Vilmaster, school tables for those of Tavo2k_Master,
        // and those of the later format from 2009-10 on.
        {{{"Tavo2k_Vilppf.csv", "\n01001,2009-10,", "\n01001,2011-12,"}},
         "\nThese village tables hold years that Tavo2k_Vilmaster lacks, which the village summary leaves out: "
         "Tavo2k_Vilppf (2011-12).\n"},
        {{{"Tavo2k_Enrolment09.csv", "\n[^,\n]*,2009-10,[^\n]*", ""}},
         "\nThese yearly tables lack years that Tavo2k_Master holds: Tavo2k_Enrolment09 (2009-10).\n"},
        // A habitation's code of full length whose block is not listed has lost no zero, though block 01 is listed.
        {{{"Tavo2k_Population.csv", "\n02(\\d{5},)", "\n12$1"}},
         "\nLeft out of some or all tables, as their block is not listed: 42 rows of institutions, households or "
         "children.\n"},
    };
    for (int i = 0; const auto& [edits, words] : cases) {
        const auto folder = file("told" + std::to_string(++i));
        std::filesystem::copy(clean, folder);
        for (const auto& [name, pattern, by] : edits) edit(folder / name, pattern, by);
        const auto outcome = run_in(folder, new_district(folder));
        EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
        EXPECT_THAT(outcome.err, HasSubstr(words));
        EXPECT_THAT(outcome.err, testing::AllOf(Not(HasSubstr("refused")), Not(HasSubstr(" would"))));
    }
}

TEST_P(Recipe, ChecksAFileLoadedAgainAgainstWhatTheDatabaseHolds) {
    const auto files = entered_files();
    const auto district = new_district(files);
    ASSERT_EQ(run_in(files, district).exit_code, 0);
    const auto again = file("again");
    std::filesystem::create_directory(again);
    const auto load = [&](const std::string& table, const std::string& text) {
        report::save_bytes(text, again / (table + ".csv"));
        return admin({"load", district, (again / (table + ".csv")).string()});
    };
    const auto lost_zeros = load("Tavo2k_Panchayat", "PnchCd,PnchName\n1001,Haripur New\n");
    EXPECT_EQ(lost_zeros.exit_code, 1);
    EXPECT_THAT(lost_zeros.err,
                HasSubstr("Tavo2k_Panchayat.csv was refused: line 2, column PnchCd: \"1001\" is no "
                          "code of Tavo2k_Master, but 01001 is; a spreadsheet drops the leading zeros"));
    EXPECT_EQ(count_in(district, "SELECT COUNT(*) FROM Tavo2k_Panchayat"), "9");

    const auto unknown_block = load("Tavo2k_Block", "BlkCd,BlkName\n13,Ambagarh\n");
    EXPECT_EQ(unknown_block.exit_code, 0) << unknown_block.err;
    EXPECT_THAT(unknown_block.err, EndsWith("\nBlocks that Tavo2k_Block lists, but in which no school of "
                                            "Tavo2k_Master lies, so that every school table shows them empty: 1.\n"));

    // The captions are settings, replaced as the others are.
    edit(files / "Tavo2k_VarSettings.csv", "Kitchen shed", "Kitchen room");
    std::filesystem::copy(files / "Tavo2k_VarSettings.csv", again / "Tavo2k_VarSettings.csv");
    const auto captions = admin({"load", district, (again / "Tavo2k_VarSettings.csv").string()});
    EXPECT_EQ(captions.exit_code, 0) << captions.err;
    EXPECT_EQ(count_in(district,
                       "SELECT COUNT(*), MIN(Var_Lbl) FROM Tavo2k_VarSettings WHERE Var_Id = 'EQP1' AND "
                       "Ac_Year = '2008-09'"),
              "1 Kitchen room");
}

TEST_P(Recipe, FilesOfACompiledDatabaseGiveTheSameTables) {
    const auto files = entered_files();
    const auto compiled = file("compiled");
    std::filesystem::copy(files, compiled);
    // As a compiled database exports them, every row that has a check bit carries 1.
    for (const auto& each : std::filesystem::directory_iterator(compiled)) {
        auto lines = runtime::split(contents_of(each.path()), '\n');
        const auto heading = runtime::split(lines.front(), ',');
        const auto place = std::ranges::find(heading, "ChkBit") - heading.begin();
        if (place == std::ssize(heading)) continue;
        for (std::size_t i = 1; i < lines.size(); ++i)
            lines[i] = std::regex_replace(lines[i], std::regex(fmt::format("^((?:[^,]*,){{{}}})[^,]*", place)), "$011");
        report::save_bytes(runtime::join(lines, "\n") + "\n", each.path());
    }
    const auto plain = new_district(files), marked = new_district(compiled);
    ASSERT_EQ(run_in(files, plain).exit_code, 0);
    const auto outcome = run_in(compiled, marked);
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    EXPECT_TRUE(dump(plain) == dump(marked));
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
