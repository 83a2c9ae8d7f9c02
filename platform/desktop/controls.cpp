#include "platform/desktop/controls.h"

#include <QtWidgets>

#include "platform/desktop/desktop.h"
#include "platform/desktop/report_control.h"

namespace desktop {
namespace {

using runtime::pixels_per_unit_across;
using runtime::pixels_per_unit_down;

constexpr int drop_down_height = 21;
constexpr int arrow_width = 17;
constexpr int smallest_font = 9;
constexpr int mark_width = 22;

QStringList qt_texts(const std::vector<std::string>& texts) {
    QStringList list;
    for (const auto& text : texts) list << QString::fromStdString(text);
    return list;
}

/// Controls have fixed sizes, and a few are too tight for their texts in this face.
QFont fitted(QFont font, const QString& text, int room) {
    while (font.pixelSize() > smallest_font && QFontMetrics(font).size(Qt::TextShowMnemonic, text).width() > room)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

/// The box is often narrower than some of its items. It fits the chosen one, and its opened list shows them all whole.
class DropDown final : public QComboBox {
public:
    DropDown() { connect(this, &QComboBox::currentTextChanged, this, &QWidget::setToolTip); }

private:
    void showPopup() override {
        int widest = 0;
        for (int row = 0; row < count(); ++row)
            widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(row)));
        view()->setMinimumWidth(widest + 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        QComboBox::showPopup();
    }

    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionComboBox look;
        initStyleOption(&look);
        painter.drawComplexControl(QStyle::CC_ComboBox, look);
        const auto room = rect().adjusted(3, 0, -arrow_width, 0);
        painter.setFont(fitted(font(), currentText(), room.width()));
        painter.drawItemText(room, Qt::AlignVCenter, palette(), isEnabled(),
                             painter.fontMetrics().elidedText(currentText(), Qt::ElideRight, room.width()),
                             QPalette::ButtonText);
    }
};

void set_colour(QWidget& control, QPalette::ColorRole role, runtime::Colour colour) {
    if (colour == colour::none) return;
    auto palette = control.palette();
    palette.setColor(role, report::rgb(colour));
    control.setPalette(palette);
}

/// A group box looks for the control to focus among its children, and here the controls only lie on top of it.
class FocusPasser final : public QObject {
public:
    explicit FocusPasser(QWidget& buddy) : QObject(&buddy) {}

private:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Shortcut) return false;
        static_cast<QWidget*>(parent())->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
};

/// An arrow key would take the keyboard from a button or a check box on to the next control in the tab order, where
/// the next arrow key changes a choice that the user has not looked at. Here it stays where it is.
class ArrowKeeper final : public QObject {
public:
    explicit ArrowKeeper(QWidget& button) : QObject(&button) { button.installEventFilter(this); }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    }
};

QWidget* make_label(const Control& control) {
    auto* label = new QLabel(control.text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(report::alignment(control.traits.align) | Qt::AlignVCenter);
    return label;
}

QWidget* make_edit(const Traits& traits) {
    auto* edit = new QLineEdit;
    edit->setReadOnly(traits.read_only);
    if (traits.digits > 0) {
        const QRegularExpression digits(QString("[0-9]{0,%1}").arg(traits.digits));
        edit->setValidator(new QRegularExpressionValidator(digits, edit));
    }
    return edit;
}

QWidget* make_group_box(const Control& control) {
    auto* box = new QGroupBox(control.text);
    // The caption sits on the frame; the style's own place for it, above the frame, would cost a line.
    const auto caption = report::rgb(std::max(control.traits.colour, colour::black));
    box->setStyleSheet(
        "QGroupBox { border: 1px solid #808080; border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; color: " +
        caption.name() + "; }");
    return box;
}

QWidget* make_rectangle(const Traits& traits) {
    auto* rectangle = new QFrame;
    if (traits.colour != colour::none) rectangle->setFrameStyle(QFrame::Box | QFrame::Plain);
    rectangle->setLineWidth(2);
    return rectangle;
}

QWidget* make_drop_down(const Control& control) {
    auto* box = new DropDown;
    // The height given is that of the opened list.
    box->setStyleSheet("QComboBox { combobox-popup: 0; }");
    box->setMaxVisibleItems(std::max(pixels(control.at).height() / 15, 1));
    return box;
}

QWidget* make_bare(const Control& control) {
    switch (control.kind) {
        case Kind::button: return new QPushButton(control.text);
        case Kind::check_box: return new QCheckBox(control.text);
        case Kind::radio_button: return new QRadioButton(control.text);
        case Kind::label: return make_label(control);
        case Kind::group_box: return make_group_box(control);
        case Kind::list: return new ListBox(nullptr);
        case Kind::drop_down: return make_drop_down(control);
        case Kind::edit: return make_edit(control.traits);
        case Kind::rectangle: return make_rectangle(control.traits);
        case Kind::report_control: return new ReportControl(control.text);
    }
    return nullptr;
}

}  // namespace

QRect pixels(const Rect& units) {
    return {qRound(units.x * pixels_per_unit_across), qRound(units.y * pixels_per_unit_down),
            qRound(units.width * pixels_per_unit_across), qRound(units.height * pixels_per_unit_down)};
}

