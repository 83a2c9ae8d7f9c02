#include "compile/phases.h"

#include <fmt/format.h>

#include "platform/runtime/registry.h"

namespace compile {
namespace {

using runtime::join;
using runtime::names;
using runtime::tran_orcl;

/// A column and the expression it is to hold.
using Settings = std::vector<std::pair<std::string, std::string>>;

/// The table is `t` in the settings and in `rest`, which holds any FROM clause and the WHERE clause.
bool update(const std::string& table, const Settings& settings, std::string_view rest, const sql::Row& values = {}) {
    runtime::Names assignments, differences;
    for (const auto& [column, value] : settings) {
        assignments.push_back(fmt::format("{} = {}", column, value));
        differences.push_back(fmt::format("t.{} IS DISTINCT FROM {}", column, value));
    }
    return tran_orcl().execute(fmt::format("UPDATE Tavo2k_{} AS t SET {} {} AND ({})", table, join(assignments), rest,
                                           join(differences, " OR ")),
                               values);
}

Settings room_totals() {
    const auto kinds = names("Pucca Ppucca Kuccha Tent");
    return {{"ClRooms", join(kinds, " + ", "COALESCE(Cls{0}, 0)")},
            {"OthRoom", join(kinds, " + ", "COALESCE(Rooms{0}, 0)")}};
}

/// Plain sums: one missing group leaves the total missing.
Settings class_totals() {
    Settings totals;
    for (const auto& grade : names("C{1..8}"))
        for (const std::string sex : {"B", "G"})
            totals.emplace_back(grade + "_Tot" + sex, join(names(grade + "{G,C,T,O}" + sex), " + "));
    return totals;
}

bool copy_keys_into(const std::string& table, const std::string& tyear) {
    auto settings = table == "EnrCentXam" ? class_totals() : Settings();
    for (const auto& key : names("SchCat SchMgt RurUrb ClCode")) settings.emplace_back(key, "m." + key);
    if (table != "Teacher") settings.emplace_back("SchType", "m.SchType");
    settings.emplace_back("ChkBit", "0");
    return update(
        table, settings,
        "FROM Tavo2k_Master m WHERE m.Ac_Year = $1 AND m.ChkBit = 0 AND t.Ac_Year = $1 AND t.SchCode = m.SchCode",
        {tyear});
}

/// In all years, not only in the one being compiled.
bool fill_missing_codes(Display& display, const std::string& tyear) {
    const auto columns = names("SchCat SchMgt RurUrb SchType");
    constexpr const char* captions[] = {"Category", "Management", "Rural/Urban", "School Type"};
    const auto missing = tran_orcl().select(fmt::format("SELECT {} FROM Tavo2k_Master WHERE {}",
                                                        join(columns, ", ", "COUNT(*) - COUNT({0})"),
                                                        join(columns, " OR ", "{0} IS NULL")));
    if (!missing) return false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (missing->at(i) == 0) continue;
        display.set_status(fmt::format("Updating {} Key data for Year : {}", captions[i], tyear));
        if (!tran_orcl().execute(fmt::format("UPDATE Tavo2k_Master SET {0} = 9 WHERE {0} IS NULL", columns[i])))
            return false;
    }
    return true;
}

/// Shows "... N of M ..." for schools that are dealt with many at a time.
class SchoolCount {
public:
    SchoolCount(Display& display, const char* doing, const std::string& tyear)
        : display_(display), doing_(doing), tyear_(tyear) {}

    bool read() {
        const auto counts = tran_orcl().select(
            "SELECT COUNT(*), COUNT(*) FILTER (WHERE ChkBit = 0) FROM Tavo2k_Master WHERE Ac_Year = $1", {tyear_});
        if (!counts) return false;
        totsch = counts->at(0).integer();
        tchkbit = counts->at(1).integer();
        return true;
    }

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

bool in_one_stride(SchoolCount count, const std::function<bool()>& work) {
    if (!count.read()) return false;
    count.show(std::min<std::int64_t>(1, count.totsch));
    if (!work()) return false;
    count.show(count.totsch);
    return true;
}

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
    return in_one_stride({display, "Updating School (Bit)", tyear}, [&] {
        return update("Master", {{"ChkBit", "0"}}, "WHERE Ac_Year = $1", {tyear});
    });
}

bool wf_update_keys(Display& display, const std::string& tyear) {
    SchoolCount count(display, "Veryfing school", tyear);
    if (!count.read()) return false;
    if (count.tchkbit == 0) return true;

    display.set_status("Veryfing data for Year : " + tyear);
    if (!fill_missing_codes(display, tyear)) return false;
    count.show(1);
    return copy_keys_of_changed_schools(tyear, [&](int done, int all) { count.show(count.tchkbit * done / all); });
}

bool copy_keys_of_changed_schools(const std::string& tyear, const std::function<void(int, int)>& on_table) {
    if (!update("Master", room_totals(), "WHERE Ac_Year = $1 AND ChkBit = 0", {tyear})) return false;
    const auto tables = names("Teacher EnrolAge EnrolAge2 EnrCentXam Incentives Disability");
    for (int done = 0; const auto& table : tables) {
        if (!copy_keys_into(table, tyear)) return false;
        if (on_table) on_table(++done, static_cast<int>(tables.size()));
    }
    return true;
}

bool wf_update_enrolment(Display& display, const std::string& tyear) {
    display.set_status("Veryfing data for Year : " + tyear);
    return in_one_stride({display, "Veryfing enrolment", tyear}, [&] {
        return update("EnrCentXam", class_totals(),
                      "WHERE Ac_Year = $1 AND SchCode IN (SELECT SchCode FROM Tavo2k_Master WHERE Ac_Year = $1)",
                      {tyear});
    });
}

bool add_up_rooms_of_all_years() {
    return update("Master", room_totals(), "WHERE TRUE");
}

bool recode_primary_limit() {
    return tran_orcl().execute(
        "UPDATE Tavo2k_District SET PrLimit = CASE PrLimit WHEN 1 THEN 4 ELSE 5 END WHERE PrLimit IN (1, 2)");
}

bool total_each_management(const std::string& tyear) {
    return total_managements(tyear, "BlkCd = '00'", "MgtId", ", MgtId");
}

bool total_all_managements(const std::string& tyear) {
    return total_managements(tyear, "BlkCd = '00' AND MgtId = 0", "0", "");
}

bool mark_compiled(const char* table, const std::string& tyear) {
    return update(table, {{"ChkBit", "1"}}, "WHERE Ac_Year = $1", {tyear});
}

bool write_run_record(Process process, const std::string& tyear) {
    const auto p_date = tran_orcl().now();
    return p_date && tran_orcl().execute(
                         "INSERT INTO Tavo2k_Process (Process_Id, Ac_Year, Process_Date, Data_Modified) "
                         "VALUES ($1, $2, $3, 0) ON CONFLICT (Process_Id, Ac_Year) "
                         "DO UPDATE SET Process_Date = excluded.Process_Date, Data_Modified = 0",
                         {static_cast<int>(process), tyear, *p_date});
}

}  // namespace compile
