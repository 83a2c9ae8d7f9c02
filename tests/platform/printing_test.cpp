/*
 * Sends print commands from several windows to a print server run as a separate process, and
 * checks which printer received what. The server leaves a printer's job as a PDF in the test's
 * folder, where job_of reads and removes it, so an empty answer means that nothing new was
 * printed. The steps depend on their order, because a printer once set up stays chosen for the
 * windows after it.
 */
#include "tests/support/desktop_test.h"

namespace {

/// A program of its own, because the choice of a printer lasts as long as the program.
class Printing : public DesktopTest {
protected:
    // Waits for the server's first output, so that no test prints before it is up.
    Printing() { EXPECT_TRUE(server_.waitForReadyRead()) << server_.readAllStandardError().data(); }
    ~Printing() override {
        server_.kill();
        server_.finish();
    }

    /// The text of the job that the printer has got since the last call.
    std::string job_of(const std::string& printer) const {
        const auto text = text_of_pdf(file(printer + ".pdf"));
        remove(file(printer + ".pdf"));
        return text;
    }

    static void set_up(const QString& printer, const std::function<void()>& action) {
        in_dialog(action, [&](QDialog& dialog) {
            // A combo box that cannot be edited ignores a name not in its list, and the earlier
            // printer would stay chosen.
            dialog.findChild<QComboBox*>()->setCurrentText(printer);
            dialog.accept();
        });
    }

private:
    Program server_{"/usr/bin/python3",
                    {SOURCE_DIR "/tests/support/print_server.py", qgetenv("CUPS_SERVER").data(), file("")}};
};
ON_SQLITE(Printing);

TEST_P(Printing, EveryPrintCommandReachesThePrinterThatWasSetUp) {
    desktop::open("w_report", 999);
    press("w_frame", Qt::CTRL | Qt::Key_P);
    EXPECT_THAT(job_of("office"), HasSubstr("Single year report status"));

    set_up("annexe", [] { choose("w_report", "m_setup"); });
    desktop::open("w_village_repopt");
    choose("w_village_repopt", "m_print");
    EXPECT_THAT(job_of("annexe"), HasSubstr("Single year report status"));

    in_window(
        "w_printall_report", [] { choose("w_frame", "m_print"); },
        [&](Window& w) {
            pick(w, "ddlb_blk", "02");
            for (const auto* button : {"cb_moveall", "cb_printselected"}) click(w, button);
            // Nothing may be printed until cbx_print is clicked too.
            EXPECT_EQ(job_of("annexe"), "");
            for (const auto* button : {"cbx_print", "cb_printselected"}) click(w, button);
            EXPECT_THAT(job_of("annexe"), HasSubstr("0200101"));
            EXPECT_THAT(user.take(), SizeIs(2));

            set_up("jammed", [&] { click(w, "cb_setup"); });
            click(w, "cb_printselected");
            EXPECT_THAT(user.take().back(), HasSubstr("Cannot print on jammed"));
            EXPECT_EQ(w.list("lb_scherrprn").texts(), w.list("lb_schlistready").texts());
        });
    // The first job was removed when it was read, so this shows that no later one went to the
    // first printer, not even after the failure on "jammed".
    EXPECT_EQ(job_of("office"), "");
}

}  // namespace
