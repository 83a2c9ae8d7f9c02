#include "host/admin/marks.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <system_error>

namespace {

using admin::Mark;
using admin::Marks;
using Repeat = std::optional<std::pair<int, int>>;

/// The kth fingerprint: spread over the files of a spill, or all in the first of them, so that it is split again.
admin::Fingerprint print(int k, bool spread) {
    const std::uint64_t first = static_cast<std::uint64_t>(k) * 0x9E3779B97F4A7C15;
    return {spread ? first : first >> 6, static_cast<std::uint64_t>(k)};
}

/// Marks of these fingerprints on lines 1, 2, ..., kept in memory up to so many.
Repeat first_repeat(const std::vector<int>& prints, std::size_t in_memory, bool spread) {
    Marks marks(in_memory);
    for (int line = 1; const auto k : prints) marks.push_back({print(k, spread), line++});
    return marks.first_repeat();
}

std::vector<int> distinct(int from, int to) {
    std::vector<int> prints;
    for (int k = from; k <= to; ++k) prints.push_back(k);
    return prints;
}

std::vector<int> operator+(std::vector<int> one, const std::vector<int>& other) {
    one.insert(one.end(), other.begin(), other.end());
    return one;
}

TEST(Marks, TellTheFirstRepeatInReadingOrderWhereverTheyAreKept) {
    const std::pair<std::vector<int>, Repeat> cases[] = {
        {{1, 2, 3, 4}, std::nullopt},
        {{1, 2, 3, 2, 1}, std::pair{2, 4}},
        {{1, 1, 1, 1, 1}, std::pair{1, 2}},
        // The print that stood first repeats last.
        {{5, 6, 7, 8, 9, 10, 11, 12, 6, 5}, std::pair{2, 9}},
        // Far apart, after many that stand once: line 201 repeats line 150, before line 202 repeats line 3.
        {distinct(1, 200) + std::vector{150, 3}, std::pair{150, 201}},
        // A third and later standing of a print tells nothing more, however many there are.
        {std::vector(300, 7) + distinct(8, 100) + std::vector{8}, std::pair{1, 2}},
        {distinct(1, 500) + std::vector(300, 9) + std::vector{2}, std::pair{9, 501}},
    };
    for (const auto& [prints, repeat] : cases)
        for (const std::size_t in_memory : {100'000, 2, 3, 17})
            for (const bool spread : {true, false})
                EXPECT_EQ(first_repeat(prints, in_memory, spread), repeat)
                    << prints.size() << " marks, " << in_memory << " in memory, spread " << spread;
}

TEST(Marks, CanBeAskedAgainAndSayWhenTheirFileCannotBeWritten) {
    Marks marks(4);
    for (int line = 1; line <= 50; ++line) marks.push_back({print(line % 40, true), line});
    EXPECT_EQ(marks.first_repeat(), (std::pair{1, 41}));
    EXPECT_EQ(marks.first_repeat(), (std::pair{1, 41}));

    // As on a full disk: no file of this process may grow beyond a few marks.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit few{100, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &few);
    Marks many(4);
    EXPECT_THROW(
        {
            for (int line = 1; line <= 1000; ++line) many.push_back({print(line, false), line});
            many.first_repeat();
        },
        std::system_error);
    setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace
