/*
 * Carries out the single steps of a compilation that prepare the input tables, total the districts
 * and record the run, each with a few statements over many rows. Changes to input rows go mainly
 * through update(), which writes only rows whose values would differ. ChkBit links the steps: 0 or
 * empty means not compiled, the copying of keys looks for such rows, and mark_compiled sets the
 * bit to 1. A step gives false as soon as one of its statements fails.
 */
#include "compile/phases.h"

#include <fmt/format.h>

#include <thread>

#include "platform/runtime/registry.h"

namespace compile {
namespace {

using namespace std::chrono_literals;
using runtime::join;
using runtime::names;
using runtime::tran_orcl;

/// A column and the expression it is to hold.
using Settings = std::vector<std::pair<std::string, std::string>>;

// IS DISTINCT FROM treats an empty value as a value: NULL against NULL is no difference and NULL
// against 5 is one, where <> would give NULL and pass the row over. At least one setting is
// needed.
std::string differs(const Settings& settings) {
    runtime::Names differences;
    for (const auto& [column, value] : settings)
        differences.push_back(fmt::format("t.{} IS DISTINCT FROM {}", column, value));
    return "(" + join(differences, " OR ") + ")";
}

// Whether update() joins each row with its school in the master table, which the settings and
// conditions can then use as `m`.
enum class With { itself, its_school };

constexpr auto its_school = "m.Ac_Year = t.Ac_Year AND m.SchCode = t.SchCode";

/// The table is `t` in the settings and in `rows`, and a row's school is `m`. On a server, the rows that somebody else
/// is writing, or has written since the statement began, are passed over.
bool update(const std::string& table, const Settings& settings, std::string_view rows, const sql::Row& values = {},
            With with = With::itself) {
    runtime::Names assignments;
    for (const auto& [column, value] : settings) assignments.push_back(fmt::format("{} = {}", column, value));
    // With the join, the first of the values must be the year, because the statement compares
    // m.Ac_Year with $1.
    const bool joined = with == With::its_school;
    return tran_orcl().give_way() &&
           tran_orcl().execute(
               fmt::format("UPDATE Tavo2k_{0} AS t SET {1} {2} WHERE {3} AND "
                           "/*postgres t.ctid = ANY (ARRAY (SELECT t.ctid FROM Tavo2k_{0} t {4} WHERE {3} AND */ "
                           "{5} AND {6} /*postgres FOR NO KEY UPDATE OF t SKIP LOCKED)) */",
                           table, join(assignments), joined ? "FROM Tavo2k_Master m" : "",
                           joined ? fmt::format("m.Ac_Year = $1 AND {}", its_school) : "TRUE",
                           joined ? ", Tavo2k_Master m" : "", rows, differs(settings)),
               values);
}

// An empty count is taken as 0: 3, empty, 1 and 0 rooms give 4.
Settings room_totals() {
    const auto kinds = names("Pucca Ppucca Kuccha Tent");
    return {{"ClRooms", join(kinds, " + ", "COALESCE(Cls{0}, 0)")},
            {"OthRoom", join(kinds, " + ", "COALESCE(Rooms{0}, 0)")}};
}

/// Plain sums: one missing group leaves the total missing.
Settings class_totals() {
    // Sixteen totals, such as C1_TotB = C1GB + C1CB + C1TB + C1OB.
    Settings totals;
    for (const auto& grade : names("C{1..8}"))
        for (const std::string sex : {"B", "G"})
            totals.emplace_back(grade + "_Tot" + sex, join(names(grade + "{G,C,T,O}" + sex), " + "));
    return totals;
}

// fill_missing_codes matches its captions and its counts to these by position, so the order has to
// stay the same there.
const auto codes = names("SchCat SchMgt RurUrb SchType");
const auto tables_with_copies = names("Teacher EnrolAge EnrolAge2 EnrCentXam Incentives Disability");

/// A row needs its copies when its school is marked as changed, and also when only the row itself is.
/// A check bit left empty, as by a loaded file without the column, means "not compiled" too.
constexpr auto changed = "t.Ac_Year = $1 AND (COALESCE(m.ChkBit, 0) = 0 OR COALESCE(t.ChkBit, 0) = 0)";

// Serves both the copying and the search for schools that still lack it, so the two agree on which
// columns are copies. Teacher rows get no SchType.
Settings key_copies(const std::string& table) {
    Settings copies;
    for (const auto& key : names("SchCat SchMgt RurUrb ClCode")) copies.emplace_back(key, "m." + key);
    if (table != "Teacher") copies.emplace_back("SchType", "m.SchType");
    return copies;
}

bool copy_keys_into(const std::string& table, const std::string& tyear) {
    auto settings = key_copies(table);
    if (table == "EnrCentXam") std::ranges::move(class_totals(), std::back_inserter(settings));
    // The bit is one of the settings, so a row whose copies are already right is still written
    // when its bit is 1 or empty.
    settings.emplace_back("ChkBit", "0");
    return update(table, settings, changed, {tyear}, With::its_school);
}

/// Selects the schools for which `wf_update_keys` still has work to do in a table; for the master table, in any.
std::string schools_behind(const std::string& table) {
    // A dependent table ends the recursion; the master table calls this once for each of them.
    if (table != "Master")
        return fmt::format("SELECT t.SchCode FROM Tavo2k_{} t, Tavo2k_Master m WHERE {} AND {} AND {}", table,
                           its_school, changed, differs(key_copies(table)));
    auto select =
        fmt::format("SELECT SchCode FROM Tavo2k_Master t WHERE Ac_Year = $1 AND COALESCE(ChkBit, 0) = 0 AND ({} OR {})",
                    join(codes, " OR ", "{0} IS NULL"), differs(room_totals()));
    // The same school may come up several times, which makes no difference inside the NOT IN that
    // uses this.
    for (const auto& dependent : tables_with_copies) select += " UNION ALL " + schools_behind(dependent);
    return select;
}

/// In all years, not only in the one being compiled.
bool fill_missing_codes(Display& display, const std::string& tyear) {
    constexpr const char* captions[] = {"Category", "Management", "Rural/Urban", "School Type"};
    // COUNT(*) takes in each row and COUNT of a column only the filled ones, so the difference is
    // the number missing: 10 rows with 8 filled give 2. Such a query gives a row even when nothing
    // matches, so no row means that it failed.
    const auto missing =
        tran_orcl().select(fmt::format("SELECT {} FROM Tavo2k_Master WHERE {}",
                                       join(codes, ", ", "COUNT(*) - COUNT({0})"), join(codes, " OR ", "{0} IS NULL")));
    if (!missing) return false;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (missing->at(i) == 0) continue;
        display.set_status(fmt::format("Updating {} Key data for Year : {}", captions[i], tyear));
        if (!update("Master", {{codes[i], "9"}}, codes[i] + " IS NULL")) return false;
    }
    return true;
}

/// Shows "... N of M ..." for schools that are dealt with many at a time.
class SchoolCount {
public:
    // Keeps references to the display and the year, which have to outlive the count.
    SchoolCount(Display& display, const char* doing, const std::string& tyear)
        : display_(display), doing_(doing), tyear_(tyear) {}

