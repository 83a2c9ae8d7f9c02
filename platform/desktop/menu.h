#pragma once

#include <QAction>
#include <QMenu>
#include <functional>
#include <map>

#include "platform/desktop/window.h"

class QMenuBar;
class QToolBar;

namespace desktop {

using MenuHandler = std::function<void(Menu&)>;

struct ToolbarButton {
    const char* picture = nullptr;  ///< a stock picture; an item without one has no button
    const char* text = "";
    bool gap_before = false;
    int order = 0;
};

struct MenuItem {
    const char* name;
    /// The label, then a tab and the shortcut if it has one. "-" is a separator.
    const char* text = "-";
    const char* microhelp = "";
    ToolbarButton toolbar = {};
    MenuHandler clicked = {};
    MenuHandler selected = {};  ///< when the item is highlighted
    bool visible = true;
    bool enabled = true;
    /// The buttons of the items below drop down from one button, in so many columns.
    int columns = 0;
    std::vector<MenuItem> items = {};
};

/// The menu bar and the toolbar of one window, made from a table of items.
class Menu {
public:
    Menu(Window& parentwindow, std::vector<MenuItem> bar);

    Window& parentwindow() const { return parentwindow_; }
    /// Throws unless the menu has such an item.
    QAction& item(const std::string& name) const;

    bool checked(const std::string& name) const { return item(name).isChecked(); }
    /// Only this puts a check mark on an item or takes it off; a click by itself does neither.
    void set_checked(const std::string& name, bool checked);

    /// Replaces whatever the two bars held.
    void show_on(QMenuBar& menu_bar, QToolBar& toolbar) const;

private:
    QAction* make_action(const MenuItem& item);
    void add_drop_down(const MenuItem& cascade, QToolBar& toolbar) const;

    Window& parentwindow_;
    std::vector<MenuItem> bar_;
    QMenu owner_;
    std::map<std::string, QAction*> actions_;
    std::map<QAction*, bool> marks_;
};

using MenuMaker = std::function<std::unique_ptr<Menu>(Window& parentwindow)>;

void define_menu(std::string_view name, std::vector<MenuItem> (*bar)());

}  // namespace desktop
