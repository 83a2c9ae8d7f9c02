/*
 * Defines two reports: the Hindi report card of one school in one year, and a sheet of all the
 * Hindi captions. Card writes the card's single detail band from top to bottom; its sections share
 * the running height y_, so the order of the calls in make() is the order on the page. Captions
 * come from hindi() and the meanings of codes from codes_of(), while totals and ratios are
 * formulas over the columns that card_query() retrieves.
 */
#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "tabulate/village/hindi_captions.h"
#include "tabulate/village/village.h"

namespace village {
namespace {

using namespace report;
using runtime::names;

constexpr int left = 37;
constexpr int right = 3420;
constexpr int line = 72;
constexpr Style centred{.align = Align::centre};
constexpr Style answer{.bold = true};
constexpr Style figure{.align = Align::right};
constexpr Style heading{.points = 9, .bold = true, .background = 0xE8E8E8};

// The braces expand to every combination, so m.{Visits,NMeet}{CRC,BRC} stands for four columns.
// The card asks for columns in lower case and without the table's prefix, m.MedInstr1 as
// medinstr1, so no two tables may supply the same column name.
std::string card_query() {
    const auto columns = names(
        "s.{SchCode,SchName,VilCode} "
        "m.{RurUrb,Panchyat,DistHQ,DistCRC,YearEstd,SchCat,SchType,SchMgt,LowClass,HighClass} "
        "m.{PPSection,PPStudent,PPTeacher,SchResi,ResiType,ShiftSch,WorkDays,NoInspect} m.{Visits,NMeet}{CRC,BRC} "
        "m.{Conti,TLM,Funds,OSrc}_{R,E} m.{TchSanct,TchPosn,ParaPosn,NTSanct,NTPosn} m.MedInstr{1..4} "
        "m.{BldType,BldStatus,ClRooms,ClGood,ClMajor,ClMinor,OthRoom,Verandah,ToiletC,ToiletG,ElectricYN,BoundWall} "
        "m.{BookBank,PGround,NumBBoard,NumAlmirah,NumBox,NumBkInLib,Water,MedCheck,RampsYn,TotComp} "
        "b.BlkName v.VilName c.Cl_Name e.C{1..8}_Tot{B,G} d.C{1..8}_Dis_{B,G} d.C{1..8}_Med_{B,G} "
        "d.Tot_{Dis,Med}_{Boys,Girls} a.C{1..8}{B,G} a.Tot{Boys,Girls} r.C{1..8}_Rep_{B,G} r.Tot_Rep_{B,G} "
        "e.{Text,Station,Uniform,Attend,Oth1,Oth2,Oth3,Oth4,Oth5}_{A,C,T,O}{B,G} "
        "e.{Enrol,Appear,TPassed,PassM60}{5,7}{B,G} e.C{1..8}C{B,G} e.C{1..8}T{B,G} e.C{1..8}O{B,G} "
        "p.PnchName m.AnandClass r.C{1..8}_New_{B,G}");
    // Only the cluster is a LEFT JOIN: a school without one still gets its card, with a null
    // cl_name. A row missing from any of the other tables leaves the card without data.
    return "SELECT " + runtime::join(columns) + R"(
FROM Tavo2k_School s
JOIN Tavo2k_Master m ON m.SchCode = s.SchCode
JOIN Tavo2k_Block b ON b.BlkCd = m.BlkCd
JOIN Tavo2k_Village v ON v.VilCode = s.VilCode
LEFT JOIN Tavo2k_Cluster c ON c.Cl_Code = m.ClCode
JOIN Tavo2k_EnrCentXam e ON e.SchCode = m.SchCode AND e.Ac_Year = m.Ac_Year
JOIN Tavo2kV_Disability d ON d.SchCode = m.SchCode AND d.Ac_Year = m.Ac_Year
JOIN Tavo2kV_Enrolage a ON a.SchCode = m.SchCode AND a.Ac_Year = m.Ac_Year
JOIN Tavo2kV_EnrolAge2 r ON r.SchCode = m.SchCode AND r.Ac_Year = m.Ac_Year
JOIN Tavo2k_Panchayat p ON p.PnchCd = m.PnchCd
WHERE s.SchCode = $1 AND m.Ac_Year = $2
ORDER BY s.SchCode)";
}

// Expects the column in lower case. An entry may serve several columns, written as a list or a
// pattern, and names() expands it for the comparison.
CodeTable codes_of(const std::string& column) {
    const auto none = "No response";
    // clang-format off
    static const std::pair<const char*, CodeTable> tables[] = {
        {"rururb", {{1, "Rural"}, {2, "Urban"}, {9, none}}},
        {"schcat", {{1, "Primary only"}, {2, "Primary with upper primary"},
                    {3, "Primary with upper primary & sec./H.Sec"}, {4, "Upper primary only"},
                    {5, "Upper primary with sec./H.Sec"}, {9, "No Response"}}},
        {"schtype", {{1, "Boys only"}, {2, "Girls only"}, {3, "Co-educational"}, {9, none}}},
        {"schmgt", {{1, "Department of education"}, {2, "Tribal welfare department"}, {3, "Local body"},
                    {4, "Private aided"}, {5, "Private unaided"}, {6, "Others"}, {9, none}}},
        {"ppsection schresi shiftsch toiletc electricyn medcheck rampsyn toiletg pground",
         {{1, "Yes"}, {2, "No"}, {9, none}}},
        {"resitype", {{1, "Ashram (Govt.)"}, {2, "Non-ashram (Govt.)"}, {3, "Private"}, {4, "Others"}, {9, none}}},
        {"medinstr{1..4}", {{99, none}}},
        {"bldtype", {{9, "NR"}}},
        {"bldstatus", {{1, "Private"}, {2, "Rented"}, {3, "Government"},
                       {4, "Government school in a rent free building"}, {5, "No building"}, {9, none}}},
        {"bookbank", {{9, "No reponse"}, {1, "Yes"}, {2, "No"}}},
        {"boundwall", {{1, "Pucca"}, {2, "Pucca but broken"}, {3, "Barbed wire fencing"}, {4, "Hedges"},
                       {5, "No boundary wall"}, {6, "Others"}, {9, none}}},
        {"water", {{1, "Handpump"}, {2, "Well"}, {3, "Tap water"}, {4, "Others"}, {9, none}}},
    };
    // clang-format on
    for (const auto& [columns, codes] : tables)
        if (std::ranges::count(names(columns), column)) return codes;
    // Columns without codes get an empty table, so show() can ask for any column without checking
    // first.
    return {};
}

/// One missing part leaves the total missing, rather than too small.
Formula total(const std::string& columns) {
    // The names are expanded once and kept inside the formula, which is evaluated later, when the
    // argument is gone. For "c1_tot{b,g}" the values 12 and 15 give 27, but 12 and null give null.
    return [parts = names(columns)](const Scope& row) -> Value {
        std::int64_t sum = 0;
        for (const auto& part : parts) {
            const auto value = row[part];
            if (value.is_null()) return {};
            sum += value.integer();
        }
        return sum;
    };
}

/// Lays the card out from top to bottom.
class Card {
public:
    // Callable only on a temporary, because it moves the band out and leaves the Card spent. The
    // height can be set only after the last section, when y_ has reached the bottom.
    Band make() && {
        identification();
        particulars();
        staff();
        facilities();
        enrolment();
        incentives();
        indicators();
        band_.height = y_;
        return std::move(band_);
    }

private:
    // Four edges bound three columns: place i runs from thirds[i] to thirds[i + 1]. The first is
    // 1363 wide, the others 1010.
    static constexpr int thirds[] = {left, 1400, 2410, right};

