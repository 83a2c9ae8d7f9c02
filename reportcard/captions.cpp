/*
 * Fills the text objects of a report layout from the settings and lookup tables, and hides the
 * places that the settings leave unused. `write_captions` labels numbered objects,
 * `write_code_lists` joins state-defined codes into one text, and the section functions pair the
 * two in English or the local language. They all query through the shared `tran_orcl()` and do not
 * test for failure themselves; `f_caption_card` does that for the whole run by way of the
 * transaction's first failure.
 */
#include "reportcard/captions.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/runtime/registry.h"
#include "reportcard/selection.h"

namespace reportcard {
namespace {

using runtime::names;
using runtime::tran_orcl;
using runtime::trim;

enum class Language { english, local };
enum class Blanks { trimmed, kept };

/// A lookup table, without its prefix, and the text object that lists its state-defined codes.
struct CodeList {
    const char* lookup;
    std::string object;
};

/// `variables` caption t1, t2 and so on; the first three letters name their group.
void write_captions(const Captions& card, std::string_view variables, Language language) {
    const bool local = language == Language::local;
    const auto ids = names(variables);
    auto settings = tran_orcl().open(
        fmt::format(
            "SELECT Var_Id, {} FROM Tavo2k_VarSettings WHERE upper(substr(Var_Id, 1, 3)) = $1 AND Ac_Year = $2 {} "
            "ORDER BY Var_Id",
            local ? "Language_Desc" : "Var_Lbl", local ? "AND Language_Desc IS NOT NULL" : ""),
        {variables.substr(0, 3), card.tyear});
    while (settings.fetch()) {
        // The id is trimmed and put in upper case before the search, so `variables` must be
        // written in upper case.
        const auto var_id = std::ranges::find(ids, runtime::upper(trim(settings.text(0))));
        std::string var_lbl(settings.text(1));
        // A blank label still replaces the layout's text: with "Variable" in English, with a space
        // in the local language.
        if (trim(var_lbl).empty()) var_lbl = local ? " " : "Variable";
        if (var_id != ids.end()) card.layout.set_text(fmt::format("t{}", var_id - ids.begin() + 1), var_lbl);
    }
}

// In English, codes 11 Well and 12 Pond become " / Well (11) / Pond (12)". Codes up to 9 and those
// without a description in the language are left out.
void write_code_lists(const Captions& card, const std::vector<CodeList>& lists, Blanks blanks, Language language) {
    const bool local = language == Language::local;
    for (const auto& [lookup, object] : lists) {
        auto codes = tran_orcl().open(
            fmt::format("SELECT DISTINCT {0}_Id, {1} FROM Tavo2k_{0} WHERE {0}_Id > 9 AND {1} IS NOT NULL ORDER BY 1",
                        lookup, local ? "Language_Desc" : lookup + std::string("_Desc")));
        std::string list;
        while (codes.fetch()) {
            const auto description = blanks == Blanks::trimmed ? trim(codes.text(1)) : std::string(codes.text(1));
            list += local ? fmt::format("{} \xBE {}]", description, codes.integer(0))
                          : fmt::format(" / {} ({})", description, codes.integer(0));
        }
        // With no codes the object keeps the text it has in the layout.
        if (!list.empty()) card.layout.set_text(object, list);
    }
}

void particulars(const Captions& card, Language language) {
    write_captions(card, "GEN{1..5}", language);
    write_code_lists(card, {{"SchCat", "t_schcat"}, {"SchMgt", "t_schmgt"}, {"ResiType", "t_resitype"}},
                     Blanks::trimmed, language);
}

void equipment(const Captions& card, Language language) {
    write_captions(card, "EQP{1..9,99}", language);
    write_code_lists(card, {{"BldStatus", "t_bldstatus"}, {"Water", "t_water"}, {"BndryWall", "t_bndrywall"}},
                     Blanks::trimmed, language);
}

void teachers(const Captions& card, Language language) {
    // In the local language the UDV captions are written only where `iilang` is `english`; the
    // code lists below are written either way.
    if (language == Language::english || card.iilang == english) write_captions(card, "UDV{1..10}", language);
    // English lists go to objects such as t_tchcat1 and local ones to t_tchcat, so a layout can
    // show both. Only t_tcaste is shared, and the later call overwrites it.
    const std::string suffix = language == Language::english ? "1" : "";
    write_code_lists(card,
                     {{"TchCaste", "t_tcaste"},
                      {"TchCat", "t_tchcat" + suffix},
                      {"TchAQual", "t_acad" + suffix},
                      {"TchPQual", "t_prof" + suffix},
                      {"TchClsTaught", "t_clstaught" + suffix},
                      {"TchSubTaught", "t_subtaught" + suffix}},
                     Blanks::kept, language);
}

struct Section {
    int tblid;
    const char* objects;  ///< each followed by the numbers from 1 to the capacity
    int capacity;
};

// A section that is not listed here has nothing to hide.
constexpr Section sections[] = {{1, "gen t", 5}, {2, "eqp t", 10}, {3, "udv t", 10},
                                {4, "t", 3},     {5, "t", 5},      {15, "t", 5}};

}  // namespace

// clang-format off
void Captions::wf_supvar_a() const { particulars(*this, Language::english); }
void Captions::wf_supvar_b() const { equipment(*this, Language::english); }
void Captions::wf_supvar_c() const { teachers(*this, Language::english); }
void Captions::wf_supvar_e() const { write_captions(*this, "ENROL{1..3}", Language::english); }
void Captions::wf_supvar_j() const { write_captions(*this, "UINCNT{1..5}", Language::english); }
void Captions::wf_supvar_i() const { write_captions(*this, "INCNT{1..5}", Language::english); }

void Captions::wf_supvar_a_lang() const { particulars(*this, Language::local); }
void Captions::wf_supvar_b_lang() const { equipment(*this, Language::local); }
void Captions::wf_supvar_c_lang() const { teachers(*this, Language::local); }
void Captions::wf_supvar_e_lang() const { write_captions(*this, "ENROL{1..3}", Language::local); }
void Captions::wf_supvar_i_lang() const { write_captions(*this, "INCNT{1..5}", Language::local); }
void Captions::wf_supvar_j_lang() const { write_captions(*this, "UINCNT{1..5}", Language::local); }
// clang-format on

void Captions::wf_set_supvar(int tblid) const {
    const auto setting = tran_orcl().select("SELECT SetSubId FROM Tavo2k_Settings WHERE SetId = $1", {tblid});
    // A missing row counts as 0, which hides every place of the section. A failed query looks the
    // same here, so the caller has to check for one.
    const auto nocol = setting ? setting->front().integer() : 0;
    const auto* section = std::ranges::find(sections, tblid, &Section::tblid);
    if (section == std::end(sections) || nocol < 0) return;
    if (tblid == 3 && (iilang != english || runtime::lower(DataObject) == runtime::lower("Dw_1_TCHCASTEMEDIUM")))
        return;

    // For section 2 with a setting of 7, this hides places 8, 9 and 10 under each stem. A setting
    // at or above the capacity hides none.
    for (const auto& stem : names(section->objects))
        for (auto number = nocol + 1; number <= section->capacity; ++number)
            layout.set_visible(stem + std::to_string(number), false);
}

void f_caption_card(report::Report& card, const std::string& DataObject, const std::string& tyear) {
    // The case of the name does not matter; only its ending selects the language.
    const bool local = runtime::lower(DataObject).ends_with("_hnd");
    const Captions captions{card, DataObject, tyear, local ? local_language : english};
    // The caption functions pass over a failed query, which would leave answers under the wrong caption, or hidden.
    tran_orcl().forget_failure();
    local ? captions.wf_supvar_b_lang() : captions.wf_supvar_b();
    captions.wf_set_supvar(2);
    // `SQLCode` would not do here, since each later query resets it. Texts written before the
    // failure stay in the layout.
    if (const auto& failure = tran_orcl().first_failure()) throw runtime::Error(failure->what());
}

}  // namespace reportcard
