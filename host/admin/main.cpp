/*
 * Turns a command line into one call of an `admin` function and an exit code. Building a Request
 * registers the subcommands, whose options write into its shared members; parsing then picks the
 * function to call and whether a missing database may be created. Only after a full parse does
 * `run` open the database, publish the transaction to the registry and call that function.
 * Complaints about usage are printed in `run`, while exceptions from the connection or the command
 * travel on to `main`, which prints them.
 */
#include <CLI/CLI.hpp>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <new>
#include <sstream>

#include "host/admin/commands.h"
#include "host/admin/reader.h"
#include "platform/runtime/registry.h"

namespace {

using IfMissing = sql::Transaction::IfMissing;

// A request for help also ends with 0. A command that returns false and one that throws both end
// with 1, and 2 means that the line did not parse, so no database was opened.
enum ExitCode { success = 0, failure = 1, wrong_usage = 2 };

/// An address that is given in the wrong place would come back in the complaint about it, password and all.
std::string without_addresses(std::string message, std::span<char*> words) {
    for (std::string word : words) {
        // Leaves the value of an option: "--out=x" becomes "x". Without a "=", `find` gives npos,
        // and npos + 1 wraps to 0, so nothing is erased and the word is looked at whole.
        if (word.starts_with("--")) word.erase(0, word.find('=') + 1);
        // A file that is there keeps its name, whatever that looks like.
        if (std::error_code ignored; !sql::may_be_an_address(word) || std::filesystem::exists(word, ignored)) continue;
        for (auto at = message.find(word); at != message.npos; at = message.find(word, at))
            message.replace(at, word.size(), "(address)");
    }
    return message;
}

/// What the command line asks for.
class Request {
public:
    // The options hold references to this object's members and the callbacks hold `this`, so a
    // Request must stay where it was built. The members declared after `app_` are already
    // initialised when this body runs, so the defaults that the help text captures are the real
    // ones.
    Request() {
        app_.require_subcommand(1);
        app_.footer("DB is the path of a database file, or a postgresql:// address.");
        add("init", "Create the tables, views and standard codes; safe to repeat", admin::init, IfMissing::create);
        add_sample();
        add("views", "Create or replace the reporting views", admin::create_views);
        add_call();
        add_compile();
        add_load();
        add_report();
    }

    int run(int argc, char** argv) {
        try {
            app_.parse(argc, argv);
        } catch (const CLI::ParseError& error) {
            std::ostringstream complaint;
            // Help goes to standard output and yields 0; complaints go to the buffer, so that
            // addresses can be taken out before anything is printed.
            const int code = app_.exit(error, std::cout, complaint);
            std::cerr << without_addresses(complaint.str(), {argv, argv + argc});
            return code == 0 ? success : wrong_usage;
        }
        std::error_code ignored;
        // Worked out before connecting, because afterwards the file would exist whoever made it.
        const bool makes_file = if_missing_ == IfMissing::create && !sql::is_server(database_) &&
                                !std::filesystem::exists(database_, ignored);
        sql::Transaction tran_orcl;
        // The registry keeps a pointer to this local object, so it serves only until `run`
        // returns.
        runtime::define("tran_orcl", &tran_orcl);
        tran_orcl.set_login(database_, "", "");
        // A database file that the command made and did not finish would pass for an empty district.
        const auto unmake = [&] {
            // A server's database, or a file that was there before, is never removed.
            if (!makes_file) return;
            tran_orcl.disconnect();
            for (const auto* suffix : {"", "-journal"}) std::filesystem::remove(database_ + suffix, ignored);
        };
        try {
            // Thrown inside the try block so that a file begun by a failed connection is removed
            // too.
            if (!tran_orcl.connect(if_missing_)) throw runtime::Error(tran_orcl.SQLErrText);
            // Returns before `unmake`, which is how a finished database file is kept.
            if (command_()) return success;
        } catch (...) {
            unmake();
            throw;
        }
        unmake();
        return failure;
    }

private:
    // Declares DB before the caller adds its own arguments, so it comes first on every
    // subcommand's line.
    CLI::App& add(const char* name, const char* description, const std::function<bool()>& command,
                  IfMissing if_missing = IfMissing::refuse) {
        auto& added = *app_.add_subcommand(name, description);
        added.add_option("DB", database_)->required();
        // Runs when parsing reaches this subcommand, long after `add` has returned, hence the
        // captured copies of its parameters.
        added.preparse_callback([=, this](std::size_t) {
            command_ = command;
            if_missing_ = if_missing;
        });
        return added;
    }

