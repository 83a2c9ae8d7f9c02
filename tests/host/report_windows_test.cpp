#include "tests/support/desktop_test.h"

namespace {

using runtime::Answer;

constexpr auto chooser = "w_report_opt_preview";

class ReportWindows : public DesktopTest {
protected:
    void compile() {
        for (const auto* level : {"school", "village"}) ASSERT_EQ(admin({"compile", source, level, year}).exit_code, 0);
    }

    static void show(const QString& title) {
        desktop::open(chooser);
        const auto& reports = window(chooser).list("lb_report");
        click_item(window(chooser), "lb_report", reports.row(reports.findItems(title, Qt::MatchExactly).at(0)));
        click(window(chooser), "cb_show");
        settle();
    }

    static report::Report& shown() { return dw_1("w_report").object(); }
};
ON_BOTH_DATABASES(ReportWindows);

TEST_P(ReportWindows, AYearNotYetCompiledSaysSoAndThenEveryReportOpens) {
    show("Schools by management");
    EXPECT_THAT(user.take(), ElementsAre(HasSubstr("The year 2010-11 has not been compiled")));
    EXPECT_FALSE(desktop::find_window("w_report"));

    compile();
    for (const auto* name : {chooser, "w_village_repopt"}) {
        desktop::open(name);
        for (int row = 0; row < window(name).list("lb_report").count(); ++row) {
            click_item(window(name), "lb_report", row);
            click(window(name), "cb_show");
            EXPECT_EQ(shown().definition().title, window(name).list("lb_report").selected_text());
            EXPECT_THAT(shown().page(shown().page_count() - 1), Not(IsEmpty()));
        }
    }
    for (const auto& [number, rows] : {std::pair{995, 4}, {996, 2}, {997, 3}, {998, 3}, {999, 3}}) {
        desktop::open("w_report", number);
        EXPECT_EQ(dw_1("w_report").rowcount(), rows) << number;
    }
}

TEST_P(ReportWindows, PageKeysTurnTheReportOrTheSqlWhileThatIsOpen) {
    compile();
    show("Teachers by age group and caste");  // 258 rows, 36 to a page
    for (const auto& [keys, page] :
         {std::pair{"Ctrl+N", 1}, {"Ctrl+L", 7}, {"Ctrl+N", 7}, {"Ctrl+V", 6}, {"Alt+V", 6}, {"Ctrl+F", 0}}) {
        press("w_frame", QString(keys));
        EXPECT_EQ(dw_1("w_report").current_page(), page) << keys;
    }
    EXPECT_TRUE(dw_1("w_report").preview());
    choose("w_report", "m_25%");
    choose("w_report", "m_lastpage");
    EXPECT_EQ(dw_1("w_report").current_page(), 7);

    choose("w_report", "m_showsql");
    choose("w_report", "m_firstpage");
    EXPECT_EQ(dw_1("w_report").current_page(), 7);
    with_file(file("query"), [] { press("w_frame", Qt::CTRL | Qt::Key_A); });
    EXPECT_THAT(contents_of(file("query.sql")), HasSubstr("FROM Tavo2kR_TchByAgeGrp"));
}

TEST_P(ReportWindows, SortedAndFilteredRowsAreExportedSavedAndReloaded) {
    compile();
    run("UPDATE Tavo2kR_RepByMgtCat SET Cat1 = SeqId * 10 WHERE RepId = 1");
    show("Schools by management");
    in_dialog([] { choose("w_report", "m_sort"); },
              [](QDialog& dialog) {
                  dialog.findChild<QComboBox*>("ddlb_column")->setCurrentText("Primary only");
                  dialog.findChild<QCheckBox*>()->click();
                  dialog.accept();
              });
    in_dialog([] { choose("w_report", "m_filter"); },
              [](QDialog& dialog) {
                  dialog.findChild<QComboBox*>("ddlb_column")->setCurrentText("Primary only");
                  dialog.findChild<QComboBox*>("ddlb_comparison")->setCurrentText(">=");
                  dialog.findChild<QLineEdit*>()->setText("60");
                  dialog.accept();
              });
    for (const auto& [item, name] :
         {std::pair{"m_save", "rows"}, {"m_savetoexcel", "rows 1.2"}, {"m_export", "rows"}, {"m_savereport", "rows"}})
        with_file(file(name), [item = item] { choose("w_report", item); });

    EXPECT_THAT(runtime::split(contents_of(file("rows.csv")), '\n'),
                ElementsAre(HasSubstr("seqid,seqid_desc,cat1"), HasSubstr(",9,No response,90,"),
                            HasSubstr(",6,Others,60,"), ""));
    EXPECT_THAT(contents_of(file("rows 1.2.xlsx")), StartsWith("PK"));
    EXPECT_THAT(text_of_pdf(file("rows.pdf")), HasSubstr("Only the rows where Primary only >= 60"));

    with_file(file("rows.PSR"), [] { choose("w_report", "m_loadreport"); });
    with_file(file("rows.csv"), [] { click(window("w_psr_viewer"), "cb_open"); });
    with_file(file("again.pdf"), [] { click(window("w_psr_viewer"), "cb_print"); });
    EXPECT_THAT(user.take(), ElementsAre(HasSubstr("not a report"), HasSubstr("No printer")));
    EXPECT_EQ(text_of_pdf(file("again.pdf")), text_of_pdf(file("rows.pdf")));
}

TEST_P(ReportWindows, PrintAllPrintsEveryBlock) {
    compile();
    show("Schools by management");
    user.answers = {Answer::yes};
    with_file(file("all.pdf"), [] { choose("w_report", "m_printall"); });
    EXPECT_THAT(user.take(), SizeIs(2));
    const auto pages = runtime::split(text_of_pdf(file("all.pdf")), '\f');
    for (int page = 0; const auto& block : query("SELECT BlkName FROM Tavo2k_Block ORDER BY BlkCd"))
        EXPECT_THAT(pages.at(page++), HasSubstr(block));
}

}  // namespace
