#include "platform/desktop/frame.h"

#include <QtWidgets>
#include <set>

#include "platform/desktop/menu.h"

namespace desktop {
namespace {

Frame* the_frame = nullptr;

const Window* sheet_in(const QMdiSubWindow* holder) {
    return holder && holder->isVisible() ? static_cast<Window*>(holder->widget()) : nullptr;
}

/// Closes together with its sheet, whichever of the two is told to, and then brings back the sheet that was in front
/// when it opened.
class SheetHolder final : public QMdiSubWindow {
public:
    /// How many title bars down and to the right of the others of its kind it lies, so that it hides none of them.
    int depth = 0;
    QPointer<QMdiSubWindow> opener;

    explicit SheetHolder(Window& sheet) {
        setAttribute(Qt::WA_DeleteOnClose);
        setWidget(&sheet);
        sheet.setAutoFillBackground(true);
        for (auto* action : systemMenu()->actions())
            action->setShortcuts(QList<QKeySequence>());  // the menus have theirs
        if (!sheet.traits().resizable) setWindowFlag(Qt::WindowMaximizeButtonHint, false);
        connect(&sheet, &QObject::destroyed, this, &QWidget::close, Qt::QueuedConnection);
    }

protected:
    /// The title bar acts on the box that the pointer last moved over, and takes no move that comes just after a click
    /// on the bar itself for one: a press then would act on nothing. It acts on the box under the pointer.
    void mousePressEvent(QMouseEvent* event) override {
        for (int twice = 0; twice < 2; ++twice) {
            QMouseEvent move(QEvent::MouseMove, event->position(), event->scenePosition(), event->globalPosition(),
                             Qt::NoButton, Qt::NoButton, event->modifiers());
            mouseMoveEvent(&move);
        }
        QMdiSubWindow::mousePressEvent(event);
    }

    /// A minimised sheet that is in front takes the keys itself, and Enter brings it back.
    void keyPressEvent(QKeyEvent* event) override {
        if (isMinimized() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) return showNormal();
        QMdiSubWindow::keyPressEvent(event);
    }

    /// A closed sheet is only deleted later. Its holder closes at once, so that the frame's menu follows the sheet now
    /// in front before the next key comes: a shortcut typed meanwhile would find the closed sheet's menu gone.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool handled = QMdiSubWindow::eventFilter(watched, event);
        if (watched != widget() || event->type() != QEvent::Hide || !widget()->isHidden() || isMinimized())
            return handled;
        if (auto* area = mdiArea(); area && area->currentSubWindow() == this) {
            if (sheet_in(opener))
                area->setActiveSubWindow(opener);
            else
                area->activatePreviousSubWindow();
        }
        close();
        return handled;
    }
};

}  // namespace

/// Keeps the toolbar's place above the sheets while the toolbar is hidden, in the colour that lies between them.
/// Minimised sheets stand along its foot in the order in which they opened: the area would line them up in the order
/// in which they were last in front, so that a press on one's box, which brings it to the front, would move it away
/// from under the pointer before the button came up, and the click would be lost.
/// Sheets of a fixed size stand at the left, and the others fill what remains above the minimised ones, which would
/// otherwise lie hidden behind a sheet in front. A sheet that is given less room than its controls need scrolls them
/// itself: the area is never larger than it shows.
class SheetArea final : public QMdiArea {
public:
    SheetArea() {
        setBackgroundRole(QPalette::Dark);
        setAutoFillBackground(true);
    }

    using QMdiArea::setViewportMargins;
    /// It gives the sheets what room it has, however little.
    QSize minimumSizeHint() const override { return {}; }

    void arrange_sheets() {
        const auto offset_of = [](QMdiSubWindow* holder) {
            return static_cast<SheetHolder*>(holder)->depth *
                   holder->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, holder);
        };
        const auto is_shown = [](QMdiSubWindow* holder, bool resizable) {
            return sheet_in(holder) && sheet_in(holder)->traits().resizable == resizable && !holder->isMinimized();
        };
        // The size at which the holder shows the whole sheet.
        const auto unscrolled = [](QMdiSubWindow* holder) {
            const auto margins = holder->contentsMargins();
            return sheet_in(holder)->unscrolled_size() +
                   QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
        };
        const auto room = viewport()->size();
        const int icons = line_up_minimised_sheets();
        int left = 0;
        for (auto* holder : subWindowList()) {
            if (!is_shown(holder, false)) continue;
            const int offset = offset_of(holder);
            const auto wanted = unscrolled(holder);
            auto size = wanted.boundedTo(room - QSize(offset, offset + icons));
            // Room for the scroll bar that the one way needs, where there is room for it the other way.
            const int bar = holder->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, holder);
            if (size.height() < wanted.height()) size.setWidth(std::min(wanted.width() + bar, room.width() - offset));
            if (size.width() < wanted.width())
                size.setHeight(std::min(wanted.height() + bar, room.height() - offset - icons));
            holder->setGeometry({{offset, offset}, size.expandedTo(holder->minimumSizeHint())});
            left = std::max(left, holder->geometry().right() + 1);
        }
        for (auto* holder : subWindowList()) {
            if (!is_shown(holder, true)) continue;
            const int offset = holder->isMaximized() ? 0 : offset_of(holder);
            // Beside the others where it fits there, or else over them.
            const int beside = room.width() - left - offset >= unscrolled(holder).width() ? left : 0;
            const int from_left = holder->isMaximized() ? 0 : beside + offset;
            const auto least = holder->minimumSizeHint();
            holder->setGeometry(from_left, offset, std::max(room.width() - from_left, least.width()),
                                std::max(room.height() - icons - offset, least.height()));
        }
    }

    /// Returns the height that their rows take.
    int line_up_minimised_sheets() {
        const auto room = viewport()->size();
        int x = 0, row_bottom = room.height(), row_height = 0;
        for (auto* holder : subWindowList(CreationOrder)) {
            if (!holder->isVisible() || !holder->isMinimized()) continue;
            // In an area narrower than an icon, the icon is as narrow as the area.
            const auto icon = holder->minimumSizeHint();
            holder->resize(std::max(std::min(icon.width(), room.width()), 1), icon.height());
            if (x > 0 && x + holder->width() > room.width()) {
                x = 0;
                row_bottom -= row_height;
                row_height = 0;
            }
            holder->move(x, row_bottom - holder->height());
            x += holder->width();
            row_height = std::max(row_height, holder->height());
        }
        return room.height() - row_bottom + row_height;
    }

