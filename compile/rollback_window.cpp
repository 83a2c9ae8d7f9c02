/*
 * Shows a dialog in which the user picks a rollback segment, may change its extents and status,
 * and hands its name back. Opening the window posts ue_call_rb, which fills the list; a new
 * selection then loads that segment's current settings from Dba_Rollback_Segs. The Alter button
 * leads through alter_clicked() to ue_alter_rb, where the storage step must succeed before the
 * status is touched. The Return button alters nothing: it asks for confirmation, leaves the name
 * in the runtime's message and closes the window.
 */
#include <fmt/format.h>

#include <algorithm>

#include "compile/windows.h"

namespace compile {
namespace {

using enum desktop::Kind;
namespace colour = desktop::colour;
using desktop::Align;
using runtime::Answer;
using runtime::tran_orcl;

// clang-format off
constexpr desktop::Control controls[] = {
    {group_box, "gb_2", {37, 0, 2135, 1125}, "", {.colour = colour::blue}},
    {label, "st_1a", {1047, 33, 1093, 129}, "Alter Rollback", {.italic = true, .align = Align::centre}},
    {label, "st_2", {1043, 165, 1116, 65}, "T A V O",
     {.bold = true, .align = Align::centre, .colour = colour::yellow, .background = colour::maroon}},
    {group_box, "gb_11", {106, 281, 1998, 325}, "Existing settings", {.colour = colour::blue}},
    {label, "st_3", {156, 369, 421, 53}, "&Rollback segment", {.buddy = "ddlb_rb"}},
    {drop_down, "ddlb_rb", {156, 425, 531, 697}, "", {.tab = 10}},
    {label, "st_9", {755, 369, 307, 53}, "Tablespace"},
    {edit, "sle_tblspace", {750, 425, 549, 93}, "", {.read_only = true}},
    {label, "st_7", {1372, 369, 279, 53}, "Min extents"},
    {edit, "sle_minextent", {1372, 425, 279, 93}, "", {.read_only = true}},
    {label, "st_8", {1729, 369, 279, 53}, "Max extents"},
    {edit, "sle_maxextent", {1729, 425, 343, 93}, "", {.read_only = true}},
    {group_box, "gb_4", {110, 629, 1998, 333}, "New settings", {.colour = colour::blue}},
    {group_box, "gb_5", {138, 713, 330, 205}, "&Min extents", {.buddy = "em_nminextents"}},
    {edit, "em_nminextents", {179, 785, 229, 93}, "", {.tab = 40, .digits = 3}},
    {group_box, "gb_1", {503, 713, 787, 205}, "Ma&x extents", {.buddy = "em_nmaxextents"}},
    {edit, "em_nmaxextents", {535, 785, 366, 93}, "", {.tab = 50, .digits = 17}},
    {check_box, "cbx_unlimited", {965, 777, 302, 77}, "&Unlimited"},
    {group_box, "gb_3", {1331, 713, 741, 205}, "Status"},
    {radio_button, "rb_on", {1427, 793, 247, 77}, "O&nline", {.tab = 60, .checked = true}},
    {radio_button, "rb_of", {1797, 793, 247, 77}, "O&ffline", {.tab = 70}},
    {button, "cb_ok", {1537, 989, 247, 109}, "&Alter", {.tab = 110, .is_default = true}},
    {button, "cb_cancel", {1861, 989, 247, 109}, "&Return", {.tab = 120}},
};
// clang-format on

const std::string gmodname = "Reports ";
// Needs gmodname defined above it, since strings at namespace scope in one file are initialised in
// order of definition.
const std::string select_title = gmodname + "Select rollback segment";
const std::string alter_title = gmodname + "Alter rollback segment";

/// A change of storage, and what its error box calls it.
struct Storage {
    const char* setting;
    // Empty leaves the setting as it is; anything else must be UNLIMITED or all digits to reach
    // the database.
    std::string value;
    const char* mention;
};

// It has no fields: the controls hold the state, and segment() and number_in() read them afresh at
// each call.
class RollbackWindow final : public desktop::Window {
public:
    RollbackWindow()
        : Window({.at = {353, 309, 2245, 1289},
                  .type = desktop::WindowType::response,
                  .background = colour::grey,
                  .resizable = true},
                 controls) {
        declare_event("ue_alter_rb", [this] { ue_alter_rb(); });
        declare_event("ue_call_rb", [this] { ue_call_rb(); });
        on_selectionchanged("ddlb_rb", [this] { show_settings(); });
        on_clicked("cbx_unlimited", [this] { unlimited_clicked(); });
        on_clicked("cb_ok", [this] { alter_clicked(); });
        on_clicked("cb_cancel", [this] { hand_back(); });
    }

    void open() override {
        runtime::call<void(Window&)>("f_center_screen", *this);
        setWindowTitle("Alter rollback segment");
        postevent("ue_call_rb");
    }

private:
    /// The list cannot be typed in, so this is always a name that the database itself has listed.
    std::string segment() const { return runtime::trim(drop_down("ddlb_rb").currentText().toStdString()); }
    // Gives text without the blanks around it; an empty box gives "", which alter_storage() skips.
    std::string number_in(const char* name) const { return edit(name).text().trimmed().toStdString(); }

