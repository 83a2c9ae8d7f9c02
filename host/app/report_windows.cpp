/*
 * Provides the sheets that show reports: one for a live report, one for the SQL behind it, and a
 * viewer for reports saved to disk. They share a base class in which the report control fills the
 * sheet and the print and preview events are answered. A live report is either retrieved by the
 * sheet's own open(), from a number in the message object, or retrieved elsewhere and handed over
 * through the free show_report(). The SQL sheet is filled from the report sheet and closed when
 * that one receives another report.
 */
#include <fmt/format.h>

#include <QFile>
#include <QVBoxLayout>
#include <deque>

#include "host/app/row_dialogs.h"
#include "host/app/windows.h"
#include "platform/desktop/menu.h"
#include "platform/desktop/printing.h"
#include "platform/desktop/report_control.h"
#include "platform/runtime/paths.h"

namespace host {
namespace {

using enum desktop::Kind;
using report::FileType;
using runtime::tran_orcl;

constexpr auto saved_reports = "Saved report (*.PSR *.psr)";
constexpr desktop::Control only_the_report[] = {{report_control, "dw_1", {}, "", {.tab = 10}}};

std::filesystem::path export_folder() {
    return runtime::local_path(R"(C:\TAVO2001\REREROVU\EXPORT)");
}

/// A sheet that is filled by its report control, below whatever buttons it has.
class ReportSheet : public desktop::Window {
public:
    desktop::ReportControl& dw_1() const { return control<desktop::ReportControl>("dw_1"); }

protected:
    ReportSheet(const char* title, const char* menu_name, std::span<const desktop::Control> controls = only_the_report)
        : Window({.title = title,
                  .at = {0, 0, 3000, 2000},
                  .type = desktop::WindowType::sheet,
                  .resizable = true,
                  .menu = menu_name},
                 controls) {
        auto* layout = new QVBoxLayout(&page());
        // The control's y still comes from the table here, and becomes the space kept free above
        // the report: the viewer's 132 units hold its row of buttons, while a report on its own
        // starts at 0.
        layout->setContentsMargins(0, dw_1().y(), 0, 0);
        layout->addWidget(&dw_1());
        declare_event("Ue_Print", [this] { dw_1().print(); });
        // The check mark is read when the event arrives, so the menu item must have been switched
        // by then.
        declare_event("Ue_Preview", [this] {
            dw_1().modify(menu()->checked("m_printpreview") ? "DataWindow.Print.Preview = Yes"
                                                            : "DataWindow.Print.Preview = No");
        });
    }
};

/// Shows the text of a report's queries.
class Popup final : public ReportSheet {
public:
    Popup() : ReportSheet("SQL", "m_sql") {
        declare_event("Ue_Save", [this] {
            if (const auto file = desktop::ask_file_to_save("Save SQL", {"SQL file (*.sql)"}))
                report::save_bytes(sql_, *file);
        });
    }

    // Keeps the text as it came, for Ue_Save to write, and shows a copy in which long lines are
    // wrapped. Each line becomes one row of a report built in memory, so no query is run.
    void show_sql(std::string sql) {
        sql_ = std::move(sql);
        constexpr std::size_t longest_line = 115;
        report::Table lines{{"sql"}};
        for (auto line : runtime::split(sql_, '\n')) {
            while (line.size() > longest_line) {
                // Looks for the last blank at or before position 115. In a line of 200 with that
                // blank at 110, the first row takes 110 characters, and the other 90 go on behind
                // six blanks of indent. A blank before position 57 is passed over in favour of a
                // cut at 115. This also makes the loop end: a cut inside the indent, at 5 say,
                // would put back six characters for five, and the line would grow for ever.
                const auto blank = line.rfind(' ', longest_line);
                const auto cut = blank == line.npos || blank < longest_line / 2 ? longest_line : blank;
                lines.rows.push_back({line.substr(0, cut)});
                line.replace(0, cut, "      ");
            }
            lines.rows.push_back({line});
        }
        auto listing = std::make_shared<report::Report>(
            report::Definition{.details = {{62, {report::field("sql", {8, 0, 3400, 62})}}}});
        listing->set_rows(std::move(lines));
        dw_1().set_document(listing);
    }

private:
    std::string sql_;
};

class ReportWindow final : public ReportSheet {
public:
    ReportWindow() : ReportSheet("Report", "m_result") {
        declare_event("Ue_PrintAll", [this] { print_every_block(); });
        declare_event("Ue_SaveReport", [this] { save_report(); });
        declare_event("Ue_SaveAs", [this] { dw_1().saveas(); });
        declare_event("Ue_Save2Xl", [this] { save("Save to Excel", "Spreadsheet (*.xlsx)", FileType::xlsx); });
        declare_event("Ue_Save", [this] { save("Save Data", "CSV file (*.csv)", FileType::csv); });
        declare_event("Ue_ShowSql", [this] { show_sql(); });
        declare_event("Ue_Sort", [this] { change_rows(ask_sort); });
        declare_event("Ue_Filter", [this] { change_rows(ask_filter); });
    }

