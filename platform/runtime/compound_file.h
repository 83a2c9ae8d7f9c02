#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

/// An embedded object's saved state: its length, then a compound file of version 3 whose root names the object's class
/// and holds one small stream, "Contents".
namespace runtime {

inline constexpr auto media_player_class = "{6BF52A52-394A-11D3-B153-00C04F79FAA6}";

struct SavedObject {
    std::string class_id;
    std::string contents;

    bool operator==(const SavedObject&) const = default;
};

/// `contents` must fit one sector of 512 bytes.
std::string write_compound_file(const SavedObject& object);
/// Throws when the bytes are damaged.
SavedObject read_compound_file(std::string_view bytes);

[[noreturn]] void throw_damaged_state();

static_assert(std::endian::native == std::endian::little, "numbers are copied just as they lie in memory");

template <class Number>
std::string bytes_of(Number number) {
    const auto bytes = std::bit_cast<std::array<char, sizeof number>>(number);
    return {bytes.begin(), bytes.end()};
}

/// Throws when the number does not lie wholly within the bytes.
template <class Number>
Number number_at(std::string_view bytes, std::size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(Number)) throw_damaged_state();
    Number number;
    std::memcpy(&number, bytes.data() + offset, sizeof number);
    return number;
}

}  // namespace runtime
