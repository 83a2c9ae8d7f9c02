/*
 * Drives the report windows by the menus, keys and clicks that a user has, and checks what they
 * show, ask and write. The tests on ReportWindows follow the reports: choosing them and their
 * arguments, turning pages, sorting, filtering, saving, printing, and viewing saved ones. Those on
 * Sheets, which builds on that fixture, follow the windows in the frame: where they lie, which is
 * in front, and whose menu and toolbar show. Reports made from compiled tables need compile()
 * first, or the chooser answers with a message and opens nothing. The messages gather in `user`,
 * and take() hands them over and empties it, so a message left untaken turns up in the next check.
 */
#include <fstream>

#include "platform/report/files.h"
#include "platform/report/saved_report.h"
#include "tests/support/desktop_test.h"

namespace {

using runtime::Answer;

// This is a pointer to characters, so a test that compares it with another name makes a
// std::string of one side. Otherwise the addresses would be compared and not the texts.
constexpr auto chooser = "w_report_opt_preview";

// A report is shown in two steps, select() and the chooser's Show button. Tests that set the year,
// block or school go between the two; show() does both at once and takes the boxes as they stand.
class ReportWindows : public DesktopTest {
protected:
    // The school tables and the village tables are compiled apart, so both runs are needed before
    // reports of either kind open. A failed ASSERT_EQ leaves this method but not the test that
    // called it.
    void compile() {
        for (const auto* level : {"school", "village"}) ASSERT_EQ(admin({"compile", source, level, year}).exit_code, 0);
    }

    // The title must be in the list word for word: an exact match tells apart reports whose titles
    // begin alike, and at(0) has nothing to give when none is found.
    static void select(const QString& title) {
        desktop::open(chooser);
        const auto& reports = window(chooser).list("lb_report");
        click_item(window(chooser), "lb_report", reports.row(reports.findItems(title, Qt::MatchExactly).at(0)));
    }

    // Afterwards w_report is open if the chooser accepted the choices. If it refused them, its
    // reason waits in `user`.
    static void show(const QString& title) {
        select(title);
        click(window(chooser), "cb_show");
        settle();
    }

    /// Chooses the column, lets `fill` do the rest of the Sort or Filter dialog, and accepts it.
    static void change_rows(const char* item, const QString& column, const std::function<void(QDialog&)>& fill) {
        // Choosing the item opens the dialog, so the choice and the work inside the dialog are
        // handed over as two functions. `fill` must not close the dialog, as it is accepted right
        // after.
        in_dialog([=] { choose("w_report", item); },
                  [&](QDialog& dialog) {
                      dialog.findChild<QComboBox*>("ddlb_column")->setCurrentText(column);
                      fill(dialog);
                      dialog.accept();
                  });
    }

    /// Compiles "Schools by management" with ten primary schools for each code, and shows two rows, the last first.
    void show_sorted_and_filtered() {
        compile();
        // Tying the figures to SeqId makes the outcome known: row 6, Others, gets 60 and row 9, No
        // response, gets 90. The filter `>= 60` keeps these two of the seven rows, and the
        // descending sort puts 90 first. The update has to come before show(), so that the report
        // reads the new figures.
        run("UPDATE Tavo2kR_RepByMgtCat SET Cat1 = SeqId * 10 WHERE RepId = 1");
        show("Schools by management");
        change_rows("m_sort", "Primary only", [](QDialog& dialog) { dialog.findChild<QCheckBox*>()->click(); });
        change_rows("m_filter", "Primary only", [](QDialog& dialog) {
            dialog.findChild<QComboBox*>("ddlb_comparison")->setCurrentText(">=");
            dialog.findChild<QLineEdit*>()->setText("60");
        });
    }

