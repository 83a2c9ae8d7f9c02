#include "tests/support/database_test.h"

namespace {

class Sql : public DatabaseTest {
protected:
    Sql() { run("CREATE TABLE t (id INTEGER NOT NULL UNIQUE, word TEXT)"); }
    bool insert(int id) { return tran.execute("INSERT INTO t (id) VALUES ($1)", {id}); }
    std::string ids() const { return one("SELECT id FROM t ORDER BY id"); }
};
ON_BOTH_DATABASES(Sql);

TEST_P(Sql, NothingIsPermanentBeforeCommit) {
    ASSERT_TRUE(insert(1) && tran.rollback() && insert(2));
    EXPECT_EQ(ids(), "");
    ASSERT_TRUE(tran.commit() && insert(3) && tran.disconnect());
    EXPECT_EQ(ids(), "2");
    EXPECT_FALSE(insert(4));
    EXPECT_FALSE(tran.disconnect());
}

TEST_P(Sql, AFailedStatementChangesNothingAndLeavesTheTransactionUsable) {
    ASSERT_TRUE(insert(1));
    EXPECT_FALSE(tran.execute("INSERT INTO t (id) VALUES (5), (1)"));
    EXPECT_EQ(tran.SQLCode, sql::refused);
    const auto first_error = tran.SQLErrText;
    EXPECT_FALSE(tran.insert("t", {"id"}, std::vector<sql::Row>{{6}, {1}}));
    EXPECT_FALSE(tran.insert("nowhere", {"id"}, std::vector<sql::Row>{{7}}));
    EXPECT_TRUE(tran.open("SELECT * FROM nowhere").failed());
    EXPECT_THAT(tran.SQLErrText, HasSubstr("nowhere"));

    EXPECT_TRUE(tran.execute("UPDATE t SET word = 'x' WHERE id = 99"));
    EXPECT_EQ(tran.SQLNRows, 0);
    ASSERT_TRUE(insert(2) && tran.commit());
    EXPECT_EQ(ids(), "1; 2");
    EXPECT_EQ(tran.first_failure()->what(), first_error);
}

TEST_P(Sql, ValuesComeBackAsTheyWentIn) {
    const std::string awkward = "O'Neil \"a\"\t\\N\\\r\n\\.\n$1; -- विद्यालय";
    const std::vector<sql::Row> rows{{1, awkward}, {2, ""}, {3, sql::null}};
    ASSERT_TRUE(tran.insert("t", {"id", "word"}, rows));
    ASSERT_TRUE(tran.execute("INSERT INTO t (word, id) VALUES ($2, $1)", {4, awkward}));
    EXPECT_EQ(tran.rows("SELECT id, word FROM t WHERE id < 4 ORDER BY id"), rows);
    EXPECT_EQ(tran.select("SELECT SUM(n) FROM (SELECT SUM(id) AS n FROM t WHERE word = $1) s", {awkward}), sql::Row{5});
}

TEST_P(Sql, OtherStatementsCanRunWhileACursorIsOpen) {
    run("INSERT INTO t (id) VALUES (1), (2), (3)");
    EXPECT_TRUE(tran.open("SELECT id FROM t").fetch());  // dropped before its last row

    auto cursor = tran.open("SELECT id, word FROM t ORDER BY id");
    while (cursor.fetch()) {
        EXPECT_EQ(cursor.integer(1, 9), 9);
        EXPECT_TRUE(tran.execute("INSERT INTO Tavo2k_Settings VALUES ($1, 0)", {cursor.integer(0) * 10}));
    }
    EXPECT_EQ(tran.SQLCode, 100);
    ASSERT_TRUE(tran.commit());
    EXPECT_EQ(one("SELECT SetId FROM Tavo2k_Settings ORDER BY 1"), "10; 20; 30");
}

TEST_P(Sql, AQueryThatBreaksOffIsNotTakenForAShortOne) {
    run("INSERT INTO t (id) VALUES (1), (2)");
    EXPECT_FALSE(tran.rows("SELECT abs(1 - id - 9223372036854775807) FROM t ORDER BY id"));  // overflows on row 2
    EXPECT_EQ(tran.SQLCode, sql::refused);
}

TEST_P(Sql, ALockIsWaitedForAndThenReportedButAnIdleProgramHoldsNone) {
    ASSERT_TRUE(tran.rows("SELECT * FROM t"));
    ASSERT_FALSE(tran.execute("INSERT INTO t (id) VALUES (NULL)"));
    auto other = connection();
    ASSERT_TRUE(other.execute("ALTER TABLE t ADD COLUMN more INTEGER"));

    EXPECT_FALSE(insert(1));
    EXPECT_EQ(tran.SQLCode, sql::unavailable);
    other.rollback();
    EXPECT_TRUE(insert(1) && tran.commit());
}

TEST_P(Sql, CommitFailsWhenTheDatabaseHasLostTheTransaction) {
    ASSERT_TRUE(insert(1));
    if (on_server())
        query(fmt::format("SELECT pg_terminate_backend({}, 5000)",
                          tran.select("SELECT pg_backend_pid()")->front().text()));
    else
        tran.execute("INSERT OR ROLLBACK INTO t (id) VALUES (1)");

    EXPECT_FALSE(insert(2));
    EXPECT_THAT(tran.SQLErrText, HasSubstr(on_server() ? "has been lost. Quit the program" : "lost the transaction"));
    EXPECT_FALSE(tran.commit());
    EXPECT_EQ(tran.SQLCode, sql::unavailable);
    EXPECT_EQ(ids(), "");
    EXPECT_TRUE(tran.disconnect());
}

TEST_P(Sql, AProvokedFailureLooksLikeTheRealOne) {
    struct Case {
        sql::Provoked how;
        int code;
        const char* text;
        const char* left;  // what a commit then saves
    };
    const bool server = on_server();
    const Case cases[] = {
        {sql::Provoked::refused, sql::refused, server ? "relation \"t\" does not exist" : "no such table: t", "1; 2"},
        {sql::Provoked::denied, sql::denied, server ? "(permission denied for table t)" : "A right is missing", "1; 2"},
        {sql::Provoked::unavailable, sql::unavailable, server ? "has been lost" : "full", ""},
        // A time limit is no fault of the statement; an interrupted write undoes the whole of a file's transaction.
        {sql::Provoked::cancelled, sql::unavailable, server ? "statement timeout" : "interrupted",
         server ? "1; 2" : ""},
        {sql::Provoked::lost, sql::unavailable, server ? "has been lost" : "full", ""},
    };
    for (const auto& [how, code, text, left] : cases) {
        run("DELETE FROM t");
        ASSERT_TRUE(tran.connect());
        ASSERT_TRUE(insert(1) && tran.select("SELECT id FROM t"));
        sql::fail_statement(2, how);
        ASSERT_TRUE(insert(2));
        EXPECT_FALSE(tran.execute("INSERT INTO t (id) VALUES (3)"));
        EXPECT_EQ(tran.SQLCode, code);
        EXPECT_THAT(tran.SQLErrText, HasSubstr(text));
        EXPECT_EQ(sql::statements_sent(), 2);
        EXPECT_EQ(tran.commit(), *left != 0);
        EXPECT_EQ(ids(), left);
        sql::fail_statement(0, how);
    }

    // A failed commit saves nothing; the count includes an explicit begin.
    ASSERT_TRUE(tran.connect());
    sql::fail_statement(3, sql::Provoked::denied);
    ASSERT_TRUE(tran.begin() && insert(4));
    EXPECT_FALSE(tran.commit());
    EXPECT_EQ(tran.SQLCode, sql::denied);
    EXPECT_FALSE(tran.pending());
    EXPECT_EQ(ids(), "");

    // A server that committed before the connection broke is asked on a new connection, which serves from then on.
    sql::fail_statement(2, sql::Provoked::lost);
    ASSERT_TRUE(insert(5));
    EXPECT_EQ(tran.commit(), server) << tran.SQLErrText;
    EXPECT_EQ(ids(), server ? "5" : "");
    EXPECT_TRUE(insert(6) && tran.commit());
    EXPECT_EQ(ids(), server ? "5; 6" : "6");
    sql::fail_statement(0, sql::Provoked::refused);
}

TEST_P(Sql, AProvokedKillEndsTheProgramOnTheSpot) {
    ASSERT_TRUE(insert(1));
    EXPECT_EXIT(
        {
            sql::fail_statement(1, sql::Provoked::kill);
            insert(2);
            std::exit(0);
        },
        testing::KilledBySignal(SIGKILL), "");
}

TEST_P(Sql, AViewTakesEffectByItselfAndARefusedOneKeepsItsDefinition) {
    ASSERT_TRUE(tran.execute_immediate("CREATE OR REPLACE VIEW v AS SELECT 1 AS a"));
    ASSERT_TRUE(tran.execute_immediate("CREATE OR REPLACE VIEW v AS SELECT 'x' AS b, 2 AS c"));
    EXPECT_FALSE(tran.execute_immediate("CREATE OR REPLACE VIEW v AS SELECT missing FROM t"));
    EXPECT_FALSE(tran.execute_immediate("CREATE OR REPLACE VIEW v AS SELECT 1 FROM nowhere"));
    EXPECT_FALSE(tran.pending());
    EXPECT_EQ(one("SELECT * FROM v"), "x 2");
}

TEST_P(Sql, RollbackSegmentStatementsAreCheckedAndRecorded) {
    const std::pair<const char*, bool> statements[] = {
        {"Alter Public Rollback Segment RB1 Storage ( Minextents 5 )", true},
        {"Alter Public Rollback Segment RB1 Storage ( Minextents 0 )", false},
        {"Alter Public Rollback Segment RB1 Storage ( Maxextents 4 )", false},
        {"Alter Public Rollback Segment RB1 Storage ( Maxextents 99999999999999999 )", false},
        {"Alter Public Rollback Segment RB1 Storage ( Maxextents UNLIMITED )", true},
        {"Alter Rollback Segment NONE Online", false},
        {"Set transaction use rollback segment RB1", true},
        {"Alter Rollback Segment RB1 Offline", true},
        {"SET TRANSACTION USE ROLLBACK SEGMENT RB1", false},
    };
    for (const auto& [statement, accepted] : statements) {
        EXPECT_EQ(tran.execute_immediate(statement), accepted) << statement;
        EXPECT_FALSE(tran.pending());
    }
    EXPECT_EQ(one("SELECT * FROM Dba_Rollback_Segs WHERE Segment_Name = 'RB1'"),
              "RB1 ROLLBACK_DATA 5 2147483645 OFFLINE");
}

TEST_P(Sql, ADataSourceCannotCarryOptionsAndAPasswordIsNotRepeated) {
    const Lines refused = on_server() ? Lines{source + "&options=-csearch_path%3Dx",
                                              "postgresql://u:secret@[bad/db",
                                              "postgresql://u:secret@%2Fnowhere/db",
                                              "postgresql://u:a@secret@host/db",
                                              "postgresql://u:secret/a@host/db",
                                              "postgresql://u:secret/db",
                                              "postgresql:///u:secret"}
                                      : Lines{"file:" + file("new.db").string() + "?mode=rwc",
                                              ":memory:",
                                              "",
                                              "postgre://u:secret@host/db",
                                              "postgresql:/u:secret@host",
                                              "u:secret@host/db",
                                              "u/secret@host",
                                              "host=a password=secret"};
    for (const auto& data_source : refused) {
        tran.set_login(data_source, "", "");
        EXPECT_FALSE(tran.connect()) << data_source;
        EXPECT_THAT(tran.SQLErrText, Not(HasSubstr("secret")));
    }
    EXPECT_FALSE(exists(file("new.db")));
    if (!on_server()) return;
    tran.set_login(source, "nobody user=tavo", "");
    EXPECT_FALSE(tran.connect());
}

TEST_P(Sql, TheSchemaKeepsEachColumnToItsKindAndEachResultRowSingle) {
    add_blocks();
    ASSERT_TRUE(tran.execute("INSERT INTO Tavo2kR_VilNfebyblk (Ac_Year, BlkCd) VALUES ('2010-11', '01')"));
    for (const auto* statement : {
             "INSERT INTO Tavo2k_Master (SchCode, Ac_Year, ClRooms) VALUES ('0100101', '2010-11', 'many')",
             "INSERT INTO Tavo2k_Teacher (SchCode, Ac_Year, Dob) VALUES ('0100101', '2010-11', '1980-02-30')",
             "INSERT INTO Tavo2k_Teacher (SchCode, Ac_Year, Dob) VALUES ('0100101', '2010-11', 'unknown')",
             "INSERT INTO Tavo2kR_VilNfebyblk (Ac_Year, BlkCd) VALUES ('2010-11', '01')",
             "INSERT INTO Tavo2k_District VALUES ('Another', 5)",
         })
        EXPECT_FALSE(tran.execute(statement)) << statement;
}

}  // namespace
