#include "host/admin/reader.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <system_error>

#include "platform/runtime/registry.h"

namespace admin {
namespace {

namespace fs = std::filesystem;
using runtime::Error;

/// The characters that a message writes as their codes: the controls, the marks that turn the direction of the text
/// after them, and those that show nothing of themselves, by which a message could seem to say what it does not.
constexpr std::pair<char32_t, char32_t> hidden_characters[] = {
    {0x00, 0x1F},     {0x7F, 0x9F},       {0xAD, 0xAD},       {0x34F, 0x34F},    {0x61C, 0x61C},
    {0x115F, 0x1160}, {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},  {0x2028, 0x202E},
    {0x2060, 0x206F}, {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},  {0xFFA0, 0xFFA0},
    {0xFFF9, 0xFFFB}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}};

/// The length of the UTF-8 character that begins at `at`, or 0 where none does.
std::size_t utf8_length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The second byte's range after each lead rules out overlong forms, surrogates and codes beyond U+10FFFF.
    const auto [length, low, high] = lead < 0x80    ? std::tuple{1, 0, 0}
                                     : lead < 0xC2  ? std::tuple{0, 0, 0}
                                     : lead < 0xE0  ? std::tuple{2, 0x80, 0xBF}
                                     : lead == 0xE0 ? std::tuple{3, 0xA0, 0xBF}
                                     : lead == 0xED ? std::tuple{3, 0x80, 0x9F}
                                     : lead < 0xF0  ? std::tuple{3, 0x80, 0xBF}
                                     : lead == 0xF0 ? std::tuple{4, 0x90, 0xBF}
                                     : lead < 0xF4  ? std::tuple{4, 0x80, 0xBF}
                                     : lead == 0xF4 ? std::tuple{4, 0x80, 0x8F}
                                                    : std::tuple{0, 0, 0};
    if (length == 0 || at + length > text.size()) return 0;
    for (int i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

/// The code of a UTF-8 character.
char32_t code_of(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    char32_t code = character.size() == 1 ? lead : lead & (0x7F >> character.size());
    for (const auto byte : character.substr(1)) code = code << 6 | (static_cast<unsigned char>(byte) & 0x3F);
    return code;
}

/// The file's state when its first reading in this run began, by the name it was read by.
std::map<std::string, struct stat>& first_readings() {
    static std::map<std::string, struct stat> readings;
    return readings;
}

}  // namespace

std::string shown(std::string_view text) {
    std::string visible;
    for (std::size_t at = 0, length; at < text.size(); at += std::max<std::size_t>(length, 1)) {
        length = utf8_length(text, at);
        if (length == 0) {
            visible += fmt::format("\\x{:02X}", static_cast<unsigned char>(text[at]));
            continue;
        }
        const auto code = code_of(text.substr(at, length));
        if (std::ranges::none_of(hidden_characters,
                                 [&](auto range) { return range.first <= code && code <= range.second; }))
            visible += text.substr(at, length);
        else if (code < 0x20 || code == 0x7F)
            visible += code == '\r'   ? "\\r"
                       : code == '\n' ? "\\n"
                       : code == '\t' ? "\\t"
                                      : fmt::format("\\x{:02X}", static_cast<std::uint32_t>(code));
        else if (code > 0xFFFF)
            visible += fmt::format("\\U{:08X}", static_cast<std::uint32_t>(code));
        else
            visible += fmt::format("\\u{:04X}", static_cast<std::uint32_t>(code));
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

Reader::Reader(const fs::path& file) : block_(1 << 18) {
    // Checked before opening: a pipe would keep the load waiting for a writer, and a device may never end.
    std::error_code missing;
    if (fs::exists(file, missing) && !fs::is_regular_file(file, missing))
        throw Error("it is a device, a pipe or a folder, not a file");
    path_ = file;
    descriptor_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor_ < 0 && errno == ENOENT) throw Error("there is no such file");
    if (descriptor_ < 0 && (errno == EACCES || errno == EPERM)) throw Error("it cannot be read: a right is missing");
    if (descriptor_ < 0) throw Error(fmt::format("it cannot be read: {}", std::strerror(errno)));
    if (fstat(descriptor_, &first_) != 0 || !S_ISREG(first_.st_mode))
        throw Error("it is a device, a pipe or a folder, not a file");
    first_ =
        first_readings().try_emplace(fs::absolute(file, missing).lexically_normal().string(), first_).first->second;
    require_unchanged();
}

Reader::~Reader() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

void Reader::require_unchanged(bool at_end) const {
    // The time of a change may be set back, as some copying programs do, but not the time of the last change to the
    // file's record, which every write moves on.
    const auto same = [&](const struct stat& now) {
        return now.st_dev == first_.st_dev && now.st_ino == first_.st_ino && now.st_size == first_.st_size &&
               now.st_mtim.tv_sec == first_.st_mtim.tv_sec && now.st_mtim.tv_nsec == first_.st_mtim.tv_nsec &&
               now.st_ctim.tv_sec == first_.st_ctim.tv_sec && now.st_ctim.tv_nsec == first_.st_ctim.tv_nsec;
    };
    struct stat now {};
    // At the end, the name too: a file put in its place by another name would be read no more.
    if (fstat(descriptor_, &now) != 0 || !same(now) || (at_end && (stat(path_.c_str(), &now) != 0 || !same(now))))
        throw Error("it changed while it was read; load it again once no program writes to it");
}

std::string Reader::column(std::size_t field) const {
    if (!heading_) return fmt::format("field {} of its heading", field + 1);
    if (field < heading_->size()) return "column " + shown(without_blanks((*heading_)[field]));
    return fmt::format("field {}", field + 1);
}

std::optional<Record> Reader::next() {
    while (read_line()) {
        Record record{number_, {""}};
        // A field is open until a quote opens it, which it may after blanks alone, and closed after its closing quote.
        enum { open, quoted, closed } state = open;
        bool blank = true;
        // The line feeds within quotes are part of the record.
        for (std::size_t length = line_.size();; length += line_.size() + 1) {
            if (length > longest_record)
                throw Error(
                    fmt::format("the quote that opens on line {} is not closed within a megabyte", record.line));
            // Carriage returns at the end of a line, out of quotes, belong to its end.
            const auto end = line_.find_last_not_of('\r') + 1;
            for (std::size_t at = 0; at < line_.size(); ++at) {
                const char c = line_[at];
                auto& field = record.fields.back();
                const auto size = utf8_length(line_, at);
                if (c == '\0')
                    throw Error(
                        fmt::format("line {}, {} holds a NUL character, as no text does; delete it, or save "
                                    "the file again in UTF-8 if it is in UTF-16",
                                    number_, column(record.fields.size() - 1)));
                if (size == 0)
                    throw Error(fmt::format("it is not in UTF-8 (line {}, {}); save it again in that encoding", number_,
                                            column(record.fields.size() - 1)));
                const bool is_blank =
                    c == ' ' || c == '\t' || std::string_view(line_).substr(at).starts_with("\xC2\xA0");
                if (state == quoted && c == '"' && at + 1 < line_.size() && line_[at + 1] == '"')
                    field += line_[++at];
                else if (state == quoted && c == '"')
                    state = closed;
                else if (state == quoted)
                    field.append(line_, at, size), at += size - 1;
                else if (c == ',')
                    record.fields.emplace_back(), state = open, blank = true;
                else if (c == '\r' && at >= end)
                    break;
                else if (c == '\r')
                    throw Error(
                        fmt::format("line {} holds a carriage return without a line feed, which some "
                                    "programs take for the end of a line; save it again with the line "
                                    "ends of Windows, or put the field in quotes",
                                    number_));
                else if (state == closed && !is_blank)
                    throw Error(
                        fmt::format("line {}, {}: its quote closes before the field ends; put the whole "
                                    "field in quotes, and double each quote within it",
                                    number_, column(record.fields.size() - 1)));
                else if (state == open && c == '"' && blank)
                    state = quoted;
                else if (state == open)
                    field.append(line_, at, size), at += size - 1, blank = blank && is_blank;
                else
                    at += size - 1;  // a blank after the closing quote, which is no part of the field
            }
            if (state != quoted) break;
            record.fields.back() += '\n';
            if (!read_line()) throw Error(fmt::format("the quote that opens on line {} is never closed", record.line));
        }
        if (record.fields.size() > 1 || !record.fields.front().empty()) {
            if (!heading_) heading_ = record.fields;
            return record;
        }
    }
    return {};
}

bool Reader::fill() {
    auto got = ::read(descriptor_, block_.data(), block_.size());
    while (got < 0 && errno == EINTR) got = ::read(descriptor_, block_.data(), block_.size());
    // Not the file's fault but the disk's, and so no refusal: the load ends at once.
    if (got < 0) throw std::system_error(errno, std::generic_category(), "the file could not be read");
    // Checked after the bytes are in, so that none of a change is taken for the file.
    require_unchanged(got == 0);
    at_ = 0;
    end_ = static_cast<std::size_t>(got);
    return got > 0;
}

bool Reader::read_line() {
    line_.clear();
    bool begun = false, fed = false;
    while (!fed && line_.size() <= longest_record && (at_ < end_ || fill())) {
        const auto* start = block_.data() + at_;
        const auto* feed = static_cast<const char*>(std::memchr(start, '\n', end_ - at_));
        const auto until = feed ? static_cast<std::size_t>(feed - start) : end_ - at_;
        const auto taken = std::min(until, longest_record + 1 - line_.size());
        line_.append(start, taken);
        at_ += taken;
        fed = feed && taken == until;
        at_ += fed;
        begun = true;
    }
    if (!begun) return false;
    const bool too_long = line_.size() > longest_record;
    if (++number_ == 1) {
        std::size_t marks = 0;  // the mark by which some programs tell UTF-8
        while (std::string_view(line_).substr(marks).starts_with("\xEF\xBB\xBF")) marks += 3;
        line_.erase(0, marks);
    }
    // A file whose lines end in a carriage return alone is one line.
    if (const auto cr = line_.find('\r');
        number_ == 1 && (!fed || too_long) && cr != line_.npos && line_.find_first_not_of('\r', cr) != line_.npos)
        throw Error("its lines end in a carriage return alone; save it again with the line ends of Windows");
    if (too_long) throw Error(fmt::format("line {} is longer than a megabyte, as no record is", number_));
    if (number_ > 1) return true;
    // Some spreadsheets begin a file with a line that names its separator, in quotes or not. A comma's is passed over.
    auto first = std::string_view(line_).substr(0, line_.find_last_not_of('\r') + 1);
    if (first.size() == 7 && first.front() == '"' && first.back() == '"') first = first.substr(1, 5);
    if (first.size() == 5 && runtime::lower(first.substr(0, 4)) == "sep=") {
        if (first[4] != ',')
            throw Error(
                fmt::format("its first line, \"{}\", says that its fields are separated by \"{}\", and "
                            "they must be by commas",
                            shown(first), shown(first.substr(4))));
        return read_line();
    }
    return true;
}

}  // namespace admin
