#include "tests/support/desktop_test.h"

namespace {

using runtime::Answer;
using testing::MatchesRegex;

class CompileWindow : public DesktopTest {
protected:
    static void in_compile(const std::function<void(Window&)>& script) {
        in_window(
            "w_compile", [] { press("w_frame", Qt::CTRL | Qt::Key_C); }, script);
    }

    static void in_rollback(const std::function<void(Window&)>& script) {
        in_window(
            "w_rollback", [] { click(window("w_compile"), "cb_selrb"); }, script);
    }

    /// The percentage, and the width of the bar in pixels.
    static std::string progress(const Window& w) {
        return fmt::format("{} {}", text_of(w, "st_percent"), w.control<QWidget>("r_percent_done").width());
    }
};
ON_BOTH_DATABASES(CompileWindow);

TEST_P(CompileWindow, RunsTheSchoolRoadForTheChosenYear) {
    in_compile([&](Window& w) {
        EXPECT_THAT(clipped_controls(w), IsEmpty());
        EXPECT_THAT(w.list("lb_year").texts(), ElementsAre("2010-11", "2009-10", "2008-09"));
        click_item(w, "lb_year", 1);
        EXPECT_EQ(runtime::global<std::string>("gyear"), "2009-10");

        user.answers = {Answer::no};
        click(w, "cb_proceed");
        EXPECT_THAT(all_of("Tavo2kR_SchByCat"), IsEmpty());
        const std::string title = "T A V O 2 0 0 1 - School reports compilation|";
        EXPECT_THAT(user.take(), ElementsAre(title + "Are you sure to compile the data for year : '2009-10'."));

        press("w_compile", Qt::Key_Return);
        EXPECT_THAT(
            user.take().back(),
            MatchesRegex(title.substr(0, 44) +
                         ".Compilation for year '2009-10' over in Total Time Elapsed : [0-9]+\\.[0-9] Secs\\."));
        const auto steps = w.list("lb_process").texts();
        ASSERT_THAT(steps, SizeIs(19));
        EXPECT_EQ(steps[15], "Teachers by professional qualification ");
        EXPECT_THAT(steps[16], MatchesRegex("Teachers by classes taught,qualification \\([0-9]+\\.[0-9] Sec\\.\\)"));
        EXPECT_EQ(progress(w), "100 % 315");  // 1440 units
        EXPECT_TRUE(w.button("cb_proceed").isEnabled() && w.button("cb_close").isEnabled() && !user.busy);
        EXPECT_EQ(one("SELECT Ac_Year, COUNT(*) FROM Tavo2k_Master WHERE ChkBit = 1 GROUP BY 1"), "2009-10 60");

        click_item(w, "lb_year", 0);
        EXPECT_EQ(w.list("lb_process").count() + text_of(w, "st_1").size(), 0);
    });
}

TEST_P(CompileWindow, OnlyRecompileTouchesSchoolsThatAreNotMarkedAsChanged) {
    const auto spoilt = [&] {
        return one("SELECT COUNT(*) FROM Tavo2k_Master WHERE ClRooms < 0 AND Ac_Year = '2010-11'");
    };
    const auto spoil = [&] { run("UPDATE Tavo2k_Master SET ClRooms = -1, ChkBit = 1"); };
    spoil();
    in_compile([&](Window& w) {
        click(w, "cb_proceed");
        EXPECT_EQ(spoilt(), "60");
        for (const auto* button : {"cbx_recomp", "cb_proceed"}) click(w, button);
        EXPECT_EQ(spoilt(), "0");
        EXPECT_THAT(user.take(), SizeIs(4));
    });
    spoil();
    admin({"compile", source, "school", year});
    EXPECT_EQ(spoilt(), "60");
    admin({"compile", source, "school", year, "--recompile"});
    EXPECT_EQ(spoilt(), "0");
}

TEST_P(CompileWindow, AYearIsAlwaysSelectedAndTabKeepsToItsRound) {
    in_compile([&](Window& w) {
        auto* years = w.list("lb_year").viewport();
        const std::function<void()> ways_to_lose_it[] = {
            [&] {
                QTest::mouseClick(years, Qt::LeftButton, Qt::ControlModifier, {4, 4});
            },
            [&] { click_below_the_items(w, "lb_year"); },
            [&] { press("w_compile", Qt::CTRL | Qt::Key_Space); },
        };
        for (int way = 0; const auto& lose_it : ways_to_lose_it) {
            lose_it();
            EXPECT_EQ(w.list("lb_year").selected_text(), year) << way++;
        }

        click(w, "rb_village");
        Lines round;
        for (int presses = 0; presses < 6; ++presses, round.push_back(focused())) press("w_compile", Qt::Key_Tab);
        EXPECT_THAT(round, ElementsAre("cb_proceed", "cb_close", "cb_selrb", "lb_year", "lb_process", "cb_proceed"));
    });
}

TEST_P(CompileWindow, EnterClicksTheButtonThatIsMarkedAsTheDefault) {
    const auto marked = [](const Window& w) {
        Lines names;
        for (const auto* each : w.findChildren<QPushButton*>())
            if (each->window() == &w && each->isDefault()) names.push_back(each->objectName().toStdString());
        return names;
    };
    in_compile([&](Window& w) {
        EXPECT_THAT(marked(w), ElementsAre("cb_proceed"));
        in_rollback([&](Window& r) { click(r, "cb_cancel"); });
        user.take();
        w.activateWindow();  // as the window manager does when the rollback window has gone
        settle();
        EXPECT_EQ(focused(), "cb_selrb");
        EXPECT_THAT(marked(w), ElementsAre("cb_selrb"));
        click_item(w, "lb_year", 1);
        EXPECT_THAT(marked(w), ElementsAre("cb_proceed"));
        w.button("cb_close").setFocus(Qt::MouseFocusReason);
        EXPECT_THAT(marked(w), ElementsAre("cb_close"));
        press("w_compile", Qt::Key_Return);
        settle();
        EXPECT_EQ(desktop::find_window("w_compile"), nullptr);
    });
}

TEST_P(CompileWindow, BothWindowsStayInSightAndOnlyTheRollbackWindowCanBeResized) {
    const auto try_to_hide = [](Window& w) {
        for (const auto state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
            w.setWindowState(state);
            settle();
            EXPECT_EQ(w.windowState(), Qt::WindowNoState) << w.objectName().toStdString();
        }
    };
    in_compile([&](Window& compile) {
        EXPECT_EQ(compile.minimumSize(), compile.maximumSize());
        try_to_hide(compile);
        in_rollback([&](Window& w) {
            EXPECT_NE(w.minimumSize(), w.maximumSize());
            try_to_hide(w);
        });
    });
}

TEST_P(CompileWindow, ShowsTheVillageRoadStepByStepAndTakesNoInputMeanwhile) {
    in_compile([&](Window& w) {
        Lines seen;
        bool asked = false;
        user.on_box = [&] { asked = true; };
        tran.trace = [&](std::string&) {
            if (!asked) return;  // the checks of the year and its villages come before the run
            if (seen.empty() || seen.back() != progress(w)) seen.push_back(progress(w));
            EXPECT_TRUE(user.busy && !w.button("cb_close").isEnabled());
            if (seen.size() < 6)
                QApplication::postEvent(&w.list("lb_year"), new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, {}));
        };
        click(w, "rb_village");
        click(w, "cb_proceed");
        EXPECT_THAT(seen, ElementsAre("0% 2", "18% 59", "36% 118", "54% 177", "72% 236", "90% 295", "100 % 295"));
        EXPECT_THAT(w.list("lb_process").texts(), SizeIs(6));
        EXPECT_THAT(user.take(), ElementsAre(EndsWith("Are you sure to compile the data."),
                                             HasSubstr("Compilation over in Total Time Elapsed : ")));
        EXPECT_EQ(w.list("lb_year").selected_text(), year);
        EXPECT_EQ(one("SELECT Process_Id, Ac_Year, (SELECT COUNT(*) FROM Tavo2kR_Vilsummary) FROM Tavo2k_Process"),
                  "2 2010-11 9");
    });
}

