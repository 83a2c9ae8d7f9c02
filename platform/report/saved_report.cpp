/*
 * Packs finished pages into a string of bytes and reads them back as a Document. encode gives each
 * distinct shape and text a number and collects the pages apart, because the pools stand before
 * them in the file but are complete only after the last page. decode checks the signature, the
 * checksum and the version, then SavedReport reads everything through one Reader. The put
 * functions and Reader mirror each other, so a change to one side needs the same change on the
 * other, and a new version.
 */
#include "platform/report/saved_report.h"

#include <array>
#include <map>

#include "platform/runtime/registry.h"
#include "platform/runtime/user.h"

namespace report {
namespace {

constexpr std::string_view signature = "TAVO-PSR";
constexpr int version = 1;
constexpr std::size_t checksum_size = 4;

// Far beyond any real page; they bound what a small crafted file can make the viewer allocate and draw.
constexpr int farthest = 20'000;
constexpr int most_points = 72;
constexpr int most_marks_on_a_page = 50'000;
constexpr std::size_t most_text_on_a_page = 1 << 20;

std::string checksum(std::string_view bytes) {
    // Worked out at compile time: the CRC-32 remainder of every possible byte, so that the loop
    // below takes a byte at a step.
    static constexpr auto table = [] {
        std::array<std::uint32_t, 256> remainders{};
        for (std::uint32_t byte = 0; auto& remainder : remainders) {
            remainder = byte++;
            for (int bit = 0; bit < 8; ++bit) remainder = (remainder >> 1) ^ (remainder & 1 ? 0xEDB88320 : 0);
        }
        return remainders;
    }();
    std::uint32_t crc = ~0U;
    for (const unsigned char byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    crc = ~crc;
    return {char(crc), char(crc >> 8), char(crc >> 16), char(crc >> 24)};
}

void put(std::string& out, std::initializer_list<std::int64_t> numbers) {
    for (const auto number : numbers) {
        // The sign goes to the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
        // become 0, 1, 2, 3. The high bit of a byte says that more follow: 300 becomes 600 and is
        // written as D8 04.
        auto bits = static_cast<std::uint64_t>(number < 0 ? -number * 2 - 1 : number * 2);
        for (; bits >= 0x80; bits >>= 7) out += static_cast<char>(bits | 0x80);
        out += static_cast<char>(bits);
    }
}

void put(std::string& out, const Shape& shape) {
    const auto& [is_rule, at, style] = shape;
    put(out, {is_rule, at.x, at.y, at.width, at.height, style.points, style.bold, static_cast<int>(style.align),
              style.wraps, style.colour, style.background});
}

void put(std::string& out, const std::string& text) {
    // The length in front lets a text hold any bytes, zeros included.
    put(out, {std::ssize(text)});
    out += text;
}

/// Writes each distinct item once, and numbers them.
template <class Item>
class Pool {
public:
    std::int64_t number_of(const Item& item) {
        // The size is taken before the insertion, so the first item is number 0. An item's number
        // is thus its place in bytes_, which the reader relies on when it indexes its vectors.
        const auto [entry, is_new] = numbers_.try_emplace(item, std::ssize(numbers_));
        if (is_new) put(bytes_, item);
        return entry->second;
    }

    void write_to(std::string& out) const {
        put(out, {std::ssize(numbers_)});
        out += bytes_;
    }

private:
    std::map<Item, std::int64_t> numbers_;
    std::string bytes_;
};

[[noreturn]] void damaged() {
    throw runtime::Error("The report file is damaged or incomplete.");
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : left_(bytes) {}

    // Undoes put: D8 04 gives 88 + 4 * 128 = 600, and so 300. Callers pass limits that fit an int.
    int number(std::int64_t least, std::int64_t most) {
        std::uint64_t bits = 0;
        for (int shift = 0, byte = 0x80; byte & 0x80; shift += 7) {
            // Five bytes are enough for any int with its sign, so a sixth means damage.
            if (shift > 28) damaged();
            byte = static_cast<unsigned char>(bytes(1).front());
            bits |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        }
        const auto magnitude = static_cast<std::int64_t>(bits >> 1);
        const auto value = bits & 1 ? -magnitude - 1 : magnitude;
        // The range must be checked before the cast, which would otherwise cut a large value down
        // to one that might pass.
        if (value < least || value > most) damaged();
        return static_cast<int>(value);
    }

    bool flag() { return number(0, 1); }
    /// Whatever is counted takes at least a byte.
    int count() { return number(0, std::min<std::int64_t>(std::ssize(left_), INT32_MAX)); }

    std::string_view bytes(std::size_t size) {
        if (size > left_.size()) damaged();
        const auto taken = left_.substr(0, size);
        left_.remove_prefix(size);
        return taken;
    }

    Shape shape() {
        // Braces evaluate their items from left to right, which keeps these reads in the order
        // that put wrote them. Parentheses would not promise that.
        return {flag(),
                {number(-farthest, farthest), number(-farthest, farthest), number(0, farthest), number(0, farthest)},
                {number(1, most_points), flag(), static_cast<Align>(number(0, 2)), flag(),
                 number(colour::black, colour::white), number(colour::none, colour::white)}};
    }

    bool at_end() const { return left_.empty(); }

private:
    std::string_view left_;
};

class SavedReport final : public Document {
public:
    explicit SavedReport(Reader& in) : paper_{in.flag()} {
        // Shapes and texts must be read before the pages, whose marks are checked against how many
        // of each there are.
        for (int left = in.count(); left > 0; --left) shapes_.push_back(in.shape());
        // Each text is copied, so the document does not depend on the caller's bytes.
        for (int left = in.count(); left > 0; --left) texts_.emplace_back(in.bytes(in.count()));
        for (int left = in.count(); left > 0; --left) read_page(in);
        // A report has at least one page, and nothing may follow the last.
        if (pages_.empty() || !in.at_end()) damaged();
    }

    Paper paper() const override { return paper_; }
    int page_count() const override { return static_cast<int>(pages_.size()); }

    Page page(int number) const override {
        Page marks;
        for (const auto& [shape, text] : pages_.at(number)) marks.push_back({shapes_[shape], texts_[text]});
        return marks;
    }

private:
    void read_page(Reader& in) {
        auto& marks = pages_.emplace_back();
        std::size_t text_size = 0;
        for (int left = in.number(0, most_marks_on_a_page); left > 0; --left) {
            // With no shapes or no texts the upper limit is -1 and every number is refused. This
            // check lets page index both vectors without another.
            marks.push_back({in.number(0, std::ssize(shapes_) - 1), in.number(0, std::ssize(texts_) - 1)});
            text_size += texts_[marks.back().second].size();
        }
        // Marks can share one long text, so the file's size does not limit this sum: 1,100 marks
        // of one 1,000-byte text make 1,100,000, above the limit of 1,048,576.
        if (text_size > most_text_on_a_page) damaged();
    }

    Paper paper_;
    std::vector<Shape> shapes_;
    std::vector<std::string> texts_;
    std::vector<std::vector<std::pair<int, int>>> pages_;
};

}  // namespace

std::string sealed(std::string bytes) {
    bytes += checksum(bytes);
    return bytes;
}

std::string encode(const Document& document) {
    Pool<Shape> shapes;
    Pool<std::string> texts;
    std::string pages;
    put(pages, {document.page_count()});
    for (int number = 0; number < document.page_count(); ++number) {
        runtime::step("Page", number, document.page_count());
        const auto page = document.page(number);
        put(pages, {std::ssize(page)});
        for (const auto& mark : page) put(pages, {shapes.number_of(mark.shape), texts.number_of(mark.text)});
    }

    std::string out(signature);
    put(out, {version, document.paper().landscape});
    shapes.write_to(out);
    texts.write_to(out);
    return sealed(out + pages);
}

std::unique_ptr<Document> decode(std::string_view bytes) {
    // This comes first so that a foreign file gets its own message. It also ensures at least eight
    // bytes, so the subtraction below cannot wrap round.
    if (!bytes.starts_with(signature)) throw runtime::Error("The file is not a report saved by this program.");
    const auto body = bytes.substr(0, bytes.size() - checksum_size);
    if (!bytes.ends_with(checksum(body))) damaged();

    // The body leaves out the checksum, so the reader is at its end exactly when the last page has
    // been read.
    Reader in(body);
    in.bytes(signature.size());
    if (in.number(0, INT32_MAX) != version)
        throw runtime::Error("The report file was saved by another version of this program.");
    return std::make_unique<SavedReport>(in);
}

}  // namespace report
