/*
 * Makes up schools and writes their rows for one year at a time. make_school settles what lasts,
 * and write_school_year builds a SchoolYear, which counts the pupils once and then derives staff,
 * rooms, enrolment, incentives and results from those counts, so that the tables agree with each
 * other. Two kinds of dice are in use: those from lasting() repeat their throws every year, while
 * dice_ belongs to the year. The throws come in a fixed order, so adding, dropping or moving one
 * changes the data that follows from the same dice.
 */
#include <fmt/format.h>

#include <algorithm>

#include "host/sample/places.h"
#include "host/sample/pupils.h"

namespace sample {
namespace {

using enum Pupils::Group;
using sql::Row;

// From this year on the newer tables are written as well as the older ones, not in their place.
constexpr int first_year_of_2009_format = 2009;

// The two rows must be different objects, as a vector cannot insert a range of itself.
void append(Row& row, const Row& more) {
    row.insert(row.end(), more.begin(), more.end());
}

/// Writes all the rows of one school and year.
class SchoolYear {
public:
    // Keeps references to all three arguments, so they must outlive the object. The pupils are
    // counted here because every later step reads them.
    SchoolYear(Writer& out, const School& school, const Year& year)
        : out_(out), school_(school), year_(year), dice_(school.dice.of(year.begins)) {
        count_pupils();
    }

    void write() {
        // This row stays open while put_staff starts rows in Teacher, so the reference has to
        // survive new rows in other tables.
        auto& master = row_with_keys("Master");
        put_particulars(master);
        put_staff(master);
        put_building(master);
        put_facilities(master);
        write_older_enrolment();
        write_older_sheets();
        if (year_.begins < first_year_of_2009_format) return;
        write_enrolment_2009();
        write_results_2009();
    }

private:
    TableWriter& row(const char* table) {
        return out_.new_row(table).put("SchCode", school_.code).put("Ac_Year", year_.code);
    }

    // Teacher rows are the ones that go without the school type.
    TableWriter& row_with_keys(const char* table, bool has_school_type = true) {
        auto& keyed = row(table).put("SchCat", school_.category).put("SchMgt", school_.management);
        keyed.put("RurUrb", school_.village->urban ? 2 : 1).put("ClCode", school_.village->cluster).put("ChkBit", 0);
        return has_school_type ? keyed.put("SchType", school_.type) : keyed;
    }

    /// The same throws in every year, for what does not change.
    Dice lasting(int topic) const { return school_.dice.of(topic); }

    void count_pupils() {
        auto mix = lasting(1);
        // Percentages of the class size, in the order of Pupils::Group, which indexes them. They
        // need not add up to 100, so a class may be smaller or larger than class_size.
        const int shares[] = {mix.between(10, 40), mix.between(8, 30), mix.between(0, 25), mix.between(20, 45)};
        pre_primary_ = school_.lowest_class == 1 && mix.percent(15);
        // Types 1 and 2 admit one sex, boys or girls, and type 3 both. With a class size of 40, a
        // share of 30 and a throw of 40, the group gets 12 per cent, which is 4.8 and so 4 or 5
        // pupils. Counts not reached here stay zero.
        for (int grade = pre_primary_ ? 0 : school_.lowest_class; grade <= school_.highest_class; ++grade)
            for (const auto group : Pupils::groups)
                for (const int sex : Pupils::sexes)
                    if (school_.type == 3 || school_.type == sex + 1)
                        pupils_.at(grade, group, sex) =
                            dice_.share(school_.class_size, shares[group] * dice_.between(35, 65) / 100);
        // some() does not exceed the count it starts from, so taking the repeaters away from the
        // pupils later cannot go below zero.
        repeaters_ = pupils_.some(dice_, 6);
        disabled_ = pupils_.some(dice_, 1);
        for (auto& served : incentives_) served = pupils_.some(dice_, dice_.between(40, 100));
        examined_[0] = pupils_;
        // Each step draws on the one before, so nobody passes without having appeared. Of 40
        // enrolled 38 appear, and 33 or 34 of those pass.
        for (int item = 1; const int chance : {95, 88, 45}) {
            examined_[item] = examined_[item - 1].some(dice_, chance);
            ++item;
        }
    }

    int sections(int first_grade, int last_grade) const {
        int count = 0;
        // Rounds up class by class: 45 pupils make one section, 46 make two, and an empty class
        // makes none.
        for (int grade = first_grade; grade <= last_grade; ++grade) count += (pupils_.total(grade, grade) + 44) / 45;
        return count;
    }

