#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "platform/report/files.h"
#include "platform/report/painter.h"
#include "platform/report/saved_report.h"
#include "platform/runtime/paths.h"
#include "tests/support/database_test.h"

namespace {

using namespace report;
using enum Filter::Comparison;

constexpr int body = Paper().body_height();

Band band(const char* name, int height) {
    return {height, {text(name, {})}, name};
}

TEST(Pagination, RepeatsTheGroupHeaderAndKeepsTheTotalsWithTheLastRow) {
    // Ten bands fit between the header and the footer.
    const int tenth = (body - 212) / 10;
    const Definition definition{.header = band("", 112),
                                .group_header = band("G", tenth),
                                .details = {band("d", tenth)},
                                .group_trailer = band("t", tenth),
                                .summary = band("S", tenth),
                                .footer = band("", 100)};
    const std::pair<std::vector<int>, Lines> cases[] = {
        {{}, {""}},
        {{7}, {"GdddddddtS"}},
        {{8}, {"Gddddddd", "GdtS"}},
        {{6, 1}, {"Gddddddt", "GdtS"}},
        {{7, 1}, {"Gdddddddt", "GdtS"}},
        {{9, 3}, {"Gdddddddd", "GdtGdddtS"}},
        {{20}, {"Gddddddddd", "Gddddddddd", "GddtS"}},
    };
    for (const auto& [groups, expected] : cases) {
        Lines pages;
        for (const auto& page : paginate(definition, groups)) {
            pages.emplace_back();
            for (const auto& placement : page) pages.back() += placement.band->name;
        }
        EXPECT_EQ(pages, expected);
    }
}

class Reports : public DatabaseTest {
protected:
    Reports() {
        shown.set_rows({{"code", "kind", "n"},
                        {{"01", 1, 1234567}, {"=2+2", 2, -1500}, {"a,\"b\"\nc", 1, sql::null}, {"विद्यालय", 7, 20}}});
    }

    Lines column(const char* name) const {
        Lines values;
        for (int row = 0; row < shown.row_count(); ++row) values.push_back(shown.value(row, name).text());
        return values;
    }

