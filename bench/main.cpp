/*
 * Times work, runs tavo-admin, prints figures, and holds the main function that makes the two
 * districts and runs the measures named on the command line. A measure takes its times from
 * seconds_of or cost_of, collects them round by round with by_turns, and passes them to show_ratio
 * or show_figure, which both print through show. A missed limit is only printed, while a failed
 * run throws.
 */
#include <fmt/format.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <algorithm>

#include "bench/bench.h"
#include "host/app/windows.h"
#include "host/libraries.h"

namespace bench {
namespace {

// RssAnon leaves out the pages of mapped files, and with them a mapped database. The kernel counts
// in kB, so 204800 gives 200. A process that has ended but is not yet collected has no such line
// and gives 0.
double own_megabytes(qint64 process) {
    const auto status = contents_of(fmt::format("/proc/{}/status", process));
    const auto line = status.find("RssAnon:");
    return line == std::string::npos ? 0 : std::stod(status.substr(line + 8)) / 1024;
}

// Sorts its own copy, so the caller's rounds stay in order. Of seven figures it gives index 3, the
// middle one; it needs at least one.
double median(Seconds figures) {
    std::ranges::sort(figures);
    return figures[figures.size() / 2];
}

// A figure equal to its limit still passes. The flush lets each line appear as soon as it is
// measured, also through a pipe.
void show(const char* what, const std::string& figure, double value, double at_most) {
    fmt::print("{:<47}{:<70}at most {:<5}{}\n", what, figure, at_most, value <= at_most ? "" : "MISSED");
    std::fflush(stdout);
}

}  // namespace

double seconds_of(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Place n in each list belongs to round n, which is what lets show_ratio divide two lists entry by
// entry.
std::vector<Seconds> by_turns(const std::vector<std::function<double()>>& works, int how_many) {
    std::vector<Seconds> seconds(works.size());
    for (int round = 0; round < how_many; ++round)
        for (std::size_t work = 0; work < works.size(); ++work) seconds[work].push_back(works[work]());
    return seconds;
}

Cost cost_of(const Lines& arguments) {
    double peak = 0;
    const double seconds = seconds_of([&] {
        Program program(tavo_admin, arguments);
        // The peak is the highest of samples taken about every 5 ms while the process runs; one
        // that ends within the first wait gives 0.
        while (program.state() != QProcess::NotRunning && !program.waitForFinished(5))
            peak = std::max(peak, own_megabytes(program.processId()));
        if (const auto outcome = program.finish(); outcome.exit_code != 0) throw std::runtime_error(outcome.err);
    });
    return {seconds, peak};
}

Cost make_district(const std::string& database, int schools, int blocks, int years) {
    return cost_of({"sample", database, "--schools", std::to_string(schools), "--blocks", std::to_string(blocks),
                    "--years", std::to_string(years)});
}

// Divides within each round and only then takes the median, so the ratio can differ from that of
// the two median times. Times of 2, 4 and 9 against 1, 4 and 3 give the ratios 2, 1 and 3 and so
// 2, though the medians are 4 and 3.
void show_ratio(const char* what, const Seconds& seconds, const char* yardstick, const Seconds& its_seconds,
                double at_most) {
    Seconds ratios;
    for (std::size_t round = 0; round < seconds.size(); ++round) ratios.push_back(seconds[round] / its_seconds[round]);
    const double ratio = median(ratios);
    show(what,
         fmt::format("{:.3g} x {}, {:.3g} to {:.3g} ({:.3g} s / {:.3g} s)", ratio, yardstick, std::ranges::min(ratios),
                     std::ranges::max(ratios), median(seconds), median(its_seconds)),
         ratio, at_most);
}

void show_figure(const char* what, double figure, const char* unit, double at_most) {
    // Three figures, or four for thousands, which would otherwise take an exponent.
    show(what, fmt::format("{:.{}g} {}", figure, figure < 1000 ? 3 : 4, unit), figure, at_most);
}

}  // namespace bench

int main(int argc, char** argv) {
    using namespace bench;
    // Has to be set before the QApplication is made, which picks its platform then.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SOURCE_DIR "/tests/support/screen.json");
    QLoggingCategory::setFilterRules("default.warning=false");
    const QApplication qt(argc, argv);
    // Measures close their windows one after another, and Qt would otherwise quit when the last
    // one closes.
    QApplication::setQuitOnLastWindowClosed(false);
    desktop::set_up_look();
    host::load_libraries();

    // Removed with the databases in it when main returns.
    const QTemporaryDir folder(BUILD_DIR "/bench-XXXXXX");
    const auto scratch = folder.path().toStdString();
    const Districts districts{scratch + "/large.db", scratch + "/small.db", scratch};
    fmt::print(
        "A ratio is the median of {} rounds unless it says otherwise, each timing the figure and then its yardstick;\n"
        "after it come the lowest and the highest of the rounds, and in brackets the median times.\n",
        rounds);
    show_figure("Making the large district", make_district(districts.large, 10'000).seconds, "s", 15);
    make_district(districts.small, 1'000);
    // Named on the command line, only those figures are measured.
    const std::vector<std::pair<std::string, void (*)(const Districts&)>> measures = {
        {"compilation", measure_compilation},
        {"cards", measure_cards},
        {"load", measure_load},
        {"keyless", measure_keyless_load}};
    // Measures run in the order of the table above, whatever the order of the names given.
    const std::vector<std::string> named(argv + 1, argv + argc);
    for (const auto& [name, measure] : measures)
        if (named.empty() || std::ranges::count(named, name)) measure(districts);
}
