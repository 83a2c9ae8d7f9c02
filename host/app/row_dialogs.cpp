/*
 * Asks how a shown report is to be sorted or filtered, and applies the answer to it. Both
 * questions use one form: the caller checks that the report has columns to offer, adds its own
 * fields, fills them from the report's present state and then runs the form. The report is changed
 * after the form was accepted, so Cancel leaves it as it was.
 */
#include "host/app/row_dialogs.h"

#include <fmt/format.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include "platform/runtime/registry.h"
#include "platform/runtime/user.h"

namespace host {
namespace {

/// A small form whose first line chooses one of the report's columns.
class ColumnDialog final : public QDialog {
public:
    ColumnDialog(QWidget& parent, const char* title, const report::Report& shown) : QDialog(&parent) {
        setWindowTitle(title);
        // Each entry shows a heading and carries the column's name as its data, so later lookups
        // go by name and do not depend on the order.
        columns = add("&Column", "ddlb_column", new QComboBox);
        for (const auto& [column, heading] : shown.definition().headings)
            columns->addItem(heading.c_str(), column.c_str());
    }

    // The form layout hands the field to the dialog, which deletes it. The pointer comes back in
    // its own type, for the caller to read while the dialog lives.
    template <class Field>
    Field* add(const char* caption, const char* name, Field* field) {
        field->setObjectName(name);
        form_->addRow(caption, field);
        return field;
    }

    // To be called once, after the last add(), because it puts the buttons in the next row.
    bool ask() {
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form_->addRow(buttons);
        return exec() == Accepted;
    }

    // Empty when the chosen entry carries no data, which is how ask_filter() recognises "(show all
    // rows)".
    std::string column() const { return columns->currentData().toString().toStdString(); }

    QComboBox* columns;

private:
    QFormLayout* form_ = new QFormLayout(this);
};

bool has_columns(const report::Report& shown, const std::string& title) {
    if (!shown.definition().headings.empty()) return true;
    runtime::message_box(title, "This report is a single card. It has nothing to " + runtime::lower(title) + ".");
    return false;
}

}  // namespace

bool ask_sort(QWidget& parent, report::Report& shown) {
    if (!has_columns(shown, "Sort")) return false;
    ColumnDialog dialog(parent, "Sort", shown);
    auto* descending = dialog.add("", "cbx_descending", new QCheckBox("&Descending"));
    // The user's own column is the last key, since a group key is put in front of it below.
    if (const auto& sort = shown.definition().sort; !sort.empty()) {
        dialog.columns->setCurrentIndex(dialog.columns->findData(sort.back().column.c_str()));
        descending->setChecked(sort.back().descending);
    }
    if (!dialog.ask()) return false;

    // A report that has groups keeps them whole, or their totals would no longer be what they say.
    std::vector<report::SortKey> keys{{dialog.column(), descending->isChecked()}};
    // In a report grouped by block, choosing village gives the keys block, village. Choosing block
    // itself gives one key, which keeps the direction the user picked.
    if (const auto& group = shown.definition().group_by; !group.empty() && group != dialog.column())
        keys.insert(keys.begin(), {group});
    shown.set_sort(keys);
    return true;
}

bool ask_filter(QWidget& parent, report::Report& shown) {
    if (!has_columns(shown, "Filter")) return false;
    ColumnDialog dialog(parent, "Filter", shown);
    dialog.columns->insertItem(0, "(show all rows)");
    dialog.columns->setCurrentIndex(0);  // as the report stands until a filter is set
    auto* comparison = dialog.add("Co&mparison", "ddlb_comparison", new QComboBox);
    // The signs must stand in the order of the Comparison values, because the index in this list
    // is cast to that type and back.
    for (const auto* sign : report::Filter::signs) comparison->addItem(sign);
    auto* value = dialog.add("&Value", "sle_value", new QLineEdit);
    if (const auto& filter = shown.filter()) {
        dialog.columns->setCurrentIndex(dialog.columns->findData(filter->column.c_str()));
        comparison->setCurrentIndex(static_cast<int>(filter->comparison));
        value->setText(QString::fromStdString(filter->value));
    }
    if (!dialog.ask()) return false;

    const report::Filter filter{dialog.column(), static_cast<report::Filter::Comparison>(comparison->currentIndex()),
                                value->text().trimmed().toStdString()};
    // Nothing equals, or lies below, a value that was never typed: the report would only lose its rows.
    if (!filter.column.empty() && filter.value.empty())
        throw runtime::Error(fmt::format("Type a value to compare {} with, or choose (show all rows).",
                                         dialog.columns->currentText().toStdString()));
    // Choosing "(show all rows)" removes the filter, whatever was typed as a value.
    shown.set_filter(filter.column.empty() ? std::nullopt : std::optional(filter));
    return true;
}

}  // namespace host