    void put_particulars(TableWriter& master) {
        const auto& village = *school_.village;
        // The number of throws taken from these dice must not depend on the year, or the later
        // particulars would change from one year to the next.
        auto fixed = lasting(2);
        // The closing year is a lasting throw too, so a closed school does not reopen: with 2008
        // thrown it is open in 2007 and closed from 2008 on.
        const bool closed = fixed.percent(3) && year_.begins >= fixed.between(2005, 2010);
        const bool residential = fixed.percent(5);
        master.put(
            "BlkCd VilCode SchName PnchCd Panchyat SchStatus",
            {village.code.substr(0, 2), village.code, school_.name, village.panchayat, village.panchayat_name, closed});
        // The limit matters for long runs of years, where a school could otherwise be founded
        // after the year being written.
        master.put("LowClass HighClass YearEstd DistHQ DistCRC",
                   {school_.lowest_class, school_.highest_class,
                    fixed.mostly(std::min(fixed.between(1950, 2004), year_.begins)), fixed.between(2, 40),
                    fixed.between(0, 8)});
        master.put("PPSection PPStudent PPTeacher", {pre_primary_ ? 1 : 2, pupils_.total(0, 0), pre_primary_});
        // The type stays null unless the school is residential. Type 10 is among the codes that
        // write_district adds.
        master.put("SchResi ResiType ShiftSch",
                   {residential ? 1 : 2, residential ? sql::Value(fixed.one_of({1, 2, 3, 4, 10})) : sql::null,
                    fixed.yes_or_no(8)});
        master.put("MedInstr1 MedInstr2",
                   {fixed.one_of({4, 4, 4, 4, 19, 18}), fixed.percent(10) ? sql::Value(99) : sql::null});
        master.put("WorkDays NoInspect",
                   {dice_.mostly(dice_.percent(10) ? dice_.between(110, 199) : dice_.between(200, 255)),
                    dice_.mostly(dice_.between(0, 4))});
        master.put("VisitsCRC VisitsBRC NMeetCRC NMeetBRC AnandClass",
                   {dice_.between(0, 12), dice_.between(0, 5), dice_.between(4, 12), dice_.between(0, 6),
                    dice_.between(0, 2)});

        Row grants;
        // Amounts are multiples of 500, so dividing by 100 first loses nothing: 1500 received at
        // 85 per cent gives 1275 spent. The pairs follow the order of the column pattern.
        for (const int most : {20, 10, 40, 6}) {
            const int received = 500 * dice_.between(0, most);
            append(grants, {received, received / 100 * dice_.between(70, 100)});
        }
        master.put("{Conti,TLM,Funds,OSrc}_{R,E}", grants);
    }

    void put_staff(TableWriter& master) {
        // One school in a hundred has no teacher in a given year. Otherwise there is at least one,
        // and 100 pupils make 3 or 4. The pre-primary class is not counted.
        const int teachers = dice_.percent(1) ? 0 : std::max(1, (pupils_.total(1, 12) + dice_.between(0, 30)) / 30);
        int para_teachers = 0;
        for (int number = 1; number <= teachers; ++number) {
            // Dice by teacher number keep a person the same from year to year, even when the
            // number of teachers changes. Starting above 100 keeps clear of the other topics,
            // which would repeat their throws here.
            auto own = lasting(100 + number);
            const int category = number == 1 ? 1 : own.one_of({3, 3, 3, 3, 3, 4, 4, 5, 6, 7, 10});
            para_teachers += category == 4;
            // A post passes to a newcomer when its holder turns sixty.
            const int age = 21 + (own.between(0, 38) + year_.begins) % 39;
            // Thrown ahead of the call below, because C++ does not fix the order in which function
            // arguments are evaluated and month and day could swap throws. Age grows with the
            // year, so the year of birth holds: 39 in 2007 and 40 in 2008 both give 1968. Days
            // stop at 28 to suit every month.
            const int month = own.between(1, 12);
            const auto dob = fmt::format("{}-{:02}-{:02}", year_.begins - age, month, own.between(1, 28));
            row_with_keys("Teacher", false)
                .put("SlNo Sex Caste Category ClsTaught QualAcad QualProf Dob",
                     {number, own.mostly(own.between(1, 2)), own.mostly(own.one_of({1, 1, 1, 2, 2, 3, 4, 4, 4, 5, 6})),
                      category, school_.highest_class == 5 ? 1 : own.between(school_.lowest_class == 1 ? 1 : 3, 4),
                      own.mostly(own.one_of({1, 2, 3, 3, 4, 4, 4, 5, 5, 6, 7})),
                      own.mostly(own.one_of({1, 2, 2, 3, 3, 4, 5, 9})), own.mostly(dob)});
        }
        const int others = dice_.between(0, 2);
        // Sanctioned posts are at least as many as the teachers. Para-teachers are taken out of
        // the regular posts, so the two figures add up to the Teacher rows.
        master.put("TchSanct TchPosn ParaPosn NTSanct NTPosn",
                   {teachers + dice_.between(0, 2), teachers - para_teachers, para_teachers, others,
                    dice_.between(0, others)});
    }

