#include "platform/report/painter.h"

#include <QTextLayout>
#include <algorithm>
#include <optional>

namespace report {
namespace {

constexpr int dots_per_point = Painter::dots_per_inch / 72;
/// Smaller than this, print cannot be read.
constexpr int smallest_size = 6 * dots_per_point;
constexpr double rule_width = 2;
constexpr std::size_t most_lines_kept = 20'000;
// Far beyond any real text in a box. It bounds what one text of a crafted file costs to lay out.
constexpr qsizetype most_characters_shown = 4'000;

void use_font(QPainter& painter, const QFont& font) {
    if (painter.font() != font) painter.setFont(font);
}

/// A text that is cut ends in an ellipsis, so that the cut shows.
QString shown_text(std::string_view stored) {
    auto text = display_text(stored);
    if (text.size() <= most_characters_shown) return text;
    text.truncate(text.at(most_characters_shown - 1).isHighSurrogate() ? most_characters_shown - 1
                                                                       : most_characters_shown);
    return text + QChar(0x2026);
}

/// A number, which is either shown whole or misleads.
bool is_figure(const QString& text) {
    bool digits = false;
    for (const auto letter : text) {
        if (letter.isDigit())
            digits = true;
        else if (!QStringLiteral(",.-+% ").contains(letter))
            return false;
    }
    return digits;
}

/// Breaks the text into lines no wider than `width`: between words, and also inside one if `mode` allows.
QStringList broken(const QString& text, const QFont& font, double width, QTextOption::WrapMode mode) {
    QStringList lines;
    for (const auto& paragraph : text.split('\n')) {
        const auto before = lines.size();
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(mode);
        layout.setTextOption(option);
        layout.beginLayout();
        for (auto line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.push_back(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        if (lines.size() == before) lines.push_back({});  // an empty line keeps its place
    }
    return lines;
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

void Painter::paint(QPainter& painter, const Page& page, const Paper& paper) {
    left_to_set_ = most_characters_set_on_a_page;
    // A saved file may place a mark anywhere, and a figure is printed whole beyond its box.
    painter.save();
    painter.setClipRect(dots({-Paper::side_margin, -Paper::top_margin, paper.width(), paper.height()}),
                        Qt::IntersectClip);
    QList<QLineF> rules;
    for (const auto& mark : page) {
        const auto& [is_rule, at, style] = mark.shape;
        const auto box = dots(at);
        if (is_rule) rules.emplace_back(box.topLeft(), box.bottomRight());
        if (style.background != colour::none) painter.fillRect(box, rgb(style.background));
        if (mark.text.empty()) continue;

        if (painter.pen().color() != rgb(style.colour)) painter.setPen(rgb(style.colour));
        paint_lines(painter, mark, set(mark));
    }
    painter.setPen(QPen(Qt::black, rule_width));
    painter.drawLines(rules);
    painter.restore();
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

Painter::Setting Painter::set(const Mark& mark) {
    const auto& style = mark.shape.style;
    // A figure is never broken, so it goes on one line even where its text may wrap.
    if ((!style.wraps || is_figure(display_text(mark.text))) && mark.text.find_first_of("\r\n") == std::string::npos) {
        const double width = dots(mark.shape.at).width();
        int size = style.points * dots_per_point;
        if (const double wanted = measured(face(size, style.bold), mark.text).width; wanted > width)
            size = std::max(smallest_size, static_cast<int>(size * width / wanted));
        if (const auto& line = measured(face(size, style.bold), mark.text); line.width <= width + 0.5)
            return {size, {line.text}, line.width};
    }
    return set_in_lines(mark);
}

/// A text that does not fit its box on one line, or that is to be broken.
Painter::Setting Painter::set_in_lines(const Mark& mark) {
    const auto& style = mark.shape.style;
    const auto box = dots(mark.shape.at);
    const auto text = shown_text(mark.text).replace('\r', '\n');
    // A figure broken over two lines, or cut short, would mislead.
    if (is_figure(text)) return {smallest_size, {text}};

    if (settings_.size() > most_lines_kept) settings_.clear();
    const std::tuple key{mark.text, style, box.width(), box.height()};
    if (const auto found = settings_.find(key); found != settings_.end()) return found->second;
    const auto& face = this->face(smallest_size, style.bold);
    // The rest of a page that asks for more than any real one gets a line each.
    if (left_to_set_ <= 0) return {smallest_size, {face.metrics.elidedText(text, Qt::ElideRight, box.width())}};

    const auto lines_at = [&](int size, QTextOption::WrapMode mode) {
        left_to_set_ -= text.size();
        const auto& face = this->face(size, style.bold);
        auto lines = broken(text, face.font, box.width(), mode);
        // A word too wide for the box overruns its line, unless the mode breaks it.
        const bool fit = lines.size() * face.metrics.lineSpacing() <= box.height() + 1 &&
                         std::ranges::all_of(lines, [&](const QString& line) {
                             return face.metrics.horizontalAdvance(line) <= box.width() + 0.5;
                         });
        return std::pair{fit, std::move(lines)};
    };
    // The largest size that fits is at least `low` and below `high`. Halving the range sets a long text a few times,
    // not once for every size below the wanted one.
    const auto largest_fit = [&](QTextOption::WrapMode mode) -> std::optional<Setting> {
        const int wanted = std::max(smallest_size, style.points * dots_per_point);
        if (auto [fit, lines] = lines_at(wanted, mode); fit) return Setting{wanted, std::move(lines)};
        int low = smallest_size, high = wanted;
        auto [fit, lines] = lines_at(low, mode);
        if (!fit) return {};
        while (high - low > 1) {
            const int middle = (low + high) / 2;
            if (auto [fits, set] = lines_at(middle, mode); fits)
                std::tie(low, lines) = std::pair{middle, std::move(set)};
            else
                high = middle;
        }
        return Setting{low, std::move(lines)};
    };
    // A smaller size is read more easily than a word broken in two, which is left for words too long for the box.
    const auto setting = [&]() -> Setting {
        for (const auto mode : {QTextOption::WordWrap, QTextOption::WrapAtWordBoundaryOrAnywhere})
            if (auto found = largest_fit(mode)) return *std::move(found);
        return {smallest_size,
                cut_to_fit(face, lines_at(smallest_size, QTextOption::WrapAtWordBoundaryOrAnywhere).second, box)};
    }();
    return settings_.emplace(key, setting).first->second;
}

/// Nothing else is left but to cut the text short.
QStringList Painter::cut_to_fit(const Face& face, QStringList lines, const QRectF& box) {
    const auto room = std::max<qsizetype>(1, static_cast<qsizetype>((box.height() + 1) / face.metrics.lineSpacing()));
    if (lines.size() > room) {
        const auto rest = QStringList(lines.begin() + room - 1, lines.end()).join(' ');
        lines.resize(room);
        lines.back() = rest;
    }
    for (auto& line : lines) line = face.metrics.elidedText(line, Qt::ElideRight, box.width());
    return lines;
}

void Painter::paint_lines(QPainter& painter, const Mark& mark, const Setting& setting) {
    const auto& style = mark.shape.style;
    const auto box = dots(mark.shape.at);
    auto& face = this->face(setting.size, style.bold);
    const double spacing = face.metrics.lineSpacing();
    const double height = (setting.lines.size() - 1) * spacing + face.metrics.ascent() + face.metrics.descent();
    double baseline = box.center().y() - height / 2 + face.metrics.ascent();
    const auto width = [&](const QString& line) {
        return setting.width >= 0 ? setting.width : face.metrics.horizontalAdvance(line);
    };
    use_font(painter, face.font);
    for (const auto& line : setting.lines) {
        const double spare = box.width() - width(line);
        const double indent = style.align == Align::left ? 0 : style.align == Align::centre ? spare / 2 : spare;
        painter.drawText(QPointF(box.left() + indent, baseline), line);
        baseline += spacing;
    }
}

}  // namespace report
