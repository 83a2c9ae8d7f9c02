#include <fmt/format.h>
#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <deque>
#include <functional>
#include <map>
#include <regex>
#include <thread>

#include "platform/sql/driver.h"

namespace sql {
namespace {

using Result = std::unique_ptr<PGresult, decltype([](PGresult* result) { PQclear(result); })>;

enum TypeId : Oid { unknown = 0, int8 = 20, int2 = 21, int4 = 23, float4 = 700, float8 = 701, numeric = 1700 };

constexpr int writers_lock = 0x7A402001;

bool went_wrong(const Result& result) {
    return PQresultStatus(result.get()) == PGRES_FATAL_ERROR || PQresultStatus(result.get()) == PGRES_BAD_RESPONSE;
}

std::string complaint(PGconn* connection, const PGresult* result) {
    const char* message = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    auto line = std::regex_replace(message ? message : PQerrorMessage(connection), std::regex(R"(\s+)"), " ");
    if (line.ends_with(' ')) line.pop_back();
    return line;
}

Failure failure_of(PGconn* connection, const PGresult* result) {
    const auto text = complaint(connection, result);
    const char* given = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    const std::string state = given ? given : "";
    if (PQstatus(connection) != CONNECTION_OK || state.starts_with("57P"))
        return {unavailable,
                "The connection to the database has been lost. Quit the program, start it again and log in. (" + text +
                    ")"};
    if (state == "55P03") return {unavailable, held_by_another(text)};
    if (state == "42501")
        return {denied, "A right is missing; the database's administrator can grant it. (" + text + ")"};
    if (state == "57014")
        return {unavailable,
                "The database cancelled a statement, as a time limit set on it (statement_timeout) or its "
                "administrator asked. (" +
                    text + ")"};
    // Only the statement's own fault is a refusal, after which others may well succeed. The rest is the database's:
    // a broken line, a transaction rolled back by the server or spoilt, a cancel, a lack of resources, a disk error,
    // an internal error, a read-only database.
    static const std::regex no_use_going_on("|(08|40|53|57|58|XX).*|25006|25P02");
    return {std::regex_match(state, no_use_going_on) ? unavailable : refused, text};
}

void append_copy_field(std::string& line, const Value& value) {
    if (value.is_null()) {
        line += "\\N";
    } else if (value.is_number()) {
        line += value.text();
    } else {
        for (const char c : value.text()) {
            if (c == '\\' || c == '\t' || c == '\n' || c == '\r') line += '\\';
            line += c;
        }
    }
}

class Stream;

class Postgres final : public Driver {
public:
    explicit Postgres(const std::map<std::string, std::string>& settings);

    std::string_view tag() const override { return "postgres"; }

    void begin() override {
        run(fmt::format("BEGIN; SELECT pg_advisory_xact_lock({}); SAVEPOINT guard", writers_lock));
    }
    void end(const std::string& statement) override;
    bool in_transaction() const override;
    // The server looks for a deadlock only once a wait has lasted a second.
    void give_way() override { run("SET LOCAL lock_timeout = 200"); }

    std::unique_ptr<Rows> query(const std::string& statement, const Row& values) override;
    std::int64_t execute(const std::string& statement, const Row& values) override;
    void insert(const std::string& target, std::span<const Row> rows) override;
    void replace_view(const std::string& name, const std::string& select) override;

private:
    friend class Stream;

    PGconn* handle() const { return connection_.get(); }
    void open();
    /// Whether the transaction of this number was committed, looked up on a new connection after `lost`. Throws where
    /// that cannot be found out.
    bool committed(const std::string& number, const Failure& lost);
    std::string execute_returning(const std::string& statement, const std::string& value);
    void run(const std::string& statements);
    void free_the_line();
    void guard();
    void send(const std::string& statement, const Row& values);
    Result receive();
    Result conclude(Result last);

    std::map<std::string, std::string> settings_;
    std::unique_ptr<PGconn, decltype(&PQfinish)> connection_{nullptr, PQfinish};
    Stream* streaming_ = nullptr;
    bool streaming_in_transaction_ = false;
};

/// Takes the rows off the line as they are asked for, so that memory does not grow with their number.
class Stream final : public Rows {
public:
    explicit Stream(Postgres& server) : server_(server) {
        server_.streaming_ = this;
        read_ahead();
        if (failure_) throw Failure(*failure_);
        for (int column = 0; column < PQnfields(ahead_.front().get()); ++column)
            names_.emplace_back(PQfname(ahead_.front().get(), column));
    }

    ~Stream() override {
        while (server_.streaming_ == this) {
            read_ahead();
            ahead_.clear();
        }
    }

    void read_ahead() {
        Result result(PQgetResult(server_.handle()));
        if (PQresultStatus(result.get()) == PGRES_SINGLE_TUPLE) return ahead_.push_back(std::move(result));
        server_.streaming_ = nullptr;
        try {
            ahead_.push_back(server_.conclude(std::move(result)));
        } catch (const Failure& failure) {
            failure_ = failure;
        }
    }