    void put_building(TableWriter& master) {
        auto fixed = lasting(3);
        const int status = fixed.one_of({1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 5, 9, 10});
        // Status 5 alone means no rooms. Since every other status has at least one, the throws
        // below that depend on rooms are taken alike in each year, though the number of rooms
        // follows the pupils.
        const int rooms = status == 5 ? 0 : std::max(1, sections(1, 12) * fixed.between(40, 110) / 100);
        const int other_rooms = rooms ? fixed.between(0, 3) : 0;
        // A half, a third and a sixth, rounded down, cannot exceed the whole, so pucca does not
        // fall below zero. Six rooms with all three kinds split into 3, 2 and 1 and leave none.
        const int partly_pucca = fixed.percent(20) ? rooms / 2 : 0;
        const int kuccha = fixed.percent(8) ? rooms / 3 : 0;
        const int tent = fixed.percent(2) ? rooms / 6 : 0;
        const int pucca = rooms - partly_pucca - kuccha - tent;
        const int major = dice_.share(rooms, 10);
        // Drawn from the rooms without major damage, so that good, minor and major add up to the
        // total.
        const int minor = dice_.share(rooms - major, 22);
        master.put("BldType BldStatus BldPucca BldPPucca BldKuccha BldTent",
                   {rooms ? 1 : 9, status, pucca > 0, partly_pucca > 0, kuccha > 0, tent > 0});
        // The first four values are the classrooms by kind. The other rooms are all entered as
        // pucca.
        master.put("{Cls,Rooms}{Pucca,Ppucca,Kuccha,Tent}", {pucca, partly_pucca, kuccha, tent, other_rooms, 0, 0, 0});
        master.put("ClRooms OthRoom ClGood ClMinor ClMajor Verandah",
                   {rooms, other_rooms, rooms - minor - major, minor, major, rooms && fixed.percent(70)});
    }

    void put_facilities(TableWriter& master) {
        auto fixed = lasting(4);
        const int progress = std::max(0, year_.begins - 2000);  // a few more schools have each facility every year
        // The chance rises while the throw behind it stays the same, so a school that has gained a
        // facility keeps it. For ToiletC the chance is 72 in 2006 and 74 in 2007. yes_or_no takes
        // the same number of throws whatever the chance.
        master.put(
            "ToiletC ToiletG ElectricYN BookBank PGround MedCheck RampsYn",
            {fixed.yes_or_no(60 + 2 * progress), fixed.yes_or_no(40 + 3 * progress), fixed.yes_or_no(25 + 2 * progress),
             fixed.yes_or_no(55), fixed.yes_or_no(50), dice_.yes_or_no(70), fixed.yes_or_no(10 + 4 * progress)});
        master.put("BoundWall Water", {fixed.mostly(fixed.one_of({1, 1, 1, 2, 3, 4, 5, 5, 5, 6, 9, 10})),
                                       fixed.mostly(fixed.one_of({1, 1, 1, 1, 2, 3, 3, 4, 5, 9, 10, 11}))});
        master.put("NumBBoard NumAlmirah NumBox NumBkInLib TotComp",
                   {fixed.between(0, 9), fixed.between(0, 4), fixed.between(0, 5),
                    fixed.percent(70) ? fixed.between(20, 600) : 0, fixed.percent(15) ? fixed.between(1, 10) : 0});
        master.put("Eqp1 Eqp2 Eqp3", {fixed.mostly(fixed.one_of({"Yes", "Yes", "No", "Being built"})),
                                      fixed.mostly(fixed.one_of({"For all", "For some", "None"})),
                                      fixed.mostly(std::to_string(fixed.between(0, 3)))});
    }

