#include "platform/sql/transaction.h"

#include <fmt/format.h>

#include <filesystem>
#include <regex>

#include "platform/sql/rollback_segments.h"

namespace sql {
namespace {

std::string with_own_comments_opened(std::string statement, std::string_view tag) {
    const auto opening = fmt::format("/*{} ", tag);
    for (auto at = statement.find(opening); at != statement.npos; at = statement.find(opening, at))
        if (const auto end = statement.erase(at, opening.size()).find("*/", at); end != statement.npos)
            statement.erase(end, 2);
    return statement;
}

void define(Driver& driver, const std::string& statement) {
    static const std::regex view(R"(\s*CREATE OR REPLACE VIEW (\w+) AS\s)", std::regex::icase);
    if (std::smatch head; std::regex_search(statement, head, view, std::regex_constants::match_continuous))
        driver.replace_view(head[1], head.suffix());
    else
        driver.execute(statement, {});
}

}  // namespace

bool is_server(std::string_view data_source) {
    return data_source.starts_with("postgresql://") || data_source.starts_with("postgres://");
}

bool may_hold_password(const std::string& text) {
    return std::regex_search(text, std::regex("[:@]|(password|pwd) *=", std::regex::icase));
}

bool may_be_an_address(const std::string& data_source) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const auto path = fs::absolute(data_source, ignored);
    if (!fs::is_directory(path.parent_path(), ignored)) return may_hold_password(data_source);
    return std::regex_search(path.filename().string(), std::regex(":.*@|(password|pwd) *=", std::regex::icase));
}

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
    driver_.reset();
    pending_ = false;
    return attempt([&] {
        driver_ = is_server(ServerName) ? open_postgres(ServerName, LogID, LogPass)
                                        : open_sqlite(ServerName, file == IfMissing::create);
    });
}

bool Transaction::disconnect() {
    if (pending_) rollback();
    return attempt([&] {
        driver();
        driver_.reset();
    });
}

Cursor Transaction::open(std::string select, const Row& values) {
    Cursor cursor(*this);
    cursor.driver_ = driver_;
    cursor.failed_ = !attempt([&] { cursor.rows_ = driver().query(traced(select), values); });
    return cursor;
}

std::optional<std::vector<Row>> Transaction::rows(std::string select, const Row& values) {
    auto cursor = open(std::move(select), values);
    if (cursor.failed()) return {};
    const auto width = std::ssize(cursor.column_names());
    std::vector<Row> rows;
    while (cursor.fetch()) {
        auto& row = rows.emplace_back();
        for (int column = 0; column < width; ++column) row.push_back(cursor.value(column));
    }
    if (cursor.failed()) return {};
    return rows;
}

std::optional<Row> Transaction::select(std::string select, const Row& values) {
    auto found = rows(std::move(select), values);
    if (!found || found->empty()) return {};
    SQLCode = success;
    return std::move(found->front());
}

bool Transaction::execute(std::string statement, const Row& values) {
    return write(
        [&] { SQLNRows = driver().execute(with_own_comments_opened(traced(statement), driver().tag()), values); });
}

bool Transaction::insert(std::string_view table, const std::vector<std::string>& columns, std::span<const Row> rows) {
    auto target = fmt::format("{} ({})", table, fmt::join(columns, ", "));
    return write([&] {
        for (const auto& row : rows)
            if (row.size() != columns.size()) throw Failure(refused, "A row does not fit " + target + ".");
        if (!rows.empty()) driver().insert(traced(target), rows);
        SQLNRows = std::ssize(rows);
    });
}

bool Transaction::execute_immediate(std::string statement) {
    traced(statement);
    if (const auto segment = segment_to_use(statement)) return attempt([&] { require_online(driver(), *segment); });

    const bool by_itself = !pending_;
    const bool done = write([&] {
        if (!alter_segment(driver(), statement)) define(driver(), with_own_comments_opened(statement, driver().tag()));
    });
    return done && (!by_itself || commit());
}

bool Transaction::begin() {
    return write([] {});
}

bool Transaction::give_way() {
    return write([&] { driver().give_way(); });
}

bool Transaction::commit() {
    std::string statement = "COMMIT";
    const bool done = attempt([&] {
        auto& database = driver();
        if (pending_) database.end(traced(statement));
    });
    if (!done) {
        const Failure why(static_cast<Code>(SQLCode), SQLErrText);
        rollback();
        fail(why);
    }
    pending_ = false;
    return done;
}

bool Transaction::rollback() {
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
        if (pending_) return action();
        try {
            driver().begin();
            action();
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
    if (!first_failure_) first_failure_ = failure;
}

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

}  // namespace sql