TEST_P(CompileWindow, TheOlderRoadAndTheHiddenButtonsStillWork) {
    run("UPDATE Tavo2k_Master SET ClRooms = -1");
    in_compile([&](Window& w) {
        user.on_box = [&] { EXPECT_EQ(w.isEnabled(), w.list("lb_process").count() == 0); };
        w.triggerevent("UE_COMPILE");
        user.on_box = [] {};
        EXPECT_THAT(user.take().back(),
                    StartsWith("T A V O - Report compilation|Compilation for Year '2010-11' Over in "));
        EXPECT_TRUE(w.isEnabled() && w.list("lb_process").count() == 18);
        EXPECT_EQ(one("SELECT COUNT(*) FILTER (WHERE ClRooms < 0), SUM(ChkBit) FROM Tavo2k_Master"), "0 60");
        EXPECT_EQ(all_of("Tavo2k_Process").size() + all_of("Tavo2kR_TchPProf").size(), 0);

        QTimer stopping;
        stopping.callOnTimeout(&w.button("cb_2"), &QAbstractButton::click);
        stopping.start(1);
        user.answers = {Answer::no, Answer::yes};
        w.button("cb_3").click();
        const auto question = "Compilation...|Are you sure to interrupt Compilation.";
        EXPECT_THAT(user.take(), ElementsAre(question, "Continue...|Continue", question, "Interrupted...|Interrupted",
                                             "Finished...|Finished"));
    });
}

