#pragma once

#include "platform/sql/transaction.h"

namespace compile {

/// Creates whichever tables and standard codes are missing, and the five base views. The caller commits.
bool create_schema(sql::Transaction& tran);

/// Whether the database is a district's; if not, `SQLErrText` says why.
bool has_schema(sql::Transaction& tran);

/// The tables that the data-entry side fills, in the schema's own spelling.
std::vector<std::string> input_tables();

/// The schema's own spelling of the table whose name is `name` in any case, or "" when it has no such table.
std::string table_named(std::string_view name);

/// The schema's own spelling of a column of `table`, which a server gives in small letters; `name` when it has none.
std::string column_named(std::string_view table, std::string_view name);

}  // namespace compile