    // Insets the text by 14 on both sides so that neighbours do not touch; a width of 560 leaves
    // 532. It does not move y_, which is left to the caller.
    void caption(std::string words, int x, int width, Style style = {}) {
        band_.add(text(std::move(words), {x + 14, y_, width - 28, line}, style));
    }
    void show(const std::string& column, int x, int width, Style style = answer) {
        band_.add(field(column, {x + 14, y_, width - 28, line}, style).coded(codes_of(column)));
    }
    void show(Formula formula, Format format, int x, int width, const std::string& name = "") {
        band_.add(computed(std::move(formula), {x + 14, y_, width - 28, line}, figure).formatted(format).named(name));
    }

    // Moves y_ down by 116 in all: a gap of 36, the heading's 72 and 8 below it.
    void section(const std::string& title) {
        y_ += line / 2;
        band_.add(text(title, {left, y_, right - left, line}, heading));
        y_ += line + 8;
    }

    /// A caption and its answer; the two grants have two answers each.
    void item(const std::string& key, int x, int end) {
        constexpr int caption_width = 560;
        caption(hindi(key), x, caption_width);
        x += caption_width;
        // For the grants `end` is not used: two answers of 220 take 440, which still fits the 450
        // left beside the caption in the narrower columns.
        if (key != "conti" && key != "tlm") return show(key, x, end - x);
        show(key + "_r", x, 220);
        show(key + "_e", x + 220, 220);
    }

