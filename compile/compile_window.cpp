/*
 * Shows the window where a user picks a year and a level, starts the compilation and follows it.
 * The window is itself the Display that the roads report to: proceed() triggers an event, the
 * event calls a road with the window, and the road calls back the methods for status, steps and
 * progress. Opening posts an event that fills the list of years, and Proceed stays disabled until
 * that has found one.
 */
#include <QCoreApplication>
#include <QPointer>
#include <QScopedValueRollback>

#include "compile/roads.h"
#include "compile/windows.h"

namespace compile {
namespace {

using enum desktop::Kind;
namespace colour = desktop::colour;
using runtime::tran_orcl;

// In the same units as the controls below. set_bar keeps the place and the height and changes only
// the width.
constexpr desktop::Rect empty_bar{311, 1237, 10, 73};
constexpr int full_bar = 1500;

// clang-format off
constexpr desktop::Control controls[] = {
    {button, "cb_selrb", {1436, 889, 654, 109}, "Select &Rollback Segment", {.tab = 30}},
    {check_box, "cbx_recomp", {1596, 485, 339, 77}, "&Re-compile"},
    {radio_button, "rb_village", {1582, 761, 357, 77}, "&Village data"},
    {radio_button, "rb_sch", {1582, 665, 357, 77}, "&School data", {.checked = true}},
    {button, "cb_3", {1390, 513, 247, 109}, "Start", {.visible = false}},
    {button, "cb_2", {1084, 513, 247, 109}, "Stop", {.visible = false}},
    {rectangle, "r_1", {293, 1229, 1491, 89}, "", {.colour = colour::maroon}},
    {list, "lb_process", {78, 105, 1276, 897}, "", {.tab = 50}},
    {list, "lb_year", {1477, 105, 577, 365}, "", {.tab = 40}},
    {label, "st_percent", {910, 1161, 197, 61}, "",
     {.bold = true, .align = desktop::Align::centre, .colour = colour::maroon}},
    {label, "st_1", {78, 1013, 1276, 85}},
    {button, "cb_close", {1834, 1017, 257, 109}, "&Close", {.tab = 20}},
    {button, "cb_proceed", {1436, 1017, 257, 109}, "Proceed", {.tab = 10, .is_default = true}},
    {group_box, "gb_3", {1436, 597, 659, 265}, "Select level", {.colour = colour::blue}},
    {group_box, "gb_2", {1436, 29, 654, 553}, "Select &year", {.colour = colour::blue, .buddy = "lb_year"}},
    {group_box, "gb_1", {37, 29, 1358, 1097}, "Data compiled for...", {.colour = colour::blue}},
    {rectangle, "r_percent_done", empty_bar, "", {.background = colour::blue}},
};
// clang-format on

class CompileWindow final : public desktop::Window, private Display {
public:
    CompileWindow()
        : Window({"Compilation...", {353, 221, 2199, 1493}, desktop::WindowType::response, colour::grey}, controls) {
        // The events are triggered below with other capitals, as in Ue_PostOpen, so this relies on
        // names being matched without regard to case.
        declare_event("ue_postopen", [this] { ue_postopen(); });
        declare_event("ue_compile", [this] { ue_compile(); });
        // The year and the check box are read when the event fires, not when it is declared.
        declare_event("ue_compile_school", [this] { school_road(*this, year(), button("cbx_recomp").isChecked()); });
        declare_event("ue_compile_village", [this] { village_road(*this, year()); });
        on_selectionchanged("lb_year", [this] { year_selected(); });
        on_clicked("cb_selrb", [] { desktop::open("w_rollback"); });
        on_clicked("cb_proceed", [this] { proceed(); });
        on_clicked("cb_close", [this] { close(); });
        on_clicked("cb_3", [this] { wait_for_stop(); });
        on_clicked("cb_2", [this] { sb_interrupt = true; });
    }

    void open() override {
        runtime::call<void(Window&)>("f_center_screen", *this);
        button("cb_proceed").setEnabled(false);
        postevent("Ue_PostOpen");
    }

private:
    std::string year() const { return list("lb_year").selected_text(); }

    void ue_postopen() {
        auto& lb_year = list("lb_year");
        lb_year.add(runtime::items_of("SELECT DISTINCT Ac_Year FROM Tavo2k_Master ORDER BY Ac_Year DESC"));
        // Without a year this leaves before set_running, so Proceed stays as open() left it,
        // disabled.
        if (lb_year.count() == 0)
            return runtime::message_box("T A V O 2 0 0 1 - Report compilation", "Academic years not available.");
        // The newest year, as the list runs downwards.
        lb_year.setCurrentRow(0);
        set_running(false);
    }

