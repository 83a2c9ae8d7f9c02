/*
 * Drives the window `w_printall_report` as a user would, by picks, clicks and keys, and checks its
 * lists, the pages in its report control and the boxes it shows. The fixture replaces the schools,
 * then `in_mode` opens the window from a menu item of `w_frame` and runs the test's script in it.
 * What a script picks stays in force for its later steps, so the order of the steps matters.
 * Replies are queued in `user.answers` before the click that asks, and `user.take()` hands over
 * the boxes shown since it was last called.
 */
#include <fstream>

#include "tests/support/desktop_test.h"

namespace {

using runtime::Answer;

// What a recorded box starts with: `user.take()` gives the title, a bar and then the text as one
// string.
const std::string run_title = "Print/Save School Report Cards|";

/// In the place of the made-up schools there are five, of which one is closed.
class CardWindow : public DesktopTest {
protected:
    CardWindow() {
        // What survives is block 03 in 2009-10, which none of these tests picks. That leaves
        // 2009-10 as a year that can be chosen but has no card for the schools below.
        run("DELETE FROM Tavo2k_Master WHERE Ac_Year <> '2009-10' OR BlkCd <> '03'");
        // The first name carries an apostrophe, a slash, dots, letters outside ASCII and a
        // trailing blank, all of which matter once it becomes a file name. Management codes 1 and
        // 10 show that a choice is compared whole and not by its beginning. The NULL status is the
        // closed school, and the last school has no name at all.
        add("Master", "SchCode VilCode ClCode SchName SchStatus SchMgt SchCat",
            {"'0100101', '01001', '010001', 'St. Mary''s ../विद्या ', 0, 1, 1",
             "'0100102', '01001', '010001', 'Two', 0, 10, 2", "'0100103', '01001', '010001', 'Closed', NULL, 1, 1",
             "'0100701', '01007', '010002', 'Three', 0, 1, 2", "'0200101', '02001', '020001', NULL, 0, 1, 1"});
        // A second year for 0100102, under a shorter name and with another management and
        // category, so that a change of year changes the list.
        run("INSERT INTO Tavo2k_Master (SchCode, Ac_Year, SchName, SchStatus, SchMgt, SchCat) VALUES ('0100102', "
            "'2008-09', 'Tw', 0, 1, 1)");
    }

    // Opens the window through the frame's menu and runs the script on it. The item decides the
    // mode: after `m_print` the window prints, after `m_save` its `cb_printselected` reads "Save".
    static void in_mode(const char* menu_item, const std::function<void(Window&)>& script) {
        in_window(
            "w_printall_report", [=] { choose("w_frame", menu_item); }, script);
    }

    static std::string codes(const Window& w, const char* list) {
        auto texts = w.list(list).texts();
        // The code is the first seven characters of a row. A shorter row would be padded with NUL
        // characters and so fail the comparison.
        for (auto& text : texts) text.resize(7);
        return runtime::join(texts, " ");
    }