    void open() override {
        static const std::map<double, std::string> lists{{995, "dw_supreports"},
                                                         {996, "dw_status_runs"},
                                                         {997, "dw_status_villages"},
                                                         {998, "dw_status_time_series"},
                                                         {999, "dw_status_single_year"}};
        // The keys are compared as doubles, which is exact for whole numbers such as these.
        const auto asked_for = lists.find(runtime::message().DoubleParm);
        // A number outside the list leaves the sheet without a report, for show_report() to fill.
        if (asked_for == lists.end()) return;
        auto listing = std::make_shared<report::Report>(report::definition_named(asked_for->second));
        listing->retrieve(tran_orcl(), {});
        show_report(listing, asked_for->second);
    }

    void show_report(std::shared_ptr<report::Report> retrieved, const std::string& name) {
        // It would show another report's SQL, and take the page keys while hidden behind this one.
        if (auto* popup = desktop::find_window("w_popup")) popup->close();
        // The title must be taken first, because the next line moves the pointer away.
        setWindowTitle(QString::fromStdString(retrieved->definition().title));
        dw_1().set_document(std::move(retrieved), name);
    }

private:
    // Runs one of the row dialogs on the shown report. They return true when they have changed it,
    // and the sheet then goes back to the first page, since a filter may have removed the page
    // that was in view.
    void change_rows(bool (*ask)(QWidget&, report::Report&)) {
        if (ask(*this, dw_1().object())) dw_1().scroll_to_page(0);
    }

    void save(const char* title, const char* file_type, FileType type, const std::filesystem::path& folder = {}) {
        // The report's DataObject is the proposed file name. With the default empty folder the
        // path is that name alone.
        const auto file = desktop::ask_file_to_save(title, {file_type}, folder / dw_1().DataObject());
        if (!file) return;
        // Created after the dialog, so that the busy pointer covers the writing and not the user's
        // choice.
        const runtime::BusyPointer busy;
        dw_1().saveas(*file, type);
    }

    void save_report() {
        // The folder has to exist before the dialog can start in it, so it is made even if the
        // user then cancels.
        runtime::make_folder(export_folder());
        save("Save Report", saved_reports, FileType::psr, export_folder());
    }

    /// A report that takes no block has only the one form.
    void print_every_block() {
        const auto& shown = dw_1().object();
        const auto& parameters = shown.definition().arguments;
        // The block has to be the last parameter, because the loop below overwrites the last
        // argument. The test for an empty list comes first, as back() must not be called on one.
        if (parameters.empty() || parameters.back().name != "TBlk") return void(dw_1().print());

        const runtime::BusyPointer busy;
        // A deque leaves its elements where they are when it grows at the end, so the pointers in
        // job stay valid. In a vector they would dangle after the first reallocation.
        std::deque<report::Report> reports;
        std::vector<const report::Document*> job;
        // A copy, so that the shown report keeps its own block while this one runs through them
        // all.
        auto arguments = shown.arguments();
        const auto blocks = runtime::rows_of("SELECT BlkCd FROM Tavo2k_Block ORDER BY BlkCd");
        for (int number = 0; const auto& block : blocks) {
            runtime::step("Block", number++, static_cast<int>(blocks.size()));
            arguments.back() = block.front();
            auto& of_block = reports.emplace_back(shown.definition());  // which holds the sort
            of_block.retrieve(tran_orcl(), arguments);
            // The filter belongs to the report and not to its definition, so it is carried over
            // separately, before the rows are counted. Of blocks 01, 02 and 03, where 02 has no
            // rows, two reports go into the job.
            of_block.set_filter(shown.filter());
            if (of_block.row_count() > 0) job.push_back(&of_block);
        }
        if (job.empty()) throw runtime::Error("No block has any rows to print.");
        desktop::print(job);
    }

