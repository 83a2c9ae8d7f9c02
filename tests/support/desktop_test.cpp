/*
 * Drives the program's windows as a user would, with menus, keys and clicks, and reads back what
 * the controls show. An action that opens a modal window does not return until that window closes,
 * so the script for it runs from a timer inside the window's own event loop. Many steps end with
 * `settle`, so that a test looks at the windows after posted events and deletions are done. The
 * fixture opens the frame for each test and closes what is left at the end.
 */
#include "tests/support/desktop_test.h"

namespace {

/// Runs `script` as soon as `find` finds something while `action` is waiting for the user.
template <class Found>
void while_waiting(const std::function<void()>& action, const std::function<Found*()>& find,
                   const std::function<void(Found&)>& script) {
    bool ran = false;
    QTimer timer;
    timer.callOnTimeout([&] {
        // A QPointer, because the script may close the window and thereby delete it; the pointer
        // then turns null and the last line of this handler skips it.
        const QPointer found = find();
        if (!found) return;
        // Must come before `settle` and the script: both run events, and another timeout would
        // start the script a second time.
        timer.stop();
        settle();
        ran = true;
        // An exception must not travel through Qt's event loop, so it is turned into a test
        // failure here.
        EXPECT_NO_THROW(script(*found));
        if (found) found->close();
    });
    timer.start(1);
    action();
    // Where `action` returned without blocking, the timer may still find its window in these
    // rounds.
    settle();
    EXPECT_TRUE(ran) << "no window opened";
}

}  // namespace

DesktopTest::DesktopTest()
    : application(runtime::require<desktop::ApplicationMaker>("app_tavo2k_reporter", "application")()) {
    // Clears what an earlier test may have left in this folder, before the frame opens.
    std::filesystem::remove_all(runtime::local_path("TAVO2001"));
    desktop::open("w_frame");
    settle();
}

DesktopTest::~DesktopTest() {
    // A window that closes may take others with it, such as its menus.
    std::vector<QPointer<QWidget>> open;
    for (auto* each : QApplication::topLevelWidgets()) open.emplace_back(each);
    // The cast gives null both for a widget that has been deleted meanwhile and for one that is
    // not a `Window`.
    for (const auto& each : open)
        if (dynamic_cast<Window*>(each.data())) each->close();
    settle();
}

Window& DesktopTest::window(const char* name) {
    if (auto* found = desktop::find_window(name)) return *found;
    throw std::runtime_error(std::string(name) + " is not open");
}

void DesktopTest::in_window(const char* name, const std::function<void()>& action,
                            const std::function<void(Window&)>& script) {
    while_waiting<Window>(
        action, [=] { return desktop::find_window(name); }, script);
}

void DesktopTest::in_dialog(const std::function<void()>& action, const std::function<void(QDialog&)>& script) {
    while_waiting<QDialog>(
        action, [] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }, script);
}

void DesktopTest::with_file(const std::filesystem::path& file, const std::function<void()>& action) {
    in_dialog(action, [&](QDialog& dialog) {
        // This is the name of the input line in Qt's own file dialog, so the dialog must not be a
        // native one of the platform.
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(file.c_str());
        dialog.accept();
    });
}

void DesktopTest::break_queries(const std::string& words) {
    // The hook gets the statement by reference and swaps it for one that the database refuses, as
    // there is no such column. Helpers with a connection of their own, such as `query`, are not
    // affected.
    tran.trace = [words](std::string& statement) {
        if (statement.find(words) != statement.npos) statement = "SELECT broken";
    };
}

void DesktopTest::choose(const char* window_name, const char* menu_item) {
    auto& item = window(window_name).menu()->item(menu_item);
    ASSERT_TRUE(item.isEnabled()) << menu_item;
    item.trigger();
    settle();
}

void DesktopTest::press(const char* window_name, const QKeySequence& keys) {
    // The focus widget belongs to the whole application, so the right window has to be active
    // before the keys are sent.
    window(window_name).activateWindow();
    settle();
    QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : &window(window_name), keys);
    settle();
}

RealBoxes::RealBoxes() {
    timer_.callOnTimeout([this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Skips a box that is not on the screen, so that it is neither noted nor answered.
        if (!box || !box->isVisible()) return;
        const auto icon = box->icon() == QMessageBox::Critical   ? "error"
                          : box->icon() == QMessageBox::Question ? "question"
                                                                 : "information";
        boxes_.push_back(fmt::format("{}|{}|{}", icon, box->windowTitle().toStdString(), box->text().toStdString()));
        box->defaultButton() ? box->defaultButton()->click() : box->accept();
    });
    timer_.start(1);
}