    // The window is looked up at each call, so a test that shows several reports in turn asks the
    // one that is open now. It needs w_report to be open.
    static report::Report& shown() { return dw_1("w_report").object(); }
};
ON_BOTH_DATABASES(ReportWindows);

// Takes the data through three states: nothing compiled, the schools alone, then both. In the
// middle one the year's schools are there, and the village chooser must still ask for its own
// compilation.
TEST_P(ReportWindows, AYearNotYetCompiledSaysSoAndThenEveryReportOpens) {
    show("Schools by management");
    EXPECT_THAT(user.take(), ElementsAre(HasSubstr("The year 2010-11 has not been compiled")));
    EXPECT_FALSE(desktop::find_window("w_report"));
    // The villages are compiled for every year at once, and by a choice of their own
    ASSERT_EQ(admin({"compile", source, "school", year}).exit_code, 0);
    desktop::open("w_village_repopt");
    click(window("w_village_repopt"), "cb_show");
    EXPECT_THAT(user.take(), ElementsAre(EndsWith("The village data have not been compiled yet. Close this window, "
                                                  "choose Compile Data and then Village data.")));

    compile();
    // The rows are taken by number, so a report added to either list is tried as well. The title
    // of what opened is compared with the selected row, which shows that the row led to its own
    // report.
    for (const auto* name : {chooser, "w_village_repopt"}) {
        desktop::open(name);
        for (int row = 0; row < window(name).list("lb_report").count(); ++row) {
            click_item(window(name), "lb_report", row);
            click(window(name), "cb_show");
            EXPECT_EQ(shown().definition().title, window(name).list("lb_report").selected_text());
            // Pages count from 0, so this is the last one.
            EXPECT_THAT(shown().page(shown().page_count() - 1), Not(IsEmpty()));
        }
    }
    // These reports open by a number, without a chooser. The row counts rest on the fixture's data
    // as compile() leaves them, so they change when that data does.
    const std::tuple<int, const char*, int> lists[] = {{995, "Stored", 4},
                                                       {996, "Compilation status", 2},
                                                       {997, "Village", 3},
                                                       {998, "Time series", 3},
                                                       {999, "Single year", 3}};
    for (const auto& [number, title, rows] : lists) {
        desktop::open("w_report", number);
        EXPECT_THAT(shown().definition().title, StartsWith(title));
        EXPECT_EQ(dw_1("w_report").rowcount(), rows) << number;
    }
}

// Compiling first and deleting the records afterwards rules out the message that the year is not
// compiled. What remains is the case in which compiling again would bring nothing.
TEST_P(ReportWindows, WithoutRecordsTheChoosersDoNotSendTheUserToCompile) {
    compile();
    run("DELETE FROM Tavo2k_Master");
    run("DELETE FROM Tavo2k_Vilmaster");
    for (const auto* name : {chooser, "w_village_repopt"}) {
        desktop::open(name);
        click(window(name), "cb_show");
    }
    EXPECT_THAT(user.take(), ElementsAre(EndsWith("nothing to report."), EndsWith("nothing to report.")));
}

TEST_P(ReportWindows, TheChoicesReachTheReportAndOutlastOneAnother) {
    // Gives the arguments that reached the report, in their order, as one line. std::get throws if
    // one of them is anything but a single value, so this suits the reports shown here and not
    // those that take something else.
    const auto arguments = [] {
        sql::Row values;
        for (const auto& argument : shown().arguments()) values.push_back(std::get<sql::Value>(argument));
        return line_of(values);
    };
    ASSERT_EQ(admin({"compile", source, "school", "2008-09"}).exit_code, 0);
    select("Schools by management");
    // Everything goes by keyboard: Alt+Y and Alt+B move to the boxes for year and block, two steps
    // down in each lead to 2008-09 and 02, and Return stands for Show.
    for (const auto* keys : {"Alt+Y", "Down, Down", "Alt+B", "Down, Down", "Return"}) press("w_frame", QString(keys));
    EXPECT_EQ(arguments(), "2008-09 02");

    const auto& w = window(chooser);
    // No box is touched in between, so the 2008-09 chosen for the first report must still be there
    // for this one, which takes 2009-10 as its second argument.
    show("District report card");
    EXPECT_EQ(arguments(), "2008-09 2009-10");
    select("Schools by building variable 1");
    // A part of an item's text is enough here: "2010" leads to 2010-11, and "4 " to the code 4.
    for (const auto& [box, item] : {std::pair{"ddlb_year", "2010"}, {"ddlb_mgt", "4 "}, {"ddlb_rur", "1"}})
        pick(w, box, item);
    click(w, "cb_show");
    EXPECT_EQ(arguments(), "2010-11 4 1");

    // From here on school 0200102 has no record for 2008-09 but still has one for 2009-10. Picking
    // 2008 therefore leaves no school chosen and Show asks for one; picking 2009 brings the school
    // back without choosing it again.
    run("DELETE FROM Tavo2k_Master WHERE SchCode = '0200102' AND Ac_Year = '2008-09'");
    select("School report card in Hindi");
    // With all blocks the list of schools is at its fullest, so the widths are measured over the
    // schools of more than one block.
    pick(w, "ddlb_blk", "All");
    const auto& schools = w.drop_down("ddlb_sch");
    for (int row = 0; row < schools.count(); ++row)  // the arrow takes some 20 pixels
        ASSERT_LE(schools.fontMetrics().horizontalAdvance(schools.itemText(row)) + 20, schools.width()) << row;
    pick(w, "ddlb_sch", "0200102");
    pick(w, "ddlb_year", "2008");
    click(w, "cb_show");
    EXPECT_THAT(user.take(), ElementsAre(EndsWith("Choose a school.")));
    pick(w, "ddlb_year", "2009");
    click(w, "cb_show");
    EXPECT_EQ(arguments(), "0200102 2009-10");
}

TEST_P(ReportWindows, SortAndFilterOfferWhatIsOnThePage) {
    // The second text holds the column names that the dialog should offer, in their order and
    // joined by blanks. The names must match exactly, so a column that is not on the page would
    // show up as an extra word.
    const std::pair<const char*, const char*> cases[] = {{"Stored supplementary reports", "Category Code Title"},
                                                         {"Hindi caption sheet", "Blkcd"}};
    for (const auto& [title, expected] : cases) {
        show(title);
        in_dialog([] { choose("w_report", "m_sort"); },
                  [expected = expected](QDialog& dialog) {
                      // Without a name, findChild gives the first combo box that it meets, which
                      // in the Sort dialog is the one with the columns.
                      const auto* columns = dialog.findChild<QComboBox*>();
                      Lines offered;
                      for (int i = 0; i < columns->count(); ++i) offered.push_back(columns->itemText(i).toStdString());
                      EXPECT_EQ(runtime::join(offered, " "), expected);
                  });
    }
    // These reports have no rows to rearrange. The items are chosen without in_dialog, as a
    // message must come in place of the dialog: one for Sort and one for Filter.
    for (const auto* title : {"District report card", "School report card in Hindi"}) {
        show(title);
        for (const auto* item : {"m_sort", "m_filter"}) choose("w_report", item);
        EXPECT_THAT(user.take(), ElementsAre(EndsWith("nothing to sort."), EndsWith("nothing to filter.")));
    }
}

// While such a dialog is open the windows behind it take no input, so one that stayed minimised
// would leave the user with nothing to click. The three items open dialogs of different kinds,
// among them those that ask for a file.
TEST_P(ReportWindows, ABoxThatIsMinimisedComesBackAtOnce) {
    show("Stored supplementary reports");
    for (const auto* item : {"m_sort", "m_save", "m_loadreport"})
        in_dialog([item] { choose("w_report", item); },
                  [item](QDialog& dialog) {
                      dialog.setWindowState(Qt::WindowMinimized);
                      settle();
                      EXPECT_FALSE(dialog.isMinimized()) << item;
                  });
}

TEST_P(ReportWindows, AWindowWhoseOpeningFailsDoesNotStay) {
    // Queries on this table fail from here on. Both openings below read it, the status report for
    // its own rows and the chooser to learn whether the year is compiled, so each gives one
    // message.
    break_queries("Tavo2k_Process");
    choose("w_frame", "m_compilationstatus");
    EXPECT_FALSE(desktop::find_window("w_report"));
    show("Schools by management");  // whether the year is compiled cannot be told either
    EXPECT_THAT(user.take(), ElementsAre(HasSubstr("broken"), HasSubstr("broken")));
}

TEST_P(ReportWindows, TheViewerPaintsPagesAndHasAReportWindowsKeys) {
    const auto ink = [] {
        const auto picture =
            dw_1("w_psr_viewer").viewport()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        return std::count_if(picture.bits(), picture.bits() + picture.sizeInBytes(),
                             [](uchar grey) { return grey < 90; });
    };
    // The file holds the report cards of two schools, which gives enough pages to turn and a
    // second school to look for in the printout.
    ASSERT_EQ(
        admin({"report", source, "dw_rpt_schrepcrd_2009", "0100101,0200101", year, "--out", file("a.psr")}).exit_code,
        0);
    // The viewer asks for a file as it opens. Nothing is chosen here, so it stands empty and gives
    // the count of dark pixels that a painted page has to exceed.
    in_dialog([] { choose("w_frame", "m_reportviewer"); }, [](QDialog&) {});
    const auto of_no_page = ink();
    with_file(file("a.psr"), [] { press("w_frame", Qt::CTRL | Qt::Key_O); });
    EXPECT_GT(ink(), of_no_page + 10'000);

    // From page 0 the buttons lead to 1, 2 and back to 1, and the keys below to 2, 3 and back to
    // 2. In a file of three pages the second Ctrl+N would stay on 2 and the last key end on 1, so
    // the file needs at least four.
    for (const auto* button : {"cb_next", "cb_next", "cb_prior"}) click(window("w_psr_viewer"), button);
    press("w_frame", QString("Ctrl+N, Ctrl+N, Ctrl+V"));
    EXPECT_EQ(dw_1("w_psr_viewer").current_page(), 2);
    // Without a printer the pages go into a PDF file, whose text can be read. The number looked
    // for is that of the second school, so the printout must go beyond the first one's card.
    with_file(file("a.pdf"), [] { press("w_frame", Qt::CTRL | Qt::Key_P); });
    EXPECT_THAT(text_of_pdf(file("a.pdf")), HasSubstr("0200101"));
    press("w_frame", Qt::ALT | Qt::Key_X);
    EXPECT_FALSE(desktop::find_window("w_psr_viewer"));
    EXPECT_THAT(user.take(), ElementsAre(HasSubstr("No printer")));
}

TEST_P(ReportWindows, TheViewerPaintsAMarkOnlyOnItsPage) {
    // Two black boxes that reach as far as a file allows beyond the page's corners, and a figure by its right edge.
    struct Crafted final : report::Document {
        report::Paper paper() const override { return {}; }
        int page_count() const override { return 1; }
        report::Page page(int) const override {
            // The first box ends exactly at the page's top left corner and the second begins
            // exactly at its bottom right one, so neither has a part on the page. The ten eights
            // are far too wide at 72 points for a box of 20 and would run over the right edge if
            // nothing held them.
            constexpr report::Style black{.background = runtime::colour::black};
            constexpr report::Paper paper;
            return {{{false, {-20'000, -20'000, 20'000, 20'000}, black}, ""},
                    {{false, {paper.width(), paper.height(), 20'000, 20'000}, black}, ""},
                    {{false, {paper.width() - paper.side_margin - 40, 1000, 20, 60}, {.points = 72}}, "8888888888"}};
        }
    };
    // The document is encoded directly and not made by a report, so that it can hold marks that
    // lie off the page.
    report::save_bytes(report::encode(Crafted()), file("crafted.psr"));
    with_file(file("crafted.psr"), [] { choose("w_frame", "m_reportviewer"); });
    settle();
    auto& viewer = dw_1("w_psr_viewer");
    ASSERT_EQ(viewer.page_count(), 1);
    const auto picture = viewer.viewport()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    // The page, which is taller than the window, is white across its bottom line; beside it all is grey.
    const auto white = [&](int x) { return qGray(picture.pixel(x, picture.height() - 1)) == 255; };
    // Walks inwards from both sides to the first white pixel of the bottom line. If there is none,
    // the first walk ends at the last column and the second does not start, so both stand at the
    // picture's right edge and the check of page_right fails.
    int page_left = 0, page_right = picture.width() - 1;
    while (page_left < page_right && !white(page_left)) ++page_left;
    while (page_right > page_left && !white(page_right)) --page_right;
    // There must be some grey on either side of the page. Without it the count below would run
    // over no pixels and pass whatever was painted.
    ASSERT_GT(page_left, 1);
    ASSERT_LT(page_right, picture.width() - 2);
    const auto grey = qGray(QColor(Qt::darkGray).rgb());
    int not_grey = 0;
    // The column next to the page on either side is left out. With the page's left edge at 100,
    // columns 0 to 98 are checked, and likewise from two columns beyond the right edge.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            not_grey += (x < page_left - 1 || x > page_right + 1) && qGray(picture.pixel(x, y)) != grey;
    EXPECT_EQ(not_grey, 0);
}

TEST_P(ReportWindows, TheListOfMatchingNamesClosesWithTheFileDialog) {
    // Two names that begin alike give the list something to offer after the first letter, and the
    // "1.psr" typed later settles on one of them.
    for (const auto* name : {"a1.psr", "a2.psr"}) std::ofstream(file(name)) << "x";
    // The list belongs to the dialog and may go with it. A QPointer becomes null when its widget
    // is destroyed, where a plain pointer would dangle.
    QPointer<QWidget> names;
    in_dialog([&] { desktop::ask_file_to_open("Open Report", {"All files (*)"}, file("")); },
              [&](QDialog& dialog) {
                  auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
                  QTest::keyClick(edit, Qt::Key_A);
                  // The list opens with a delay, so this waits for it. On failure the macro
                  // returns from this lambda alone and the dialog is not accepted here.
                  QTRY_VERIFY(edit->completer()->popup()->isVisible());
                  names = edit->completer()->popup();
                  QTest::keyClicks(edit, "1.psr");
                  dialog.accept();
                  // Still open, it would hold the keyboard and take the next key meant for the window behind.
                  EXPECT_FALSE(names->isVisible());
              });
}

TEST_P(ReportWindows, PageKeysTurnTheReportOrTheSqlWhileThatIsOpen) {
    compile();
    show("Teachers by age group and caste");  // 258 rows, 27 of two lines to a page
    // The 258 rows at 27 to a page make ten pages, numbered 0 to 9. Ctrl+N on page 9 must stay
    // there, and Alt+V, which switches to the preview, must keep page 8.
    for (const auto& [keys, page] :
         {std::pair{"Ctrl+N", 1}, {"Ctrl+L", 9}, {"Ctrl+N", 9}, {"Ctrl+V", 8}, {"Alt+V", 8}, {"Ctrl+F", 0}}) {
        press("w_frame", QString(keys));
        EXPECT_EQ(dw_1("w_report").current_page(), page) << keys;
    }
    EXPECT_TRUE(dw_1("w_report").preview());
    choose("w_report", "m_nextpage");
    // A filter dialog that is cancelled must not send the reader back to the first page.
    in_dialog([] { choose("w_report", "m_filter"); }, [](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(dw_1("w_report").current_page(), 1);
    // At a quarter of the size several pages can be in sight together, and the last one must still
    // count as the current page after going to it.
    choose("w_report", "m_25%");
    choose("w_report", "m_lastpage");
    EXPECT_EQ(dw_1("w_report").current_page(), 9);

    choose("w_report", "m_showsql");
    // With the SQL open, First Page acts on the SQL although it is chosen for the report's window,
    // so the report stays on page 9.
    choose("w_report", "m_firstpage");
    EXPECT_EQ(dw_1("w_report").current_page(), 9);
    // The name is given without an ending, and the file must come out with .sql added.
    with_file(file("query"), [] { press("w_frame", Qt::CTRL | Qt::Key_A); });
    EXPECT_THAT(contents_of(file("query.sql")), HasSubstr("FROM Tavo2kR_TchByAgeGrp"));
}

TEST_P(ReportWindows, EveryPageKeyShowsAPageFromItsTopInEveryViewAndZoom) {
    compile();
    select("Teachers by caste");
    // Limiting the report to one block brings it to three pages: a first, a middle and a last one,
    // which the walk below relies on.
    pick(window(chooser), "ddlb_blk", "01");
    click(window(chooser), "cb_show");
    settle();
    // This local name hides the fixture's function of the same name, hence the qualified call.
    auto& dw_1 = ReportWindows::dw_1("w_report");
    ASSERT_EQ(dw_1.page_count(), 3);
    auto* bar = dw_1.verticalScrollBar();
    // The ordinary view comes first and has no zoom. In the preview, null means the zoom that it
    // opens with, so that entry has to stand before those that choose one.
    const std::pair<bool, const char*> views[] = {{false, nullptr}, {true, nullptr},    {true, "m_25%"},
                                                  {true, "m_50%"},  {true, "m_normal"}, {true, "m_300%"}};
    for (const auto& [preview, zoom] : views) {
        const auto view = fmt::format("{} {}", preview ? "preview" : "ordinary", zoom ? zoom : "");
        // The item switches the preview over, so it is chosen only when the view is not yet the
        // wanted one. Choosing it each time would leave the preview at every second entry.
        if (dw_1.preview() != preview) choose("w_report", "m_printpreview");
        if (zoom) choose("w_report", zoom);
        settle();
        ASSERT_EQ(dw_1.preview(), preview) << view;
        // Going to the first page and one further brings the top of page 1 to the window's top, so
        // the bar's value is then the distance between two pages. With a pitch of 700, page 2 must
        // stand at 1400.
        press("w_frame", QString("Ctrl+F, Ctrl+N"));
        const int pitch = bar->value();  // from the top of one page to the top of the next
        ASSERT_GT(pitch, 0) << view;
        for (const auto& [keys, page] : {std::pair{"Ctrl+L", 2},
                                         {"Ctrl+V", 1},
                                         {"Ctrl+L", 2},
                                         {"Ctrl+N", 2},
                                         {"Ctrl+F", 0},
                                         {"Ctrl+N", 1},
                                         {"Ctrl+N", 2},
                                         {"Ctrl+V", 1}}) {
            press("w_frame", QString(keys));
            EXPECT_EQ(dw_1.current_page(), page) << view << ' ' << keys;
            // This holds for the last page too, even at 25%, where it is much shorter than the
            // window: the view must be able to scroll beyond it far enough.
            EXPECT_EQ(bar->value(), page * pitch) << view << ' ' << keys << ": the page's top at the window's";
        }
    }
}

TEST_P(ReportWindows, SortedAndFilteredRowsAreExportedSavedAndReloaded) {
    show_sorted_and_filtered();
    // The names come without an ending, and each item adds its own. In "rows 1.2" the ".2" must
    // not pass for one, so that file has to become "rows 1.2.xlsx".
    for (const auto& [item, name] :
         {std::pair{"m_save", "rows"}, {"m_savetoexcel", "rows 1.2"}, {"m_export", "rows"}, {"m_savereport", "rows"}})
        with_file(file(name), [item = item] { choose("w_report", item); });

    // The line of 90 stands before that of 60, and no other row is there: the file follows the
    // sort and the filter. The empty last element comes from the line end that closes the file.
    EXPECT_THAT(runtime::split(contents_of(file("rows.csv")), '\n'),
                ElementsAre(HasSubstr("seqid,management,cat1"), HasSubstr(",9,No response,90,"),
                            HasSubstr(",6,Others,60,"), ""));
    // An .xlsx file is a ZIP archive, and those begin with these two letters.
    EXPECT_THAT(contents_of(file("rows 1.2.xlsx")), StartsWith("PK"));
    EXPECT_THAT(text_of_pdf(file("rows.pdf")), HasSubstr("Only the rows where Primary only >= 60"));

    // The viewer opens the saved report and is then given a CSV file, which it must refuse while
    // keeping the report it has. The PDF printed after that is therefore compared with the one
    // exported from the report window.
    with_file(file("rows.PSR"), [] { choose("w_report", "m_loadreport"); });
    with_file(file("rows.csv"), [] { click(window("w_psr_viewer"), "cb_open"); });
    with_file(file("again.pdf"), [] { click(window("w_psr_viewer"), "cb_print"); });
    EXPECT_THAT(user.take(), ElementsAre(HasSubstr("not a report"), HasSubstr("No printer")));
    EXPECT_EQ(text_of_pdf(file("again.pdf")), text_of_pdf(file("rows.pdf")));
}

// Repeats each way of saving with the first file step failing, then the second, and so on until a
// save gets through. After each failure there must be one message, the earlier file unchanged, and
// nothing left beside it.
TEST_P(ReportWindows, ASaveThatFailsAtAnyStepSaysSoAndLeavesTheEarlierFile) {
    if (on_server()) return;  // the files are the same on either database
    compile();
    show("Schools by management");
    const auto folder = file("saves");
    struct Save {
        const char* window;
        const char* item;
        const char* name;
        // The answers are used up by each attempt, so they are kept here and given to `user`
        // afresh every time.
        std::deque<Answer> answers;  // with Yes to replace the earlier file
    };
    const Save saves[] = {
        {"w_report", "m_save", "t.csv", {Answer::yes}},
        {"w_report", "m_savetoexcel", "t.xlsx", {Answer::yes}},
        {"w_report", "m_export", "t.pdf", {Answer::yes}},
        {"w_report", "m_savereport", "t.PSR", {Answer::yes}},
        {"w_report", "m_print", "printed.pdf", {Answer::yes, Answer::yes}},  // no printer, so into a file
        {"w_popup", "m_save", "query.sql", {Answer::yes}},
    };
    for (const auto& [window_name, item, name, answers] : saves) {
        if (window_name == std::string("w_popup")) choose("w_report", "m_showsql");
        const auto target = folder / name;
        int failures = 0;
        std::optional<int> succeeded;  // and the next steps after it too, or a failure there would have been overlooked
        // If a save takes three steps, attempts 1 to 3 fail and the 4th succeeds; the 5th and 6th
        // are still made, and then the loop ends. The bound of 100 stops it if no attempt gets
        // through.
        for (int nth = 1; nth < 100 && (!succeeded || nth <= *succeeded + 2); ++nth) {
            SCOPED_TRACE(fmt::format("{} {}", item, nth));
            // Each attempt starts from a folder that holds nothing but the earlier file. Otherwise
            // something left by one attempt would be charged to the next.
            std::filesystem::remove_all(folder);
            std::filesystem::create_directory(folder);
            report::save_bytes("earlier", target);
            // Set only after the earlier file is written, as writing that file would otherwise use
            // up the step that is to fail.
            runtime::fail_file_write(nth);
            user.answers = answers;
            QTimer typing;  // no dialog opens when the folder for it cannot be made
            // Choosing the item does not return while a dialog is open, so the file name is typed
            // from a timer that runs meanwhile. It looks for a file dialog every millisecond and
            // lets other boxes be.
            typing.callOnTimeout([&] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    dialog && dialog->inherits("QFileDialog")) {
                    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(target.c_str());
                    dialog->accept();
                }
            });
            typing.start(1);
            choose(window_name, item);
            // Switched off before anything is checked, so that no failure still pending can hit
            // the next attempt's preparations.
            runtime::fail_file_write(0);
            auto boxes = user.take();
            // The questions answered on the way are no failures. What remains after this is either
            // empty, which means that the save reports success, or the message that it failed.
            std::erase_if(boxes, [](const auto& box) {
                return box.ends_with("already exists. Replace it?") || box.ends_with("Write a PDF file instead?");
            });
            Lines left;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                left.push_back(entry.path().filename());
            // The earlier file's name alone may be in the folder, whether the save succeeded or
            // not, so an unfinished file under another name is found here.
            EXPECT_THAT(left, ElementsAre(name)) << item << ' ' << nth;
            if (boxes.empty()) {
                EXPECT_NE(contents_of(target), "earlier") << item;
                // Keeps the number of the first success, since the attempts after it must not push
                // the end of the loop further away.
                succeeded = succeeded.value_or(nth);
                continue;
            }
            EXPECT_FALSE(succeeded) << "a failure after the step at which the save succeeded";
            ++failures;
            EXPECT_THAT(boxes, ElementsAre(HasSubstr("Cannot "))) << item << ' ' << nth;
            EXPECT_EQ(contents_of(target), "earlier") << item << ' ' << nth;
            if (HasFailure()) return;
        }
        // More than one failing step shows that the attempts really reached different points of
        // the save, and not just its beginning.
        EXPECT_GT(failures, 1) << item;
    }
}

TEST_P(ReportWindows, AFilterWithoutAValueIsRefusedAndTheRowsShownStay) {
    show_sorted_and_filtered();
    // Reads the column from the rows that the filter leaves, in the order shown, so one text tells
    // both which rows are there and how they are sorted.
    const auto management = [] {
        Lines shown_rows;
        for (int row = 0; row < shown().row_count(); ++row)
            shown_rows.push_back(shown().value(row, "management").text());
        return runtime::join(shown_rows);
    };
    ASSERT_EQ(management(), "No response, Others");
    // Covers columns of numbers and of text. A value of blanks counts as none, even for
    // "contains", which an empty text would otherwise match in each row; "many" is a value, but no
    // number to compare with.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"Total", "=", "", "Type a value to compare Total with, or choose (show all rows)."},
        {"Total", "<", "   ", "Type a value to compare Total with, or choose (show all rows)."},
        {"Total", "contains", "", "Type a value to compare Total with, or choose (show all rows)."},
        {"Management", "=", "", "Type a value to compare Management with, or choose (show all rows)."},
        {"Management", "<>", " ", "Type a value to compare Management with, or choose (show all rows)."},
        {"Total", "=", "many", "The column holds numbers, and \"many\" is not one."},
    };
    for (const auto& [column, comparison, value, box] : cases) {
        change_rows("m_filter", column, [comparison = comparison, value = value](QDialog& dialog) {
            dialog.findChild<QComboBox*>("ddlb_comparison")->setCurrentText(comparison);
            dialog.findChild<QLineEdit*>()->setText(value);
        });
        EXPECT_THAT(user.take(), ElementsAre(EndsWith(box))) << column << ' ' << comparison << " '" << value << "'";
        // The refused filter must leave the earlier one in force, so the same two rows are still
        // there, in the same order.
        EXPECT_EQ(management(), "No response, Others") << column << ' ' << comparison;
    }
    // Showing all rows needs no value, and that is what the dialog offers to a report without a filter.
    change_rows("m_filter", "(show all rows)", [](QDialog& dialog) { dialog.findChild<QLineEdit*>()->clear(); });
    EXPECT_FALSE(shown().filter());
    EXPECT_EQ(shown().row_count(), 7);
    // The dialog is accepted as it opens, with nothing set. This must neither ask for a value nor
    // hide a row.
    in_dialog([] { choose("w_report", "m_filter"); }, [](QDialog& dialog) { dialog.accept(); });
    EXPECT_THAT(user.take(), IsEmpty());
    EXPECT_EQ(shown().row_count(), 7);
}

TEST_P(ReportWindows, EveryComparisonReadsAFigureTypedAsThePageShowsIt) {
    compile();
    // The update comes before the report is shown, so that its figures are wide enough to carry a
    // comma.
    run("UPDATE Tavo2kR_Vilsummary SET TPOP_610_B = TPOP_610_B + 1000");  // for figures in thousands
    desktop::open("w_village_repopt");
    const auto& w = window("w_village_repopt");
    const auto& reports = w.list("lb_report");
    click_item(w, "lb_report", reports.row(reports.findItems("Child population", Qt::MatchExactly).at(0)));
    pick(w, "ddlb_blk", "01");
    click(w, "cb_show");
    settle();
    // The block's first row, "All children", with a figure in thousands under the first heading of figures.
    const auto lines = text_lines(shown().page(0));
    // A line of the page comes as its fields joined by "|", so the bar after the name ends the
    // first field and keeps out longer names that begin alike.
    const auto all = std::ranges::find_if(lines, [](const auto& line) { return line.starts_with("All children|"); });
    ASSERT_NE(all, lines.end());
    const auto figure = runtime::split(*all, '|').at(1);
    ASSERT_THAT(figure, HasSubstr(","));
    // Entry 1 of the headings belongs to field 1 of the line, so the filter is set on the very
    // column that the figure was read from.
    const auto heading = QString::fromStdString(shown().definition().headings.at(1).second);
    auto digits = figure;
    std::erase(digits, ',');

    // If the page shows 1,234, the values tried are "1,234", ",234" and "1234" for "contains", and
    // "1,234" for the other three. The row that the figure came from satisfies each of them, so it
    // must stay on the page every time.
    for (const auto& [comparison, value] : {std::pair{"contains", figure},
                                            {"contains", figure.substr(1)},
                                            {"contains", digits},
                                            {"=", figure},
                                            {">=", figure},
                                            {"<=", figure}}) {
        change_rows("m_filter", heading, [comparison = comparison, value = value](QDialog& dialog) {
            dialog.findChild<QComboBox*>("ddlb_comparison")->setCurrentText(comparison);
            dialog.findChild<QLineEdit*>()->setText(QString::fromStdString(value));
        });
        EXPECT_THAT(text_lines(shown().page(0)), Contains(*all)) << comparison << ' ' << value;
    }
    EXPECT_THAT(user.take(), IsEmpty());
}

// The report on the screen gives the sort and the filter, and each block's page has to follow
// both. The printout is read page by page, in the order of the blocks' codes.
TEST_P(ReportWindows, PrintAllPrintsEveryBlockInTheSortAndFilterShown) {
    show_sorted_and_filtered();
    user.answers = {Answer::yes};
    with_file(file("all.pdf"), [] { choose("w_report", "m_printall"); });
    EXPECT_THAT(user.take(), SizeIs(2));
    const auto pages = runtime::split(text_of_pdf(file("all.pdf")), '\f');
    // One page is taken for each block, and at() throws if there are fewer. The pattern wants the
    // 90 of No response before the 60 of Others, which proves the sort; that Local body is missing
    // proves the filter.
    for (int page = 0; const auto& block : query("SELECT BlkName FROM Tavo2k_Block ORDER BY BlkCd"))
        EXPECT_THAT(pages.at(page++), testing::AllOf(testing::ContainsRegex(block + ".*No response +90 .*Others +60 "),
                                                     Not(HasSubstr("Local body"))));
}

TEST_P(ReportWindows, ASortKeepsTheGroupsWholeAndTheOrderOfRowsItDoesNotTellApart) {
    // Twenty reports in each of two categories, half of each with one title and half with another, alternating.
    Lines rows;
    // The category is 1 for odd codes and 2 for even ones, so code 21 becomes (21, 1, 'Newer') and
    // code 2 becomes (2, 2, 'Older').
    for (int code = 1; code <= 40; ++code)
        rows.push_back(fmt::format("({}, {}, '{}')", code, 2 - code % 2, code <= 20 ? "Older" : "Newer"));
    run("DELETE FROM Tavo2k_Supreports");
    run("INSERT INTO Tavo2k_Supreports (Rep_Code, Rep_Cat, Rep_Title) VALUES " + runtime::join(rows));
    show("Stored supplementary reports");
    // Nothing else is set in the dialog, so the sort is ascending and Newer comes before Older.
    change_rows("m_sort", "Title", [](QDialog&) {});

    // Within each category by title, and where the titles are alike by code, as they were retrieved.
    const auto title_of = [](int code) { return std::string(code <= 20 ? "Older" : "Newer"); };
    // The first group is its caption, then 21, 23 to 39 as Newer and 1, 3 to 19 as Older; the
    // second has the even codes in the same way. That makes 42 lines with the two captions.
    Lines expected;
    for (const auto& [category, caption] :
         {std::pair{1, "School Particulars Variables"}, {2, "Building, Equipment and Facilities Variables"}}) {
        expected.emplace_back(caption);
        for (const auto* title : {"Newer", "Older"})
            for (int code = 1; code <= 40; ++code)
                if (2 - code % 2 == category && title_of(code) == title)
                    expected.push_back(fmt::format("{}|{}", code, title));
    }
    // The comparison below reads page 0 alone, so the whole report has to fit on it.
    ASSERT_EQ(shown().page_count(), 1);
    EXPECT_EQ(text_lines(shown().page(0)), expected);
}

}  // namespace

