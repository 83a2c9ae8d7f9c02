/*
 * Runs the administrator's commands on the connection that tran_orcl() gives: making the schema
 * and views, filling in a sample, calling a library function by name, compiling a year and writing
 * a report. Library functions are found by name at run time, so a command loads their library
 * before it calls them. What they say in boxes goes through a Terminal to standard error, while
 * compilation steps go to standard output. A command that cannot go on throws an Error with the
 * reason, and otherwise returns whether its work succeeded.
 */
#include "host/admin/commands.h"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>

#include "compile/roads.h"
#include "compile/schema/schema.h"
#include "host/admin/reader.h"
#include "host/libraries.h"
#include "platform/report/report.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/user.h"

namespace admin {
namespace {

using compile::require_year_code;
using runtime::Answer;
using runtime::Error;
using runtime::tran_orcl;

/// Writes boxes to standard error, and gives every question the same answer.
class Terminal final : public runtime::User {
public:
    explicit Terminal(Answer answer) : answer_(answer) {}

    /// Whether an error has been told.
    bool told = false;

    Answer show(const runtime::Box& box) override {
        // Once set it stays set, so a later box that is no error does not hide an earlier one.
        told = told || box.is_error;
        std::cerr << box.title << ": " << box.text;
        if (box.is_question) std::cerr << (answer_ == Answer::yes ? " Yes" : " No");
        std::cerr << '\n';
        return answer_;
    }

private:
    Answer answer_;
};

// Each step is flushed as it is printed, so progress shows during a long compilation even where
// the output is piped. Status texts are dropped.
class PrintedSteps final : public compile::Display {
    void set_status(const std::string&) override {}
    void add_step(const std::string& line) override { std::cout << line << std::endl; }
};

// `done` must come from work on tran_orcl(), since the message is read from that transaction and
// no other.
void require(bool done) {
    if (!done) throw Error(tran_orcl().SQLErrText);
}

/// For functions that test none of their statements.
void commit_unless_failed(const std::function<void()>& work) {
    // A failure left from earlier work would otherwise be taken for one of `work`. Where a
    // statement of `work` fails, the throw comes before the commit.
    tran_orcl().forget_failure();
    work();
    if (const auto& failure = tran_orcl().first_failure()) throw Error(failure->what());
    require(tran_orcl().commit());
}

/// A school report card takes its captions from the settings of its year, as it does in the window.
void caption_if_card(const std::string& definition, report::Report& report) {
    // The first argument must be the list of schools and the last the year, as the two std::get
    // calls below take them so. With three schools asked for and two rows, the message is "Only 2
    // of 3 schools got a card.", and the two are still captioned.
    const auto name = runtime::lower(definition);
    if (!name.starts_with("dw_rpt_schrepcrd_")) return;
    const auto asked_for = std::ssize(std::get<runtime::Names>(report.arguments().front()));
    if (report.row_count() < asked_for)
        std::cerr << "Only " << report.row_count() << " of " << asked_for << " schools got a card.\n";
    const auto year = std::get<sql::Value>(report.arguments().back()).text();
    runtime::call<void(report::Report&, const std::string&, const std::string&)>("f_caption_card", report, name, year);
}

// Only `definition` is put in small letters, so the names in the registered lists must be in small
// letters already.
bool is_listed(const char* list, const std::string& definition) {
    return std::ranges::count(runtime::require<runtime::Names>(list, "list of reports"), runtime::lower(definition)) >
           0;
}

bool is_result_table(const std::string& definition) {
    return is_listed("school_tables", definition) || is_listed("village_tables", definition);
}

/// As the report window says it.
std::string why_no_results(const std::string& definition, const std::string& tyear) {
    // Callers first make sure of is_result_table, so a definition that is not among the school
    // tables is a village table.
    const auto compiled = is_listed("school_tables", definition)
                              ? "SELECT 1 FROM Tavo2k_Process WHERE Process_Id = 1 AND Ac_Year = $1"
                              : "SELECT 1 FROM Tavo2kR_Vilsummary WHERE Ac_Year = $1";
    if (!tyear.empty() && !runtime::rows_of(compiled, {tyear}).empty())
        return "There are no results for this choice. If the last compilation was incomplete, run it again.";
    // A year that no record holds can be compiled to no avail.
    const auto [list, what] = is_listed("school_tables", definition) ? std::pair{"Tavo2k_Master", "school"}
                                                                     : std::pair{"Tavo2k_Vilmaster", "village"};
    if (!tyear.empty() &&
        runtime::rows_of(fmt::format("SELECT 1 FROM {} WHERE Ac_Year = $1 LIMIT 1", list), {tyear}).empty())
        return fmt::format("There are no results for this choice. {} holds no {} of {}.", list, what, tyear);
    // Reached when no year was given, or when the list has records of the year but no compiled
    // result was found.
    return "There are no results for this choice. " + (tyear.empty() ? "The data have" : "The year " + tyear + " has") +
           " not been compiled yet.";
}

/// Throws where a report without rows was asked for a block or for schools that no list holds, for the year.
void require_listed(const report::Definition& definition, const runtime::Names& arguments, const std::string& tyear) {
    for (std::size_t i = 0; i < definition.arguments.size() && i < arguments.size(); ++i) {
        const auto& [name, type] = definition.arguments[i];
        // An empty block is passed over, not looked up.
        if (name == "TBlk" && !arguments[i].empty() &&
            runtime::rows_of("SELECT 1 FROM Tavo2k_Block WHERE BlkCd = $1", {arguments[i]}).empty())
            throw Error("Tavo2k_Block lists no block " + shown(arguments[i]) + ", so there are no results for it.");
        if (name != "TSchCd" && name != "TSchCds") continue;
        const auto schools = runtime::split(arguments[i], ',');
        // One school held in that year is enough to pass; it throws only where none of those asked
        // for is found.
        if (std::ranges::none_of(schools, [&](const std::string& school) {
                return !runtime::rows_of("SELECT 1 FROM Tavo2k_Master WHERE SchCode = $1 AND Ac_Year = $2",
                                         {school, tyear})
                            .empty();
            }))
            throw Error(fmt::format("Tavo2k_Master holds no school {} in {}, so nothing was written.",
                                    shown(runtime::join(schools, ", ")), tyear));
    }
}

// Looking the name up first lets an unknown one be answered with the names that do exist.
report::Definition definition_or_list(const std::string& name) {
    if (runtime::find<report::DefinitionMaker>(name)) return report::definition_named(name);
    throw Error("There is no report \"" + name + "\". These are: " + runtime::join(report::definition_names()) + ".");
}

}  // namespace

// The tables, the codes and the views are committed together, so that a failure leaves none of them.
bool init() {
    require(compile::create_schema(tran_orcl()));
    return create_views();
}

bool fill_with_sample(const sample::Size& size) {
    auto& tran = tran_orcl();
    require(compile::create_schema(tran));
    // The tables must exist before this query, hence create_schema first. A row in either table
    // stops the command before anything is committed.
    if (!runtime::rows_of("SELECT 1 FROM Tavo2k_Master UNION ALL SELECT 1 FROM Tavo2k_School LIMIT 1").empty())
        throw Error("The database already holds schools; nothing was changed.");
    sample::write_district(tran, size);
    // Run after the rows are written, so that the query planner's statistics describe them.
    require(tran.execute_immediate("ANALYZE"));
    return create_views();
}

bool create_views() {
    const Terminal terminal(Answer::no);
    runtime::load_library("tavo2rfn");
    require(tran_orcl().begin());  // so that the views are replaced all together or not at all
    commit_unless_failed([] {
        runtime::call<void()>("f_create_views2009");
        runtime::call<void()>("f_create_views_enrolage");
    });
    return true;
}

bool call(const std::string& function, const std::string& year) {
    Terminal terminal(Answer::no);  // never go on with a row missing
    host::load_libraries();
    tran_orcl().forget_failure();
    // A missing right or a lost connection is left for the compilation's last box to tell, and here that is ours.
    const auto told = [&](int result) {
        // A result of 1 is success. Any other returns false if a box has already told an error,
        // and throws if none has, so that no failure passes in silence.
        if (result == 1 || terminal.told) return result == 1;
        const auto& failure = tran_orcl().first_failure();
        throw Error(failure ? failure->what() : function + " failed without saying why.");
    };
    // The signature under which the function is registered decides how it is run: with a year,
    // which is then required; without one, returning a result; or returning nothing, where
    // failures are looked for and the commit is made here.
    if (const auto* of_one_year = runtime::find<std::function<int(const std::string&)>>(function)) {
        require_year_code(year);
        return told((*of_one_year)(year));
    }
    if (!year.empty()) require_year_code(year);
    if (const auto* of_all_years = runtime::find<std::function<int()>>(function)) return told((*of_all_years)());
    commit_unless_failed([&] { runtime::call<void()>(function); });
    return true;
}

bool compile_year(bool schools, const std::string& year, bool recompile) {
    require(compile::has_schema(tran_orcl()));
    // Questions get yes here, whereas call() answers no.
    const Terminal terminal(Answer::yes);
    PrintedSteps steps;
    runtime::load_library(schools ? "tavo2rfn" : "vilrfn");
    return schools ? compile::school_road(steps, year, recompile) : compile::village_road(steps, year);
}

bool write_report(const std::string& definition, const runtime::Names& arguments, const std::string& file) {
    host::load_libraries();
    require(compile::has_schema(tran_orcl()));
    report::Report report(definition_or_list(definition));
    const auto parsed = report::parse_arguments(report.definition(), arguments);
    std::string tyear;
    // `i` keeps the arguments in step with the parameters. Each year is checked, but the first
    // alone becomes `tyear`, which the messages about missing results use. CYear also ends in
    // "Year", so it passes both checks.
    for (std::size_t i = 0; const auto& parameter : report.definition().arguments) {
        if (parameter.name.ends_with("Year")) require_year_code(arguments[i]);
        if (parameter.name.ends_with("Year") && tyear.empty()) tyear = arguments[i];
        if (parameter.name == "CYear") compile::require_year(arguments[i]);  // the other year would give it a row
        ++i;
    }
    if (report.retrieve(tran_orcl(), parsed) == 0) {
        // The narrower reason comes first: an unknown block or school throws here, and only
        // otherwise is the year looked into.
        require_listed(report.definition(), arguments, tyear);
        throw Error(is_result_table(definition) ? why_no_results(definition, tyear)
                                                : "The report has no rows for this choice; nothing was written.");
    }
    // Captions must be in place before the export below writes the report out.
    caption_if_card(definition, report);

    runtime::load_library("tavoexport");
    runtime::call<void(const report::Report&, const std::string&)>("f_export", report, file);
    return true;
}

}  // namespace admin