void settle() {
    // Handling one event may post others, hence several rounds. `processEvents` leaves deferred
    // deletions alone, so they are sent explicitly.
    for (int round = 0; round < 3; ++round) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void click(const Window& window, const char* button) {
    auto& target = window.button(button);
    // Near the left edge, because Qt heeds a click on a check box or radio button just on its mark
    // and text, and the centre of a wide one may lie beyond them.
    QTest::mouseClick(&target, Qt::LeftButton, {}, {6, target.height() / 2});
}

void click_item(const Window& window, const char* list, int row) {
    auto& target = window.list(list);
    // Scrolls first: an item out of sight has a place outside the viewport, where the click would
    // miss it.
    target.scrollToItem(target.item(row));
    QTest::mouseClick(target.viewport(), Qt::LeftButton, {},
                      target.visualItemRect(target.item(row)).topLeft() + QPoint(4, 4));
}

void click_below_the_items(const Window& window, const char* list) {
    auto* viewport = window.list(list).viewport();
    // Hits blank space only while the items leave the bottom of the list free.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, {4, viewport->height() - 4});
}

void pick(const Window& window, const char* drop_down, const QString& start) {
    auto& box = window.drop_down(drop_down);
    // Takes the first match, without regard to case; -1 means there is none.
    const int index = box.findText(start, Qt::MatchStartsWith);
    ASSERT_TRUE(box.isEnabled() && index >= 0) << drop_down << " does not offer " << start.toStdString();
    // Goes through the opened list and the Return key, so that the box reacts as it does to a
    // user's choice.
    box.showPopup();
    box.view()->setCurrentIndex(box.model()->index(index, 0));
    QTest::keyClick(box.view(), Qt::Key_Return);
}

std::string text_of(const Window& window, const char* control) {
    const auto& widget = window.control<QWidget>(control);
    return widget.property(widget.inherits("QComboBox") ? "currentText" : "text").toString().toStdString();
}

std::string focused() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "";
}

Lines clipped_controls(const Window& window) {
    Lines clipped;
    for (const auto* control : window.page().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool has_mark = control->inherits("QCheckBox") || control->inherits("QRadioButton");
        const int needed =
            control->fontMetrics().size(Qt::TextShowMnemonic, control->property("text").toString()).width();
        // A check box or radio button gets 20 pixels for its mark: with a text of 90 it needs 110,
        // so a width of 105 is reported. Text that wraps may be wider than its control.
        const bool too_narrow =
            needed + (has_mark ? 20 : 0) > control->width() && !control->property("wordWrap").toBool();
        if (!control->isWindow() && (too_narrow || !window.page().rect().contains(control->geometry())))
            clipped.push_back(control->objectName().toStdString());
    }
    return clipped;
}

bool in_sight(const QWidget& widget, QSize room) {
    // A widget exactly as wide or high as the room already counts as larger, and is judged by its
    // top left corner, which stands first in the list below.
    const bool whole = widget.width() < room.width() && widget.height() < room.height();
    const auto inside = widget.rect().adjusted(2, 2, -2, -2);
    for (const auto corner : {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight()}) {
        const auto* hit = QApplication::widgetAt(widget.mapToGlobal(corner));
        // A child of the widget may cover the corner; any other widget there hides it.
        if (!hit || (hit != &widget && !widget.isAncestorOf(hit))) return false;
        if (!whole) break;
    }
    return true;
}

Lines controls_out_of_reach() {
    Lines out;
    auto* const first = QApplication::focusWidget();
    if (!first) return {"nothing has the keyboard"};
    auto* control = first;
    do {
        // The view in which it scrolls, or else its window.
        auto room = control->window()->size();
        for (auto* around = control->parentWidget(); around; around = around->parentWidget())
            if (auto* view = qobject_cast<QAbstractScrollArea*>(around)) {
                room = view->viewport()->size();
                break;
            }
        if (!in_sight(*control, room)) out.push_back(control->objectName().toStdString());
        QTest::keyClick(control, Qt::Key_Tab);
        settle();
        control = QApplication::focusWidget();
    } while (control && control != first && out.size() < 100);
    return out;
}
