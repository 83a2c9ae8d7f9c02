#pragma once

#include <chrono>
#include <memory>
#include <span>
#include <stdexcept>

#include "platform/sql/value.h"

namespace sql {

/// The values of `SQLCode`.
enum Code {
    success = 0,
    no_more_rows = 100,
    refused = -1,      ///< this statement is wrong or not allowed; others may well succeed
    unavailable = -2,  ///< no work can be done: no connection, a lock that does not clear, a full or read-only disk
    denied = -3,       ///< the user lacks a right
};

/// Thrown by the drivers, and caught by the transaction object.
struct Failure : std::runtime_error {
    Failure(Code code, const std::string& text) : std::runtime_error(text), code(code) {}
    Code code;
    bool outcome_unknown = false;  ///< of a commit: the database may have saved the work or not
};

inline constexpr std::chrono::milliseconds lock_patience{5000};

/// The rows of a query, delivered one at a time.
class Rows {
public:
    virtual ~Rows() = default;
    virtual bool next() = 0;
    virtual std::vector<std::string> column_names() const = 0;
    virtual Value value(int column) const = 0;
    virtual std::int64_t integer(int column, std::int64_t if_null) const = 0;
    virtual std::string_view text(int column) const = 0;
};

/// What differs between the two databases. A call that throws has changed nothing.
class Driver {
public:
    virtual ~Driver() = default;
    /// The word that marks a comment as meant for this database.
    virtual std::string_view tag() const = 0;

    /// Starts a transaction, once every other writer of this program has finished its own.
    virtual void begin() = 0;
    /// Runs COMMIT or ROLLBACK.
    virtual void end(const std::string& statement) = 0;
    virtual bool in_transaction() const = 0;
    /// These two are explained at the transaction object.
    virtual void give_way() {}
    virtual std::optional<std::int64_t> version_of_others() { return {}; }

    virtual std::unique_ptr<Rows> query(const std::string& statement, const Row& values) = 0;
    /// Returns the number of rows changed.
    virtual std::int64_t execute(const std::string& statement, const Row& values) = 0;
    /// `target` is a table with its column list.
    virtual void insert(const std::string& target, std::span<const Row> rows) = 0;
    virtual void replace_view(const std::string& name, const std::string& select) = 0;
};

/// Whether a text could be a server's address, however mistyped, and so must not be repeated in a message.
bool may_hold_password(const std::string& text);
/// Whether a data source that names no file may be a server's address written without its scheme, as in
/// user:password@host/db. In a folder that is there, only a name of that shape is taken for one: "backup@2010.db" is a
/// file's name. A path through a folder that is not there cannot be created, and is judged as a whole.
bool may_be_an_address(const std::string& data_source);

/// The text of a failure to get a lock, with the database's own.
inline std::string held_by_another(const std::string& text) {
    return "Another program holds a lock on the database and has not let go of it. Try again once it has finished. (" +
           text + ")";
}

std::unique_ptr<Driver> open_sqlite(const std::string& path, bool create);
std::unique_ptr<Driver> open_postgres(const std::string& address, const std::string& user, const std::string& password);

}  // namespace sql
