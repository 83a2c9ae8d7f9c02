/*
 * Lets the user pick a report and its arguments, for schools and for villages, with one window
 * class that an Offer adapts to either. The chosen report decides which lists are enabled, and the
 * year and block decide which schools are offered. Show turns the chosen items into codes, in the
 * order of the report's arguments, and retrieves the rows. It then opens the report, or explains
 * why there is nothing to open.
 */
#include <algorithm>
#include <set>

#include "host/app/windows.h"

namespace host {
namespace {

using enum desktop::Kind;
using runtime::Names;
using runtime::tran_orcl;

// clang-format off
constexpr desktop::Control controls[] = {
    {label, "st_report", {36, 16, 1400, 64}, "&Report", {.buddy = "lb_report"}},
    {list, "lb_report", {36, 84, 1400, 1300}, "", {.tab = 10}},
    {label, "st_year", {36, 1420, 350, 84}, "&Year", {.buddy = "ddlb_year"}},
    {drop_down, "ddlb_year", {390, 1420, 1046, 800}, "", {.tab = 20}},
    {label, "st_pyear", {36, 1520, 350, 84}, "&Compared with", {.buddy = "ddlb_pyear"}},
    {drop_down, "ddlb_pyear", {390, 1520, 1046, 800}, "", {.tab = 30}},
    {label, "st_mgt", {36, 1620, 350, 84}, "&Management", {.buddy = "ddlb_mgt"}},
    {drop_down, "ddlb_mgt", {390, 1620, 1046, 800}, "", {.tab = 40}},
    {label, "st_rur", {36, 1720, 350, 84}, "&Area", {.buddy = "ddlb_rur"}},
    {drop_down, "ddlb_rur", {390, 1720, 1046, 800}, "", {.tab = 50}},
    {label, "st_blk", {36, 1820, 350, 84}, "&Block", {.buddy = "ddlb_blk"}},
    {drop_down, "ddlb_blk", {390, 1820, 1046, 800}, "", {.tab = 60}},
    {label, "st_sch", {36, 1908, 1400, 60}, "&School", {.buddy = "ddlb_sch"}},
    {drop_down, "ddlb_sch", {36, 1968, 1400, 800}, "", {.tab = 70}},
    {button, "cb_show", {690, 2080, 360, 100}, "Show", {.tab = 80, .is_default = true}},
    {button, "cb_close", {1076, 2080, 360, 100}, "Close", {.tab = 90}},
};
// clang-format on

/// The list in which each argument is chosen.
const std::map<std::string, const char*> lists{
    {"TYear", "ddlb_year"}, {"CYear", "ddlb_year"}, {"PYear", "ddlb_pyear"}, {"TBlk", "ddlb_blk"},
    {"TSchCd", "ddlb_sch"}, {"TMgt", "ddlb_mgt"},   {"TRur", "ddlb_rur"},
};

/// What the two choosers differ in.
struct Offer {
    const char* title;
    // A table's name, which becomes part of the statement's text because a name cannot be a bound
    // parameter.
    const char* years_of;
    const char* result_tables;
    const char* other_reports;
    const char* compiled;                ///< finds a row if the year `$1` has been compiled
    const char* not_compiled = nullptr;  ///< what to do when it has not, where that is more than to compile the year
};

/// An item is its code, " - " and its name, or else a phrase that stands for null.
Names items(Names first, const std::string& select, const sql::Row& values = {}) {
    // The phrases stay ahead of the rows, so index 0 is "All blocks" where one is given, and
    // otherwise the first row, if there is one.
    std::ranges::move(runtime::items_of(select, values), std::back_inserter(first));
    return first;
}

class Chooser final : public desktop::Window {
public:
    explicit Chooser(const Offer& offer)
        : Window({.title = offer.title,
                  .at = {0, 0, 1472, 2200},
                  .type = desktop::WindowType::sheet,
                  .menu = "m_report_sel"},
                 controls),
          offer_(offer),
          names_(runtime::require<Names>(offer.result_tables, "list of reports")),
          result_tables_(static_cast<int>(names_.size())) {
        // Appended after result_tables_ has taken its count, so that these names lie beyond it.
        std::ranges::move(runtime::names(offer.other_reports), std::back_inserter(names_));
        for (const auto& name : names_) list("lb_report").add({report::definition_named(name).title});
        list("lb_report").setCurrentRow(0);

        const auto years =
            items({}, std::string("SELECT DISTINCT Ac_Year FROM ") + offer.years_of + " ORDER BY Ac_Year DESC");
        fill("ddlb_year", years);
        // The years run from the newest down, so this starts at the year before: with 2005 and
        // 2004 the comparison is 2005 with 2004. A single year is compared with itself.
        fill("ddlb_pyear", years, years.size() > 1);
        fill("ddlb_blk", items({"All blocks"}, "SELECT BlkCd, BlkName FROM Tavo2k_Block ORDER BY BlkCd"));
        fill("ddlb_mgt", items({"All managements"},
                               "SELECT SchMgt_Id, SchMgt_Desc FROM Tavo2k_SchMgt WHERE SchMgt_Id <> 0 ORDER BY 1"));
        fill("ddlb_rur", {"All areas", "1 - Rural", "2 - Urban", "9 - No response"});
        // Called by hand, as the handlers are connected only below. The lists must be filled by
        // now, because the schools depend on the chosen year and block.
        offer_arguments();

        on_selectionchanged("lb_report", [this] { offer_arguments(); });
        for (const auto* name : {"ddlb_year", "ddlb_blk"}) on_selectionchanged(name, [this] { offer_schools(); });
        on_selectionchanged("ddlb_sch", [this] { school_ = code_in("ddlb_sch"); });
        connect(&list("lb_report"), &QListWidget::itemDoubleClicked, &button("cb_show"), &QAbstractButton::click);
        on_clicked("cb_show", [this] { show_chosen(); });
        on_clicked("cb_close", [this] { close(); });
    }

private:
    // The row is also the index into names_, because the list was filled in that order; sorting
    // the list alone would open the wrong report.
    int chosen() const { return list("lb_report").currentRow(); }