    void show_sql() {
        const auto& shown = dw_1().object();
        std::string sql;
        for (std::size_t i = 0; const auto& parameter : shown.definition().arguments) {
            // Raising i here makes the next line count from 1, in step with the $1, $2 of the
            // query: a first parameter TBlk with the value 03 gives "-- $1 is TBlk: 03". Each
            // argument must hold a single sql::Value.
            const auto value = std::get<sql::Value>(shown.arguments().at(i++));
            sql += fmt::format("-- ${} is {}: {}\n", i, parameter.name, value.is_null() ? "null" : value.text());
        }
        desktop::open("w_popup");
        // The cast relies on w_popup being registered with the factory that makes a Popup. The
        // window must have been opened first, or there would be nothing to find.
        static_cast<Popup*>(desktop::find_window("w_popup"))->show_sql(sql + shown.definition().query + "\n");
    }
};

// clang-format off
constexpr desktop::Control viewer_controls[] = {
    {button, "cb_open", {18, 16, 380, 100}, "Op&en...", {.tab = 20}},
    {button, "cb_prior", {470, 16, 380, 100}, "Pre&vious", {.tab = 30}},
    {button, "cb_next", {870, 16, 380, 100}, "&Next", {.tab = 40}},
    {button, "cb_print", {1322, 16, 380, 100}, "&Print...", {.tab = 50}},
    {button, "cb_setup", {1722, 16, 420, 100}, "Printer &Setup...", {.tab = 60}},
    {button, "cb_close", {2214, 16, 380, 100}, "C&lose", {.tab = 70}},
    {report_control, "dw_1", {0, 132, 0, 0}, "", {.tab = 10}},
};
// clang-format on

class Viewer final : public ReportSheet {
public:
    Viewer() : ReportSheet("Report Viewer", "m_viewer", viewer_controls) {
        dw_1().modify("DataWindow.Print.Preview = Yes");
        declare_event("ue_open", [this] { load(); });
        on_clicked("cb_open", [this] { load(); });
        on_clicked("cb_prior", [this] { dw_1().scrollpriorpage(); });
        on_clicked("cb_next", [this] { dw_1().scrollnextpage(); });
        on_clicked("cb_print", [this] { dw_1().print(); });
        on_clicked("cb_setup", desktop::printer_setup);
        on_clicked("cb_close", [this] { close(); });
    }

    // Posted and not called directly, so that the file dialog comes up after the sheet has
    // finished opening.
    void open() override { postevent("ue_open"); }

private:
    void load() {
        std::error_code ignored;
        // The export folder is made when a report is first saved, so it may not exist yet. The
        // error code keeps this test from throwing, and the dialog then starts in the local base
        // folder.
        const auto folder =
            std::filesystem::is_directory(export_folder(), ignored) ? export_folder() : runtime::local_path("");
        const auto file = desktop::ask_file_to_open("Open Report", {saved_reports, "All files (*)"}, folder);
        if (!file) return;
        // Loading comes before the new title: if it throws, the sheet keeps its old report and the
        // title that goes with it.
        dw_1().set_document(report::load(*file));
        setWindowTitle("Report Viewer - " + QFile::decodeName(file->filename().c_str()));
    }
};

}  // namespace

std::unique_ptr<desktop::Window> w_report() {
    return std::make_unique<ReportWindow>();
}

std::unique_ptr<desktop::Window> w_popup() {
    return std::make_unique<Popup>();
}

std::unique_ptr<desktop::Window> w_psr_viewer() {
    return std::make_unique<Viewer>();
}

// Each menu item clicks a button of the sheet instead of doing the work itself, so both run the
// same handler. The names given to presses() must be those in viewer_controls.
std::vector<desktop::MenuItem> m_viewer() {
    const auto presses = [](const char* name) {
        return [=](desktop::Menu& menu) { menu.parentwindow().button(name).click(); };
    };
    // clang-format off
    return {{.name = "m_output", .text = "&Output", .items = {
        {"m_loadreport", "&Load Report...\tCtrl+O", "Load report of Tavo format...", {}, presses("cb_open")},
        {"m_print", "&Print...\tCtrl+P", "Prints the selected Report...", {}, presses("cb_print")},
        {"m_setup", "Printer &Setup...", "Printer Setup...", {}, presses("cb_setup")},
        {"m_-"},
        {"m_nextpage", "&Next Page\tCtrl+N", "Scrolls to Next Page...", {}, presses("cb_next")},
        {"m_previouspage", "Pre&vious Page\tCtrl+V", "Scrolls to Previous Page...", {}, presses("cb_prior")},
        {"m_-1"},
        {"m_exit", "E&xit\tAlt+X", "Exits from Output Menu...", {}, presses("cb_close")},
    }}};
    // clang-format on
}

void show_report(std::shared_ptr<report::Report> retrieved, const std::string& name) {
    // 0 is not among the numbers that open() knows, so the new sheet retrieves nothing of its own
    // before it is given this report.
    desktop::open("w_report", 0.0);
    static_cast<ReportWindow*>(desktop::find_window("w_report"))->show_report(std::move(retrieved), name);
}

}  // namespace host
