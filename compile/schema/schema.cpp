#include "compile/schema/schema.h"

#include <algorithm>
#include <regex>

namespace compile {
namespace {

constexpr std::string_view scripts[] = {
#include "scripts.inc"
};

/// A statement ends with a semicolon at the end of a line. Lines of comment are left out.
std::vector<std::string> statements_of(std::string_view script) {
    std::vector<std::string> statements(1);
    while (!script.empty()) {
        const auto line = script.substr(0, std::min(script.find('\n'), script.size() - 1) + 1);
        script.remove_prefix(line.size());
        if (!line.starts_with("--")) statements.back() += line;
        if (statements.back().ends_with(";\n")) statements.emplace_back();
    }
    statements.pop_back();
    return statements;
}

/// A database that was made before the schema refused a second row may have one.
bool at_most_one_district(sql::Transaction& tran) {
    const auto rows = tran.rows("SELECT 1 FROM Tavo2k_District LIMIT 2");
    if (rows && rows->size() > 1)
        tran.SQLErrText = "Tavo2k_District has several rows, which would multiply the figures. Delete all but one.";
    return rows && rows->size() <= 1;
}

}  // namespace

bool create_schema(sql::Transaction& tran) {
    if (!tran.begin()) return false;
    for (const auto script : scripts)
        for (const auto& statement : statements_of(script))
            if (!tran.execute_immediate(statement)) {
                const auto code = tran.SQLCode;
                const auto error = tran.SQLErrText;
                // A second district row refuses the index that allows one; otherwise the first failure is the one told.
                if (at_most_one_district(tran) || tran.SQLCode < sql::success) {  // failures are negative
                    tran.SQLCode = code;
                    tran.SQLErrText = error;
                }
                return false;
            }
    return true;
}

bool has_schema(sql::Transaction& tran) {
    if (tran.rows("SELECT SchCode FROM Tavo2k_Master LIMIT 0")) return at_most_one_district(tran);
    if (tran.SQLCode != sql::refused) return false;
    const auto error = tran.SQLErrText;
    // A server hides the tables of a schema that the user may not use.
    const bool hidden =
        sql::is_server(tran.ServerName) && tran.select("SELECT 1 FROM pg_tables WHERE tablename = 'tavo2k_master'");
    tran.SQLErrText = (hidden ? "A right is missing: the schema with the district's tables is not open to this user. ("
                              : "The database has no district's tables; \"tavo-admin init\" makes them. (") +
                      error + ")";
    return false;
}

std::vector<std::string> input_tables() {
    static const std::regex created(R"(CREATE TABLE IF NOT EXISTS (Tavo2k_\w+))");
    std::vector<std::string> tables;
    for (const auto script : scripts)
        for (std::cregex_iterator table(script.begin(), script.end(), created), end; table != end; ++table)
            tables.push_back((*table)[1]);
    return tables;
}

std::string table_named(std::string_view name) {
    const auto alike = [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); };
    for (const auto& table : input_tables())
        if (std::ranges::equal(table, name, alike)) return table;
    return "";
}

std::string column_named(std::string_view table, std::string_view name) {
    const std::regex column("\\b" + std::string(name) + "\\b", std::regex::icase);
    const auto created = "CREATE TABLE IF NOT EXISTS " + std::string(table) + " (";
    for (const auto script : scripts)
        if (const auto start = script.find(created); start != script.npos) {
            const auto columns = script.substr(start + created.size(), script.find(';', start) - start);
            if (std::cmatch found; std::regex_search(columns.begin(), columns.end(), found, column)) return found.str();
        }
    return std::string(name);
}

}  // namespace compile