    void fill(const char* name, const Names& texts, int first_choice = 0) {
        desktop::set_items(drop_down(name), texts);
        drop_down(name).setCurrentIndex(first_choice);
    }

    // Cuts at the first " - ", so "2 - Urban" gives "2", and a name that holds the separator does
    // no harm. A year has none and is taken whole. Phrases that begin with "All " give an empty
    // code, as does a list with nothing chosen.
    std::string code_in(const char* name) const {
        const auto item = drop_down(name).currentText();
        return item.startsWith("All ") ? "" : item.section(" - ", 0, 0).toStdString();
    }

    void offer_arguments() {
        std::set<std::string_view> wanted;
        // A parameter without an entry in lists makes at() throw, so a report with a new kind of
        // argument needs one there.
        for (const auto& parameter : report::definition_named(names_[chosen()]).arguments)
            wanted.insert(lists.at(parameter.name));
        // The block narrows the list of schools, so it can be chosen even if the report does not
        // take it as an argument.
        if (wanted.contains("ddlb_sch")) wanted.insert("ddlb_blk");
        for (const auto& [parameter, name] : lists) drop_down(name).setEnabled(wanted.contains(name));
        // Comes after the enabling, since offer_schools fills the list only if it is enabled.
        offer_schools();
    }

    /// The school stays chosen while its block is. In a year that lacks it, no other takes its place unasked.
    void offer_schools() {
        auto& schools = drop_down("ddlb_sch");
        schools.clear();
        // school_ is left as it is, so the school comes back once a report that needs one is
        // chosen again.
        if (!schools.isEnabled()) return;
        const auto block = code_in("ddlb_blk");
        // A school's code begins with its block's: block 0102 gives the pattern 0102%. For all
        // blocks the pattern is % alone, which lets through every school of the year.
        desktop::set_items(
            schools,
            items({}, "SELECT SchCode, SchName FROM Tavo2k_Master WHERE Ac_Year = $1 AND SchCode LIKE $2 ORDER BY 1",
                  {code_in("ddlb_year"), block + "%"}));
        const bool stays = !school_.empty() && school_.starts_with(block);
        // The separator is part of the search, so that code 101 does not find "1012 - ...". A
        // school that the year lacks gives -1, which leaves nothing chosen while school_ still
        // remembers it for another year.
        schools.setCurrentIndex(stays ? schools.findText(QString::fromStdString(school_ + " - "), Qt::MatchStartsWith)
                                      : 0);
        if (!stays) school_ = code_in("ddlb_sch");
    }

