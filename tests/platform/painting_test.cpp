/*
 * Judges painting by what comes out of it. One test paints a page into a picture and measures the
 * share of dark dots in chosen boxes; the other saves documents as PDF, turns the pages back into
 * pictures with pdftoppm and compares width with height. Boxes are given in the page's units and
 * go through Painter::dots before they are measured.
 */
#include "platform/report/files.h"
#include "platform/report/painter.h"
#include "platform/report/saved_report.h"
#include "tests/support/database_test.h"

namespace {

using namespace report;

/// The share of dark dots in the box, from 0 to 1.
double ink(const QImage& picture, const QRect& box) {
    int dark = 0;
    // The right() and bottom() of a QRect are the last dots inside it, hence the <= in both loops.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) dark += qGray(picture.pixel(x, y)) < 128;
    // The box must not be empty, as its area is the divisor.
    return static_cast<double>(dark) / (box.width() * box.height());
}

TEST(Painting, InksEachMarkWhereItStandsAndNothingElse) {
    const Rect across{100, 100, 1200, 0}, down{1500, 100, 0, 800}, word{100, 400, 600, 120}, filled{100, 700, 600, 100};
    // A heading that wraps is set line by line, as is a text with a line break.
    const Rect wrapped{800, 150, 300, 260}, broken{800, 500, 300, 260};
    const Page page{{{true, across}, ""},
                    {{true, down}, ""},
                    {{false, word, {.points = 14, .bold = true}}, "HHHH"},
                    {{false, wrapped, {.points = 14, .wraps = true}}, "HHHH HHHH"},
                    {{false, broken, {.points = 14}}, "HHHH\nHHHH"},
                    {{false, filled, {.background = colour::black}}, ""}};
    QImage picture(Painter::dots({0, 0, 1700, 1000}).size().toSize(), QImage::Format_RGB32);
    // A new QImage has undefined contents, so without this the shares measured would mean nothing.
    picture.fill(Qt::white);
    {
        // The painter ends with this block, before the picture is read.
        QPainter painter(&picture);
        Painter().paint(painter, page, Paper());
    }
    // A rule is thin, so a band of a few dots around its line is looked at.
    const auto line_of = [](const Rect& at) { return Painter::dots(at).toRect().adjusted(-2, -2, 2, 2); };
    // A rule of no height becomes a band of about four dots, so a single dark row gives some 0.25.
    EXPECT_GT(ink(picture, line_of(across)), 0.15);
    EXPECT_GT(ink(picture, line_of(down)), 0.15);
    EXPECT_GT(ink(picture, Painter::dots(word).toRect()), 0.05);
    // The halves are measured separately, so a second line missing from the lower half is noticed.
    for (const auto& [x, y, width, height] : {wrapped, broken}) {
        EXPECT_GT(ink(picture, Painter::dots({x, y, width, height / 2}).toRect()), 0.05);
        EXPECT_GT(ink(picture, Painter::dots({x, y + height / 2, width, height / 2}).toRect()), 0.05);
    }
    // Two dots on each side are left out, where rounding may leave the edge partly inked.
    EXPECT_GT(ink(picture, Painter::dots(filled).toRect().adjusted(2, 2, -2, -2)), 0.99);
    // This strip runs from 1150 to 1450 across, between the text boxes that end at 1100 and the
    // upright rule at 1500, and starts below the rule at 100. Ink here has strayed out of its box.
    EXPECT_EQ(ink(picture, Painter::dots({1150, 150, 300, 800}).toRect()), 0);
}

TEST(Painting, EachDocumentKeepsItsOrientationInAFileAndOnPaper) {
    const QTemporaryDir folder;
    const auto file = [&](const char* name) { return std::filesystem::path(folder.filePath(name).toStdString()); };
    const auto document = [](bool landscape) {
        Definition definition{.header = {80, {text(landscape ? "Across" : "Upright", {0, 0, 800, 60})}},
                              .details = {{70, {field("n", {0, 0, 300, 60})}}}};
        definition.paper.landscape = landscape;
        auto shown = std::make_unique<Report>(std::move(definition));
        shown->set_rows({{"n"}, {{1}}});
        return shown;
    };
    // With the landscape document in the middle, an orientation that carries over to the next
    // document shows on page 3.
    const auto upright = document(false), across = document(true), upright_again = document(false);
    save_pdf({upright.get(), across.get(), upright_again.get()}, file("pages.pdf"));
    Lines shapes;
    for (int page = 1; page <= 3; ++page) {
        // Equal -f and -l pick one page, and -singlefile keeps pdftoppm from adding a number of
        // its own, so the picture is named page1.png and so on.
        const auto number = std::to_string(page);
        Program("pdftoppm", {"-png", "-r", "10", "-f", number, "-l", number, "-singlefile", file("pages.pdf"),
                             (folder.path() + "/page" + number.c_str()).toStdString()})
            .finish();
        const QImage picture(folder.filePath(QString("page%1.png").arg(page)));
        // An unreadable picture has no width or height and would otherwise count as upright.
        shapes.push_back(picture.isNull() ? "none" : picture.width() > picture.height() ? "across" : "upright");
    }
    EXPECT_THAT(shapes, ElementsAre("upright", "across", "upright"));

    save(*across, file("across.psr"), FileType::psr);
    EXPECT_TRUE(load(file("across.psr"))->paper().landscape);
}

}  // namespace
