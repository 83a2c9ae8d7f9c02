#pragma once

#include <functional>

#include "platform/sql/driver.h"

namespace sql {

class Transaction;

/// Whether a data source names a PostgreSQL server rather than an SQLite file.
bool is_server(std::string_view data_source);

/// For tests: how a provoked failure fails. Each does what the database does when it happens for real. A statement is
/// `cancelled` as by a time limit; after a `lost` one the connection breaks, a COMMIT on a server having committed.
enum class Provoked { refused, denied, unavailable, cancelled, lost, kill };
/// For tests: the `nth` statement sent from now on, by any transaction object of this program, fails as `how` says; 0
/// provokes nothing. TAVO_FAIL_STATEMENT=7:denied does the same, read when the program's first connection opens.
/// Counted: every open, rows, select, execute, insert, execute_immediate, begin, give_way, and a commit of pending
/// work; never a rollback or a disconnect.
void fail_statement(std::int64_t nth, Provoked how);
/// The statements counted since the last `fail_statement`.
std::int64_t statements_sent();

/// An open query. It closes when its rows run out or it is destroyed. Columns count from 0.
class Cursor {
public:
    /// Moves to the next row; `SQLCode` then tells the end of the rows from a failure.
    bool fetch();
    /// Whether the query was refused, or broke off before its last row.
    bool failed() const { return failed_; }

    /// These four read the fetched row. A text lasts until the next fetch, and is empty for null.
    Value value(int column) const { return rows_->value(column); }
    std::int64_t integer(int column, std::int64_t if_null = 0) const { return rows_->integer(column, if_null); }
    std::string_view text(int column) const { return rows_->text(column); }
    std::vector<std::string> column_names() const { return rows_->column_names(); }

private:
    friend class Transaction;
    explicit Cursor(Transaction& transaction) : transaction_(&transaction) {}

    Transaction* transaction_;
    std::shared_ptr<Driver> driver_;  // outlives the rows, even past a disconnect
    std::unique_ptr<Rows> rows_;
    bool failed_ = false;
};

/// A connection and the work pending on it.
///
/// No call throws. Each sets `SQLCode`, and `SQLErrText` when it fails; a failed statement changes nothing and leaves
/// the pending work as it was. Values are bound to `$1`, `$2` and so on. Only a write opens a transaction, so a program
/// that has nothing pending holds no lock.
class Transaction {
public:
    std::string DBMS;
    std::string ServerName;  ///< the path of a database file, or a postgresql:// address
    std::string UserID;
    std::string LogID;
    std::string LogPass;
    std::string DBParm;  ///< kept for whoever reads it; it never reaches a database

    int SQLCode = success;
    std::string SQLErrText;
    std::int64_t SQLNRows = 0;

    /// Fills the five fields from `ServerName` to `DBParm`.
    void set_login(const std::string& data_source, const std::string& user, const std::string& password);

    enum class IfMissing { refuse, create };
    /// Connects to `ServerName`; to a server as `LogID` with `LogPass`, where those are given.
    bool connect(IfMissing file = IfMissing::refuse);
    /// Pending work is discarded.
    bool disconnect();

    Cursor open(std::string select, const Row& values = {});
    /// All the rows of a short query, or nothing when it fails.
    std::optional<std::vector<Row>> rows(std::string select, const Row& values = {});
    /// The first row of a query, or nothing when it has none or fails.
    std::optional<Row> select(std::string select, const Row& values = {});

    /// Text inside /*sqlite ... */ or /*postgres ... */ counts on that database alone, here and in `execute_immediate`.
    bool execute(std::string statement, const Row& values = {});
    /// Inserts all of `rows` at one go, or none of them.
    bool insert(std::string_view table, const std::vector<std::string>& columns, std::span<const Row> rows);
    /// Runs a data-definition or rollback-segment statement. It takes effect by itself, unless other work is pending,
    /// whose fate it then shares.
    bool execute_immediate(std::string statement);

    /// Opens the transaction ahead of its first write.
    bool begin();
    /// The same, for a transaction that is to lock rows which other programs write. From now on it fails rather than
    /// wait for a lock, since the database might break a deadlock at the other program's cost.
    bool give_way();
    /// Fails, with nothing left pending, when the database refuses or has already lost the transaction.
    bool commit();
    bool rollback();
    bool pending() const { return pending_; }

    /// The date and time by the database's clock, as "YYYY-MM-DD HH:MM:SS".
    std::optional<std::string> now();

    /// Differs from the time before once another connection has committed. Nothing where the database cannot tell.
    std::optional<std::int64_t> version_of_others();

    /// The first failure since `forget_failure`, for the caller of code that tests none of its statements.
    const std::optional<Failure>& first_failure() const { return first_failure_; }
    /// Whether that failure was one after which further statements would only wait, or fail in the same way.
    bool hopeless() const { return first_failure_ && first_failure_->code == unavailable; }
    void forget_failure() { first_failure_.reset(); }

    /// Sees every statement on its way to the database, and may change it: to count them, or to provoke a refusal.
    std::function<void(std::string& statement)> trace;

private:
    friend class Cursor;

    bool attempt(const std::function<void()>& action);
    bool write(const std::function<void()>& action);
    void fail(const Failure& failure);
    Driver& driver();
    const std::string& traced(std::string& statement) const;
    /// Every counted statement passes here on its way to the database, after `traced`.
    void provoke_when_due(std::string& statement);
    const std::string& sent(std::string& statement);

    std::shared_ptr<Driver> driver_;
    bool pending_ = false;
    std::optional<Failure> first_failure_;
};

}  // namespace sql
