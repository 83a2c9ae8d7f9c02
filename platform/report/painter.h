#pragma once

#include <QFont>
#include <QPainter>
#include <map>
#include <unordered_map>

#include "platform/report/page.h"

namespace report {

QColor rgb(runtime::Colour colour);
Qt::Alignment alignment(Align align);

/// The face of every window and page, with a second one that shapes Hindi.
QFont plain_font();

/// Stored text as it is shown: read as UTF-8, with the lone byte 0xBE of the local-language code lists as "=".
QString display_text(std::string_view stored);

/// Draws pages, be it on the screen or into a PDF file. A text too long for its box is set smaller, and cut off only
/// beyond a length that no real text has.
class Painter {
public:
    /// What the QPainter must be scaled to. It makes every size in points a whole number of dots.
    static constexpr int dots_per_inch = 288;
    static QRectF dots(const Rect& at);

    /// The origin is the corner of the page's margins.
    void paint(QPainter& painter, const Page& page);

private:
    struct Line {
        QString text;
        double width;
    };
    struct Face {
        QFont font;
        QFontMetricsF metrics;
        std::unordered_map<std::string, Line> lines;  // measuring costs as much as drawing, and most texts recur
    };

    Face& face(int size, bool bold);
    static const Line& measured(Face& face, const std::string& text);
    void paint_line(QPainter& painter, const Mark& mark);
    void paint_paragraph(QPainter& painter, const Mark& mark);

    std::map<std::pair<int, bool>, Face> faces_;
    /// The size found for a paragraph in a box of a given width and height, as a crafted page may repeat a long one.
    std::map<std::tuple<std::string, Style, double, double>, int> paragraph_sizes_;
    qsizetype left_to_lay_out_ = 0;  ///< characters, for finding sizes on the page in hand
};

}  // namespace report
