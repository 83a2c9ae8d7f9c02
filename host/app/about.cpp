/*
 * Builds the notices about the program and its makers, and the help window. Both notices are one
 * class over one table of controls and differ only in their texts, while the help is a single HTML
 * page put together from a table of topics. The two notice functions return a window without
 * opening it; show_help defines, opens and scrolls the help window itself.
 */
#include <QTextBrowser>
#include <QVBoxLayout>

#include "host/app/windows.h"

namespace host {
namespace {

using enum desktop::Kind;

constexpr desktop::Control notice_controls[] = {
    {label, "p_logo", {70, 70, 457, 372}},
    {label, "st_name", {610, 70, 1250, 80}, "", {.bold = true}},
    {label, "st_text", {610, 160, 1250, 282}},
    {button, "cb_ok", {1510, 480, 350, 100}, "OK", {.tab = 10, .is_default = true}},
};

class Notice final : public desktop::Window {
public:
    // The base class takes the table of controls first, so the body can look them up by name and
    // fill in the texts.
    Notice(const char* title, const QString& name, const QString& text)
        : Window(
              {.title = title, .at = {0, 0, 1930, 640}, .type = desktop::WindowType::response, .escape_closes = true},
              notice_controls) {
        label("p_logo").setPixmap(picture(R"(c:\tavo2001\rererovu\logo1.bmp)"));
        label("st_name").setText(name);
        label("st_text").setText(text);
        label("st_text").setWordWrap(true);
        label("st_text").setAlignment(Qt::AlignTop);
        on_clicked("cb_ok", [this] { close(); });
    }

    // Centring is the whole of opening here: the base's own open is not called.
    void open() override { runtime::call<void(Window&)>("f_center_screen", *this); }
};

constexpr std::pair<const char*, const char*> help_topics[] = {
    {"Compiling",
     "Compile > Compile Data turns a year's school records, or the village records of all years, into result "
     "tables. Run it again whenever the records have changed. A run that ends as incomplete names the steps that "
     "failed."},
    {"Reports",
     "Reports > School Reports and Village Reports show the result tables for a block or for the district. "
     "The Output menu prints, exports and saves the report; the Rows menu sorts, filters and pages it."},
    {"Report cards",
     "Reports > School Report Cards prints or saves the cards of the schools that you gather in the right-hand "
     "list. Enter does so for every school of the left-hand list."},
    {"Saved files",
     "Saved cards go to the folder TAVO2001/REREROVU/EXPORT in your home folder. Reports > Report Viewer opens them."},
};

std::unique_ptr<desktop::Window> w_help() {
    auto window = std::make_unique<desktop::Window>(desktop::WindowTraits{
        .title = "Tavo - Help", .at = {400, 400, 2200, 1500}, .resizable = true, .escape_closes = true});
    QString html = "<h2>Tavo</h2>";
    // The keyword is both heading and, in lower case, anchor, so two that differ in case alone
    // would share one. The text is escaped, but the keyword is not and must hold no markup.
    for (const auto& [keyword, text] : help_topics)
        html += QString("<h3><a name='%1'>%2</a></h3><p>%3</p>")
                    .arg(QString(keyword).toLower(), keyword, QString(text).toHtmlEscaped());
    auto* page = new QTextBrowser;
    // The name by which show_help finds the page.
    page->setObjectName("page");
    page->setHtml(html);
    (new QVBoxLayout(window.get()))->addWidget(page);
    return window;
}

}  // namespace

std::unique_ptr<desktop::Window> w_about() {
    return std::make_unique<Notice>("About TAVO", "Tavo",
                                    "School and village statistics for a district.\n\n" +
                                        QString::fromStdString(runtime::global<std::string>("sdatemodified")));
}

std::unique_ptr<desktop::Window> w_devteam() {
    return std::make_unique<Notice>(
        "Development Team", "The Tavo project",
        "Tavo is built and kept by its maintainers. It stands on Qt, SQLite and PostgreSQL.");
}

void show_help(const std::optional<std::string>& keyword) {
    desktop::define_window("w_help", w_help);
    desktop::open("w_help");
    auto& page = desktop::find_window("w_help")->control<QTextBrowser>("page");
    // Back to the top first, so that no keyword, or one that matches no anchor, leaves the page
    // there even if it was scrolled before. Lower case agrees with the anchors of w_help: "Saved
    // Files" leads to "saved files".
    page.moveCursor(QTextCursor::Start);
    if (keyword) page.scrollToAnchor(QString::fromStdString(*keyword).toLower());
}

}  // namespace host
