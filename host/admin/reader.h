#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/text.h"

/// The files that a load reads, and the words by which its messages show what they hold.
namespace admin {

/// A text as a message shows it. A control character would act on the terminal, as a carriage return sends the rest
/// of the message over its start, so it is written as \r or \x01 instead. So are those of U+0080 to U+009F,
/// which a text of Windows holds once it is read as Latin-1, written as \u0085; U+009B begins a command, as ESC [ does.
/// So are the marks that turn the text's direction, and those that show nothing, such as the byte-order mark and the
/// zero-width space, by which "1985-09-13" could be told as no date; and any byte that is not UTF-8, as \xE1.
std::string shown(std::string_view text);

/// A field without the blanks around it: spaces, tabs and the no-break spaces that spreadsheets copy from web pages.
std::string without_blanks(std::string_view field);

struct Record {
    int line;
    runtime::Names fields;
};

/// Reads a CSV file a record at a time, so that the memory that a load needs does not grow with its files. A field in
/// quotes may hold commas, line breaks, carriage returns and doubled quotes, and only blanks after its closing quote;
/// a quote within a field that does not begin with one is a character of the field, as in 5" Sonanagar. A line ends
/// in a line feed after any carriage returns, as programs that write the line ends of Windows twice leave them, or at
/// the end of the file. A record takes a megabyte at most, far more than any holds, so that a quote that is never
/// closed does not hold the rest of the file in memory. Each byte is looked at a bounded number of times.
///
/// A file that changes while it is read, as one that is still being written or is cut short, would load in part or
/// with a figure cut in two; so would one that changes before a message reads it again. Every reading of a file in a
/// run must find it as the first one did, at its start and after each block of bytes that it reads.
class Reader {
public:
    explicit Reader(const std::filesystem::path& file);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    /// The next record, or nothing after the last. An empty line is none.
    std::optional<Record> next();

private:
    static constexpr std::size_t longest_record = 1 << 20;

    /// Reads a line, but no more of it than a record may take.
    bool read_line();
    /// Reads the next block of the file; false at its end.
    bool fill();
    /// Throws when the file is not as it was when its first reading began; at its end, nor the file of its name.
    void require_unchanged(bool at_end = false) const;
    /// How a message names a field of the record being read.
    std::string column(std::size_t field) const;

    std::filesystem::path path_;
    int descriptor_ = -1;
    struct stat first_ {};
    std::vector<char> block_;
    std::size_t at_ = 0, end_ = 0;
    std::string line_;
    int number_ = 0;
    std::optional<runtime::Names> heading_;
};

}  // namespace admin