    void write_older_enrolment() {
        Row enrolment, incentives, examinations;
        // Values must come in the order of the column patterns below: class, then group, then boys
        // and girls, which makes 64 for the eight classes.
        for (int grade = 1; grade <= 8; ++grade)
            for (const auto group : Pupils::groups) append(enrolment, pupils_.by_sex(grade, grade, group));
        for (const auto& served : incentives_)
            for (const auto group : {all, scheduled_caste, scheduled_tribe, backward})
                append(incentives, served.by_sex(1, 8, group));
        // This format asks for classes 5 and 7, whereas the 2009 one asks for 5 and 8.
        for (const auto& item : examined_)
            for (const int grade : {5, 7}) append(examinations, item.by_sex(grade, grade));
        row_with_keys("EnrCentXam")
            .put("PrSec UPrSec", {sections(1, 5), sections(6, 8)})
            .put("C{1..8}{G,C,T,O}{B,G}", enrolment)
            .put("C{1..8}_Tot{B,G}", pupils_.by_class(1, 8))
            .put("{Text,Station,Uniform,Attend,Oth1}_{A,C,T,O}{B,G}", incentives)
            .put("{Enrol,Appear,TPassed,PassM60}{5,7}{B,G}", examinations);
    }

    void write_older_sheets() {
        const auto examined = pupils_.some(dice_, 70);
        row_with_keys("EnrolAge")
            .put("C{1..8}{B,G}", pupils_.by_class(1, 8))
            .put("Tot{Boys,Girls}", pupils_.by_sex(1, 8));
        // New pupils are drawn from those who do not repeat, so nobody counts as both.
        row_with_keys("EnrolAge2")
            .put("C{1..8}_Rep_{B,G}", repeaters_.by_class(1, 8))
            .put("Tot_Rep_{B,G}", repeaters_.by_sex(1, 8))
            .put("C{1..8}_New_{B,G}", pupils_.without(repeaters_).some(dice_, 20).by_class(1, 8));
        // Keys alone; the incentive figures went into EnrCentXam.
        row_with_keys("Incentives");
        row_with_keys("Disability")
            .put("C{1..8}_Dis_{B,G}", disabled_.by_class(1, 8))
            .put("Tot_Dis_{Boys,Girls}", disabled_.by_sex(1, 8))
            .put("C{1..8}_Med_{B,G}", examined.by_class(1, 8))
            .put("Tot_Med_{Boys,Girls}", examined.by_sex(1, 8));
    }

    void write_enrolment_2009() {
        Row sections_by_class;
        // Sections have no sex, so the number takes the boys' column and the girls' column is
        // null. Thirteen classes fill the 26 columns.
        for (int grade = 0; grade <= 12; ++grade) append(sections_by_class, {sections(grade, grade), sql::null});
        row("Enrolment09").put("ItemIdGroup CasteId", {0, 0}).put("C{PP,1..12}_{B,G}", sections_by_class);
        for (const auto group : Pupils::groups) {
            // CasteId is the group's place in the enum plus one, 1 to 4, which leaves 0 for rows
            // that are not split by group.
            row("Enrolment09")
                .put("ItemIdGroup CasteId", {1, group + 1})
                .put("C{PP,1..12}_{B,G}", pupils_.by_class(0, 12, group));
            row("Repeaters")
                .put("ItemIdGroup ItemId", {1, group + 1})
                .put("C{1..12}_{B,G}", repeaters_.by_class(1, 12, group));
        }
        row("Repeaters").put("ItemIdGroup ItemId", {2, 5}).put("C{1..12}_{B,G}", minority(repeaters_).by_class(1, 12));
        row("Enrmedinstr").put("MedInstr_Id", 4).put("C{1..12}{B,G}", pupils_.by_class(1, 12));
        row("Disability09").put("C{1..12}_{B,G}", disabled_.by_class(1, 12));

        // A pupil is five years older than the number of the class, and a repeater six.
        const auto on_time = pupils_.without(repeaters_);
        // Goes one past the highest class, for the repeaters of that class. The row for age 8 has
        // grade 3: the pupils of class 3 who are on time and the repeaters of class 2. After class
        // 12 grade is 13, which matches no class of its own and leaves the repeaters.
        for (int grade = pre_primary_ ? 0 : school_.lowest_class; grade <= school_.highest_class + 1; ++grade) {
            Row by_class;
            for (int each = 0; each <= 12; ++each)
                append(by_class, each == grade       ? on_time.by_sex(each, each)
                                 : each == grade - 1 ? repeaters_.by_sex(each, each)
                                                     : Row{0, 0});
            row("EnrAgeByCaste").put("CasteId AgeId", {0, grade + 5}).put("PP{B,G} C{1..12}{B,G}", by_class);
        }
    }

