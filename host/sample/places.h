/*
 * Holds the records that pass from the making of the district to the writing of its yearly rows,
 * each place with dice of its own.
 */
#pragma once

#include "host/sample/dice.h"
#include "host/sample/writer.h"

namespace sample {

struct Year {
    int begins;
    std::string code;
};

struct Village {
    std::string code;
    std::string name;
    std::string cluster;
    std::string panchayat;
    std::string panchayat_name;
    bool urban;
    Dice dice;
};

/// What stays the same from year to year.
struct School {
    std::string code;
    std::string name;
    // Not owned. The village must stay at its address for as long as rows of this school are
    // written.
    const Village* village;
    int category;
    int management;
    int type;
    int lowest_class;
    int highest_class;
    int class_size;
    Dice dice;
};

School make_school(const Village& village, int number, Dice dice);

void write_school_year(Writer& out, const School& school, const Year& year);
void write_village_year(Writer& out, const Village& village, const Year& year);

}  // namespace sample
