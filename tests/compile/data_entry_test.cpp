/*
 * Edits the database from a second connection while a compilation runs, and checks that no edit is
 * lost and none is refused. `Clerk` holds a libpq or SQLite connection of its own. `DataEntry` is
 * both the test fixture and the `compile::Display` that the run reports to, so a test sets
 * `on_status` to act at a chosen moment of the run. Afterwards an ordinary run has to catch up
 * with the edits, which is proved by a re-compilation that changes nothing more.
 */
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <future>
#include <random>
#include <thread>

#include "compile/roads.h"
#include "tests/support/database_test.h"

namespace {

using namespace std::chrono_literals;

const std::string its_rows = " WHERE SchCode = '0100103' AND Ac_Year = '2010-11'";
// The zero in ChkBit is what tells the next ordinary run that the school has changed.
const std::string recode_school = "UPDATE Tavo2k_Master SET SchCat = 2, SchMgt = 5, ChkBit = 0" + its_rows;

/// Data entry is another program, which does not take turns with this one.
class Clerk {
public:
    explicit Clerk(const std::string& source) {
        if (sql::is_server(source)) {
            server_ = PQconnectdb(source.c_str());
        } else {
            sqlite3_open(source.c_str(), &file_);
            // While a run writes to the file, an edit waits up to 60,000 ms for its turn. With
            // SQLite's default of no waiting it would be refused at once.
            sqlite3_busy_timeout(file_, 60'000);
        }
    }
    Clerk(const Clerk&) = delete;
    ~Clerk() {
        // Only one of the two was opened; both calls do nothing when given a null pointer.
        PQfinish(server_);
        sqlite3_close(file_);
    }

    /// Returns the database's complaint, if it has one.
    std::string operator()(const std::string& statements) const {
        if (file_)
            return sqlite3_exec(file_, statements.c_str(), nullptr, nullptr, nullptr) ? sqlite3_errmsg(file_) : "";
        // Several statements may go in one string, and PostgreSQL skips those after the first that
        // fails. The result can be dropped unread, since the connection keeps the message, which
        // is empty after a success.
        PQclear(PQexec(server_, statements.c_str()));
        return PQerrorMessage(server_);
    }

private:
    PGconn* server_ = nullptr;
    sqlite3* file_ = nullptr;
};

class DataEntry : public SampleTest, compile::Display {
protected:
    bool compile(bool recompile = false) {
        const bool complete = compile::school_road(*this, year, recompile);
        last_box = user.take().back();
        return complete;
    }

    // An ordinary run takes up changed schools only and a re-compilation takes up the others too,
    // so equal tables mean that the ordinary run missed nothing. The hook is cleared first, or the
    // test's edit would strike again in these two runs.
    void expect_next_run_to_equal_a_recompile() {
        on_status = [](const std::string&) {};
        ASSERT_TRUE(compile());
        const auto after_ordinary_run = everything();
        ASSERT_TRUE(compile(true));
        // Comparing inside EXPECT_TRUE names the table that differs without printing its rows.
        for (const auto& [table, rows] : everything()) EXPECT_TRUE(rows == after_ordinary_run.at(table)) << table;
    }

    Clerk clerk{source};
    std::function<void(const std::string&)> on_status = [](const std::string&) {};
    std::string last_box;

private:
    void set_status(const std::string& text) override { on_status(text); }
    void add_step(const std::string&) override {}