// The sheets in the frame

class Sheets : public ReportWindows {
protected:
    // A sheet's own window is what lies inside the title bar. Its place, its state and whether it
    // is in front belong to the QMdiSubWindow around it, which is its parent. The sheet must be
    // open.
    static QMdiSubWindow& holder_of(const char* name) {
        return *qobject_cast<QMdiSubWindow*>(window(name).parentWidget());
    }
    static QMdiArea& area() { return *window("w_frame").findChild<QMdiArea*>(); }
    // Null when no sheet is active, so it is compared as a pointer and not dereferenced.
    static QMdiSubWindow* in_front() { return area().activeSubWindow(); }
    static bool toolbar_shown() { return window("w_frame").findChild<QToolBar*>()->isVisible(); }

    /// The frame's menu bar, as its texts.
    static std::string menu_bar() {
        // The frame shows the menu of the sheet in front, so these texts tell whose menu it is.
        // They keep the ampersands that mark the access keys.
        Lines texts;
        for (const auto* item : window("w_frame").findChild<QMenuBar*>()->actions())
            texts.push_back(item->text().toStdString());
        return runtime::join(texts);
    }

    /// Where a box, or the caption, lies in the sheet's title bar.
    static QPoint place_of(const QMdiSubWindow& holder, QStyle::SubControl box) {
        // The boxes are painted by the style and are no widgets of their own, so the style is
        // asked where they lie. The answer depends on the width, the flags and the state given
        // here: a minimised sheet has its boxes elsewhere, and the place must be asked for anew
        // after each change.
        QStyleOptionTitleBar option;
        option.initFrom(&holder);
        option.rect = {0, 0, holder.width(), holder.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &holder)};
        option.titleBarFlags = holder.windowFlags();
        option.titleBarState = static_cast<int>(holder.windowState());
        option.subControls = QStyle::SC_All;
        return holder.style()->subControlRect(QStyle::CC_TitleBar, &option, box, &holder).center();
    }

    /// Clicks a box in the sheet's title bar, after the pointer has glided over it.
    static void click_box(const char* name, QStyle::SubControl box) {
        auto& holder = holder_of(name);
        const auto at = place_of(holder, box);
        // The pointer arrives one pixel to the right of the box's centre and then moves onto it,
        // so the title bar sees it move before the button goes down.
        for (const auto& step : {QPoint(1, 0), QPoint()}) QTest::mouseMove(&holder, at + step);
        QTest::mouseClick(&holder, Qt::LeftButton, {}, at);
        settle();
    }

    /// Clicks there after a single move of the pointer, as a quick hand or a tablet's pen gives.
    static void jump_and_click(QMdiSubWindow& holder, QStyle::SubControl box) {
        // The press follows the pointer's first appearance over the title bar, so the sheet must
        // find the box from this one move.
        const auto at = place_of(holder, box);
        QTest::mouseMove(&holder, at);
        QTest::mouseClick(&holder, Qt::LeftButton, {}, at);
        settle();
    }

    /// Lets the window manager's moves and resizes of a frame that was shown or restored come to an end.
    static void wait_until_placed() { QTest::qWait(300); }

    static void ctrl_tab() {
        // The key goes to the widget that has the keyboard, as a real one would, so some widget in
        // the program must have the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        settle();
    }
};
ON_SQLITE(Sheets);

