#include "platform/runtime/user.h"
#include "views/view.h"
#include "views/views.h"

namespace views {
namespace {

using runtime::names;

/// Each class has columns for the ages that are usual in it; a pupil of any other age is in none of them.
constexpr auto classes_1_to_8 =
    "C1_{L5,5..12}B C1_{L5,5..12}G C2_{5..13}B C2_{5..13}G C3_{7..16,M16}B C3_{7..16,M16}G "
    "C4_{8..16,M16}B C4_{8..16,M16}G C5_{9..16,M16}B C5_{9..16,M16}G C6_{10..16,M16}B C6_{10..16,M16}G "
    "C7_{11..16,M16}B C7_{11..16,M16}G C8_{12..16,M16}B C8_{12..16,M16}G";
constexpr auto the_other_classes =
    "PP_{L5,5..12}{B,G} C9_{13,14,M14,16,M16}{B,G} C10_{14,M14,16,M16}{B,G} C11_{M14,16,M16}{B,G} C12_{16,M16}{B,G}";

std::string rows_of_age(const std::string& key) {
    if (key == "L5") return "AgeId = 4";
    if (key == "M14") return "AgeId = 15";
    if (key == "M16") return "AgeId > 16";
    return "AgeId = " + key;
}

/// A column's name is its class, "_", its age key and its sex.
Names sums(const char* columns) {
    auto all = names(columns);
    for (auto& name : all) {
        const auto pieces = runtime::split(name.substr(0, name.size() - 1), '_');
        name = fmt::format("COALESCE(SUM(CASE WHEN {} THEN {}{} END), 0) AS {}", rows_of_age(pieces[1]), pieces[0],
                           name.back(), name);
    }
    return all;
}

void create_pair(const char* first, const char* second, const char* table, const std::string& school_code) {
    for (const auto& [name, columns] : {std::pair{first, classes_1_to_8}, {second, the_other_classes}}) {
        if (View{name, table, "CasteId = 0", school_code + ", Ac_Year", sums(columns)}.create()) continue;
        runtime::error_box("Prepare Database",
                           fmt::format("Error in creating View {} : {}", name, runtime::tran_orcl().SQLErrText));
    }
}

}  // namespace

void f_create_views_enrolage() {
    create_pair("Tavo2k_V_Enrolage", "Tavo2k_V_Enrolage912", "Tavo2k_EnrAgeByCaste", "SchCode");
}

void f_create_views_enrolage_all() {
    create_pair("Korvi_V_Enrolage_T2K1", "Korvi_V_Enrolage_T2K2", "Korvi_EnrAgeByCaste", "SchCd");
}

}  // namespace views
