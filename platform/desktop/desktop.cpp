#include "platform/desktop/desktop.h"

#include <QtWidgets>

#include "platform/desktop/frame.h"
#include "platform/report/painter.h"
#include "platform/runtime/paths.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

/// Set once long work under the busy pointer has repainted: the keys and clicks that come after its last repaint are
/// meant for no part of it either, and must not act once it is over.
bool repainted_in_work = false;
bool busy_now = false;
bool progress_told = false;

/// What repaint_now() dropped would otherwise be let through once the work is done, and act on whatever is then in
/// front. So the rest is dropped too at the end, and before the work asks the user something.
void drop_what_came_since_the_last_repaint() {
    if (std::exchange(repainted_in_work, false)) repaint_now();
    repainted_in_work = false;
}

class InputDropper final : public QObject {
    bool eventFilter(QObject*, QEvent* event) override {
        const auto type = event->type();
        if (!event->isInputEvent() && type != QEvent::Close && type != QEvent::Shortcut) return false;
        event->ignore();
        return true;
    }
};

/// The rest of the program waits for a modal window, which must therefore stay in sight. A window manager may offer to
/// minimise it all the same, and take the windows behind it along.
class ModalWindowKeeper final : public QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::WindowStateChange && window && window->isWindow() &&
            window->windowModality() != Qt::NonModal && window->isMinimized())
            QTimer::singleShot(0, window, [window] {
                window->showNormal();
                window->activateWindow();
            });
        return false;
    }
};

QWidget* window_in_front() {
    auto* modal = QApplication::activeModalWidget();
    return modal ? modal : QApplication::activeWindow();
}

/// The name box offers the names that match in a list of its own, which holds the keyboard while it shows. Closing it
/// together with the dialog lets the next key reach the window that comes to the front, not the list.
class FileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void done(int result) override {
        for (auto* completer : findChildren<QCompleter*>())
            if (completer->popup()->isVisible()) completer->popup()->hide();
        QFileDialog::done(result);
    }
};

std::optional<fs::path> chosen_in(QFileDialog& dialog) {
    const ArrowPointer arrow;
    if (!dialog.exec()) return {};
    return QFile::encodeName(dialog.selectedFiles().value(0)).toStdString();
}

}  // namespace

void set_up_look() {
    QApplication::setStyle("Fusion");
    QApplication::setPalette(QApplication::style()->standardPalette());
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << "/usr/share/icons");
    QIcon::setThemeName("Tango");
    // Controls have fixed sizes at 96 pixels to the inch, where 8 points are 11 pixels. Qt scales both to the screen.
    auto font = report::plain_font();
    font.setPixelSize(11);
    QApplication::setFont(font);
    static ModalWindowKeeper keeper;
    qApp->installEventFilter(&keeper);
}

runtime::Answer DesktopUser::show(const runtime::Box& box) {
    const ArrowPointer arrow;
    const auto icon = box.is_error ? QMessageBox::Critical : QMessageBox::Information;
    QMessageBox shown(box.is_question ? QMessageBox::Question : icon, QString::fromStdString(box.title),
                      QString::fromStdString(box.text).replace('\r', '\n'),
                      box.is_question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, window_in_front());
    shown.setTextFormat(Qt::PlainText);
    shown.setEnabled(true);
    if (box.is_question)
        shown.setDefaultButton(box.preselected == runtime::Answer::yes ? QMessageBox::Yes : QMessageBox::No);
    // Often only the title says what went wrong, so the box must be wide enough to show it.
    if (auto* grid = qobject_cast<QGridLayout*>(shown.layout())) {
        const int width = shown.fontMetrics().horizontalAdvance(shown.windowTitle()) * 3 / 2 + 80;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum), grid->rowCount(), 0, 1, grid->columnCount());
    }
    return shown.exec() == QMessageBox::Yes ? runtime::Answer::yes : runtime::Answer::no;
}

void DesktopUser::set_busy(bool busy) {
    busy_now = busy;
    if (busy) return QApplication::setOverrideCursor(Qt::WaitCursor);
    drop_what_came_since_the_last_repaint();
    if (auto* frame = Frame::current(); frame && std::exchange(progress_told, false)) frame->show_microhelp("Ready");
    QApplication::restoreOverrideCursor();
}

void DesktopUser::show_progress(const std::string& text) {
    if (auto* frame = Frame::current(); frame && !text.empty()) {
        frame->show_microhelp(QString::fromStdString(text));
        progress_told = true;
    }
    repaint_now();
}

void run_event(const std::function<void()>& code) {
    try {
        code();
    } catch (const std::exception& error) {
        runtime::error_box("T A V O - Error", error.what());
    }
}

void repaint_now() {
    InputDropper dropper;
    qApp->installEventFilter(&dropper);
    QApplication::processEvents();
    repainted_in_work = busy_now;
}

ArrowPointer::ArrowPointer() {
    drop_what_came_since_the_last_repaint();
    QApplication::setOverrideCursor(Qt::ArrowCursor);
}

ArrowPointer::~ArrowPointer() {
    QApplication::restoreOverrideCursor();
}

std::optional<fs::path> ask_file_to_save(const QString& title, const QStringList& types, const fs::path& proposal) {
    FileDialog dialog(window_in_front(), title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(types);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // asked below, once the name is complete
    dialog.setDirectory(proposal.has_parent_path() ? QFile::decodeName(proposal.parent_path().c_str())
                                                   : QDir::homePath());
    dialog.selectFile(QFile::decodeName(proposal.filename().c_str()));
    auto file = chosen_in(dialog);
    if (!file) return {};

    const auto extension_of = [](const QString& type) { return QRegularExpression(R"(\.\w+)").match(type).captured(); };
    const auto is_typed = [&](const QString& type) {
        return QFile::decodeName(file->c_str()).endsWith(extension_of(type), Qt::CaseInsensitive);
    };
    if (std::ranges::none_of(types, is_typed)) *file += extension_of(dialog.selectedNameFilter()).toStdString();
    if (!runtime::may_write(title.toStdString(), *file)) return {};
    return file;
}

std::optional<fs::path> ask_file_to_open(const QString& title, const QStringList& types, const fs::path& folder) {
    FileDialog dialog(window_in_front(), title, QFile::decodeName(folder.c_str()));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(types);
    return chosen_in(dialog);
}

}  // namespace desktop
