#pragma once

#include <QTest>
#include <QtWidgets>

#include "platform/desktop/desktop.h"
#include "platform/desktop/menu.h"
#include "platform/desktop/report_control.h"
#include "platform/runtime/paths.h"
#include "tests/support/database_test.h"

using desktop::Window;

inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << fmt::format("{}x{} at {},{}", rect.width(), rect.height(), rect.x(), rect.y());
}

/// The program as it stands after the login, on the made-up district.
class DesktopTest : public SampleTest {
protected:
    DesktopTest();
    ~DesktopTest() override;

    /// Throws unless the window is open.
    static Window& window(const char* name);
    static desktop::ReportControl& dw_1(const char* window_name) {
        return window(window_name).control<desktop::ReportControl>("dw_1");
    }

    /// Runs `script` on the modal window that `action` opens, and then closes that if it is still open.
    static void in_window(const char* name, const std::function<void()>& action,
                          const std::function<void(Window&)>& script);
    static void in_dialog(const std::function<void()>& action, const std::function<void(QDialog&)>& script);
    /// Types the name into the file dialog that `action` opens.
    static void with_file(const std::filesystem::path& file, const std::function<void()>& action);

    /// Makes every query that holds `words` fail.
    void break_queries(const std::string& words);

    static void choose(const char* window_name, const char* menu_item);
    static void press(const char* window_name, const QKeySequence& keys);

    std::unique_ptr<desktop::Application> application;
};

/// While it lives, boxes are real message boxes, each answered with its preselected button and taken down as
/// "icon|title|text", where the icon is "error", "question" or "information".
class RealBoxes {
public:
    RealBoxes();
    Lines take() { return std::exchange(boxes_, {}); }

private:
    desktop::DesktopUser user_;
    QTimer timer_;
    Lines boxes_;
};

/// Lets posted events run and closed windows go.
void settle();

void click(const Window& window, const char* button);
void click_item(const Window& window, const char* list, int row);
void click_below_the_items(const Window& window, const char* list);
/// Picks the item that begins with `start` from the opened list.
void pick(const Window& window, const char* drop_down, const QString& start);
std::string text_of(const Window& window, const char* control);
/// The name of the control that has the keyboard.
std::string focused();

/// The names of the controls whose text does not fit them, or that reach out of the window.
Lines clipped_controls(const Window& window);
/// Whether the widget can be seen whole and uncovered on the screen; of one larger than `room`, its top left corner.
bool in_sight(const QWidget& widget, QSize room = QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
/// Goes once round the controls with Tab from the one that has the keyboard, and names those that do not come into
/// sight as they take it: whole, or, where one is larger than the view in which it scrolls, its top left corner.
Lines controls_out_of_reach();
