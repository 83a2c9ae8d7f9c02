#pragma once

#include <initializer_list>

#include "platform/sql/value.h"

namespace sample {

/// Random numbers that are the same on every machine, which the standard distributions do not promise.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}

    /// Dice of their own for one school, village or year, so that it does not depend on what was thrown for others.
    Dice of(int number) const { return Dice(Dice(state_ + 0x632BE59BD9B4E019 * (number + 1ULL)).next()); }

    int between(int least, int most) { return least + static_cast<int>(next() % (most - least + 1)); }
    bool percent(int chance) { return between(1, 100) <= chance; }

    template <class Item>
    Item one_of(std::initializer_list<Item> items) {
        return items.begin()[between(0, static_cast<int>(items.size()) - 1)];
    }

    /// About `chance` per cent of `count`, and never more than it.
    int share(int count, int chance) { return (count * chance + between(0, 99)) / 100; }

    /// Now and then an answer is missing.
    sql::Value mostly(sql::Value answer) { return between(1, 150) == 1 ? sql::Value() : std::move(answer); }
    sql::Value yes_or_no(int chance) { return mostly(percent(2) ? 9 : percent(chance) ? 1 : 2); }

private:
    std::uint64_t next() {
        auto bits = state_ += 0x9E3779B97F4A7C15;
        bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
        bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
        return bits ^ (bits >> 31);
    }

    std::uint64_t state_;
};

}  // namespace sample
