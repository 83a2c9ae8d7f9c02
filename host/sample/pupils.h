#pragma once

#include <array>

#include "host/sample/dice.h"

namespace sample {

/// A count for each class (0 is pre-primary), group and sex. Both formats are written from the same counts.
class Pupils {
public:
    enum Group { general, scheduled_caste, scheduled_tribe, backward, all };
    static constexpr int sexes[] = {0, 1};
    static constexpr Group groups[] = {general, scheduled_caste, scheduled_tribe, backward};

    int& at(int grade, Group group, int sex) { return counts_[(grade * 4 + group) * 2 + sex]; }

    int of(int first_grade, int last_grade, Group group, int sex) const {
        int total = 0;
        for (int grade = first_grade; grade <= last_grade; ++grade)
            for (const auto each : groups)
                if (group == all || group == each) total += counts_[(grade * 4 + each) * 2 + sex];
        return total;
    }

    /// Boys and girls of each class in turn.
    sql::Row by_class(int first_grade, int last_grade, Group group = all) const {
        sql::Row row;
        row.reserve(26);
        for (int grade = first_grade; grade <= last_grade; ++grade)
            for (const int sex : sexes) row.emplace_back(of(grade, grade, group, sex));
        return row;
    }

    /// Boys and girls of the classes together.
    sql::Row by_sex(int first_grade, int last_grade, Group group = all) const {
        return {of(first_grade, last_grade, group, 0), of(first_grade, last_grade, group, 1)};
    }

    int total(int first_grade, int last_grade) const {
        return of(first_grade, last_grade, all, 0) + of(first_grade, last_grade, all, 1);
    }

    /// About `chance` per cent of these pupils.
    Pupils some(Dice& dice, int chance) const {
        auto part = *this;
        for (int& count : part.counts_) count = count ? dice.share(count, chance) : 0;
        return part;
    }

    Pupils without(const Pupils& others) const {
        auto rest = *this;
        for (std::size_t i = 0; i < counts_.size(); ++i) rest.counts_[i] -= others.counts_[i];
        return rest;
    }

private:
    std::array<int, 13 * 4 * 2> counts_{};
};

}  // namespace sample
