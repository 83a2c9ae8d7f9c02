#include "platform/desktop/window.h"

#include <QtWidgets>

#include "platform/desktop/frame.h"
#include "platform/desktop/menu.h"
#include "platform/report/painter.h"

namespace desktop {
namespace {

constexpr auto out_of_place = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

std::map<std::string, QPointer<Window>>& open_windows() {
    static std::map<std::string, QPointer<Window>> windows;
    return windows;
}

void show_by_itself(Window& window) {
    window.traits().maximised&& window.traits().resizable ? window.showMaximized() : window.show();
}

void wait_until_closed(Window& window) {
    QEventLoop waiting;
    QObject::connect(&window, &QObject::destroyed, &waiting, &QEventLoop::quit);
    window.activateWindow();
    waiting.exec();
}

/// Holds the controls of a window that may be given less room than they need.
class Page final : public QWidget {
public:
    QSize least;
    QSize minimumSizeHint() const override { return QWidget::minimumSizeHint().expandedTo(least); }
};

/// Brings a control that takes the keyboard into sight itself: the scroll area's own way would put the middle of a
/// control larger than the view in its middle, and so its top left corner out of sight.
class Scroller final : public QScrollArea {
public:
    Scroller() {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
    }

    /// However little room it is given, it shows what it can.
    QSize minimumSizeHint() const override { return {}; }

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

void bring_to_front(Window& window) {
    if (auto* frame = Frame::current(); frame && window.traits().type == WindowType::sheet)
        return frame->show_sheet(window);
    show_by_itself(window);
    window.raise();
}

}  // namespace

Window::Window(const WindowTraits& traits, std::span<const Control> controls) : traits_(traits) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(traits.title);
    setGeometry(pixels(traits.at));
    // A sheet may be given less room than its controls need, as may a window that fills a small screen for good: its
    // controls then scroll.
    const bool scrolls = traits.type == WindowType::sheet || (traits.maximised && !traits.resizable);
    if (!traits.resizable && !scrolls) setFixedSize(size());
    if (traits.type == WindowType::response) setMinimumSize(size());
    if (traits.background != colour::none) {
        auto colours = palette();
        colours.setColor(QPalette::Window, report::rgb(traits.background));
        setPalette(colours);
    }
    auto* page = scrolls ? new Page : nullptr;
    if (page) {
        scroller_ = new Scroller;
        scroller_->setWidget(page_ = page);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins({});
        layout->addWidget(scroller_);
        connect(qApp, &QApplication::focusChanged, this, &Window::show_focused);
    }
    QRect used;
    for (const auto& control : controls) used |= make_control(control, page_)->geometry();
    if (!used.isEmpty()) least_ = {used.right() + 1 + used.left(), used.bottom() + 1 + used.top()};
    if (page) page->least = traits.resizable ? least_ : least_.expandedTo(size());
    // One of a fixed size grows no larger than its controls and the scroll bars beside them.
    if (page && !traits.resizable) {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller_);
        setMaximumSize(page->least + QSize(bar, bar));
    }
    link_controls(controls);
    if (traits.menu) menu_ = runtime::require<MenuMaker>(traits.menu, "menu")(*this);
}

// Focus moves while the controls go, after this part of the window is gone.
Window::~Window() {
    qApp->disconnect(this);
}

void Window::link_controls(std::span<const Control> controls) {
    std::map<int, QWidget*> tab_order;
    for (const auto& each : controls) {
        if (each.traits.tab > 0) tab_order[each.traits.tab] = &control<QWidget>(each.name);
        if (each.traits.buddy) set_buddy(control<QWidget>(each.name), control<QWidget>(each.traits.buddy));
        if (each.traits.is_default) default_button_ = &button(each.name);
    }
    for (const auto& [position, each] : tab_order) tab_order_.push_back(each);
    if (!tab_order_.empty()) tab_order_.front()->setFocus();
    if (default_button_) connect(qApp, &QApplication::focusChanged, this, &Window::show_enter_target);
}