TEST_P(CompileWindow, TellsAFailedQueryFromADistrictWithoutYears) {
    break_queries("Ac_Year");
    in_compile([&](Window& w) { EXPECT_FALSE(w.button("cb_proceed").isEnabled()); });
    EXPECT_THAT(user.take(), ElementsAre(HasSubstr("broken")));

    tran.trace = {};
    run("DELETE FROM Tavo2k_Master");
    in_compile([&](Window& w) { EXPECT_FALSE(w.button("cb_proceed").isEnabled()); });
    EXPECT_THAT(user.take(), ElementsAre("T A V O 2 0 0 1 - Report compilation|Academic years not available."));
}

TEST_P(CompileWindow, AUserWhoMayOnlyReadGetsOneErrorBoxThatSaysWhy) {
    std::optional<AsReader> reader;
    if (on_server()) {
        run("CREATE ROLE reader LOGIN PASSWORD 'x' IN ROLE pg_read_all_data");
        tran.set_login(source, "reader", "x");
    } else {
        reader.emplace(source, false);
    }
    ASSERT_TRUE(tran.connect());
    const auto missing_right = on_server() ? "A right is missing; the database's administrator can grant it."
                                           : "A right is missing: this user may not write to the database's file";
    in_compile([&](Window& w) {
        for (const auto* level : {"rb_sch", "rb_village"}) {
            RealBoxes boxes;
            click(w, level);
            click(w, "cb_proceed");
            const auto shown = boxes.take();
            ASSERT_THAT(shown, SizeIs(2)) << level;
            EXPECT_THAT(shown[0], StartsWith("question|"));
            EXPECT_THAT(shown[1],
                        MatchesRegex("error\\|.*(Compilation for year '2010-11'|Compilation) is incomplete, and "
                                     "nothing was compiled: the result tables are as they were\\.\n.*A right is "
                                     "missing.*\nThese steps failed:\n"
                                     "[^\n]+\nThe steps after that were not run\\."));
            EXPECT_THAT(shown[1], HasSubstr(missing_right));
            EXPECT_EQ(text_of(w, "st_1"), "The compilation is incomplete.");
        }
    });
}

