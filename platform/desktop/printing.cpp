#include "platform/desktop/printing.h"

#include <cups/cups.h>

#include <QtWidgets>

#include "platform/desktop/desktop.h"
#include "platform/report/files.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/registry.h"

namespace desktop {
namespace {

// A printer's name never holds a blank.
const QString pdf_file = "PDF file";

/// Empty until the user has been to the printer set-up.
QString chosen_printer;

/// The default printer comes first.
QStringList printers() {
    cups_dest_t* destinations = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinations);
    QStringList names;
    for (const auto& destination : std::span(destinations, count))
        names.insert(destination.is_default ? 0 : names.size(), destination.name);
    cupsFreeDests(count, destinations);
    names.removeDuplicates();
    return names;
}

/// The job goes to the print system directly, because Qt does not tell when that turns one down.
void send(const std::vector<const report::Document*>& documents, const QString& printer) {
    if (runtime::write_fails_here())
        throw runtime::Error(std::string("Cannot prepare the print job: ") + std::strerror(errno));
    const QTemporaryDir folder;
    if (!folder.isValid()) throw runtime::Error("Cannot prepare the print job: " + folder.errorString().toStdString());
    const auto job = QFile::encodeName(folder.filePath("job.pdf")).toStdString();
    report::save_pdf(documents, job);

    cups_option_t* options = nullptr;
    // The side margins are a little narrower than those that many printers cannot reach.
    const int count = cupsParseOptions("media=A4 fit-to-page", 0, &options);
    const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, qUtf8Printable(printer), job.c_str(), "Tavo", count, options);
    cupsFreeOptions(count, options);
    if (id == 0) throw runtime::Error("Cannot print on " + printer.toStdString() + ": " + cupsLastErrorString());
}

}  // namespace

void printer_setup() {
    const auto choices = printers() << pdf_file;
    bool accepted = false;
    const auto choice =
        QInputDialog::getItem(QApplication::activeWindow(), "Printer Setup",
                              choices.size() > 1 ? "&Print to:" : "No printer is installed. &Print to:", choices,
                              std::max<int>(choices.indexOf(chosen_printer), 0), /*editable=*/false, &accepted);
    if (accepted) chosen_printer = choice;
}

bool print(const std::vector<const report::Document*>& documents) {
    const auto printer = chosen_printer.isEmpty() ? printers().value(0) : chosen_printer;
    if (printer.isEmpty() &&
        !runtime::question_box("Print", "No printer is installed. Write a PDF file instead?", runtime::Answer::yes))
        return false;

    const runtime::BusyPointer busy;
    if (!printer.isEmpty() && printer != pdf_file) {
        send(documents, printer);
        return true;
    }
    const auto file = ask_file_to_save("Print to a PDF File", {"PDF file (*.pdf)"});
    if (file) report::save_pdf(documents, *file);
    return file.has_value();
}

}  // namespace desktop
