/*
 * Builds the first two windows of a session: a login form that connects the shared transaction
 * object to a database, and the main frame that the form opens once this has worked. The form's
 * handlers find their fields by control name, so the names in the table and the strings in the
 * code must agree. Every change of the data source decides anew whether the account fields can be
 * used, and the login later reads that same enabled state.
 */
#include <QFile>

#include "compile/schema/schema.h"
#include "host/app/windows.h"
#include "platform/desktop/frame.h"
#include "platform/desktop/menu.h"

namespace host {
namespace {

using enum desktop::Kind;

// clang-format off
constexpr desktop::Control controls[] = {
    {label, "p_banner", {0, 0, 2807, 664}},
    {label, "st_source", {110, 740, 420, 92}, "&Data source", {.buddy = "sle_source"}},
    {edit, "sle_source", {540, 740, 1740, 92}, "", {.tab = 10}},
    {button, "cb_browse", {2310, 740, 390, 92}, "&Browse...", {.tab = 20}},
    {label, "st_user", {110, 860, 420, 92}, "&User", {.buddy = "sle_user"}},
    {edit, "sle_user", {540, 860, 1000, 92}, "", {.tab = 30}},
    {label, "st_password", {110, 980, 420, 92}, "&Password", {.buddy = "sle_password"}},
    {edit, "sle_password", {540, 980, 1000, 92}, "", {.tab = 40}},
    {button, "cb_connect", {1890, 1130, 390, 100}, "Connect", {.tab = 50, .is_default = true}},
    {button, "cb_cancel", {2310, 1130, 390, 100}, "Cancel", {.tab = 60}},
};
// clang-format on

class Login final : public desktop::Window {
public:
    Login() : Window({.title = "Tavo - Login", .at = {0, 0, 2807, 1300}, .escape_closes = true}, controls) {
        label("p_banner").setPixmap(picture(R"(c:\tavo2001\tavo2010.bmp)"));
        edit("sle_source").setPlaceholderText("A database file, or postgresql://server/database");
        edit("sle_password").setEchoMode(QLineEdit::Password);
        connect(&edit("sle_source"), &QLineEdit::textChanged, this, [this] { enable_account(); });
        on_clicked("cb_browse", [this] { browse(); });
        on_clicked("cb_connect", [this] { log_in(); });
        on_clicked("cb_cancel", [this] { close(); });
    }

    void open() override {
        runtime::call<void(Window&)>("f_center_screen", *this);
        // An unset variable gives an empty text, and the field then shows its placeholder.
        edit("sle_source").setText(qEnvironmentVariable("TAVO_DATA_SOURCE"));
        // Needed besides the textChanged handler: setting an empty text on an empty field changes
        // nothing and sends no signal, which would leave the account fields enabled.
        enable_account();
    }

private:
    std::string source() const { return edit("sle_source").text().trimmed().toStdString(); }

    /// A database file has no accounts.
    void enable_account() {
        // The fields are disabled but keep their text, so an account typed for a server is there
        // again when the source goes back to one.
        for (const auto* name : {"st_user", "sle_user", "st_password", "sle_password"})
            control<QWidget>(name).setEnabled(sql::is_server(source()));
    }

    void browse() {
        const auto file =
            desktop::ask_file_to_open("Open Database", {"Database files (*.db *.sqlite)", "All files (*)"});
        if (file) edit("sle_source").setText(QFile::decodeName(file->c_str()));
    }

    void log_in() {
        // Stores a field in a global and returns what was stored. A disabled field counts as
        // empty: a user name typed for a server is not passed on after the source was changed to a
        // file.
        const auto remember = [this](const char* global, const char* field) {
            return runtime::global<std::string>(global) =
                       edit(field).isEnabled() ? edit(field).text().toStdString() : "";
        };
        const auto& cnt_string = runtime::global<std::string>("cnt_string") = source();
        auto& tran_orcl = runtime::tran_orcl();
        tran_orcl.set_login(cnt_string, remember("usr_name", "sle_user"), remember("usr_pass", "sle_password"));

        const runtime::BusyPointer busy;
        if (!tran_orcl.connect() || !compile::has_schema(tran_orcl)) {
            // Read before disconnect(), so that nothing this call does to the transaction can
            // replace the reason shown. The form stays open for another try.
            const auto reason = tran_orcl.SQLErrText;
            tran_orcl.disconnect();
            return runtime::error_box("Cannot open the database", reason);
        }
        // The frame opens before the login closes, because Qt by default quits once the last
        // visible window is closed.
        desktop::open("w_frame");
        close();
    }
};

}  // namespace

std::unique_ptr<desktop::Window> w_splash() {
    return std::make_unique<Login>();
}

std::unique_ptr<desktop::Window> w_frame() {
    auto frame = std::make_unique<desktop::Frame>(desktop::WindowTraits{
        .title = "Tavo - Reports", .at = {0, 0, 4680, 2800}, .resizable = true, .maximised = true, .menu = "m_stdist"});
    // The menu is created with these hidden, and without them nobody could compile.
    for (const auto* name : {"m_compile", "m_compiledata", "m_compilationstatus"}) {
        frame->menu()->item(name).setVisible(true);
        frame->menu()->item(name).setEnabled(true);
    }
    return frame;
}

}  // namespace host
