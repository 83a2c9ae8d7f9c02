#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <utility>

#include "platform/report/page.h"
#include "platform/runtime/text.h"
#include "platform/sql/value.h"

namespace report {

using runtime::Names;
using sql::Value;

/// What an object can see from where it stands on a page.
class Scope {
public:
    /// A column of the band's row; in a page header or footer, of the page's first row.
    virtual Value operator[](const std::string& column) const = 0;
    /// The sum of a column over the band's rows: its group's in a trailer, all of them in the summary.
    virtual Value sum(const std::string& column) const = 0;
    virtual Value argument(const std::string& name) const = 0;
    virtual int page_number() const = 0;
    virtual int page_count() const = 0;
    /// The same, counting only the pages that begin with the page's first row: where each row has pages of its own,
    /// as a school has its card, they are numbered within the row.
    virtual int page_number_of_row() const = 0;
    virtual int page_count_of_row() const = 0;
    /// The local time of the retrieval.
    virtual std::tm retrieved_at() const = 0;

protected:
    ~Scope() = default;
};

using Formula = std::function<Value(const Scope&)>;
/// The captions shown in place of stored codes. A code without one shows as itself.
using CodeTable = std::map<std::int64_t, std::string>;

enum class Format {
    general,       ///< "[general]"
    thousands,     ///< "#,##0"
    two_decimals,  ///< "0.00"
};

struct Object {
    std::string name;
    Shape shape;
    std::string text;  ///< of a text object; a carriage return breaks the line, and "&&" prints as "&"
    Formula value;     ///< of a field
    Format format = Format::general;
    CodeTable codes;
    /// How a text object's text reads on the page, where the text is kept in a form meant for another use.
    std::function<std::string(const std::string&)> reads_as;
    bool visible = true;
    /// Of a heading: the objects, by name, that it stands over. It is shown only while one of them is.
    Names heads;

    Object named(std::string new_name) &&;
    Object coded(CodeTable table) &&;
    Object formatted(Format new_format) &&;
    /// What the object prints.
    std::string shown(const Scope& scope) const;
    /// What it prints for that value: its caption, or the value in the object's format.
    std::string shows(const Value& value) const;
};

Object text(std::string caption, Rect at, Style style = {});
/// Shows a column, and bears its name.
Object field(const std::string& column, Rect at, Style style = {});
Object computed(Formula formula, Rect at, Style style = {});
Object rule_across(int y, int from_x, int to_x);
Object rule_down(int x, int from_y, int to_y);

Formula column(std::string name);
Formula argument(std::string name);
Formula sum_of(std::string column);
/// `part` over `whole`, times `scale`; a dash where `whole` is 0 or either is missing.
Formula ratio(Formula part, Formula whole, double scale = 1);

struct Band {
    int height = 0;
    std::vector<Object> objects;
    std::string name;
    bool starts_page = false;
    bool visible = true;

    void add(Object object) { objects.push_back(std::move(object)); }
};

struct Parameter {
    enum class Type { text, number, codes };
    std::string name;
    Type type = Type::text;
};

struct SortKey {
    std::string column;
    bool descending = false;
};

/// How a host may write changed rows back.
struct UpdateProperties {
    std::string table;
    Names key_columns;
    Names updatable_columns;
};

struct Definition {
    std::string title;
    /// Bound to `$1`, `$2`... in this order. A list of codes comes first and stands as `IN ($1)`; the query's first
    /// column is then the code, and the rows follow the order of the list.
    std::vector<Parameter> arguments;
    /// Its column names, in lower case, are the report's.
    std::string query;
    /// Further queries, whose columns join the row that has the same first column, or stay null. A database can pick
    /// a few rows out of a summing view this way, where a join would have it sum the whole table first.
    std::vector<std::string> side_queries;
    /// Where the query's last columns are only for the page's notes: the report's columns are this many of the first,
    /// and only those are exported. 0 keeps them all.
    std::size_t columns_of_its_own = 0;
    std::vector<SortKey> sort;
    /// A new group begins wherever this column differs from the row before.
    std::string group_by;
    UpdateProperties update;
    /// The columns to offer for sorting and filtering, each with what the user knows it as.
    std::vector<std::pair<std::string, std::string>> headings;

    Paper paper;
    Band header;
    Band group_header;
    std::vector<Band> details;  ///< all of them for each row
    Band group_trailer;
    Band summary;
    Band footer;
};

using DefinitionMaker = std::function<Definition()>;

void define(std::string_view name, DefinitionMaker make);
/// Throws when no library defines the name.
Definition definition_named(std::string_view name);
Names definition_names();

}  // namespace report
