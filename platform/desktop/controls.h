#pragma once

#include <QComboBox>
#include <QListWidget>
#include <functional>

#include "platform/runtime/units.h"

namespace desktop {

using runtime::Align;
using runtime::Rect;
namespace colour = runtime::colour;

QRect pixels(const Rect& units);
Rect units(const QRect& pixels);

/// Each kind is the Qt control of the same purpose.
enum class Kind { button, check_box, radio_button, label, group_box, list, drop_down, edit, rectangle, report_control };

/// Where a control differs from the usual.
struct Traits {
    int tab = 0;  ///< the Tab key skips a control without a position
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    bool is_default = false;  ///< the button that Enter clicks, even when it is hidden
    bool read_only = false;
    int digits = 0;  ///< an edit that takes up to so many digits and nothing else
    bool bold = false;
    bool italic = false;
    Align align = Align::left;
    runtime::Colour colour = colour::none;  ///< of the text, or of a rectangle's line
    runtime::Colour background = colour::none;
    const char* buddy = nullptr;  ///< the control that a caption's access letter leads to
};

struct Control {
    Kind kind;
    const char* name;
    Rect at;
    const char* text = "";
    Traits traits = {};
};

QWidget* make_control(const Control& control, QWidget* window);
void set_buddy(QWidget& label_or_group_box, QWidget& buddy);
void set_text_colour(QWidget& control, runtime::Colour colour);

/// Gives a drop-down list new items, none of them chosen.
void set_items(QComboBox& drop_down, const std::vector<std::string>& items);

/// A list that tells the user's selections from those that the program makes or causes.
/// Once an item is selected, the user can only select another.
class ListBox final : public QListWidget {
public:
    explicit ListBox(QWidget* parent);
    ~ListBox() override;

    std::function<void()> on_selectionchanged;

    /// -1 when nothing is selected.
    int selected_row() const;
    std::string selected_text() const;
    std::vector<std::string> texts() const;
    void add(const std::vector<std::string>& texts);
    /// Puts the items in ascending order of their texts, and keeps the selected one in sight.
    void sort();
    /// Takes out the selected item and leaves none selected. The arrow keys go on from its place.
    void remove_selected();

private:
    void focusInEvent(QFocusEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent*) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void report_change_from(int row);

    int row_before_press_ = -1;
    int removed_row_ = 0;
};

}  // namespace desktop
