/*
 * Runs SQL on an SQLite file through one connection that its users hold open. Each statement, and
 * so each set of rows handed out, shares ownership of a Use; when the last one goes, the
 * connection is kept or closed, and use() opens it again when needed. Changes of several steps run
 * within a savepoint. open_sqlite checks the path before it makes the driver, whose constructor
 * opens the file at once.
 */
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "platform/sql/sqlite_connection.h"

namespace sql {
namespace {

namespace fs = std::filesystem;

/// The file is open for as long as one of these lives.
using Use = std::shared_ptr<const SqliteConnection>;

class Statement final : public Rows {
public:
    Statement(Use database, const std::string& text) : database_(std::move(database)) {
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v2(database_->handle(), text.c_str(), -1, &prepared, nullptr) != SQLITE_OK)
            database_->throw_failure();
        statement_.reset(prepared);
    }

    /// SQLite takes `$2` for a name and numbers the names as it meets them, so each is mapped back to its value.
    void bind_numbered(const Row& values) {
        // In "SET a = $2 WHERE b = $1" place 1 is named $2 and gets values[1], and place 2 gets
        // values[0]. A bare ? has no name, counts as 0 and is refused.
        for (int place = 1; place <= sqlite3_bind_parameter_count(handle()); ++place) {
            const char* name = sqlite3_bind_parameter_name(handle(), place);
            const auto number = name ? parse_number(name + 1).integer() : 0;
            if (number < 1 || number > std::ssize(values)) throw Failure(refused, "A parameter has no value.");
            bind(place, values[number - 1]);
        }
    }

    // For statements whose places are bare ?, filled from left to right. The reset keeps old
    // bindings, so each row needs a value for every place.
    void run_with(const Row& values) {
        for (int place = 0; const auto& value : values) bind(++place, value);
        next();
        sqlite3_reset(handle());
    }

    bool next() override {
        const int result = sqlite3_step(handle());
        if (result == SQLITE_ROW) return true;
        if (result != SQLITE_DONE) database_->throw_failure();
        // Where the file is read without locks, a change to it makes this last call throw, after
        // the rows were already handed out.
        database_->require_unchanged();
        return false;
    }

    std::vector<std::string> column_names() const override {
        std::vector<std::string> names(sqlite3_column_count(handle()));
        for (int column = 0; auto& name : names) name = sqlite3_column_name(handle(), column++);
        return names;
    }

    Value value(int column) const override {
        switch (sqlite3_column_type(handle(), column)) {
            case SQLITE_NULL: return null;
            case SQLITE_INTEGER: return sqlite3_column_int64(handle(), column);
            case SQLITE_FLOAT: return sqlite3_column_double(handle(), column);
            default: return text(column);
        }
    }

    std::int64_t integer(int column, std::int64_t if_null) const override {
        const auto number = sqlite3_column_int64(handle(), column);
        // SQLite reads null as 0, so only a 0 needs its type looked up: with if_null 1, null gives
        // 1 and a stored 0 stays 0.
        return number == 0 && if_null != 0 && sqlite3_column_type(handle(), column) == SQLITE_NULL ? if_null : number;
    }

    // The view points into SQLite's memory and holds only until the statement is stepped, reset or
    // destroyed. Null and empty text look the same.
    std::string_view text(int column) const override {
        const auto* bytes =
            static_cast<const char*>(sqlite3_column_blob(handle(), column));  // as text it would be copied
        return bytes ? std::string_view(bytes, sqlite3_column_bytes(handle(), column)) : std::string_view();
    }

private:
    sqlite3_stmt* handle() const { return statement_.get(); }

