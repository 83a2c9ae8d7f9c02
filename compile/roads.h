#pragma once

#include <string>

namespace compile {

/// Where a run shows how it is getting on.
class Display {
public:
    virtual void set_status(const std::string& text) = 0;
    virtual void add_step(const std::string& line) = 0;
    /// Empties the step list, and sets the percentage and the bar back.
    virtual void clear() {}
    virtual void wf_settotal(int /*total*/) {}
    virtual void wf_updatedisplay(long /*a_lincrement*/) {}
    /// True from the user's Yes until the final box has been dismissed.
    virtual void set_running(bool /*running*/) {}

protected:
    ~Display() = default;
};

/// The first throws unless the year is written like "2010-11", and the second also unless it has schools.
void require_year_code(const std::string& tyear);
void require_year(const std::string& tyear);

/// Each road asks first, and ends with a box that says how the run went. It returns whether the run was complete.
/// However it ends, nothing is left pending. It throws, before it has changed anything, when the year has no schools,
/// and a school road also when none of them lies in a listed block.
bool school_road(Display& display, const std::string& tyear, bool recompile);
bool village_road(Display& display, const std::string& tyear);
bool older_road(Display& display, const std::string& tyear);

/// The seconds between two readings of the millisecond clock, with one decimal.
std::string wf_function_time(long f_start_time, long f_end_time);

}  // namespace compile