    // Has to come before show(). It can be called again for fresh numbers, as wf_update_checkbit
    // does after each try.
    bool read() {
        const auto counts = tran_orcl().select(
            "SELECT COUNT(*), COUNT(*) FILTER (WHERE COALESCE(ChkBit, 0) = 0) FROM Tavo2k_Master WHERE Ac_Year = $1",
            {tyear_});
        if (!counts) return false;
        totsch = counts->at(0).integer();
        tchkbit = counts->at(1).integer();
        return true;
    }

    // Shows nothing for 0, so a year without schools leaves the status as it was.
    void show(std::int64_t schleftcnt) const {
        if (schleftcnt > 0)
            display_.set_status(fmt::format("{} {} of {} for Year : {}", doing_, schleftcnt, totsch, tyear_));
    }

    std::int64_t totsch = 0;
    std::int64_t tchkbit = 0;  ///< those marked as changed

private:
    Display& display_;
    const char* doing_;
    const std::string& tyear_;
};

// Works on its own copy of the count, so a caller that needs the new numbers has to read them
// again.
bool in_one_stride(SchoolCount count, const std::function<bool()>& work) {
    if (!count.read()) return false;
    count.show(std::min<std::int64_t>(1, count.totsch));
    if (!work()) return false;
    count.show(count.totsch);
    return true;
}

// Replaces the district's rows, those with BlkCd '00', by sums over the rows of its blocks. The
// texts go into the statement as they are: mgtid is a column or a constant, and also_grouped_by
// brings its own leading comma.
bool total_managements(const std::string& tyear, const char* district_rows, const char* mgtid,
                       const char* also_grouped_by) {
    const auto categories = names("Cat{1..5,9}");
    return tran_orcl().execute(fmt::format("DELETE FROM Tavo2kR_RepByMgtCat WHERE Ac_Year = $1 AND {}", district_rows),
                               {tyear}) &&
           tran_orcl().execute(
               fmt::format("INSERT INTO Tavo2kR_RepByMgtCat (Ac_Year, BlkCd, MgtId, RepId, SeqId, {}) "
                           "SELECT Ac_Year, '00', {}, RepId, SeqId, {} FROM Tavo2kR_RepByMgtCat "
                           "WHERE Ac_Year = $1 AND BlkCd <> '00' GROUP BY Ac_Year, RepId, SeqId{}",
                           join(categories), mgtid, join(categories, ", ", "SUM({0})"), also_grouped_by),
               {tyear});
}

}  // namespace

