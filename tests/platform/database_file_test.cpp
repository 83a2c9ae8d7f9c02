/*
 * Works on one SQLite database file from two sides, through the test's own connection and through
 * separate sqlite3 processes, and checks locks, journal modes, permissions, a full disk and saving
 * over the file. The fixture gives the view from outside, a committed insert, a row count and a
 * listing of the folder. The steps within a test build on each other: a count expected late in a
 * test includes the rows put in by both sides before it.
 */
#include <QDir>

#include "platform/report/files.h"
#include "tests/support/database_test.h"

namespace {

namespace fs = std::filesystem;

class DatabaseFile : public DatabaseTest {
protected:
    // Error text is appended to the output, so a statement that fails, for instance on a lock,
    // spoils the comparison and shows its reason.
    std::string from_outside(const std::string& statement) const {
        const auto outcome = Program("sqlite3", {source, statement}).finish();
        return outcome.out + outcome.err;
    }

    // The commit is tried only after a successful insert, and false stands for a failure of
    // either.
    bool add_block(const char* code) {
        return tran.execute("INSERT INTO Tavo2k_Block (BlkCd) VALUES ($1)", {code}) && tran.commit();
    }
    // A failed query yields its error text in place of the number, so a comparison with "3" fails
    // and says why.
    std::string blocks() {
        const auto count = tran.select("SELECT COUNT(*) FROM Tavo2k_Block");
        return count ? count->front().text() : tran.SQLErrText;
    }
    // The names are joined by blanks, so a result of just "district.db" also shows that no -wal,
    // -shm or -journal file stands beside it.
    auto files() const { return QDir(file("").c_str()).entryList(QDir::Files).join(' ').toStdString(); }
};
ON_SQLITE(DatabaseFile);

TEST_P(DatabaseFile, OpeningAndClosingItElsewhereInTheProgramCostsNoLock) {
    EXPECT_EQ(from_outside("PRAGMA journal_mode"), "delete\n");
    ASSERT_EQ(from_outside("PRAGMA journal_mode = WAL"), "wal\n");
    ASSERT_TRUE(add_block("01"));
    // Under POSIX, closing any descriptor of a file drops the fcntl locks that the whole process
    // holds on it, SQLite's among them. The writes from both sides that follow would suffer from a
    // lost lock.
    contents_of(source);  // as a file dialog does
    from_outside("SELECT * FROM Tavo2k_Block");
    ASSERT_TRUE(add_block("02"));
    // Two rows from this program and one from outside make 3.
    EXPECT_EQ(from_outside("INSERT INTO Tavo2k_Block (BlkCd) VALUES ('03'); SELECT COUNT(*) FROM Tavo2k_Block"), "3\n");
    EXPECT_EQ(blocks(), "3");

    EXPECT_EQ(admin({"init", source}).exit_code, 0);
    EXPECT_EQ(from_outside("PRAGMA integrity_check; PRAGMA journal_mode"), "ok\ndelete\n");
}

TEST_P(DatabaseFile, AFileInWalModeIsTakenOutOfItOnceNoOtherProgramHasItOpen) {
    ASSERT_EQ(from_outside("PRAGMA journal_mode = WAL; INSERT INTO Tavo2k_Block (BlkCd) VALUES ('01')"), "wal\n");
    Program other("sqlite3", {source});
    other.write("SELECT COUNT(*) FROM Tavo2k_Block;\n");
    // Waiting for the answer makes sure that the other process has really read the database. Its
    // input stays open, so it keeps the file open too.
    ASSERT_TRUE(other.waitForReadyRead());
    ASSERT_TRUE(tran.connect());
    ASSERT_TRUE(add_block("02"));
    contents_of(source);  // as a file dialog does
    EXPECT_EQ(from_outside("INSERT INTO Tavo2k_Block (BlkCd) VALUES ('03'); PRAGMA journal_mode"), "wal\n");
    EXPECT_EQ(blocks(), "3");

    // The end of its input makes the sqlite3 shell quit, so from here on this program is alone
    // with the file.
    other.closeWriteChannel();
    other.finish();
    ASSERT_TRUE(add_block("04"));
    EXPECT_EQ(files(), "district.db");
    // Rows 01 and 03 came from outside, 02 and 04 from this connection.
    EXPECT_EQ(from_outside("PRAGMA journal_mode; SELECT COUNT(*) FROM Tavo2k_Block"), "delete\n4\n");
}

TEST_P(DatabaseFile, AReaderNeedsNoWritePermissionAndLeavesNothingBehind) {
    ASSERT_TRUE(add_block("01"));
    for (const std::string mode : {"delete", "wal"}) {
        ASSERT_EQ(from_outside("PRAGMA journal_mode = " + mode), mode + "\n");
        for (const bool may_write_folder : {false, true}) {
            // Lasts for one round only, since the next journal mode has to be set by someone who
            // may write.
            const AsReader reader(source, may_write_folder);
            ASSERT_TRUE(tran.connect()) << tran.SQLErrText;
            EXPECT_EQ(blocks(), "1");
            // The insert has to fail in each round, which is also why the count stays at 1.
            EXPECT_FALSE(add_block("02"));
            EXPECT_EQ(files(), "district.db") << mode;
        }
    }
}

TEST_P(DatabaseFile, AReaderSeesAllOfAWritersWorkOrIsToldToTryAgain) {
    from_outside("PRAGMA journal_mode = WAL; INSERT INTO Tavo2k_Block (BlkCd) VALUES ('01')");
    // Optional, so that the reader's role can be dropped and taken up again in the middle of the
    // test.
    std::optional<AsReader> reader(std::in_place, source, true);
    ASSERT_TRUE(tran.connect());
    auto cursor = tran.open("SELECT BlkCd FROM Tavo2k_Block");
    reader.reset();
    // The file changes after the cursor was opened and before its rows are fetched. The loop below
    // stops on false, which could pass for the end of the rows, so the error text is what tells
    // the two apart.
    from_outside("INSERT INTO Tavo2k_Block (BlkCd) VALUES ('02')");
    while (cursor.fetch()) continue;
    EXPECT_THAT(tran.SQLErrText, HasSubstr("Try again"));

    // This one's row is only in the log as long as it runs.
    Program writer("sqlite3", {source});
    writer.write("INSERT INTO Tavo2k_Block (BlkCd) VALUES ('03'); SELECT 'done';\n");
    // The shell runs its statements in order, so once "done" arrives the insert before it is
    // finished.
    ASSERT_TRUE(writer.waitForReadyRead());
    reader.emplace(source, true);
    EXPECT_EQ(blocks(), "3");
    reader.reset();
    writer.closeWriteChannel();
    writer.finish();
}

TEST_P(DatabaseFile, AWriteThatFailsOnTheDiskIsUndoneInTheFileOrSaidToStandBesideIt) {
    run("CREATE TABLE t (id INTEGER PRIMARY KEY, word TEXT)");
    // Each word is its own id padded to 300 characters, so a later query can work out from the id
    // whether a row is unchanged. The 4000 rows take more than 1.2 MB.
    run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) INSERT INTO t SELECT i, "
        "printf('%300d', i) FROM n");
    const auto whole = contents_of(source);
    const auto size = static_cast<long>(whole.size());
    const auto journal = source + "-journal";
    // With a cache of a few pages the change goes into the file long before the commit; there the disk fills up.
    // New rows go beyond the file's end, and undoing them only puts its pages back. The changed rows of its last part
    // lie beyond the limit, where their old pages cannot be put back either.
    const struct {
        // The limit in bytes. New rows need over 1.2 MB and run out after 100'000; the update
        // rewrites the later half of the rows, which reaches into the last 300'000.
        long room;
        const char* change;
        // Whether the rollback can restore the file by itself. If not, the journal has to stay, as
        // it holds the old pages.
        bool undone;
    } cases[] = {
        {size + 100'000, "INSERT INTO t SELECT id + 4000, word FROM t", true},
        {size - 300'000, "UPDATE t SET word = upper(word) || 'x' WHERE id > 2000", false},
    };
    for (const auto& [room, change, undone] : cases) {
        {
            const FullDisk full(room);
            ASSERT_TRUE(tran.execute("PRAGMA cache_size = 8"));
            EXPECT_FALSE(tran.execute(change));
            EXPECT_EQ(tran.SQLCode, sql::unavailable);
            // Copied before the rollback, so that the text checked below is that of the failed
            // change.
            const auto words = tran.SQLErrText;
            tran.rollback();
            EXPECT_EQ(fs::exists(journal), !undone) << change;
            if (undone) EXPECT_TRUE(contents_of(source) == whole) << change;
            EXPECT_EQ(words.find("lies unfinished beside the database's file") == std::string::npos, undone) << words;
        }
        // The next one who may write undoes what is left.
        EXPECT_EQ(one("SELECT COUNT(*) FROM t WHERE word = printf('%300d', id)"), "4000");
        // SQLite plays a leftover journal back into the file at the next access, so the count
        // above already saw the restored rows.
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_TRUE(contents_of(source) == whole) << change;
    }
}

TEST_P(DatabaseFile, NothingIsSavedOverIt) {
    fs::create_symlink(source, file("soft.pdf"));
    // A hard link has no target to follow; only the device and inode numbers show that it is the
    // same file.
    fs::create_hard_link(source, file("hard.csv"));
    for (const auto* name : {"district.db", "soft.pdf", "hard.csv"})
        EXPECT_THROW(report::save_bytes("a report", file(name)), runtime::Error) << name;
    EXPECT_EQ(from_outside("PRAGMA integrity_check"), "ok\n");
}

}  // namespace