    void year_selected() {
        // The rest of the program reads the year from this global, so it has to follow each change
        // of selection. The status and the steps shown belong to the year chosen before and are
        // cleared.
        runtime::global<std::string>("gyear") = year();
        button("cb_proceed").setEnabled(true);
        label("st_1").clear();
        list("lb_process").clear();
    }

    void proceed() {
        // The parameter belongs to the whole program, and may hold anything.
        const auto segment = runtime::trim(runtime::message().StringParm);
        // The statement takes the segment's name as part of its text, since a name cannot be bound
        // as a value. So it runs only for a name that the database itself offers, and the lookup
        // gets the name as a value.
        if (!segment.empty() && tran_orcl().select(offered_segments + " AND Segment_Name = $1", {segment}))
            tran_orcl().execute_immediate("SET TRANSACTION USE ROLLBACK SEGMENT " + segment);
        triggerevent(button("rb_sch").isChecked() ? "Ue_Compile_School" : "Ue_Compile_Village");
    }

    void ue_compile() {
        // Makes set_running disable the window as a whole for this road. The old value comes back
        // however the road ends, also when it throws.
        const QScopedValueRollback as_a_whole(disables_whole_window_, true);
        older_road(*this, year());
    }

    /// The hidden Start button. No road looks at `sb_interrupt`.
    void wait_for_stop() {
        // The events handled in the loop may destroy the window. The pointer then turns null, and
        // the loop leaves without touching a member.
        const QPointer alive(this);
        while (!sb_interrupt) {
            // Sleeps until something happens, so that waiting does not keep the processor busy.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (!alive || !isVisible()) return;
            if (!sb_interrupt) continue;
            // Stop has set the flag, but the answer decides: a No sets it back and the loop goes
            // on, a Yes ends it.
            sb_interrupt =
                runtime::question_box("Compilation...", "Are you sure to interrupt Compilation.", runtime::Answer::no);
            const std::string outcome = sb_interrupt ? "Interrupted" : "Continue";
            runtime::message_box(outcome + "...", outcome);
        }
        runtime::message_box("Finished...", "Finished");
    }

    void set_status(const std::string& text) override {
        label("st_1").setText(QString::fromStdString(text));
        // The road runs inside an event handler, so without this the text would wait for the event
        // loop to come round again.
        desktop::repaint_now();
    }

    void add_step(const std::string& line) override {
        list("lb_process").add({line});
        list("lb_process").scrollToBottom();
    }

    // Resets only what is shown; the counters behind it start again in wf_settotal.
    void clear() override {
        list("lb_process").clear();
        label("st_percent").setText("0%");
        set_bar(empty_bar.width);
    }

    // Starts a new count, so it has to come before the increments that are measured against this
    // total.
    void wf_settotal(int total) override {
        i_ltotal = total;
        i_lcurrent = 0;
    }

    // Increments add up. With a total of 40, two calls with 5 reach 10, which shows 25% and a bar
    // 375 wide of 1500. Past the total, the text says 100 % and the bar keeps its last width.
    void wf_updatedisplay(long a_lincrement) override {
        i_lcurrent += a_lincrement;
        if (i_lcurrent > i_ltotal) {
            label("st_percent").setText("100 %");
        } else {
            label("st_percent").setText(QString("%1%").arg(qRound(100.0 * i_lcurrent / i_ltotal)));
            set_bar(static_cast<int>(i_lcurrent * full_bar / i_ltotal));
        }
        desktop::repaint_now();
    }

    // Called with true before a road works and with false after it. Disabling a button takes the
    // focus from it, so Proceed gets it back at the end.
    void set_running(bool running) override {
        if (disables_whole_window_) return setEnabled(!running);
        for (const auto* name : {"cb_proceed", "cb_close"}) button(name).setEnabled(!running);
        if (!running) button("cb_proceed").setFocus();
    }

    void set_bar(int width) {
        auto bar = empty_bar;
        bar.width = width;
        // The bar is kept in layout units and turned into pixels only here.
        control<QWidget>("r_percent_done").setGeometry(desktop::pixels(bar));
    }

    // Set by the Stop button and looked at only in wait_for_stop.
    bool sb_interrupt = false;
    long i_ltotal = 0;
    long i_lcurrent = 0;
    // True only while ue_compile runs; set_running reads it.
    bool disables_whole_window_ = false;
};

}  // namespace

std::unique_ptr<desktop::Window> w_compile() {
    return std::make_unique<CompileWindow>();
}

}  // namespace compile
