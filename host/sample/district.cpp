/*
 * Fills the tables of a made-up district from a single seed. The codes and settings go in first,
 * then the blocks with their villages and up to three schools in a village, and last the rows that
 * differ by year. Dice are handed down from seed to block to village to school, so extra throws in
 * one place do not shift those of its neighbours. Schools point into the village vectors, which
 * have to live until the last year is written.
 */
#include <fmt/format.h>

#include "host/sample/places.h"
#include "host/sample/sample.h"

namespace sample {
namespace {

constexpr int newest_year = 2010;
constexpr int schools_in_a_village = 3;
constexpr int villages_in_a_panchayat = 3;
constexpr int villages_in_a_cluster = 6;

// Takes the dice by value, so the caller's dice do not move on and the same dice give the same
// name again.
std::string place_name(Dice dice) {
    std::string name = dice.one_of({"Amar", "Bel", "Chan",  "Dev",  "Gir",  "Hari", "Jam", "Kesar", "Lal",  "Moti",
                                    "Neem", "Pal", "Ratan", "Sona", "Tara", "Uday", "Vir", "Kamal", "Megh", "Suraj"});
    name += dice.one_of({"", "", "a", "i", "ali", "ola"});
    return name + dice.one_of({"pur", "gaon", "khera", "wadi", "garh", "nagar", "kot", "ganj"});
}

/// No two blocks share a name.
std::string block_name(int number) {
    constexpr const char* starts[] = {"Son",  "Amba",  "Kundal", "Bhim",  "Rani",
                                      "Dhan", "Madhu", "Tilak",  "Indra", "Gopal"};
    // The tens shift the ending: 1 gives Ambagarh and 11 gives Ambakot. The pairs repeat after a
    // hundred numbers.
    constexpr const char* ends[] = {"pur", "garh", "kot", "nagar", "ganj", "wara", "sar", "ghat", "ner", "tal"};
    return std::string(starts[number % 10]) + ends[(number + number / 10) % 10];
}

std::vector<Village> write_block(Writer& out, int number, int schools, Dice dice) {
    const auto block = fmt::format("{:02}", number);
    out.new_row("Block").put("BlkCd BlkName", {block, block_name(number)});

    std::vector<Village> villages;
    // Rounds up: 100 schools need 34 villages, the last with a single school.
    for (int i = 0; i * schools_in_a_village < schools; ++i) {
        const auto name = place_name(dice.of(i));
        const auto cluster = fmt::format("{}{:04}", block, i / villages_in_a_cluster + 1);
        const auto panchayat = fmt::format("{}{:03}", block, i / villages_in_a_panchayat + 1);
        // The dice of the panchayat's first village give that village's name again. For i = 4 this
        // is village 3, whose name went into the Panchayat row.
        const auto panchayat_name = place_name(dice.of(i - i % villages_in_a_panchayat));
        villages.push_back(
            {fmt::format("{}{:03}", block, i + 1), name, cluster, panchayat, panchayat_name, i % 8 == 7, dice.of(i)});

        out.new_row("Village").put("VilCode VilName", {villages.back().code, name});
        // Clusters and panchayats get their row when their first village comes by, and take its
        // name.
        if (i % villages_in_a_cluster == 0) out.new_row("Cluster").put("Cl_Code Cl_Name", {cluster, name + " Cluster"});
        if (i % villages_in_a_panchayat == 0) out.new_row("Panchayat").put("PnchCd PnchName", {panchayat, name});
    }
    return villages;
}

void write_variables(Writer& out, const Year& year) {
    const sql::Row variables[] = {
        {"EQP1", "Kitchen shed", "रसोई शेड"},
        {"EQP2", "Furniture for pupils", "विद्यार्थियों के लिए फर्नीचर"},
        {"EQP3", "Science kits", "विज्ञान किट"},
    };
    // The labels are the same every year, but the rows carry the year. EQP1 to EQP3 describe the
    // columns Eqp1 to Eqp3 of Master.
    for (const auto& variable : variables)
        out.new_row("VarSettings").put("Ac_Year", year.code).put("Var_Id Var_Lbl Language_Desc", variable);
}

/// Whatever the district has entered already is left alone.
constexpr const char* codes_and_settings[] = {
    "INSERT INTO Tavo2k_District (DistName, PrLimit) SELECT 'Meghpur', 2 WHERE NOT EXISTS (SELECT 1 FROM "
    "Tavo2k_District)",
    "INSERT INTO Tavo2k_SchMgt VALUES (10, 'Residential school society', 'आवासीय विद्यालय समिति')",
    "INSERT INTO Tavo2k_SchCat VALUES (6, 'Secondary only', 'केवल माध्यमिक')",
    "INSERT INTO Tavo2k_ResiType VALUES (10, 'Hostel for girls', 'बालिका छात्रावास')",
    "INSERT INTO Tavo2k_BldStatus VALUES (10, 'Under construction', 'निर्माणाधीन', 0)",
    "INSERT INTO Tavo2k_Water VALUES (10, 'Tanker', 'टैंकर', 0), (11, 'Rainwater tank', 'वर्षा जल टंकी', 1)",
    "INSERT INTO Tavo2k_BndryWall VALUES (10, 'Partly built', 'आंशिक निर्मित', 0)",
    "INSERT INTO Tavo2k_TchCat VALUES (10, 'Guest teacher', 'अतिथि शिक्षक')",
    "INSERT INTO Tavo2k_MedInstr VALUES (18, '18 - Urdu', 0)",
    "INSERT INTO Tavo2k_Settings VALUES (1, 0), (2, 3), (3, 0), (4, 0), (5, 0), (15, 0)",
    "INSERT INTO Tavo2k_Supreports (Rep_Code, Rep_Cat, Rep_Title, Rep_Statement1, Rep_From1, Rep_Group) VALUES "
    "(1, 1, 'Schools by year of establishment', 'YearEstd, COUNT(*)', 'Tavo2k_Master', 'YearEstd'), "
    "(1, 2, 'Schools by kitchen shed', 'Eqp1, COUNT(*)', 'Tavo2k_Master', 'Eqp1'), "
    "(2, 2, 'Schools by furniture for pupils', 'Eqp2, COUNT(*)', 'Tavo2k_Master', 'Eqp2'), "
    "(1, 3, 'Teachers by category', 'Category, COUNT(*)', 'Tavo2k_Teacher', 'Category')",
};

}  // namespace

void write_district(sql::Transaction& tran, const Size& size) {
    // The suffix has to end the statement, so the texts above stop before any conflict clause. One
    // failure ends the run before a block is made.
    for (const std::string statement : codes_and_settings)
        if (!tran.execute(statement + " ON CONFLICT DO NOTHING")) throw runtime::Error(tran.SQLErrText);

    Writer out(tran);
    std::vector<std::vector<Village>> blocks;
    std::vector<School> schools;
    for (int number = 1; number <= size.blocks; ++number) {
        // The first blocks take the remainder: 602 schools in 6 blocks make 101, 101 and then four
        // times 100.
        const int count = size.schools / size.blocks + (number <= size.schools % size.blocks);
        // The outer vector may move its inner vectors as it grows, but their elements stay where
        // they are, so the pointers kept in schools remain good. The reference itself holds until
        // the next block is added.
        const auto& villages = blocks.emplace_back(write_block(out, number, count, Dice(size.seed).of(number)));
        for (int i = 0; i < count; ++i) {
            const auto& village = villages[i / schools_in_a_village];
            const int place = i % schools_in_a_village + 1;
            const auto& school = schools.emplace_back(make_school(village, place, village.dice.of(place)));
            out.new_row("School").put("SchCode SchName VilCode", {school.code, school.name, village.code});
        }
    }

    for (int begins = newest_year - size.years + 1; begins <= newest_year; ++begins) {
        // The remainder keeps two digits at the turn of a century: 2007 gives 2007-08 and 1999
        // gives 1999-00.
        const Year year{begins, fmt::format("{}-{:02}", begins, (begins + 1) % 100)};
        write_variables(out, year);
        for (const auto& school : schools) write_school_year(out, school, year);
        for (const auto& villages : blocks)
            for (const auto& village : villages) write_village_year(out, village, year);
    }
    out.flush();
}

}  // namespace sample
