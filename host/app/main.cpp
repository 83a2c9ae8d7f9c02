/*
 * Starts Qt, loads the libraries, registers the windows, opens the application object and then
 * runs the event loop.
 */
#include <QApplication>
#include <csignal>

#include "host/app/windows.h"
#include "host/libraries.h"

int main(int argc, char** argv) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write beyond the file-size limit is to fail like one on a full disk
    const QApplication qt(argc, argv);
    desktop::set_up_look();
    const desktop::DesktopUser user;

    // Declared outside the event so that the object lives on while the event loop runs.
    std::unique_ptr<desktop::Application> application;
    bool started = false;
    desktop::run_event([&] {
        host::load_libraries();
        host::define_windows();
        QApplication::setWindowIcon(host::picture(host::icon_entry));
        application = runtime::require<desktop::ApplicationMaker>("app_tavo2k_reporter", "application")();
        application->open(QApplication::arguments().mid(1).join(' ').toStdString());
        // Set last: a start that breaks off earlier makes main return 1 without entering the loop.
        started = true;
    });
    return started ? QApplication::exec() : 1;
}
