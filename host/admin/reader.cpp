#include "host/admin/reader.h"

#include <fmt/format.h>

#include <map>
#include <regex>

#include "platform/runtime/registry.h"

namespace admin {
namespace {

namespace fs = std::filesystem;
using runtime::Error;

/// The marks that turn the direction of the text after them, by which a message could seem to say what it does not.
const std::map<std::string_view, int> bidi_marks = {{"\u200E", 0x200E}, {"\u200F", 0x200F}, {"\u202A", 0x202A},
                                                    {"\u202B", 0x202B}, {"\u202C", 0x202C}, {"\u202D", 0x202D},
                                                    {"\u202E", 0x202E}, {"\u2066", 0x2066}, {"\u2067", 0x2067},
                                                    {"\u2068", 0x2068}, {"\u2069", 0x2069}};

/// Whether a text is all UTF-8 characters, none of them a NUL.
bool is_utf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The second byte's range after each lead rules out overlong forms, surrogates and codes beyond U+10FFFF.
        const auto [length, low, high] = lead == 0      ? std::tuple{0, 0, 0}
                                         : lead < 0x80  ? std::tuple{1, 0, 0}
                                         : lead < 0xC2  ? std::tuple{0, 0, 0}
                                         : lead < 0xE0  ? std::tuple{2, 0x80, 0xBF}
                                         : lead == 0xE0 ? std::tuple{3, 0xA0, 0xBF}
                                         : lead == 0xED ? std::tuple{3, 0x80, 0x9F}
                                         : lead < 0xF0  ? std::tuple{3, 0x80, 0xBF}
                                         : lead == 0xF0 ? std::tuple{4, 0x90, 0xBF}
                                         : lead < 0xF4  ? std::tuple{4, 0x80, 0xBF}
                                         : lead == 0xF4 ? std::tuple{4, 0x80, 0x8F}
                                                        : std::tuple{0, 0, 0};
        if (length == 0 || at + length > text.size()) return false;
        for (int i = 1; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(text[at + i]);
            if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) return false;
        }
        at += length;
    }
    return true;
}

}  // namespace

std::string shown(std::string_view text) {
    std::string visible;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0xC2 && at + 1 < text.size() && (text[at + 1] & 0xE0) == 0x80)
            visible += fmt::format("\\u{:04X}", static_cast<unsigned char>(text[++at]));
        else if (const auto mark = bidi_marks.find(text.substr(at, 3)); mark != bidi_marks.end())
            visible += fmt::format("\\u{:04X}", mark->second), at += 2;
        else if (byte >= 0x20 && byte != 0x7F)
            visible += c;
        else
            visible += c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == '\t' ? "\\t" : fmt::format("\\x{:02X}", byte);
    }
    return visible;
}

std::string without_blanks(std::string_view field) {
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (const std::string_view blank : {" ", "\t", "\xC2\xA0"}) {
            if (field.starts_with(blank)) field.remove_prefix(blank.size()), trimmed = true;
            if (field.ends_with(blank)) field.remove_suffix(blank.size()), trimmed = true;
        }
    }
    return std::string(field);
}

Reader::Reader(const fs::path& file) {
    // Checked before opening: a pipe would keep the load waiting for a writer, and a device may never end.
    std::error_code missing;
    if (fs::exists(file, missing) && !fs::is_regular_file(file, missing))
        throw Error("it is a device, a pipe or a folder, not a file");
    in_.open(file, std::ios::binary);
    if (!in_ && fs::exists(file, missing)) throw Error("it cannot be read: a right is missing");
    if (!in_) throw Error("there is no such file");
}

std::optional<Record> Reader::next() {
    while (read_line()) {
        Record record{number_, {""}};
        for (auto [quoted, length] = std::pair{false, line_.size()};; length += line_.size()) {
            if (length > longest_record)
                throw Error(
                    fmt::format("the quote that opens on line {} is not closed within a megabyte", record.line));
            for (std::size_t at = 0; at < line_.size(); ++at) {
                const char c = line_[at];
                auto& field = record.fields.back();
                if (quoted && c == '"' && at + 1 < line_.size() && line_[at + 1] == '"')
                    field += line_[++at];
                else if (c == '"' && (quoted || without_blanks(field).empty()))
                    quoted = !quoted;
                else if (c == '\r' && !quoted && line_.find_first_not_of('\r', at) != line_.npos)
                    throw Error(
                        fmt::format("line {} holds a carriage return without a line feed, which some "
                                    "programs take for the end of a line; save it again with the line "
                                    "ends of Windows, or put the field in quotes",
                                    number_));
                else if (c == ',' && !quoted)
                    record.fields.emplace_back();
                else
                    field += c;
            }
            if (!quoted) break;
            record.fields.back() += '\n';
            if (!read_line()) throw Error(fmt::format("the quote that opens on line {} is never closed", record.line));
        }
        while (record.fields.back().ends_with('\r')) record.fields.back().pop_back();
        if (record.fields.size() > 1 || !record.fields.front().empty()) return record;
    }
    return {};
}

bool Reader::read_line() {
    constexpr auto end = std::char_traits<char>::eof();
    auto& bytes = *in_.rdbuf();
    auto c = bytes.sbumpc();
    if (c == end) return false;
    for (line_.clear(); c != end && c != '\n' && line_.size() <= longest_record; c = bytes.sbumpc())
        line_ += static_cast<char>(c);
    const bool too_long = line_.size() > longest_record;
    if (++number_ == 1)
        while (line_.starts_with("\xEF\xBB\xBF")) line_.erase(0, 3);  // the mark by which some programs tell UTF-8
    // A file whose lines end in a carriage return alone is one line.
    if (const auto cr = line_.find('\r');
        number_ == 1 && (c == end || too_long) && cr != line_.npos && line_.find_first_not_of('\r', cr) != line_.npos)
        throw Error("its lines end in a carriage return alone; save it again with the line ends of Windows");
    if (too_long) throw Error(fmt::format("line {} is longer than a megabyte, as no record is", number_));
    if (!is_utf8(line_))
        throw Error(fmt::format("it is not in UTF-8 (line {}); save it again in that encoding", number_));
    if (number_ > 1) return true;
    // Some spreadsheets begin a file with a line that names its separator. A comma's is passed over.
    if (std::smatch named; std::regex_match(line_, named, std::regex("sep=(.)\r*", std::regex::icase))) {
        if (named[1] != ",")
            throw Error(
                fmt::format("its first line, \"{}\", says that its fields are separated by \"{}\", and "
                            "they must be by commas",
                            shown(without_blanks(named[0].str())), shown(named[1].str())));
        return read_line();
    }
    return true;
}

}  // namespace admin