    Report shown{{.header = {80, {text("R && D", {0, 0, 500, 60}).named("t_title"), rule_across(70, 0, 3000)}},
                  .details = {{70,
                               {field("kind", {0, 0, 300, 60}).coded({{1, "Rural"}, {2, "Urban"}}),
                                field("n", {400, 0, 300, 60}).formatted(Format::thousands)}}},
                  .summary = {70, {computed(sum_of("n"), {400, 0, 300, 60})}}}};
};
ON_SQLITE(Reports);

TEST_P(Reports, ShowCaptionsFormatsAndSums) {
    EXPECT_THAT(text_lines(shown.page(0)),
                ElementsAre("R & D", "Rural|1,234,567", "Urban|-1,500", "Rural", "7|20", "1233087"));
    EXPECT_THROW(shown.set_text("t_missing", ""), runtime::Error);
    EXPECT_EQ(display_text("टंकी \xBE 11]भाषा"), "टंकी = 11]भाषा");
}

TEST(Painting, ALongTextIsBrokenOrCutButNeverSetBelowSixPointsAndAFigureIsNeverCut) {
    constexpr int eight = 32, six = 24;  // points, in dots
    const std::string management = "Government aided school run by a registered charitable trust of the distric";
    const struct {
        std::string text;
        Rect at;
        bool bold;
        int size;
        qsizetype lines;
        bool cut;
        bool wraps = false;
    } cases[] = {
        {"Total", {0, 0, 560, 57}, false, eight, 1, false},
        // 193 points across two lines at 8 points, where one line would need some 320
        {management, {0, 0, 1174, 152}, true, eight, 2, false},
        // 92 points and room for one line: 225 points do not go even at 6
        {management, {0, 0, 560, 57}, false, six, 1, true},
        // 93 points, where one line needs 135 at 6 points; two lines of 1.15 em fit 14.25 points at 6.25, not 6.5
        {"Teachers trained in the new mathematics course", {0, 0, 568, 76}, false, six + 1, 2, false},
        {"1,234,567,890", {0, 0, 150, 57}, false, six, 1, false},
        {"1,234,567,890", {0, 0, 150, 152}, false, six, 1, false},
        // "category," is 4.4 em wide in bold, so 31 points at 7 and 32 at 7.25, in a box of 31.2 by 28.5 points: rather
        // than break the word, three lines at 7 points, not two of "categor" and "y, men" at 8
        {"No category, men", {0, 0, 190, 152}, true, six + 4, 3, false, true},
        // A figure in a text that may wrap keeps its size where it fits, and shrinks on its one line where not
        {"1,234", {0, 0, 560, 57}, false, eight, 1, false, true},
        {"2009-10", {0, 0, 560, 152}, true, eight, 1, false, true},
        {"1,234,567,890", {0, 0, 150, 152}, false, six, 1, false, true},
    };
    Painter painter;
    for (const auto& [text, at, bold, size, lines, cut, wraps] : cases) {
        const auto setting = painter.set({{.at = at, .style = {.bold = bold, .wraps = wraps}}, text});
        EXPECT_EQ(setting.size, size) << text;
        EXPECT_EQ(setting.lines.size(), lines) << text;
        EXPECT_EQ(setting.lines.join(' ').endsWith(u'…'), cut) << text;
        if (!cut) EXPECT_EQ(setting.lines.join(' ').toStdString(), text);
    }
}

TEST_P(Reports, RatiosRoundHalvesUpAndShowADashWithoutADivisor) {
    Report ratios(
        {.details = {
             {70, {computed(ratio(report::column("a"), report::column("b")), {}).formatted(Format::two_decimals)}}}});
    ratios.set_rows({{"a", "b"}, {{1, 8}, {201, 200}, {0, 5}, {5, 0}, {5, sql::null}, {sql::null, 5}}});
    EXPECT_THAT(text_lines(ratios.page(0)), ElementsAre("0.13", "1.01", "0.00", "-", "-", "-"));
}

TEST_P(Reports, SortAndFilter) {
    shown.set_sort({{"kind"}, {"n", true}});
    EXPECT_THAT(column("n"), ElementsAre("1234567", "", "-1500", "20"));
    const std::pair<Filter, Lines> cases[] = {
        {{"n", greater, "3"}, {"1234567", "20"}},
        {{"n", at_most, "20"}, {"-1500", "20"}},
        {{"kind", equal, "urban"}, {"-1500"}},
        // A coded column is known by its captions, in whatever letter case they are typed
        {{"kind", contains, "rAL"}, {"1234567", ""}},
        {{"kind", not_equal, "URBAN"}, {"1234567", "", "20"}},
        {{"kind", equal, "1"}, {}},
        {{"kind", greater, "Rural"}, {"-1500", "20"}},
        {{"n", at_least, "1,000"}, {"1234567"}},
        {{"code", contains, "द्या"}, {"20"}},
        {{"n", equal, ""}, {""}},
        // A figure as the page prints it, with its separators, or in part, or without them
        {{"n", contains, "1,234,567"}, {"1234567"}},
        {{"n", contains, "-1,5"}, {"-1500"}},
        {{"n", contains, "4,56"}, {"1234567"}},
        {{"n", contains, "2345"}, {"1234567"}},
        {{"n", equal, "1,234,567"}, {"1234567"}},
        {{"n", at_most, "-1,500"}, {"-1500"}},
    };
    for (const auto& [filter, expected] : cases) {
        shown.set_filter(filter);
        EXPECT_EQ(column("n"), expected) << filter.column << ' ' << filter.value;
    }
    shown.set_filter({{"n", less, "0"}});
    EXPECT_THROW(shown.set_filter({{"n", less, "few"}}), runtime::Error);
    EXPECT_THAT(text_lines(shown.page(0)), ElementsAre("R & D", "Urban|-1,500", "-1500", "Only the rows where n < 0"));
}

TEST_P(Reports, ExportStoredValues) {
    save(shown, file("r.csv"), FileType::csv);
    EXPECT_EQ(contents_of(file("r.csv")),
              "\xEF\xBB\xBF"
              "code,kind,n\r\n01,1,1234567\r\n'=2+2,2,-1500\r\n\"a,\"\"b\"\"\nc\",1,\r\nविद्यालय,7,20\r\n");
    // Each thing that makes a text need its quotes, on its own, and blanks at its ends, which a reader may trim. Then
    // each character with which a spreadsheet starts a formula, on its own, which takes a mark before it only at the
    // start; and the local-language lists' byte that is shown as "=".
    const std::pair<const char*, const char*> fields[] = {
        {"a\nb", "\"a\nb\""},    {"a\rb", "\"a\rb\""}, {"a,b", "\"a,b\""},   {"a \"b\"", "\"a \"\"b\"\"\""},
        {" a", "\" a\""},        {"a ", "\"a \""},     {"a b", "a b"},       {"=A1", "'=A1"},
        {"+A1", "'+A1"},         {"-A1", "'-A1"},      {"@A1", "'@A1"},      {"\t=A1", "'\t=A1"},
        {"\r=A1", "\"'\r=A1\""}, {"A1=+-@", "A1=+-@"}, {"\xBE 11", "'= 11"},
    };
    std::string expected = "\xEF\xBB\xBFtext\r\n";
    std::vector<sql::Row> texts;
    for (const auto& [text, field] : fields) {
        texts.push_back({text});
        expected += field + std::string("\r\n");
    }
    Report quoted({});
    quoted.set_rows({{"text"}, texts});
    save(quoted, file("q.csv"), FileType::csv);
    EXPECT_EQ(contents_of(file("q.csv")), expected);

    save(shown, file("r.xlsx"), FileType::xlsx);
    const auto read =
        Program("/usr/bin/python3", {"-c",
                                     "import openpyxl, sys; sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
                                     "print([*sheet.values][:3], sheet['A3'].data_type)",
                                     file("r.xlsx")})
            .finish();
    EXPECT_EQ(read.out, "[('code', 'kind', 'n'), ('01', 1, 1234567), ('=2+2', 2, -1500)] s\n") << read.err;
}

TEST_P(Reports, AFailedSaveLeavesTheEarlierFileAndNoOther) {
    for (const auto* name : {"r.pdf", "r.psr", "r.csv", "r.xlsx"}) {
        const auto target = file(name + std::string(".folder")) / name;
        EXPECT_THROW(save(shown, target, file_type_of(name)), runtime::Error) << name;
        create_directory(target.parent_path());
        save(shown, target, file_type_of(name));
        const auto size = file_size(target);
        save_bytes("earlier", target);
        for (const auto room : {size / 10, size / 2, size - 20}) {
            const FullDisk full(room);
            EXPECT_THROW(save(shown, target, file_type_of(name)), runtime::Error) << name << ' ' << room;
        }
        EXPECT_TRUE(contents_of(target) == "earlier") << name;
        EXPECT_EQ(QDir(target.parent_path().c_str()).entryList(QDir::Files).size(), 1);
    }
}

TEST_P(Reports, ASaveIntoADeviceOrAPipeIsRefusedAndOneThroughALinkWritesItsFile) {
    // A null device of the test's own, where it may make one, stands for those of the system.
    const auto pipe = file("pipe"), device = file("device"), to_pipe = file("to_pipe"), to_device = file("to_device");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    create_symlink(pipe, to_pipe);
    std::vector targets{pipe, to_pipe};
    if (mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        create_symlink(device, to_device);
        targets.insert(targets.end(), {device, to_device});
    }
    for (const auto type : {FileType::pdf, FileType::psr, FileType::csv, FileType::xlsx})
        for (const auto& target : targets)
            EXPECT_THAT([&] { save(shown, target, type); },
                        testing::ThrowsMessage<runtime::Error>(HasSubstr("a device or a pipe, not a file")))
                << target;
    EXPECT_THROW(runtime::may_write("Save", pipe), runtime::Error);
    EXPECT_TRUE(is_fifo(pipe) && is_symlink(to_pipe));
    if (targets.size() > 2) EXPECT_TRUE(is_character_file(device) && is_symlink(to_device));

    const auto written = file("written.csv"), to_written = file("to_written.csv");
    save_bytes("earlier", written);
    create_symlink(written, to_written);
    save(shown, to_written, FileType::csv);
    EXPECT_TRUE(is_symlink(to_written));
    EXPECT_THAT(contents_of(written), StartsWith("\xEF\xBB\xBF"
                                                 "code,kind,n\r\n"));
}

TEST_P(Reports, OpeningADevicePipeOrFolderIsRefusedBeforeReadingIt) {
    const auto pipe = file("pipe.psr"), to_pipe = file("to_pipe.psr"), folder = file("folder.psr");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    create_symlink(pipe, to_pipe);
    create_directory(folder);
    std::vector targets{pipe, to_pipe, folder};
    if (const auto device = file("device.psr"); mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        targets.push_back(device);
    // A writer of the test's own, so that a reader opening the pipe reads an empty file rather than waiting for ever.
    const int writer = open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    for (const auto& target : targets)
        EXPECT_THAT([&] { load(target); },
                    testing::ThrowsMessage<runtime::Error>(HasSubstr("a device, a pipe or a folder, not a file")))
            << target;
    close(writer);
}

TEST_P(Reports, ASheetThatFitsOnlyOnceCompressedIsNotSavedCutShort) {
    shown.set_rows({shown.columns(), std::vector<sql::Row>(5000, {"01", 1, 1})});
    const FullDisk full(100'000);
    EXPECT_THROW(save(shown, file("r.xlsx"), FileType::xlsx), runtime::Error);
}

TEST_P(Reports, ASavedFileShowsTheSamePagesOrIsRefused) {
    const auto bytes = encode(shown);
    EXPECT_EQ(decode(bytes)->page(0), shown.page(0));
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        auto changed = bytes;
        changed[at] ^= 0x41;
        EXPECT_THROW(decode(changed), runtime::Error);
        EXPECT_THROW(decode(bytes.substr(0, at)), runtime::Error);
        EXPECT_THROW(decode(sealed(bytes.substr(0, std::min(at, bytes.size() - 5)))), runtime::Error);
    }
    EXPECT_THROW(decode(sealed(bytes.substr(0, 10) + "\xFE\xFF\xFF\xFF\x0F")), runtime::Error);  // two billion shapes
}

/// A paint device that keeps each run of text drawn on it, with its font's size in dots.
class DrawnTexts final : public QPaintDevice {
public:
    DrawnTexts() : engine_(*this) {}
    QPaintEngine* paintEngine() const override { return &engine_; }

    std::vector<std::pair<QString, int>> drawn;

private:
    struct Engine final : QPaintEngine {
        explicit Engine(DrawnTexts& device) : device(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override {
            device.drawn.emplace_back(item.text(), item.font().pixelSize());
        }
        Type type() const override { return User; }
        DrawnTexts& device;
    };

    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
            case PdmHeight: return 2000;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 96;
            case PdmDepth: return 32;
            case PdmDevicePixelRatioScaled: return devicePixelRatioFScale();
            default: return 1;
        }
    }

    mutable Engine engine_;
};

TEST(SavedFiles, ACraftedPageCostsABoundedAmountOfWork) {
    struct OnePage final : Document {
        Page marks;
        Paper paper() const override { return {}; }
        int page_count() const override { return 1; }
        Page page(int) const override { return marks; }
    };
    const auto painted = [](const Page& marks) {
        OnePage crafted;
        crafted.marks = marks;
        DrawnTexts device;
        QPainter painter(&device);
        Painter().paint(painter, decode(encode(crafted))->page(0), Paper());
        return device.drawn;
    };

    // 100 KB of words, in a box with room for 4 KB of them, is shown up to its 4,000th character, and the cut shows.
    std::string words;
    while (words.size() < 100'000) words += "abc ";
    const auto cut = painted({{{false, {0, 0, 20'000, 20'000}, {.points = 72, .wraps = true}}, words}});
    QStringList shown;
    for (const auto& [text, size] : cut) shown.push_back(text);
    EXPECT_EQ(shown.join(' '), QString("abc ").repeated(1'000) + QChar(0x2026));

    // One text in many boxes of their own sizes: once the page has set far more than a real one, the rest are set in
    // the smallest size, 6 points or 24 dots. A box that recurs keeps the size found for it.
    words = words.substr(0, 4'000);
    Page marks;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 20; ++i)
            marks.push_back({{false, {0, 0, 6'000 + 10 * i, 8'000}, {.points = 72, .wraps = true}}, words});
    std::vector<int> sizes;  // of the lines drawn, each size once for as long as it lasts
    for (const auto& [text, size] : painted(marks))
        if (sizes.empty() || sizes.back() != size) sizes.push_back(size);
    ASSERT_FALSE(sizes.empty());
    EXPECT_GT(sizes.front(), 24);
    EXPECT_EQ(sizes.back(), 24);
    EXPECT_EQ(std::ranges::count(sizes, 24), 2);  // the first boxes come back in their own sizes
}

class Retrieval : public DatabaseTest {};
ON_BOTH_DATABASES(Retrieval);

TEST_P(Retrieval, ALongListOfCodesKeepsItsOrderAndSideQueriesJoinIt) {
    const auto codes = runtime::names("{1000..2200}");
    run("INSERT INTO Tavo2k_School (SchCode) VALUES " + runtime::join(codes, ", ", "('{0}')"));
    add("Master", "SchCode ClRooms", {"'1001', 4", "'2199', 6"});
    Names wanted(codes.rbegin(), codes.rend());
    wanted.insert(wanted.begin() + 700, {"2200", "unknown", "') OR 1=1 --"});

    const auto table = report::retrieve(
        tran,
        {.arguments = {{"Codes", Parameter::Type::codes}, {"Year"}},
         .query = "SELECT SchCode FROM Tavo2k_School WHERE SchCode IN ($1) AND $2 <> ''",
         .side_queries = {"SELECT SchCode, ClRooms FROM Tavo2k_Master WHERE SchCode IN ($1) AND Ac_Year = $2"}},
        {wanted, year});
    ASSERT_EQ(table.rows.size(), 1201);
    EXPECT_THAT((Lines{line_of(table.rows[0]), line_of(table.rows[1]), line_of(table.rows[1199])}),
                ElementsAre("2200 -", "2199 6", "1001 4"));
}

}  // namespace
