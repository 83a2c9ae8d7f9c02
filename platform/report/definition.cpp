/*
 * Builds the captions, computed fields and rules that a report is drawn from, and turns their
 * values into the text shown. A formula is a closure that does no work until it is called with a
 * scope, so one object can give a different text for each scope. Definitions are registered as
 * makers under a name, and looking one up runs its maker.
 */
#include "platform/report/definition.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/runtime/registry.h"

namespace report {
namespace {

// The search resumes after the ampersand that was kept, so "&&&&" becomes "&&" and not "&"; a
// single one stays.
std::string with_single_ampersands(std::string caption) {
    for (auto at = caption.find("&&"); at != std::string::npos; at = caption.find("&&", at + 1)) caption.erase(at, 1);
    return caption;
}

// Commas go in from the right, so the positions still to come do not shift. The limit of 1 for a
// negative number keeps a comma from following the sign: -123456 gives "-123,456", and -123 stays
// as it is.
std::string with_thousands(std::int64_t number) {
    auto digits = std::to_string(number);
    for (auto at = std::ssize(digits) - 3; at > (number < 0 ? 1 : 0); at -= 3) digits.insert(at, ",");
    return digits;
}

std::string in_format(const Value& value, Format format) {
    if (!value.is_number() || format == Format::general) return value.text();
    if (format == Format::thousands) return with_thousands(std::llround(value.number()));
    // Halves round up, as they do on paper; the nudge makes up for those that binary fractions hold a little short.
    return fmt::format("{:.2f}", std::round(value.number() * 100 * (1 + 1e-12)) / 100);
}

}  // namespace

Object Object::named(std::string new_name) && {
    name = std::move(new_name);
    return std::move(*this);
}

Object Object::coded(CodeTable table) && {
    codes = std::move(table);
    return std::move(*this);
}

Object Object::formatted(Format new_format) && {
    format = new_format;
    return std::move(*this);
}

// Only a fixed caption has its ampersands halved, and only after reads_as has seen it whole; data
// keeps its own.
std::string Object::shown(const Scope& scope) const {
    if (!value) return with_single_ampersands(reads_as ? reads_as(text) : text);
    return shows(value(scope));
}

// The code table goes before the format; an integer that it lacks is formatted like other numbers.
std::string Object::shows(const Value& result) const {
    if (result.is_integer() && codes.contains(result.integer())) return codes.at(result.integer());
    return in_format(result, format);
}

Object text(std::string caption, Rect at, Style style) {
    return {.shape = {false, at, style}, .text = std::move(caption)};
}

Object field(const std::string& column_name, Rect at, Style style) {
    return computed(column(column_name), at, style).named(column_name);
}

Object computed(Formula formula, Rect at, Style style) {
    return {.shape = {false, at, style}, .value = std::move(formula)};
}

Object rule_across(int y, int from_x, int to_x) {
    return {.shape = {true, {from_x, y, to_x - from_x, 0}}};
}

Object rule_down(int x, int from_y, int to_y) {
    return {.shape = {true, {x, from_y, 0, to_y - from_y}}};
}

Formula column(std::string name) {
    return [name = std::move(name)](const Scope& scope) { return scope[name]; };
}

Formula argument(std::string name) {
    return [name = std::move(name)](const Scope& scope) { return scope.argument(name); };
}

Formula sum_of(std::string column) {
    return [column = std::move(column)](const Scope& scope) { return scope.sum(column); };
}

// With a scale of 100, 1 out of 4 gives 25. A null part or a zero whole gives a dash instead of a
// division.
Formula ratio(Formula part, Formula whole, double scale) {
    return [part = std::move(part), whole = std::move(whole), scale](const Scope& scope) -> Value {
        const auto dividend = part(scope);
        const double divisor = whole(scope).number();
        if (dividend.is_null() || divisor == 0) return "-";
        return dividend.number() * scale / divisor;
    };
}

void define(std::string_view name, DefinitionMaker make) {
    runtime::define(name, std::move(make));
}

Definition definition_named(std::string_view name) {
    return runtime::require<DefinitionMaker>(name, "report")();
}

Names definition_names() {
    return runtime::names_of(typeid(DefinitionMaker));
}

}  // namespace report
