/*
 * Collects rows per table in memory and inserts them in batches through one transaction. A row is
 * begun with new_row() and filled by chained put() calls. Whoever writes must call the public
 * flush() at the end, since no destructor does it.
 */
#pragma once

#include <map>

#include "platform/runtime/registry.h"

namespace sample {

/// Gathers the rows of one table. Every row must put the same columns in the same order.
class TableWriter {
public:
    /// `columns` may hold families of names.
    TableWriter& put(const char* columns, const sql::Row& values) {
        if (naming_) std::ranges::move(runtime::names(columns), std::back_inserter(columns_));
        rows_.back().insert(rows_.back().end(), values.begin(), values.end());
        return *this;
    }

    TableWriter& put(const char* column, sql::Value value) {
        if (naming_) columns_.emplace_back(column);
        rows_.back().push_back(std::move(value));
        return *this;
    }

private:
    friend class Writer;
    runtime::Names columns_;
    std::vector<sql::Row> rows_;
    bool naming_ = true;
};

/// Writes rows in batches.
class Writer {
public:
    explicit Writer(sql::Transaction& tran) : tran_(tran) {}

    TableWriter& new_row(const std::string& table) {
        auto& writer = tables_[table];
        // Only a table's first row names the columns, through all of its put() calls. They outlast
        // a flush, so later rows add values alone.
        writer.naming_ = writer.columns_.empty();
        // Flushing comes before the new row is added, because that row is still empty and its
        // caller has yet to fill it.
        if (writer.rows_.size() >= batch_size) flush(table, writer);
        writer.rows_.emplace_back().reserve(writer.columns_.size());
        return writer;
    }

    void flush() {
        for (auto& [table, writer] : tables_) flush(table, writer);
    }

private:
    static constexpr std::size_t batch_size = 500;

    void flush(const std::string& table, TableWriter& writer) {
        // A failed insert throws before the rows are cleared.
        if (!tran_.insert("Tavo2k_" + table, writer.columns_, writer.rows_)) throw runtime::Error(tran_.SQLErrText);
        writer.rows_.clear();
    }

    sql::Transaction& tran_;
    std::map<std::string, TableWriter> tables_;
};

}  // namespace sample