TEST_P(Sheets, AMinimisedSheetStaysInSightAndComesBackByMouseOrKeyboard) {
    compile();
    show("Schools by management");
    // In the maximised frame, and in one narrower than an icon and shorter than the chooser.
    for (const auto size : {QSize(), QSize(160, 400)}) {
        SCOPED_TRACE(size.isValid() ? "in a small frame" : "in the maximised frame");
        // A QSize made without numbers is not valid and stands for leaving the frame as it opened.
        // The small size comes second, as the frame is not maximised again afterwards.
        if (size.isValid()) {
            window("w_frame").showNormal();
            window("w_frame").resize(size);
            window("w_frame").activateWindow();
            settle();
            // The window manager may give another size than the one asked for, and the test means
            // nothing in a wider frame.
            ASSERT_EQ(window("w_frame").size(), size);
        }
        for (const auto* name : {chooser, "w_report"}) {
            auto& holder = holder_of(name);
            area().setActiveSubWindow(&holder);
            // Taken before the sheet is minimised, as both ways of restoring it must give back
            // this place and size.
            const auto before = holder.geometry();
            const auto menu = menu_bar();
            click_box(name, QStyle::SC_TitleBarMinButton);
            ASSERT_TRUE(desktop::find_window(name)) << name;
            EXPECT_TRUE(holder.isVisible()) << name;
            EXPECT_TRUE(holder.isMinimized()) << name;
            EXPECT_EQ(in_front(), &holder) << name;
            EXPECT_EQ(menu_bar(), menu) << name;
            // The whole icon has to lie in sight, even in a frame of 160 pixels, which is narrower
            // than an icon usually is.
            EXPECT_TRUE(area().viewport()->rect().contains(holder.geometry())) << name;
            for (auto* other : area().subWindowList())  // whichever of them comes to the front later
                if (other != &holder) EXPECT_FALSE(other->geometry().intersects(holder.geometry())) << name;

            // By keyboard: Ctrl+Tab goes to the other sheet and back, and Enter brings this one back.
            ctrl_tab();
            EXPECT_NE(in_front(), &holder) << name;
            ctrl_tab();
            ASSERT_EQ(in_front(), &holder) << name;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            settle();
            EXPECT_FALSE(holder.isMinimized()) << name;
            EXPECT_EQ(holder.geometry(), before) << name;
            EXPECT_EQ(in_front(), &holder) << name;
            EXPECT_EQ(menu_bar(), menu) << name;

            // By mouse: its restore box.
            click_box(name, QStyle::SC_TitleBarMinButton);
            // The place is worked out from the minimised state, in which the restore box stands in
            // the small title bar of the icon.
            click_box(name, QStyle::SC_TitleBarNormalButton);
            EXPECT_FALSE(holder.isMinimized()) << name;
            EXPECT_EQ(holder.geometry(), before) << name;
            EXPECT_EQ(in_front(), &holder) << name;
            EXPECT_EQ(menu_bar(), menu) << name;
        }
    }
    EXPECT_THAT(user.take(), IsEmpty());
}

