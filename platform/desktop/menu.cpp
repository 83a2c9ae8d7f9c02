/*
 * Turns a table of menu items into Qt actions and lays them out on a window's menu bar and
 * toolbar. The constructor walks the table once and files each action by name; show_on can then be
 * called again and again, clearing the bars and filling them from the same actions. The actions'
 * handlers and the button lists point into the table held by the menu, so that table must not
 * change once the actions exist. Check marks are kept apart from Qt's own state, because a click
 * alone must not alter them.
 */
#include "platform/desktop/menu.h"

#include <QtWidgets>

namespace desktop {
namespace {

QIcon stock_picture(const char* name) {
    static const std::map<std::string_view, const char*> icons{
        {"ArrangeIcons!", "x-office-calendar"},
        {"Custom001!", "x-office-spreadsheet"},
        {"Custom068!", "printer"},
        {"Custom076!", "system-users"},
        {"Custom079!", "dialog-information"},
        {"DataWindow!", "document-properties"},
        {"EditDataGrid!", "document-print-preview"},
        {"Environment!", "go-home"},
        {"Exit!", "system-log-out"},
        {"Find!", "list-add"},
        {"FindNext!", "list-remove"},
        {"Help!", "help-browser"},
        {"New!", "document-open"},
        {"NewspaperColumns!", "format-justify-left"},
        {"Options!", "user-home"},
        {"Preferences!", "preferences-system"},
        {"Print!", "document-print"},
        {"Query!", "edit-find"},
        {"Replace!", "view-fullscreen"},
        {"Report5!", "edit-copy"},
        {"Run!", "x-office-document"},
        {"SQL!", "text-x-script"},
        {"Save!", "document-save"},
        {"Search!", "system-search"},
        {"VCRFirst!", "go-first"},
        {"VCRLast!", "go-last"},
        {"VCRNext!", "go-next"},
        {"VCRPrior!", "go-previous"},
        {"Watcom!", "applications-system"},
    };
    // A name that is not in the map throws std::out_of_range. A known name that the icon theme
    // lacks gives a null icon.
    return QIcon::fromTheme(icons.at(name));
}

// Gathers the items depth first, in table order. The walk stops at a cascade with columns, since
// add_drop_down puts the items below it in a popup of their own.
void collect_buttons(const std::vector<MenuItem>& items, std::vector<const MenuItem*>& buttons) {
    for (const auto& item : items) {
        if (item.toolbar.picture || item.columns > 0) buttons.push_back(&item);
        if (item.columns == 0) collect_buttons(item.items, buttons);
    }
}

std::vector<const MenuItem*> buttons_of(const std::vector<MenuItem>& items) {
    std::vector<const MenuItem*> buttons;
    collect_buttons(items, buttons);
    // Stable, so that items of equal order keep their place in the table: orders 0, 2, 0 give the
    // first, the third, then the second.
    std::ranges::stable_sort(buttons, {}, [](const MenuItem* item) { return item->toolbar.order; });
    return buttons;
}

void take_off_actions(QWidget& bar) {
    // The list is a copy, so taking actions off inside the loop does not disturb it.
    for (auto* action : bar.actions()) {
        bar.removeAction(action);
        if (action->parent() == &bar) action->deleteLater();
    }
}

}  // namespace

Menu::Menu(Window& parentwindow, std::vector<MenuItem> bar) : parentwindow_(parentwindow), bar_(std::move(bar)) {
    // Walks the member and not the parameter, which has been moved from; the handlers keep
    // references to these very items.
    for (const auto& item : bar_) make_action(item);
}

QAction& Menu::item(const std::string& name) const {
    const auto found = actions_.find(name);
    if (found == actions_.end()) throw runtime::Error("The menu has no item named \"" + name + "\".");
    return *found->second;
}

void Menu::set_checked(const std::string& name, bool checked) {
    auto& action = item(name);
    // Recorded as well as shown, because the click handler puts back whatever is recorded here.
    marks_[&action] = checked;
    action.setCheckable(true);
    action.setChecked(checked);
}

QAction* Menu::make_action(const MenuItem& item) {
    auto* cascade = item.items.empty() ? nullptr : new QMenu(&owner_);
    for (const auto& below : item.items) cascade->addAction(make_action(below));

    // A cascade is represented by its menu's own action, so item() finds both kinds alike. Where a
    // name is repeated, the action made last is the one found.
    auto* action = actions_[item.name] = cascade ? cascade->menuAction() : new QAction(&owner_);
    const QString text = item.text;
    action->setObjectName(item.name);
    text == "-" ? action->setSeparator(true) : action->setText(text);
    // Takes what follows the first tab: "Open\tCtrl+O" gives "Ctrl+O", and a label without a tab
    // gives no shortcut.
    action->setShortcut(text.section('\t', 1));
    action->setStatusTip(item.microhelp);
    action->setEnabled(item.enabled);
    action->setVisible(item.visible);
    action->setIconText(item.toolbar.text);
    action->setToolTip(item.toolbar.text);
    action->setIconVisibleInMenu(false);
    if (item.toolbar.picture) action->setIcon(stock_picture(item.toolbar.picture));

    QObject::connect(action, &QAction::triggered, action, [this, action, &item] {
        // Done before the handler runs, so the handler sees the mark as it was before the click
        // and its own set_checked stands. An item without a record counts as unchecked.
        action->setChecked(marks_[action]);  // Qt has flipped the mark
        if (item.clicked) run_event([&] { item.clicked(*this); });
    });
    // Queued, because Qt shows the item's own micro-help after this signal.
    if (item.selected)
        QObject::connect(
            action, &QAction::hovered, action, [this, &item] { item.selected(*this); }, Qt::QueuedConnection);
    return action;
}

void Menu::add_drop_down(const MenuItem& cascade, QToolBar& toolbar) const {
    auto* button = new QToolButton;
    auto* popup = new QMenu(button);
    auto* grid = new QGridLayout(popup);
    for (int place = 0; const auto* below : buttons_of(cascade.items)) {
        auto* choice = new QToolButton;
        choice->setDefaultAction(&item(below->name));
        choice->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        choice->setAutoRaise(true);
        // A button laid out inside a menu does not close it, as a plain menu entry would.
        QObject::connect(choice, &QToolButton::released, popup, &QMenu::close);
        // Fills row by row: with 3 columns, place 4 lands in row 1, column 1.
        grid->addWidget(choice, place / cascade.columns, place % cascade.columns);
        ++place;
    }
    button->setText(item(cascade.name).iconText());
    // The first item below lends its picture, so a cascade with columns needs at least one item,
    // and the first must name a stock picture.
    button->setIcon(stock_picture(cascade.items.front().toolbar.picture));
    button->setToolButtonStyle(toolbar.toolButtonStyle());
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(popup);
    toolbar.addWidget(button);
}

void Menu::show_on(QMenuBar& menu_bar, QToolBar& toolbar) const {
    take_off_actions(menu_bar);
    for (const auto& top : bar_) {
        auto& action = item(top.name);
        if (action.icon().isNull())
            menu_bar.addAction(&action);
        else  // a menu bar would show the picture in place of the text
            menu_bar.addAction(action.text(), &action, &QAction::trigger)->setStatusTip(action.statusTip());
    }

    take_off_actions(toolbar);
    for (const auto* button : buttons_of(bar_)) {
        // The gap of a drop-down may be set on the cascade or on its first item. A hidden item
        // gets no separator, which would otherwise stand there without its button.
        const auto* first = button->columns > 0 ? &button->items.front() : button;
        if ((button->toolbar.gap_before || first->toolbar.gap_before) && item(button->name).isVisible())
            toolbar.addSeparator();
        if (button->columns > 0)
            add_drop_down(*button, toolbar);
        else
            toolbar.addAction(&item(button->name));
    }
}

void define_menu(std::string_view name, std::vector<MenuItem> (*bar)()) {
    // The table is built anew for each window, so each menu owns the items its handlers refer to.
    runtime::define(name, MenuMaker([bar](Window& window) { return std::make_unique<Menu>(window, bar()); }));
}

}  // namespace desktop
