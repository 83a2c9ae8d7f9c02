/*
 * Shows a paged document in a scrolling view below a title bar, and hands it on for printing and
 * export. The layout hangs on refresh, which works out pitch_, the distance between the tops of
 * two pages, and the scroll ranges. Painting, the page number and current_page all read the scroll
 * bar against that pitch. A change of document, zoom, view or size must therefore end in refresh,
 * which also repaints.
 */
#include "platform/desktop/report_control.h"

#include <QtWidgets>

#include "platform/desktop/desktop.h"
#include "platform/desktop/printing.h"
#include "platform/runtime/registry.h"

namespace desktop {
namespace {

using report::Painter;
using report::Paper;

constexpr int title_bar_height = 20;
constexpr int gap = 8;
// Turns document dots into pixels at 96 to the inch, the size that counts as a zoom of 100.
constexpr double natural_scale = 96.0 / Painter::dots_per_inch;

}  // namespace

ReportControl::ReportControl(const QString& title) : title_bar_(new QWidget(this)), page_number_(new QLabel) {
    auto* caption = new QLabel(title);
    auto* row = new QHBoxLayout(title_bar_);
    row->setContentsMargins(4, 0, 4, 0);
    row->addWidget(caption, 1);
    row->addWidget(page_number_);
    title_bar_->setAutoFillBackground(true);
    title_bar_->setBackgroundRole(QPalette::Highlight);
    for (auto* text : {caption, page_number_}) text->setForegroundRole(QPalette::HighlightedText);

    // Keeps a strip free above the viewport for the title bar, which is a child of the control
    // itself and so does not scroll with the pages.
    setViewportMargins(0, title_bar_height, 0, 0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);  // its coming and going would change the width to be fitted
    verticalScrollBar()->setSingleStep(24);
    horizontalScrollBar()->setSingleStep(24);
}

void ReportControl::set_DataObject(const std::string& name) {
    set_document(std::make_shared<report::Report>(report::definition_named(name)), name);
}

void ReportControl::set_document(std::shared_ptr<report::Document> document, std::string data_object) {
    data_object_ = std::move(data_object);
    document_ = std::move(document);
    refresh(0);
}

report::Report& ReportControl::object() {
    auto* held = dynamic_cast<report::Report*>(document_.get());
    if (!held) throw runtime::Error("No report layout has been chosen.");
    // The caller may change the report through the reference, so the view is measured again once
    // control is back in the event loop. The -1 keeps the reader's place, and the timer lapses if
    // the control is destroyed first.
    QTimer::singleShot(0, this, [this] { refresh(-1); });
    return *held;
}

int ReportControl::retrieve(report::Arguments arguments) {
    if (!tran_) throw runtime::Error("The report has no transaction object.");
    const int rows = object().retrieve(*tran_, std::move(arguments));
    // Goes to the first page at once; the refresh queued by object() comes later and stays there.
    refresh(0);
    return rows;
}

int ReportControl::rowcount() const {
    // Does not go through object(), which would throw without a report and queue a refresh for a
    // mere question. A document that is not a report has 0 rows.
    const auto* held = dynamic_cast<const report::Report*>(document_.get());
    return held ? held->row_count() : 0;
}

void ReportControl::modify(std::string_view expression) {
    constexpr std::string_view zoom_is = "DataWindow.Print.Preview.Zoom = ";
    constexpr std::string_view preview_is = "DataWindow.Print.Preview = ";
    // Read before the zoom or the view changes, because the page follows from the old pitch.
    const int page = current_page();
    if (expression.starts_with(zoom_is))
        zoom_ = static_cast<int>(sql::parse_number(expression.substr(zoom_is.size())).integer());
    else if (expression.starts_with(preview_is))
        preview_ = expression.ends_with("Yes");
    else
        throw runtime::Error("The report has no such property: " + std::string(expression));
    refresh(page);
}

int ReportControl::current_page() const {
    // Counts from 0: at a pitch of 1000, a scroll value of 2500 is page 2, shown to the user as
    // page 3. The pitch cannot be 0 after a refresh, since it includes the gap.
    return verticalScrollBar()->value() / pitch_;
}

void ReportControl::scroll_to_page(int page) {
    // A page out of range is ignored and the view stays put.
    if (page >= 0 && page < page_count()) refresh(page);
}

/// A row past the last stands for the last.
void ReportControl::scrolltorow(int row) {
    // Rows count from 1 here and from 0 in the report: of 10 rows, row 12 becomes index 9 and row
    // 0 becomes index 0. Without rows the clamp would have its bounds reversed, hence the test.
    if (rowcount() > 0) scroll_to_page(object().page_of_row(std::clamp(row - 1, 0, rowcount() - 1)));
}

bool ReportControl::print() {
    if (page_count() == 0) throw runtime::Error("There is nothing to print.");
    return desktop::print({document_.get()});
}

void ReportControl::saveas() {
    // Asked for first, so that a missing report throws before the user is shown a dialog.
    const auto& shown = object();
    const auto file = ask_file_to_save("Export", {"PDF file (*.pdf)", "CSV file (*.csv)"}, data_object_);
    if (!file) return;
    const runtime::BusyPointer busy;
    report::save(shown, *file, report::file_type_of(*file));
}

void ReportControl::add_maximise_box() {
    // Takes the present geometry as the one to restore, so the control should be placed before
    // this is called; set_normal_geometry changes it later.
    normal_geometry_ = geometry();
    auto* control_menu = new QMenu(this);
    auto* restore = control_menu->addAction("&Restore", this, [this] { set_maximised(false); });
    auto* maximise = control_menu->addAction("Ma&ximize", this, [this] { set_maximised(true); });
    connect(control_menu, &QMenu::aboutToShow, this, [=, this] {
        restore->setEnabled(maximised_);
        maximise->setEnabled(!maximised_);
    });

    const auto add_button = [&](const char* name, QStyle::StandardPixmap picture, int place) {
        auto* button = new QToolButton;
        button->setObjectName(name);
        button->setIcon(style()->standardIcon(picture));
        button->setFixedSize(title_bar_height - 2, title_bar_height - 2);
        button->setFocusPolicy(Qt::NoFocus);
        static_cast<QHBoxLayout*>(title_bar_->layout())->insertWidget(place, button);
        return button;
    };
    auto* menu_button = add_button("control_menu", QStyle::SP_TitleBarUnshadeButton, 0);
    connect(menu_button, &QToolButton::clicked, this,
            [=] { control_menu->popup(menu_button->mapToGlobal(menu_button->rect().bottomLeft())); });
    connect(add_button("maximise_box", QStyle::SP_TitleBarMaxButton, -1), &QToolButton::clicked, this,
            [this] { set_maximised(!maximised_); });
}

void ReportControl::set_normal_geometry(const QRect& geometry) {
    normal_geometry_ = geometry;
    // Applies the present state again: a maximised control merely remembers the new rectangle
    // until it is restored.
    set_maximised(maximised_);
}

/// The controls that it covers are put away meanwhile, so that no key reaches them unseen.
void ReportControl::set_maximised(bool maximised) {
    maximised_ = maximised;
    // Needs a parent, whose whole area it takes. Calling this again while maximised fits the
    // control to the parent's new size.
    setGeometry(maximised ? parentWidget()->rect() : normal_geometry_);
    if (auto* box = findChild<QToolButton*>("maximise_box"))
        box->setIcon(style()->standardIcon(maximised ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton));
    raise();
    // A non-empty list means the neighbours are already put away. Controls that were hidden
    // beforehand are left out, so that restoring does not reveal them.
    if (maximised && covered_.empty()) {
        // Takes the focus before the others are hidden; hiding the focused control would make Qt
        // pass the focus on by itself.
        setFocus();
        for (auto* control : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (control != this && !control->isHidden()) covered_.push_back(control);
        for (auto* control : covered_) control->hide();
    } else if (!maximised) {
        for (auto* control : covered_) control->show();
        covered_.clear();
    }
}

void ReportControl::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), preview_ ? QColor(Qt::darkGray) : QColor(Qt::white));
    if (page_count() == 0) return;

    painter.setRenderHint(QPainter::Antialiasing);
    const auto area = shown_area();
    const double spare = viewport()->width() - area.width() * scale();
    // A preview page is centred but keeps at least the gap: 1000 pixels of view and a page of 600
    // leave 200 on the left. The ordinary view starts at the gap.
    const double left = (preview_ ? std::max<double>(gap, spare / 2) : gap) - horizontalScrollBar()->value();
    // Pages before the current one have scrolled out, and the loop ends at the first page that
    // starts below the viewport.
    for (int page = current_page(); page < page_count(); ++page) {
        const int top = page * pitch_ - verticalScrollBar()->value() + gap;
        if (top > viewport()->height()) break;
        // The transform of the previous page must go first, because the dividing line is drawn in
        // viewport pixels.
        painter.resetTransform();
        if (!preview_ && page > 0) painter.fillRect(0, top - gap - 1, viewport()->width(), 1, Qt::gray);
        painter.translate(left, top);
        painter.scale(scale(), scale());
        // Applied to the coordinates first, it brings the area's corner to the origin, so that the
        // margins at negative positions in the preview come into view.
        painter.translate(-area.topLeft());
        painter.fillRect(area, Qt::white);
        painter_.paint(painter, document_->page(page), document_->paper());
    }
}