// Presses a box on the icon that is not in front, so that the press itself brings its sheet
// forward. Neither that change nor the other menu and toolbar may move the icon away from under
// the pointer.
TEST_P(Sheets, AClickOnAMinimisedSheetsBoxActsOnTheBoxUnderThePointer) {
    compile();
    show("Schools by management");
    std::map<const QMdiSubWindow*, std::string> menu_of;
    for (const auto* name : {chooser, "w_report"}) {
        click_box(name, QStyle::SC_TitleBarMinButton);
        // Noted while the sheet is in front, so that its menu can be recognised when it is
        // restored later.
        menu_of[&holder_of(name)] = menu_bar();
    }
    // Sorted from left to right, so the same order before and after means that the icons have not
    // changed places.
    const auto holders = [] {
        std::vector<QMdiSubWindow*> found{&holder_of(chooser), &holder_of("w_report")};
        std::ranges::sort(found, {}, [](const auto* holder) { return holder->x(); });
        return found;
    };
    const auto order = holders();
    for (int round = 1; round <= 3; ++round)
        for (bool left : {true, false}) {
            SCOPED_TRACE(fmt::format("round {}, the {} one", round, left ? "left" : "right"));
            auto* clicked = left ? order.front() : order.back();
            auto* other = left ? order.back() : order.front();
            ASSERT_TRUE(clicked->isMinimized() && other->isMinimized());
            clicked->mdiArea()->setActiveSubWindow(other);  // so that the press brings the clicked one to the front
            settle();
            const auto place = clicked->geometry();
            // In the last round, the maximise box of a sheet that has one.
            const auto box = round == 3 && clicked->windowFlags().testFlag(Qt::WindowMaximizeButtonHint)
                                 ? QStyle::SC_TitleBarMaxButton
                                 : QStyle::SC_TitleBarNormalButton;
            QTest::mouseMove(clicked, place_of(*clicked, box));
            // The press and the release are sent apart, because the place is checked between them:
            // if the icon moved on the press, the release would miss the box.
            QTest::mousePress(clicked, Qt::LeftButton, {}, place_of(*clicked, box));
            EXPECT_EQ(clicked->geometry(), place) << "while the button is down";
            QTest::mouseRelease(clicked, Qt::LeftButton, {}, place_of(*clicked, box));
            settle();
            EXPECT_FALSE(clicked->isMinimized());
            EXPECT_EQ(clicked->isMaximized(), box == QStyle::SC_TitleBarMaxButton);
            EXPECT_TRUE(other->isMinimized());
            EXPECT_EQ(in_front(), clicked);
            EXPECT_EQ(menu_bar(), menu_of.at(clicked)) << "with its menu";
            EXPECT_EQ(holders(), order) << "the icons keep their places";
            if (HasFailure()) return;
            // Each turn begins with both sheets minimised, so the one just restored goes back to
            // its icon.
            jump_and_click(*clicked, QStyle::SC_TitleBarMinButton);
        }
    EXPECT_THAT(user.take(), IsEmpty());
}

