#include "compile/schema/schema.h"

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

}  // namespace

bool create_schema(sql::Transaction& tran) {
    if (!tran.begin()) return false;
    for (const auto script : scripts)
        for (const auto& statement : statements_of(script))
            if (!tran.execute_immediate(statement)) return false;
    return true;
}

bool has_schema(sql::Transaction& tran) {
    if (tran.rows("SELECT SchCode FROM Tavo2k_Master LIMIT 0")) return true;
    if (tran.SQLCode == sql::refused)
        tran.SQLErrText =
            "The database has no district's tables; \"tavo-admin init\" makes them. (" + tran.SQLErrText + ")";
    return false;
}

}  // namespace compile
