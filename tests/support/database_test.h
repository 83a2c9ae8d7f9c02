#pragma once

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <QTemporaryDir>
#include <deque>

#include "platform/report/report.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/user.h"
#include "tests/support/programs.h"

using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;

/// Answers questions as it is told, or else with their preselected button. A box that the test does not take fails it.
class ScriptedUser final : public runtime::User {
public:
    ~ScriptedUser() override { EXPECT_THAT(boxes_, IsEmpty()) << "unexpected boxes"; }

    std::deque<runtime::Answer> answers;
    std::function<void()> on_box = [] {};
    bool busy = false;

    /// The boxes shown since the last call, each as "title|text".
    Lines take() { return std::exchange(boxes_, {}); }

private:
    runtime::Answer show(const runtime::Box& box) override;
    void set_busy(bool now) override { busy = now; }

    Lines boxes_;
};

/// While it lives, no file of this process can grow beyond so many bytes.
class FullDisk {
public:
    explicit FullDisk(long bytes);
    ~FullDisk();
};

/// While it lives, this process may read the file but not write it.
class AsReader {
public:
    AsReader(const std::filesystem::path& file, bool may_write_folder);
    ~AsReader();
    AsReader(const AsReader&) = delete;
    AsReader& operator=(const AsReader&) = delete;

private:
    std::filesystem::path file_;
};

enum class Engine { sqlite, postgres };
enum class Contents { schema, sample };

inline const std::string year = "2010-11";
/// Years whose rows a tabulation of `year` must pass over.
inline const std::string earlier_year = "2008-09", later_year = "2011-12";
inline std::unique_ptr<PostgresServer> shared_server;

/// A database of its own for each test, connected as `tran_orcl`.
class DatabaseTest : public testing::TestWithParam<Engine> {
protected:
    explicit DatabaseTest(Contents contents = Contents::schema);

    bool on_server() const { return GetParam() == Engine::postgres; }
    std::filesystem::path file(const std::string& name) const { return folder_.filePath(name.c_str()).toStdString(); }
    /// Another connection to the same database.
    sql::Transaction connection() const;

    /// These two commit. `add` writes rows of 2010-11 into Tavo2k_<table>, each given as a list of SQL values. Unless
    /// the database is the sample, it writes the same rows into the earlier year, and into the later one with every
    /// number but 0 (a functioning school, a changed record) 1 higher.
    void run(const std::string& statement);
    void add(const std::string& table, const std::string& columns, const Lines& rows);
    void add_blocks();
    /// Has the database refuse to `verb` the rows that meet the condition.
    void refuse(const std::string& verb, const std::string& table, const std::string& condition = "TRUE");
    void drop(const std::string& table);

    /// What another connection sees: each row's values between blanks, with "-" for null.
    Lines query(const std::string& select) const;
    std::string one(const std::string& select) const { return runtime::join(query(select), "; "); }
    Lines all_of(const std::string& table) const;

    /// Calls a tabulation, with the year if it takes one.
    static int call(const std::string& function, const std::string& of_year = year);
    std::unique_ptr<report::Report> retrieve(const std::string& definition, const Lines& arguments);

    std::string source;
    sql::Transaction tran;
    ScriptedUser user;

private:
    bool from_sample_;
    QTemporaryDir folder_;
};

/// The made-up district, with 60 schools in 3 blocks over 3 years.
class SampleTest : public DatabaseTest {
protected:
    SampleTest() : DatabaseTest(Contents::sample) {}
};

std::string line_of(const sql::Row& row);
/// The texts of a page, those of one height joined by "|" from left to right.
Lines text_lines(const report::Page& page);
std::string text_of_pdf(const std::filesystem::path& file);
/// The text that stands in a line holding every text of `row`, below each of `headings` in turn: the first heading is
/// the one nearest above that line, and each further one the one nearest below the heading before and within its
/// width, all in lines without figures; of such lines the one nearest below the last heading counts. Gives "" where
/// there is no such text, and "?" where there are several.
std::string under(const report::Page& page, const Lines& row, const Lines& headings);
/// A figure as the reports show it.
std::string thousands(long long number);

#define ON_BOTH_DATABASES(Suite)                                                         \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::Values(Engine::sqlite, Engine::postgres), \
                             [](const auto& info) { return info.param == Engine::sqlite ? "SQLite" : "PostgreSQL"; })
#define ON_SQLITE(Suite) \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::Values(Engine::sqlite), [](const auto&) { return "SQLite"; })