bool wf_update_checkbit(Display& display, const std::string& tyear) {
    display.set_status("Updating data for Year : " + tyear);
    // A school that was passed over would never be copied, so this waits for it, while holding no other.
    const auto deadline = std::chrono::steady_clock::now() + sql::lock_patience;
    // Another try writes only the schools whose bit is not yet 0, since update() leaves out rows
    // that already hold the value.
    for (SchoolCount count(display, "Updating School (Bit)", tyear);; std::this_thread::sleep_for(20ms)) {
        if (!in_one_stride(count,
                           [&] {
                               return update("Master", {{"ChkBit", "0"}}, "Ac_Year = $1", {tyear});
                           }) ||
            !count.read())
            return false;
        // The count takes in bits that are 0 or empty, so equal numbers mean that no school was
        // passed over.
        if (count.tchkbit == count.totsch) return true;
        if (std::chrono::steady_clock::now() > deadline) throw runtime::Error("Another user keeps a school locked.");
        // Lets go of the schools locked in this try before the loop sleeps.
        if (!tran_orcl().commit()) return false;
    }
}

bool wf_update_keys(Display& display, const std::string& tyear) {
    SchoolCount count(display, "Veryfing school", tyear);
    if (!count.read()) return false;
    if (count.tchkbit > 0) {
        display.set_status("Veryfing data for Year : " + tyear);
        // Has to come before the copying below, which would otherwise carry empty codes into the
        // other tables.
        if (!fill_missing_codes(display, tyear)) return false;
        count.show(1);
        if (!update("Master", room_totals(), "Ac_Year = $1 AND COALESCE(ChkBit, 0) = 0", {tyear})) return false;
    }
    // Runs even when no school is marked, because a single row in one of these tables may be.
    for (int done = 0; const auto& table : tables_with_copies) {
        if (!copy_keys_into(table, tyear)) return false;
        // Multiplies before dividing: 120 marked schools and six tables show 20, 40 and so on up
        // to 120.
        count.show(count.tchkbit * ++done / std::ssize(tables_with_copies));
    }
    return true;
}

bool wf_update_enrolment(Display& display, const std::string& tyear) {
    display.set_status("Veryfing data for Year : " + tyear);
    return in_one_stride({display, "Veryfing enrolment", tyear}, [&] {
        // Looks at no check bit, unlike copy_keys_into: all rows of the year whose school is in
        // the master table are totalled.
        return update("EnrCentXam", class_totals(),
                      "Ac_Year = $1 AND SchCode IN (SELECT SchCode FROM Tavo2k_Master WHERE Ac_Year = $1)", {tyear});
    });
}

bool add_up_rooms_of_all_years() {
    return update("Master", room_totals(), "TRUE");
}

// 1 becomes 4 and 2 becomes 5. Other values are left alone, so a second run changes nothing.
bool recode_primary_limit() {
    return tran_orcl().execute(
        "UPDATE Tavo2k_District SET PrLimit = CASE PrLimit WHEN 1 THEN 4 ELSE 5 END WHERE PrLimit IN (1, 2)");
}

bool total_each_management(const std::string& tyear) {
    return total_managements(tyear, "BlkCd = '00'", "MgtId", ", MgtId");
}

// Has to run after total_each_management, which deletes all the district's rows, this one with
// MgtId 0 among them.
bool total_all_managements(const std::string& tyear) {
    return total_managements(tyear, "BlkCd = '00' AND MgtId = 0", "0", "");
}

// With up_to_date_rows, the rows of a school that still has work to do keep their bit and are
// found by the next run. Population is marked by year alone.
bool mark_compiled(const std::string& table, const std::string& tyear, Marking marking) {
    std::string rows = "Ac_Year = $1";
    // Checked in the very statement that marks, which leaves no moment for an edit to slip in between.
    if (marking == Marking::up_to_date_rows && table != "Population")
        rows += " AND SchCode NOT IN (" + schools_behind(table) + ")";
    return update(table, {{"ChkBit", "1"}}, rows, {tyear});
}

// UNION without ALL drops repeats, so a school marked in three tables counts once.
std::int64_t schools_marked_as_changed(const std::string& tyear) {
    auto tables = tables_with_copies;
    tables.emplace_back("Master");
    const auto select =
        join(tables, " UNION ", "SELECT SchCode FROM Tavo2k_{0} WHERE Ac_Year = $1 AND COALESCE(ChkBit, 0) = 0");
    return std::ssize(runtime::rows_of(select, {tyear}));
}

// Keeps one row for a process and year: a later run replaces the date and sets Data_Modified back
// to 0.
bool write_run_record(Process process, const std::string& tyear) {
    const auto p_date = tran_orcl().now();
    return p_date && tran_orcl().execute(
                         "INSERT INTO Tavo2k_Process (Process_Id, Ac_Year, Process_Date, Data_Modified) "
                         "VALUES ($1, $2, $3, 0) ON CONFLICT (Process_Id, Ac_Year) "
                         "DO UPDATE SET Process_Date = excluded.Process_Date, Data_Modified = 0",
                         {static_cast<int>(process), tyear, *p_date});
}

}  // namespace compile
