#include <fstream>
#include <future>
#include <mutex>

#include "platform/report/files.h"
#include "tests/support/database_test.h"

namespace {

namespace fs = std::filesystem;

/// A failure provoked at every step in turn, and what tavo-admin must then say.
struct Way {
    const char* variable;
    const char* told_in_file;
    const char* told_on_server;
};

const Way refused{"TAVO_FAIL_STATEMENT={}:refused", "no such table", "does not exist"};
const Way denied{"TAVO_FAIL_STATEMENT={}:denied", "A right is missing", "permission denied"};
const Way unavailable{"TAVO_FAIL_STATEMENT={}:unavailable", "database or disk is full", "terminating connection"};
const Way killed{"TAVO_FAIL_STATEMENT={}:kill", "", ""};
const Way file_write{"TAVO_FAIL_FILE={}", "Cannot write ", "Cannot write "};

/// A command of tavo-admin, what makes it find work to do, and the failures that take different roads through it.
struct Command {
    Lines arguments;
    std::function<void()> prepare = [] {};
    std::vector<Way> ways = {refused, unavailable};
};

/// What a file says: the text of a PDF and the values of a spreadsheet, which hold the time they were made.
std::string readable(const fs::path& file) {
    const auto bytes = contents_of(file);
    if (bytes.starts_with("%PDF")) return text_of_pdf(file);
    if (!bytes.starts_with("PK")) return bytes;
    const auto values = "import openpyxl, sys; print([*openpyxl.load_workbook(sys.argv[1]).active.values])";
    return Program("/usr/bin/python3", {"-c", values, file}).finish().out;
}

/// The lines of `now` that `then` lacks, and those of `then` that `now` lacks, for a failure's message.
std::string difference(Lines then, Lines now) {
    std::ranges::sort(then);
    std::ranges::sort(now);
    Lines gone, added;
    std::ranges::set_difference(then, now, std::back_inserter(gone));
    std::ranges::set_difference(now, then, std::back_inserter(added));
    gone.resize(std::min<std::size_t>(gone.size(), 5));
    added.resize(std::min<std::size_t>(added.size(), 5));
    return "\ngone: " + runtime::join(gone, "\n      ") + "\nadded: " + runtime::join(added, "\n       ");
}

/// A database, and a folder into which a command writes.
struct Place {
    std::string database;
    fs::path out;
};

/// What a place held at one time, which can be put into any place.
class Kept {
public:
    explicit Kept(const Place& place) : from_(place) {
        for (const auto& entry : fs::directory_iterator(place.out))
            files_.emplace_back(entry.path().filename(), contents_of(entry.path()));
        if (sql::is_server(place.database)) {
            shared_server->run(fmt::format("DROP DATABASE IF EXISTS {}_kept", name(place)));
            shared_server->run(fmt::format("CREATE DATABASE {0}_kept TEMPLATE {0}", name(place)));
        } else if (std::error_code missing; fs::exists(place.database, missing)) {
            bytes_ = contents_of(place.database);
        }
    }

    /// The database too, unless it is known to be as it was.
    void put_into(const Place& place, bool with_database = true) const {
        fs::remove_all(place.out);
        fs::create_directory(place.out);
        for (const auto& [file, bytes] : files_) report::save_bytes(bytes, place.out / file);
        if (!with_database) return;
        if (sql::is_server(place.database)) {
            shared_server->run(fmt::format("DROP DATABASE IF EXISTS {} WITH (FORCE)", name(place)));
            shared_server->run(fmt::format("CREATE DATABASE {} TEMPLATE {}_kept", name(place), name(from_)));
            return;
        }
        fs::remove(place.database + "-journal");
        if (bytes_)
            std::ofstream(place.database, std::ios::binary | std::ios::trunc) << *bytes_;
        else
            fs::remove(place.database);
    }

    /// The name of a database on the server.
    static std::string name(const Place& place) {
        auto name = place.database.substr(place.database.find("@/") + 2);
        return name.erase(name.find('?'));
    }

private:
    Place from_;
    std::optional<std::string> bytes_;
    std::vector<std::pair<fs::path, std::string>> files_;
};

class Failures : public SampleTest {
protected:
    Failures() {
        for (const auto* level : {"school", "village"})
            EXPECT_EQ(admin({"compile", source, level, year}).exit_code, 0) << level;
        fs::create_directory(out);
        tran.disconnect();  // a server copies only a database to which nobody is connected
    }