    void add_sample() {
        auto& command = add(
            "sample", "Do what init does, and write a made-up district",
            [this] { return admin::fill_with_sample(size_); }, IfMissing::create);
        command.add_option("--schools", size_.schools)
            ->check(CLI::Range(0, 99 * sample::most_schools_in_a_block))
            ->capture_default_str();
        command.add_option("--blocks", size_.blocks)->check(CLI::Range(1, 99))->capture_default_str();
        command.add_option("--years", size_.years)->check(CLI::Range(1, 50))->capture_default_str();
        command.add_option("--seed", size_.seed)->capture_default_str();
        // Runs once the subcommand's options are read, so the order of --schools and --blocks does
        // not matter. The range above admits what 99 blocks can hold; with --blocks 2 the limit is
        // twice `most_schools_in_a_block`. The error thrown is a ParseError, so `run` reports it
        // as wrong usage.
        command.callback([this] {
            if (size_.schools > size_.blocks * sample::most_schools_in_a_block)
                throw CLI::ValidationError("--schools", "so many need more blocks");
        });
    }

    void add_call() {
        auto& command = add("call", "Call a global function by its name", [this] { return admin::call(name_, year_); });
        command.add_option("FUNCTION", name_)->required();
        // Optional: when left out, `year_` stays empty and is passed on so.
        command.add_option("YEAR", year_);
    }

    void add_compile() {
        auto& command = add("compile", "Compile the school or the village data",
                            [this] { return admin::compile_year(name_ == "school", year_, recompile_); });
        // Admits just these two words, so the comparison with "school" above can take anything
        // else for the village data.
        command.add_option("LEVEL", name_)->required()->check(CLI::IsMember({"school", "village"}));
        command.add_option("YEAR", year_)->required();
        command.add_flag("--recompile", recompile_, "Treat every school of the year as changed");
        command.callback([this] {
            if (recompile_ && name_ != "school") throw CLI::ValidationError("--recompile", "is for school data only");
        });
    }

    void add_load() {
        auto& command = add("load", "Load CSV files into the input tables named like them, and compile every year",
                            [this] { return admin::load(arguments_); });
        // Takes one or more files, all those that follow DB.
        command.add_option("FILE", arguments_, "Named after its table, as Tavo2k_Block.csv is")->required();
    }

    void add_report() {
        auto& command = add("report", "Write a report to a .pdf, .psr, .csv or .xlsx file",
                            [this] { return admin::write_report(name_, arguments_, file_); });
        command.add_option("DEFINITION", name_)->required();
        command.add_option("ARGUMENT", arguments_,
                           "In the definition's order; a list has commas; an empty one is null");
        command.add_option("--out", file_)->required();
    }

    CLI::App app_{"Looks after a Tavo database without a display.", "tavo-admin"};
    std::function<bool()> command_;
    IfMissing if_missing_ = IfMissing::refuse;
    // Shared between subcommands, which is sound because exactly one is parsed: `name_` is a
    // function for call, a level for compile and a definition for report.
    std::string database_, name_, year_, file_;
    runtime::Names arguments_;
    sample::Size size_;
    bool recompile_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    // Left at its default, the signal would end the process before `unmake` or the handlers below
    // could run.
    std::signal(SIGXFSZ, SIG_IGN);  // a write beyond the file-size limit is to fail like one on a full disk
    try {
        return Request().run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Whatever the command had not finished is not saved: the database takes back an unfinished transaction.
        std::cerr << "tavo-admin: The computer had no more memory to give, so the command ended; what it had not "
                     "finished was not saved.\n";
        return failure;
    } catch (const std::exception& error) {
        // A message may carry a name that the user gave, such as the database's, in which a control character
        // would act on the terminal; its lines stay lines.
        auto lines = runtime::split(without_addresses(error.what(), {argv, argv + argc}), '\n');
        for (auto& line : lines) line = admin::shown(line);
        std::cerr << "tavo-admin: " << runtime::join(lines, "\n") << '\n';
        return failure;
    }
}
