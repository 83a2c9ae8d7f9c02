#pragma once

#include "platform/report/definition.h"
#include "platform/sql/transaction.h"

namespace report {

/// The value of a retrieval argument, or its list of codes.
using Argument = std::variant<Value, Names>;
using Arguments = std::vector<Argument>;

struct Table {
    Names columns;
    std::vector<sql::Row> rows;
};

/// Runs a definition's queries. Throws when the arguments do not fit or the database fails.
Table retrieve(sql::Transaction& tran, const Definition& definition, const Arguments& arguments);

/// Arguments from texts: an empty one is null, and a list is separated by commas. Throws when they do not fit.
Arguments parse_arguments(const Definition& definition, const Names& texts);

}  // namespace report
