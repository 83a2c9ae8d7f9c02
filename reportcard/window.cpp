/*
 * Runs the window in which the user narrows the schools by year, area, management and category,
 * gathers some in a second list, and prints or saves their cards. Selections are written into the
 * inherited Choices, from which the functions of selection.h build queries and layout names.
 * ue_postopen fills the drop-downs and then replays a first choice in each through the handlers
 * that serve the user. Both print buttons end in run, which asks for confirmation, retrieves the
 * cards into dw_1, delivers them and lists the schools that got none.
 */
#include <fmt/format.h>

#include <QEvent>
#include <map>
#include <set>

#include "platform/desktop/printing.h"
#include "platform/desktop/report_control.h"
#include "platform/runtime/paths.h"
#include "reportcard/captions.h"
#include "reportcard/controls.h"
#include "reportcard/rcprint.h"
#include "reportcard/selection.h"

namespace reportcard {
namespace {

constexpr auto run_title = "Print/Save School Report Cards";

constexpr desktop::WindowTraits window_traits{
    .title = "S c h o o l     R e p o r t     C a r d s",
    .at = {1, 1, 4467, 1941},
    .type = desktop::WindowType::response,
    .background = colour::grey,
    .maximised = true,
};

/// The window keeps no copy of its mode.
bool in_mode(const char* letter) {
    // Read afresh at each call, so a change of StringParm while the window is open changes what
    // run and deliver do.
    return runtime::message().StringParm == letter;
}

// Choices is a base so that *this can be passed wherever the selection functions take the choices;
// being private, it is hidden from users of the window.
class CardWindow final : public desktop::Window, private Choices {
public:
    // The base class receives the table first, because everything in the body looks controls up by
    // name.
    CardWindow() : Window(window_traits, controls) {
        desktop::set_items(drop_down("ddlb_level"), {"1 - Block", "2 - Cluster", "3 - Village"});
        desktop::set_items(drop_down("ddlb_classes"),
                           {"1 - 1 to 8 (Elementary Cycle)", "2 - 1 to 12 (Higher Secondary Cycle)"});
        label("st_destdir").setToolTip(QString::fromStdString(destination()));
        dw_1().add_maximise_box();
        page().installEventFilter(this);
        declare_event("ue_postopen", [this] { ue_postopen(); });
        declare_event("ue_save_report", [] {});
        declare_event("ue_print_report", [] {});
        connect_selectors();
        connect_lists();
        connect_printing();
    }

    void open() override {
        runtime::call<void(Window&)>("f_center_screen", *this);
        if (in_mode("P")) setWindowTitle("Print School Report Cards...");
        if (in_mode("S")) {
            setWindowTitle("Save School Report Cards...");
            button("cb_print").setText("&Save");
            button("cb_printselected").setText("Save");
        }
        postevent("Ue_PostOpen");
    }

private:
    desktop::ReportControl& dw_1() const { return control<desktop::ReportControl>("dw_1"); }
    desktop::ListBox& lb_schlist() const { return list("lb_schlist"); }
    desktop::ListBox& lb_schlistready() const { return list("lb_schlistready"); }
    std::string text_of(const char* box) const { return runtime::trim(drop_down(box).currentText().toStdString()); }
    // The label's caption is the setting itself: the tooltip and the saving both read the folder
    // from here.
    std::filesystem::path destination() const { return runtime::local_path(label("st_destdir").text().toStdString()); }

    // The filter only listens. The event still goes on to the base class, so the page handles its
    // own resize.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &page() && event->type() == QEvent::Resize) lay_out();
        return Window::eventFilter(watched, event);
    }

