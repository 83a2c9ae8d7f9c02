/*
 * Reads, orders and parses cell values, each held as one alternative of a variant.
 */
#include "platform/sql/value.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace sql {

double Value::number() const {
    if (const auto* whole = std::get_if<std::int64_t>(&held_)) return static_cast<double>(*whole);
    const auto* real = std::get_if<double>(&held_);
    return real ? *real : 0;
}

std::string Value::text() const {
    if (is_null()) return {};
    if (is_text()) return std::get<std::string>(held_);
    return is_integer() ? fmt::to_string(integer()) : fmt::to_string(number());
}

std::partial_ordering Value::operator<=>(const Value& other) const {
    // A whole and a real number are compared as doubles, so 2 equals 2.0. The variant's own order
    // would put all whole numbers before the reals.
    if (is_number() && other.is_number() && held_.index() != other.held_.index()) return number() <=> other.number();
    return held_ <=> other.held_;
}

Value parse_number(std::string_view text) {
    const auto spells = [text](auto& number) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        return error == std::errc{} && end == text.data() + text.size();
    };
    // Whole numbers are tried first: "9223372036854775808" overflows and becomes a real, while
    // "12x" and "inf" give null.
    if (std::int64_t whole = 0; spells(whole)) return whole;
    if (double real = 0; spells(real) && std::isfinite(real)) return real;
    return null;
}

}  // namespace sql
