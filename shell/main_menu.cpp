/*
 * Describes the main menu as a tree of items, each with its name, text, help line, toolbar button
 * and handler. Most handlers only open a window; leaving the program goes through a question and a
 * database disconnect. Some items start out hidden or disabled, and code that wants to offer them
 * has to change those flags.
 */
#include "shell/shell.h"

namespace shell {
namespace {

using desktop::Menu;
using desktop::MenuHandler;
using desktop::MenuItem;

// Gives the flag a name in the positional toolbar lists, where a bare true would not show what it
// sets.
constexpr bool gap_before = true;

// The handler runs long after this call, so it copies its captures. For text that copies only the
// pointer, so pass string literals, as the items below do.
template <class... Parameter>
MenuHandler opens(const char* window, Parameter... parameter) {
    return [=](Menu&) { desktop::open(window, parameter...); };
}

// A missing keyword and an empty one are different requests: the index item passes nullopt, the
// search item "". The lambda copies the keyword, because the reference may be to a temporary.
MenuHandler shows_help(const std::optional<std::string>& keyword) {
    return [=](Menu&) { runtime::call<desktop::HelpFile>(R"(\Tavo2001\RereRovu\Reporter\Reporter.Hlp)", keyword); };
}

// Closes the window only after the disconnect has succeeded. If it fails, the error is shown and
// the window stays open, so the user can try again.
void quit(Menu& menu) {
    if (!runtime::question_box("R e p o r t s", "Are You Sure to quit ?", runtime::Answer::no)) return;
    auto& tran_orcl = runtime::tran_orcl();
    if (tran_orcl.disconnect())
        menu.parentwindow().close();
    else
        runtime::error_box("Error while disconnecting Tranaction object", tran_orcl.SQLErrText);
}

MenuItem disabled(MenuItem item) {
    item.enabled = false;
    return item;
}

// Sets both flags, so making such an item usable takes two changes: showing it and enabling it.
MenuItem hidden(MenuItem item) {
    item.visible = false;
    return disabled(std::move(item));
}

// clang-format off
std::vector<MenuItem> compile_items() {
    return {
        hidden({"m_compiledata", "Compile &Data...\tCtrl+C", "Compiles data for selected year...",
                {"Watcom!", "Compile Data"}, opens("w_compile")}),
        {"m_-2"},
        hidden({"m_compilationstatus", "Compilation S&tatus...\tCtrl+A", "Compilation Status...",
                {"DataWindow!", "Compilation Status"}, opens("w_report", 996)}),
    };
}

// All four reports open the same window, w_report, and differ only in the number passed to it. The
// compilation status item does the same with 996, so a new entry needs a number of its own.
std::vector<MenuItem> status_items() {
    return {
        hidden({"m_singleyear", "&Single year...\tCtrl+Y", "",
                {"Preferences!", "Single year report status", gap_before}, opens("w_report", 999)}),
        {"m_-6"},
        hidden({"m_timeseries", "&Time series...\tCtrl+T", "",
                {"ArrangeIcons!", "Time series report status"}, opens("w_report", 998)}),
        {"m_-7"},
        hidden({"m_villagereports1", "&Village reports...\tCtrl+O", "",
                {"Options!", "Village report status"}, opens("w_report", 997)}),
        {"m_-8"},
        hidden({"m_advancedreports", "&Advanced Reports...", "", {}, opens("w_report", 995)}),
    };
}

std::vector<MenuItem> report_items() {
    // The submenu is hidden as well as each report inside it, so offering one status report means
    // changing both levels.
    return {
        hidden({.name = "m_reportsstatus", .text = "Reports &Status...",
                .microhelp = "Shows availability of reports at various levels and arguments...",
                .toolbar = {.gap_before = true}, .items = status_items()}),
        {.name = "m_-1", .visible = false},
        {"m_schoolreports", "School &Reports...\tCtrl+R", "View school reports...",
         {"Run!", "School reports", gap_before}, opens("w_report_opt_preview")},
        {"m_-4"},
        {"m_villagereports", "&Village Reports...\tCtrl+V", "View village reports...",
         {"Environment!", "Village reports"}, opens("w_village_repopt")},
        {"m_-"},
        {"m_reportviewer", "Report Vie&wer...\tCtrl+W", "Report Viewer...",
         {"EditDataGrid!", "Report Viewer"}, opens("w_psr_viewer")},
        {"m_-9"},
        {.name = "m_schoolreportcards", .text = "School Report &Cards...", .items = {
            {"m_print", "&Print...\tCtrl+P", "Print School Report Cards...",
             {"Print!", "Print School Report Cards"}, opens("w_printall_report", "P")},
            {"m_-10"},
            {"m_save", "&Save...\tCtrl+S", "Save School Report Cards...",
             {"Save!", "Save School Report Cards"}, opens("w_printall_report", "S")},
        }},
    };
}

// The index and search items start greyed but visible, unlike the hidden ones in the other menus.
std::vector<MenuItem> help_items() {
    return {
        disabled({"m_index", "&Index...\tF1", "Help Index", {"Help!", "Help", gap_before}, shows_help(std::nullopt)}),
        {"m_-3"},
        disabled({"m_searchhelpon", "&Search help on...\tShift+F1", "Search help for a topic...",
                  {"Search!", "Search"}, shows_help("")}),
        {"m_developmentteam", "&Development Team", "Development Team...",
         {"Custom076!", "Development Team"}, opens("w_devteam")},
        {"m_-5"},
        {"m_aboutkelva2000", "&About TAVO\tShift+A", "About TAVO...", {"Custom079!", "About"}, opens("w_about")},
    };
}
// clang-format on

}  // namespace

// The compile menu and both of its commands are hidden separately. The exit entry has no submenu
// and runs quit straight from the menu bar.
std::vector<MenuItem> m_stdist() {
    return {
        hidden({.name = "m_compile", .text = "&Compile", .items = compile_items()}),
        {.name = "m_report", .text = "&Reports", .items = report_items()},
        {.name = "m_help", .text = "&Help", .columns = 2, .items = help_items()},
        {"m_exit", "E&xit", "Returns to O.S.", {"Exit!", "Exit (ALT + X)", gap_before}, quit},
    };
}

}  // namespace shell
