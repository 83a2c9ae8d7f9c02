/*
 * Builds the menus of the result, SQL and report selection windows. In the first two, most
 * commands trigger an event on the window that carries the menu, and that window does the work.
 * The third works on the report control of w_report directly. Zoom and page commands find their
 * target window by name each time they run, so they do nothing while it is closed.
 */
#include "platform/desktop/printing.h"
#include "platform/desktop/report_control.h"
#include "shell/shell.h"

namespace shell {
namespace {

using desktop::Menu;
using desktop::MenuHandler;
using desktop::MenuItem;
using desktop::ReportControl;

constexpr bool gap_before = true;

// Returns null when no such window is open, and callers must test for that. An open window is
// expected to have a control named dw_1.
ReportControl* dw_1_of(const char* window_name) {
    const auto* window = desktop::find_window(window_name);
    return window ? &window->control<ReportControl>("dw_1") : nullptr;
}

// The window is looked up at click time, so one item can serve in several menus and reach
// whichever window carries it.
MenuHandler sends(const char* event) {
    return [=](Menu& menu) { menu.parentwindow().triggerevent(event); };
}

// Fills the place after the click handler in an item, as m_setup and m_export do.
MenuHandler says(const char* microhelp) {
    return [=](Menu& menu) { menu.parentwindow().setmicrohelp(microhelp); };
}

/// Whichever window carries the menu, these items act on w_report, and do nothing while it is closed.
MenuHandler on_report(const std::function<void(Menu&, ReportControl&)>& action) {
    return [=](Menu& menu) {
        if (auto* dw_1 = dw_1_of("w_report")) action(menu, *dw_1);
    };
}

// Sets the zoom and then ticks the one matching item. zooms_to(50) ticks "m_50%" and unticks the
// other three. Both menus with a zoom submenu use these item names, so a new step must be added
// here and in both lists.
MenuHandler zooms_to(int percent) {
    return on_report([=](Menu& menu, ReportControl& dw_1) {
        dw_1.modify("DataWindow.Print.Preview.Zoom = " + std::to_string(percent));
        // Only the first entry spells out std::pair; that fixes the element type, and the other
        // braces are converted to it.
        for (const auto& [item, its_percent] :
             {std::pair{"m_25%", 25}, {"m_50%", 50}, {"m_normal", 100}, {"m_300%", 300}})
            menu.set_checked(item, its_percent == percent);
    });
}

// Prefers w_popup, so paging moves the popup's report while one is open and w_report otherwise.
// With neither open, nothing happens. The step is a plain function pointer, so the lambdas passed
// in cannot capture anything.
MenuHandler pages(void (*step)(ReportControl&)) {
    return [=](Menu&) {
        auto* in_popup = dw_1_of("w_popup");
        if (auto* target = in_popup ? in_popup : dw_1_of("w_report")) step(*target);
    };
}

// Any answer but yes leaves without triggering the event.
void print_all(Menu& menu) {
    if (runtime::question_box("T A V O 2 0 0 1 - R e p o r t s",
                              "Are you sure to print the selected report with all possible combinations ?",
                              runtime::Answer::no))
        menu.parentwindow().triggerevent("Ue_PrintAll");
}

// Changes the tick before triggering the event, so code that handles Ue_Preview sees the new state
// in the menu.
void toggle_preview(Menu& menu) {
    const bool preview = !menu.checked("m_printpreview");
    menu.set_checked("m_printpreview", preview);
    menu.parentwindow().triggerevent("Ue_Preview");
}

void print_directly(Menu& menu, ReportControl& dw_1) {
    menu.parentwindow().setmicrohelp("Preparing for Printing...");
    // The busy pointer lives only inside this block, so it is gone before the message changes to
    // "Ready".
    desktop::run_event([&] {
        const runtime::BusyPointer busy;
        dw_1.print();
    });
    menu.parentwindow().setmicrohelp("Ready");
}

// The tick is the only record of the preview state used here; the report itself is not asked.
// Unticked means preview is switched on and the tick set, so anything else that changes the
// preview must also update the tick.
void toggle_preview_directly(Menu& menu, ReportControl& dw_1) {
    const bool marked = menu.checked("m_printpreview");
    dw_1.modify(marked ? "DataWindow.Print.Preview = No" : "DataWindow.Print.Preview = Yes");
    menu.set_checked("m_printpreview", !marked);
}

// Takes a menu it does not use because every handler has that signature.
void set_up_printer(Menu&) {
    desktop::printer_setup();
}

void close_window(Menu& menu) {
    menu.parentwindow().close();
}

// clang-format off
const MenuItem m_print{"m_print", "&Print...\tCtrl+P", "Prints the selected Report...",
                       {"Print!", "Print"}, sends("Ue_Print")};
// toggle_preview finds this item by its name, so the two must be renamed together.
const MenuItem m_printpreview{"m_printpreview", "Print Pre&view\tAlt+V", "Print Preview On/Off...",
                              {"EditDataGrid!", "Preview"}, toggle_preview};
const MenuItem m_setup{"m_setup", "Printer &Setup...", "Printer Setup...", {"Custom068!", "Printer Setup", gap_before},
                       set_up_printer, says("Provides facility to Setup Printer...")};
// Uses named members so that order can be set without listing the toolbar members before it.
const MenuItem m_exit{"m_exit", "E&xit\tAlt+X", "Exits from Output Menu...",
                      {.picture = "Exit!", .text = "Exit", .gap_before = true, .order = 1}, close_window};

// The shared items are copied into the list, so a tick set in one menu does not appear in another.
// Zoom always acts on w_report, even though the commands around it go to the window that carries
// the menu.
std::vector<MenuItem> output_items() {
    return {
        m_print,
        {"m_printall", "Print &All...\tCtrl+A", "Prints selected report with all possible options...",
         {"Report5!", "Print All"}, print_all},
        m_printpreview,
        {.name = "m_zoom", .text = "&Zoom", .toolbar = {.text = "Zoom", .gap_before = true}, .columns = 2, .items = {
            {"m_25%", "&25%", "Preview in 25%...", {"Replace!", "Zoom 25%"}, zooms_to(25)},
            {"m_50%", "&50%", "Preview in 50%...", {"FindNext!", "Zoom 50%"}, zooms_to(50)},
            {"m_-1"},
            {"m_normal", "&Normal", "Preview in 100%...", {"Search!", "Zoom Normal"}, zooms_to(100)},
            {"m_300%", "&300%", "Preview in 300%...", {"Find!", "Zoom 300%"}, zooms_to(300)},
        }},
        {"m_-"},
        m_setup,
        {"m_-4"},
        {"m_savereport", "Save &Report...\tCtrl+R", "Save report in Tavo format...",
         {"Save!", "Save Report", gap_before}, sends("Ue_SaveReport")},
        {"m_loadreport", "&Load Report...", "Load report of Tavo format...",
         {"New!", "Load Report"}, [](Menu&) { desktop::open("w_psr_viewer"); }},
        {"m_export", "&Export...\tCtrl+E", "Export report in custom defined format...",
         {"Watcom!", "Export"}, sends("Ue_SaveAs"), says("Exports the Result to different Softwares/Packages...")},
        {"m_savetoexcel", "Save to Exce&l...", "Save report in Excel format...",
         {"Custom001!", "Save to Excel"}, sends("Ue_Save2Xl")},
        {"m_-5"},
        {"m_showsql", "Show S&QL...", "Displays the SQL generated for the report...",
         {"SQL!", "Show SQL"}, sends("Ue_ShowSql")},
        {"m_-2"},
        {"m_save", "Save...", "Save Data...", {}, sends("Ue_Save")},
        {"m_-6"},
        m_exit,
    };
}

// Sort and filter go to the window that carries the menu, but the page commands go to w_popup or
// w_report. With a popup open, the two kinds can therefore act on different reports.
std::vector<MenuItem> rows_items() {
    return {
        {"m_sort", "&Sort...\tCtrl+S", "Sorts the result data...",
         {"NewspaperColumns!", "Sort", gap_before}, sends("Ue_Sort")},
        {"m_filter", "&Filter...\tCtrl+T", "Filters the result data...", {"Query!", "Filter"}, sends("Ue_Filter")},
        {"m_-3"},
        {"m_firstpage", "&First Page\tCtrl+F", "Scrolls to First Page...",
         {"VCRFirst!", "First Page", gap_before}, pages([](auto& dw_1) { dw_1.scroll_to_page(0); })},
        {"m_nextpage", "&Next Page\tCtrl+N", "Scrolls to Next Page...",
         {"VCRNext!", "Next Page"}, pages([](auto& dw_1) { dw_1.scrollnextpage(); })},
        {"m_previouspage", "&Previous Page\tCtrl+V", "Scrolls to Previous Page...",
         {"VCRPrior!", "Previous Page"}, pages([](auto& dw_1) { dw_1.scrollpriorpage(); })},
        {"m_lastpage", "&Last Page\tCtrl+L", "Scrolls to Last Page...",
         {"VCRLast!", "Last Page"}, pages([](auto& dw_1) { dw_1.scrolllastpage(); })},
    };
}

}  // namespace

std::vector<MenuItem> m_result() {
    return {
        {.name = "m_output", .text = "&Output", .items = output_items()},
        {.name = "m_rows", .text = "&Rows", .items = rows_items()},
    };
}

// Reuses the print, preview, setup and exit items of the result menu. Its save item triggers the
// same Ue_Save event but has its own shortcut and toolbar button.
std::vector<MenuItem> m_sql() {
    return {
        {.name = "m_output", .text = "&Output", .items = {
            m_print,
            m_printpreview,
            {"m_-"},
            m_setup,
            {"m_-4"},
            {"m_save", "S&ave...\tCtrl+A", "", {"Save!", "Save"}, sends("Ue_Save")},
            {"m_-1"},
            m_exit,
        }},
    };
}

// Print, preview and export call the report control themselves, so the window carrying this menu
// needs no handlers for the Ue_ events. They do nothing while w_report is closed, but printer
// setup and exit still work. The help entries have no handlers.
std::vector<MenuItem> m_report_sel() {
    return {
        {.name = "m_output", .text = "&Output", .items = {
            {"m_print", "&Print...\tCtrl+P", "Prints the Result...", {}, on_report(print_directly)},
            {"m_printpreview", "Print Pre&view\tAlt+V", "Print Preview mode On/Off...", {},
             on_report(toggle_preview_directly)},
            {.name = "m_zoom", .text = "&Zoom", .items = {
                {"m_25%", "&25%", "Preview output 25% Zoom mode...", {}, zooms_to(25)},
                {"m_50%", "&50%", "Preview output 50% Zoom mode...", {}, zooms_to(50)},
                {"m_-1"},
                {"m_normal", "&Normal", "Preview output 100% Zoom mode...", {}, zooms_to(100)},
                {"m_300%", "&300%", "Preview output 300% Zoom mode...", {}, zooms_to(300)},
            }},
            {"m_-"},
            {"m_setup", "Printer &Setup...", "Provides facility to Setup Printer...", {}, set_up_printer},
            {"m_export", "&Export...", "Exports the Result to different Softwares/Packages...", {},
             on_report([](Menu&, ReportControl& dw_1) { dw_1.saveas(); })},
            {"m_-2"},
            {"m_exit", "E&xit\tAlt+X", "Returns to Previous Screen...", {}, close_window},
        }},
        {.name = "m_help", .text = "&Help", .items = {{"m_index", "&Index...\tF1"}, {"m_-3"}, {"m_about", "&About"}}},
    };
}
// clang-format on

}  // namespace shell
