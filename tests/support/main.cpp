/*
 * Runs the tests in one process with a throw-away home, an offscreen display and no printers, once
 * the program's libraries and windows are loaded.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <csignal>

#include "host/app/windows.h"
#include "host/libraries.h"
#include "tests/support/database_test.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    // A write beyond the limit that `FullDisk` sets would otherwise kill the process; now it fails
    // with an error.
    std::signal(SIGXFSZ, SIG_IGN);

    // Nothing here may touch the user's own files, screen or printers.
    const QTemporaryDir home;
    for (const auto* variable : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SOURCE_DIR "/tests/support/screen.json");
    qputenv("CUPS_SERVER", home.filePath("no-printers").toLocal8Bit());
    QLoggingCategory::setFilterRules("default.warning=false");

    const QApplication qt(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    desktop::set_up_look();
    host::load_libraries();
    host::define_windows();

    const int result = RUN_ALL_TESTS();
    // Stops the server while `qt` still lives, rather than when globals are destroyed.
    shared_server.reset();
    return result;
}
