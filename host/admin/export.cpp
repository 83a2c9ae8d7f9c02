#include <QGuiApplication>
#include <QLoggingCategory>

#include "platform/report/files.h"
#include "platform/runtime/registry.h"

namespace {

void f_export(const report::Report& report, const std::string& file) {
    const auto type = report::file_type_of(file);
    // Fonts need an application object, but no display.
    char name[] = "tavo-admin", option[] = "-platform", platform[] = "offscreen";
    char* argv[] = {name, option, platform, nullptr};
    int argc = 3;
    QLoggingCategory::setFilterRules("default.warning=false");  // Qt remarks on each font that has no Hindi
    std::optional<QGuiApplication> fonts;
    if (type == report::FileType::pdf) fonts.emplace(argc, argv);
    report::save(report, file, type);
}

}  // namespace

void tavo_define_objects() {
    runtime::define_function("f_export", f_export);
}