    bool next() override {
        if (ahead_.empty() && server_.streaming_ == this) read_ahead();
        if (ahead_.empty()) return failure_ ? throw Failure(*failure_) : false;
        row_ = std::move(ahead_.front());
        ahead_.pop_front();
        return PQntuples(row_.get()) > 0;
    }

    std::vector<std::string> column_names() const override { return names_; }

    Value value(int column) const override {
        if (PQgetisnull(row_.get(), 0, column)) return null;
        switch (PQftype(row_.get(), column)) {
            case int2:
            case int4:
            case int8:
            case float4:
            case float8:
            case numeric: return parse_number(text(column));
            default: return text(column);
        }
    }

    std::int64_t integer(int column, std::int64_t if_null) const override {
        const auto digits = text(column);
        std::from_chars(digits.data(), digits.data() + digits.size(), if_null);
        return if_null;
    }

    std::string_view text(int column) const override {
        return {PQgetvalue(row_.get(), 0, column), static_cast<std::size_t>(PQgetlength(row_.get(), 0, column))};
    }

private:
    Postgres& server_;
    std::vector<std::string> names_;
    std::deque<Result> ahead_;
    Result row_;
    std::optional<Failure> failure_;
};

Postgres::Postgres(const std::map<std::string, std::string>& settings) : settings_(settings) {
    open();
}

void Postgres::open() {
    std::vector<const char*> keys, values;
    for (const auto& [key, value] : settings_) {
        keys.push_back(key.c_str());
        values.push_back(value.c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    connection_.reset(PQconnectdbParams(keys.data(), values.data(), /*expand_dbname=*/0));
    if (PQstatus(handle()) != CONNECTION_OK) throw Failure(unavailable, complaint(handle(), nullptr));

    PQsetNoticeProcessor(
        handle(), [](void*, const char*) {}, nullptr);
    // Compiling the long sums to machine code takes the server longer than working them out.
    // And until it has surveyed a newly entered year it takes that for one row, and would pair each row with each.
    run(fmt::format("SET lock_timeout = {}; SET DateStyle = ISO; SET jit = off; SET enable_nestloop = off",
                    lock_patience.count()));
}

void Postgres::end(const std::string& statement) {
    free_the_line();
    // Where the answer to a COMMIT is lost, the server may have committed or not; its number tells which.
    std::string number;
    if (statement.starts_with("COMMIT") && PQtransactionStatus(handle()) == PQTRANS_INTRANS)
        if (const Result found(PQexec(handle(), "SELECT txid_current_if_assigned()"));
            PQresultStatus(found.get()) == PGRES_TUPLES_OK && !PQgetisnull(found.get(), 0, 0))
            number = PQgetvalue(found.get(), 0, 0);
    // The server answers the COMMIT of a spoilt transaction with a rollback, and calls that success.
    const bool spoilt = PQtransactionStatus(handle()) == PQTRANS_INERROR;
    try {
        run(statement);
    } catch (const Failure& failure) {
        if (number.empty() || PQstatus(handle()) == CONNECTION_OK) throw;
        if (!committed(number, failure)) throw;
    }
    if (spoilt && statement != "ROLLBACK") throw Failure(unavailable, "The server has rolled the transaction back.");
}

bool Postgres::committed(const std::string& number, const Failure& lost) {
    try {
        open();
        for (const auto until = std::chrono::steady_clock::now() + lock_patience;;) {
            const auto status = execute_returning("SELECT txid_status($1)", number);
            if (status == "committed") return true;
            if (status == "aborted") break;
            // The server is still ending the transaction whose connection it lost.
            if (status != "in progress" || std::chrono::steady_clock::now() > until) throw std::runtime_error(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    } catch (const std::exception&) {
        // In the server's own words, without the advice to log in again.
        std::string words = lost.what();
        if (const auto open = words.find(" ("); open != words.npos)
            words = words.substr(open + 2, words.size() - open - 3);
        Failure unknown(unavailable,
                        "The connection to the database was lost as it saved the work, and whether the work was "
                        "saved is not known. (" +
                            words + ")");
        unknown.outcome_unknown = true;
        throw unknown;
    }
    return false;
}

std::string Postgres::execute_returning(const std::string& statement, const std::string& value) {
    const char* values[] = {value.c_str()};
    const Result found(PQexecParams(handle(), statement.c_str(), 1, nullptr, values, nullptr, nullptr, 0));
    if (PQresultStatus(found.get()) != PGRES_TUPLES_OK) throw failure_of(handle(), found.get());
    return PQgetisnull(found.get(), 0, 0) ? "" : PQgetvalue(found.get(), 0, 0);
}

bool Postgres::in_transaction() const {
    if (streaming_) return streaming_in_transaction_;
    const auto status = PQtransactionStatus(handle());
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

std::unique_ptr<Rows> Postgres::query(const std::string& statement, const Row& values) {
    streaming_in_transaction_ = in_transaction();
    send(statement, values);
    PQsetSingleRowMode(handle());
    return std::make_unique<Stream>(*this);
}

std::int64_t Postgres::execute(const std::string& statement, const Row& values) {
    send(statement, values);
    return parse_number(PQcmdTuples(receive().get())).integer();
}

void Postgres::insert(const std::string& target, std::span<const Row> rows) {
    send(fmt::format("COPY {} FROM STDIN", target), {});
    if (Result started(PQgetResult(handle())); PQresultStatus(started.get()) != PGRES_COPY_IN)
        conclude(std::move(started));

    std::string line;
    for (const auto& row : rows) {
        line.clear();
        for (const auto& value : row) {
            append_copy_field(line, value);
            line += '\t';
        }
        line.back() = '\n';
        if (PQputCopyData(handle(), line.data(), static_cast<int>(line.size())) != 1) break;
    }
    PQputCopyEnd(handle(), nullptr);
    receive();
}

void Postgres::replace_view(const std::string& name, const std::string& select) {
    try {
        execute(fmt::format("CREATE OR REPLACE VIEW {} AS {}", name, select), {});
    } catch (const Failure& failure) {
        if (failure.code == unavailable) throw;
        // Replacing in place spares the views built on this one, but cannot change the columns.
        guard();
        run(fmt::format("DROP VIEW IF EXISTS {0}; CREATE VIEW {0} AS {1}", name, select));
    }
}

void Postgres::run(const std::string& statements) {
    free_the_line();
    conclude(Result(PQexec(handle(), statements.c_str())));
}

void Postgres::free_the_line() {
    while (streaming_) streaming_->read_ahead();
}

/// Any error spoils the whole transaction, unless there is a savepoint to go back to.
void Postgres::guard() {
    free_the_line();
    if (in_transaction()) run("RELEASE guard; SAVEPOINT guard");
}

void Postgres::send(const std::string& statement, const Row& values) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    std::vector<const char*> pointers;
    std::vector<Oid> types;
    for (const auto& value : values) {
        pointers.push_back(value.is_null() ? nullptr : texts.emplace_back(value.text()).c_str());
        types.push_back(value.is_integer() ? int8 : value.is_number() ? float8 : unknown);
    }
    guard();
    if (!PQsendQueryParams(handle(), statement.c_str(), static_cast<int>(values.size()), types.data(), pointers.data(),
                           nullptr, nullptr, 0))
        throw failure_of(handle(), nullptr);
}

Result Postgres::receive() {
    return conclude(Result(PQgetResult(handle())));
}

/// Waits for the server to be ready again, and turns a statement's error into a failure that has changed nothing.
Result Postgres::conclude(Result last) {
    while (PQstatus(handle()) == CONNECTION_OK && Result(PQgetResult(handle()))) continue;
    if (!went_wrong(last)) return last;
    const auto failure = failure_of(handle(), last.get());
    if (PQtransactionStatus(handle()) == PQTRANS_INERROR) PQclear(PQexec(handle(), "ROLLBACK TO guard"));
    throw failure;
}

/// An address says where the database is and who asks for it, and nothing else.
std::map<std::string, std::string> settings_in(const std::string& address) {
    const Failure malformed(unavailable, "The address is not of the form postgresql://user@host:port/database.");
    // The parser's own complaint would repeat the address, password and all.
    const std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
        PQconninfoParse(address.c_str(), nullptr), PQconninfoFree);
    // So would a complaint about the host or the port, after an @ or a / in the password has been taken for its end.
    if (!options || !std::regex_match(address, std::regex("\\w+://([^@/]*@)?[^@]*"))) throw malformed;

    constexpr std::string_view allowed[] = {"host", "port", "dbname", "user", "password"};
    std::map<std::string, std::string> settings;
    for (const auto* option = options.get(); option->keyword; ++option) {
        if (!option->val) continue;
        if (std::ranges::count(allowed, option->keyword) == 0)
            throw Failure(unavailable, fmt::format("The address may not set the option \"{}\".", option->keyword));
        settings[option->keyword] = option->val;
    }
    // Without the @, a password stands where the port or the database should.
    if ((settings.contains("port") && settings["port"].find_first_not_of("0123456789,") != std::string::npos) ||
        (settings.contains("dbname") && may_hold_password(settings["dbname"])))
        throw malformed;
    return settings;
}

}  // namespace

std::unique_ptr<Driver> open_postgres(const std::string& address, const std::string& user,
                                      const std::string& password) {
    auto settings = settings_in(address);
    if (!user.empty()) settings["user"] = user;
    if (!password.empty()) settings["password"] = password;
    settings.insert({{"client_encoding", "UTF8"}, {"application_name", "tavo"}, {"connect_timeout", "10"}});
    return std::make_unique<Postgres>(settings);
}

}  // namespace sql
