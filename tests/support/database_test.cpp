/*
 * Gives each test a fresh database and the means to fill, query and tabulate it and to read
 * figures off report pages. The fixture copies an original that the admin program builds on first
 * use, either a template database on the shared server or a file under HOME, then registers its
 * own `tran` as `tran_orcl`. Its writes and queries open a connection of their own, so they do not
 * see what `tran` has left uncommitted, while `retrieve` reads through `tran` itself. The two
 * guard classes change process or file limits for as long as they live.
 */
#include "tests/support/database_test.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <regex>
#include <set>

namespace {

void fill(const std::string& source, Contents contents) {
    const auto outcome = contents == Contents::schema
                             ? admin({"init", source})
                             : admin({"sample", source, "--schools", "60", "--blocks", "3", "--years", "3"});
    if (outcome.exit_code != 0) throw std::runtime_error(outcome.err);
}

// The first call for each kind of contents builds its original; later ones find the kind in `made`
// and just copy. PostgreSQL refuses to copy a template that has other sessions, so nothing may
// stay connected to an original. The second copy of the sample, for instance, is made from
// original1 under the next free copy number.
std::string copy_on_server(Contents contents) {
    static std::set<Contents> made;
    static int copies = 0;
    if (!shared_server) shared_server = std::make_unique<PostgresServer>();
    const auto original = fmt::format("original{}", static_cast<int>(contents));
    if (made.insert(contents).second) {
        shared_server->run("CREATE DATABASE " + original);
        fill(shared_server->address(original), contents);
    }
    const auto copy = fmt::format("copy{}", ++copies);
    shared_server->run(fmt::format("CREATE DATABASE {} TEMPLATE {}", copy, original));
    return shared_server->address(copy);
}

// The original stays in HOME for the tests that follow. `copy_file` throws if the copy is already
// there.
std::string copy_in_file(Contents contents, const std::filesystem::path& copy) {
    const auto original = fmt::format("{}/original{}.db", qgetenv("HOME").data(), static_cast<int>(contents));
    if (!std::filesystem::exists(original)) fill(original, contents);
    std::filesystem::copy_file(original, copy);
    return copy;
}

/// The values with every whole number but 0 outside quotes made `step` higher.
std::string shifted_numbers(const std::string& values, int step) {
    // The first alternative swallows quoted text whole, so digits inside it are not taken for
    // numbers. The second takes the character before a number along, as this regex syntax has no
    // lookbehind. With step 1, "'01', 5, 0, 2.5" becomes "'01', 6, 0, 2.5".
    static const std::regex number("('[^']*')|(^|[^\\w.])(-?\\d+)(?![\\w.])");
    std::string shifted;
    auto rest = values.cbegin();
    for (std::sregex_iterator match(values.begin(), values.end(), number), end; match != end; ++match) {
        shifted.append(rest, (*match)[0].first);
        // Quoted text counts as 0 here, so that it passes through unchanged just as a real 0 does;
        // group 3 is empty for it and `stoi` would throw.
        const auto value = (*match)[1].matched ? 0 : std::stoi((*match)[3]);
        shifted += value == 0 ? (*match)[0].str() : (*match)[2].str() + std::to_string(value + step);
        rest = (*match)[0].second;
    }
    return shifted.append(rest, values.cend());
}

// Lowers the soft limit alone, because a process without privileges could not raise the hard one
// again.
void limit_file_size(rlim_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace

runtime::Answer ScriptedUser::show(const runtime::Box& box) {
    boxes_.push_back(box.title + "|" + box.text);
    // The box is already noted, so the callback can take it, and the answer is chosen afterwards,
    // so the callback can still queue one.
    on_box();
    if (!box.is_question || answers.empty()) return box.preselected;
    const auto answer = answers.front();
    answers.pop_front();
    return answer;
}

AsReader::AsReader(const std::filesystem::path& file, bool may_write_folder) : file_(file) {
    namespace fs = std::filesystem;
    // Permissions change while the process still has its first user, who may own the file when the
    // one below does not.
    fs::permissions(file, fs::perms(0444));
    fs::permissions(file.parent_path(), fs::perms(may_write_folder ? 0777 : 0555));
    if (getuid() == 0) std::ignore = seteuid(65534);  // root may write anything
}

AsReader::~AsReader() {
    namespace fs = std::filesystem;
    // Takes the real user back first, since changing permissions needs the owner or root. This
    // works because the constructor changed the effective user alone.
    std::ignore = seteuid(getuid());
    fs::permissions(file_, fs::perms(0644));
    fs::permissions(file_.parent_path(), fs::perms(0755));
}

FullDisk::FullDisk(long bytes) {
    limit_file_size(bytes);
}

FullDisk::~FullDisk() {
    limit_file_size(RLIM_INFINITY);
}

DatabaseTest::DatabaseTest(Contents contents) : from_sample_(contents == Contents::sample) {
    // `source` must be set before `connection()` reads it.
    source = on_server() ? copy_on_server(contents) : copy_in_file(contents, file("district.db"));
    tran = connection();
    runtime::define("tran_orcl", &tran);
    runtime::message() = {};
}

sql::Transaction DatabaseTest::connection() const {
    sql::Transaction other;
    other.ServerName = source;
    // A failed connection is recorded but still returned, as a fatal assertion cannot stand in a
    // function that returns a value.
    EXPECT_TRUE(other.connect()) << other.SQLErrText;
    return other;
}

void DatabaseTest::run(const std::string& statement) {
    auto other = connection();
    // A failure ends this helper, not the test that called it.
    ASSERT_TRUE(other.execute(statement) && other.commit()) << statement << '\n' << other.SQLErrText;
}

void DatabaseTest::add(const std::string& table, const std::string& columns, const Lines& rows) {
    Lines values;
    for (const auto& [of_year, step] : {std::pair{year, 0}, {earlier_year, 0}, {later_year, 1}}) {
        // `year` stands first in the list, so leaving here drops the other two years. Otherwise
        // the row "1, 0" goes in as 1, 0 for 2010-11 and 2008-09, and as 2, 0 for 2011-12.
        if (of_year != year && from_sample_) break;
        for (const auto& row : rows) values.push_back(fmt::format("('{}', {})", of_year, shifted_numbers(row, step)));
    }
    run(fmt::format("INSERT INTO Tavo2k_{} (Ac_Year, {}) VALUES {}", table, runtime::join(runtime::names(columns)),
                    runtime::join(values)));
}

void DatabaseTest::add_blocks() {
    run("INSERT INTO Tavo2k_District VALUES ('Meghpur', 1)");
    run("INSERT INTO Tavo2k_Block VALUES ('01', 'West'), ('02', 'East'), ('03', 'Hills')");
}

void DatabaseTest::refuse(const std::string& verb, const std::string& table, const std::string& condition) {
    // A PostgreSQL trigger must call a function, whereas SQLite takes the body in place. The
    // quotes are doubled because the function's body is itself a quoted string.
    if (on_server())
        run("CREATE OR REPLACE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RAISE ''not allowed''; "
            "END'");
    run(fmt::format("CREATE TRIGGER refusal BEFORE {} ON {} FOR EACH ROW WHEN ({}) {}", verb, table, condition,
                    on_server() ? "EXECUTE FUNCTION refuse()" : "BEGIN SELECT RAISE(ABORT, 'not allowed'); END"));
}

void DatabaseTest::drop(const std::string& table) {
    // PostgreSQL would refuse to drop a table on which a view or foreign key depends; SQLite does
    // not know the word CASCADE.
    run("DROP TABLE " + table + (on_server() ? " CASCADE" : ""));
}

Lines DatabaseTest::query(const std::string& select) const {
    auto other = connection();
    const auto rows = other.rows(select);
    if (!rows) throw std::runtime_error(select + ": " + other.SQLErrText);
    Lines lines;
    for (const auto& row : *rows) lines.push_back(line_of(row));
    return lines;
}

Lines DatabaseTest::all_of(const std::string& table) const {
    auto lines = query("SELECT * FROM " + table);
    // Without ORDER BY the database promises no order. The lines sort as text, so "10" comes
    // before "9".
    std::ranges::sort(lines);
    return lines;
}

int DatabaseTest::call(const std::string& function, const std::string& of_year) {
    // Looks for the form without arguments first; `of_year` is then ignored.
    if (runtime::find<std::function<int()>>(function)) return runtime::call<int()>(function);
    return runtime::call<int(const std::string&)>(function, of_year);
}

std::unique_ptr<report::Report> DatabaseTest::retrieve(const std::string& definition, const Lines& arguments) {
    auto retrieved = std::make_unique<report::Report>(report::definition_named(definition));
    retrieved->retrieve(tran, report::parse_arguments(retrieved->definition(), arguments));
    return retrieved;
}

std::string line_of(const sql::Row& row) {
    Lines values;
    for (const auto& value : row) values.push_back(value.is_null() ? "-" : value.text());
    return runtime::join(values, " ");
}

Lines text_lines(const report::Page& page) {
    // Texts share a line only if their heights are exactly equal. The multimap keeps several texts
    // at one x, in page order.
    std::map<int, std::multimap<int, std::string>> by_place;
    for (const auto& [shape, text] : page)
        if (!text.empty()) by_place[shape.at.y].emplace(shape.at.x, text);
    Lines lines;
    for (const auto& [y, texts] : by_place) {
        auto& line = lines.emplace_back();
        for (const auto& [x, text] : texts) line += (line.empty() ? "" : "|") + text;
    }
    return lines;
}

std::string text_of_pdf(const std::filesystem::path& file) {
    return Program("pdftotext", {"-layout", file, "-"}).finish().out;
}

std::string under(const report::Page& page, const Lines& row, const Lines& headings) {
    std::map<int, std::vector<const report::Mark*>> lines;
    std::set<int> with_figures;  // a row's caption is not a heading, even where it reads like one
    for (const auto& mark : page) {
        if (mark.text.empty()) continue;
        lines[mark.shape.at.y].push_back(&mark);
        // A text made up of these characters counts as a figure, so "2010-11" or a lone "-" also
        // keeps its line from serving as a heading.
        if (mark.text.find_first_not_of("0123456789,.-") == std::string::npos) with_figures.insert(mark.shape.at.y);
    }
    const auto centre = [](const report::Mark& mark) { return mark.shape.at.x + mark.shape.at.width / 2; };

    std::multimap<int, std::string> found;  // by the distance from the heading
    for (const auto& [y, marks] : lines) {
        const bool holds_row = std::ranges::all_of(row, [&](const std::string& text) {
            return std::ranges::any_of(marks, [&](const auto* mark) { return mark->text == text; });
        });
        if (!holds_row) continue;
        // `from` and `to` bound the column and `top` is the height of the last heading found. They
        // start wide open, and each heading narrows them to its own width.
        int from = INT_MIN, to = INT_MAX, top = INT_MIN;
        for (const auto& heading : headings) {
            const report::Mark* nearest = nullptr;
            // Heights grow downwards. For the first heading the comparison below prefers the
            // greater height, which is nearest above the row; for later ones the smaller, which is
            // nearest below the heading before.
            const bool first = top == INT_MIN;
            for (const auto& mark : page)
                if (mark.text == heading && mark.shape.at.y > top && mark.shape.at.y < y &&
                    !with_figures.contains(mark.shape.at.y) && centre(mark) >= from && centre(mark) < to &&
                    (!nearest || (mark.shape.at.y > nearest->shape.at.y) == first))
                    nearest = &mark;
            if (!nearest) {
                // Leaves an empty range, so the loop over `marks` finds nothing in this line.
                from = to;
                break;
            }
            from = nearest->shape.at.x;
            to = from + nearest->shape.at.width;
            top = nearest->shape.at.y;
        }
        for (const auto* mark : marks)
            if (centre(*mark) >= from && centre(*mark) < to && !std::ranges::count(headings, mark->text))
                found.emplace(y - top, mark->text);
    }
    if (found.empty()) return "";
    // Distances 40 and 90 give the text at 40, but two texts at 40 give "?".
    return found.count(found.begin()->first) == 1 ? found.begin()->second : "?";
}

std::string thousands(long long number) {
    auto digits = std::to_string(number);
    // Works from the right, so a comma put in does not move the places still to come: 1234567
    // becomes 1234,567 and then 1,234,567. The bound of 1 for negative numbers keeps -123456 from
    // becoming -,123,456.
    for (auto at = static_cast<int>(digits.size()) - 3; at > (number < 0 ? 1 : 0); at -= 3) digits.insert(at, ",");
    return digits;
}