    void lay_out() {
        const auto client = desktop::units(page().rect());
        // The lists start at 945, so taking off 1000 leaves a margin of 55 units: a page 1941 high
        // gives lists of 941, ending at 1886. The lower bound of 0 keeps a small page from giving
        // a negative size.
        const int list_height = desktop::pixels({.height = std::max(client.height - 1000, 0)}).height();
        for (auto* schools : {&lb_schlist(), &lb_schlistready()}) schools->resize(schools->width(), list_height);
        dw_1().set_normal_geometry(
            desktop::pixels({2922, 157, std::max(client.width - 3000, 0), std::max(client.height - 200, 0)}));
    }

    // Choosing the year, the area and the filters

    void connect_selectors() {
        const auto selector = [this](const char* box, const std::function<void(const std::string&)>& take,
                                     bool reloads) {
            // The handler outlives this call, so it copies box and take instead of referring to
            // them. An empty text keeps the former choice and only moves the focus.
            on_selectionchanged(box, [=, this] {
                if (text_of(box).empty()) return drop_down(box).setFocus();
                take(text_of(box));
                if (reloads) load_schools();
            });
        };
        selector(
            "ddlb_year", [this](const auto& item) { tyear = item; }, true);
        selector(
            "ddlb_mgt", [this](const auto& item) { istmgt = filter_code(item); }, true);
        selector(
            "ddlb_cat", [this](const auto& item) { istcat = filter_code(item); }, true);
        selector(
            "ddlb_lang", [this](const auto& item) { iilang = leading_number(item, 2); }, false);
        selector(
            "ddlb_classes", [this](const auto& item) { itclasses = leading_number(item, 1); }, false);
        on_selectionchanged("ddlb_level", [this] { load_areas(); });
        on_selectionchanged("ddlb_blk", [this] { load_schools(); });
    }

    void ue_postopen() {
        const runtime::BusyPointer busy;
        desktop::set_items(drop_down("ddlb_year"), years());
        desktop::set_items(drop_down("ddlb_mgt"), managements());
        desktop::set_items(drop_down("ddlb_cat"), categories());
        desktop::set_items(drop_down("ddlb_lang"), languages());
        // Without such an item the index is -1, which leaves the box blank; the selector then
        // takes nothing and iilang stays 0.
        const int in_english = drop_down("ddlb_lang").findText("19 - English", Qt::MatchStartsWith);
        // The order matters. The level comes first, and its item 0 is the block level, whose query
        // needs no year yet. The year comes last, when both filters are set, and keeps the focus.
        for (const auto& [name, index] : {std::pair{"ddlb_level", 0},
                                          {"ddlb_mgt", 0},
                                          {"ddlb_cat", 0},
                                          {"ddlb_classes", 0},
                                          {"ddlb_lang", in_english},
                                          {"ddlb_year", 0}}) {
            auto& box = drop_down(name);
            box.setCurrentIndex(index);
            // Qt sends activated only for a choice made by the user, so setCurrentIndex alone
            // would leave the members of Choices unset.
            Q_EMIT box.activated(index);
            box.setFocus();
        }
        if (tyear.empty()) runtime::message_box(run_title, "Academic years not available.");
    }

    void load_areas() {
        if (!text_of("ddlb_level").empty()) {
            ilevel = leading_number(text_of("ddlb_level"), 1);
            // The schools on show belong to an area of the former level, so they go before the new
            // areas are loaded.
            show_schools({});
        }
        drop_down("ddlb_blk").clear();
        // A level of 0 would index before the start of the levels table.
        if (ilevel > 0) desktop::set_items(drop_down("ddlb_blk"), areas(*this));
        drop_down("ddlb_blk").setEnabled(true);
        drop_down("ddlb_blk").setFocus();
    }

    void load_schools() {
        if (text_of("ddlb_blk").empty()) return drop_down("ddlb_blk").setFocus();
        tcode = area_code(ilevel, text_of("ddlb_blk"));
        // Emptied before the query runs, so that if it throws, no schools of the former area or
        // filters stay on show.
        show_schools({});
        label("st_7").setText("Total Schools :");  // not known, should the query fail
        show_schools(schools(*this));
        if (lb_schlist().count() > 0) lb_schlist().setFocus();
    }