    void ue_call_rb() { desktop::set_items(drop_down("ddlb_rb"), runtime::items_of(offered_segments)); }

    void show_settings() {
        if (segment().empty()) return;
        const auto rows = runtime::rows_of(
            "SELECT Tablespace_Name, Min_Extents, Max_Extents, Status FROM Dba_Rollback_Segs WHERE Segment_Name = $1",
            {segment()});
        // When the query finds nothing, four default fields take the row's place, so that the
        // indexes 0 to 2 and back() below stay valid.
        const auto row = rows.empty() ? sql::Row(4) : rows.front();
        // The names must keep the order of the first three columns selected; the fourth, the
        // status, is read by back().
        for (int column = 0; const auto* name : {"sle_tblspace", "sle_minextent", "sle_maxextent"})
            edit(name).setText(QString::fromStdString(row[column++].text()));
        // Any status but exactly ONLINE selects Offline. The choice is also what alter_status()
        // will send if the user leaves it alone.
        button(row.back() == "ONLINE" ? "rb_on" : "rb_of").setChecked(true);
    }

    // The number typed for the maximum stays in its disabled box, but alter_storage() passes over
    // it while the check box is set. Focus moves only after enabling, as a disabled box cannot
    // take it.
    void unlimited_clicked() {
        const bool unlimited = button("cbx_unlimited").isChecked();
        edit("em_nmaxextents").setEnabled(!unlimited);
        if (!unlimited) edit("em_nmaxextents").setFocus();
    }

    void alter_clicked() {
        if (segment().empty()) return runtime::message_box(select_title, "Rollback segment name not specified !");
        const runtime::BusyPointer busy;
        triggerevent("ue_alter_rb");
    }

    // Blank extents count as success, so the status alone can be altered. The button is enabled
    // again here because alter_storage() disables it and has several ways out.
    void ue_alter_rb() {
        if (alter_storage()) alter_status();
        button("cb_ok").setEnabled(true);
    }

    bool alter_storage() {
        const bool unlimited = button("cbx_unlimited").isChecked();
        const Storage changes[] = {
            {"Minextents", number_in("em_nminextents"), "(Minextents)"},
            {"Maxextents", unlimited ? "UNLIMITED" : number_in("em_nmaxextents"), unlimited ? "(Maxextents)" : ""},
        };
        bool altered = false;
        for (const auto& [setting, value, mention] : changes) {
            if (value.empty()) continue;
            // The value becomes part of the statement's text, so only digits pass: "12" does,
            // while "-5" and "1.5" end the method before the status step.
            if (value != "UNLIMITED" && value.find_first_not_of("0123456789") != std::string::npos) return false;
            button("cb_ok").setEnabled(false);
            // For segment RB1 and a minimum of 5 this sends "Alter Public Rollback Segment RB1
            // Storage ( Minextents 5 )"; the maximum goes in a statement of its own.
            altered = tran_orcl().execute_immediate(
                fmt::format("Alter Public Rollback Segment {} Storage ( {} {} )", segment(), setting, value));
            if (altered) continue;
            runtime::error_box(alter_title, fmt::format("Error in altering rollback segment{} '{}' : {}", mention,
                                                        segment(), tran_orcl().SQLErrText));
            return false;
        }
        // Still false when both values were empty: no box is shown then, yet the method returns
        // true.
        if (altered) runtime::message_box(alter_title, "'" + segment() + "' altered successfully");
        return true;
    }

    void alter_status() {
        const bool online = button("rb_on").isChecked();
        const std::string status = online ? "Online" : "Offline";
        if (!tran_orcl().execute_immediate("Alter Rollback Segment " + segment() + " " + status))
            return runtime::error_box(alter_title, tran_orcl().SQLErrText);
        runtime::message_box(alter_title, "'" + segment() + "' made " + runtime::lower(status) + " successfully");
        // Only for Online, as Oracle assigns a transaction to a segment only while that is online.
        // The result is not looked at.
        if (online) tran_orcl().execute_immediate("Set transaction use rollback segment " + segment());
    }

    // The name travels in StringParm, empty if no segment was chosen. If the question is declined,
    // the window stays open and StringParm is left untouched.
    void hand_back() {
        const auto name = segment();
        const auto question =
            name.empty() ? "\t\tRollback segment name not specified!\r"
                           "Are you sure to compile the data without selecting a Rollback Segment?"
                         : "Are you sure to compile the data with the selected Rollback Segment \"" + name + "\"?";
        if (!runtime::question_box(select_title, question, name.empty() ? Answer::no : Answer::yes)) return;
        runtime::message().StringParm = name;
        close();
    }
};

}  // namespace

std::unique_ptr<desktop::Window> w_rollback() {
    return std::make_unique<RollbackWindow>();
}

}  // namespace compile
