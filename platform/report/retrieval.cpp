/*
 * Runs a definition's query and its side queries and joins their results into one table. retrieve
 * checks the number of arguments; when the first is a list of codes, it runs the queries batch by
 * batch through run_for_codes, otherwise once through run_all. Rows are matched by the text of
 * their first column, so each side query must select the key first, and with a list the main query
 * must select the code first.
 */
#include "platform/report/retrieval.h"

#include <fmt/format.h>

#include <algorithm>
#include <regex>
#include <set>

#include "platform/runtime/registry.h"

namespace report {
namespace {

using Type = Parameter::Type;

constexpr std::size_t codes_at_a_time = 500;

void require_count(const Definition& definition, std::size_t given) {
    if (given == definition.arguments.size()) return;
    Names wanted;
    for (const auto& parameter : definition.arguments) wanted.push_back(parameter.name);
    throw runtime::Error(wanted.empty() ? "The report takes no arguments."
                                        : "The report takes these arguments: " + runtime::join(wanted) + ".");
}

Table run(sql::Transaction& tran, const std::string& query, const sql::Row& values) {
    auto cursor = tran.open(query, values);
    Table table;
    // A failed cursor has its columns left alone. The check after the loop covers a failure to
    // open as well as one midway, so half a result is never returned.
    if (!cursor.failed())
        for (const auto& name : cursor.column_names()) table.columns.push_back(runtime::lower(name));
    while (cursor.fetch()) {
        auto& row = table.rows.emplace_back(table.columns.size());
        for (int column = 0; auto& value : row) value = cursor.value(column++);
    }
    if (cursor.failed()) throw runtime::Error(tran.SQLErrText);
    return table;
}

// Adds the side's columns, less its key, to each row: 3 columns joined with a side of 3 make 5. A
// row without a match gets nulls, and of several side rows with one key the last counts.
void join(Table& table, Table side) {
    table.columns.insert(table.columns.end(), side.columns.begin() + 1, side.columns.end());
    std::map<std::string, const sql::Row*> by_key;
    for (const auto& row : side.rows) by_key[row.front().text()] = &row;
    for (auto& row : table.rows) {
        row.reserve(table.columns.size());
        if (const auto* match = by_key[row.front().text()]) row.insert(row.end(), match->begin() + 1, match->end());
        row.resize(table.columns.size());
    }
}

/// `places` takes the place of the `$1` in `IN ($1)`.
Table run_all(sql::Transaction& tran, const Definition& definition, const sql::Row& values, const std::string& places) {
    static const std::regex list(R"(IN \(\$1\))");
    const auto widened = [&](const std::string& query) {
        // In the sed format a `$` is an ordinary character. The default format would read the `$1`
        // in `places` as a reference to a group.
        return std::regex_replace(query, list, "IN (" + places + ")", std::regex_constants::format_sed);
    };
    auto table = run(tran, widened(definition.query), values);
    for (const auto& query : definition.side_queries) join(table, run(tran, widened(query), values));
    return table;
}

// The first code takes the list's own place and the others go to the end, so the numbers of the
// other arguments hold. Codes A, B, C beside a year give the values A, year, B, C and the places
// "$1, $3, $4".
Table run_for_codes(sql::Transaction& tran, const Definition& definition, sql::Row values, std::span<Value> codes) {
    std::string places = "$1";
    // Without codes the first value stays null, and `IN (NULL)` matches no row, yet the query
    // still tells its columns.
    if (!codes.empty()) values.front() = codes.front();
    for (std::size_t i = 1; i < codes.size(); ++i) {
        values.push_back(codes[i]);
        places += fmt::format(", ${}", values.size());
    }
    auto table = run_all(tran, definition, values, places);

    std::map<std::string, int> position;
    for (int i = 0; const auto& code : codes) position[code.text()] = i++;
    // Rows come out in the order of the list; rows of the same code keep the order the query gave
    // them.
    std::ranges::stable_sort(table.rows, {}, [&](const sql::Row& row) { return position[row.front().text()]; });
    return table;
}

// Keeps the first of each code: B, A, B becomes B, A. A repeat that fell into another batch would
// bring its rows twice.
sql::Row without_repeats(const Names& codes) {
    std::set<std::string> seen;
    sql::Row distinct;
    for (const auto& code : codes)
        if (seen.insert(code).second) distinct.emplace_back(code);
    return distinct;
}

}  // namespace

Table retrieve(sql::Transaction& tran, const Definition& definition, const Arguments& arguments) {
    require_count(definition, arguments.size());
    sql::Row values;
    for (const auto& argument : arguments)
        values.push_back(std::holds_alternative<Value>(argument) ? std::get<Value>(argument) : Value());
    const auto* list = arguments.empty() ? nullptr : std::get_if<Names>(&arguments.front());
    if (!list) return run_all(tran, definition, values, "$1");

    auto codes = without_repeats(*list);
    std::span<Value> left(codes);
    Table table;
    // The loop runs at least once, so that an empty list still yields the columns. 1,200 codes go
    // in batches of 500, 500 and 200.
    do {
        const auto some = left.first(std::min(left.size(), codes_at_a_time));
        left = left.subspan(some.size());
        auto found = run_for_codes(tran, definition, values, some);
        table.columns = std::move(found.columns);
        std::ranges::move(found.rows, std::back_inserter(table.rows));
    } while (!left.empty());
    return table;
}

Arguments parse_arguments(const Definition& definition, const Names& texts) {
    require_count(definition, texts.size());
    Arguments arguments;
    for (const auto& [name, type] : definition.arguments) {
        const auto& text = texts[arguments.size()];
        // Codes are tested before emptiness, so an empty list goes to split and does not become
        // null.
        if (type == Type::codes)
            arguments.emplace_back(runtime::split(text, ','));
        else if (text.empty())
            arguments.emplace_back(Value());
        else if (type == Type::text)
            arguments.emplace_back(Value(text));
        else if (const auto number = sql::parse_number(text); number.is_integer())
            arguments.emplace_back(number);
        else
            throw runtime::Error(fmt::format("{} must be a whole number, not \"{}\".", name, text));
    }
    return arguments;
}

}  // namespace report
