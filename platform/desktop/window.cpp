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
    if (!traits.resizable) setFixedSize(size());
    if (traits.type == WindowType::response) setMinimumSize(size());
    if (traits.background != colour::none) {
        auto colours = palette();
        colours.setColor(QPalette::Window, report::rgb(traits.background));
        setPalette(colours);
    }
    if (traits.maximised && !traits.resizable) {
        // On a screen smaller than its controls need, they scroll.
        auto* scroller = new QScrollArea;
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        scroller->setWidget(page_ = new QWidget);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins({});
        layout->addWidget(scroller);
    }
    QRect used;
    for (const auto& control : controls) used |= make_control(control, page_)->geometry();
    if (!used.isEmpty()) least_ = {used.right() + 1 + used.left(), used.bottom() + 1 + used.top()};
    if (page_ != this) page_->setMinimumSize(least_.expandedTo(size()));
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
        if (type == QEvent::Show || (change && change->oldState().testAnyFlags(out_of_place)))
            placing_.setRemainingTime(std::chrono::seconds(2));
        if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) && !placing_.hasExpired())
            keep_on_screen();
    }
    return QWidget::event(event);
}

/// A window manager puts a restored window back where it stood before, which for one that opened maximised is where
/// the program asked for its inside to be: its title bar then lies above the screen. So, for a moment after a window
/// is shown or restored, it is moved, and shrunk if need be, to lie wholly on its screen, its frame too.
void Window::keep_on_screen() {
    const auto room = screen()->availableGeometry();
    const auto frame = frameGeometry();
    if (windowState().testAnyFlags(out_of_place) || room.contains(frame)) return;
    const auto margins = frame.size() - size();
    const auto inside = size().boundedTo(room.size() - margins).expandedTo(minimumSize());
    const auto fit = [](int at, int length, int start, int room_length) {
        return std::max(start, std::min(at, start + room_length - length));
    };
    const QPoint corner(fit(frame.x(), inside.width() + margins.width(), room.x(), room.width()),
                        fit(frame.y(), inside.height() + margins.height(), room.y(), room.height()));
    setGeometry({corner + geometry().topLeft() - frame.topLeft(), inside});
}

/// A window that is resized keeps its controls whole, with as much room past them as before them.
QSize Window::minimumSizeHint() const {
    return QWidget::minimumSizeHint().expandedTo(least_);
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
