#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sql {

/// What one cell of a table holds: nothing, a whole number, a real number or a text.
class Value {
public:
    Value() = default;
    Value(std::nullopt_t) {}
    Value(std::integral auto whole) : held_(static_cast<std::int64_t>(whole)) {}
    Value(double real) : held_(real) {}
    Value(std::string text) : held_(std::move(text)) {}
    Value(std::string_view text) : held_(std::string(text)) {}
    Value(const char* text) : held_(std::string(text)) {}

    bool is_null() const { return std::holds_alternative<std::monostate>(held_); }
    bool is_integer() const { return std::holds_alternative<std::int64_t>(held_); }
    bool is_text() const { return std::holds_alternative<std::string>(held_); }
    bool is_number() const { return !is_null() && !is_text(); }

    /// The number, without its fraction; 0 for null and for a text.
    std::int64_t integer() const {
        return is_integer() ? std::get<std::int64_t>(held_) : static_cast<std::int64_t>(number());
    }
    /// The number; 0 for null and for a text.
    double number() const;
    /// The text, or a number's digits; empty for null.
    std::string text() const;

    /// Null comes first, then the numbers, then the texts byte by byte.
    std::partial_ordering operator<=>(const Value& other) const;
    bool operator==(const Value& other) const { return (*this <=> other) == 0; }

private:
    std::variant<std::monostate, std::int64_t, double, std::string> held_;
};

using Row = std::vector<Value>;
inline constexpr auto null = std::nullopt;

/// The number that all of `text` spells, or null.
Value parse_number(std::string_view text);

}  // namespace sql
