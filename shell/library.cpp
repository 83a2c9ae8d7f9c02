/*
 * Registers the application, its functions, menus and pictures under the names by which they are
 * looked up at run time.
 */
#include "shell/shell.h"
#include "shell/uo_pipe.h"

namespace {

void f_test() {
    runtime::message_box("hi", "Hello world");
}

void define_images() {
    // The full path is only the key. The picture is loaded from the resources by the part after
    // the last backslash, so c:\tavo2001\logo6.bmp gives :/tavo2rep/logo6.bmp. Two paths with the
    // same file name would share one picture.
    for (const QString entry : {
             R"(c:\tavo2001\rererovu\reporter\reppic.bmp)",
             R"(c:\tavo2001\rererovu\reporter\labels.ico)",
             R"(c:\tavo2001\logo6.bmp)",
             R"(c:\tavo2001\rererovu\logo1.bmp)",
             R"(c:\tavo2001\rererovu\logo3.bmp)",
             R"(c:\tavo2001\rererovu\logo4.bmp)",
             R"(c:\tavo2001\rererovu\logo5.bmp)",
             R"(c:\tavo2001\rererovu\schdata\logo2.bmp)",
             R"(c:\tavo2001\tavo2010.bmp)",
         })
        runtime::define(entry.toStdString(), desktop::Picture{":/tavo2rep/" + entry.section('\\', -1)});
}

}  // namespace

void tavo_define_objects() {
    using namespace shell;
    // Registers the function that makes the application, so no Reporter exists until it is called.
    runtime::define("app_tavo2k_reporter", desktop::ApplicationMaker(app_tavo2k_reporter));
    // Each call returns a new object with both times at 0.
    runtime::define("uo_pipe", std::function([] { return uo_pipe(); }));
    runtime::define_function("f_center_screen", f_center_screen);
    runtime::define_function("f_ger", f_ger);
    runtime::define_function("f_test", f_test);
    desktop::define_menu("m_stdist", m_stdist);
    desktop::define_menu("m_result", m_result);
    desktop::define_menu("m_sql", m_sql);
    desktop::define_menu("m_report_sel", m_report_sel);
    define_images();
}
