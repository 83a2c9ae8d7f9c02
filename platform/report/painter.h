#pragma once

#include <QFont>
#include <QPainter>
#include <QStringList>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/report/page.h"

namespace report {

QColor rgb(runtime::Colour colour);
Qt::Alignment alignment(Align align);

/// The face of every window and page, with a second one that shapes Hindi.
QFont plain_font();

/// Stored text as it is shown: read as UTF-8, with the lone byte 0xBE of the local-language code lists as "=".
QString display_text(std::string_view stored);

/// Draws pages, be it on the screen or into a PDF file. A text too long for its box is set smaller, down to 6
/// points, and then broken into lines as the box has room for; only what still does not fit is cut off, with an
/// ellipsis. A figure is never cut: it is printed whole, beyond its box if need be.
class Painter {
public:
    /// What the QPainter must be scaled to. It makes every size in points a whole number of dots.
    static constexpr int dots_per_inch = 288;
    static QRectF dots(const Rect& at);

    /// The origin is the corner of the page's margins. Nothing is drawn beyond the paper's edges.
    void paint(QPainter& painter, const Page& page, const Paper& paper);

    /// How a text is set in its box: its size in dots and its lines.
    struct Setting {
        int size;
        QStringList lines;
        double width = -1;  ///< of a single line, where it is known
    };
    Setting set(const Mark& mark);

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
    Setting set_in_lines(const Mark& mark);
    static QStringList cut_to_fit(const Face& face, QStringList lines, const QRectF& box);
    void paint_lines(QPainter& painter, const Mark& mark, const Setting& setting);

    std::map<std::pair<int, bool>, Face> faces_;
    /// How a text was set in a box of a given width and height, as a crafted page may repeat a long one.
    std::map<std::tuple<std::string, Style, double, double>, Setting> settings_;
    /// Many times what a real page lays out while it finds how to set its texts.
    static constexpr qsizetype most_characters_set_on_a_page = 200'000;
    qsizetype left_to_set_ = most_characters_set_on_a_page;  ///< characters, for the texts of the page in hand
};

}  // namespace report