TEST_P(Sheets, AClickOnTheTitleAndThenOnABoxActsOnTheBoxAtOnce) {
    compile();
    show("Schools by management");
    // The report is tried again after the chooser, when both sheets have already been minimised
    // and restored once.
    for (const auto* name : {"w_report", chooser, "w_report"}) {
        auto& holder = holder_of(name);
        for (const auto* other : {chooser, "w_report"})  // both restored, and the other one in front
            if (holder_of(other).isMinimized()) holder_of(other).showNormal();
        settle();
        holder.mdiArea()->setActiveSubWindow(&holder_of(name == std::string(chooser) ? "w_report" : chooser));
        settle();
        // The click on the title brings the sheet to the front, and the next click goes to a box
        // with a single move of the pointer. That first click on the box must count, both in the
        // open sheet and in its icon.
        jump_and_click(holder, QStyle::SC_TitleBarLabel);
        EXPECT_EQ(in_front(), &holder) << name;
        jump_and_click(holder, QStyle::SC_TitleBarMinButton);
        EXPECT_TRUE(holder.isMinimized()) << name;
        jump_and_click(holder, QStyle::SC_TitleBarLabel);
        jump_and_click(holder, QStyle::SC_TitleBarNormalButton);
        EXPECT_FALSE(holder.isMinimized()) << name << ", restored from its icon";
    }
    EXPECT_THAT(user.take(), IsEmpty());
}

TEST_P(Sheets, NoSheetHidesAnotherAndClosingOneBringsBackItsOpener) {
    compile();
    show("Schools by management");
    // The SQL is opened from the report, which was opened from the chooser. Closing has to go back
    // along this chain.
    choose("w_report", "m_showsql");
    // The user looks at the chooser and goes back to the SQL before leaving it.
    QTest::mouseClick(&window(chooser), Qt::LeftButton, {}, {4, 4});
    QTest::mouseClick(&window("w_popup"), Qt::LeftButton, {}, {4, 4});
    settle();
    ASSERT_EQ(in_front(), &holder_of("w_popup"));
    const auto report = holder_of("w_report").geometry(), popup = holder_of("w_popup").geometry();
    // The height at which the content begins inside its holder, which is that of the title bar
    // with the border above it. The SQL must lie at least so far down and to the right of the
    // report.
    const int title_bar = holder_of("w_report").widget()->y();
    EXPECT_GE(popup.top(), report.top() + title_bar) << "the report's title bar stays in sight";
    EXPECT_GE(popup.left(), report.left() + title_bar);
    EXPECT_FALSE(report.intersects(holder_of(chooser).geometry()));

    // Of the other two sheets the chooser was in front more recently, so going by the last one
    // used would lead there. The report must come up instead, as it opened the SQL.
    press("w_frame", Qt::ALT | Qt::Key_X);
    EXPECT_EQ(in_front(), &holder_of("w_report"));
    EXPECT_EQ(menu_bar(), "&Output, &Rows");
    press("w_frame", Qt::ALT | Qt::Key_X);
    EXPECT_EQ(in_front(), &holder_of(chooser));

    desktop::open("w_village_repopt");
    EXPECT_NE(holder_of("w_village_repopt").geometry(), holder_of(chooser).geometry());
}

// The menus of the frame and of the report have buttons and that of the chooser has none, so the
// toolbar goes as the chooser comes forward and returns with the report.
TEST_P(Sheets, TheToolbarShowsOnlyForAMenuWithButtons) {
    EXPECT_TRUE(toolbar_shown()) << "the frame's own";
    desktop::open(chooser);
    settle();
    EXPECT_FALSE(toolbar_shown());
    desktop::open("w_report", 999);
    settle();
    EXPECT_TRUE(toolbar_shown());

    // A click that brings the chooser to the front is let go over the place where it was pressed.
    const QPoint on_list(20, 20);
    auto* list = window(chooser).list("lb_report").viewport();
    // Kept as a place on the screen, since the sheets' area itself changes when the toolbar goes.
    // If the list moved up with it, the release would fall on another row than the press.
    const auto aimed_at = list->mapToGlobal(on_list);
    QTest::mousePress(list, Qt::LeftButton, {}, on_list);
    EXPECT_EQ(in_front(), &holder_of(chooser));
    EXPECT_FALSE(toolbar_shown());
    EXPECT_EQ(list->mapToGlobal(on_list), aimed_at) << "while the button is down";
    QTest::mouseRelease(list, Qt::LeftButton, {}, on_list);
    settle();
    EXPECT_EQ(list->mapToGlobal(on_list), aimed_at);
}