    void show_schools(const Items& items) {
        lb_schlist().clear();
        lb_schlist().add(items);
        if (button("cbx_sorta").isChecked()) lb_schlist().sort();
        label("st_7").setText(QString("Total Schools : %1").arg(lb_schlist().count()));
        button("cb_print").setEnabled(lb_schlist().count() > 0);
    }

    // Gathering schools

    void connect_lists() {
        const auto move = [this] { gather({lb_schlist().selected_text()}); };
        const auto remove = [this] {
            lb_schlistready().remove_selected();
            count_selected();
        };
        on_clicked("cb_move", move);
        connect(&lb_schlist(), &QListWidget::itemDoubleClicked, this, move);
        on_clicked("cb_moveall", [this] { gather(lb_schlist().texts()); });
        on_clicked("cb_remove", remove);
        // The keys only move the highlight, for Remove to act on: a key can reach a school that is out of sight.
        connect(&lb_schlistready(), &QListWidget::itemClicked, this, remove);
        on_clicked("cb_removeall", [this] {
            lb_schlistready().clear();
            count_selected();
        });
        // Sorting loses the order in which the query gave the schools, so unticking the box has to
        // load them again.
        on_clicked("cbx_sorta", [this] { button("cbx_sorta").isChecked() ? lb_schlist().sort() : load_schools(); });
        on_clicked("cbx_sortb", [this] { sort_selected(); });
    }

    // Schools already selected are filtered out here, so moving one twice or using Move All after
    // single moves adds no repeats.
    void gather(const Items& offered) {
        lb_schlistready().add(not_yet_selected(lb_schlistready().texts(), offered));
        sort_selected();
        if (lb_schlistready().count() > 0) count_selected();
    }

    void sort_selected() {
        if (button("cbx_sortb").isChecked()) lb_schlistready().sort();
    }

    // Has to follow each change to the selected list, since the total and the three buttons that
    // need a selection are brought up to date only here.
    void count_selected() {
        label("st_totsch").setNum(lb_schlistready().count());
        for (const auto* name : {"cb_remove", "cb_removeall", "cb_printselected"})
            button(name).setEnabled(lb_schlistready().count() > 0);
    }

    // Printing and saving

    void connect_printing() {
        on_clicked("cb_printselected", [this] { wf_printschrep_selected(); });
        on_clicked("cb_print", [this] { wf_printschrep_selected_all(); });
        for (const auto* name : {"cbx_print", "cbx_cover"})
            on_clicked(name, [&box = button(name)] {
                desktop::set_text_colour(box, box.isChecked() ? colour::black : colour::red);
            });
        on_clicked("cb_next", [this] { dw_1().scrollnextpage(); });
        on_clicked("cb_prior", [this] { dw_1().scrollpriorpage(); });
        on_clicked("cb_setup", desktop::printer_setup);
        on_clicked("cb_close", [this] { close(); });
    }

    void wf_printschrep_selected() {
        run(lb_schlistready().texts(), layout_for_selected(*this), button("cbx_print").isChecked());
    }

    // The printer flag is fixed at true, so cbx_print has no say here. The layout now in dw_1 is
    // passed for languages other than the two that layout_for_all knows.
    void wf_printschrep_selected_all() { run(lb_schlist().texts(), layout_for_all(*this, dw_1().DataObject()), true); }

    void run(const Items& items, const std::string& layout, bool to_printer) {
        // In a mode other than P or S both print buttons do nothing, without a message.
        if (!in_mode("P") && !in_mode("S")) return;
        const runtime::BusyPointer busy;
        const auto question = fmt::format(
            "Total {0} schools are selected.Are you sure to Print/Save {0} School Report Cards ?", items.size());
        if (!runtime::question_box(run_title, question, runtime::Answer::yes)) return;

        // Starts as the full list and shrinks only after a delivery that succeeded. With 5 schools
        // of which 2 have no card, 2 are listed at the end; after an error or a refusal, all 5
        // are.
        auto not_processed = items;
        try {
            auto without_a_card = retrieve(items, layout);
            if (dw_1().rowcount() > 0 && deliver(items, to_printer)) not_processed = std::move(without_a_card);
        } catch (const std::exception& error) {
            runtime::error_box(run_title, error.what() + std::string("\nNothing was printed or saved."));
        }
        list("lb_scherrprn").clear();
        list("lb_scherrprn").add(not_processed);
        label("st_mess").clear();
    }