Rect units(const QRect& pixels) {
    return {qRound(pixels.x() / pixels_per_unit_across), qRound(pixels.y() / pixels_per_unit_down),
            qRound(pixels.width() / pixels_per_unit_across), qRound(pixels.height() / pixels_per_unit_down)};
}

QWidget* make_control(const Control& control, QWidget* window) {
    const auto& traits = control.traits;
    auto* made = make_bare(control);
    made->setParent(window);
    made->setObjectName(control.name);
    made->setGeometry(pixels(control.at));
    if (control.kind == Kind::drop_down) made->resize(made->width(), drop_down_height);
    if (control.kind == Kind::group_box) made->lower();

    made->setEnabled(traits.enabled);
    made->setHidden(!traits.visible);
    if (traits.tab == 0 && made->focusPolicy() != Qt::NoFocus) made->setFocusPolicy(Qt::ClickFocus);
    if (auto* button = qobject_cast<QAbstractButton*>(made)) button->setChecked(traits.checked);
    if (auto* button = qobject_cast<QPushButton*>(made)) button->setDefault(traits.is_default);
    if (control.kind == Kind::button || control.kind == Kind::check_box) new ArrowKeeper(*made);

    auto font = made->font();
    font.setBold(traits.bold);
    font.setItalic(traits.italic);
    const bool has_mark = control.kind == Kind::check_box || control.kind == Kind::radio_button;
    if (control.kind != Kind::report_control)
        made->setFont(fitted(font, control.text, made->width() - (has_mark ? mark_width : 1)));
    set_text_colour(*made, traits.colour);
    set_colour(*made, QPalette::Window, traits.background);
    made->setAutoFillBackground(traits.background != colour::none);
    return made;
}

void set_buddy(QWidget& label_or_group_box, QWidget& buddy) {
    if (auto* label = qobject_cast<QLabel*>(&label_or_group_box)) return label->setBuddy(&buddy);
    label_or_group_box.installEventFilter(new FocusPasser(buddy));
}

void set_text_colour(QWidget& control, runtime::Colour colour) {
    set_colour(control, QPalette::WindowText, colour);
}

void set_items(QComboBox& drop_down, const std::vector<std::string>& items) {
    drop_down.clear();
    drop_down.addItems(qt_texts(items));
    drop_down.setCurrentIndex(-1);
}

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setTextElideMode(Qt::ElideNone);
    // With nothing selected, only its frame shows that the list has the keyboard.
    setStyleSheet("QListWidget:focus { border: 1px solid palette(highlight); }");
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { removed_row_ = 0; });
}

// The items go with the base class, after this part of the list is gone.
ListBox::~ListBox() {
    model()->disconnect(this);
}

int ListBox::selected_row() const {
    const auto selected = selectedIndexes();
    return selected.empty() ? -1 : selected.front().row();
}

std::string ListBox::selected_text() const {
    return selected_row() < 0 ? "" : item(selected_row())->text().toStdString();
}

std::vector<std::string> ListBox::texts() const {
    std::vector<std::string> all(count());
    for (int row = 0; auto& text : all) text = item(row++)->text().toStdString();
    return all;
}

void ListBox::add(const std::vector<std::string>& texts) {
    addItems(qt_texts(texts));
}

void ListBox::sort() {
    sortItems();
    if (selected_row() >= 0) scrollToItem(item(selected_row()));
}

void ListBox::remove_selected() {
    if (selected_row() < 0) return;
    removed_row_ = selected_row();
    delete takeItem(removed_row_);
    setCurrentRow(-1);  // Qt has moved the selection on to the next item
}

/// Without a current item Qt goes to the first, whatever the key. Here they go on from the last removed item's place.
QModelIndex ListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (currentIndex().isValid() || count() == 0) return QListWidget::moveCursor(action, modifiers);
    const int next = std::min(removed_row_, count() - 1);
    switch (action) {
        case MoveUp:
        case MovePrevious: return model()->index(std::max(removed_row_ - 1, 0), 0);
        case MoveDown:
        case MoveNext: return model()->index(next, 0);
        case MoveHome: return model()->index(0, 0);
        case MoveEnd: return model()->index(count() - 1, 0);
        case MovePageUp:
        case MovePageDown:
            selectionModel()->setCurrentIndex(model()->index(next, 0), QItemSelectionModel::NoUpdate);
            return QListWidget::moveCursor(action, modifiers);
        default: return {};
    }
}

/// Qt would mark the first item as the current one, which looks like a selection and is none.
void ListBox::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
}

/// Neither the Ctrl key nor a click beside the items takes the selection away, or parts it from the current item.
QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index, const QEvent*) const {
    return index.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate;
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    const int row = selected_row();
    QListWidget::keyPressEvent(event);
    report_change_from(row);
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    row_before_press_ = selected_row();
    if (itemAt(event->pos())) QListWidget::mousePressEvent(event);
}

void ListBox::mouseMoveEvent(QMouseEvent* event) {
    if (itemAt(event->pos())) QListWidget::mouseMoveEvent(event);
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    report_change_from(row_before_press_);
    row_before_press_ = selected_row();
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // When the first click has removed its item, the second must not go to the one that has moved up.
    if (selected_row() >= 0) QListWidget::mouseDoubleClickEvent(event);
}

void ListBox::report_change_from(int row) {
    if (on_selectionchanged && selected_row() >= 0 && selected_row() != row) run_event(on_selectionchanged);
}

}  // namespace desktop
