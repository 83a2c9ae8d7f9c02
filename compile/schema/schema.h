#pragma once

#include "platform/sql/transaction.h"

namespace compile {

/// Creates whichever tables and standard codes are missing, and the five base views. The caller commits.
bool create_schema(sql::Transaction& tran);

/// Whether the database is a district's; if not, `SQLErrText` says why.
bool has_schema(sql::Transaction& tran);

}  // namespace compile