    void show_chosen() {
        // Reached when the year lacks the remembered school, or when there are no schools to
        // offer.
        if (drop_down("ddlb_sch").isEnabled() && code_in("ddlb_sch").empty())
            return runtime::message_box(offer_.title, "Choose a school.");
        const runtime::BusyPointer busy;
        auto shown = std::make_shared<report::Report>(report::definition_named(names_[chosen()]));
        Names codes;
        // The codes follow the order of the definition's arguments, as parse_arguments gets no
        // names with them. TYear and CYear both read the same list.
        for (const auto& parameter : shown->definition().arguments) codes.push_back(code_in(lists.at(parameter.name)));
        if (shown->retrieve(tran_orcl(), report::parse_arguments(shown->definition(), codes)) > 0)
            show_report(shown, names_[chosen()]);
        else
            runtime::message_box(offer_.title, why_empty());
    }

    // The order of the tests matters, as each answer takes the earlier ones to be ruled out: a
    // year can be called not compiled only once the query for compiled rows has found none.
    std::string why_empty() const {
        const auto year = code_in("ddlb_year");
        // These reports do not come from the list of result tables, so advice to compile would not
        // apply.
        if (chosen() >= result_tables_) return "The report has no rows for this choice.";
        if (drop_down("ddlb_year").count() == 0) return "No year has any records yet, so there is nothing to report.";
        if (!runtime::rows_of(offer_.compiled, {year}).empty())
            return "There are no results for this choice. If the last compilation was incomplete, run it again.";
        if (offer_.not_compiled) return offer_.not_compiled;
        // The year is named only if the user could choose it; a disabled list still holds one,
        // which the query above has used.
        return (drop_down("ddlb_year").isEnabled() && !year.empty() ? "The year " + year : "The data") +
               " has not been compiled yet. Close this window and choose Compile Data.";
    }

    Offer offer_;
    Names names_;
    // Must stay declared after names_: members are initialised in that order, and this one takes
    // its size. With 4 result tables and 2 other reports it is 4, and rows 4 and 5 are the others.
    int result_tables_;  // so many of the names come first
    // The school last settled on, kept apart from the list because refilling clears that.
    std::string school_;
};

}  // namespace

std::unique_ptr<desktop::Window> w_report_opt_preview() {
    // not_compiled is left out and stays null, so why_empty words the advice itself, with the
    // year.
    return std::make_unique<Chooser>(
        Offer{"School Reports", "Tavo2k_Master", "school_tables",
              "dw_drc2010 dw_rpt_schwith_bldvar{1,1_num,2,3}_d_2k6 dw_rpt_schrepcrdhindi dw_hindi dw_supreports",
              "SELECT 1 FROM Tavo2k_Process WHERE Process_Id = 1 AND Ac_Year = $1"});
}

std::unique_ptr<desktop::Window> w_village_repopt() {
    return std::make_unique<Chooser>(Offer{"Village Reports", "Tavo2k_Vilmaster", "village_tables", "",
                                           "SELECT 1 FROM Tavo2kR_Vilsummary WHERE Ac_Year = $1",
                                           "The village data have not been compiled yet. Close this window, choose "
                                           "Compile Data and then Village data."});
}

}  // namespace host
