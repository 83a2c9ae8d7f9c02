#pragma once

#include <QAbstractScrollArea>
#include <filesystem>

#include "platform/report/files.h"
#include "platform/report/painter.h"

class QLabel;

namespace desktop {

/// Shows a report, or a saved one, under a title bar that counts the pages. Only the pages in sight are drawn.
class ReportControl final : public QAbstractScrollArea {
public:
    explicit ReportControl(const QString& title);

    /// The name of the definition in use; empty when there is none.
    const std::string& DataObject() const { return data_object_; }
    /// Starts afresh with the definition of that name. Throws, and changes nothing, when there is none.
    void set_DataObject(const std::string& name);
    /// Shows a report that is ready, or a saved one.
    void set_document(std::shared_ptr<report::Document> document, std::string data_object = {});

    /// The report, for reading and changing; the control redraws itself afterwards. Throws when there is none.
    report::Report& object();
    void settransobject(sql::Transaction& tran) { tran_ = &tran; }
    /// Returns the number of rows. Throws when it fails.
    int retrieve(report::Arguments arguments);
    int rowcount() const;

    /// Takes "DataWindow.Print.Preview = Yes" or "No", and "DataWindow.Print.Preview.Zoom = " with a percentage.
    void modify(std::string_view expression);
    bool preview() const { return preview_; }
    /// That of the preview. Until a percentage is chosen this is 0, and the page is shown as large as fits, up to its
    /// natural size, as it always is in the ordinary view.
    int zoom() const { return zoom_; }

    /// Counts from 0. Each of the following shows a page from its top.
    int current_page() const;
    int page_count() const { return document_ ? document_->page_count() : 0; }
    void scroll_to_page(int page);
    /// Rows count from 1, and 0 is the first too.
    void scrolltorow(int row);
    void scrollnextpage() { scroll_to_page(current_page() + 1); }
    void scrollpriorpage() { scroll_to_page(current_page() - 1); }
    /// The last page from its top, as the others are shown; it may come after the page of the last row.
    void scrolllastpage() { scroll_to_page(page_count() - 1); }

    /// False when the user backs out. These three throw when they fail.
    bool print();
    /// Asks for a file and a format.
    void saveas();
    void saveas(const std::filesystem::path& file, report::FileType type) { report::save(object(), file, type); }

    /// Gives the title bar a control menu and a box that makes the control fill its window.
    void add_maximise_box();
    /// Where the control lies while it is not maximised.
    void set_normal_geometry(const QRect& geometry);

private:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int across, int down) override;

    void set_maximised(bool maximised);
    /// What is shown of the paper, in the painter's dots, from the corner of the margins.
    QRectF shown_area() const;
    double scale() const;
    void refresh(int page);
    void show_page_number();

    std::string data_object_;
    std::shared_ptr<report::Document> document_;
    sql::Transaction* tran_ = nullptr;
    report::Painter painter_;
    bool preview_ = false;
    int zoom_ = 0;
    int pitch_ = 1;

    QWidget* title_bar_;
    QLabel* page_number_;
    QRect normal_geometry_;
    bool maximised_ = false;
    std::vector<QWidget*> covered_;
};

}  // namespace desktop