TEST_P(Sheets, NoSheetMovesWhenTheToolbarComesOrGoes) {
    compile();
    desktop::open(chooser);
    settle();
    const auto press_on = [](const char* name) {
        QTest::mouseClick(&window(name), Qt::LeftButton, {}, {4, 4});
        settle();
    };
    // The report is maximised when this runs, so it is restored first and then minimised from its
    // ordinary size.
    const auto restore_and_minimise = [] {
        click_box("w_report", QStyle::SC_TitleBarNormalButton);
        click_box("w_report", QStyle::SC_TitleBarMinButton);
    };
    // What a step does first may move the sheet that it acts on; what it does then brings the toolbar or takes it away.
    struct Step {
        const char* what;
        std::function<void()> first, then;
        bool toolbar;
    };
    // The steps build on one another, each starting from the sheets as the last one left them, so
    // their order matters.
    const Step steps[] = {
        {"a report opens", [] {}, [] { show("Schools by management"); }, true},
        {"the chooser comes to the front", [] {}, [&] { press_on(chooser); }, false},
        {"the report comes back", [] {}, [&] { press_on("w_report"); }, true},
        {"the chooser comes over a maximised report", [] { click_box("w_report", QStyle::SC_TitleBarMaxButton); },
         ctrl_tab, false},
        {"the maximised report comes back", [] {}, ctrl_tab, true},
        {"the chooser comes over a minimised report", restore_and_minimise, [&] { press_on(chooser); }, false},
        {"the minimised report comes back", [] {}, ctrl_tab, true},
        {"the report closes", [] {}, [] { choose("w_report", "m_exit"); }, false},
    };
    // Where on the screen each open sheet stands, and how large it is.
    const auto places = [] {
        // Measured on the screen and not within the area: when the toolbar goes the area moves,
        // and a sheet that kept its place in it would move on the screen.
        std::map<std::string, std::string> at;
        for (const auto* name : {chooser, "w_report"})
            if (desktop::find_window(name)) {
                const auto& holder = holder_of(name);
                const auto corner = holder.mapToGlobal(QPoint());
                at[name] = fmt::format("{},{} {}x{}", corner.x(), corner.y(), holder.width(), holder.height());
            }
        return at;
    };
    for (const auto& [what, first, then, toolbar] : steps) {
        first();
        settle();
        // Taken after `first`, which may move the sheet, so that the comparison covers the change
        // of the toolbar alone.
        const auto before = places();
        then();
        EXPECT_EQ(toolbar_shown(), toolbar) << what;
        // A sheet that has just opened has no earlier place, and one that has closed is not among
        // these, so the sheets open on both sides of the step are compared.
        for (const auto& [name, at] : places())
            if (before.contains(name)) EXPECT_EQ(at, before.at(name)) << what << ", " << name;
    }
    EXPECT_THAT(user.take(), IsEmpty());
}

TEST_P(Sheets, TheSheetsTakeBackTheRoomOfTheMinimisedOnesAsTheyGo) {
    compile();
    show("Schools by management");
    // Each road by which the minimised SQL sheet leaves its icon's row.
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"another report is shown", [] { show("Schools by type of building"); }},
        {"its close box", [] { click_box("w_popup", QStyle::SC_TitleBarCloseButton); }},
        {"its Exit", [] { choose("w_popup", "m_exit"); }},
        {"its restore box", [] { click_box("w_popup", QStyle::SC_TitleBarNormalButton); }},
        {"its maximise box", [] { click_box("w_popup", QStyle::SC_TitleBarMaxButton); }},
        {"Enter",
         [] {
             // Enter acts on the sheet in front, so the icon has to be made active first.
             area().setActiveSubWindow(&holder_of("w_popup"));
             settle();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             settle();
         }},
    };
    // Where the rows of icons begin, or else the foot of the area.
    const auto top_of_icons = [] {
        int top = area().viewport()->height();
        for (const auto* holder : area().subWindowList())
            if (holder->isVisible() && holder->isMinimized()) top = std::min(top, holder->y());
        return top;
    };
    // In a narrow frame, the minimised chooser stands in a row of its own below the SQL sheet's.
    for (const bool narrow : {false, true}) {
        if (narrow) {
            // At 300 pixels the icons do not fit beside each other, which is what gives the
            // chooser's icon its own row.
            window("w_frame").showNormal();
            window("w_frame").resize(300, 600);
            window("w_frame").activateWindow();
            settle();
        }
        for (const bool maximised : {false, true})
            for (const auto& [road, take] : roads) {
                SCOPED_TRACE(fmt::format("{}, the report {}{}", road, maximised ? "maximised" : "beside the chooser",
                                         narrow ? ", in a narrow frame" : ""));
                // The box is clicked only when the report is not yet as wanted. A road may leave
                // its size as it was, and a second click would undo it.
                if (maximised != holder_of("w_report").isMaximized())
                    click_box("w_report", maximised ? QStyle::SC_TitleBarMaxButton : QStyle::SC_TitleBarNormalButton);
                if (narrow && !holder_of(chooser).isMinimized()) click_box(chooser, QStyle::SC_TitleBarMinButton);
                // Some roads restore the SQL sheet and leave it open. It is closed here so that
                // each road begins with a new one, opened and minimised in the same way.
                if (desktop::find_window("w_popup")) choose("w_popup", "m_exit");
                choose("w_report", "m_showsql");
                click_box("w_popup", QStyle::SC_TitleBarMinButton);
                const auto report = holder_of("w_report").geometry();
                // bottom() is the last line inside the rectangle: a report at 20 that is 480 high
                // ends at 499, and the icons begin at 500.
                ASSERT_EQ(report.bottom() + 1, holder_of("w_popup").y()) << "the report ends above the icons";
                // One comparison serves both frames: the chooser must stand lower than the SQL's
                // icon in the narrow frame and must not in the wide one.
                ASSERT_EQ(holder_of(chooser).y() > holder_of("w_popup").y(), narrow);
                take();
                EXPECT_EQ(holder_of("w_report").y(), report.y());
                // With the icon gone, the report's foot moves down to the next row of icons, or to
                // the foot of the area when none is left. Its top stays where it was.
                EXPECT_EQ(holder_of("w_report").geometry().bottom() + 1, top_of_icons());
                EXPECT_GT(top_of_icons(), report.bottom());
            }
    }
    EXPECT_THAT(user.take(), IsEmpty());
}

TEST_P(Sheets, ARestoredFrameLiesWhollyOnItsScreen) {
    auto& frame = window("w_frame");
    // Where a window manager may put it back: where it stood before it opened maximised, with its inside at the corner
    // of the screen, where the program first asked for that, or larger than the screen.
    const std::pair<const char*, std::function<void(QWindow&)>> places[] = {
        {"where it stood", [](QWindow&) {}},
        {"inside at the corner",
         [](QWindow& handle) {
             // With a border of 4 and a title bar of 30, this puts the frame at -4, -30 and its
             // inside at 0, 0, so the title bar lies above the screen.
             handle.setFramePosition({-handle.frameMargins().left(), -handle.frameMargins().top()});
         }},
        {"too large", [](QWindow& handle) { handle.setGeometry(-40, -30, 1500, 900); }},
    };
    // Where the inside keeps its place and size and only the frame around it changes, the window manager tells of no
    // Move or Resize: only that the frame is no longer maximised.
    struct Untold final : QObject {
        // Returning true swallows the event, so the frame's window does not hear that it was moved
        // or resized.
        bool eventFilter(QObject*, QEvent* event) override {
            return event->type() == QEvent::Move || event->type() == QEvent::Resize;
        }
    } untold;
    const auto on_screen = [&] { return frame.screen()->availableGeometry().contains(frame.frameGeometry()); };
    for (const bool told : {true, false})
        for (const auto& [place, put] : places) {
            SCOPED_TRACE(fmt::format("{}{}", place, told ? "" : ", told of no Move or Resize"));
            frame.showNormal();
            wait_until_placed();
            EXPECT_TRUE(on_screen()) << "restored to where it first stood: "
                                     << testing::PrintToString(frame.frameGeometry());
            // With the filter in place the window learns nothing of the bad place, and so cannot
            // correct it before it is maximised. It must do so when it is restored.
            frame.installEventFilter(&untold);  // where the window manager will put it back
            put(*frame.windowHandle());
            settle();
            frame.showMaximized();
            settle();
            if (told) {
                frame.removeEventFilter(&untold);
                frame.showNormal();
            } else {
                // Changes the state of the native window and not of the widget, so the frame hears
                // of it as it would from the window manager. The filter is still there and holds
                // back the moves and resizes.
                frame.windowHandle()->setWindowStates(Qt::WindowNoState);
            }
            wait_until_placed();
            // In the first case it is already gone, and Qt ignores the second removal.
            frame.removeEventFilter(&untold);
            settle();
            EXPECT_FALSE(frame.isMaximized());
            EXPECT_TRUE(on_screen()) << testing::PrintToString(frame.frameGeometry());
        }
}