    std::map<std::string, Lines> everything() const {
        std::map<std::string, Lines> tables;
        for (const auto& table :
             runtime::names("Tavo2k_{Master,Teacher,EnrolAge,EnrolAge2,EnrCentXam,Incentives,Disability} "
                            "Tavo2kR_{RepByMgtCat,EnrByCat,SelIndicator,TchProf}"))
            tables[table] = all_of(table);
        return tables;
    }
};
ON_BOTH_DATABASES(DataEntry);

TEST_P(DataEntry, WhateverIsEditedInMidRunTheNextRunCatchesUp) {
    for (const auto& edit : {
             recode_school,
             "UPDATE Tavo2k_Master SET SchMgt = NULL, ChkBit = 0" + its_rows,
             "UPDATE Tavo2k_Master SET ClsTent = 40, ChkBit = 0" + its_rows,
             std::string(
                 "INSERT INTO Tavo2k_Teacher (SchCode, Ac_Year, SlNo, ChkBit) VALUES ('0100103', '2010-11', 99, 0)"),
         }) {
        SCOPED_TRACE(edit);
        // A file has one writer at a time, which in mid-run is the run itself.
        on_status = [&](const std::string& status) {
            if (on_server() && status == "Aggregating values...") EXPECT_EQ(clerk(edit), "");
            if (!on_server() && status == "Compiling data for Year : " + year) run(edit);
        };
        ASSERT_TRUE(compile());
        // A run that an edit overtakes still returns true. The edited school has its bit at 0
        // again and is counted in the last box.
        EXPECT_THAT(last_box, EndsWith("which need another compilation: 1."));
        expect_next_run_to_equal_a_recompile();
    }
}

TEST_P(DataEntry, TheCompilationPassesOverWhatAClerkHolds) {
    if (!on_server()) return;  // a file has one writer at a time
    ASSERT_EQ(clerk("BEGIN; " + recode_school), "");
    ASSERT_TRUE(compile());
    ASSERT_EQ(clerk("COMMIT"), "");
    expect_next_run_to_equal_a_recompile();

    run("UPDATE Tavo2k_Master SET SchMgt = 3, ChkBit = 0" + its_rows);
    // Now a teacher row is held and not the school's own, yet it is the school that has to be
    // reported as left over.
    ASSERT_EQ(clerk("BEGIN; UPDATE Tavo2k_Teacher SET Sex = 2" + its_rows), "");
    ASSERT_TRUE(compile());
    EXPECT_THAT(last_box, EndsWith("which need another compilation: 1."));
    ASSERT_EQ(clerk("ROLLBACK"), "");
    expect_next_run_to_equal_a_recompile();

    // Re-compile cannot leave its mark on a school that is held, and so tries again.
    run("UPDATE Tavo2k_Teacher SET SchMgt = 6" + its_rows);
    ASSERT_EQ(clerk("BEGIN; UPDATE Tavo2k_Master SET WorkDays = 1" + its_rows), "");
    int tries = 0;
    on_status = [&](const std::string& status) {
        if (status.starts_with("Updating School (Bit) 1 ") && ++tries == 3) clerk("ROLLBACK");
    };
    ASSERT_TRUE(compile(true));
    // The school was given 3 above. The 6 went into the teacher rows without clearing a check bit,
    // so it takes a re-compilation to replace it.
    EXPECT_EQ(one("SELECT DISTINCT SchMgt FROM Tavo2k_Teacher" + its_rows), "3");
}

TEST_P(DataEntry, AClerkIsNeverTheOneWhoLosesInADeadlock) {
    if (!on_server()) return;
    ASSERT_TRUE(compile());
    for (const std::string hold : {"UPDATE Tavo2k_Teacher SET Sex = 2", "UPDATE Tavo2k_Process SET Data_Modified = 1",
                                   "LOCK TABLE Tavo2k_Population"}) {
        run("UPDATE Tavo2k_Master SET SchMgt = 10 - SchMgt, ClsTent = ClRooms + 1, ChkBit = 0" + its_rows);
        ASSERT_EQ(clerk("BEGIN; " + hold), "");
        // The school is saved once the run has waited beyond its own look for a deadlock, or has ended.
        std::atomic<bool> ended = false;
        auto complaint = std::async([&] {
            // PostgreSQL cancels the session whose own check finds the deadlock, and by default
            // checks after one second of waiting. A wait older than 1.2 s is past that, so the
            // clerk, who asks for the row only now, would be the one to find it unless the run
            // gives way.
            while (!ended && one("SELECT 1 FROM pg_locks WHERE waitstart < now() - interval '1.2 s'").empty())
                std::this_thread::sleep_for(20ms);
            return clerk(recode_school + "; COMMIT");
        });
        // The result is not checked, as the run may have to give way here.
        compile();
        ended = true;
        EXPECT_EQ(complaint.get(), "") << hold;
    }
}

TEST_P(DataEntry, NoEditOfAStreamBesideRepeatedRunsIsLostOrRefused) {
    const auto schools = query("SELECT SchCode FROM Tavo2k_School");
    std::atomic<bool> ended = false;
    auto complaint = std::async([&] {
        std::minstd_rand dice;
        int teachers = 0;
        // Codes, a school's rooms and a class's pupils, each of which a run works out or copies before it marks.
        const char* const columns[] = {"Master SET SchMgt", "Master SET ClsTent", "Teacher SET SchCat",
                                       "EnrolAge SET SchMgt", "EnrCentXam SET C1GB"};
        const auto edit = [&] {
            const auto& school = schools[dice() % schools.size()];
            const auto column = dice() % (std::size(columns) + 1);
            if (column == std::size(columns))  // a new teacher, who has no copies yet
                return fmt::format(
                    "INSERT INTO Tavo2k_Teacher (SchCode, Ac_Year, SlNo, Sex, ChkBit) "
                    "VALUES ('{}', '2010-11', {}, {}, 0);",
                    school, 100 + ++teachers, dice() % 2 + 1);
            // The first column and a 0 give "UPDATE Tavo2k_Master SET SchMgt = NULLIF(0, 0),
            // ChkBit = 0", which empties the code; 1 to 4 are stored as they are.
            return fmt::format(
                "UPDATE Tavo2k_{} = NULLIF({}, 0), ChkBit = 0 WHERE Ac_Year = '2010-11' AND SchCode = '{}';",
                columns[column], dice() % 5, school);
        };
        std::string refusal;
        for (; !ended && refusal.empty(); std::this_thread::sleep_for(on_server() ? 1ms : 5ms))
            refusal = clerk("BEGIN;" + edit() + edit() + "COMMIT");
        return refusal;
    });
    // A file has one writer at a time, and the clerk gets in only where a run pauses between its steps.
    on_status = [](const std::string&) { std::this_thread::sleep_for(2ms); };
    for (int round = 0; round < 4; ++round) EXPECT_TRUE(compile(round == 1)) << last_box;
    ended = true;
    EXPECT_EQ(complaint.get(), "");
    expect_next_run_to_equal_a_recompile();
}

}  // namespace
