#include "host/admin/reader.h"

#include <gmock/gmock.h>

#include <fstream>

#include "platform/runtime/registry.h"

namespace {

using testing::HasSubstr;

TEST(Shown, WritesEachCharacterThatWouldActOnTheTerminalOrHideAsItsCode) {
    const std::pair<std::string, std::string> texts[] = {
        {"a\rb\n\t", "a\\rb\\n\\t"},
        {"\x01\x1B[2J\x7F", "\\x01\\x1B[2J\\x7F"},
        // Controls of U+0080 to U+009F; U+009B begins a command as ESC [ does.
        {"\u0080\u0085\u009B\u009F", "\\u0080\\u0085\\u009B\\u009F"},
        // The marks that turn a text's direction.
        {"\u061C\u200E\u200F\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069",
         "\\u061C\\u200E\\u200F\\u202A\\u202B\\u202C\\u202D\\u202E\\u2066\\u2067\\u2068\\u2069"},
        // Those that show nothing: "1985-09-\uFEFF13" would read as a date.
        {"1985-09-\uFEFF13", "1985-09-\\uFEFF13"},
        {"\u00AD\u200B\u200C\u200D\u2060\u2028\u2029\u180E\uFE0F\U000E0041",
         "\\u00AD\\u200B\\u200C\\u200D\\u2060\\u2028\\u2029\\u180E\\uFE0F\\U000E0041"},
        // Bytes that are no UTF-8, and a character cut short.
        {"Baz\xE1r \xE2\x80", "Baz\\xE1r \\xE2\\x80"},
        // What a clerk can read stays as it is.
        {"Sona, \"Old\" nagar é € \u00A0 \u0938\u094B\u0928\u093E",
         "Sona, \"Old\" nagar é € \u00A0 \u0938\u094B\u0928\u093E"},
    };
    for (const auto& [text, seen] : texts) EXPECT_EQ(admin::shown(text), seen);
}

/// The records of a file of these bytes, each as its line and its fields, or the words by which it is refused.
std::string records_of(const std::string& bytes) {
    static int files = 0;
    const auto file = std::filesystem::path(testing::TempDir()) / ("reader" + std::to_string(++files) + ".csv");
    std::ofstream(file, std::ios::binary) << bytes;
    try {
        admin::Reader reader(file);
        runtime::Names records;
        while (const auto record = reader.next())
            records.push_back(std::to_string(record->line) + ": " + runtime::join(record->fields, "|"));
        return runtime::join(records, "; ");
    } catch (const runtime::Error& error) {
        return error.what();
    }
}

TEST(Reader, KeepsWhatQuotesHoldAndRefusesAQuoteThatClosesBeforeItsField) {
    const std::pair<std::string, std::string> files[] = {
        {"\"sep=,\"\r\nA,B\r\n1,2\r\n", "2: A|B; 3: 1|2"},
        {"\xEF\xBB\xBF\xEF\xBB\xBFsep=,\nA,B\n", "2: A|B"},
        {"A,B\n\"Sonagaon\r\",x\r\r\n", "1: A|B; 2: Sonagaon\r|x"},
        {"A,B\n\"two\r\nlines\",\"a \"\"b\"\"\"\r\n", "1: A|B; 2: two\r\nlines|a \"b\""},
        {"A,B\n\"x\" \xC2\xA0\t,5\" Sonanagar\n", "1: A|B; 2: x|5\" Sonanagar"},
        {"A,B\n1,2" + std::string(300'000, '\r') + "\n3,4", "1: A|B; 2: 1|2; 3: 3|4"},
        {"A,B\n\"Sona\"gaon,x\n", "line 2, column A: its quote closes before the field ends"},
        {"A,B\nx,\"Lala\" wadi\n", "line 2, column B: its quote closes before the field ends"},
        {"A,B\nx,\"a\"\"b\"\"\"c\n", "line 2, column B: its quote closes before the field ends"},
        {"A,B\nx,\"\"\"\"\"\n", "the quote that opens on line 2 is never closed"},
        {"A,B\nx,\"a\rb\"\rc\n", "line 2 holds a carriage return without a line feed"},
    };
    for (const auto& [bytes, records] : files) EXPECT_THAT(records_of(bytes), HasSubstr(records)) << bytes;
}

TEST(Reader, NamesTheLineAndColumnOfAByteThatNoTextHolds) {
    const std::pair<std::string, std::string> files[] = {
        {std::string("A,B\nx,y\0z\n", 10), "line 2, column B holds a NUL character"},
        {std::string("B\0l\0k\0", 6), "line 1, field 1 of its heading holds a NUL character"},
        {"A,\xE1\n", "it is not in UTF-8 (line 1, field 2 of its heading)"},
        {"A,B\nx,\"y\n\xE1\"\n", "it is not in UTF-8 (line 3, column B)"},
        {"A,B\nx,y,\xC0\x80\n", "it is not in UTF-8 (line 2, field 3)"},
        {"A, B\n\xED\xA0\x80,x\n", "it is not in UTF-8 (line 2, column A)"},
    };
    for (const auto& [bytes, refusal] : files) EXPECT_THAT(records_of(bytes), HasSubstr(refusal)) << bytes;
}

}  // namespace
