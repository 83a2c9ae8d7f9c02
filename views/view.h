#pragma once

#include <fmt/format.h>

#include "platform/runtime/registry.h"

namespace views {

using runtime::Names;

/// Folds the rows of one table that share their leading columns into one row.
struct View {
    std::string name;
    std::string table;
    std::string rows_taken;
    std::string leading_columns;
    Names value_columns;  ///< each an expression with its name

    bool create() const {
        const auto mysql = fmt::format("CREATE OR REPLACE VIEW {0} AS SELECT {1}, {2} FROM {3} WHERE {4} GROUP BY {1}",
                                       name, leading_columns, runtime::join(value_columns), table, rows_taken);
        return !runtime::tran_orcl().hopeless() && runtime::tran_orcl().execute_immediate(mysql);
    }
};

}  // namespace views
