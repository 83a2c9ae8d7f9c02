/*
 * Turns a report or a set of documents into the bytes of a file, and reads a saved document back.
 * Each format is built whole before its target is touched: PDF, PSR and CSV in memory, a
 * spreadsheet as a draft in a temporary folder. All of them then end in `save_bytes`. The two row
 * formats draw on the same walk over the rows, so they agree on columns and text. Failures are
 * thrown, those met here mostly through `cannot`.
 */
#include "platform/report/files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <xlsxwriter.h>

#include <QBuffer>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cstring>

#include "platform/report/painter.h"
#include "platform/report/saved_report.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/user.h"

namespace report {
namespace {

namespace fs = std::filesystem;

QString qt_name(const fs::path& file) {
    return QFile::decodeName(file.c_str());
}

// Callers count on this not returning: they go on to use the opened or mapped file with no `else`.
[[noreturn]] void cannot(std::string_view verb, const fs::path& file, const QString& reason) {
    throw runtime::Error(fmt::format("Cannot {} {}: {}", verb, file.string(), reason.toStdString()));
}

/// Fails as the system would, where a test has chosen this operation to fail.
void as_chosen(const fs::path& file) {
    if (runtime::write_fails_here()) cannot("write", file, std::strerror(errno));
}

std::string csv_field(const Value& value) {
    auto text = value.text();
    // Numbers leave before the apostrophe is added, so -5 keeps its plain minus sign, while the
    // text "=1,2" ends up as "'=1,2" within quotes.
    if (!value.is_text()) return text;
    // A spreadsheet would run such a text as a formula.
    if (text.find_first_of("=+-@\t\r") == 0) text.insert(0, "'");
    // Many readers trim the blanks at the ends of a field without quotes.
    const bool blank_at_an_end = !text.empty() && (text.front() == ' ' || text.back() == ' ');
    if (!blank_at_an_end && text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    // A quote inside the field is doubled: a"b becomes "a""b".
    for (const char c : text) quoted.append(c == '"' ? 2 : 1, c);
    return quoted + '"';
}

/// The heading row and then every row, with texts that are valid UTF-8.
void for_each_line(const Report& report, const std::function<void(const sql::Row&)>& take) {
    // Taken before the loop, so a report without rows still yields its headings.
    take({report.columns().begin(), report.columns().end()});
    for (int number = 0; number < report.row_count(); ++number) {
        runtime::step("Row", number, report.row_count());
        // A row may hold more values than the report has columns; the extra ones at its end are
        // dropped here. It must never hold fewer.
        sql::Row row(report.row(number).begin(), report.row(number).begin() + std::ssize(report.columns()));
        for (auto& value : row)
            if (value.is_text()) value = display_text(value.text()).toStdString();
        take(row);
    }
}

std::string as_csv(const Report& report) {
    std::string csv = "\xEF\xBB\xBF";
    for_each_line(report, [&](const sql::Row& row) {
        // The last field is told by its address, not its value, so an equal value earlier in the
        // row does not end the line. `value` must stay a reference for this.
        for (const auto& value : row) csv += csv_field(value) + (&value == &row.back() ? "\r\n" : ",");
    });
    return csv;
}

/// The library overlooks failed writes to its temporary files, and would pack a sheet that is cut short.
void require_room_for_spreadsheet(const Report& report, const fs::path& file) {
    // A generous estimate: two cells with texts of 5 and 10 bytes add 2 * 200 + 8 * 15 = 520 bytes
    // to the fixed 100,000.
    constexpr std::size_t fixed_parts = 100'000, markup_of_a_cell = 200, longest_escape = 8;
    std::size_t bytes = fixed_parts;
    for_each_line(report, [&](const sql::Row& row) {
        for (const auto& value : row) bytes += markup_of_a_cell + longest_escape * value.text().size();
    });
    as_chosen(file);
    QTemporaryFile trial(P_tmpdir "/tavo-XXXXXX");
    if (!trial.open()) cannot("write", file, trial.errorString());
    // `posix_fallocate` returns its error number and does not set `errno`. The trial file is
    // removed on leaving the function, which frees the room again for the real draft.
    const int error =
        runtime::write_fails_here() ? errno : posix_fallocate(trial.handle(), 0, static_cast<off_t>(bytes));
    if (error) cannot("write", file, QString(P_tmpdir ": ") + std::strerror(error));
}

void save_spreadsheet(const Report& report, const fs::path& file) {
    require_room_for_spreadsheet(report, file);
    as_chosen(file);
    const QTemporaryDir folder(P_tmpdir "/tavo-XXXXXX");  // the library writes only to a file of its own opening
    if (!folder.isValid()) cannot("write", file, folder.errorString());
    QFile draft(folder.filePath("draft.xlsx"));
    auto* workbook = workbook_new(QFile::encodeName(draft.fileName()));
    auto* sheet = workbook_add_worksheet(workbook, nullptr);

    auto error = LXW_NO_ERROR;
    // After a failed cell the remaining rows are still walked, but nothing more is written. A
    // value that is neither number nor text leaves its cell empty.
    for_each_line(report, [&, line = lxw_row_t{0}](const sql::Row& row) mutable {
        for (lxw_col_t column = 0; column < row.size() && !error; ++column) {
            const auto& value = row[column];
            if (value.is_number()) error = worksheet_write_number(sheet, line, column, value.number(), nullptr);
            if (value.is_text()) error = worksheet_write_string(sheet, line, column, value.text().c_str(), nullptr);
        }
        ++line;
    });
    // Closing writes the draft and frees the workbook, so it must run even after a failed cell;
    // the earlier error is then the one reported.
    if (auto closing = workbook_close(workbook); !error)
        error = runtime::write_fails_here() ? LXW_ERROR_ZIP_FILE_OPERATION : closing;
    if (error) cannot("write", file, lxw_strerror(error));
    if (!draft.open(QIODevice::ReadOnly)) cannot("write", file, draft.errorString());
    save_bytes(draft.readAll().toStdString(), file);
}

}  // namespace

FileType file_type_of(const fs::path& file) {
    static const std::map<std::string, FileType> types{
        {".pdf", FileType::pdf}, {".psr", FileType::psr}, {".csv", FileType::csv}, {".xlsx", FileType::xlsx}};
    // Only the last extension counts, so "a.csv.pdf" is a PDF. A file named just ".pdf" has no
    // extension to `std::filesystem` and is refused.
    const auto found = types.find(runtime::lower(file.extension().string()));
    if (found == types.end()) throw runtime::Error("The file name must end in .pdf, .psr, .csv or .xlsx.");
    return found->second;
}

// `type` alone decides the format; it is not compared with the extension of `file`.
void save(const Report& report, const fs::path& file, FileType type) {
    switch (type) {
        case FileType::pdf: return save_pdf({&report}, file);
        case FileType::psr: return save_bytes(encode(report), file);
        case FileType::csv: return save_bytes(as_csv(report), file);
        case FileType::xlsx: return save_spreadsheet(report, file);
    }
}

void save_pdf(const std::vector<const Document*>& documents, const fs::path& file) {
    // Made in memory, because the writer does not tell when its device fails.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&bytes);
    pdf.setCreator("Tavo");
    pdf.setResolution(Painter::dots_per_inch);
    // Declared after the writer and the buffer, so that if a page throws, the painter is destroyed
    // while its device still exists.
    QPainter painter;
    Painter pages;
    int all_pages = 0, done = 0;
    for (const auto* document : documents) all_pages += document->page_count();
    for (const auto* document : documents) {
        const auto orientation = document->paper().landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        // Set before the page is begun, since a layout applies from the next page on. The writer's
        // own margins are zero, as the translation below adds those of `Paper`.
        pdf.setPageLayout({QPageSize(QPageSize::A4), orientation, {}});
        for (int number = 0; number < document->page_count(); ++number) {
            runtime::step("Page", done++, all_pages);
            // The painter begins with the first page, which needs no `newPage`; calling it there
            // would leave a blank sheet in front.
            painter.isActive() ? pdf.newPage() : painter.begin(&pdf);
            // The transform outlasts a page, so without the reset each page would shift further by
            // the margins.
            painter.resetTransform();
            painter.translate(Painter::dots({Paper::side_margin, Paper::top_margin}).topLeft());
            pages.paint(painter, document->page(number), document->paper());
        }
    }
    // `end` completes the PDF and must come before the buffer is read. The painter is inactive
    // here if no document had a page.
    if (!painter.isActive() || !painter.end()) cannot("write", file, "there are no pages.");
    save_bytes({bytes.data().data(), static_cast<std::size_t>(bytes.size())}, file);
}

void save_bytes(std::string_view bytes, const fs::path& file) {
    runtime::refuse_to_replace(file);
    runtime::write_whole_file(file, bytes);
}

std::unique_ptr<Document> load(const fs::path& file) {
    // Opening a pipe would keep the window waiting for a writer, and a device may never end.
    if (std::error_code missing; fs::exists(file, missing) && !fs::is_regular_file(file, missing))
        cannot("read", file, "it is a device, a pipe or a folder, not a file.");
    QFile in(qt_name(file));
    if (!in.open(QIODevice::ReadOnly)) cannot("read", file, in.errorString());
    // An empty file cannot be mapped, so `decode` gets an empty view instead.
    if (in.size() == 0) return decode({});
    // Mapped, so that a huge file of some other kind is turned down without being read.
    const auto* bytes = reinterpret_cast<const char*>(in.map(0, in.size()));
    if (!bytes) cannot("read", file, in.errorString());
    // The mapping ends with `in` on return, so the decoded document must not keep pointers into
    // these bytes.
    return decode({bytes, static_cast<std::size_t>(in.size())});
}

}  // namespace report