    static desktop::ReportControl& cards() { return dw_1("w_printall_report"); }
    // Where save mode puts its files. It follows HOME, so it is worked out anew at each call.
    static std::filesystem::path folder() { return qgetenv("HOME").toStdString() + "/TAVO2001/REREROVU/EXPORT"; }
};
ON_BOTH_DATABASES(CardWindow);

// The picks in the table add up. After block 01, management 1 leaves 0100101 and 0100701, and
// category 2 then leaves 0100701 alone; management 10 swaps that for 0100102, the other school of
// category 2 in the block. Choice 0 lifts a restriction again.
TEST_P(CardWindow, ListsTheFunctioningSchoolsOfEachLevel) {
    in_mode("m_print", [&](Window& w) {
        EXPECT_EQ(w.windowTitle(), "Print School Report Cards...");
        EXPECT_THAT(clipped_controls(w), IsEmpty());
        // Equal minimum and maximum sizes mean that the window cannot be resized; its frame, not
        // just its inside, has to fill the usable part of the screen.
        EXPECT_TRUE(w.minimumSize() == w.maximumSize() && w.frameGeometry() == w.screen()->availableGeometry());
        // Four texts in one comparison: "2010-11", "19 - English", nothing for the block, and
        // "Total Schools : 0".
        EXPECT_EQ(text_of(w, "ddlb_year") + text_of(w, "ddlb_lang") + text_of(w, "ddlb_blk") + text_of(w, "st_7"),
                  "2010-1119 - EnglishTotal Schools : 0");

        // A change of level empties the list until an item of the new level is picked. Level 2
        // goes by the six-digit ClCode, level 3 by the five-digit VilCode.
        const std::tuple<const char*, const char*, const char*> choices[] = {
            {"ddlb_blk", "01", "0100101 0100102 0100701"},
            {"ddlb_mgt", "1 ", "0100101 0100701"},
            {"ddlb_cat", "2", "0100701"},
            {"ddlb_mgt", "10", "0100102"},
            {"ddlb_mgt", "0", "0100102 0100701"},
            {"ddlb_cat", "0", "0100101 0100102 0100701"},
            {"ddlb_year", "2008", "0100102"},
            {"ddlb_year", "2010", "0100101 0100102 0100701"},
            {"ddlb_level", "2", ""},
            {"ddlb_blk", "010002", "0100701"},
            {"ddlb_level", "3", ""},
            {"ddlb_blk", "01001", "0100101 0100102"},
        };
        // Sorts the left-hand list by code, without which the expected order would not be settled.
        click(w, "cbx_sorta");
        for (const auto& [box, item, expected] : choices) {
            pick(w, box, item);
            EXPECT_EQ(codes(w, "lb_schlist"), expected) << box << ' ' << item;
            EXPECT_EQ(text_of(w, "st_7"), fmt::format("Total Schools : {}", w.list("lb_schlist").count()));
            // An expected text whose first character is the terminating NUL is empty, and with an
            // empty list there must be nothing to print.
            EXPECT_EQ(w.button("cb_print").isEnabled(), *expected != 0);
        }
        // The level is still 3, and the schools lie in three villages: 01001, 01007 and 02001.
        EXPECT_EQ(w.drop_down("ddlb_blk").count(), 3);

        // A failed query must not leave the former schools standing: the list is emptied, the
        // total loses its number instead of claiming 0, and printing is barred.
        break_queries("SchName");
        pick(w, "ddlb_blk", "01007");
        EXPECT_THAT(user.take(), ElementsAre(HasSubstr("broken")));
        EXPECT_EQ(codes(w, "lb_schlist") + text_of(w, "st_7"), "Total Schools :");
        EXPECT_FALSE(w.button("cb_print").isEnabled());
        click(w, "cb_close");
        EXPECT_FALSE(desktop::find_window("w_printall_report"));
    });
}

TEST_P(CardWindow, KeepsToTheScreenWithoutMinimiseOrMaximiseBox) {
    in_mode("m_print", [&](Window& w) {
        EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // Where a window manager may put it back after it was restored, or where the user may drag it
        for (const auto at : {QPoint(0, -21), QPoint(200, 100)}) {
            // Moves the frame through the native window, as a window manager does. The first place
            // lies partly above the screen, the second pushes the window over the right and lower
            // edges.
            w.windowHandle()->setFramePosition(at);
            settle();
            EXPECT_EQ(w.frameGeometry(), w.screen()->availableGeometry()) << at.y();
        }
        // Some window managers give every window the boxes; hidden, this one would leave the program blocked.
        w.setWindowState(Qt::WindowMinimized);
        settle();
        EXPECT_FALSE(w.isMinimized());
        EXPECT_TRUE(w.isVisible() && w.frameGeometry() == w.screen()->availableGeometry());
    });
}

TEST_P(CardWindow, EveryControlCanBeReachedOnASmallScreen) {
    in_mode("m_print", [&](Window& w) {
        // Needs a test platform with at least two screens, the second being the small one.
        const auto* small = QGuiApplication::screens().at(1);
        w.windowHandle()->setPosition(small->geometry().topLeft());
        settle();
        // Stops here if the window did not change screens, as the checks below would then measure
        // it against the wrong one.
        ASSERT_EQ(w.screen(), small);
        EXPECT_EQ(w.frameGeometry(), small->availableGeometry());
        EXPECT_THAT(clipped_controls(w), IsEmpty());
        // Controls that are disabled while the lists are empty must be reachable as well once they
        // come into use, so they are enabled before the search.
        for (auto* control : w.page().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) control->setEnabled(true);
        EXPECT_THAT(controls_out_of_reach(), IsEmpty());
    });
}

TEST_P(CardWindow, GathersEachSchoolOnceAndRemovesOneAtATime) {
    in_mode("m_print", [&](Window& w) {
        const auto selected = [&] { return codes(w, "lb_schlistready") + " = " + text_of(w, "st_totsch"); };
        pick(w, "ddlb_blk", "02");
        // With no row chosen, `cb_move` does nothing, and the total stays blank since it has not
        // been counted yet.
        click(w, "cb_move");
        EXPECT_EQ(selected(), " = ");
        click_item(w, "lb_schlist", 0);
        // A double click on the first row moves the school without `cb_move`. The point lies just
        // inside that row.
        QTest::mouseDClick(w.list("lb_schlist").viewport(), Qt::LeftButton, {}, {4, 4});
        pick(w, "ddlb_blk", "01");
        // The second `cb_moveall` finds the three schools of block 01 already gathered and must
        // add nothing.
        for (const auto* button : {"cbx_sorta", "cb_moveall", "cb_moveall"}) click(w, button);
        pick(w, "ddlb_year", "2008");
        click(w, "cb_moveall");  // "Tw" is how "Two" begins
        EXPECT_EQ(selected(), "0200101 0100101 0100102 0100701 = 4");

        click(w, "cbx_sortb");
        // A click on a row of the right-hand list already removes it. Sorted, row 1 is 0100102;
        // `cb_remove` then finds no school chosen and takes none, so three of the four remain.
        click_item(w, "lb_schlistready", 1);
        click(w, "cb_remove");
        EXPECT_EQ(selected(), "0100101 0100701 0200101 = 3");
        click(w, "cb_removeall");
        // An emptied selection shows 0, unlike the blank before the first move.
        EXPECT_EQ(selected(), " = 0");
        EXPECT_FALSE(w.button("cb_printselected").isEnabled() || w.button("cb_remove").isEnabled());
    });
}

TEST_P(CardWindow, OnlyASchoolThatIsSeenToBeChosenIsMovedOrRemoved) {
    in_mode("m_print", [&](Window& w) {
        const auto press_keys = [](const QString& keys) { press("w_printall_report", keys); };
        click(w, "cbx_sorta");
        pick(w, "ddlb_blk", "01");
        settle();
        // A fresh list has no current row, so Down goes to the first school and `cb_move` takes
        // that one.
        EXPECT_EQ(w.list("lb_schlist").currentRow(), -1);
        press_keys("Down");
        click(w, "cb_move");
        EXPECT_EQ(codes(w, "lb_schlistready"), "0100101");

        click(w, "cb_moveall");
        // The click removes 0100102, and the click on the empty space below the rows removes
        // nothing. The keys that follow merely choose, ending on 0100701, which is what
        // `cb_remove` then takes.
        click_item(w, "lb_schlistready", 1);
        click_below_the_items(w, "lb_schlistready");
        press_keys("Down, PgDown, End");
        EXPECT_EQ(codes(w, "lb_schlistready"), "0100101 0100701");
        click(w, "cb_remove");
        EXPECT_EQ(codes(w, "lb_schlistready"), "0100101");
    });
}

TEST_P(CardWindow, ArrowKeysLeaveTheKeyboardOnAButtonOrACheckBox) {
    in_mode("m_print", [&](Window& w) {
        pick(w, "ddlb_blk", "01");
        click_item(w, "lb_schlist", 1);
        for (const auto* control : {"cb_prior", "cb_moveall", "cbx_sorta", "cbx_print"}) {
            // Qt's own buttons hand the focus to a neighbour on an arrow key. Here the focus must
            // stay, and neither the chosen year nor the chosen school may change along with it.
            w.control<QWidget>(control).setFocus(Qt::ShortcutFocusReason);
            press("w_printall_report", QString("Down, Down, Up, Right, Left"));
            EXPECT_EQ(focused(), control);
        }
        EXPECT_EQ(text_of(w, "ddlb_year") + " " + w.list("lb_schlist").selected_text().substr(0, 7), "2010-11 0100102");
        EXPECT_EQ(w.list("lb_schlistready").count(), 0);
    });
}

TEST_P(CardWindow, KeysGoOnFromTheSchoolRemovedByAClick) {
    in_mode("m_print", [&](Window& w) {
        // Once 0100102 is removed, the key's school and what Remove then takes
        const std::pair<const char*, const char*> keys[] = {
            {"Down", "0100701"}, {"Up", "0100101"}, {"End", "0200101"}, {"Home", "0100101"}, {"PgDown", "0200101"}};
        for (const auto& [key, school] : keys) {
            // Starts each key from the same four schools, with 0100102 in row 1 after both blocks
            // are added.
            click(w, "cb_removeall");
            for (const auto* block : {"01", "02"}) {
                pick(w, "ddlb_blk", block);
                click(w, "cb_moveall");
            }
            click_item(w, "lb_schlistready", 1);
            press("w_printall_report", QString(key));
            // The place of the removed school counts as the starting point: Down gives the one
            // that followed it, 0100701, without skipping any, and Up the one before it.
            EXPECT_EQ(w.list("lb_schlistready").selected_text().substr(0, 7), school) << key;
            click(w, "cb_remove");
            // Four schools, less one for the click and one for `cb_remove`. Still having three
            // would mean that the key had highlighted a school without choosing it.
            EXPECT_EQ(w.list("lb_schlistready").count(), 2) << key;
        }
    });
}

TEST_P(CardWindow, SortingKeepsTheChosenSchoolInSight) {
    in_mode("m_print", [&](Window& w) {
        // Block 02 goes first so that 0200101 starts in row 0 and has the longest way to travel
        // when the list is sorted.
        for (const auto* block : {"02", "01"}) {
            pick(w, "ddlb_blk", block);
            click(w, "cb_moveall");
        }
        auto& selected = w.list("lb_schlistready");
        // Leaves room for two rows and the frame above and below them, so that row 3 is out of
        // sight unless the list scrolls to it.
        selected.resize(selected.width(), selected.sizeHintForRow(0) * 2 + 2 * selected.frameWidth());
        selected.setFocus();
        press("w_printall_report", QString("Home"));
        click(w, "cbx_sortb");
        settle();
        EXPECT_EQ(codes(w, "lb_schlistready"), "0100101 0100102 0100701 0200101");
        EXPECT_EQ(selected.selected_row(), 3);
        EXPECT_TRUE(selected.viewport()->rect().contains(selected.visualItemRect(selected.item(3))));
    });
}

TEST_P(CardWindow, TheCoveredControlsTakeNoKeysWhileTheCardsFillTheWindow) {
    in_mode("m_print", [&](Window& w) {
        const auto remove_by_key = [] {
            press("w_printall_report", QString("Alt+R"));
            // Without this wait the check that nothing was removed could pass simply because the
            // click had not happened yet.
            QTest::qWait(300);  // a button's access key clicks it a moment later
        };
        pick(w, "ddlb_blk", "01");
        click(w, "cb_moveall");
        w.list("lb_schlistready").setFocus();
        // Chooses 0100701, so that Alt+R would have something to remove if the covered button
        // still took it.
        press("w_printall_report", QString("End"));
        auto* maximise_box = cards().findChild<QToolButton*>("maximise_box");
        QTest::mouseClick(maximise_box, Qt::LeftButton);
        remove_by_key();
        EXPECT_EQ(w.list("lb_schlistready").count(), 3);
        EXPECT_EQ(cards().geometry(), w.rect());

        QTest::mouseClick(maximise_box, Qt::LeftButton);
        // Going back to the small size must not simply show every control: `cb_remove` returns,
        // while `cb_print` stays hidden.
        EXPECT_TRUE(w.button("cb_remove").isVisible() && !w.button("cb_print").isVisible());
        w.list("lb_schlistready").setFocus();
        press("w_printall_report", QString("End"));
        // The same key now removes the last school, which proves that it was the covering, and not
        // the key itself, that made it fail before.
        remove_by_key();
        EXPECT_EQ(codes(w, "lb_schlistready"), "0100101 0100102");
    });
}

TEST_P(CardWindow, TheCardsControlMenuOffersOnlyTheOtherSize) {
    in_mode("m_print", [&](Window&) {
        auto* menu = cards().findChild<QMenu*>();
        // Opens the menu by its button and lists the enabled items. The menu is closed again so
        // that the next call starts from a closed one.
        const auto offered = [&] {
            QTest::mouseClick(cards().findChild<QToolButton*>("control_menu"), Qt::LeftButton);
            settle();
            Lines items;
            for (const auto* item : menu->actions())
                if (item->isEnabled()) items.push_back(item->text().toStdString());
            menu->close();
            return items;
        };
        EXPECT_THAT(offered(), ElementsAre("Ma&ximize"));
        // Item 1 enlarges and item 0 restores. They are triggered directly, as `offered` has
        // already closed the menu.
        menu->actions()[1]->trigger();
        EXPECT_EQ(cards().geometry(), window("w_printall_report").rect());
        EXPECT_THAT(offered(), ElementsAre("&Restore"));
        menu->actions()[0]->trigger();
        EXPECT_THAT(offered(), ElementsAre("Ma&ximize"));
    });
}

TEST_P(CardWindow, ALongLanguageLeavesTheOthersReadable) {
    // Opens the window anew at each call, so the second picture is taken with the added language
    // in the list.
    const auto english = [&] {
        QImage picture;
        in_mode("m_print", [&](Window& w) { picture = w.drop_down("ddlb_lang").grab().toImage(); });
        return picture;
    };
    const auto before = english();
    run("INSERT INTO Tavo2k_MedInstr VALUES (8, '08 - Malayalam', 0)");
    // The drop-down must look the same, point for point, with a longer name among its items; a
    // font or width fitted to the longest one would show here.
    EXPECT_TRUE(english() == before);
}

TEST_P(CardWindow, ShowsTheLayoutOfTheYearClassesAndLanguageAndNamesSchoolsWithoutACard) {
    in_mode("m_print", [&](Window& w) {
        pick(w, "ddlb_blk", "01");
        for (const auto* button : {"cbx_sorta", "cb_moveall"}) click(w, button);
        // A refusal must come before any layout is loaded. The later clicks have no queued answer
        // and get the preselected one, which lets the run go on.
        user.answers = {Answer::no};
        click(w, "cb_printselected");
        EXPECT_EQ(cards().DataObject(), "");

        // Each row keeps the choices of those above it. A card takes two pages: three schools give
        // 6 in 2010-11, but in 2008-09 only 0100102 has a row, which gives 2. For 2009-10 the
        // layout stays as it was, without pages.
        const std::tuple<const char*, const char*, const char*, int> choices[] = {
            {"ddlb_lang", "19", "2009_Ele", 6},  {"ddlb_classes", "2", "2009", 6},
            {"ddlb_lang", "04", "2009_Hnd", 6},  {"ddlb_year", "2009", "2009_Hnd", 0},
            {"ddlb_year", "2008", "2k6_Hnd", 2}, {"ddlb_lang", "18", "2k6", 2}};
        for (const auto& [box, item, layout, pages] : choices) {
            pick(w, box, item);
            click(w, "cb_printselected");
            EXPECT_EQ(cards().DataObject(), std::string("dw_rpt_schrepcrd_") + layout);
            EXPECT_EQ(cards().page_count(), pages);
        }
        auto asked =
            Lines(7, run_title + "Total 3 schools are selected.Are you sure to Print/Save 3 School Report Cards ?");
        // One question for the refused run and six for the table make seven. The run for 2009-10
        // asks the fifth, so its message belongs at index 5.
        asked.insert(asked.begin() + 5,
                     run_title + "None of these schools has a report card for 2009-10. Nothing was printed or saved.");
        EXPECT_EQ(user.take(), asked);
        // Left by the last run, for 2008-09: the two selected schools that have no row in that
        // year.
        EXPECT_EQ(codes(w, "lb_scherrprn"), "0100101 0100701");
        EXPECT_EQ(cards().object().object("t1").text, "Kitchen shed");
        EXPECT_FALSE(cards().object().object("eqp4").visible);

        // Pages count from 0 and there are two, so the second `cb_next` has nowhere to go and
        // stays on page 1.
        for (const auto* button : {"cb_next", "cb_next"}) click(w, button);
        EXPECT_EQ(cards().current_page(), 1);
        click(w, "cb_prior");
        EXPECT_EQ(cards().current_page(), 0);
        for (const auto* button : {"cbx_cover", "cb_printselected"}) click(w, button);
        EXPECT_EQ(cards().page_count(), 1);
        EXPECT_EQ(w.button("cbx_cover").palette().windowText().color(), Qt::red);
        user.take();
    });
}

TEST_P(CardWindow, EnterPrintsAllListedSchoolsAndOffersAFileWhenThereIsNoPrinter) {
    in_mode("m_print", [&](Window& w) {
        // With nothing listed, Enter must not even ask.
        press("w_printall_report", Qt::Key_Return);
        EXPECT_THAT(user.take(), IsEmpty());
        pick(w, "ddlb_blk", "01");
        // Yes to the run, No to the file offered in place of a printer. The run then reached no
        // paper, so all three schools are listed as not printed.
        user.answers = {Answer::yes, Answer::no};
        press("w_printall_report", Qt::Key_Return);
        EXPECT_THAT(user.take(), ElementsAre(HasSubstr("Total 3 schools"), HasSubstr("No printer")));
        EXPECT_EQ(w.list("lb_scherrprn").count(), 3);

        with_file(file("cards.pdf"), [] { press("w_printall_report", Qt::Key_Return); });
        // Enter prints the listed block in the 2k6 layout even for 2010-11, whereas
        // `cb_printselected` uses 2009_Ele for the same choices. Pages are numbered within each
        // school, hence "2 / 2" and not "/ 6".
        EXPECT_EQ(cards().DataObject(), "dw_rpt_schrepcrd_2k6");
        EXPECT_THAT(text_of_pdf(file("cards.pdf")),
                    testing::AllOf(HasSubstr("0100701"), HasSubstr("Page 2 / 2"), Not(HasSubstr("/ 6"))));
        EXPECT_EQ(w.list("lb_scherrprn").count(), 0);

        pick(w, "ddlb_lang", "04");
        user.answers = {Answer::yes, Answer::no};
        press("w_printall_report", Qt::Key_Return);
        EXPECT_EQ(cards().DataObject(), "dw_rpt_schrepcrd_2k6_Hnd");
        user.take();
    });
}

TEST_P(CardWindow, ALongRunNamesTheSchoolInHandAndDropsWhatIsTypedMeanwhile) {
    Lines schools;
    // Codes 0109001 to 0109200: padding to three digits keeps them seven characters long and in
    // order as text. With the three open schools of block 01 the run covers 203.
    for (int number = 1; number <= 200; ++number)
        schools.push_back(fmt::format("'0109{:03}', '01009', '010009', 'School {}', 0, 1, 1", number, number));
    add("Master", "SchCode VilCode ClCode SchName SchStatus SchMgt SchCat", schools);
    in_mode("m_print", [&](Window& w) {
        pick(w, "ddlb_blk", "01");
        RealBoxes boxes;  // the program's own user, which shows the run
        Lines shown;
        int returns = 0;
        QTimer user_at_the_keyboard;
        user_at_the_keyboard.callOnTimeout([&] {
            // The timer also fires inside the file dialog's own event loop, which is how the
            // dialog gets its answer while the key press below has not returned.
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                dialog && dialog->inherits("QFileDialog")) {
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText(file("cards.pdf").c_str());
                return dialog->accept();
            }
            // While the cards are written: the window says so, and shows the busy pointer.
            const auto* pointer = QApplication::overrideCursor();
            if (!pointer || pointer->shape() != Qt::WaitCursor || QApplication::activeModalWidget() != &w ||
                text_of(w, "st_mess").empty())
                return;
            shown.push_back(text_of(w, "st_mess"));
            // Enter, as the first card is shown and until the last, which would print the block once more.
            if (shown.size() == 1 || ++returns > 20) return;
            for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(QApplication::focusWidget(), new QKeyEvent(type, Qt::Key_Return, {}));
        });
        user_at_the_keyboard.start(1);
        press("w_printall_report", Qt::Key_Return);
        // Stopped before events are run again, so that no further Enter is posted once the run is
        // over.
        user_at_the_keyboard.stop();
        settle();

        // Exactly one question and one offer. An Enter that got through would have started a
        // second run and asked again.
        EXPECT_THAT(boxes.take(), ElementsAre(HasSubstr("Total 203 schools"), HasSubstr("No printer")));
        ASSERT_TRUE(desktop::find_window("w_printall_report"));
        // A form feed ends each page of the text, so two pages split into three pieces; hence the
        // 1 taken off.
        EXPECT_EQ(runtime::split(text_of_pdf(file("cards.pdf")), '\f').size() - 1, cards().page_count());
        // The school whose card is being written, in the order of the list, and more than one as the run goes on.
        ASSERT_THAT(shown, SizeIs(testing::Gt(1)));
        EXPECT_TRUE(std::ranges::is_sorted(shown)) << runtime::join(shown);
        EXPECT_NE(shown.front(), shown.back());
        for (const auto& text : shown) EXPECT_THAT(text, testing::MatchesRegex("Printing report card for : 01.*"));
        EXPECT_TRUE(text_of(w, "st_mess").empty());
    });
}

