#pragma once

#include <fmt/format.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sql/value.h"

namespace admin {

/// Stands for some values of a row in the checks, which keep it in place of the values: two 64-bit hashes of them.
struct Fingerprint {
    std::uint64_t first = 0xcbf29ce484222325, second = 0x84222325cbf29ce4;
    auto operator<=>(const Fingerprint&) const = default;

    void add_bytes(std::string_view bytes) {
        for (const auto byte : bytes) {
            first = (first ^ static_cast<unsigned char>(byte)) * 0x100000001b3;
            second = std::rotl((second ^ static_cast<unsigned char>(byte)) * 0x9E3779B97F4A7C15, 29);
        }
    }
    void add(const sql::Value& value) {
        const auto text = value.text();
        add_bytes(fmt::format("{}{}:", value.is_null() ? 'n' : value.is_text() ? 't' : 'i', text.size()));
        add_bytes(text);
    }
};

struct Mark {
    Fingerprint print;
    int line;
    auto operator<=>(const Mark&) const = default;
};

/// The marks of a file's rows, taken in the order of reading. Up to a bound they are kept in memory; beyond it they are
/// spilled into temporary files, each holding the marks whose fingerprints begin alike, and each such file is looked
/// over by itself. So the memory of the checks stays the same however large the file, and their time grows with it.
class Marks {
public:
    Marks() : Marks(1 << 18) {}  // 6 MB of marks
    explicit Marks(std::size_t in_memory);
    Marks(Marks&&) noexcept;
    Marks& operator=(Marks&&) noexcept;
    ~Marks();

    void push_back(const Mark& mark);

    /// The lines of the first mark that stands twice, in the order of reading, with the line where it first stood.
    /// Throws std::system_error when a temporary file cannot be written or read.
    std::optional<std::pair<int, int>> first_repeat();

    /// A file of marks that lives as long as the object, and that nobody else can see.
    class Spilled;

private:
    void spill();

    std::size_t in_memory_;
    std::vector<Mark> marks_;
    std::vector<Spilled> parts_;  ///< none until the marks first outgrow the memory
};

}  // namespace admin
