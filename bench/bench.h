#pragma once

#include <functional>

#include "tests/support/programs.h"

namespace bench {

inline const std::string year = "2010-11";

/// The two made-up districts, as files that no measurement changes: 30 blocks and 10 years each.
struct Districts {
    std::string large;  ///< 10,000 schools
    std::string small;  ///< 1,000 schools
    std::string scratch;
};

struct Cost {
    double seconds;
    double megabytes;  ///< at the peak; with the database's cache, without its mapped file
};

/// Runs tavo-admin as a whole process. Throws when it fails.
Cost cost_of(const Lines& arguments);
Cost make_district(const std::string& database, int schools, int blocks = 30, int years = 10);
double seconds_of(const std::function<void()>& work);

/// The times of one work, a round at a time.
using Seconds = std::vector<double>;

inline constexpr int rounds = 7;

/// Runs each work once a round, in the order given, so that a change in the machine's load falls on a figure and its
/// yardstick alike. Gives each work's times.
std::vector<Seconds> by_turns(const std::vector<std::function<double()>>& works, int how_many = rounds);

/// Shows the median of the rounds' ratios, with the lowest and the highest, beside the median of either's times.
void show_ratio(const char* what, const Seconds& seconds, const char* yardstick, const Seconds& its_seconds,
                double at_most);
void show_figure(const char* what, double figure, const char* unit, double at_most);

void measure_compilation(const Districts& districts);
void measure_cards(const Districts& districts);
void measure_load(const Districts& districts);
/// Tavo2k_Incentives and Tavo2k_Incentives09, which have no key of their own, as ten more decades would make them.
void measure_keyless_load(const Districts& districts);

}  // namespace bench