    void three_a_line(const char* keys) {
        int place = 0;
        for (const auto& key : names(keys)) {
            item(key, thirds[place], thirds[place + 1]);
            place = (place + 1) % 3;
            if (place == 0) y_ += line;
        }
        // Closes a line that is not full. The 19 particulars fill six lines and leave tlm alone on
        // a seventh, which the next section would otherwise overprint.
        if (place != 0) y_ += line;
    }

    void identification() {
        for (const auto& [first, second] :
             {std::pair{"schcode", "schname"}, {"blkname", "cl_name"}, {"vilname", "pnchname"}}) {
            item(first, left, thirds[1]);
            // The second answer gets the other two thirds of the page, as names need more room
            // than codes.
            item(second, thirds[1], right);
            y_ += line;
        }
    }

    void particulars() {
        section("विद्यालय का विवरण");
        three_a_line(
            "rururb disthq distcrc yearestd ppsection schresi schmgt lowclass highclass schcat ppstudent ppteacher "
            "schtype shiftsch resitype workdays noinspect conti tlm");
    }

    void staff() {
        // Each entry holds a caption key, the sanctioned column and the column in position; an
        // empty string leaves its cell blank. The first entry is all empty because the headings
        // stand on that line, next to the first medium.
        const std::array<std::string, 3> lines[] = {
            {}, {"teachers", "tchsanct", "tchposn"}, {"para", "", "paraposn"}, {"non-teaching", "ntsanct", "ntposn"}};
        // Apart from the grants above, so that their headings are not read as the grants'.
        y_ += line / 3;
        band_.add(rule_across(y_, left, thirds[1] - 14));
        caption("कर्मचारी", left, 560, answer);
        // 597 is left + 560, the end of the caption column, and 857 is one cell of 260 further.
        // The answers in the loop use the same numbers and must move with them.
        caption(hindi("sanctioned"), 597, 260, answer);
        caption(hindi("in position"), 857, 260, answer);
        for (int medium = 1; const auto& [key, sanctioned, in_position] : lines) {
            if (!key.empty()) caption(hindi(key), left, 560);
            if (!sanctioned.empty()) show(sanctioned, 597, 260);
            if (!in_position.empty()) show(in_position, 857, 260);
            caption(fmt::format("{} {}", hindi("medium"), medium), thirds[1], 560);
            // The increment belongs in this last use, after the caption has printed the same
            // number.
            show(fmt::format("medinstr{}", medium++), thirds[1] + 560, 450);
            y_ += line;
        }
    }

    void facilities() {
        section("भवन एवं सुविधाएँ");
        three_a_line(
            "bldtype clrooms othroom bldstatus clgood verandah toiletc toiletg electricyn medcheck bookbank pground "
            "numbboard totcomp rampsyn numbkinlib boundwall");
    }

    /// Two heading lines over pairs of columns for boys and girls.
    void pair_headings(const Names& titles, int x, int cell) {
        // Each title spans two cells, with boys and girls on the line below. y_ is put back after
        // each pair, so the caller has to step over the two heading lines itself; in return, two
        // groups can stand side by side.
        for (const auto& title : titles) {
            caption(title, x, 2 * cell, centred);
            band_.add(rule_down(x, y_, y_ + 2 * line));
            y_ += line;
            caption(hindi("boys"), x, cell, figure);
            caption(hindi("girls"), x + cell, cell, figure);
            y_ -= line;
            x += 2 * cell;
        }
    }

    void enrolment() {
        // Fifteen cells are the total and seven pairs. They take 3075, so the first begins at 345
        // and the class captions get the 308 to its left.
        constexpr int cell = 205, first = right - 15 * cell;
        section("नामांकन");
        pair_headings({hindi("all"), hindi("c"), hindi("t"), hindi("o"), hindi("rep"), hindi("new"), hindi("dis")},
                      first + cell, cell);
        // The heading of the total stands on the second heading line, level with boys and girls.
        y_ += line;
        caption(hindi("total"), first, cell, figure);
        y_ += line;
        band_.add(rule_across(y_, left, right));

        for (int k = 1; k <= 8; ++k, y_ += line) {
            const auto grade = fmt::format("c{}", k);
            caption(fmt::format("{} {}", hindi("class"), k), left, first - left);
            show(total(grade + "_tot{b,g}"), Format::thousands, first, cell, fmt::format("tenr{}", k));
            // x starts on the total's cell and moves before each use, so the first pair begins at
            // 550. The pattern yields 14 columns in the order of the headings above, for class 3
            // from c3_totb to c3_dis_g.
            for (int x = first; const auto& column : names(grade + "{_tot,c,t,o,_rep_,_new_,_dis_}{b,g}"))
                show(column, x += cell, cell, figure);
        }

        band_.add(rule_across(y_, left, right));
        caption(hindi("total"), left, first - left, answer);
        // Six names for eight totals: the pairs for _tot, c and t get one each, and the last pair
        // goes without.
        const auto named = names("cmp_tot{enr,sc,st}{b,g}");
        int x = first;
        show(total("c{1..8}_tot{b,g}"), Format::thousands, x, cell);
        for (std::size_t i = 0; const auto& ending : names("{_tot,c,t,o}{b,g}")) {
            show(total("c{1..8}" + ending), Format::thousands, x += cell, cell, i < named.size() ? named[i] : "");
            ++i;
        }
        // x runs on through these loops, so their order must follow the headings. Repeaters and
        // disabled pupils have totals in the query; for the new entrants only the classes are
        // retrieved, so they are summed here.
        for (const auto& column : names("tot_rep_{b,g}")) show(column, x += cell, cell, figure);
        for (const auto& ending : names("_new_{b,g}"))
            show(total("c{1..8}" + ending), Format::thousands, x += cell, cell);
        for (const auto& column : names("tot_dis_{boys,girls}")) show(column, x += cell, cell, figure);
        y_ += line;
    }

    void incentives() {
        // The four pairs of incentives end at 2360 and the pass rates begin at 2520, so the two
        // groups stay clear of each other.
        constexpr int cell = 225, first = 560, rates = right - 4 * cell;
        section("प्रोत्साहन एवं परीक्षा परिणाम");
        pair_headings({hindi("all"), hindi("c"), hindi("t"), hindi("o")}, first, cell);
        pair_headings(
            {hindi("passed") + " " + hindi("class") + " 4/5", hindi("passed") + " " + hindi("class") + " 7/8"}, rates,
            cell);
        y_ += 2 * line;
        band_.add(rule_across(y_, left, right));
        // Goes through 5b, 5g, 7b and 7g, dividing those who passed by those who appeared: 30 of
        // 40 prints as 75.00. y_ stays put, so the rates share the line of the first incentive.
        for (int x = rates; const auto& who : names("{5,7}{b,g}")) {
            show(ratio(column("tpassed" + who), column("appear" + who), 100), Format::two_decimals, x, cell);
            x += cell;
        }
        for (const auto& kind : names("text station uniform attend")) {
            caption(hindi(kind), left, first - left);
            // Starts one cell too far left, at 335, because x moves before each use; the first
            // figure then lands at 560.
            for (int x = first - cell; const auto& column : names(kind + "_{a,c,t,o}{b,g}"))
                show(column, x += cell, cell, figure);
            y_ += line;
        }
    }

