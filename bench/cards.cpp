/*
 * Measures how long report cards take to reach a PDF, the screen and the print window's list, and
 * how long one view takes to read. PDF runs are whole tavo-admin processes, while the rest happens
 * in this process on a sql::Transaction registered as tran_orcl. The bare loop takes its counts of
 * texts and rules from the same thousand cards, retrieved once before the rounds begin.
 */
#include <fmt/format.h>

#include <QPdfWriter>
#include <QTimer>

#include "bench/bench.h"
#include "platform/desktop/report_control.h"
#include "platform/desktop/window.h"

namespace bench {
namespace {

constexpr auto layout = "dw_rpt_schrepcrd_2009";

// Registers the address of the caller's transaction, which therefore has to outlive whatever looks
// up tran_orcl afterwards.
void use_database(sql::Transaction& tran, const std::string& file) {
    runtime::define("tran_orcl", &tran);
    tran.ServerName = file;
    if (!tran.connect()) throw std::runtime_error(tran.SQLErrText);
}

Lines schools(sql::Transaction& tran, int how_many) {
    Lines codes;
    auto cursor = tran.open("SELECT SchCode FROM Tavo2k_School ORDER BY 1 LIMIT $1", {how_many});
    while (cursor.fetch()) codes.emplace_back(cursor.text(0));
    return codes;
}

/// Paints as many pages, texts and rules as the cards have, with nothing looked up, measured or fitted.
double seconds_of_bare_loop(const report::Document& cards, const std::string& file) {
    // Totals over all pages, counted before the clock starts. The loop below spreads them evenly,
    // and the integer division drops a remainder: 95 texts on 10 pages give 9 a page.
    int texts = 0, rules = 0;
    for (int number = 0; number < cards.page_count(); ++number) {
        for (const auto& mark : cards.page(number)) {
            texts += !mark.text.empty();
            rules += mark.shape.is_rule;
        }
    }
    return seconds_of([&] {
        // Both objects end inside the timed work, the painter first, so that finishing the file is
        // counted too.
        QPdfWriter pdf(file.c_str());
        QPainter painter(&pdf);
        painter.setFont(report::plain_font());
        for (int number = 0; number < cards.page_count(); ++number) {
            if (number > 0) pdf.newPage();
            // Ten texts to a line: number 23 lands at x 2700, y 700.
            for (int i = 0; i < texts / cards.page_count(); ++i)
                painter.drawText(i % 10 * 900, i / 10 * 250 + 200, QString::number(i));
            for (int i = 0; i < rules / cards.page_count(); ++i) painter.drawLine(0, i * 250, 9000, i * 250);
        }
    });
}

double seconds_to_show_one_card(const std::string& district) {
    sql::Transaction tran;
    use_database(tran, district);
    desktop::ReportControl dw_1("");
    dw_1.resize(800, 1000);
    // Connecting and making the control stay outside the time; choosing the layout, retrieving and
    // painting are inside.
    return seconds_of([&] {
        dw_1.set_DataObject(layout);
        dw_1.settransobject(tran);
        if (dw_1.retrieve({Lines{"0200101"}, year}) != 1) throw std::runtime_error("The card is missing.");
        dw_1.grab();
    });
}

// The work is done from a timer that starts before the window opens, and the figure is read once
// open() returns. So this relies on open() handling events until the callback has closed the
// window.
double seconds_to_move_all(const std::string& district) {
    sql::Transaction tran;
    use_database(tran, district);
    double seconds = 0;
    QTimer filled;
    filled.callOnTimeout([&] {
        auto& window = *desktop::find_window("w_printall_report");
        auto& blocks = window.drop_down("ddlb_blk");
        // The blocks may not be listed yet at an early tick; the next one tries again.
        if (blocks.count() == 0) return;
        blocks.setCurrentIndex(0);
        // Qt sends activated only for a user's own choice, not for setCurrentIndex, so it is sent
        // by hand.
        Q_EMIT blocks.activated(0);
        seconds = seconds_of([&] {
            window.button("cb_moveall").click();
            window.grab();
        });
        // A quick time would mean nothing if the schools had not reached the list.
        if (window.list("lb_schlistready").count() < 2000) throw std::runtime_error("Too few schools were moved.");
        filled.stop();
        window.close();
    });
    filled.start(1);
    desktop::open("w_printall_report", "P");
    return seconds;
}

// The returned function keeps a reference to the transaction but a copy of the condition, which
// may be a temporary.
std::function<double()> reading(sql::Transaction& tran, const std::string& rows) {
    return [&tran, rows] {
        return seconds_of([&] {
            if (!tran.select("SELECT * FROM Tavo2k_V_Enrolment09_Total WHERE " + rows))
                throw std::runtime_error("No row.");
        });
    };
}

}  // namespace

void measure_cards(const Districts& districts) {
    sql::Transaction tran;
    use_database(tran, districts.large);
    const auto pdf = districts.scratch + "/cards.pdf";
    double megabytes = 0;
    const auto to_pdf = [&](int how_many) {
        // The schools are looked up while the arguments are built, before cost_of starts its
        // clock.
        const auto cost = cost_of(
            {"report", districts.large, layout, runtime::join(schools(tran, how_many), ","), year, "--out", pdf});
        megabytes = std::max(megabytes, cost.megabytes);
        return cost.seconds;
    };
    report::Report cards(report::definition_named(layout));
    cards.retrieve(tran, {schools(tran, 1000), year});

    const auto pdfs = by_turns(
        {[&] { return to_pdf(1000); }, [&] { return seconds_of_bare_loop(cards, pdf); }, [&] { return to_pdf(100); }});
    show_ratio("1,000 cards to PDF", pdfs[0], "a bare loop", pdfs[1], 2);
    // Ten times the cards may take ten times as long, so the limit is missed when the cost grows
    // faster than the count.
    show_ratio("1,000 cards to PDF", pdfs[0], "100 cards", pdfs[2], 10);
    show_figure("Memory for 1,000 cards", megabytes, "MB", 200);
    const auto reads = by_turns({reading(tran, "SchCode = '0200101' AND Ac_Year = '2010-11'"), reading(tran, "TRUE")});
    show_ratio("One school's row of a view", reads[0], "all its rows", reads[1], 0.05);
    show_figure("One card retrieved and shown, 10,000 schools", seconds_to_show_one_card(districts.large), "s", 0.2);
    show_figure("One card retrieved and shown, 1,000 schools", seconds_to_show_one_card(districts.small), "s", 0.2);

    const auto one_block = districts.scratch + "/block.db";
    // One block and one year, so that all 2,200 schools stand in the block that is chosen by index
    // 0.
    make_district(one_block, 2200, 1, 1);
    show_figure("Move All on a block of over 2,000 schools", seconds_to_move_all(one_block), "s", 0.1);
}

}  // namespace bench