    void write_results_2009() {
        // Gives ten figures, a boys and girls pair for each of the four groups and then the
        // minorities, which are also counted among the backward classes.
        const auto by_group = [&](const Pupils& pupils, int first_grade, int last_grade) {
            Row figures;
            for (const auto group : Pupils::groups) append(figures, pupils.by_sex(first_grade, last_grade, group));
            append(figures, minority(pupils).by_sex(first_grade, last_grade));
            return figures;
        };
        // The item number is the place in examined_ plus one, so the order of that array is part
        // of the format.
        for (int item = 1; const auto& pupils : examined_)
            row("Examination09")
                .put("ItemId", item++)
                .put("C5B_GEN C5G_GEN C5B_SC C5G_SC C5B_ST C5G_ST C5B_OBC C5G_OBC C5B_MIN C5G_MIN",
                     by_group(pupils, 5, 5))
                .put("C8B_GEN C8G_GEN C8B_SC C8G_SC C8B_ST C8G_ST C8B_OBC C8G_OBC C8B_MIN C8G_MIN",
                     by_group(pupils, 8, 8));
        for (const auto& [first, last] : {std::pair{1, 5}, {6, 8}}) {
            // A primary school has nobody in classes 6 to 8 and gets no rows for that stage.
            if (pupils_.total(first, last) == 0) continue;
            for (int type = 1; const auto& served : incentives_)
                row("Incentives09")
                    .put("GradePrUpr Incent_Type", {last, type++})
                    .put("{GEN,SC,ST,OBC,MIN}_{B,G}", by_group(served, first, last));
        }
    }

    /// The minorities are a third of the backward classes.
    static Pupils minority(Pupils pupils) {
        // The other groups are cleared, so that sums over all groups give the minorities alone.
        // Thirds are rounded down by class and sex: 10 pupils give 3.
        for (int grade = 0; grade <= 12; ++grade)
            for (const auto group : Pupils::groups)
                for (const int sex : Pupils::sexes)
                    pupils.at(grade, group, sex) = group == backward ? pupils.at(grade, group, sex) / 3 : 0;
        return pupils;
    }

    Writer& out_;
    const School& school_;
    const Year& year_;
    Dice dice_;
    bool pre_primary_ = false;
    Pupils pupils_, repeaters_, disabled_;
    // In the order Text, Station, Uniform, Attend, Oth1 of the older columns, which is also
    // Incent_Type 1 to 5 in the 2009 rows.
    std::array<Pupils, 5> incentives_;
    std::array<Pupils, 4> examined_;  // enrolled, appeared, passed, passed well
};

}  // namespace

School make_school(const Village& village, int number, Dice dice) {
    struct Kind {
        int category;
        int lowest_class;
        int highest_class;
        const char* name;
    };
    constexpr Kind kinds[] = {{1, 1, 5, "Primary"},   {2, 1, 8, "Middle"}, {3, 1, 12, "Senior"},
                              {4, 6, 8, "Upper Pr."}, {5, 6, 10, "High"},  {6, 9, 10, "Secondary"}};
    // Repeated entries are weights: 7 of the 14 are primary schools. Category 6 here and
    // management 10 below are codes that write_district adds.
    const auto& kind = kinds[dice.percent(1) ? 5 : dice.one_of({0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 3, 3, 4})];
    const int management = dice.percent(1) ? 10 : dice.one_of({1, 1, 1, 1, 1, 1, 1, 2, 3, 3, 4, 5, 5, 6});
    const auto* owner = management == 4 || management == 5 ? "Pvt." : "Govt.";
    // Members are initialised in the order written, which fixes the order of the throws. The dice
    // are copied last, after those throws, and all later dice of the school start from that state.
    // A category of 9 leaves the classes of the chosen kind as they are.
    return {.code = fmt::format("{}{:02}", village.code, number),
            .name = fmt::format("{} {} School {}", owner, kind.name, village.name).substr(0, 35),
            .village = &village,
            .category = dice.between(1, 150) == 1 ? 9 : kind.category,
            .management = dice.between(1, 150) == 1 ? 9 : management,
            .type = dice.one_of({1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}),
            .lowest_class = kind.lowest_class,
            .highest_class = kind.highest_class,
            .class_size = dice.between(3, 62),
            .dice = dice};
}

void write_school_year(Writer& out, const School& school, const Year& year) {
    SchoolYear(out, school, year).write();
}

}  // namespace sample
