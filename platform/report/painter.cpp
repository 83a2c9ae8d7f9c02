#include "platform/report/painter.h"

namespace report {
namespace {

constexpr int dots_per_point = Painter::dots_per_inch / 72;
constexpr int smallest_size = dots_per_point;
constexpr double rule_width = 2;
constexpr std::size_t most_lines_kept = 20'000;
// Far beyond any real text in a box. It bounds what one text of a crafted file costs to lay out.
constexpr qsizetype most_characters_shown = 4'000;
// Many times what a real page lays out while it finds the sizes of its paragraphs.
constexpr qsizetype most_characters_fitted_on_a_page = 200'000;

/// A text that is cut ends in an ellipsis, so that the cut shows.
QString shown_text(std::string_view stored) {
    auto text = display_text(stored);
    if (text.size() <= most_characters_shown) return text;
    text.truncate(text.at(most_characters_shown - 1).isHighSurrogate() ? most_characters_shown - 1
                                                                       : most_characters_shown);
    return text + QChar(0x2026);
}

void use_font(QPainter& painter, const QFont& font) {
    if (painter.font() != font) painter.setFont(font);
}

}  // namespace

QColor rgb(runtime::Colour colour) {
    return {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};
}

Qt::Alignment alignment(Align align) {
    return align == Align::left ? Qt::AlignLeft : align == Align::centre ? Qt::AlignHCenter : Qt::AlignRight;
}

QFont plain_font() {
    QFont font;
    font.setFamilies({"Liberation Sans", "Noto Sans Devanagari"});
    return font;
}

QString display_text(std::string_view stored) {
    QByteArray bytes(stored.data(), std::ssize(stored));
    // The same byte also ends some Hindi letters, but there it never follows an ASCII one.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes.at(i) == '\xBE' && (i == 0 || (bytes.at(i - 1) & 0x80) == 0)) bytes[i] = '=';
    return QString::fromUtf8(bytes);
}

QRectF Painter::dots(const Rect& at) {
    constexpr double across = runtime::pixels_per_unit_across * dots_per_inch / 96;
    constexpr double down = runtime::pixels_per_unit_down * dots_per_inch / 96;
    return {at.x * across, at.y * down, at.width * across, at.height * down};
}

void Painter::paint(QPainter& painter, const Page& page) {
    left_to_lay_out_ = most_characters_fitted_on_a_page;
    QList<QLineF> rules;
    for (const auto& mark : page) {
        const auto& [is_rule, at, style] = mark.shape;
        const auto box = dots(at);
        if (is_rule) rules.emplace_back(box.topLeft(), box.bottomRight());
        if (style.background != colour::none) painter.fillRect(box, rgb(style.background));
        if (mark.text.empty()) continue;

        if (painter.pen().color() != rgb(style.colour)) painter.setPen(rgb(style.colour));
        if (style.wraps || mark.text.find_first_of("\r\n") != std::string::npos)
            paint_paragraph(painter, mark);
        else
            paint_line(painter, mark);
    }
    painter.setPen(QPen(Qt::black, rule_width));
    painter.drawLines(rules);
}

Painter::Face& Painter::face(int size, bool bold) {
    if (const auto found = faces_.find({size, bold}); found != faces_.end()) return found->second;
    auto font = plain_font();
    font.setPixelSize(size);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);  // the same widths at every zoom and on paper
    return faces_.emplace(std::pair(size, bold), Face{font, QFontMetricsF(font)}).first->second;
}

const Painter::Line& Painter::measured(Face& face, const std::string& text) {
    if (face.lines.size() > most_lines_kept) face.lines.clear();
    const auto [entry, is_new] = face.lines.try_emplace(text);
    if (is_new) {
        entry->second.text = shown_text(text);
        entry->second.width = face.metrics.horizontalAdvance(entry->second.text);
    }
    return entry->second;
}

void Painter::paint_line(QPainter& painter, const Mark& mark) {
    const auto& style = mark.shape.style;
    const auto box = dots(mark.shape.at);
    int size = style.points * dots_per_point;
    if (const double wanted = measured(face(size, style.bold), mark.text).width; wanted > box.width())
        size = std::max(smallest_size, static_cast<int>(size * box.width() / wanted));

    auto& chosen = face(size, style.bold);
    const auto& line = measured(chosen, mark.text);
    const double spare = box.width() - line.width;
    const double indent = style.align == Align::left ? 0 : style.align == Align::centre ? spare / 2 : spare;
    const double baseline = box.center().y() + (chosen.metrics.ascent() - chosen.metrics.descent()) / 2;
    use_font(painter, chosen.font);
    painter.drawText(QPointF(box.left() + indent, baseline), line.text);
}

void Painter::paint_paragraph(QPainter& painter, const Mark& mark) {
    const auto& style = mark.shape.style;
    const auto box = dots(mark.shape.at);
    const auto text = shown_text(mark.text).replace('\r', '\n');
    const int flags = (alignment(style.align) | Qt::AlignVCenter).toInt() | (style.wraps ? Qt::TextWordWrap : 0);
    const auto fits = [&](int size) {
        left_to_lay_out_ -= text.size();
        const auto needed = face(size, style.bold).metrics.boundingRect(box, flags, text);
        return needed.width() <= box.width() && needed.height() <= box.height();
    };
    if (paragraph_sizes_.size() > most_lines_kept) paragraph_sizes_.clear();
    const std::tuple key{mark.text, style, box.width(), box.height()};
    int size = smallest_size;  // for the rest of a page that asks for more than any real one
    if (const auto found = paragraph_sizes_.find(key); found != paragraph_sizes_.end()) {
        size = found->second;
    } else if (left_to_lay_out_ > 0) {
        size = style.points * dots_per_point;
        if (!fits(size)) {
            // The largest size that fits is at least `low` and below `high`. Halving the range lays out a long text a
            // few times, not once for every size below the wanted one.
            int low = smallest_size, high = size;
            while (high - low > 1) {
                const int middle = (low + high) / 2;
                (fits(middle) ? low : high) = middle;
            }
            size = low;
        }
        paragraph_sizes_.emplace(key, size);
    }
    use_font(painter, face(size, style.bold).font);
    painter.drawText(box, flags | Qt::TextDontClip, text);
}

}  // namespace report
