/*
 * Carries out the steps of a compilation and keeps account of those that fail. Each step clears
 * the transaction's recorded failure, does its work and passes the outcome to settle(), which
 * notes the step's name and may stop the run. Once stopped, later steps return false without doing
 * anything. finish() comes last and commits nothing itself, so the results must have been
 * committed by then.
 */
#include "compile/run.h"

#include <fmt/format.h>

#include <chrono>

namespace compile {
namespace {

using runtime::tran_orcl;

/// A user who lacks one right mostly lacks those for the other steps too, and without a connection nothing is done.
bool ends_the_run() {
    const auto& failure = tran_orcl().first_failure();
    // With no failure recorded, as when the work merely returned false, the run goes on.
    return failure && failure->code != sql::refused;
}

}  // namespace

long milliseconds() {
    using namespace std::chrono;
    return duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Rounds to the nearest tenth of a second: 12345 ms gives 123 tenths, "12.3", and 12350 ms gives
// "12.4".
std::string wf_function_time(long f_start_time, long f_end_time) {
    const long tenths = (f_end_time - f_start_time + 50) / 100;
    return fmt::format("{}.{}", tenths / 10, tenths % 10);
}

Run::Run(Display& display, std::string title) : display_(display), title_(std::move(title)) {
    display_.set_running(true);
}

Run::~Run() {
    tran_orcl().rollback();  // of use only when an exception ends the run
    display_.set_running(false);
}

bool Run::attempt(const Phase& phase, const std::function<bool()>& work) {
    if (stopped_) return false;
    tran_orcl().forget_failure();
    std::optional<std::string> error;
    try {
        const bool done = work();
        // A failure recorded on the way counts even if the work returned true. An empty text still
        // marks an error, one without words from the database.
        if (const auto& failure = tran_orcl().first_failure(); failure || !done) error = failure ? failure->what() : "";
    } catch (const runtime::Error& thrown) {
        error = thrown.what();
    }
    if (error) {
        tran_orcl().rollback();
        if (!ends_the_run()) runtime::error_box(phase.title, phase.text + *error);
    }
    return settle(!error, phase.name, error ? phase.text + *error : "");
}

bool Run::commit(const Phase& phase, const std::function<bool()>& work) {
    // What the steps after a failure did is not to be kept: each table is to be as before the run or as it leaves it.
    if (!complete()) tran_orcl().rollback();
    // The order matters: the commit is sent only if the work succeeded and no statement failed on
    // the way.
    return attempt(phase, [&] { return work() && !tran_orcl().first_failure() && tran_orcl().commit(); });
}

bool Run::tabulate(const char* function, const std::string& step_name, const std::string& tyear) {
    if (stopped_) return false;
    tran_orcl().forget_failure();
    try {
        if (!tran_orcl().begin()) return settle(false, step_name, tran_orcl().SQLErrText);
        // A function registered without parameters is preferred; otherwise the one taking the year
        // is called. Either must return 1.
        const auto* all_years = runtime::find<std::function<int()>>(function);
        const bool done = (all_years ? (*all_years)() : runtime::call<int(const std::string&)>(function, tyear)) == 1;
        const auto& failure = tran_orcl().first_failure();
        return settle(done, step_name, failure ? failure->what() : "");
    } catch (const runtime::Error& missing_function) {
        runtime::error_box(title_, missing_function.what());
        // Stopping before settle() keeps why_stopped_ empty, so the final box does not repeat this
        // message.
        stop();
        return settle(false, step_name);
    }
}

std::string Run::show_total_time() {
    auto text = "Total Time Elapsed : " + wf_function_time(start_time_, milliseconds()) + " Secs";
    display_.set_status(text);
    return text;
}

bool Run::finish(const std::string& over, const std::string& subject) {
    busy_.reset();
    if (complete()) {
        runtime::message_box(title_, over);
        return true;
    }
    tran_orcl().rollback();  // before the box, which would otherwise keep others waiting
    display_.set_status("The compilation is incomplete.");
    runtime::error_box(
        title_, fmt::format("{} is incomplete, and nothing was compiled: the result tables are as they were.\n{}These "
                            "steps failed:\n{}{}",
                            subject, why_stopped_.empty() ? "" : why_stopped_ + "\n", fmt::join(failed_, "\n"),
                            stopped_ ? "\nThe steps after that were not run." : ""));
    return false;
}

// Must run before the next forget_failure(), since ends_the_run() reads the recorded failure. Only
// the failure that stops the run gives why_stopped_ its text.
bool Run::settle(bool done, const std::string& name, const std::string& failure_text) {
    if (done) return true;
    failed_.push_back(name);
    if (ends_the_run() && !stopped_) {
        why_stopped_ = failure_text;
        stop();
    }
    return false;
}

}  // namespace compile