TEST_P(CompileWindow, ARollbackSegmentIsAlteredHandedBackAndUsed) {
    const std::string altering = "Reports Alter rollback segment|";
    in_compile([&](Window& compile) {
        in_rollback([&](Window& w) {
            EXPECT_THAT(clipped_controls(w), IsEmpty());
            click(w, "cb_ok");
            click(w, "cb_cancel");  // No is preselected
            EXPECT_THAT(user.take(),
                        ElementsAre("Reports Select rollback segment|Rollback segment name not specified !",
                                    HasSubstr("without selecting")));
            EXPECT_EQ(w.drop_down("ddlb_rb").count(), 3);

            pick(w, "ddlb_rb", "RB1");
            for (const auto* button : {"rb_of", "cb_ok"}) click(w, button);
            EXPECT_THAT(user.take(), ElementsAre(altering + "'RB1' made offline successfully"));
            EXPECT_EQ(one("SELECT Status FROM Dba_Rollback_Segs WHERE Segment_Name = 'RB1'"), "OFFLINE");

            pick(w, "ddlb_rb", "RB_LARGE");
            EXPECT_TRUE(text_of(w, "sle_maxextent") == "505" && w.button("rb_of").isChecked());
            click(w, "rb_on");
            QTest::keyClicks(&w.edit("em_nminextents"), "6x000");
            {
                RealBoxes boxes;
                click(w, "cb_ok");
                EXPECT_THAT(boxes.take(),
                            ElementsAre(StartsWith("error|" + altering +
                                                   "Error in altering rollback segment(Minextents) 'RB_LARGE' : ")));
            }

            w.edit("em_nminextents").setText("4");
            QTest::keyClicks(&w.edit("em_nmaxextents"), "1");
            click(w, "cbx_unlimited");
            click(w, "cb_ok");
            click(w, "cb_cancel");
            EXPECT_THAT(user.take(), ElementsAre(altering + "'RB_LARGE' altered successfully",
                                                 altering + "'RB_LARGE' made online successfully",
                                                 EndsWith("selected Rollback Segment \"RB_LARGE\"?")));
        });
        EXPECT_EQ(one("SELECT Min_Extents, Max_Extents, Status FROM Dba_Rollback_Segs WHERE Segment_Name = 'RB_LARGE'"),
                  "4 2147483645 ONLINE");

        Lines issued;
        tran.trace = [&](std::string& statement) {
            if (statement.starts_with("SET")) issued.push_back(statement);
        };
        user.answers = {Answer::no, Answer::no};
        click(compile, "cb_proceed");
        runtime::message().StringParm = "P";
        click(compile, "cb_proceed");
        EXPECT_THAT(issued, ElementsAre("SET TRANSACTION USE ROLLBACK SEGMENT RB_LARGE"));
        EXPECT_THAT(user.take(), SizeIs(2));
    });
}

// What is chosen in the windows, beyond the choices that the tests above make.

TEST_P(CompileWindow, TheVillageRoadCompilesTheChosenYear) {
    in_compile([&](Window& w) {
        click_item(w, "lb_year", 1);
        click(w, "rb_village");
        click(w, "cb_proceed");
        EXPECT_THAT(user.take(), SizeIs(2));
    });
    EXPECT_EQ(one("SELECT Process_Id, Ac_Year FROM Tavo2k_Process"), "2 2009-10");
}

TEST_P(CompileWindow, TheEnteredExtentsReachTheSegment) {
    in_compile([&](Window&) {
        in_rollback([&](Window& w) {
            pick(w, "ddlb_rb", "RB1");
            QTest::keyClicks(&w.edit("em_nminextents"), "3");
            QTest::keyClicks(&w.edit("em_nmaxextents"), "70");
            click(w, "cb_ok");
            EXPECT_THAT(user.take(), Contains(EndsWith("'RB1' altered successfully")));
        });
        user.take();
    });
    EXPECT_EQ(one("SELECT Min_Extents, Max_Extents FROM Dba_Rollback_Segs WHERE Segment_Name = 'RB1'"), "3 70");
}

}  // namespace