void ReportControl::resizeEvent(QResizeEvent*) {
    title_bar_->setGeometry(frameWidth(), frameWidth(), viewport()->width(), title_bar_height);
    // The fitted scale depends on the width, so a new size changes the pitch as well.
    refresh(-1);
}

void ReportControl::scrollContentsBy(int, int) {
    // Replaces the default scrolling of the viewport: the whole view is drawn anew from the scroll
    // bars' values.
    show_page_number();
    viewport()->update();
}

QRectF ReportControl::shown_area() const {
    const auto paper = document_ ? document_->paper() : Paper();
    // The body's corner is the origin, so the full sheet starts at minus the margins. The ordinary
    // view below leaves the margins out, save for half a top margin under the body.
    if (preview_) return Painter::dots({-Paper::side_margin, -Paper::top_margin, paper.width(), paper.height()});
    return Painter::dots({0, 0, paper.body_width(), paper.body_height() + Paper::top_margin / 2});
}

/// The zoom is the preview's: the ordinary view always fills the width, as the report was first shown.
double ReportControl::scale() const {
    if (preview_ && zoom_ > 0) return natural_scale * zoom_ / 100;
    // Fits the width with a gap on either side, yet goes no lower than a quarter of natural size
    // and no higher than natural size. A preview without a positive zoom is fitted in the same
    // way.
    return std::clamp((viewport()->width() - 2 * gap) / shown_area().width(), natural_scale / 4, natural_scale);
}

