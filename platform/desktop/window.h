#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <map>
#include <span>

#include "platform/desktop/controls.h"
#include "platform/desktop/desktop.h"
#include "platform/runtime/registry.h"

class QScrollArea;
class QTimer;

namespace desktop {

class Menu;
class ReportControl;

enum class WindowType {
    main,      ///< stands by itself
    response,  ///< the rest of the program waits until it closes
    sheet,     ///< lies inside the frame, whose menu it replaces by its own while it is active
};

struct WindowTraits {
    const char* title = "";
    Rect at;
    WindowType type = WindowType::main;
    runtime::Colour background = colour::none;
    bool resizable = false;
    bool maximised = false;  ///< one that is not resizable then fills the screen for good
    bool escape_closes = false;
    const char* menu = nullptr;
};

/// A window made from a table of controls. Closing it destroys it.
class Window : public QWidget {
public:
    explicit Window(const WindowTraits& traits, std::span<const Control> controls = {});
    ~Window() override;

    const WindowTraits& traits() const { return traits_; }
    /// What holds the controls: the window itself, or, in a sheet or a window that fills the screen for good, a page
    /// that scrolls where the window is smaller than the controls need.
    QWidget& page() const { return *page_; }
    /// The least size at which none of its controls lies out of sight.
    QSize unscrolled_size() const;
    Menu* menu() const { return menu_.get(); }

    /// The open event: the controls exist, and the window is about to be shown.
    virtual void open() {}

    /// Runs a user event at once. A window that does not declare it does not react.
    void triggerevent(std::string_view event);
    /// Runs a user event after the current one has finished.
    void postevent(std::string event);
    /// Shows a text in the frame's status line.
    void setmicrohelp(const QString& text);

    /// Throws unless the window has such a control.
    template <class Widget>
    Widget& control(const char* name) const {
        if (auto* found = dynamic_cast<Widget*>(findChild<QWidget*>(name))) return *found;
        throw runtime::Error("The window has no control named \"" + std::string(name) + "\".");
    }
    QAbstractButton& button(const char* name) const { return control<QAbstractButton>(name); }
    QComboBox& drop_down(const char* name) const { return control<QComboBox>(name); }
    QLabel& label(const char* name) const { return control<QLabel>(name); }
    QLineEdit& edit(const char* name) const { return control<QLineEdit>(name); }
    ListBox& list(const char* name) const { return control<ListBox>(name); }

protected:
    using Handler = std::function<void()>;

    void declare_event(std::string_view event, Handler handler);
    void on_clicked(const char* button_name, Handler handler);
    /// For a list or a drop-down list; only a choice that the user makes runs it.
    void on_selectionchanged(const char* list_name, Handler handler);

    QSize minimumSizeHint() const override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void link_controls(std::span<const Control> controls);
    void show_enter_target(QWidget* before, QWidget* now);
    void show_focused(QWidget* before, QWidget* now);
    void start_placing();
    void keep_on_screen();

    WindowTraits traits_;
    std::unique_ptr<Menu> menu_;
    std::map<std::string, Handler> events_;
    std::vector<QWidget*> tab_order_;
    QAbstractButton* default_button_ = nullptr;
    QSize least_{0, 0};  ///< what its controls take
    QWidget* page_ = this;
    QScrollArea* scroller_ = nullptr;
    bool shown_ = false;
    bool placing_ = false;  ///< the window manager is putting it in place after it was shown or restored
    QTimer* placer_ = nullptr;
    int rechecks_left_ = 0;
    QRect checked_;  ///< where its inside stood when its frame was last looked at
};

using WindowMaker = std::function<std::unique_ptr<Window>()>;

inline void define_window(std::string_view name, WindowMaker make) {
    runtime::define(name, std::move(make));
}

/// Opens a window by name, or brings it to the front and runs its open event again. For a response window it returns
/// when that has closed. Throws when no library defines the window, or the window cannot be created or its open event
/// fails.
void open(std::string_view name);
/// These two hand the window a parameter through the Message object.
void open(std::string_view name, std::string parameter);
void open(std::string_view name, double parameter);

/// The open window of that name, or null.
Window* find_window(std::string_view name);

}  // namespace desktop
