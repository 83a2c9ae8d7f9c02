/*
 * Measures school and village compilation on SQLite against a floor of bare reads and writes, and
 * then on a PostgreSQL server against SQLite. Each timed compilation starts from a fresh copy of a
 * district, so that no run finds the results of another, while a floor needs the copy that the run
 * before it has compiled. Timed compilations are tavo-admin processes; the statements are counted
 * in this process, through the transaction's trace.
 */
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include "bench/bench.h"
#include "compile/roads.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/user.h"

namespace bench {
namespace {

using runtime::join;
using runtime::names;

/// The least that a compilation must do: read its input once, and write as many rows as it leaves.
struct Floor {
    // Whole SELECT statements, whose rows are read and dropped.
    Lines scans;
    // Names without the Tavo2kR_ in front, which seconds_of_floor adds.
    Lines results;
};

// The columns are in the shorthand of runtime::names, where C{1..8}_Rep_B stands for eight of
// them.
std::string scan(const char* columns, const char* rows) {
    return fmt::format("SELECT {} FROM {}", join(names(columns)), rows);
}

// The first three scans take in all years, the other three only the one that is compiled.
Floor school_floor() {
    return {{scan("Ac_Year SchCode SchCat WorkDays NoInspect", "Tavo2k_Master"),
             scan("Ac_Year SchCode SchCat C1_8Tot PrSec UPrSec", "Tavo2kV_ClsEnr"),
             scan("Ac_Year SchCode SchCat C{1..8}{G,C,T,O}{B,G}", "Tavo2k_EnrCentXam"),
             scan("SchCode BlkCd SchMgt RurUrb SchType ClCode ChkBit YearEstd Bld{Pucca,PPucca,Kuccha,Tent,Status} "
                  "{Cls,Rooms}{Pucca,Ppucca,Kuccha,Tent} Cl{Rooms,Good,Minor,Major} BookBank PGround "
                  "Num{BBoard,Almirah,Box,BkInLib} "
                  "ElectricYN BoundWall Water Toilet{C,G} MedCheck RampsYn TotComp",
                  "Tavo2k_Master WHERE Ac_Year = '2010-11'"),
             scan("SchCode SlNo SchMgt SchCat Sex Caste Category ClsTaught QualAcad QualProf Dob",
                  "Tavo2k_Teacher WHERE Ac_Year = '2010-11'"),
             scan("SchCode SchCat C{1..8}_Rep_B", "Tavo2kV_EnrolAge2 WHERE Ac_Year = '2010-11'")},
            names("RepByMgtCat SchByEquip SchByEnr SchByCat EnrByCat SelIndicator TchProf TchPProf TchByAgeGrp")};
}

Floor village_floor() {
    return {{scan("*", "Tavo2k_Vilmaster"), scan("*", "Tavo2k_Vilinst"), scan("*", "Tavo2k_Vilnfe"),
             scan("*", "Tavo2k_Vilppf"), scan("*", "Tavo2k_Vilhhld WHERE HHld_YN = 1"),
             scan("*", "Tavo2k_Population WHERE CodeId = 2")},
            names("Vilsummary VilNfe VilNfebyblk Vilppf")};
}

/// Straight on SQLite's own client, with the program's settings, on a database that has been compiled.
double seconds_of_floor(const std::string& file, const Floor& floor) {
    sqlite3* database = nullptr;
    sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const auto run = [&](const std::string& statement) {
        sqlite3_stmt* prepared = nullptr;
        sqlite3_prepare_v2(database, statement.c_str(), -1, &prepared, nullptr);
        // Touches each value of each row, so that the scan does not stop at finding the rows.
        while (sqlite3_step(prepared) == SQLITE_ROW)
            for (int column = sqlite3_column_count(prepared); column-- > 0;)
                sqlite3_value_type(sqlite3_column_value(prepared, column));
        // Finalizing returns the error of a failed last step, and a statement that could not be
        // prepared is null, so one check covers both.
        if (!prepared || sqlite3_finalize(prepared) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(database));
    };
    // The settings come before the temporary tables, because SQLite drops those when temp_store
    // changes. A negative cache_size counts in KiB, so -65536 is 64 MiB.
    for (const auto& setting : names("synchronous=EXTRA temp_store=MEMORY cache_size=-65536 mmap_size=2000000000"))
        run("PRAGMA " + setting);
    // The rows to write are set aside in memory before the clock starts, so that working them out
    // is not part of the floor.
    for (const auto& table : floor.results)
        run(fmt::format("CREATE TEMP TABLE {0} AS SELECT * FROM Tavo2kR_{0}", table));

    const double seconds = seconds_of([&] {
        for (const auto& select : floor.scans) run(select);
        // One transaction around all the tables, so that the floor pays for one commit and not for
        // one a statement.
        run("BEGIN");
        for (const auto& table : floor.results) {
            run("DELETE FROM Tavo2kR_" + table);
            // The bare name finds the temporary table: RepByMgtCat is copied back into
            // Tavo2kR_RepByMgtCat.
            run(fmt::format("INSERT INTO Tavo2kR_{0} SELECT * FROM {0}", table));
        }
        run("COMMIT");
    });
    sqlite3_close(database);
    return seconds;
}

/// Statements sent during a first school compilation. Each takes the same few round trips, however many rows it has.
int statements_on(const std::string& address) {
    // Answers yes to each question and shows nothing, so that the compilation runs through with
    // nobody there.
    struct Silent final : runtime::User, compile::Display {
        runtime::Answer show(const runtime::Box&) override { return runtime::Answer::yes; }
        void set_status(const std::string&) override {}
        void add_step(const std::string&) override {}
    } silent;
    sql::Transaction tran;
    runtime::define("tran_orcl", &tran);
    tran.ServerName = address;
    int statements = 0;
    // Set before connecting, so that whatever connect() sends through the trace counts for both
    // districts alike.
    tran.trace = [&](std::string&) { ++statements; };
    if (!tran.connect() || !compile::school_road(silent, year, false))
        throw std::runtime_error("The compilation failed.");
    return statements;
}

/// Either compilation on the server, each round beside the same on SQLite.
void measure_on_server(const std::function<double()>& school_on_sqlite,
                       const std::function<double()>& village_on_sqlite) {
    const PostgresServer server(Lines{});  // with the settings that it comes with
    for (const auto& [name, schools] : {std::pair<std::string, int>{"large", 10'000}, {"small", 1'000}}) {
        server.run("CREATE DATABASE " + name);
        make_district(server.address(name), schools);
    }
    // PostgreSQL neither drops a database nor clones one while another session is connected to it,
    // so no connection to the copy or to its template may be left open when this is called.
    const auto fresh_copy = [&](const std::string& of) {
        server.run("DROP DATABASE IF EXISTS copy");
        server.run("CREATE DATABASE copy STRATEGY FILE_COPY TEMPLATE " + of);
        return server.address("copy");
    };
    for (const auto& [level, what, on_sqlite] :
         {std::tuple{"school", "School compilation on PostgreSQL", school_on_sqlite},
          {"village", "Village compilation on PostgreSQL", village_on_sqlite}}) {
        const auto on_server = [&, level = level] {
            // The copy is made while the arguments are built, before cost_of starts its clock.
            return cost_of({"compile", fresh_copy("large"), level, year}).seconds;
        };
        const auto seconds = by_turns({on_server, on_sqlite});
        show_ratio(what, seconds[0], "SQLite", seconds[1], 3);
    }
    // The count for the small district becomes the limit for the large one, so even one statement
    // more is a miss.
    const int for_few = statements_on(fresh_copy("small"));
    show_figure("Statements for 10,000 schools", statements_on(fresh_copy("large")),
                "(the limit is the count for 1,000)", for_few);
}

}  // namespace

void measure_compilation(const Districts& districts) {
    const auto copy = districts.scratch + "/copy.db";
    double megabytes = 0;
    // The returned function keeps a reference to the district's name, so it must be given a string
    // that lives on, such as a member of Districts, and not a temporary.
    const auto first_run = [&](const std::string& district, const char* level) {
        return [&, level] {
            std::filesystem::copy_file(district, copy, std::filesystem::copy_options::overwrite_existing);
            // Without this, the system might still be writing out the copied file during the timed
            // run, which would be charged for it.
            sync();
            const auto cost = cost_of({"compile", copy, level, year});
            megabytes = std::max(megabytes, cost.megabytes);
            return cost.seconds;
        };
    };
    // The floor reads and writes the copy that the compilation before it has left.
    const auto floor = [&](Floor work) { return [&, work] { return seconds_of_floor(copy, work); }; };

    // The order matters: the floor has to follow the large district's run, since the third work
    // overwrites the copy with the small district.
    const auto school =
        by_turns({first_run(districts.large, "school"), floor(school_floor()), first_run(districts.small, "school")});
    show_ratio("School compilation on SQLite", school[0], "its floor", school[1], 2.5);
    const auto village = by_turns({first_run(districts.large, "village"), floor(village_floor())});
    show_ratio("Village compilation on SQLite", village[0], "its floor", village[1], 2.5);
    // Ten times the schools may take at most ten times as long; index 2 is the small district's
    // run.
    show_ratio("Compiling 10,000 schools", school[0], "1,000 schools", school[2], 10);
    show_figure("Memory while compiling", megabytes, "MB, the database's cache included", 100);
    // Runs the same SQLite works again as yardsticks for the server; the memory figure is already
    // shown, so these runs are not in it.
    measure_on_server(first_run(districts.large, "school"), first_run(districts.large, "village"));
}

}  // namespace bench
