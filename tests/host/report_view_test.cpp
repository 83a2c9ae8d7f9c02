#include "tests/support/desktop_test.h"

namespace {

class ReportView : public DesktopTest {
protected:
    /// The dark dots that the report window shows.
    static long ink() {
        settle();
        const auto picture = dw_1("w_report").viewport()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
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

}  // namespace