    /// Returns the items that got no card.
    Items retrieve(Items items, const std::string& layout) {
        // Only layout_for_all can give an empty name, by handing back the layout in use when dw_1
        // has none.
        if (layout.empty())
            throw runtime::Error(
                "There is no layout for printing all schools in this language. Choose English or Hindi, or select the "
                "schools.");
        runtime::Names codes;
        for (const auto& item : items) codes.push_back(school_code(item));

        // The layout has to be set first, because the visibility and the captions below are
        // applied to the object it loads.
        dw_1().set_DataObject(layout);
        auto& cards = dw_1().object();
        cards.set_visible("detail_sheet", button("cbx_cover").isChecked());
        f_caption_card(cards, layout, tyear);
        dw_1().settransobject(runtime::tran_orcl());
        const int rows = dw_1().retrieve({codes, tyear});
        if (rows == 0) {
            dw_1().set_DataObject(layout);  // or the banner would stand over an empty page
            runtime::error_box(
                run_title, "None of these schools has a report card for " + tyear + ". Nothing was printed or saved.");
            return items;
        }

        std::set<std::string> found;
        // The first column of each layout used here must be the school code in the same form as
        // school_code cuts it, 7 characters; deliver relies on this too. The set absorbs several
        // rows for one school.
        for (int row = 0; row < rows; ++row) found.insert(cards.row(row).front().text());
        std::erase_if(items, [&](const auto& item) { return found.contains(school_code(item)); });
        return items;
    }

    /// False when the user backs out. Meanwhile the window names the school whose card is in hand.
    bool deliver(const Items& items, bool to_printer) {
        const std::string doing = in_mode("P") ? "Printing report card for : " : "Saving report card for : ";
        const auto first_item = runtime::trim(items.front());
        label("st_mess").setText(QString::fromStdString(doing + first_item));
        // Paints the message at once, before the printing or saving below keeps the window busy.
        desktop::repaint_now();
        std::map<std::string, std::string> item_of_school;
        for (const auto& item : items) item_of_school.emplace(school_code(item), runtime::trim(item));
        const auto& cards = dw_1().object();
        // The callback refers to locals of this function, so progress is declared after them and
        // is destroyed before them, yet lives through print and saveas. A page with no row leaves
        // the last name standing.
        const runtime::Progress progress([&](int page, int) {
            if (const int row = cards.first_row_of_page(page); row >= 0)
                label("st_mess").setText(QString::fromStdString(doing + item_of_school[cards.row(row).front().text()]));
        });
        // With the printer box unticked, the cards that retrieve loaded into dw_1 count as
        // delivered and nothing is sent to the printer.
        if (in_mode("P")) return !to_printer || dw_1().print();
        runtime::make_folder(destination());
        // A block, its first cluster and its first village all begin with the same school.
        const auto file =
            destination() / (runtime::safe_file_name(first_item) + "_" + runtime::safe_file_name(tyear) + ".PSR");
        // A refusal returns before anything is written, and run then lists every school as not
        // processed.
        if (!runtime::may_write(run_title, file)) return false;
        // All cards go into this one file, although its name carries only the first school and the
        // year.
        dw_1().saveas(file, report::FileType::psr);
        return true;
    }
};

}  // namespace

std::unique_ptr<desktop::Window> w_printall_report() {
    return std::make_unique<CardWindow>();
}

}  // namespace reportcard
