/*
 * Tests the way into the program and its menus. The login tests fill in `w_splash` and check that
 * `w_frame` opens for a usable database alone and that a refusal names its cause. The menu tests
 * send shortcuts and menu choices to the frame and its sheets, and check which window opens,
 * closes, gets an event or carries a mark. Login runs on both databases, the menus on SQLite.
 */
#include "tests/support/desktop_test.h"

namespace {

using runtime::Answer;

class Login : public DesktopTest {
protected:
    // The frame is already open when a test starts. It is closed, and the close carried out,
    // before the application is opened again, which brings up `w_splash`.
    Login() {
        window("w_frame").close();
        settle();
        application->open("ignored");
    }

    // Submits the form with Enter and tells whether the frame opened. After a refusal the same
    // `w_splash` is still there for the next attempt.
    bool log_in(const std::string& data_source, const char* name = "", const char* password = "") {
        auto& w = window("w_splash");
        w.edit("sle_source").setText(data_source.c_str());
        w.edit("sle_user").setText(name);
        w.edit("sle_password").setText(password);
        press("w_splash", Qt::Key_Return);
        // Exactly one of the two windows may exist: a refusal keeps `w_splash` without a frame, a
        // success replaces it by the frame.
        EXPECT_NE(desktop::find_window("w_frame") == nullptr, desktop::find_window("w_splash") == nullptr);
        return desktop::find_window("w_frame");
    }
};
ON_BOTH_DATABASES(Login);

TEST_P(Login, OpensTheFrameOnlyForADistrictsDatabase) {
    const auto& tran_orcl = runtime::tran_orcl();
    // Two settings compared as one text: DBMS ends at "v7.2" and DBParm begins with
    // "Connectstring".
    EXPECT_EQ(tran_orcl.DBMS + tran_orcl.DBParm, "O72 ORACLE v7.2Connectstring='DSN='");
    EXPECT_THAT(clipped_controls(window("w_splash")), IsEmpty());
    EXPECT_EQ(window("w_splash").edit("sle_password").echoMode(), QLineEdit::Password);
    if (on_server()) {
        // The doubled quote is SQL's way of writing one, so the password is "it's right". It also
        // tests that a quote survives on its way to the server.
        run("CREATE ROLE officer LOGIN PASSWORD 'it''s right' IN ROLE pg_read_all_data");
        EXPECT_FALSE(log_in(source, "officer", "wrong"));
        // `%2F` stands for a slash, so the host is the socket directory /nowhere, which the
        // message must name.
        EXPECT_FALSE(log_in("postgresql://%2Fnowhere/db", "officer", "wrong"));
        // The server's `postgres` database can be reached but lacks the program's tables, hence
        // the hint at `tavo-admin init`.
        EXPECT_FALSE(log_in(shared_server->address("postgres")));
        EXPECT_THAT(user.take(), ElementsAre(HasSubstr("password authentication failed"), HasSubstr("/nowhere"),
                                             HasSubstr("tavo-admin init")));
        run("CREATE ROLE guest LOGIN PASSWORD 'x'");
        EXPECT_FALSE(log_in(source, "guest", "x"));
        // Without this right PostgreSQL reports the tables as not existing, rather than as
        // forbidden. The user must still be told of a missing right, not of an uninitialised
        // database. The officer's role, `pg_read_all_data`, includes the right on schemas and
        // still gets in.
        run("REVOKE USAGE ON SCHEMA public FROM PUBLIC");
        EXPECT_FALSE(log_in(source, "guest", "x"));
        EXPECT_THAT(user.take(), ElementsAre(HasSubstr("A right is missing"), HasSubstr("A right is missing")));
        EXPECT_TRUE(log_in(source, "officer", "it's right"));
        EXPECT_EQ(tran_orcl.LogID + runtime::global<std::string>("usr_name"), "officerofficer");
    } else {
        // SQLite accepts an empty file as a database without tables, so this gets the hint to
        // initialise it, whereas the letter is no database at all.
        report::save_bytes("", file("empty.db"));
        report::save_bytes("a letter to the district office", file("letter.txt"));
        for (const auto* name : {"mistyped.db", "letter.txt", "empty.db"}) EXPECT_FALSE(log_in(file(name)));
        EXPECT_THAT(user.take(),
                    ElementsAre(HasSubstr("no such file"), HasSubstr("not a database"), HasSubstr("tavo-admin init")));
        // SQLite would by default create a file that is missing; a mistyped name must not leave
        // one behind. A database in a file takes no password, so that field is disabled.
        EXPECT_FALSE(exists(file("mistyped.db")) || window("w_splash").edit("sle_password").isEnabled());
        // The index forbids a second district, so it has to go before one can be added.
        run("DROP INDEX Tavo2k_District_Has_One_Row");
        run("INSERT INTO Tavo2k_District VALUES ('Another', 5)");
        EXPECT_FALSE(log_in(source));
        EXPECT_THAT(user.take(), ElementsAre(HasSubstr("several rows")));
        run("DELETE FROM Tavo2k_District WHERE DistName = 'Another'");
        EXPECT_TRUE(log_in(source));
    }
}

class Menus : public DesktopTest {
protected:
    /// A window that carries a menu and notes the events it is sent.
    struct Carrier : Window {
        // The handlers keep a reference to `events`, so the list must outlive the window.
        Carrier(const char* menu, Lines& events) : Window({.menu = menu}) {
            for (const auto& event :
                 runtime::names("ue_{print,printall,preview,savereport,saveas,save2xl,showsql,save,sort,filter}"))
                declare_event(event, [&events, event] { events.push_back(event); });
        }
    };