    /// What the place holds: the database's definitions and rows as sorted lines, and the files beside it and in the
    /// folder with what they say. A database that is not there holds nothing.
    Lines state(const Place& place) const {
        std::error_code missing;
        auto lines = on_server()                           ? contents_on_server(place.database)
                     : fs::exists(place.database, missing) ? contents_in_file(place.database)
                                                           : Lines{};
        Lines files;
        for (const auto& entry : fs::directory_iterator(place.out))
            files.push_back(entry.path().filename().string() + ": " + readable(entry.path()));
        // What SQLite leaves beside a database that a killed program was writing is its own to clear.
        const auto database = fs::path(place.database).filename().string();
        for (const auto& entry : fs::directory_iterator(file(""))) {
            const auto name = entry.path().filename().string();
            if (!on_server() && name.starts_with(database) && !name.ends_with("-journal"))
                files.push_back("the database" + name.substr(database.size()));
        }
        std::ranges::sort(files);
        lines.push_back(files_follow);
        lines.insert(lines.end(), files.begin(), files.end());
        return lines;
    }

    /// The database's definitions and rows as sorted lines. The same bytes hold the same rows.
    static Lines contents_in_file(const std::string& database) {
        static std::map<std::size_t, Lines> dumps;
        static std::mutex taking_turns;
        const auto key = std::hash<std::string>{}(contents_of(database));
        if (const std::scoped_lock lock(taking_turns); dumps.contains(key)) return dumps.at(key);
        auto dump = runtime::split(Program("sqlite3", {database, ".dump"}).finish().out, '\n');
        std::ranges::sort(dump);
        const std::scoped_lock lock(taking_turns);
        return dumps[key] = dump;
    }

    static constexpr auto files_follow = "and the files:";
    static bool same_database(const Lines& one, const Lines& other) {
        return std::ranges::equal(one.begin(), std::ranges::find(one, files_follow), other.begin(),
                                  std::ranges::find(other, files_follow));
    }