/// Enter clicks the button that has the keyboard, so that one is marked as the default while it has it; the mark
/// goes back to the window's own default button when a control other than a button takes the keyboard.
void Window::show_enter_target(QWidget*, QWidget* now) {
    if (!now || now->window() != this) return;
    auto* target = qobject_cast<QPushButton*>(now);
    if (!target) target = qobject_cast<QPushButton*>(default_button_);
    for (auto* each : findChildren<QPushButton*>())
        if (each->window() == this) each->setDefault(each == target);
}

/// A control that takes the keyboard comes into sight; of one larger than the view, as much as fits from its top left
/// corner. A click leaves the controls where they are, under the pointer.
void Window::show_focused(QWidget*, QWidget* now) {
    if (!now || !page_->isAncestorOf(now) || QGuiApplication::mouseButtons() != Qt::NoButton) return;
    const QRect shown(now->mapTo(page_, QPoint()), now->size().boundedTo(scroller_->viewport()->size()));
    scroller_->ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2, shown.height() / 2);
}

/// Qt's own order would also stop at a radio button that has no position, once it has been checked.
bool Window::focusNextPrevChild(bool next) {
    if (tab_order_.empty()) return QWidget::focusNextPrevChild(next);
    auto order = tab_order_;
    if (!next) std::ranges::reverse(order);
    if (const auto focused = std::ranges::find(order, focusWidget()); focused != order.end())
        std::ranges::rotate(order, focused + 1);
    const auto target = std::ranges::find_if(order, [](auto* each) { return each->isEnabled() && each->isVisible(); });
    if (target != order.end()) (*target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

/// A window manager maximises only what can be resized, and tells the size of its frame only once that is shown.
/// One that restores such a window from an icon may also put it back elsewhere, even with its title above the screen.
bool Window::event(QEvent* event) {
    const auto type = event->type();
    if (traits_.maximised && !traits_.resizable &&
        (type == QEvent::Show || type == QEvent::Move || type == QEvent::WindowActivate)) {
        const auto room = screen()->availableGeometry();
        const auto inside = windowHandle() ? room - windowHandle()->frameMargins() : room;
        const bool resized = size() != inside.size();
        if (resized) setFixedSize(inside.size());
        if (resized || frameGeometry().topLeft() != room.topLeft()) move(room.topLeft());
    } else if (isWindow()) {
        const auto* change = type == QEvent::WindowStateChange ? static_cast<QWindowStateChangeEvent*>(event) : nullptr;
        const bool restored = change && change->oldState().testAnyFlags(Qt::WindowMaximized | Qt::WindowFullScreen) &&
                              !windowState().testAnyFlags(out_of_place);
        if ((type == QEvent::Show && !std::exchange(shown_, true)) || restored) {
            start_placing();
        } else if (placing_ && (type == QEvent::Move || type == QEvent::Resize) && event->spontaneous()) {
            placer_->start();  // the window manager is not done yet
        }
    }
    return QWidget::event(event);
}

/// The window manager may put the inside in place in steps, a move and then a resize, and tell the size of the frame
/// only after that, or, where the inside keeps its place and size, tell of no move at all. So the frame is looked at
/// once the window manager has told of no move or resize for a moment, and again for a while after that, as long as
/// the inside stays where it then was: what the user does with it afterwards is not undone.
void Window::start_placing() {
    if (!placer_) {
        placer_ = new QTimer(this);
        placer_->setInterval(100);
        connect(placer_, &QTimer::timeout, this, [this] {
            if (std::exchange(placing_, false)) {
                rechecks_left_ = 10;
            } else if (--rechecks_left_ < 0 || geometry() != checked_) {
                return placer_->stop();
            }
            keep_on_screen();
        });
    }
    placing_ = true;
    placer_->start();
}

/// A window manager puts a restored window back where it stood before, which for one that opened maximised is where
/// the program asked for its inside to be, or where the inside of the maximised window was: its title bar then lies
/// above the screen, or its frame past the edges. So a window that is first shown or is restored from maximised is
/// moved, and shrunk if need be, to lie wholly on its screen, its frame too. Where the user puts it afterwards, or
/// when it comes back from an icon, it stays.
void Window::keep_on_screen() {
    const auto room = screen()->availableGeometry();
    const auto frame = frameGeometry();
    checked_ = geometry();
    if (windowState().testAnyFlags(out_of_place) || room.contains(frame)) return;
    const auto margins = frame.size() - size();
    const auto inside = size().boundedTo(room.size() - margins).expandedTo(minimumSize());
    const auto fit = [](int at, int length, int start, int room_length) {
        return std::max(start, std::min(at, start + room_length - length));
    };
    const QPoint corner(fit(frame.x(), inside.width() + margins.width(), room.x(), room.width()),
                        fit(frame.y(), inside.height() + margins.height(), room.y(), room.height()));
    setGeometry({corner + geometry().topLeft() - frame.topLeft(), inside});
    checked_ = geometry();
}

/// A window that is resized keeps its controls whole, with as much room past them as before them, unless they scroll.
QSize Window::minimumSizeHint() const {
    return scroller_ ? QWidget::minimumSizeHint() : QWidget::minimumSizeHint().expandedTo(least_);
}

QSize Window::unscrolled_size() const {
    return scroller_ ? page_->minimumSizeHint().expandedTo(page_->minimumSize()) : minimumSizeHint();
}

void Window::triggerevent(std::string_view event) {
    if (const auto found = events_.find(runtime::lower(event)); found != events_.end()) run_event(found->second);
}

void Window::postevent(std::string event) {
    QTimer::singleShot(0, this, [this, event = std::move(event)] { triggerevent(event); });
}

void Window::setmicrohelp(const QString& text) {
    if (auto* frame = Frame::current()) frame->show_microhelp(text);
}

void Window::declare_event(std::string_view event, Handler handler) {
    events_[runtime::lower(event)] = std::move(handler);
}

void Window::on_clicked(const char* button_name, Handler handler) {
    connect(&button(button_name), &QAbstractButton::clicked, this,
            [handler = std::move(handler)] { run_event(handler); });
}

void Window::on_selectionchanged(const char* list_name, Handler handler) {
    if (auto* box = findChild<QComboBox*>(list_name))
        connect(box, &QComboBox::activated, this, [handler = std::move(handler)] { run_event(handler); });
    else
        list(list_name).on_selectionchanged = std::move(handler);
}

void Window::keyPressEvent(QKeyEvent* event) {
    QAbstractButton* focused = qobject_cast<QPushButton*>(focusWidget());
    auto* target = focused ? focused : default_button_;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && target)
        target->click();
    else if (event->key() == Qt::Key_Escape && traits_.escape_closes)
        close();
    else
        QWidget::keyPressEvent(event);
}

/// Some window managers give a maximise box to every window. A response window keeps the size that it was given; one
/// that is minimised comes back by itself, as every modal window does.
void Window::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isWindow() && isMaximized() &&
        traits_.type == WindowType::response && !traits_.maximised)
        QTimer::singleShot(0, this, &QWidget::showNormal);
}

void Window::closeEvent(QCloseEvent* event) {
    std::erase_if(open_windows(), [this](const auto& entry) { return entry.second == this; });
    QWidget::closeEvent(event);
}

void open(std::string_view name) {
    std::unique_ptr<Window> created;  // goes again if its open event fails
    auto* window = find_window(name);
    if (!window) {
        created = runtime::require<WindowMaker>(name, "window")();
        window = created.get();
        window->setObjectName(QString::fromUtf8(name.data(), std::ssize(name)));
        open_windows()[runtime::lower(name)] = window;
    }
    const bool is_response = window->traits().type == WindowType::response;
    if (is_response) {
        window->setParent(QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        window->setWindowModality(Qt::ApplicationModal);
    }
    window->open();
    std::ignore = created.release();
    bring_to_front(*window);
    if (is_response) wait_until_closed(*window);
}

void open(std::string_view name, std::string parameter) {
    runtime::message().StringParm = std::move(parameter);
    open(name);
}

void open(std::string_view name, double parameter) {
    runtime::message().DoubleParm = parameter;
    open(name);
}

Window* find_window(std::string_view name) {
    const auto found = open_windows().find(runtime::lower(name));
    return found == open_windows().end() ? nullptr : found->second.data();
}

}  // namespace desktop