    static std::string marked(const char* window_name) {
        Lines items;
        for (const auto& item : runtime::names("m_{printpreview,25%,50%,normal,300%}"))
            if (window(window_name).menu()->checked(item)) items.push_back(item);
        return runtime::join(items);
    }
};
ON_SQLITE(Menus);

TEST_P(Menus, ShortcutsOpenTheirWindowsAndHiddenOnesDoNothing) {
    // None of these keys may open a window, F1 included; the end of the test enables its item and
    // tries it again.
    for (const auto* keys : {"Ctrl+Y", "Ctrl+T", "Ctrl+O", "F1", "Shift+F1"}) press("w_frame", QString(keys));
    EXPECT_FALSE(desktop::find_window("w_report") || desktop::find_window("w_help"));

    for (const auto& [keys, name] :
         {std::pair{"Ctrl+R", "w_report_opt_preview"}, {"Ctrl+V", "w_village_repopt"}, {"Ctrl+A", "w_report"}}) {
        press("w_frame", QString(keys));
        EXPECT_THAT(clipped_controls(window(name)), IsEmpty());
        press("w_frame", Qt::ALT | Qt::Key_X);  // the sheet's own Exit, not the frame's
        EXPECT_FALSE(desktop::find_window(name));
    }
    in_window(
        "w_about", [] { press("w_frame", Qt::SHIFT | Qt::Key_A); },
        [](Window& w) {
            // The window is to be centred on a screen of 1366 by 768; the tolerance of 1 covers
            // the rounding of an odd remainder.
            EXPECT_NEAR(w.x(), (1366 - w.width()) / 2, 1);
            EXPECT_NEAR(w.y(), (768 - w.height()) / 2, 1);
        });
    in_window(
        "w_devteam", [] { choose("w_frame", "m_developmentteam"); },
        [](Window& w) { EXPECT_THAT(clipped_controls(w), IsEmpty()); });
    // The same key that did nothing above works as soon as its item is enabled.
    window("w_frame").menu()->item("m_index").setEnabled(true);
    press("w_frame", Qt::Key_F1);
    EXPECT_TRUE(desktop::find_window("w_help"));
}

TEST_P(Menus, KeysTypedAheadReachTheMenuOfTheWindowThenInFront) {
    press("w_frame", Qt::CTRL | Qt::Key_R);
    desktop::open("w_report", 999);
    settle();
    // No event runs between the keys, as when they come faster than the closed sheets go.
    for (const QKeySequence keys : {Qt::ALT | Qt::Key_X, Qt::ALT | Qt::Key_X, Qt::CTRL | Qt::Key_V})
        QTest::keySequence(&window("w_frame"), keys);
    settle();
    EXPECT_FALSE(desktop::find_window("w_report") || desktop::find_window("w_report_opt_preview"));
    EXPECT_TRUE(desktop::find_window("w_village_repopt"));
}

TEST_P(Menus, NoToolbarButtonIsBlank) {
    for (const auto& [name, expected] : {std::pair{"m_stdist", 16}, {"m_result", 21}, {"m_sql", 5}}) {
        Lines events;
        const Carrier carrier(name, events);
        QMenuBar bar;
        QToolBar toolbar;
        carrier.menu()->show_on(bar, toolbar);
        int buttons = 0;
        for (const auto* button : toolbar.findChildren<QToolButton*>())
            buttons += !button->text().isEmpty() && !button->icon().pixmap(22).isNull();
        EXPECT_EQ(buttons, expected) << name;
    }
}

TEST_P(Menus, TheStatusLineExplainsTheHighlightedItem) {
    desktop::open("w_report", 999);
    auto* output = window("w_report").menu()->item("m_output").menu();
    // Highlights the menu and its items from code, without a mouse. This may open the menu, so it
    // is closed at the end.
    window("w_frame").findChild<QMenuBar*>()->setActiveAction(output->menuAction());
    for (const auto& [item, microhelp] : {std::pair{"m_print", "Prints the selected Report..."},
                                          {"m_setup", "Provides facility to Setup Printer..."}}) {
        output->setActiveAction(&window("w_report").menu()->item(item));
        settle();
        EXPECT_EQ(window("w_frame").findChild<QStatusBar*>()->currentMessage().toStdString(), microhelp);
    }
    output->close();
}

TEST_P(Menus, ExitAsksAndClosesOnlyAfterDisconnecting) {
    const auto question = "R e p o r t s|Are You Sure to quit ?";
    choose("w_frame", "m_exit");
    // Disconnecting succeeds only while connected, so this proves that the refused exit kept the
    // connection. It also sets up the next step, where the exit finds nothing to disconnect and
    // has to fail.
    EXPECT_TRUE(tran.disconnect());  // No is preselected, so it was still connected

    // One Yes for each of the two exits that follow. The error box between them uses up no answer,
    // as the last exit could not otherwise go through with No preselected.
    user.answers = {Answer::yes, Answer::yes};
    choose("w_frame", "m_exit");
    // The failed exit must leave the frame open; connecting again lets the next one succeed.
    ASSERT_TRUE(desktop::find_window("w_frame") && tran.connect());
    choose("w_frame", "m_compilationstatus");
    choose("w_frame", "m_exit");
    EXPECT_FALSE(desktop::find_window("w_frame") || desktop::find_window("w_report") || tran.disconnect());
    EXPECT_THAT(user.take(), ElementsAre(question, question,
                                         StartsWith("Error while disconnecting Tranaction object|The"), question));
}

TEST_P(Menus, OutputItemsSendTheirEventsToTheCarryingWindow) {
    Lines events;
    Carrier carrier("m_result", events);
    // These go to the two `m_printall` choices: the first is refused and the second accepted,
    // which leaves a single `ue_printall` among the events. The other items ask nothing.
    user.answers = {Answer::no, Answer::yes};
    for (const auto& item : runtime::names("m_{print,printall,printall,printpreview,savereport,export,savetoexcel,"
                                           "showsql,save,sort,filter,50%,nextpage}"))
        carrier.menu()->item(item).trigger();
    EXPECT_EQ(events, runtime::names("ue_{print,printall,preview,savereport,saveas,save2xl,showsql,save,sort,filter}"));
    EXPECT_THAT(user.take(), SizeIs(2));
    EXPECT_TRUE(carrier.menu()->checked("m_printpreview"));
    EXPECT_FALSE(carrier.menu()->checked("m_50%")) << "w_report is not open";
}

TEST_P(Menus, TheChoosersMenuActsOnTheReportWindowAndKeepsMarksOfItsOwn) {
    const auto* chooser = "w_village_repopt";
    choose("w_frame", "m_villagereports");
    // With no report window to act on, the items must neither fail nor leave a mark.
    for (const auto* item : {"m_print", "m_printpreview", "m_25%", "m_export"}) choose(chooser, item);
    EXPECT_EQ(marked(chooser), "");

    desktop::open("w_report", 999);
    // The zoom marks exclude one another, so 300% takes the place of 50%. Choosing it a second
    // time keeps it marked, unlike `m_printpreview`, which switches off when chosen again below.
    for (const auto* item : {"m_printpreview", "m_50%", "m_300%", "m_300%"}) choose(chooser, item);
    EXPECT_EQ(marked(chooser), "m_printpreview, m_300%");
    // The report was changed from the chooser, so the marks belong to the chooser's menu and that
    // of `w_report` stays unmarked.
    EXPECT_EQ(marked("w_report"), "");
    EXPECT_TRUE(dw_1("w_report").preview() && dw_1("w_report").zoom() == 300);
    choose(chooser, "m_printpreview");
    EXPECT_FALSE(dw_1("w_report").preview());
    // The chooser has the report window's data written, recognisable by a year of that report.
    with_file(file("status.csv"), [&] { choose(chooser, "m_export"); });
    EXPECT_THAT(contents_of(file("status.csv")), HasSubstr("2008-09"));
}

}  // namespace
