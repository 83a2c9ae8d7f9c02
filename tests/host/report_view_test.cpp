/*
 * Grabs the report window's viewport as an image after settle() and judges by its pixels: the
 * count of dark ones tells that a page is there and how large it is drawn, and comparing two whole
 * images tells whether a view came back exactly.
 */
#include "tests/support/desktop_test.h"

namespace {

class ReportView : public DesktopTest {
protected:
    /// The dark dots that the report window shows.
    static long ink() {
        settle();
        const auto picture = dw_1("w_report").viewport()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        // In this format a pixel is one byte from 0, black, to 255, white, so the bytes can be
        // counted as they lie.
        return std::count_if(picture.bits(), picture.bits() + picture.sizeInBytes(),
                             [](uchar grey) { return grey < 90; });
    }
};
ON_SQLITE(ReportView);

TEST_P(ReportView, ShowsThePageInEitherViewAndLargerWhenZoomedIn) {
    desktop::open("w_report", 999);
    EXPECT_GT(ink(), 3000) << "the page as it is";
    choose("w_report", "m_printpreview");
    const auto whole_page = ink();
    EXPECT_GT(whole_page, 3000) << "the page as printed";
    choose("w_report", "m_300%");
    EXPECT_GT(ink(), 3 * whole_page);
}

TEST_P(ReportView, TheZoomBelongsToThePreviewAndLeavingItGivesBackTheViewAsOpened) {
    const auto picture = [] {
        settle();
        return dw_1("w_report").viewport()->grab().toImage();
    };
    // The key and the menu item switch the same preview on and off, so the loop enters by one and
    // leaves by the other, both ways round.
    const auto preview_by_key = [] { press("w_frame", Qt::ALT | Qt::Key_V); };
    const auto preview_by_mouse = [] { choose("w_report", "m_printpreview"); };
    desktop::open("w_report", 999);
    const auto as_opened = picture();
    for (const auto* zoom : {"m_25%", "m_300%", "m_normal"}) {
        preview_by_key();
        choose("w_report", zoom);
        const auto zoomed = picture();
        preview_by_mouse();
        EXPECT_TRUE(picture() == as_opened) << zoom;
        preview_by_mouse();
        EXPECT_TRUE(picture() == zoomed) << zoom << " stays the preview's";
        preview_by_key();
    }
    // Outside the preview a zoom must end where it began.
    choose("w_report", "m_25%");
    choose("w_report", "m_normal");
    EXPECT_TRUE(picture() == as_opened) << "Normal in the ordinary view";
}

}  // namespace