    /// Each table's name with a digest of its rows, and each column, view and index.
    static Lines contents_on_server(const std::string& database) {
        sql::Transaction server;
        server.ServerName = database;
        const auto lines = [&](const std::string& select) {
            const auto rows = server.rows(select);
            if (!rows) throw std::runtime_error(select + ": " + server.SQLErrText);
            Lines found;
            for (const auto& row : *rows) found.push_back(line_of(row));
            return found;
        };
        if (!server.connect()) throw std::runtime_error(server.SQLErrText);
        auto found = lines(
            "SELECT table_name, column_name, data_type FROM information_schema.columns WHERE table_schema = 'public' "
            "UNION ALL SELECT viewname, definition, '' FROM pg_views WHERE schemaname = 'public' "
            "UNION ALL SELECT tablename, indexdef, '' FROM pg_indexes WHERE schemaname = 'public'");
        Lines digests;
        for (const auto& table : lines("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                       "'public' AND table_type = 'BASE TABLE'"))
            digests.push_back(fmt::format(
                "SELECT '{0}', md5(COALESCE(string_agg(t::text, '|' ORDER BY t::text), '')) FROM {0} t", table));
        if (!digests.empty())
            std::ranges::move(lines(runtime::join(digests, " UNION ALL ")), std::back_inserter(found));
        std::ranges::sort(found);
        return found;
    }

    /// Another place like `place`, the kth.
    static Place copy(const Place& place, int k) {
        const auto folder = place.out.string() + std::to_string(k);
        const auto database = fs::path(place.database);
        if (!sql::is_server(place.database))
            return {database.parent_path() / (std::to_string(k) + "-" + database.filename().string()), folder};
        return {shared_server->address(fmt::format("{}_{}", Kept::name(place), k)), folder};
    }

    /// Runs the command with its Nth step failing, for N = 1, 2, ... until it succeeds, several at a time on copies
    /// of the place. Each time it must exit with 1 and the failure's own message, and leave the place wholly as it
    /// was before or wholly as a run without failure leaves it.
    void fail_every_step(const Command& command, const std::string& database) {
        constexpr int at_once = 8;
        const Place place{database, out};
        command.prepare();
        const Kept kept(place);
        const auto before = state(place);
        const auto clean = admin(command.arguments);
        ASSERT_EQ(clean.exit_code, 0) << clean.err;
        const auto after = state(place);
        ASSERT_NE(before, after) << "the command has nothing to do";
        const auto named = runtime::join(command.arguments, " ");

        std::vector<Place> copies;
        std::vector<Lines> arguments;
        for (int k = 0; k < at_once; ++k) {
            const auto& other = copies.emplace_back(copy(place, k));
            auto& words = arguments.emplace_back(command.arguments);
            for (auto& word : words)
                if (word == database)
                    word = other.database;
                else if (word.starts_with(out.string()))
                    word.replace(0, out.string().size(), other.out.string());
        }
        std::vector<bool> changed(at_once, true);
        for (const auto& way : command.ways) {
            for (int k = 0; k < at_once; ++k) kept.put_into(copies[k], changed[k]);
            changed.assign(at_once, false);
            const auto told = on_server() ? way.told_on_server : way.told_in_file;
            std::optional<int> succeeded;
            for (int first = 1; !succeeded && first < 1000; first += at_once) {
                std::vector<std::unique_ptr<Program>> running;
                for (int k = 0; k < at_once; ++k)
                    running.push_back(std::make_unique<Program>(
                        tavo_admin, arguments[k], Lines{fmt::format(fmt::runtime(way.variable), first + k)}));
                std::vector<Outcome> outcomes;
                for (const auto& program : running) outcomes.push_back(program->finish());
                std::vector<std::future<Lines>> states;
                for (const auto& other : copies)
                    states.push_back(std::async(std::launch::async, [&] { return state(other); }));
                for (int k = 0; k < at_once; ++k) {
                    const auto& outcome = outcomes[k];
                    const auto now = states[k].get();
                    const auto at = fmt::format("{}, {}", named, fmt::format(fmt::runtime(way.variable), first + k));
                    if (outcome.exit_code == 0) {
                        succeeded = succeeded.value_or(first + k);
                        EXPECT_TRUE(now == after) << at << difference(after, now);
                    } else {
                        EXPECT_FALSE(succeeded) << at << " failed after an earlier step succeeded";
                        EXPECT_EQ(outcome.exit_code, *told ? 1 : -1) << at << '\n' << outcome.err;
                        EXPECT_THAT(outcome.err, HasSubstr(told)) << at;
                        EXPECT_TRUE(now == before || now == after)
                            << at << " left it half done" << difference(before, now);
                    }
                    changed[k] = !same_database(now, before);
                    if (now != before && !succeeded) {
                        kept.put_into(copies[k], changed[k]);
                        changed[k] = false;
                    }
                }
                if (HasFailure()) return;
            }
            EXPECT_GT(succeeded.value_or(0), 1) << named << ", " << way.variable;
        }
    }

    /// A database that does not yet exist, on the same kind of database.
    std::string new_database() const {
        if (!on_server()) {
            fs::remove(file("new.db"));
            return file("new.db");
        }
        shared_server->run("DROP DATABASE IF EXISTS fresh WITH (FORCE)");
        shared_server->run("CREATE DATABASE fresh");
        return shared_server->address("fresh");
    }

    const fs::path out = file("out");
};
ON_BOTH_DATABASES(Failures);

TEST_P(Failures, ACommandThatFailsAtAnyStatementSaysSoAndChangesNothing) {
    const Command commands[] = {
        {{"init", source},
         [&] {
             run("DELETE FROM Tavo2k_SchMgt WHERE SchMgt_Id = 6");
             run("DROP VIEW IF EXISTS Tavo2k_V_Sections");
         }},
        {{"views", source}, [&] { run("DROP VIEW IF EXISTS Tavo2k_V_Enrolage912"); }, {refused, unavailable, killed}},
        // A tabulation leaves a missing right or a lost connection for the compilation to tell.
        {{"call", source, "f_schbymgt", year},
         [&] { run("UPDATE Tavo2kR_RepByMgtCat SET Cat1 = 999"); },
         {refused, denied, unavailable, killed}},
        {{"call", source, "f_vil_nfe"},
         [&] { run("DELETE FROM Tavo2kR_VilNfe"); },
         {refused, denied, unavailable, killed}},
    };
    for (const auto& command : commands) fail_every_step(command, source);
}

TEST_P(Failures, ANewDatabaseIsMadeWholeOrNotAtAll) {
    for (const Lines& options : {Lines{}, Lines{"--schools", "4", "--blocks", "2", "--years", "1"}}) {
        Lines arguments{options.empty() ? "init" : "sample", new_database()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        // A kill would leave the empty file that opening it made.
        fail_every_step({arguments}, arguments.at(1));
    }
}

TEST_P(Failures, AReportThatCannotBeWrittenLeavesTheEarlierFile) {
    for (const auto* name : {"t.pdf", "t.psr", "t.csv", "t.xlsx", "cards.pdf"}) {
        const auto target = out / name;
        Lines arguments{"report", source, "dw_schbymgt", year, "", "--out", target};
        if (name == std::string("cards.pdf"))
            arguments = {"report", source, "dw_rpt_schrepcrd_2009", "0100101,0200101", year, "--out", target};
        const auto earlier = [=, this] {
            fs::remove_all(out);
            fs::create_directory(out);
            report::save_bytes("earlier", target);
        };
        fail_every_step({arguments, earlier, {file_write, refused, unavailable}}, source);
    }
}

}  // namespace