// The counterpart of the test before: a place that the user chose is kept, though it is partly out
// of sight. Only a frame coming back from its maximised state is to be brought onto the screen.
TEST_P(Sheets, AFrameThatTheUserPutPartlyOffTheScreenStaysThere) {
    auto& frame = window("w_frame");
    frame.showNormal();
    wait_until_placed();
    auto& handle = *frame.windowHandle();
    // Checks at once that the frame stayed where it was put, so that a correction made on the move
    // itself shows up here and not after the frame is restored.
    const auto put = [&](QPoint corner) {
        frame.resize(700, 500);
        handle.setFramePosition(corner);
        wait_until_placed();
        EXPECT_EQ(frame.frameGeometry().topLeft(), corner);
        EXPECT_EQ(frame.size(), QSize(700, 500));
    };
    // A width of 700 from 900 on reaches to 1600, which is beyond the right edge of the screen.
    put({900, 500});
    // Brought back from its icon, and moved at once.
    frame.showMinimized();
    settle();
    frame.showNormal();
    wait_until_placed();
    EXPECT_EQ(frame.frameGeometry().topLeft(), QPoint(900, 500));
    put({-100, 400});
}

/// Opens every sheet in a frame of each size; each of their controls must then come into sight as it takes the
/// keyboard, and fit its text.
TEST_P(Sheets, EveryControlOfEverySheetCanBeReachedInASmallFrame) {
    compile();
    show("Schools by management");
    choose("w_report", "m_showsql");
    desktop::open("w_village_repopt");
    // The viewer asks for a file as it opens. Cancelling leaves it open and empty, which is enough
    // to reach its controls.
    in_dialog([] { desktop::open("w_psr_viewer"); }, [](QDialog& dialog) { dialog.reject(); });
    auto& frame = window("w_frame");
    for (const auto size : {QSize(800, 600), QSize(480, 360)}) {
        frame.showNormal();
        frame.resize(size);
        frame.activateWindow();
        settle();
        for (const auto* name : {chooser, "w_village_repopt", "w_report", "w_popup", "w_psr_viewer"}) {
            SCOPED_TRACE(fmt::format("{} in {}x{}", name, size.width(), size.height()));
            auto& sheet = window(name);
            EXPECT_THAT(clipped_controls(sheet), IsEmpty());
            // A disabled control does not take the keyboard and would be passed over, so those
            // that wait for a choice are enabled for the walk that follows.
            for (auto* control : sheet.page().findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                control->setEnabled(true);
            area().setActiveSubWindow(&holder_of(name));
            settle();
            EXPECT_THAT(controls_out_of_reach(), IsEmpty());
        }
    }
    EXPECT_THAT(user.take(), IsEmpty());
}

TEST_P(Sheets, ASheetScrolledInASmallFrameStaysUnderThePointerAsItComesToTheFront) {
    compile();
    show("Schools by type of building");
    auto& frame = window("w_frame");
    frame.showNormal();
    frame.resize(800, 600);
    frame.activateWindow();
    settle();
    ASSERT_EQ(in_front(), &holder_of("w_report"));
    ASSERT_TRUE(toolbar_shown());

    // The wheel over the scroll bar beside the chooser, until its Show button is in sight.
    auto& sheet = window(chooser);
    const auto& show_button = sheet.button("cb_show");
    // Turns the wheel one notch at a time and stops as soon as the button shows, so the chooser is
    // left partly scrolled. The limit keeps a sheet that does not move from holding up the test.
    for (int turn = 0; turn < 50 && !in_sight(show_button); ++turn) {
        QScrollBar* bar = nullptr;
        // Climbs from the button to the nearest area around it whose vertical bar is visible,
        // which is the one that a user would turn the wheel over.
        for (auto* around = show_button.parentWidget(); around && !bar; around = around->parentWidget())
            if (auto* view = qobject_cast<QAbstractScrollArea*>(around); view && view->verticalScrollBar()->isVisible())
                bar = view->verticalScrollBar();
        ASSERT_TRUE(bar) << "nothing scrolls";
        const QPoint middle(bar->width() / 2, bar->height() / 2);
        // An angle of -120 is one notch of a usual wheel, turned towards the user, which scrolls
        // down.
        QWheelEvent wheel(middle, bar->mapToGlobal(middle), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
        settle();
    }
    ASSERT_TRUE(in_sight(show_button));
    // Bars inside the page, such as a list's own, do not count. The sheet's own horizontal bar
    // must stay away, as the vertical one must not take up so much width that the page no longer
    // fits beside it.
    for (auto* bar : sheet.findChildren<QScrollBar*>())
        if (bar->orientation() == Qt::Horizontal && !sheet.page().isAncestorOf(bar))
            EXPECT_FALSE(bar->isVisible()) << "with room beside it, it scrolls only up and down";
    const auto aimed_at = show_button.mapToGlobal(show_button.rect().center());

    // A report's name in the list, and then Show, where it was.
    auto& reports = sheet.list("lb_report");
    // Takes the row in the middle of what the list shows, so that clicking it does not make the
    // list scroll.
    const auto item = reports.indexAt({8, reports.viewport()->height() / 2});
    ASSERT_TRUE(item.isValid());
    const auto name = item.data().toString();
    QTest::mouseClick(reports.viewport(), Qt::LeftButton, {}, reports.visualRect(item).center());
    settle();
    EXPECT_EQ(in_front(), &holder_of(chooser));
    EXPECT_FALSE(toolbar_shown());
    EXPECT_EQ(show_button.mapToGlobal(show_button.rect().center()), aimed_at);
    // The click goes to whatever lies at that place on the screen now. If the sheet had jumped as
    // it came forward, something else would be hit and the report would not open.
    auto* hit = QApplication::widgetAt(aimed_at);
    ASSERT_TRUE(hit);
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFromGlobal(aimed_at));
    settle();
    EXPECT_EQ(window("w_report").windowTitle(), name);
    EXPECT_THAT(user.take(), IsEmpty());
}

TEST_P(Sheets, OnASmallScreenTheIconsAndTheFootOfAMaximisedSheetAreInSight) {
    compile();
    auto& frame = window("w_frame");
    // The test needs a second screen, as at(1) has nothing to give without one.
    const auto* small = QGuiApplication::screens().at(1);
    frame.showNormal();
    // The frame is moved there in its ordinary size first, because maximising fills the screen
    // that a window is on.
    frame.windowHandle()->setPosition(small->geometry().topLeft() + QPoint(10, 30));
    settle();
    frame.showMaximized();
    settle();
    ASSERT_EQ(frame.screen(), small);
    show("Schools by management");
    choose("w_report", "m_showsql");
    click_box("w_popup", QStyle::SC_TitleBarMinButton);
    click_box("w_report", QStyle::SC_TitleBarMinButton);
    for (const auto* name : {"w_popup", "w_report"}) EXPECT_TRUE(in_sight(holder_of(name))) << name << "'s icon";
    // Restored before it is maximised, so the report is maximised from its ordinary state while
    // the SQL stays an icon. It must then leave the icon's row free and still show its own foot.
    click_box("w_report", QStyle::SC_TitleBarNormalButton);
    click_box("w_report", QStyle::SC_TitleBarMaxButton);
    ASSERT_TRUE(holder_of("w_report").isMaximized());
    EXPECT_TRUE(in_sight(holder_of("w_popup"))) << "the SQL's icon";
    EXPECT_TRUE(in_sight(dw_1("w_report"))) << "the whole report";
    EXPECT_THAT(user.take(), IsEmpty());
}