    void bind(int place, const Value& value) {
        int result = SQLITE_OK;
        if (value.is_integer()) {
            result = sqlite3_bind_int64(handle(), place, value.integer());
        } else if (value.is_null()) {
            result = sqlite3_bind_null(handle(), place);
        } else if (value.is_text()) {
            const auto text = value.text();
            // SQLITE_TRANSIENT makes SQLite copy the text, since query() returns before the first
            // step and the caller's values may be gone by then.
            result = sqlite3_bind_text64(handle(), place, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else {
            result = sqlite3_bind_double(handle(), place, value.number());
        }
        if (result != SQLITE_OK) database_->throw_failure();
    }

    Use database_;
    // Declared after database_ so that it is finalized first, while the connection is still open.
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement_{nullptr, sqlite3_finalize};
};

class Sqlite final : public Driver {
public:
    Sqlite(const fs::path& file, bool create) : file_(file), connection_(std::in_place, file, create) {}

    std::string_view tag() const override { return "sqlite"; }

    void begin() override { run("BEGIN IMMEDIATE"); }
    void end(const std::string& statement) override { run(statement); }
    bool in_transaction() const override { return connection_ && connection_->in_transaction(); }

    std::optional<std::int64_t> version_of_others() override {
        Statement data_version(use(), "PRAGMA data_version");
        data_version.next();
        // The count of reopenings fills the upper half, so versions from different connections
        // cannot be equal: after one reopening, a data_version of 3 gives 4294967299.
        return (reopenings_ << 32) + data_version.integer(0, 0);  // each connection counts anew
    }

    std::unique_ptr<Rows> query(const std::string& statement, const Row& values) override {
        auto prepared = std::make_unique<Statement>(use(), statement);
        prepared->bind_numbered(values);
        return prepared;
    }

    std::int64_t execute(const std::string& statement, const Row& values) override {
        // Keeps the connection open once the rows are gone; if it were closed in between, the
        // count of changes would be lost.
        const auto database = use();
        query(statement, values)->next();
        return sqlite3_changes64(database->handle());
    }

    void insert(const std::string& target, std::span<const Row> rows) override {
        const std::vector places(rows.front().size(), '?');
        all_or_nothing([&] {
            Statement statement(use(), fmt::format("INSERT INTO {} VALUES ({})", target, fmt::join(places, ",")));
            for (const auto& row : rows) statement.run_with(row);
        });
    }

    void replace_view(const std::string& name, const std::string& select) override {
        all_or_nothing([&] {
            run("DROP VIEW IF EXISTS " + name);
            run(fmt::format("CREATE VIEW {} AS {}", name, select));
            run(fmt::format("SELECT * FROM {} LIMIT 0", name));  // SQLite looks at a view's tables only when it is read
        });
    }

private:
    /// A connection that is not safe when idle is closed after its last use, and opened again for the next.
    Use use() {
        if (auto shared = in_use_.lock()) return shared;
        if (!connection_) {
            // With create false, a file that vanished while the connection was closed is a failure
            // and is not replaced by an empty one.
            connection_.emplace(file_, /*create=*/false);
            ++reopenings_;
        }
        // The pointer does not own the connection: its deleter empties connection_ or leaves it
        // be. Closing within a transaction would roll it back. The deleter uses this, so no Use
        // may outlive the driver.
        Use first(&*connection_, [this](const SqliteConnection* idle) {
            if (!idle->in_transaction() && !idle->may_stay_open()) connection_.reset();
        });
        in_use_ = first;
        return first;
    }

    void run(const std::string& statements) { use()->run(statements); }

    void all_or_nothing(const std::function<void()>& statements) {
        // Outside a transaction a savepoint starts one, which the release commits; inside one it
        // nests. Either way the open transaction keeps the connection from being closed between
        // the runs.
        run("SAVEPOINT guard");
        try {
            statements();
        } catch (const Failure&) {
            // ROLLBACK TO leaves the savepoint in place, hence the RELEASE. After some errors,
            // such as a full disk, SQLite may have rolled back everything itself, and naming the
            // savepoint would then fail.
            if (in_transaction()) run("ROLLBACK TO guard; RELEASE guard");
            throw;
        }
        run("RELEASE guard");
    }

    fs::path file_;
    std::optional<SqliteConnection> connection_;
    Use::weak_type in_use_;
    std::int64_t reopenings_ = 0;
};

}  // namespace

std::unique_ptr<Driver> open_sqlite(const std::string& path, bool create) {
    if (path.empty()) throw Failure(unavailable, "No data source is given.");
    // An absolute path is never taken for ":memory:" or for a "file:" address with options.
    std::error_code ignored;
    // weakly_canonical also accepts a file that does not exist yet. Being absolute, the path still
    // holds for later reopenings if the working directory changes.
    const auto file = fs::weakly_canonical(fs::absolute(path, ignored), ignored);
    // A folder that the user may not open hides whether the file is there.
    if (::access(path.c_str(), R_OK) != 0 && errno == EACCES)
        throw Failure(denied, fmt::format("{}: A right is missing: this user may not read the database's file or "
                                          "open its folder.",
                                          path));
    if (!fs::exists(file, ignored)) {
        // A mistyped address is neither repeated nor made the name of a new file.
        if (may_be_an_address(path))
            throw Failure(unavailable, "There is no such file, and a server's address must begin with postgresql://.");
        if (!create) throw Failure(unavailable, fmt::format("{}: there is no such file.", path));
    }
    try {
        // SQLite would take a file of one byte for an empty database, and write over it.
        if (fs::file_size(file, ignored) == 1) throw Failure(unavailable, "file is not a database");
        return std::make_unique<Sqlite>(file, create);
    } catch (const Failure& failure) {
        throw Failure(unavailable, fmt::format("{}: {}", path, failure.what()));
    }
}

}  // namespace sql
