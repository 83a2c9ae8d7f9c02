#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/runtime/text.h"

/// The files that a load reads, and the words by which its messages show what they hold.
namespace admin {

/// A text as a message shows it. A control character would act on the terminal, as a carriage return sends the rest
/// of the message over its start, so it is written as \r or \x01 instead. So are those of U+0080 to U+009F,
/// which a text of Windows holds once it is read as Latin-1, written as \u0085; U+009B begins a command, as ESC [ does.
/// So are the marks that turn the text's direction.
std::string shown(std::string_view text);

/// A field without the blanks around it: spaces, tabs and the no-break spaces that spreadsheets copy from web pages.
std::string without_blanks(std::string_view field);

struct Record {
    int line;
    runtime::Names fields;
};

/// Reads a CSV file a record at a time, so that the memory that a load needs does not grow with its files. A field in
/// quotes may hold commas, line breaks and doubled quotes; a quote within a field that does not begin with one is a
/// character of the field, as in 5" Sonanagar. A line ends in a line feed after any carriage returns, as programs
/// that write the line ends of Windows twice leave them, or at the end of the file. A record takes a megabyte at most,
/// far more than any holds, so that a quote that is never closed does not hold the rest of the file in memory.
class Reader {
public:
    explicit Reader(const std::filesystem::path& file);

    /// The next record, or nothing after the last. An empty line is none.
    std::optional<Record> next();

private:
    static constexpr std::size_t longest_record = 1 << 20;

    /// Reads a line, but no more of it than a record may take.
    bool read_line();

    std::ifstream in_;
    std::string line_;
    int number_ = 0;
};

}  // namespace admin
