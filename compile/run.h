#pragma once

#include <functional>

#include "compile/roads.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/user.h"

namespace compile {

long milliseconds();

/// How a phase's failure is told: in a box, and by name at the end of the run.
struct Phase {
    std::string name;
    std::string title;
    std::string text = {};  ///< the database's own follows it
};

/// One run of a road. It keeps track of what has failed, and does no more once it has been stopped.
class Run {
public:
    Run(Display& display, std::string title);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    bool complete() const { return failed_.empty(); }
    bool stopped() const { return stopped_; }
    void stop() { stopped_ = true; }

    /// When `work` fails, everything pending is rolled back and the phase's box is shown, unless the failure ends the
    /// run: that is told in the final box.
    bool attempt(const Phase& phase, const std::function<bool()>& work);
    /// The same, and commits; in a run that is no longer complete, only what `work` does.
    bool commit(const Phase& phase, const std::function<bool()>& work);
    /// Calls a school tabulation, whose rows wait for the run's last commit. It reports by itself, except for a failure
    /// that ends the run.
    bool tabulate(const char* function, const std::string& step_name, const std::string& tyear);

    /// False only when it is certain that nobody else has written since the run began.
    bool others_may_have_written() const {
        return !version_at_start_ || version_at_start_ != runtime::tran_orcl().version_of_others();
    }

    void start_clock() { start_time_ = milliseconds(); }
    /// Shows the time since the clock was started, and returns that text.
    std::string show_total_time();
    /// Shows the final box: `over` for a complete run, and otherwise what went wrong with `subject`.
    bool finish(const std::string& over, const std::string& subject);

private:
    bool settle(bool done, const std::string& name, const std::string& failure_text = "");

    Display& display_;
    std::string title_;
    std::optional<runtime::BusyPointer> busy_{std::in_place};
    long start_time_ = milliseconds();
    std::optional<std::int64_t> version_at_start_ = runtime::tran_orcl().version_of_others();
    runtime::Names failed_;
    std::string why_stopped_;
    bool stopped_ = false;
};

}  // namespace compile