    void indicators() {
        const auto pupils = total("c{1..8}_tot{b,g}");
        const auto group_c = total("c{1..8}c{b,g}");
        const auto group_t = total("c{1..8}t{b,g}");
        // Only the first line has no factor of 100, being pupils per teacher: 240 pupils with 6
        // teachers and 2 para-teachers give 30.00. The two shares of girls within a group divide
        // by that group, not by all pupils.
        const std::pair<const char*, Formula> lines[] = {
            {"प्रति शिक्षक विद्यार्थी", ratio(pupils, total("tchposn paraposn"))},
            {"अनुसूचित जाति का प्रतिशत", ratio(group_c, pupils, 100)},
            {"अनुसूचित जनजाति का प्रतिशत", ratio(group_t, pupils, 100)},
            {"बालिकाओं का प्रतिशत", ratio(total("c{1..8}_totg"), pupils, 100)},
            {"अनुसूचित जाति में बालिकाओं का प्रतिशत", ratio(total("c{1..8}cg"), group_c, 100)},
            {"अनुसूचित जनजाति में बालिकाओं का प्रतिशत", ratio(total("c{1..8}tg"), group_t, 100)},
            {"कक्षा दोहराने वाले विद्यार्थियों का प्रतिशत", ratio(total("tot_rep_{b,g}"), pupils, 100)},
        };
        constexpr int cell = 440, first = right - 5 * cell;
        section(hindi("indicators"));
        // Only the school's own figures are printed; the others are for the reader to fill in.
        for (int x = first - cell; const auto* level : {"विद्यालय", "संकुल", "विकासखंड", "जिला", "राज्य"})
            caption(level, x += cell, cell, figure);
        y_ += line;
        band_.add(rule_across(y_, left, right));
        for (const auto& [words, formula] : lines) {
            caption(words, left, first - left);
            // Goes in the first of the five cells, under the heading for the school.
            show(formula, Format::two_decimals, first, cell);
            y_ += line;
        }
    }

    Band band_;
    // Top of the line being written; whatever fills a line has to move it on, or the next one
    // prints over it.
    int y_ = 0;
};

}  // namespace

Definition dw_rpt_schrepcrdhindi() {
    // Evaluated with the report's data, so the header shows when these were retrieved, not when
    // the definition was made.
    const auto now = [](const Scope& scope) {
        return Value(fmt::format("{:%d, %B %Y %I:%M %p}", scope.retrieved_at()));
    };
    // The arguments stand in the order of the query's parameters: the school code is $1, the year
    // $2.
    return {
        .title = "School report card in Hindi",
        .arguments = {{"TSchCd"}, {"TYear"}},
        .query = card_query(),
        .header = {200,
                   {
                       text("विद्यालय रिपोर्ट कार्ड", {left, 0, 1900, 100},
                            {.points = 14, .bold = true, .align = Align::right}),
                       computed(argument("TYear"), {1980, 0, 500, 100}, {.points = 14, .bold = true}),
                       text("जिला शिक्षा सांख्यिकी", {left + 14, 110, 900, line}),
                       text("दिनांक एवं समय", {2300, 110, 400, line}, figure),
                       computed(now, {2720, 110, right - 2720, line}, figure),
                       rule_across(188, left, right),
                   }},
        .details = {Card().make()},
    };
}

// The query returns a row for each block, and the whole set of captions is printed under each
// block code.
Definition dw_hindi() {
    constexpr int across = 6, width = (right - left) / across;
    Band area{.objects = {field("blkcd", {left, 0, width, line}, answer)}};
    for (int place = across; const auto& caption : hindi_captions()) {
        area.add(
            text(std::string(caption.text), {left + place % across * width, place / across * line, width - 20, line}));
        // Raises place only after both statements have used it. The height covers the lines so far
        // plus 24, which leaves room for the closing rule.
        area.height = (place++ / across + 1) * line + 24;
    }
    area.add(rule_across(area.height - 12, left, right));
    return {
        .title = "Hindi caption sheet",
        .query = "SELECT BlkCd FROM Tavo2k_Block",
        .headings = {{"blkcd", "Blkcd"}},
        .header = {line + 12, {text("Blkcd", {left, 0, width, line}, answer), rule_across(line, left, right)}},
        .details = {area},
    };
}

}  // namespace village