// Tests the busy state by itself, without the card window or its schools.
class Runs : public DesktopTest {};
ON_SQLITE(Runs);

TEST_P(Runs, WhatIsTypedAfterTheLastRepaintOfARunIsDroppedAsWell) {
    RealBoxes boxes;
    QLineEdit typed_into;
    typed_into.show();
    const auto type = [&] {
        for (const auto event : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(&typed_into, new QKeyEvent(event, Qt::Key_A, {}, "a"));
    };
    {
        // The run lasts as long as this object, so the closing brace below ends it.
        const runtime::BusyPointer busy;
        desktop::repaint_now();
        // Nothing repaints between these keys and the box, so opening the box has to drop them;
        // the second lot is left to the end of the run.
        type();  // before the run asks something
        runtime::message_box(run_title, "Asked");
        desktop::repaint_now();
        type();  // before the run is over
    }
    settle();
    EXPECT_EQ(typed_into.text(), "");
    EXPECT_THAT(boxes.take(), SizeIs(1));
    // The same keys do arrive now, so the empty text above was not due to a field that cannot be
    // typed into.
    type();
    settle();
    EXPECT_EQ(typed_into.text(), "a") << "after the run";
}

TEST_P(CardWindow, SavesInsideTheFolderAndReportsAFailure) {
    in_mode("m_save", [&](Window& w) {
        EXPECT_EQ(text_of(w, "cb_printselected"), "Save");
        pick(w, "ddlb_blk", "01");
        for (const auto* button : {"cbx_sorta", "cb_moveall", "cb_printselected"}) click(w, button);
        // Named after the first school and the year. The slash in the name becomes an underscore
        // and the trailing blank goes, so "../" cannot lead out of the folder.
        const auto saved = folder() / "0100101 - St. Mary's .._विद्या_2010-11.PSR";
        // The file holds the whole selection, not just the school it is named after: page 4 lies
        // beyond the first school's two pages.
        EXPECT_EQ(report::load(saved)->page(4), cards().object().page(4));
        EXPECT_THAT(user.take(), SizeIs(1));

        const auto before = contents_of(saved);
        click_item(w, "lb_schlistready", 2);  // another selection that begins with the same school
        click(w, "cb_printselected");
        // With no answer queued, the existing file is not replaced, and both remaining schools are
        // listed as not saved.
        EXPECT_THAT(user.take(), ElementsAre(testing::_, EndsWith("already exists. Replace it?")));
        EXPECT_EQ(codes(w, "lb_scherrprn"), "0100101 0100102");
        {
            // Lasts to the end of the block. The two answers agree to the run and to replacing the
            // file, so that the save gets as far as writing.
            const FullDisk full(1000);
            user.answers = {Answer::yes, Answer::yes};
            click(w, "cb_printselected");
        }
        // The next run fails on its data and not on the disk. It therefore stops before asking
        // whether to replace the file, which is why five boxes are expected below and not six.
        drop("Tavo2k_Repeaters");
        click(w, "cb_printselected");
        EXPECT_THAT(user.take(),
                    ElementsAre(testing::_, testing::_, StartsWith(run_title + "Cannot write "), testing::_,
                                testing::ContainsRegex("[Rr]epeaters.*Nothing was printed or saved")));
        EXPECT_TRUE(contents_of(saved) == before && text_of(w, "st_mess").empty() && !user.busy);
        EXPECT_EQ(w.list("lb_scherrprn").count(), 2);

        // Repeats the failure with the program's own boxes, to check their kind and that the
        // closing sentence stands on a line of its own.
        RealBoxes boxes;
        click(w, "cb_printselected");
        EXPECT_THAT(boxes.take(),
                    ElementsAre(StartsWith("question|"),
                                testing::AllOf(StartsWith("error|"), EndsWith("\nNothing was printed or saved."))));
    });
}

TEST_P(CardWindow, ASaveThatFailsAtAnyStepSaysSoAndLeavesTheEarlierFile) {
    if (on_server()) return;  // the files are the same on either database
    in_mode("m_save", [&](Window& w) {
        pick(w, "ddlb_blk", "01");
        for (const auto* button : {"cbx_sorta", "cb_moveall", "cb_printselected"}) click(w, button);
        const auto saved = folder() / "0100101 - St. Mary's .._विद्या_2010-11.PSR";
        const auto whole = contents_of(saved);
        user.take();
        int failures = 0;
        std::optional<int> succeeded;  // and the next steps after it too, or a failure there would have been overlooked
        // Makes the first file step fail, then the second, and so on until a save gets through,
        // and then for two rounds more. If round 6 were the first to succeed, the loop would end
        // after round 8.
        for (int nth = 1; nth < 100 && (!succeeded || nth <= *succeeded + 2); ++nth) {
            SCOPED_TRACE(nth);
            std::filesystem::remove_all(folder());
            std::filesystem::create_directories(folder());
            // The temporary stream is closed at the end of the statement, so "earlier" is on disk
            // before the save begins.
            std::ofstream(saved) << "earlier";
            runtime::fail_file_write(nth);
            user.answers = {Answer::yes, Answer::yes};
            click(w, "cb_printselected");
            // Switched off at once, or the test's own handling of files below might be hit.
            runtime::fail_file_write(0);
            Lines left;
            for (const auto& entry : std::filesystem::directory_iterator(folder())) left.push_back(entry.path());
            // A failed save must not leave a half-written or temporary file beside the earlier
            // one.
            EXPECT_THAT(left, ElementsAre(saved.string()));
            const auto boxes = user.take();
            // If the question about replacing is the last box, no error followed it and the save
            // went through.
            if (boxes.back().ends_with("already exists. Replace it?")) {
                EXPECT_TRUE(contents_of(saved) == whole);
                succeeded = succeeded.value_or(nth);
                continue;
            }
            EXPECT_FALSE(succeeded) << "a failure after the step at which the save succeeded";
            ++failures;
            EXPECT_THAT(boxes.back(),
                        testing::AllOf(StartsWith(run_title + "Cannot "),
                                       EndsWith("No space left on device\nNothing was printed or saved.")));
            EXPECT_EQ(contents_of(saved), "earlier");
            EXPECT_EQ(codes(w, "lb_scherrprn"), "0100101 0100102 0100701");
            // One broken round is enough; the others would mostly repeat the same message.
            if (HasFailure()) return;
        }
        // At least two steps must really have failed, or the loop would have proved nothing about
        // a save that stops midway.
        EXPECT_GT(failures, 1);
    });
}

TEST_P(CardWindow, TheCardsAreCaptionedFromTheChosenYearsVariables) {
    // Alters the caption for 2008-09 alone, so captions taken from a fixed year would give the
    // wrong text in one of the two rounds.
    run("UPDATE Tavo2k_VarSettings SET Var_Lbl = 'Kitchen room' WHERE Ac_Year = '2008-09' AND Var_Id = 'EQP1'");
    in_mode("m_print", [&](Window& w) {
        for (const auto& [year_item, caption] : {std::pair{"2008", "Kitchen room"}, {"2010", "Kitchen shed"}}) {
            pick(w, "ddlb_year", year_item);
            pick(w, "ddlb_blk", "01");
            for (const auto* button : {"cb_moveall", "cb_printselected"}) click(w, button);
            EXPECT_EQ(cards().object().object("t1").text, caption) << year_item;
        }
        // One question per run and nothing else, so both runs went through without an error.
        EXPECT_THAT(user.take(), SizeIs(2));
    });
}

}  // namespace