/// Measures anew and goes to the top of `page`; for -1 it stays where it is.
void ReportControl::refresh(int page) {
    // Measured in pages, with the fraction, and before pitch_ is overwritten. At a pitch of 1000,
    // value 2500 is 2.5, which becomes 3000 when the pitch grows to 1200.
    const double position = page >= 0 ? page : static_cast<double>(verticalScrollBar()->value()) / pitch_;
    pitch_ = qCeil(shown_area().height() * scale()) + gap;
    const int width = page_count() > 0 ? qFloor(shown_area().width() * scale()) + 2 * gap : 0;
    // A page narrower than the viewport gives a negative maximum, which Qt raises to the minimum
    // of 0.
    horizontalScrollBar()->setRange(0, width - viewport()->width());
    horizontalScrollBar()->setPageStep(viewport()->width());
    // The last page can always be brought to the top, so that paging reaches it at any zoom.
    const int below_last_top = std::max(pitch_ + gap - viewport()->height(), 0);
    // The cap of pitch_ - 1 keeps current_page from running past the last page. With 3 pages, a
    // pitch of 1000 and a viewport of 600, the maximum is 2000 + 408.
    verticalScrollBar()->setRange(
        0, page_count() > 0 ? (page_count() - 1) * pitch_ + std::min(below_last_top, pitch_ - 1) : 0);
    verticalScrollBar()->setPageStep(viewport()->height());
    // Set after the range, because the scroll bar clamps the value to the range in force.
    verticalScrollBar()->setValue(qRound(position * pitch_));
    // Called directly, since a scroll value that has not changed sends no signal, although the
    // scale or the document may be new.
    scrollContentsBy(0, 0);
}

void ReportControl::show_page_number() {
    page_number_->setText(page_count() > 0 ? QString("Page %1 of %2").arg(current_page() + 1).arg(page_count()) : "");
}

}  // namespace desktop
