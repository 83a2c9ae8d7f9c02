/*
 * Stores an object's class and contents as a compound file, with the file's length in front, and
 * reads them back. The writer always lays out the same five blocks of 512 bytes: header, FAT,
 * directory, mini FAT and mini stream, so the sector numbers in it are constants. The reader does
 * not count on that layout but follows the chains from the header. Both keep the contents in the
 * mini stream, in pieces of 64 bytes.
 */
#include "platform/runtime/compound_file.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/runtime/registry.h"

namespace runtime {
namespace {

using u16 = std::uint16_t;
using u32 = std::uint32_t;

constexpr std::string_view signature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr u32 sector_size = 512, mini_sector_size = 64, entry_size = 128, mini_stream_cutoff = 4096;
constexpr u32 fat_sector = 0xFFFFFFFD, end_of_chain = 0xFFFFFFFE, unused = 0xFFFFFFFF;

// Byte offsets: the first list within the header, the second within a directory entry of 128
// bytes.
enum HeaderField { major_version = 26, sector_shift = 30, first_directory = 48, first_mini_fat = 60, first_fat = 76 };
enum EntryField { name_size = 64, type = 66, class_id = 80, modified = 108, start = 116, size = 120 };
enum EntryType : char { stream = 2, root = 5 };
enum NodeColour : char { red, black };

/// Where each stored byte of a class identifier stands in its text.
constexpr int class_id_places[] = {7, 5, 3, 1, 12, 10, 17, 15, 20, 22, 25, 27, 29, 31, 33, 35};

// Callers name the type so that each literal takes its field's width, not that of an int.
template <class Number>
std::string numbers(std::initializer_list<Number> values) {
    std::string bytes;
    for (const auto value : values) bytes += bytes_of(value);
    return bytes;
}

std::string padded(std::string bytes, std::size_t length, char filler = '\0') {
    bytes.resize(length, filler);
    return bytes;
}

// Two bytes a character and two zeros to end: "Contents" takes 18 bytes, and the entry's size
// field counts the ending too. Only plain ASCII names come out right.
std::string wide(std::string_view name) {
    std::string bytes;
    for (const char c : name) bytes += {c, '\0'};
    return bytes + std::string(2, '\0');
}

std::string entry(std::string_view name, char kind, NodeColour colour, u32 first_sector, u32 length) {
    auto bytes = padded(name.empty() ? "" : wide(name), name_size);
    bytes += bytes_of<u16>(name.empty() ? 0 : wide(name).size()) + kind + static_cast<char>(colour);
    // Left sibling, right sibling and child. Only the root has a child, entry 1, which is the
    // contents.
    bytes += numbers<u32>({unused, unused, kind == root ? 1 : unused});
    return padded(padded(bytes, start) + numbers<u32>({first_sector, length}), entry_size);
}

std::string root_entry(const std::string& class_text, u32 mini_stream_size) {
    constexpr std::uint64_t new_year_2011 = 129383136000000000;  // fixed, so that every build makes the same file
    auto bytes = entry("Root Entry", root, red, 3, mini_stream_size);
    // The first three parts of the identifier are stored lowest byte first:
    // {00112233-4455-6677-...} begins 33 22 11 00 55 44 77 66. The rest is in the order of the
    // text.
    for (int i = class_id; const int place : class_id_places)
        bytes[i++] = static_cast<char>(std::stoi(class_text.substr(place, 2), nullptr, 16));
    return bytes.replace(modified, sizeof new_year_2011, bytes_of(new_year_2011));
}

/// Joins the sectors that `table` links from `first` on.
std::string follow(std::string_view sectors, std::size_t each, std::string_view table, u32 first) {
    std::string joined;
    for (std::size_t number = first; number != end_of_chain; number = number_at<u32>(table, 4 * number)) {
        // A chain longer than all the sectors together runs in a circle.
        if (number >= sectors.size() / each || joined.size() >= sectors.size()) throw_damaged_state();
        joined += sectors.substr(number * each, each);
    }
    return joined;
}

std::string_view entry_named(std::string_view directory, std::string_view name, EntryType kind) {
    // The ending zeros are part of the comparison, so "Contents" does not match a longer name that
    // begins with it. The result is a view into the directory, which must outlive it.
    for (; directory.size() >= entry_size; directory.remove_prefix(entry_size))
        if (directory.starts_with(wide(name)) && directory[type] == kind) return directory.substr(0, entry_size);
    throw_damaged_state();
}

}  // namespace

void throw_damaged_state() {
    throw Error("The saved state of the embedded object is damaged.");
}

std::string write_compound_file(const SavedObject& object) {
    // The FAT and the mini FAT below describe a single sector of contents, at most 512 / 64 = 8
    // mini sectors.
    if (object.contents.empty() || object.contents.size() > sector_size)
        throw Error("The state does not fit a sector.");
    const auto length = static_cast<u32>(object.contents.size());
    // Rounded up: 130 bytes need (130 + 63) / 64 = 3 mini sectors, and the mini FAT then reads 1,
    // 2, end_of_chain.
    const u32 mini_sectors = (length + mini_sector_size - 1) / mini_sector_size;

    const auto header = padded(std::string(signature), 24) + numbers<u16>({0x3E, 3, 0xFFFE, 9, 6, 0, 0, 0}) +
                        numbers<u32>({0, 1, 1, 0, mini_stream_cutoff, 2, 1, end_of_chain, 0, 0});
    // Sector 0 is this table itself; 1, 2 and 3 are the directory, the mini FAT and the mini
    // stream, each a chain of one sector. The FF filler marks the others as unused.
    const auto fat = numbers<u32>({fat_sector, end_of_chain, end_of_chain, end_of_chain});
    const auto directory = root_entry(object.class_id, mini_sectors * mini_sector_size) +
                           entry("Contents", stream, black, 0, length) + entry("", 0, red, 0, 0) +
                           entry("", 0, red, 0, 0);
    std::string mini_fat;
    for (u32 next = 1; next <= mini_sectors; ++next) mini_fat += bytes_of(next < mini_sectors ? next : end_of_chain);

    // The order must agree with the sector numbers in the header and the root entry. The header is
    // not numbered, so sector n starts at (n + 1) * 512; the whole is 2,560 bytes.
    const auto file = padded(header, sector_size, '\xFF') + padded(fat, sector_size, '\xFF') + directory +
                      padded(mini_fat, sector_size, '\xFF') + padded(object.contents, sector_size);
    return bytes_of<u32>(file.size()) + file;
}

SavedObject read_compound_file(std::string_view bytes) {
    const auto length = number_at<u32>(bytes, 0);
    const auto file = bytes.substr(sizeof length);
    // The length is tested before the header's fields are read, so these lie within the file.
    if (file.size() != length || length < sector_size || !file.starts_with(signature) ||
        number_at<u16>(file, major_version) != 3 || number_at<u16>(file, sector_shift) != 9)
        throw_damaged_state();

    const auto sectors = file.substr(sector_size);
    // Widened before multiplying, so that a large sector number cannot wrap round. The min below
    // keeps substr from throwing when the offset lies past the end.
    const std::size_t fat_offset = std::size_t{number_at<u32>(file, first_fat)} * sector_size;
    const auto fat = sectors.substr(std::min(fat_offset, sectors.size()), sector_size);
    const auto chain = [&](u32 first) { return follow(sectors, sector_size, fat, first); };

    const auto directory = chain(number_at<u32>(file, first_directory));
    const auto storage = entry_named(directory, "Root Entry", root);
    const auto contents = entry_named(directory, "Contents", stream);

    // Two levels: the root's chain of sectors makes up the mini stream, and the contents' chain in
    // the mini FAT then picks 64-byte pieces out of it. The zeros are replaced below, while the
    // braces and dashes stay.
    SavedObject object{"{00000000-0000-0000-0000-000000000000}",
                       follow(chain(number_at<u32>(storage, start)), mini_sector_size,
                              chain(number_at<u32>(file, first_mini_fat)), number_at<u32>(contents, start))};
    // A chain yields whole pieces, so 130 bytes arrive as 192 and are cut back. A shorter chain
    // must be refused first, as resize would fill it up with zeros.
    if (object.contents.size() < number_at<u32>(contents, size)) throw_damaged_state();
    object.contents.resize(number_at<u32>(contents, size));
    for (int i = class_id; const int place : class_id_places)
        object.class_id.replace(place, 2, fmt::format("{:02X}", static_cast<unsigned char>(storage[i++])));
    return object;
}

}  // namespace runtime
