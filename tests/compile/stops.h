#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <regex>

#include "compile/roads.h"
#include "tests/support/database_test.h"

/// Stops a compilation at each statement in turn, until one runs to its end. A stopped run says that the result tables
/// are as they were, so each of them and the run record must be as before it; the run that goes through must leave
/// each table wholly as a complete run does.
class Stops : public SampleTest, public compile::Display {
protected:
    struct Road {
        Lines tables;
        std::string process_id;
        /// Makes the next run change every table, and takes that back.
        Lines edit, undo;
        /// The arguments of tavo-admin after the database; none for a road that only the window takes, which a child
        /// of the test runs.
        Lines compile;
        std::function<bool(compile::Display&)> run;
    };

    explicit Stops(Road road) : road_(std::move(road)) {
        // A small district keeps the sweep short: one block, one year, five schools and three villages.
        for (const auto& statement :
             {"DELETE FROM Tavo2k_Block WHERE BlkCd <> '01'", "DELETE FROM Tavo2k_Master WHERE Ac_Year <> '2010-11'",
              "DELETE FROM Tavo2k_Master WHERE SchCode > '0100105'",
              "DELETE FROM Tavo2k_Vilmaster WHERE Ac_Year <> '2010-11' OR VilCode > '0100103'"})
            run(statement);
        for (const auto& table : road_.tables) run("DELETE FROM " + table + " WHERE Ac_Year <> '2010-11'");
    }

    void sweep(sql::Provoked how) {
        for (const auto& statement : road_.edit) run(statement);
        ASSERT_TRUE(compile_cleanly());
        const auto complete = contents();
        for (const auto& statement : road_.undo) run(statement);
        ASSERT_TRUE(compile_cleanly());
        const auto before = contents();
        for (std::size_t table = 0; table < road_.tables.size(); ++table)
            ASSERT_NE(before[table], complete[table]) << road_.tables[table] << " would not show a stop";
        for (const auto& statement : road_.edit) run(statement);

        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(fmt::format("statement {}", nth));
            const bool stopped = stop_at(nth, how);
            const auto now = contents();
            if (!stopped) {
                EXPECT_GT(nth, 20);
                EXPECT_TRUE(Lines(now.begin(), now.end() - 1) == Lines(complete.begin(), complete.end() - 1));
                break;
            }
            for (std::size_t table = 0; table < road_.tables.size(); ++table)
                ASSERT_TRUE(now[table] == before[table]) << road_.tables[table] << " is not as it was";
            EXPECT_EQ(now.back(), before.back()) << "the run record";
        }
    }

private:
    /// The older road's final box says "Over in".
    static constexpr auto over_in = " [Oo]ver in ";
    inline static const std::regex over{over_in};

    void set_status(const std::string&) override {}
    void add_step(const std::string&) override {}

    bool compile_cleanly() {
        const bool complete = road_.run(*this);
        user.take();
        return complete;
    }

    /// Whether the run was stopped. It must then say so.
    bool stop_at(int nth, sql::Provoked how) {
        if (how == sql::Provoked::kill && road_.compile.empty()) return killed_in_child(nth);
        if (how == sql::Provoked::kill) {
            setenv("TAVO_FAIL_STATEMENT", fmt::format("{}:kill", nth).c_str(), 1);
            Lines arguments{"compile", source};
            arguments.insert(arguments.end(), road_.compile.begin(), road_.compile.end());
            const auto outcome = admin(arguments);
            unsetenv("TAVO_FAIL_STATEMENT");
            EXPECT_TRUE(outcome.exit_code == 0 || outcome.exit_code == -1) << outcome.err;
            EXPECT_EQ(std::regex_search(outcome.err, over), outcome.exit_code == 0) << outcome.err;
            return outcome.exit_code != 0;
        }
        EXPECT_TRUE(tran.connect());
        sql::fail_statement(nth, how);
        std::optional<bool> complete;
        try {
            complete = road_.run(*this);
        } catch (const runtime::Error&) {
            // The checks ahead of the question, which change nothing, tell their failure by throwing.
        }
        const bool stopped = sql::statements_sent() >= nth;
        sql::fail_statement(0, how);
        const auto boxes = user.take();
        EXPECT_FALSE(tran.pending());
        if (!complete) return stopped;
        EXPECT_NE(*complete, stopped);
        EXPECT_THAT(boxes.back(), testing::ContainsRegex(stopped ? "is incomplete" : over_in));
        EXPECT_THAT(boxes, SizeIs(2)) << "a question and the final box";
        return stopped;
    }

    /// Whether the road, run by a child of this process on a connection of its own, was killed at the Nth statement.
    bool killed_in_child(int nth) {
        const auto child = fork();
        if (child == 0) {
            sql::Transaction own;  // the parent's stays untouched, and open
            own.ServerName = source;
            runtime::define("tran_orcl", &own);
            sql::fail_statement(nth, sql::Provoked::kill);
            std::_Exit(own.connect() && road_.run(*this) ? 0 : 1);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "the run failed otherwise";
        return killed;
    }

    /// Each table's rows, and last the run record.
    Lines contents() {
        Lines all;
        for (const auto& table : road_.tables)
            all.push_back(lines_of("SELECT * FROM " + table + " ORDER BY " + runtime::join(columns_of(table))));
        all.push_back(lines_of("SELECT * FROM Tavo2k_Process WHERE Process_Id = " + road_.process_id));
        return all;
    }

    std::string lines_of(const std::string& select) {
        const auto rows = reader_.rows(select);
        if (!rows) throw std::runtime_error(select + ": " + reader_.SQLErrText);
        std::string lines;
        for (const auto& row : *rows) lines += line_of(row) + "\n";
        return lines;
    }

    Lines columns_of(const std::string& table) {
        Lines names;
        for (const auto& name : reader_.open("SELECT * FROM " + table + " LIMIT 0").column_names())
            names.push_back(std::to_string(names.size() + 1));
        return names;
    }

    Road road_;
    sql::Transaction reader_ = connection();
};