protected:
    // Where the area lines them up itself.
    void resizeEvent(QResizeEvent* event) override {
        QMdiArea::resizeEvent(event);
        line_up_minimised_sheets();
    }
    void showEvent(QShowEvent* event) override {
        QMdiArea::showEvent(event);
        line_up_minimised_sheets();
    }
    void timerEvent(QTimerEvent* event) override {
        QMdiArea::timerEvent(event);
        line_up_minimised_sheets();
    }
    /// Once the area has done its part: it gives a maximised sheet the whole room, and forgets a sheet as that closes,
    /// which for one closed while minimised behind another is the only sign of it.
    bool viewportEvent(QEvent* event) override {
        const bool handled = QMdiArea::viewportEvent(event);
        if (event->type() == QEvent::Resize || event->type() == QEvent::ChildRemoved) arrange_sheets();
        return handled;
    }
};

Frame::Frame(const WindowTraits& traits)
    : Window(traits), bars_(new QMainWindow), toolbar_(bars_->addToolBar("Toolbar")), area_(new SheetArea) {
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize({22, 22});
    toolbar_->setMovable(false);
    bars_->setContextMenuPolicy(Qt::NoContextMenu);
    bars_->setCentralWidget(area_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(bars_);

    area_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    connect(area_, &QMdiArea::subWindowActivated, this, &Frame::show_menu_of_active_sheet);
    the_frame = this;
}

Frame::~Frame() {
    the_frame = nullptr;
    area_->disconnect(this);
    delete bars_;  // the sheets go while the frame that they report to is whole
}

Frame* Frame::current() {
    return the_frame;
}

void Frame::open() {
    show_menu_of_active_sheet();
    show_microhelp("Ready");
    connect(bars_->statusBar(), &QStatusBar::messageChanged, this, [this](const QString& text) {
        if (text.isEmpty()) show_microhelp("Ready");
    });
}

void Frame::show_sheet(Window& sheet) {
    auto* holder = qobject_cast<QMdiSubWindow*>(sheet.parentWidget());
    if (!holder) {
        auto* created = new SheetHolder(sheet);
        created->opener = area_->currentSubWindow();
        std::set<int> taken;
        for (auto* other : area_->subWindowList())
            if (sheet_in(other) && sheet_in(other)->traits().resizable == sheet.traits().resizable)
                taken.insert(static_cast<SheetHolder*>(other)->depth);
        while (taken.contains(created->depth)) ++created->depth;
        holder = area_->addSubWindow(created);
        connect(holder, &QMdiSubWindow::windowStateChanged, area_, &SheetArea::arrange_sheets);
        holder->show();
        area_->arrange_sheets();
    }
    if (holder->isMinimized()) holder->showNormal();
    area_->setActiveSubWindow(holder);
    show_menu_of_active_sheet();
}

void Frame::show_microhelp(const QString& text) {
    bars_->statusBar()->showMessage(text);
}

void Frame::show_menu_of_active_sheet() {
    const auto* sheet = sheet_in(area_->currentSubWindow());
    (sheet && sheet->menu() ? sheet->menu() : menu())->show_on(*bars_->menuBar(), *toolbar_);
    fit_toolbar();
}

/// A menu without buttons leaves no empty toolbar, but its place stays: a sheet that moved up or down whenever the
/// sheet in front changed would let the next click land on another control than the one aimed at.
void Frame::fit_toolbar() {
    const auto actions = toolbar_->actions();
    const bool has_buttons = std::ranges::any_of(actions, [](const QAction* action) { return !action->isSeparator(); });
    if (has_buttons) toolbar_height_ = toolbar_->sizeHint().height();
    toolbar_->setVisible(has_buttons);
    area_->setViewportMargins(0, has_buttons ? 0 : toolbar_height_, 0, 0);
    bars_->layout()->activate();  // or the sheets would stand lower or higher until the next round of events
}

}  // namespace desktop
