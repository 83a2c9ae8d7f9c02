#include "platform/desktop/frame.h"

#include <QtWidgets>

#include "platform/desktop/menu.h"

namespace desktop {
namespace {

Frame* the_frame = nullptr;

const Window* sheet_in(const QMdiSubWindow* holder) {
    return holder && holder->isVisible() ? static_cast<Window*>(holder->widget()) : nullptr;
}

/// Closes together with its sheet, whichever of the two is told to.
class SheetHolder final : public QMdiSubWindow {
public:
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
    /// A closed sheet is only deleted later. Its holder closes at once, so that the frame's menu follows the sheet now
    /// in front before the next key comes: a shortcut typed meanwhile would find the closed sheet's menu gone.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool handled = QMdiSubWindow::eventFilter(watched, event);
        if (watched != widget() || event->type() != QEvent::Hide || !widget()->isHidden()) return handled;
        if (auto* area = mdiArea(); area && area->currentSubWindow() == this) area->activatePreviousSubWindow();
        close();
        return handled;
    }
};

}  // namespace

Frame::Frame(const WindowTraits& traits)
    : Window(traits), bars_(new QMainWindow), toolbar_(bars_->addToolBar("Toolbar")), area_(new QMdiArea) {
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
    area_->installEventFilter(this);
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
    // A menu without buttons would otherwise let the sheets jump up under the pointer.
    toolbar_->setMinimumHeight(toolbar_->sizeHint().height());
    show_microhelp("Ready");
    connect(bars_->statusBar(), &QStatusBar::messageChanged, this, [this](const QString& text) {
        if (text.isEmpty()) show_microhelp("Ready");
    });
}

void Frame::show_sheet(Window& sheet) {
    auto* holder = qobject_cast<QMdiSubWindow*>(sheet.parentWidget());
    if (!holder) {
        holder = area_->addSubWindow(new SheetHolder(sheet));
        connect(
            holder, &QObject::destroyed, area_, [this] { arrange_sheets(); }, Qt::QueuedConnection);
        holder->show();
        arrange_sheets();
    }
    if (holder->isMinimized()) holder->showNormal();
    area_->setActiveSubWindow(holder);
    show_menu_of_active_sheet();
}

void Frame::show_microhelp(const QString& text) {
    bars_->statusBar()->showMessage(text);
}

bool Frame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) arrange_sheets();
    return Window::eventFilter(watched, event);
}

void Frame::show_menu_of_active_sheet() {
    const auto* sheet = sheet_in(area_->currentSubWindow());
    (sheet && sheet->menu() ? sheet->menu() : menu())->show_on(*bars_->menuBar(), *toolbar_);
}

void Frame::arrange_sheets() {
    int left = 0;
    for (auto* holder : area_->subWindowList()) {
        if (!sheet_in(holder) || sheet_in(holder)->traits().resizable) continue;
        holder->setGeometry({{0, 0}, holder->minimumSizeHint()});
        left = std::max(left, holder->width());
    }
    for (auto* holder : area_->subWindowList())
        if (sheet_in(holder) && sheet_in(holder)->traits().resizable && !holder->isMaximized() &&
            !holder->isMinimized())
            holder->setGeometry(left, 0, area_->width() - left, area_->height());
}

}  // namespace desktop
