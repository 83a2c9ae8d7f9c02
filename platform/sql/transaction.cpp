/*
 * Carries statements to a SQLite or PostgreSQL driver and turns the `Failure` a driver throws into
 * `SQLCode`, `SQLErrText` and a false or empty result. Calls run inside `attempt`, which resets
 * those fields first; calls that change data go through `write`, which opens the database's
 * transaction on first need and sets `pending_`. `driver()` compares that flag with the database's
 * own state, so a transaction that vanished is noticed before more work is done. On the way, a
 * statement passes the `trace` hook and then a program-wide counter, which can make a chosen
 * statement fail for tests.
 */
#include "platform/sql/transaction.h"

#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <map>
#include <regex>

#include "platform/sql/rollback_segments.h"

namespace sql {
namespace {

std::string with_own_comments_opened(std::string statement, std::string_view tag) {
    const auto opening = fmt::format("/*{} ", tag);
    // Each pass erases one opening, so the search may resume at the same position and still comes
    // to an end.
    for (auto at = statement.find(opening); at != statement.npos; at = statement.find(opening, at))
        if (const auto end = statement.erase(at, opening.size()).find("*/", at); end != statement.npos)
            statement.erase(end, 2);
    return statement;
}

// A view goes to the driver as name and body: "CREATE OR REPLACE VIEW v AS SELECT 1" calls
// `replace_view` with "v" and "SELECT 1". `match_continuous` ties the pattern to the start of the
// statement, so the same words further in do not count.
void define(Driver& driver, const std::string& statement) {
    static const std::regex view(R"(\s*CREATE OR REPLACE VIEW (\w+) AS\s)", std::regex::icase);
    if (std::smatch head; std::regex_search(statement, head, view, std::regex_constants::match_continuous))
        driver.replace_view(head[1], head.suffix());
    else
        driver.execute(statement, {});
}

// Shared by all transactions of the program, hence atomic. Counting starts at 1, so an `nth` of 0
// never matches.
struct Provocation {
    std::atomic<std::int64_t> nth = 0, sent = 0;
    std::atomic<Provoked> how = Provoked::refused;
};
Provocation provocation;

// The static's initializer runs at the first connect. If it throws, the static stays uninitialized
// and the next connect reads the variable again, so a malformed value fails each connect rather
// than just the first.
void read_provocation_once() {
    [[maybe_unused]] static const bool read = [] {
        const char* given = std::getenv("TAVO_FAIL_STATEMENT");
        if (!given) return true;
        static const std::map<std::string, Provoked> ways{
            {"refused", Provoked::refused},     {"denied", Provoked::denied}, {"unavailable", Provoked::unavailable},
            {"cancelled", Provoked::cancelled}, {"lost", Provoked::lost},     {"kill", Provoked::kill}};
        std::cmatch parts;
        if (!std::regex_match(given, parts, std::regex(R"(([1-9]\d*):(\w+))")) || !ways.contains(parts[2]))
            throw Failure(
                unavailable,
                "TAVO_FAIL_STATEMENT is not of the form 7:refused, denied, unavailable, cancelled, lost or kill.");
        // This also sets the count to 0, so 1 means the first statement after this connect.
        fail_statement(std::stoll(parts[1]), ways.at(parts[2]));
        return true;
    }();
}

/// Fails as the database itself does: on the server the server raises the failure, through the driver's own path.
void provoke(Driver& driver, std::string& statement, Provoked how) {
    // SIGKILL cannot be handled: no destructor runs and no rollback is sent, as in a crash.
    if (how == Provoked::kill) ::kill(::getpid(), SIGKILL);
    const bool server = driver.tag() == "postgres";
    // The server commits, and the connection breaks before its answer comes. Any other statement's answer is lost
    // with its transaction, as when the connection breaks first.
    if (how == Provoked::lost && server && statement == "COMMIT")
        return void(statement += "; SELECT pg_terminate_backend(pg_backend_pid())");
    // From here a lost connection is treated as an unavailable database, on either kind of driver.
    if (how == Provoked::lost) how = Provoked::unavailable;
    std::smatch named;
    // Takes the first table or view named, so that the message fits the statement: "DELETE FROM
    // Tavo2k_Water" yields Tavo2k_Water. A statement such as BEGIN names none and gets the
    // fallback.
    std::regex_search(statement, named, std::regex(R"(\b(?:INTO|UPDATE|FROM|TABLE|VIEW)\s+(\w+))", std::regex::icase));
    const std::string table = named.empty() ? "Tavo2k_Settings" : named.str(1);
    if (server) {
        if (how == Provoked::unavailable) driver.execute("SELECT pg_terminate_backend(pg_backend_pid())", {});
        const auto [state, text] = how == Provoked::denied ? std::pair("42501", "permission denied for table " + table)
                                   : how == Provoked::cancelled
                                       ? std::pair("57014", std::string("canceling statement due to statement timeout"))
                                       : std::pair("42P01", fmt::format("relation \"{}\" does not exist", table));
        driver.execute(
            fmt::format("DO $$BEGIN RAISE EXCEPTION USING ERRCODE = '{}', MESSAGE = '{}'; END$$", state, text), {});
    }
    // SQLite has no server to raise the failure, so it is thrown here. The two cases that roll
    // back leave `pending_` set in the transaction object, and its next `driver()` call then
    // reports the lost transaction; the other two leave the pending work open.
    switch (how) {
        case Provoked::cancelled:
            // An interrupted write rolls the whole transaction back.
            if (driver.in_transaction()) driver.end("ROLLBACK");
            throw Failure(unavailable, "interrupted");
        case Provoked::unavailable:
            // SQLite may roll back the whole transaction when its disk is full; the harsher case is the one provoked.
            if (driver.in_transaction()) driver.end("ROLLBACK");
            throw Failure(unavailable, "database or disk is full");
        case Provoked::denied:
            throw Failure(denied,
                          "A right is missing: this user may not write to the database's file or to its "
                          "folder. (attempt to write a readonly database)");
        // Only `refused` gets this far: `lost` was changed to `unavailable`, and `kill` has ended
        // the process.
        default: throw Failure(refused, "no such table: " + table);
    }
}

}  // namespace

void fail_statement(std::int64_t nth, Provoked how) {
    provocation.how = how;
    provocation.sent = 0;
    // Stored last, so that a statement of another thread that meets the new number also finds the
    // new `how` and a restarted count.
    provocation.nth = nth;
}

std::int64_t statements_sent() {
    return provocation.sent;
}

bool is_server(std::string_view data_source) {
    return data_source.starts_with("postgresql://") || data_source.starts_with("postgres://");
}

// Leans towards yes: a single colon or at sign is enough, so even a path with a drive letter
// counts.
bool may_hold_password(const std::string& text) {
    return std::regex_search(text, std::regex("[:@]|(password|pwd) *=", std::regex::icase));
}

// Where the parent folder exists, the text is taken for a path and only its last part is tested,
// more narrowly: "a:b.db" passes as a file name, while "user:word@host" is still an address.
bool may_be_an_address(const std::string& data_source) {
    namespace fs = std::filesystem;
    // With an error code these calls do not throw; a path that cannot be resolved falls to the
    // wider test.
    std::error_code ignored;
    const auto path = fs::absolute(data_source, ignored);
    if (!fs::is_directory(path.parent_path(), ignored)) return may_hold_password(data_source);
    return std::regex_search(path.filename().string(), std::regex(":.*@|(password|pwd) *=", std::regex::icase));
}

// Dropping `rows_` at the end or on a failure closes the query, and a later call returns false
// without touching `SQLCode`. The column readers go through `rows_`, so they may be called only
// while it is there.
bool Cursor::fetch() {
    if (!rows_) return false;
    try {
        const bool found = rows_->next();
        transaction_->SQLCode = found ? success : no_more_rows;
        if (found) return true;
    } catch (const Failure& failure) {
        transaction_->fail(failure);
        failed_ = true;
    }
    rows_.reset();
    return false;
}

void Transaction::set_login(const std::string& data_source, const std::string& user, const std::string& password) {
    ServerName = data_source;
    UserID = user;
    LogID = user;
    LogPass = password;
    DBParm = "Connectstring='DSN=" + data_source + "'";
}

bool Transaction::connect(IfMissing file) {
    // The old connection goes first, so a failed connect leaves none, and work pending on it is
    // not committed.
    driver_.reset();
    pending_ = false;
    return attempt([&] {
        read_provocation_once();
        driver_ = is_server(ServerName) ? open_postgres(ServerName, LogID, LogPass)
                                        : open_sqlite(ServerName, file == IfMissing::create);
    });
}

bool Transaction::disconnect() {
    if (pending_) rollback();
    return attempt([&] {
        // Called for its check alone: without a connection it throws, and the disconnect reports
        // failure. The rollback above has cleared `pending_`, so a lost transaction does not stop
        // it.
        driver();
        driver_.reset();
    });
}

Cursor Transaction::open(std::string select, const Row& values) {
    Cursor cursor(*this);
    // The cursor shares the driver, so the connection stays open for its rows after `disconnect`
    // or a new `connect`.
    cursor.driver_ = driver_;
    cursor.failed_ = !attempt([&] { cursor.rows_ = driver().query(sent(select), values); });
    return cursor;
}

std::optional<std::vector<Row>> Transaction::rows(std::string select, const Row& values) {
    auto cursor = open(std::move(select), values);
    if (cursor.failed()) return {};
    // Read before the first fetch, because the last fetch drops the rows that know the column
    // names.
    const auto width = std::ssize(cursor.column_names());
    std::vector<Row> rows;
    while (cursor.fetch()) {
        auto& row = rows.emplace_back();
        for (int column = 0; column < width; ++column) row.push_back(cursor.value(column));
    }
    // A query that breaks off midway gives nothing, rather than a list that looks complete.
    if (cursor.failed()) return {};
    return rows;
}

std::optional<Row> Transaction::select(std::string select, const Row& values) {
    auto found = rows(std::move(select), values);
    if (!found || found->empty()) return {};
    // `rows` read to the end and left `no_more_rows` behind. When no row was found that code
    // stays, which tells an empty result from a failure.
    SQLCode = success;
    return std::move(found->front());
}

bool Transaction::execute(std::string statement, const Row& values) {
    return write(
        [&] { SQLNRows = driver().execute(with_own_comments_opened(sent(statement), driver().tag()), values); });
}

bool Transaction::insert(std::string_view table, const std::vector<std::string>& columns, std::span<const Row> rows) {
    auto target = fmt::format("{} ({})", table, fmt::join(columns, ", "));
    return write([&] {
        for (const auto& row : rows)
            if (row.size() != columns.size()) throw Failure(refused, "A row does not fit " + target + ".");
        // Without rows nothing is sent or counted, but `write` still leaves a transaction pending.
        if (!rows.empty()) driver().insert(sent(target), rows);
        SQLNRows = std::ssize(rows);
    });
}

bool Transaction::execute_immediate(std::string statement) {
    // Traced first, since the hook may change the text that decides the branch below.
    traced(statement);
    if (const auto segment = segment_to_use(statement))
        return attempt([&] {
            provoke_when_due(statement);
            require_online(driver(), *segment);
        });

    // Noted before `write`, which sets `pending_` itself. A statement that runs alone is committed
    // at once, and that COMMIT is counted as a second statement.
    const bool by_itself = !pending_;
    const bool done = write([&] {
        provoke_when_due(statement);
        if (!alter_segment(driver(), statement)) define(driver(), with_own_comments_opened(statement, driver().tag()));
    });
    return done && (!by_itself || commit());
}

bool Transaction::begin() {
    return write([&] {
        // `write` has already begun the transaction through the driver; this text serves only the
        // counter and a provoked failure.
        std::string statement = "BEGIN";
        provoke_when_due(statement);
    });
}

bool Transaction::give_way() {
    return write([&] {
        std::string statement = "BEGIN";
        provoke_when_due(statement);
        driver().give_way();
    });
}

bool Transaction::commit() {
    std::string statement = "COMMIT";
    const bool done = attempt([&] {
        // Fetched even when nothing is pending, so that a commit without a connection fails.
        auto& database = driver();
        if (pending_) database.end(sent(statement));
    });
    if (!done) {
        // Copied because `rollback` resets the fields; `fail` then puts back the reason the commit
        // failed.
        const Failure why(static_cast<Code>(SQLCode), SQLErrText);
        rollback();
        fail(why);
    }
    pending_ = false;
    return done;
}

bool Transaction::rollback() {
    // Cleared first, or `driver()` would throw for a transaction the database has already dropped,
    // and the rollback would fail with nothing to undo.
    pending_ = false;
    return attempt([&] {
        if (driver().in_transaction()) driver().end("ROLLBACK");
    });
}

std::optional<std::int64_t> Transaction::version_of_others() {
    std::optional<std::int64_t> version;
    attempt([&] { version = driver().version_of_others(); });
    return version;
}

std::optional<std::string> Transaction::now() {
    // `clock_timestamp()` moves on during a transaction, where PostgreSQL's `now()` would stand
    // still at its start.
    const auto row = select(is_server(ServerName) ? "SELECT to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS')"
                                                  : "SELECT datetime('now', 'localtime')");
    if (!row) return {};
    return row->front().text();
}

bool Transaction::attempt(const std::function<void()>& action) {
    SQLCode = success;
    SQLErrText.clear();
    SQLNRows = 0;
    try {
        action();
    } catch (const Failure& failure) {
        fail(failure);
    }
    return SQLCode == success;
}

bool Transaction::write(const std::function<void()>& action) {
    return attempt([&] {
        // Earlier work is pending, so a failure here leaves its fate to the caller.
        if (pending_) return action();
        try {
            driver().begin();
            action();
            // Set only once the action has succeeded: when the first write fails, it is rolled
            // back and nothing is pending.
            pending_ = true;
        } catch (const Failure&) {
            // Nothing else is in this transaction, so its lock need not wait for the caller's rollback.
            if (driver_ && driver_->in_transaction()) driver_->end("ROLLBACK");
            throw;
        }
    });
}

void Transaction::fail(const Failure& failure) {
    SQLCode = failure.code;
    SQLErrText = failure.what();
    // Later failures replace `SQLCode` and the text, but not this one.
    if (!first_failure_) first_failure_ = failure;
}

// After a lost transaction this keeps throwing until a rollback, a failed commit or a new connect
// clears `pending_`.
Driver& Transaction::driver() {
    if (!driver_) throw Failure(unavailable, "The transaction is not connected.");
    // Going on would let the second half of the work be committed without the first.
    if (pending_ && !driver_->in_transaction())
        throw Failure(unavailable, "The database has lost the transaction; none of its work was saved.");
    return *driver_;
}

const std::string& Transaction::traced(std::string& statement) const {
    if (trace) trace(statement);
    return statement;
}

void Transaction::provoke_when_due(std::string& statement) {
    // The test is for equality, so with `nth` at 7 the seventh statement fails and the eighth goes
    // through.
    if (++provocation.sent == provocation.nth) provoke(driver(), statement, provocation.how);
}

// The same string is traced, possibly altered by a provocation, and returned, so the driver gets
// the final text.
const std::string& Transaction::sent(std::string& statement) {
    traced(statement);
    provoke_when_due(statement);
    return statement;
}

}  // namespace sql
