#include <fmt/format.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "platform/sql/driver.h"

namespace sql {
namespace {

[[noreturn]] void throw_failure(sqlite3* database) {
    switch (sqlite3_errcode(database)) {
        case SQLITE_BUSY:
        case SQLITE_CANTOPEN:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY: throw Failure(unavailable, sqlite3_errmsg(database));
        default: throw Failure(refused, sqlite3_errmsg(database));
    }
}

class Statement final : public Rows {
public:
    Statement(sqlite3* database, const std::string& text) : database_(database) {
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v2(database, text.c_str(), -1, &prepared, nullptr) != SQLITE_OK) throw_failure(database);
        statement_.reset(prepared);
    }

    /// SQLite takes `$2` for a name and numbers the names as it meets them, so each is mapped back to its value.
    void bind_numbered(const Row& values) {
        for (int place = 1; place <= sqlite3_bind_parameter_count(handle()); ++place) {
            const char* name = sqlite3_bind_parameter_name(handle(), place);
            const auto number = name ? parse_number(name + 1).integer() : 0;
            if (number < 1 || number > std::ssize(values)) throw Failure(refused, "A parameter has no value.");
            bind(place, values[number - 1]);
        }
    }

    void run_with(const Row& values) {
        for (int place = 0; const auto& value : values) bind(++place, value);
        next();
        sqlite3_reset(handle());
    }

    bool next() override {
        const int result = sqlite3_step(handle());
        if (result != SQLITE_ROW && result != SQLITE_DONE) throw_failure(database_);
        return result == SQLITE_ROW;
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
        return number == 0 && if_null != 0 && sqlite3_column_type(handle(), column) == SQLITE_NULL ? if_null : number;
    }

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
            result = sqlite3_bind_text64(handle(), place, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else {
            result = sqlite3_bind_double(handle(), place, value.number());
        }
        if (result != SQLITE_OK) throw_failure(database_);
    }

    sqlite3* database_;
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement_{nullptr, sqlite3_finalize};
};

class Sqlite final : public Driver {
public:
    Sqlite(const std::filesystem::path& file, bool create) {
        // Keeping statistics takes a lock around every allocation. Only the first call, before any use, has an effect.
        [[maybe_unused]] static const int without_statistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3* opened = nullptr;
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
        const int result = sqlite3_open_v2(file.c_str(), &opened, flags, nullptr);
        database_.reset(opened);
        if (result != SQLITE_OK) throw_failure(handle());

        sqlite3_busy_timeout(handle(), lock_patience.count());
        run("SELECT 1 FROM sqlite_schema LIMIT 1");  // the first read tells a database from any other file
        if (create) run("PRAGMA page_size = 16384; PRAGMA journal_mode = WAL");
        run("PRAGMA synchronous = FULL; PRAGMA temp_store = MEMORY; PRAGMA wal_autocheckpoint = 4000;"
            "PRAGMA cache_size = -65536; PRAGMA mmap_size = 2000000000");
    }

    std::string_view tag() const override { return "sqlite"; }

    void begin() override { run("BEGIN IMMEDIATE"); }
    void end(const std::string& statement) override { run(statement); }
    bool in_transaction() const override { return !sqlite3_get_autocommit(handle()); }

    std::unique_ptr<Rows> query(const std::string& statement, const Row& values) override {
        auto prepared = std::make_unique<Statement>(handle(), statement);
        prepared->bind_numbered(values);
        return prepared;
    }

    std::int64_t execute(const std::string& statement, const Row& values) override {
        query(statement, values)->next();
        return sqlite3_changes64(handle());
    }

    void insert(const std::string& target, std::span<const Row> rows) override {
        const std::vector places(rows.front().size(), '?');
        all_or_nothing([&] {
            Statement statement(handle(), fmt::format("INSERT INTO {} VALUES ({})", target, fmt::join(places, ",")));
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
    sqlite3* handle() const { return database_.get(); }

    void run(const std::string& statements) {
        if (sqlite3_exec(handle(), statements.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) throw_failure(handle());
    }

    void all_or_nothing(const std::function<void()>& statements) {
        run("SAVEPOINT guard");
        try {
            statements();
        } catch (const Failure&) {
            if (in_transaction()) run("ROLLBACK TO guard; RELEASE guard");
            throw;
        }
        run("RELEASE guard");
    }

    std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> database_{nullptr, sqlite3_close_v2};
};

}  // namespace

std::unique_ptr<Driver> open_sqlite(const std::string& path, bool create) {
    if (path.empty()) throw Failure(unavailable, "No data source is given.");
    // A mistyped server address may hold a password, so it is not repeated as a file name.
    if (std::regex_search(path, std::regex("://|^postgres(ql)?:|password *=", std::regex::icase)))
        throw Failure(unavailable, "A server's address must begin with postgresql://.");

    // An absolute path is never taken for ":memory:" or for a "file:" address with options.
    std::error_code ignored;
    const auto file = std::filesystem::absolute(path, ignored);
    if (!create && !std::filesystem::exists(file, ignored))
        throw Failure(unavailable, fmt::format("{}: there is no such file.", path));
    try {
        // SQLite would take a file of one byte for an empty database, and write over it.
        if (std::filesystem::file_size(file, ignored) == 1) throw Failure(unavailable, "file is not a database");
        return std::make_unique<Sqlite>(file, create);
    } catch (const Failure& failure) {
        throw Failure(unavailable, fmt::format("{}: {}", path, failure.what()));
    }
}

}  // namespace sql
