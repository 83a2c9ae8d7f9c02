/*
 * Checks that the figures printed by the reports stand in the row and under the heading they
 * belong to. The fixtures fill the tables with numbers that encode their own row and column, the
 * tests retrieve a report by name, and `under` looks up the text where a row and a heading meet. A
 * figure read from a wrong column, block or year therefore shows up as a different number.
 * Fixtures load their data before the test body runs, and tests that need a compiled year or other
 * data add it before they retrieve the report.
 */
#include <ranges>

#include "tests/support/database_test.h"

namespace {

/// The texts between the page's highest and lowest rules across that are not boxed in by rules: each needs a rule down
/// on either side and a rule across above and below it, each within `reach` of it and reaching over the whole of it,
/// and no rule may cross it. `apart` are texts that stand between the boxes.
Lines unruled(const report::Page& page, int reach, const Lines& apart = {}) {
    // Rules are sorted by direction first, since a rule of width 0 can only bound a text at its
    // side and the others can only bound it above or below. The loop over the texts then searches
    // the list that fits each question.
    std::vector<report::Rect> down, across;
    for (const auto& mark : page)
        if (mark.shape.is_rule) (mark.shape.at.width == 0 ? down : across).push_back(mark.shape.at);
    // A page without a rule across gives a non-empty answer, so that a caller expecting an empty
    // list fails instead of passing on a page with no boxes at all. The return also has to come
    // before `minmax`, which must not be given an empty range.
    if (across.empty()) return {"no rules"};
    // The highest and lowest rules across mark off the table. Page titles above it and notes below
    // it are thereby left out without having to be named.
    const auto [top, bottom] = std::ranges::minmax(across | std::views::transform(&report::Rect::y));
    Lines found;
    for (const auto& [shape, text] : page) {
        const auto& at = shape.at;
        // A text that starts on the top rule is examined and one that starts on the bottom rule is
        // not, because `y` is a text's upper edge: what begins at the lowest rule already lies
        // outside the boxes. Texts named in `apart` are passed over wherever they stand.
        if (shape.is_rule || text.empty() || at.y < top || at.y >= bottom || std::ranges::count(apart, text)) continue;
        // One rule has to run the full height of the text. Two shorter rules that meet halfway
        // down do not count as a side, even if together they would cover it.
        const auto side = [&](int from, int to) {
            return std::ranges::any_of(down, [&](const auto& rule) {
                return rule.x >= from && rule.x <= to && rule.y <= at.y && rule.y + rule.height >= at.y + at.height;
            });
        };
        // The counterpart of `side` for rules across: a single rule must begin at or before the
        // text's left edge and end at or after its right edge, with its height on the page between
        // `from` and `to`.
        const auto edge = [&](int from, int to) {
            return std::ranges::any_of(across, [&](const auto& rule) {
                return rule.y >= from && rule.y <= to && rule.x <= at.x && rule.x + rule.width >= at.x + at.width;
            });
        };
        // The comparisons are strict, so a rule that merely touches the edge of a text does not
        // cross it. With x 100 and width 50, a rule down at 100 or 150 is a valid side, while one
        // at 120 that overlaps the text's height cuts through it.
        const bool crossed = std::ranges::any_of(down,
                                                 [&](const auto& rule) {
                                                     return rule.x > at.x && rule.x < at.x + at.width &&
                                                            rule.y < at.y + at.height && rule.y + rule.height > at.y;
                                                 }) ||
                             std::ranges::any_of(across, [&](const auto& rule) {
                                 return rule.y > at.y && rule.y < at.y + at.height && rule.x < at.x + at.width &&
                                        rule.x + rule.width > at.x;
                             });
        // The reach is measured outwards from each edge. For a text with x 100 and width 50 and a
        // reach of 20, the left rule must lie from 80 to 100 and the right one from 150 to 170.
        // One missing side is enough to report the text.
        if (crossed || !side(at.x - reach, at.x) || !side(at.x + at.width, at.x + at.width + reach) ||
            !edge(at.y - reach, at.y) || !edge(at.y + at.height, at.y + at.height + reach))
            found.push_back(text);
    }
    // The texts themselves are returned, not a count or a flag, so that a failed `IsEmpty` prints
    // which captions or figures lack a box.
    return found;
}

// Every figure of a result table below is told apart by its value: the row's number times 1000 and the column's place
// among those listed, plus 300 in block 02 and 500 in 2009-10.
class ResultCaptions : public DatabaseTest {
protected:
    // Fills the result tables directly, so the tests check what the reports show and not how
    // results are compiled. The order of the columns in each `fill` call matters, because a
    // column's place in that list becomes the last digits of its figures and the tests' headings
    // refer to it by that place.
    ResultCaptions() {
        add_blocks();
        run("INSERT INTO Tavo2k_Cluster VALUES ('010001', 'Sonpur')");
        // `number` is an SQL expression over the key columns that gives the row's number, and
        // `columns` is a list in which braces stand for several names: `Cat{1..5,9}` gives six, so
        // that `Cat9` has place 6 and not 9. `key_rows` is a query that yields one row for each
        // combination of keys.
        const auto fill = [&](const std::string& table, const std::string& keys, const std::string& key_rows,
                              const std::string& number, const std::string& columns) {
            const auto figures = runtime::names(columns);
            const auto key_names = runtime::join(runtime::names(keys));
            Lines values;
            // Places count from 1, so that no column holds the bare row value. For `RepByMgtCat`
            // with RepId 1 and SeqId 3 the fourth column becomes (1 * 100 + 3) * 1000 + 4 =
            // 103004, which the first test expects as 103,004 under the fourth heading.
            for (std::size_t place = 1; place <= figures.size(); ++place)
                values.push_back(fmt::format("({}) * 1000 + {} + extra", number, place));
            // The keys in `k` are crossed with the three rows of `p`, so each key combination is
            // stored for block 01 in both years and for block 02. A report that filters by the
            // wrong block or year is off by 300 or 500, and one that fails to filter adds the rows
            // up. A table without further keys gets a dummy column `none` with one row: `k` must
            // not be empty, or the cross join would insert nothing.
            run(fmt::format(
                "INSERT INTO Tavo2kR_{} (BlkCd, Ac_Year{}, {}) WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                "ALL SELECT i + 1 FROM n WHERE i < 20), k({}) AS ({}), p(b, y, extra) AS (VALUES ('01', "
                "'2010-11', 0), ('02', '2010-11', 300), ('01', '2009-10', 500)) SELECT p.b, p.y{}, {} "
                "FROM k, p",
                table, keys.empty() ? "" : ", " + key_names, runtime::join(figures), keys.empty() ? "none" : key_names,
                keys.empty() ? "SELECT 0" : key_rows, keys.empty() ? "" : ", k.*", runtime::join(values)));
        };
        // Seven reports of twelve rows share this table, told apart by RepId, and all rows belong
        // to management 3. The row number RepId * 100 + SeqId leaves room for two digits of SeqId,
        // so report 2 row 12 (212) cannot collide with report 3 row 1 (301).
        fill("RepByMgtCat", "MgtId RepId SeqId", "SELECT 3, r.i, s.i FROM n r, n s WHERE r.i <= 7 AND s.i <= 12",
             "RepId * 100 + SeqId", "Cat{1..5,9}");
        // Row numbers here are the bare SeqId, 1 to 14, so the figures start at 1001 and remain
        // below those of `RepByMgtCat`, whose smallest row number is 101.
        fill("SchByEquip", "Mgt SeqId", "SELECT 3, i FROM n WHERE i <= 14", "SeqId", "Cat{1..5,9}");
        // Category 3 is left out on purpose of the key query, so the rows run 1, 2, 4. A report
        // that numbered its rows by position instead of by code would caption the last one
        // wrongly. The fifteen columns take the places 1 to 15 in the order written.
        fill("SelIndicator", "Cat", "SELECT i FROM n WHERE i IN (1, 2, 4)", "Cat",
             "TOTSCH TOTWDAYS SCHM20YR SCHL10YR TotClass CLSMAJREP TOTTCH SCH1TCH TOTENR TOTENR6_11 TOTPOP TOTREPPRI "
             "TOTREPUPRI TOTSEC SchNInspect");
        // The totals by caste, classes taught and age have a row for each management only.
        fill("TchProf", "Mgt GrpId SeqId",
             "SELECT 3, g.i, s.i FROM n g, n s WHERE g.i <= 8 AND s.i <= CASE WHEN g.i IN (1, 4, 7) THEN 1 ELSE 18 END",
             "GrpId * 100 + SeqId", "Cat{1..5,9}{M,F} Sex9");
        // SeqId begins at 0 here, hence `i - 1`: row 0 holds all qualifications together and 1 to
        // 5 the single ones. Adding 10 keeps row 0 from having the value 0, so its first figure is
        // 10,001.
        fill("TchPProf", "Mgt GrpId SeqId", "SELECT 3, 1, i - 1 FROM n WHERE i <= 6", "10 + SeqId",
             "Cat{1..5,9}{M,F} Sex9");
        // The nine columns run by caste group first and sex second: places 1 to 3 are the totals
        // for men, women and sex not given, 4 to 6 the same for `SC` and 7 to 9 for `ST`. SeqId
        // goes to 8, where 7 is the row of all ages and 8 feeds a separate summary report.
        fill("TchByAgeGrp", "MgtId CatId SeqId", "SELECT 3, c.i, s.i FROM n c, n s WHERE c.i <= 2 AND s.i <= 8",
             "CatId * 100 + SeqId", "{Tot,SC,ST}_{M,F,NResp}");
        // Two reports read this one row: places 1 to 6 count the schools and 7 to 12 those not
        // inspected. With row number 1 the fourth `NInsCat` column holds 1,010.
        fill("SchByCat", "", "", "1", "Cat{1..5,9} NInsCat{1..5,9}");
        fill("EnrByCat", "", "", "2", "Cat{1..5,9}");
        // Again two reports on one table. `Cat{0..6}` takes the places 1 to 7 and `DaysCat{0..6}`
        // 8 to 14, so for category 1 the fourth `DaysCat` column is 31,011, or 31,511 in 2009-10.
        fill("SchByEnr", "SchCat", "SELECT i FROM n WHERE i <= 2", "30 + SchCat", "Cat{0..6} DaysCat{0..6}");
        // A single row of 94 columns feeds eight reports. The places are: villages and habitations
        // 1 to 4, ten kinds of institution with two columns each 5 to 24, eight kinds of centre
        // with five each 25 to 64, population 65 to 84, the `UNREC` enrolment 85 and 86, out of
        // school 87 to 94. Inserting a name in the middle shifts the places after it, and with
        // them the expected figures of the later reports.
        fill("Vilsummary", "", "", "5",
             "VILLAGE HABITAT HAB_PR HAB_UPR {PR,PUP,UP,PUPSEC,PUPHSEC,UPSEC,UPHSEC,SEC,SECHSEC,HSEC}_{REC,UNREC} "
             "{NFE,ASH,EGS,OTH,BAL,ANG,IND,PPA}{,_ENR_B,_ENR_G,_TCH_M,_TCH_F} {T,G,SC,ST,O}POP_{610,1113}_{B,G} "
             "ENR_P_UNREC ENR_UP_UNREC {NEC,DOC}_{611,1214}{B,G}");
        const auto centres = "GOVT VOLTRY NRESP TOT_TCHM TOT_TCHF ENROL_B ENROL_G";
        // A nature and a type beyond those listed.
        fill("VilNfe", "Nature", "SELECT i FROM n WHERE i <= 5", "60 + Nature", centres);
        // The same natures once more, now by cluster. Row numbers 71 to 75 differ from the 61 to
        // 65 of the table without clusters, so a report reading the wrong one of the two is
        // noticed.
        fill("VilNfebyblk", "Cl_Code Nature", "SELECT '010001', i FROM n WHERE i <= 5", "70 + Nature", centres);
        fill("Vilppf", "Cl_Code Facil_Type", "SELECT '010001', i FROM n WHERE i <= 5", "80 + Facil_Type",
             "TOTB TOTG TOTTCHM TOTTCHF");
        // A nature that is NULL cannot come out of `fill`, whose row number would be NULL too. The
        // row is therefore written by hand as number 69, with the seven places spelled out in the
        // figures.
        run("INSERT INTO Tavo2kR_VilNfe (BlkCd, Ac_Year, Nature, " + runtime::join(runtime::names(centres)) +
            ") VALUES ('01', '2010-11', NULL, 69001, 69002, 69003, 69004, 69005, 69006, 69007)");
    }
};
ON_BOTH_DATABASES(ResultCaptions);

// Picks a few figures from each report, with the number written out by hand. The grid test further
// down derives its expectations from rules; these literal values would still catch an error in
// those rules.
TEST_P(ResultCaptions, EveryReportShowsItsOwnFiguresUnderTheirCaptions) {
    run("INSERT INTO Tavo2k_Process VALUES (1, '2010-11', NULL, 0)");  // the year of the result rows is compiled
    // Reports on a single year take the year and the block, while the time series take the block
    // alone and show the years as rows. For the latter the year therefore appears among the row
    // texts.
    const Lines block{year, "01"}, every_year{"01"};
    // Each case names the report, its arguments, the texts that identify the row, the heading and
    // the figure. Tents are row 4 of report 2 and the third category is place 3, so 204,003. A
    // total adds the places as well: row 14 of the facilities over six categories gives 6 * 14,000
    // + (1 + 2 + 3 + 4 + 5 + 6) = 84,021.
    const std::tuple<const char*, Lines, Lines, const char*, const char*> cases[] = {
        {"dw_schbymgt", block, {"Local body"}, "Upper primary only", "103,004"},
        {"dw_schbybuilding", block, {"Local body", "Tent"}, "Primary to sec. or h.sec.", "204,003"},
        {"dw_schbybuilding", block, {"Local body", "No response"}, "No response", "209,006"},
        {"dw_schbycndclass", block, {"Needs major repair"}, "Primary with upper primary", "303,002"},
        {"dw_schbycndclass", block, {"All classrooms"}, "Total", "1,830,021"},
        {"dw_schbywdays", block, {"151 to 175"}, "Upper pr. to sec. or h.sec.", "403,005"},
        {"dw_schbywdays", block, {"Up to 125, or not given"}, "Primary only", "401,001"},
        {"dw_schbyclrooms", block, {"4 to 6"}, "No response", "505,006"},
        {"dw_schbytchrs", block, {"None"}, "Primary only", "601,001"},
        {"dw_schbytchrs", block, {"Above 10"}, "Primary with upper primary", "612,002"},
        {"dw_schbysizemgt", block, {"61 to 100"}, "Upper primary only", "704,004"},
        {"dw_schbyequip", block, {"Girls' toilet"}, "Primary only", "11,001"},
        {"dw_schbyequip", block, {"Common toilet"}, "Upper primary only", "10,004"},
        {"dw_schbyequip", block, {"Computers"}, "Total", "84,021"},
        {"dw_selindicator", block, {"Upper primary only"}, "Teachers", "4,007"},
        {"dw_selindicator", block, {"Upper primary only"}, "Repeaters 1 to 5, boys only", "4,012"},
        {"dw_selindicator", block, {"Primary with upper primary"}, "Pupils, classes 1 to 8", "2,009"},
        {"dw_selindicator", block, {"Primary with upper primary"}, "Schools not inspected", "2,015"},
        {"dw_tchbycaste", block, {"Local body", "Scheduled tribe"}, "Pr. to sec., women", "203,006"},
        {"dw_tchbycaste_total", block, {"Local body"}, "Upper primary, men", "101,007"},
        {"dw_tchbycategory", block, {"Para-teacher"}, "No category, men", "313,011"},
        {"dw_tchbyclasses", block, {"Mostly primary"}, "Sex not given", "502,013"},
        {"dw_tchbyclasses_total", block, {"Local body"}, "Primary, women", "401,002"},
        {"dw_tchbyacadqual", block, {"Postgraduate"}, "Upper pr. to sec., women", "614,010"},
        {"dw_tchbyacadqual", block, {"Code 8, or no response"}, "Primary, men", "617,001"},
        {"dw_tchbyprofqual", block, {"B.Ed. or equivalent"}, "Upper primary, women", "13,008"},
        {"dw_tchbyprofqual", block, {"All qualifications"}, "Primary, men", "10,001"},
        {"dw_tchbyprofqual", block, {"Others, or no response"}, "Sex not given", "15,013"},
        {"dw_tchbyage", block, {"36 to 45"}, "Total", "10,439,091"},
        {"dw_tchbyage", block, {"Under 18, or not given"}, "Pr. with upper pr., men", "809,003"},
        {"dw_tchbyage_total", block, {"Local body"}, "Pr. with upper pr., women", "701,004"},
        {"dw_tchbyagegrp", block, {"Primary with upper primary", "46 to 55"}, "Women", "204,002"},
        {"dw_tchbyagegrp", block, {"Primary with upper primary", "46 to 55"}, "ST women", "204,008"},
        {"dw_tchbyagegrp", block, {"Primary with upper primary", "46 to 55"}, "Total", "612,006"},
        {"dw_tchbyagegrp", block, {"Primary only", "All ages"}, "Of these, SC men", "107,004"},
        {"dw_tchagesum", block, {"Primary only"}, "Sex not given", "108,003"},
        {"dw_schbycat", every_year, {"2010-11"}, "Primary with upper primary", "1,002"},
        {"dw_schbycat", every_year, {"2009-10"}, "Primary with upper primary", "1,502"},
        {"dw_schnotinspected", every_year, {"2010-11"}, "Upper primary only", "1,010"},
        {"dw_enrbycat", every_year, {"2010-11"}, "No response", "2,006"},
        {"dw_enrbycat", every_year, {"2010-11"}, "Total", "12,021"},
        {"dw_schbyenr", every_year, {"2010-11", "Primary with upper primary"}, "61 to 100", "32,003"},
        {"dw_schbydays", every_year, {"2009-10", "Primary only"}, "176 to 200", "31,511"},
        {"dw_vil_villages", block, {}, "Habitations, primary", "5,003"},
        {"dw_vil_institutions", block, {"Upper primary to secondary"}, "Unrecognised", "5,016"},
        {"dw_vil_institutions", block, {"Secondary"}, "Recognised", "5,019"},
        {"dw_vil_centres", block, {"Education guarantee"}, "Girls", "5,037"},
        {"dw_vil_centres", block, {"Alternative school"}, "Teachers, women", "5,034"},
        {"dw_vil_nfe", block, {"Alternative school"}, "Girls", "62,007"},
        {"dw_vil_nfe", block, {"Alternative school"}, "Teachers, men", "62,004"},
        {"dw_vil_nfebyblk", block, {"Sonpur", "Others"}, "Voluntary centres", "74,002"},
        {"dw_vil_preprimary", block, {"Independent"}, "Boys", "5,056"},
        {"dw_vil_preprimary", block, {"Anganwadi"}, "Facilities", "5,050"},
        {"dw_vil_ppfbyblk", block, {"Sonpur", "Attached to a school"}, "Teachers, men", "84,003"},
        {"dw_vil_population", block, {"Scheduled tribes"}, "Girls, 11 to 13", "5,080"},
        {"dw_vil_outofschool", block, {"Dropped out"}, "Boys, 12 to 14", "5,093"},
        {"dw_vil_unrecognised", block, {}, "Upper primary", "5,086"},
    };
    // Only the first page is searched, so a case has to name a row that stands there. The grid
    // test looks through all pages.
    for (const auto& [name, arguments, row, heading, expected] : cases)
        EXPECT_EQ(under(retrieve(name, arguments)->page(0), row, {heading}), expected)
            << name << " " << runtime::join(row, ", ") << " / " << heading;
}

/// The rows and headings of one report. A row is the texts of its line and its figure's value less the column's
/// place; a heading is the places of the columns it adds up, one for most.
struct Grid {
    // Doubles as the label in failure messages and as the name under which the report is
    // retrieved.
    const char* name;
    Lines arguments;
    // Listed in the order in which they must stand on the pages, since the test checks that order
    // too. Empty texts mean a report whose only line has no caption: such a row is left out of the
    // order check but its figures are still compared.
    std::vector<std::pair<Lines, int>> rows;
    // Several places make a total. The figure expected is the sum of row value plus place over the
    // list, so a heading with three places counts the row's value three times.
    std::vector<std::pair<const char*, std::vector<int>>> headings;
};

/// Each caption with the row number it stands for, after `prefix`.
std::vector<std::pair<Lines, int>> numbered(const Lines& prefix, int base,
                                            const std::vector<std::pair<int, std::string>>& captions) {
    // `base` is added before multiplying: base 200 and number 4 give 204 * 1000 = 204000, the
    // value of row 4 in report 2. The column's place is added only when a figure is compared.
    std::vector<std::pair<Lines, int>> rows;
    for (const auto& [number, caption] : captions) {
        // A fresh copy for each row, so that the captions do not pile up behind the prefix from
        // one row to the next.
        auto texts = prefix;
        texts.push_back(caption);
        rows.emplace_back(texts, (base + number) * 1000);
    }
    return rows;
}

/// Numbers 1 to `last`, each captioned as listed or else as a code without a caption.
std::vector<std::pair<int, std::string>> codes(int last, const std::map<int, std::string>& captions, int offset = 0) {
    // Rows without a caption are kept in the result on purpose: the tables hold them too, and the
    // report must show such a row under its code and not drop it.
    std::vector<std::pair<int, std::string>> rows;
    for (int number = 1; number <= last; ++number) {
        const auto found = captions.find(number);
        // `offset` turns the row number back into the code that the report prints when the two
        // differ. With an offset of -9, row 3 is expected as "Code -6".
        rows.emplace_back(number, found != captions.end() ? found->second : fmt::format("Code {}", number + offset));
    }
    return rows;
}

/// Headings over the places 1, 2, ... in turn, and a total of them all when `total` names it.
std::vector<std::pair<const char*, std::vector<int>>> in_turn(std::initializer_list<const char*> headings,
                                                              const char* total = nullptr, int first = 1) {
    // `first` moves on by one with each heading, so places must follow one another without a gap;
    // headings beyond a gap have to be appended by the caller. The list for the total is gathered
    // before the step, while `first` is still the place of the current heading.
    std::vector<std::pair<const char*, std::vector<int>>> placed;
    std::vector<int> all;
    for (const auto* heading : headings) {
        all.push_back(first);
        placed.push_back({heading, {first++}});
    }
    // The total comes last and covers just the headings given here. Whatever a caller appends
    // afterwards is not part of it.
    if (total) placed.push_back({total, all});
    return placed;
}

// Compares each row with each heading of the listed reports, and checks the order of the rows and
// the rules around the texts as well. Expectations are computed from the numbering used by the
// fixture, so a column added to one of the tables has to be reflected in the places here.
TEST_P(ResultCaptions, EveryFigureOfEveryReportStandsUnderItsCaptions) {
    // Only 2010-11 is entered as compiled. That is why the enrolment series below expects its
    // other year under the caption "2009-10, not compiled".
    run("INSERT INTO Tavo2k_Process VALUES (1, '2010-11', NULL, 0)");
    const Lines block{year, "01"}, every_year{"01"};
    // Shared by the reports by school category. The sixth heading is place 6, although its column
    // is `Cat9`: places follow the order of the columns and not their names.
    const auto categories = in_turn({"Primary only", "Primary with upper primary", "Primary to sec. or h.sec.",
                                     "Upper primary only", "Upper pr. to sec. or h.sec.", "No response"},
                                    "Total");
    // For the first five categories and the uncategorised one, men come before women, which gives
    // twelve places, and `Sex9` is the thirteenth. A total is thus 13 times the row's value plus
    // 91.
    const auto categories_and_sex = in_turn(
        {"Primary, men", "Primary, women", "Pr. with upper pr., men", "Pr. with upper pr., women", "Pr. to sec., men",
         "Pr. to sec., women", "Upper primary, men", "Upper primary, women", "Upper pr. to sec., men",
         "Upper pr. to sec., women", "No category, men", "No category, women", "Sex not given"},
        "Total");
    const Lines local{"Local body"};
    // Builds the rows of one RepId of `RepByMgtCat`, all under the management "Local body". Rows
    // up to `last` that `captions` does not name are expected as "Code n": for the buildings these
    // are 6, 7, 8, 10, 11 and 12.
    const auto report = [&](int repid, std::map<int, std::string> captions, int last = 12) {
        return numbered(local, repid * 100, codes(last, captions));
    };
    // The same for one GrpId of `TchProf`, except that the caller passes a finished list of rows,
    // since some groups count their codes from 9 onwards.
    const auto group = [&](int grpid, const std::vector<std::pair<int, std::string>>& captions) {
        return numbered(local, grpid * 100, captions);
    };
    const std::map<int, std::string> managements{{1, "Department of education"},
                                                 {2, "Tribal welfare department"},
                                                 {3, "Local body"},
                                                 {4, "Private aided"},
                                                 {5, "Private unaided"},
                                                 {6, "Others"},
                                                 {9, "No response"}};
    // In report 1 the row is the management itself, so there is no prefix. The seven codes with a
    // name and the five without one make up the twelve rows that the fixture stored.
    auto by_management = numbered({}, 100, codes(12, managements));
    // The code of a teacher's category or academic qualification is the row's number less 9.
    const auto less_nine = [](std::map<int, std::string> captions) {
        // Shifts the captions to the row numbers: code 4, "Para-teacher", moves to row 13, whose
        // figures in group 3 start at 313,001. The other rows are captioned by `codes` with the
        // offset -9, which makes row 1 "Code -8" and row 9 "Code 0".
        std::map<int, std::string> shifted;
        for (const auto& [code, caption] : captions) shifted[code + 9] = caption;
        return codes(18, shifted, -9);
    };
    // The position in this list plus 1 is the SeqId, so the order must be that of the table: 6 is
    // the age outside the ranges or not given, and 7 the sum of the ages.
    const Lines every_age{"18 to 25", "26 to 35", "36 to 45", "46 to 55", "Above 55", "Under 18, or not given",
                          "All ages"};
    // Built by hand because two captions change together, category and age. SeqId 8 is missing
    // here on purpose: its rows belong to `dw_tchagesum`, which expects them as 108000 and 208000.
    std::vector<std::pair<Lines, int>> by_age;
    for (const int catid : {1, 2})
        for (int seqid = 1; seqid <= 7; ++seqid)
            by_age.push_back({{catid == 1 ? "Primary only" : "Primary with upper primary", every_age.at(seqid - 1)},
                              (catid * 100 + seqid) * 1000});
    // The caste columns are appended after the total has been formed, because men and women of a
    // caste are already counted among the first three places. For row 204 the total is therefore 3
    // * 204,000 + 6 = 612,006. Places 6 and 9, where the sex is not given, have no heading in the
    // list.
    auto by_sex_and_caste = in_turn({"Men", "Women", "Sex not given"}, "Total");
    for (const auto& [heading, place] :
         {std::pair{"Of these, SC men", 4}, {"SC women", 5}, {"ST men", 7}, {"ST women", 8}})
        by_sex_and_caste.push_back({heading, {place}});
    // The two years of a series as rows, the older one first, as the report must show them. The
    // 500 is what the fixture adds to the figures of 2009-10.
    const auto years = [](int number) {
        return std::vector<std::pair<Lines, int>>{{{"2009-10"}, number * 1000 + 500}, {{"2010-11"}, number * 1000}};
    };
    // Year outside, category inside, because the rows are expected grouped by year. The last
    // entry, 2010-11 with category 2, has the value 32000.
    std::vector<std::pair<Lines, int>> by_year_and_category;
    for (const auto& [of_year, extra] : {std::pair{"2009-10", 500}, {"2010-11", 0}})
        for (const auto& [schcat, caption] : {std::pair{1, "Primary only"}, {2, "Primary with upper primary"}})
            by_year_and_category.push_back({{of_year, caption}, (30 + schcat) * 1000 + extra});

    // The village summary's columns follow one another, kind after kind.
    const auto kinds = [](const Lines& captions, int first, int width) {
        // Cuts the one wide row into lines. `exchange` hands out the current first place and moves
        // on by `width`; 1 is taken off because the headings count from 1 again on each line. With
        // first 5 and width 2 the sixth kind starts at place 15 and has the value 5014, so its
        // second heading shows 5,016.
        std::vector<std::pair<Lines, int>> rows;
        for (const auto& caption : captions)
            rows.push_back({{caption}, 5000 + std::exchange(first, first + width) - 1});
        return rows;
    };
    // The last entry is what a nature without a name is shown as. The village summary has columns
    // for the first four only, so the reports on it are given the list without its end.
    const Lines natures{"Non-formal education", "Alternative school", "Education guarantee", "Others", "Code 5"};
    const Lines facility_types{"Balwadi", "Anganwadi", "Independent", "Attached to a school", "Code 5"};
    // The caption's position becomes its code, counted from 1: the size is read before the pair is
    // added. "Others", the fourth nature, gets row 64 with base 60 and row 74 with base 70.
    const auto in_order = [](const Lines& prefix, const Lines& captions, int base) {
        std::vector<std::pair<int, std::string>> numbers;
        for (const auto& caption : captions) numbers.emplace_back(numbers.size() + 1, caption);
        return numbered(prefix, base, numbers);
    };
    const auto centres = in_turn({"Govt. centres", "Voluntary centres", "Centres, no response", "Teachers, men",
                                  "Teachers, women", "Boys", "Girls"});

    // One entry for each report, with rows and headings taken from the builders above. A report
    // that is added to the program is not covered here until it gets an entry of its own.
    const Grid grids[] = {
        {"dw_schbymgt", block, by_management, categories},
        {"dw_schbybuilding", block,
         report(
             2,
             {{1, "Pucca"}, {2, "Partly pucca"}, {3, "Kuccha"}, {4, "Tent"}, {5, "No building"}, {9, "No response"}}),
         categories},
        {"dw_schbycndclass", block,
         [&] {
             // The row is removed after numbering, so "All classrooms" keeps its value 305000.
             // Leaving it out before would have `codes` expect it as "Code 4", or move the later
             // rows to wrong values.
             auto rows =
                 report(3, {{1, "Good"}, {2, "Needs minor repair"}, {3, "Needs major repair"}, {5, "All classrooms"}});
             rows.erase(rows.begin() + 3);  // the fourth row is not shown
             return rows;
         }(),
         categories},
        {"dw_schbywdays", block,
         report(4, {{1, "Up to 125, or not given"},
                    {2, "126 to 150"},
                    {3, "151 to 175"},
                    {4, "176 to 200"},
                    {5, "201 to 225"},
                    {6, "226 to 250"},
                    {7, "Above 250"}}),
         categories},
        {"dw_schbyclrooms", block,
         report(5, {{1, "None"},
                    {2, "1"},
                    {3, "2"},
                    {4, "3"},
                    {5, "4 to 6"},
                    {6, "7 to 10"},
                    {7, "11 to 15"},
                    {8, "Above 15"}}),
         categories},
        {"dw_schbytchrs", block,
         report(6,
                [] {
                    // Row 1 means no teacher, so a count of n stands in row n + 1: three teachers
                    // are row 4 with the value 604000. Row 12 gathers the schools with more than
                    // ten.
                    std::map<int, std::string> teachers{{1, "None"}, {12, "Above 10"}};
                    for (int count = 1; count <= 10; ++count) teachers[count + 1] = std::to_string(count);
                    return teachers;
                }()),
         categories},
        {"dw_schbysizemgt", block,
         report(7, {{1, "None"},
                    {2, "1 to 20"},
                    {3, "21 to 60"},
                    {4, "61 to 100"},
                    {5, "101 to 140"},
                    {6, "141 to 220"},
                    {7, "221 to 300"},
                    {8, "Above 300"}}),
         categories},
        {"dw_schbyequip", block,
         numbered(local, 0,
                  codes(14, {{1, "Book bank"},
                             {2, "Playground"},
                             {3, "Blackboards"},
                             {4, "Almirahs"},
                             {5, "Boxes"},
                             {6, "Library books"},
                             {7, "Electricity"},
                             {8, "Boundary wall, or no response"},
                             {9, "Drinking water, or no response"},
                             {10, "Common toilet"},
                             {11, "Girls' toilet"},
                             {12, "Medical check-up"},
                             {13, "Ramps"},
                             {14, "Computers"}})),
         categories},
        {"dw_selindicator", block,
         numbered({}, 0, {{1, "Primary only"}, {2, "Primary with upper primary"}, {4, "Upper primary only"}}),
         [] {
             // `in_turn` covers places 1 to 9. The columns at 10 and 11 are skipped, so the
             // remaining four headings are numbered by hand from 12 on: "Sections" is place 14 and
             // shows 4,014 for category 4.
             auto headings = in_turn({"Schools", "Sum of working days", "Schools over 20 years old",
                                      "Schools under 10 years old", "Class- rooms", "Rooms needing major repair",
                                      "Teachers", "Single- teacher schools", "Pupils, classes 1 to 8"});
             // The enrolment of classes 1 to 5 and the population have no column of their own.
             for (int place = 12; const auto* heading : {"Repeaters 1 to 5, boys only", "Repeaters 6 to 8, boys only",
                                                         "Sections", "Schools not inspected"})
                 headings.push_back({heading, {place++}});
             return headings;
         }()},
        {"dw_tchbycaste", block,
         group(2, codes(18, {{1, "General"},
                             {2, "Scheduled caste"},
                             {3, "Scheduled tribe"},
                             {4, "Other backward class"},
                             {5, "Other reserved class"},
                             {6, "Others"},
                             {9, "No response"}})),
         categories_and_sex},
        {"dw_tchbycaste_total", block, {{local, 101000}}, categories_and_sex},
        {"dw_tchbycategory", block,
         group(3, less_nine({{1, "Head teacher"},
                             {2, "Acting head teacher"},
                             {3, "Teacher"},
                             {4, "Para-teacher"},
                             {5, "Part-time teacher"},
                             {6, "Community teacher"},
                             {7, "Language teacher"},
                             {8, "Others"},
                             {9, "No response"}})),
         categories_and_sex},
        {"dw_tchbyclasses", block,
         group(5, codes(18, {{1, "Primary only"},
                             {2, "Mostly primary"},
                             {3, "Upper primary only"},
                             {4, "Mostly upper primary"},
                             {5, "Pre-primary"},
                             {9, "No response"}})),
         categories_and_sex},
        {"dw_tchbyclasses_total", block, {{local, 401000}}, categories_and_sex},
        {"dw_tchbyacadqual", block,
         group(6, less_nine({{1, "Below secondary"},
                             {2, "Secondary"},
                             {3, "Higher secondary"},
                             {4, "Graduate"},
                             {5, "Postgraduate"},
                             {6, "M.Phil. or Ph.D."},
                             {7, "Others"},
                             {8, "Code 8, or no response"},
                             {9, "No response"}})),
         categories_and_sex},
        {"dw_tchbyprofqual", block,
         numbered(local, 10,
                  {{0, "All qualifications"},
                   {1, "Certificate in teaching"},
                   {2, "Diploma in teaching"},
                   {3, "B.Ed. or equivalent"},
                   {4, "M.Ed. or equivalent"},
                   {5, "Others, or no response"}}),
         categories_and_sex},
        {"dw_tchbyage", block,
         group(8, codes(18, {{1, "18 to 25"},
                             {2, "26 to 35"},
                             {3, "36 to 45"},
                             {4, "46 to 55"},
                             {5, "Above 55"},
                             {9, "Under 18, or not given"}})),
         categories_and_sex},
        {"dw_tchbyage_total", block, {{local, 701000}}, categories_and_sex},
        {"dw_tchbyagegrp", block, by_age, by_sex_and_caste},
        {"dw_tchagesum",
         block,
         {{{"Primary only"}, 108000}, {{"Primary with upper primary"}, 208000}},
         in_turn({"Men", "Women", "Sex not given"}, "Total")},
        {"dw_schbycat", every_year, years(1), categories},
        {"dw_schnotinspected", every_year, years(1),
         in_turn({"Primary only", "Primary with upper primary", "Primary to sec. or h.sec.", "Upper primary only",
                  "Upper pr. to sec. or h.sec.", "No response"},
                 "Total", 7)},
        {"dw_enrbycat", every_year, {{{"2009-10, not compiled"}, 2500}, {{"2010-11"}, 2000}}, categories},
        {"dw_schbyenr", every_year, by_year_and_category,
         in_turn({"Up to 20", "21 to 60", "61 to 100", "101 to 140", "141 to 220", "221 to 300", "Above 300"},
                 "Total")},
        {"dw_schbydays", every_year, by_year_and_category,
         in_turn({"Up to 125, or not given", "126 to 150", "151 to 175", "176 to 200", "201 to 225", "226 to 250",
                  "Above 250"},
                 "Total", 8)},
        {"dw_vil_villages",
         block,
         {{{}, 5000}},
         in_turn({"Villages", "Habitations", "Habitations, primary", "Habitations, upper primary"})},
        {"dw_vil_institutions", block,
         kinds({"Primary", "Primary with upper primary", "Upper primary", "Primary to secondary",
                "Primary to higher secondary", "Upper primary to secondary", "Upper primary to higher secondary",
                "Secondary", "Secondary with higher secondary", "Higher secondary"},
               5, 2),
         in_turn({"Recognised", "Unrecognised"})},
        {"dw_vil_centres", block, kinds(Lines(natures.begin(), natures.end() - 1), 25, 5),
         in_turn({"Centres", "Boys", "Girls", "Teachers, men", "Teachers, women"})},
        {"dw_vil_nfe", block, [&] {
             // The row without a nature is added behind the coded ones, since the order check
             // wants it last. Its value 69000 belongs to the row that the fixture inserted by
             // hand.
             auto rows = in_order({}, natures, 60);
             rows.push_back({{"Not given"}, 69000});
             return rows;
         }(),
         centres},
        {"dw_vil_nfebyblk", block, in_order({"Sonpur"}, natures, 70), centres},
        {"dw_vil_preprimary", block, kinds(Lines(facility_types.begin(), facility_types.end() - 1), 45, 5),
         in_turn({"Facilities", "Boys", "Girls", "Teachers, men", "Teachers, women"})},
        {"dw_vil_ppfbyblk", block, in_order({"Sonpur"}, facility_types, 80),
         in_turn({"Boys", "Girls", "Teachers, men", "Teachers, women"})},
        {"dw_vil_population", block,
         kinds({"All children", "General", "Scheduled castes", "Scheduled tribes", "Other backward classes"}, 65, 4),
         in_turn({"Boys, 6 to 10", "Girls, 6 to 10", "Boys, 11 to 13", "Girls, 11 to 13"})},
        {"dw_vil_outofschool",
         block,
         {{{"Never enrolled"}, 5086}, {{"Dropped out"}, 5090}},
         in_turn({"Boys, 6 to 11", "Girls, 6 to 11", "Boys, 12 to 14", "Girls, 12 to 14"})},
        {"dw_vil_unrecognised", block, {{{}, 5084}}, in_turn({"Primary", "Upper primary"})},
    };
    for (const auto& [name, arguments, rows, headings] : grids) {
        const auto report = retrieve(name, arguments);
        // A report may run over several pages, so the pages are fetched once and then searched for
        // the order, the rules and each figure.
        std::vector<report::Page> pages;
        for (int number = 0; number < report->page_count(); ++number) pages.push_back(report->page(number));
        // The rows stand in the order of their codes, and one without a code last.
        std::vector<std::pair<int, std::ptrdiff_t>> order;  // the page and line of each row
        // Finds where each row stands. A row that is not found adds nothing to the order, but it
        // does not slip through: the comparison of its figures below then sees an empty text.
        for (const auto& [texts, base] : rows)
            for (int page = 0; page < std::ssize(pages) && !texts.empty(); ++page) {
                const auto lines = text_lines(pages[page]);
                // A matching line must contain every text of the row as a whole item and, besides,
                // an item made up of digits and commas. The second condition keeps a heading or a
                // group title with the same words from being taken for the row.
                const auto found = std::ranges::find_if(lines, [&](const std::string& line) {
                    const auto in_line = runtime::split(line, '|');
                    const auto figure = [](const std::string& text) {
                        return text.find_first_not_of("0123456789,") == std::string::npos;
                    };
                    return std::ranges::any_of(in_line, figure) && std::ranges::all_of(texts, [&](const auto& text) {
                               return std::ranges::count(in_line, text);
                           });
                });
                if (found == lines.end()) continue;
                order.emplace_back(page, found - lines.begin());
                // The first page with the row settles its position; later pages may repeat a
                // caption and must not add a second entry.
                break;
            }
        EXPECT_TRUE(std::ranges::is_sorted(order)) << name;
        for (const auto& page : pages) EXPECT_THAT(unruled(page, 20), IsEmpty()) << name;
        for (const auto& [texts, base] : rows)
            for (const auto& [heading, places] : headings) {
                // For the six categories of row 103 the sum is 6 * 103,000 + 21 = 618,021; for a
                // plain heading the loop runs once and gives base plus place.
                long long expected = 0;
                for (const int place : places) expected += base + place;
                std::string shown;
                // Takes the first page that shows something at this row and heading. If none does,
                // `shown` stays empty and differs from the expected figure, so a missing row or
                // column fails here.
                for (const auto& page : pages)
                    if (shown.empty()) shown = under(page, texts, {heading});
                EXPECT_EQ(shown, thousands(expected)) << name << " " << runtime::join(texts, ", ") << " / " << heading;
            }
    }
}

// On the cards an enrolment is 1000 times the caste group's place (general, scheduled castes and tribes, backward
// classes), 10 times the class, and 1 for boys or 2 for girls.
class CardCaptions : public DatabaseTest {
protected:
    // Sets up one school whose figures spell out where they come from. Values are handed over by
    // position, so the nesting of the loops must repeat the order in which the column patterns
    // unfold, with the leftmost brace as the outermost loop.
    CardCaptions() {
        add_blocks();
        // The classrooms are four different numbers and the three coded answers are yes, no and no
        // response. Other rooms are left unset, so that a test can see the caption stand without a
        // value.
        add("Master", "SchCode SchName SchStatus ClRooms ClGood ClMinor ClMajor ToiletC ToiletG ElectricYN",
            {"'0100101', 'One', 0, 11, 13, 14, 15, 1, 2, 9"});
        // Two men, three women and one teacher whose sex is not given make six. The last row, a
        // woman without a serial number, must not be counted: with her the cards would show four
        // women and seven teachers.
        add("Teacher", "SchCode SlNo Sex",
            {"'0100101', 1, 1", "'0100101', 2, 2", "'0100101', 3, 2", "'0100101', 4, 2", "'0100101', 5, NULL",
             "'0100101', 6, 1", "'0100101', NULL, 2"});
        const auto groups = runtime::names("G C T O");
        Lines older{"'0100101'"};
        // Class, then group, then sex, as in `C{1..8}{G,C,T,O}{B,G}`. Girls of the third group in
        // class 3 hold 1000 * 3 + 10 * 3 + 2 = 3032.
        for (int grade = 1; grade <= 8; ++grade)
            for (int group = 1; group <= 4; ++group)
                for (int sex = 1; sex <= 2; ++sex) older.push_back(std::to_string(1000 * group + 10 * grade + sex));
        // Incentives are 100 times the kind, 10 times the group and the sex; results the class, 10 times the item,
        // and the sex.
        for (int kind = 1; kind <= 4; ++kind)
            for (int group = 1; group <= 4; ++group)
                for (int sex = 1; sex <= 2; ++sex) older.push_back(std::to_string(100 * kind + 10 * group + sex));
        // The item is the outer loop here and the class the inner one, although the class is the
        // leading digit of the value. This follows the column pattern, where the item comes before
        // `{5,7}`. Girls who passed in class 7 are 100 * 7 + 10 * 3 + 2 = 732.
        for (int item = 1; item <= 4; ++item)
            for (const int grade : {5, 7})
                for (int sex = 1; sex <= 2; ++sex) older.push_back(std::to_string(100 * grade + 10 * item + sex));
        // One row with the school's code and 112 figures: 64 for the enrolment, 32 for the
        // incentives and 16 for the examinations. The incentives begin with the group `A`, all
        // pupils, where the enrolment begins with `G`.
        add("EnrCentXam",
            "SchCode C{1..8}{G,C,T,O}{B,G} {Text,Station,Uniform,Attend}_{A,C,T,O}{B,G} "
            "{Enrol,Appear,TPassed,PassM60}{5,7}{B,G}",
            {runtime::join(older)});
        add("EnrolAge2", "SchCode C2_Rep_B C2_Rep_G", {"'0100101', 21, 22"});
        add("Disability", "SchCode C2_Dis_B C2_Dis_G", {"'0100101', 41, 42"});

        // The same enrolment figures in the newer table, which has one row for each caste group
        // and goes up to class 12. Because classes 1 to 8 agree in both tables, the older and
        // newer cards can share their expectations.
        Lines of_2009;
        for (int group = 1; group <= 4; ++group) {
            auto& row = of_2009.emplace_back(fmt::format("'0100101', 1, {}", group));
            for (int grade = 1; grade <= 12; ++grade)
                for (int sex = 1; sex <= 2; ++sex) row += fmt::format(", {}", 1000 * group + 10 * grade + sex);
        }
        add("Enrolment09", "SchCode ItemIdGroup CasteId C{1..12}_{B,G}", of_2009);
    }

    // `layout` is the ending of the report's name, such as `2k6` or `2009_Ele_Hnd`. The report is
    // retrieved anew on each call, so changes that a test makes to the tables between two calls
    // can show.
    std::unique_ptr<report::Report> cards(const std::string& layout) {
        return retrieve("dw_rpt_schrepcrd_" + layout, {"0100101", year});
    }
};
ON_BOTH_DATABASES(CardCaptions);

TEST_P(CardCaptions, EachFigureStandsUnderItsGroupAndSex) {
    // Boys of all groups in class 3 are 1031 + 2031 + 3031 + 4031 = 10,124. The totals show where
    // a card stops: girls of the scheduled castes add up to 16,376 over eight classes and to
    // 24,804 over twelve, so `2009_Ele` must leave out classes 9 to 12 although the table holds
    // them.
    const std::tuple<const char*, const char*, Lines, const char*> cases[] = {
        {"2k6", "Class 3", {"Scheduled tribes", "Girls"}, "3,032"},
        {"2k6", "Class 8", {"General", "Boys"}, "1,081"},
        {"2k6", "Class 3", {"All pupils", "Boys"}, "10,124"},
        {"2k6", "Class 3", {"All pupils", "Both"}, "20,252"},
        {"2k6", "Total", {"Scheduled castes", "Girls"}, "16,376"},
        {"2009", "Class 3", {"Scheduled tribes", "Girls"}, "3,032"},
        {"2009", "Class 6", {"Backward classes", "Boys"}, "4,061"},
        {"2009", "Class 12", {"Backward classes", "Girls"}, "4,122"},
        {"2009", "Total", {"Scheduled castes", "Girls"}, "24,804"},
        {"2009_Ele", "Total", {"Scheduled castes", "Girls"}, "16,376"},
        {"2009_Hnd", "कक्षा 3", {"अनुसूचित जनजाति", "बालिका"}, "3,032"},
        {"2k6_Hnd", "कक्षा 3", {"सभी विद्यार्थी", "कुल"}, "20,252"},
    };
    for (const auto& [layout, row, headings, expected] : cases)
        EXPECT_EQ(under(cards(layout)->page(0), {row}, headings), expected)
            << layout << " " << row << " / " << runtime::join(headings, " / ");

    // The second page is the detail sheet with incentives, examinations, repeaters and special
    // needs. "Appeared" for class 5 and both sexes is 521 + 522 = 1,043.
    const auto detail = cards("2k6")->page(1);
    EXPECT_EQ(under(detail, {"Uniform"}, {"Scheduled tribes", "Girls"}), "332");
    EXPECT_EQ(under(detail, {"Text books"}, {"All pupils", "Boys"}), "111");
    EXPECT_EQ(under(detail, {"Passed"}, {"Class 7", "Girls"}), "732");
    EXPECT_EQ(under(detail, {"Appeared"}, {"Class 5", "Both"}), "1,043");
    EXPECT_EQ(under(detail, {"Class 2"}, {"Repeaters", "Boys"}), "21");
    EXPECT_EQ(under(detail, {"Class 2"}, {"Children with special needs", "Girls"}), "42");
    // Only class 2 has repeaters and children with special needs.
    EXPECT_EQ(under(detail, {"Class 3"}, {"Repeaters", "Both"}), "");
    EXPECT_EQ(under(detail, {"Total"}, {"Repeaters", "Both"}), "43");
    EXPECT_EQ(under(detail, {"Total"}, {"Children with special needs", "Both"}), "83");
}

// Runs through the figures of six cards, in both languages, and recomputes each sum from the
// numbering of the fixture. The first page carries the enrolment and the teachers; the detail
// sheet is checked afterwards for the two older layouts.
TEST_P(CardCaptions, EveryFigureOfTheCardsStandsUnderItsCaptions) {
    struct Words {
        const char* layout;
        // The highest class that the card shows, and so the limit of its totals. It can be lower
        // than what the table holds: the `_Ele` cards stop at 8.
        int classes;
        std::string grade, total;
        // The order inside these lists carries meaning: the sexes are boys, girls and both, and
        // the fifth group is all pupils. `teachers` holds a single text, a stretch of one line as
        // `text_lines` joins it.
        Lines groups, sexes, teachers;
    };
    const Lines english{"Boys", "Girls", "Both"}, hindi{"बालक", "बालिका", "कुल"};
    const Lines groups{"General", "Scheduled castes", "Scheduled tribes", "Backward classes", "All pupils"};
    const Lines samooh{"सामान्य", "अनुसूचित जाति", "अनुसूचित जनजाति", "अन्य पिछड़ा वर्ग", "सभी विद्यार्थी"};
    const auto teachers = "Men|2|Women|3|Sex not given|1|All teachers|6";
    const auto shikshak = "पुरुष|2|महिलाएँ|3|लिंग नहीं दिया|1|कुल शिक्षक|6";
    const Words layouts[] = {
        {"2k6", 8, "Class", "Total", groups, english, {teachers}},
        {"2009", 12, "Class", "Total", groups, english, {teachers}},
        {"2009_Ele", 8, "Class", "Total", groups, english, {teachers}},
        {"2k6_Hnd", 8, "कक्षा", "योग", samooh, hindi, {shikshak}},
        {"2009_Hnd", 12, "कक्षा", "योग", samooh, hindi, {shikshak}},
        {"2009_Ele_Hnd", 8, "कक्षा", "योग", samooh, hindi, {shikshak}},
    };
    for (const auto& [layout, classes, grade, total, spans, sexes, teacher_line] : layouts) {
        const auto page = cards(layout)->page(0);
        EXPECT_THAT(text_lines(page), Contains(HasSubstr(teacher_line.front()))) << layout;
        // The pupils of a group, class and sex; a group of 0 stands for them all, a class of 0 for every class.
        const auto pupils = [&](int group, int of_class, const std::vector<int>& of_sex) {
            // Adds up the fixture's values over what matches. Group 0, class 3 and sex 1 give
            // 10,124; group 2, class 0 and sex 2 give 16,376 on a card of eight classes.
            long long sum = 0;
            for (int g = 1; g <= 4; ++g)
                for (int c = 1; c <= classes; ++c)
                    for (const int sex : of_sex)
                        if ((group == 0 || g == group) && (of_class == 0 || c == of_class))
                            sum += 1000 * g + 10 * c + sex;
            return sum;
        };
        // Class 0 comes first and stands for the total row, whose caption is a bare word; the
        // others are put together from the word for class and the number.
        for (int of_class = 0; of_class <= classes; ++of_class) {
            const auto row = of_class == 0 ? total : fmt::format("{} {}", grade, of_class);
            for (int span = 0; span < 5; ++span) {
                // Turns the position among the headings into the group number of the fixture:
                // positions 0 to 3 are groups 1 to 4, and the fifth, all pupils, becomes 0, which
                // `pupils` takes as no restriction.
                const int group = span == 4 ? 0 : span + 1;
                const std::pair<std::string, std::vector<int>> columns[] = {
                    {sexes[0], {1}}, {sexes[1], {2}}, {sexes[2], {1, 2}}};
                for (const auto& [sex, of_sex] : columns) {
                    if (span < 4 && sex == sexes[2]) continue;  // only all pupils have both
                    EXPECT_EQ(under(page, {row}, {spans[span], sex}), thousands(pupils(group, of_class, of_sex)))
                        << layout << " " << row << " / " << spans[span] << " / " << sex;
                }
            }
        }
    }

    // The older card's detail sheet: incentives by kind, group and sex, and the examinations by item, class and sex.
    for (const auto& [layout, all, kinds, items, classes, sexes, rate] :
         {std::tuple{"2k6", "All pupils", Lines{"Text books", "Stationery", "Uniform", "Attendance scholarship"},
                     Lines{"Enrolled", "Appeared", "Passed", "Passed with over 60 %"}, Lines{"Class 5", "Class 7"},
                     english, "Pass rate, %"},
          {"2k6_Hnd", "सभी विद्यार्थी", Lines{"पाठ्यपुस्तकें", "लेखन सामग्री", "गणवेश", "उपस्थिति छात्रवृत्ति"},
           Lines{"नामांकित", "सम्मिलित", "उत्तीर्ण", "60 % से अधिक अंकों से उत्तीर्ण"}, Lines{"कक्षा 5", "कक्षा 7"}, hindi,
           "उत्तीर्ण, %"}}) {
        const auto detail = cards(layout)->page(1);
        // The conversion to a string makes this a comparison of characters; two `const char*`
        // would be compared by address.
        const auto& named = layout == std::string("2k6") ? groups : samooh;
        // The incentives have all pupils in place of the general group, so the first name is
        // replaced and the other three are taken over. Group 1 of the figures 111 to 442 is thus
        // "All pupils".
        const Lines spans{all, named[1], named[2], named[3]};
        for (int kind = 1; kind <= 4; ++kind)
            for (int group = 1; group <= 4; ++group)
                for (int sex = 1; sex <= 2; ++sex)
                    EXPECT_EQ(under(detail, {kinds[kind - 1]}, {spans[group - 1], sexes[sex - 1]}),
                              std::to_string(100 * kind + 10 * group + sex))
                        << layout << " " << kinds[kind - 1] << " / " << spans[group - 1] << " / " << sexes[sex - 1];
        // The examinations exist for classes 5 and 7 only. `place` walks through the two captions
        // while `of_class` gives the number that enters the figures.
        for (int place = 0; const int of_class : {5, 7}) {
            const auto& heading = classes[place++];
            const auto figure = [&](int item, int sex) { return 100 * of_class + 10 * item + sex; };
            for (int item = 1; item <= 4; ++item) {
                // Boys and girls stay below 1000, at most 742, and need no separator. Their sum
                // passes 1000 in every case, as in 511 + 512 = 1,023, and so goes through
                // `thousands`.
                const Lines figures{std::to_string(figure(item, 1)), std::to_string(figure(item, 2)),
                                    thousands(figure(item, 1) + figure(item, 2))};
                for (int sex = 0; sex < 3; ++sex)
                    EXPECT_EQ(under(detail, {items[item - 1]}, {heading, sexes[sex]}), figures[sex])
                        << layout << " " << items[item - 1] << " / " << heading << " / " << sexes[sex];
            }
            // The rate is passed over appeared, items 3 and 2, and for both sexes it is taken from
            // the sums and not averaged. Boys of class 5 give 100 * 531 / 521 = 101.92: the
            // made-up figures let more pass than appeared, so the card must not cap the rate. The
            // values are `double` so that the division keeps its fraction.
            for (int sex = 0; sex < 3; ++sex) {
                const double passed = sex == 2 ? figure(3, 1) + figure(3, 2) : figure(3, sex + 1);
                const double appeared = sex == 2 ? figure(2, 1) + figure(2, 2) : figure(2, sex + 1);
                EXPECT_EQ(under(detail, {rate}, {heading, sexes[sex]}), fmt::format("{:.2f}", 100 * passed / appeared))
                    << layout << " / " << heading << " / " << sexes[sex];
            }
        }
    }
}

// Looks at neighbouring texts instead of rows and headings, because on this part of the card a
// value stands to the right of its caption. The second half changes the school's record round by
// round and retrieves the card again each time.
TEST_P(CardCaptions, EachAnswerStandsBesideItsCaption) {
    // Three answers to a line, where rooms not given show nothing, and teachers whose sex is not given count apart.
    for (const auto& [layout, expected] :
         {std::pair{"2k6", "Men|2|Women|3|Sex not given|1|All teachers|6"},
          {"2009", "Men|2|Women|3|Sex not given|1|All teachers|6"},
          {"2009", "Classrooms|11|Other rooms|Classrooms in good repair|13"},
          {"2009", "Needing minor repair|14|Needing major repair|15|Common toilet|Yes"},
          {"2k6", "Needing minor repair|14|Needing major repair|15|Common toilet|Yes"},
          {"2k6", "Girls' toilet|No|Electricity|No response"},
          {"2009_Ele_Hnd", "बड़ी मरम्मत योग्य|15|साझा शौचालय|हाँ"},
          {"2009_Ele_Hnd", "बालिका शौचालय|नहीं|बिजली|उत्तर नहीं दिया"}})
        EXPECT_THAT(text_lines(cards(layout)->page(0)), Contains(HasSubstr(expected))) << layout;

    // Each coded answer of the Hindi card, in the words of its code. Round by round each column takes its next code,
    // and after its last one a code that it does not list.
    const Lines yes_no{"हाँ", "नहीं", "उत्तर नहीं दिया"};
    // Column, caption, codes and words; the last two run in parallel, so a code and its word must
    // be added at the same position. The code 7 must stay out of these lists, since the loop below
    // uses it as the unlisted one.
    const std::tuple<const char*, const char*, std::vector<int>, Lines> columns[] = {
        {"SchStatus", "स्थिति", {0, 1}, {"संचालित", "बंद"}},
        {"RurUrb", "क्षेत्र", {1, 2, 9}, {"ग्रामीण", "शहरी", "उत्तर नहीं दिया"}},
        {"SchType", "विद्यालय का प्रकार", {1, 2, 3, 9}, {"केवल बालक", "केवल बालिका", "सह-शिक्षा", "उत्तर नहीं दिया"}},
        {"SchMgt",
         "प्रबंधन",
         {1, 2, 3, 4, 5, 6, 9},
         {"शिक्षा विभाग", "आदिम जाति कल्याण विभाग", "स्थानीय निकाय", "निजी सहायता प्राप्त", "निजी गैर-सहायता प्राप्त", "अन्य",
          "उत्तर नहीं दिया"}},
        {"SchCat",
         "श्रेणी",
         {1, 2, 3, 4, 5, 9},
         {"केवल प्राथमिक", "प्राथमिक व उच्च प्राथमिक", "प्राथमिक, उच्च प्राथमिक व माध्यमिक", "केवल उच्च प्राथमिक",
          "उच्च प्राथमिक व माध्यमिक", "उत्तर नहीं दिया"}},
        {"ResiType",
         "आवासीय प्रकार",
         {1, 2, 3, 4, 9},
         {"आश्रम (शासकीय)", "गैर-आश्रम (शासकीय)", "निजी", "अन्य", "उत्तर नहीं दिया"}},
        {"BldStatus",
         "भवन",
         {1, 2, 3, 4, 5, 9},
         {"निजी", "किराये का", "शासकीय", "किराया-मुक्त भवन में शासकीय विद्यालय", "भवन नहीं", "उत्तर नहीं दिया"}},
        {"Water", "पेयजल", {1, 2, 3, 4, 5, 9}, {"हैंडपंप", "कुआँ", "नल का पानी", "अन्य", "कोई नहीं", "उत्तर नहीं दिया"}},
        {"BoundWall",
         "चारदीवारी",
         {1, 2, 3, 4, 5, 6, 9},
         {"पक्की", "पक्की पर टूटी हुई", "कँटीले तार की बाड़", "झाड़ियों की बाड़", "चारदीवारी नहीं", "अन्य", "उत्तर नहीं दिया"}},
        {"PPSection", "पूर्व-प्राथमिक अनुभाग", {1, 2, 9}, yes_no},
        {"SchResi", "आवासीय", {1, 2, 9}, yes_no},
        {"ShiftSch", "पाली विद्यालय", {1, 2, 9}, yes_no},
        {"ToiletC", "साझा शौचालय", {1, 2, 9}, yes_no},
        {"ToiletG", "बालिका शौचालय", {1, 2, 9}, yes_no},
        {"ElectricYN", "बिजली", {1, 2, 9}, yes_no},
        {"PGround", "खेल का मैदान", {1, 2, 9}, yes_no},
        {"RampsYn", "रैंप", {1, 2, 9}, yes_no},
        {"MedCheck", "स्वास्थ्य जाँच", {1, 2, 9}, yes_no},
        {"BookBank", "बुक बैंक", {1, 2, 9}, yes_no},
    };
    // The longest list, that of the managements, has seven codes at positions 0 to 6. Round 7 is
    // therefore past the end of each list, so that every column is tried with an unlisted code at
    // least once.
    for (std::size_t round = 0; round <= 7; ++round) {
        Lines settings, expected;
        for (const auto& [column, caption, codes, words] : columns) {
            const bool beyond = round >= codes.size();
            // Once a column has run out of codes it is set to 7 and the card must show the bare
            // number. In round 3 `RurUrb` is already at that point, while `SchType` still takes
            // its last code, 9.
            const int code = beyond ? 7 : codes[round];
            settings.push_back(fmt::format("{} = {}", column, code));
            expected.push_back(fmt::format("{}|{}", caption, beyond ? std::to_string(code) : words[round]));
        }
        // One statement sets the columns together, so each round needs a single card to check them
        // all.
        run("UPDATE Tavo2k_Master SET " + runtime::join(settings) + " WHERE Ac_Year = '2010-11'");
        Lines beside;  // each text with the one after it in its line
        for (const auto& line : text_lines(cards("2009_Hnd")->page(0))) {
            const auto texts = runtime::split(line, '|');
            // The condition is written as `i + 1 < size` because the size is unsigned: on an empty
            // line `size() - 1` would wrap round to a huge number.
            for (std::size_t i = 0; i + 1 < texts.size(); ++i) beside.push_back(texts[i] + "|" + texts[i + 1]);
        }
        // The pair has to match as a whole. A search for a part of the line would also accept a
        // caption that merely ends in the same words, or a value that begins with the expected
        // digits.
        for (const auto& pair : expected) EXPECT_THAT(beside, Contains(pair)) << "round " << round;
    }
}

// Checks the percentages on the first page, with the share of girls and of two caste groups
// computed anew from the fixture's figures.
TEST_P(CardCaptions, EachGroupsShareStandsBesideItsCaption) {
    // Each class of each group holds 1000 times the group's place, 10 times the class and 1 for boys or 2 for girls.
    const auto shares = [](int classes) {
        const auto pupils = [&](int group, std::initializer_list<int> sexes) {
            double sum = 0;
            for (int grade = 1; grade <= classes; ++grade)
                for (const int sex : sexes) sum += 1000 * group + 10 * grade + sex;
            return sum;
        };
        // Over eight classes there are 162,976 pupils, 81,504 of them girls, which gives 50.01 %.
        // The scheduled castes have 32,744 or 20.09 % and the scheduled tribes 48,744 or 29.91 %.
        // The nearness to 50, 20 and 30 makes the second decimal matter.
        double all = 0, girls = 0;
        for (int group = 1; group <= 4; ++group) {
            all += pupils(group, {1, 2});
            girls += pupils(group, {2});
        }
        return std::array{fmt::format("{:.2f}", 100 * girls / all),
                          fmt::format("{:.2f}", 100 * pupils(2, {1, 2}) / all),
                          fmt::format("{:.2f}", 100 * pupils(3, {1, 2}) / all)};
    };
    for (const auto& [layout, classes, girls, castes, tribes] :
         {std::tuple{"2k6", 8, "Girls, %", "Scheduled castes, %", "Scheduled tribes, %"},
          {"2009", 12, "Girls, %", "Scheduled castes, %", "Scheduled tribes, %"},
          {"2009_Ele", 8, "Girls, %", "Scheduled castes, %", "Scheduled tribes, %"},
          {"2k6_Hnd", 8, "बालिकाएँ, %", "अनुसूचित जाति, %", "अनुसूचित जनजाति, %"},
          {"2009_Hnd", 12, "बालिकाएँ, %", "अनुसूचित जाति, %", "अनुसूचित जनजाति, %"},
          {"2009_Ele_Hnd", 8, "बालिकाएँ, %", "अनुसूचित जाति, %", "अनुसूचित जनजाति, %"}}) {
        // The number of classes changes the shares, so they are computed for each card and not
        // once for all.
        const auto [of_girls, of_castes, of_tribes] = shares(classes);
        const auto lines = text_lines(cards(layout)->page(0));
        // The leading bar makes sure that the caption begins there and is not the end of a longer
        // one. In the next check the closing bar does the same for the last figure, which must not
        // run on into further digits.
        EXPECT_THAT(lines, Contains(HasSubstr(fmt::format("|{}|{}", girls, of_girls)))) << layout;
        EXPECT_THAT(lines, Contains(HasSubstr(fmt::format("{}|{}|{}|{}|", castes, of_castes, tribes, of_tribes))))
            << layout;
    }
}

// Twelve plain numbers of the school's record, each given a different value, so that two columns
// swapped on the card are noticed. The test covers the six layouts in both languages.
TEST_P(CardCaptions, EachFigureOfTheSchoolStandsBesideItsCaption) {
    const std::tuple<const char*, const char*, const char*> answers[] = {
        {"LowClass", "Lowest class", "न्यूनतम कक्षा"},
        {"HighClass", "Highest class", "उच्चतम कक्षा"},
        {"YearEstd", "Established", "स्थापना वर्ष"},
        {"WorkDays", "Working days", "शिक्षण दिवस"},
        {"NoInspect", "Inspections", "निरीक्षण"},
        {"VisitsCRC", "Cluster centre visits", "संकुल केंद्र के दौरे"},
        {"TchSanct", "Posts sanctioned", "स्वीकृत पद"},
        {"TchPosn", "Regular teachers", "नियमित शिक्षक"},
        {"ParaPosn", "Para-teachers", "पैरा-शिक्षक"},
        {"NumBkInLib", "Library books", "पुस्तकालय में पुस्तकें"},
        {"TotComp", "Computers", "कंप्यूटर"},
        {"OthRoom", "Other rooms", "अन्य कक्ष"}};
    Lines settings;
    // Values are 1 to 12 in the order of the list; the last loop counts the same way again, so the
    // two must walk through `answers` alike. "Working days" is the fourth entry and must stand
    // beside a 4.
    for (int value = 1; const auto& [column, english, hindi] : answers)
        settings.push_back(fmt::format("{} = {}", column, value++));
    run("UPDATE Tavo2k_Master SET " + runtime::join(settings));
    for (const auto* layout : {"2k6", "2009", "2009_Ele", "2k6_Hnd", "2009_Hnd", "2009_Ele_Hnd"}) {
        Lines beside;  // each text with the one after it in its line
        for (const auto& line : text_lines(cards(layout)->page(0))) {
            const auto texts = runtime::split(line, '|');
            for (std::size_t i = 0; i + 1 < texts.size(); ++i) beside.push_back(texts[i] + "|" + texts[i + 1]);
        }
        // `ends_with` belongs to `std::string`, hence the conversion. The ending of the layout
        // decides which of the two captions is looked for.
        const bool in_hindi = std::string(layout).ends_with("_Hnd");
        for (int value = 1; const auto& [column, english, hindi] : answers)
            EXPECT_THAT(beside, Contains(fmt::format("{}|{}", in_hindi ? hindi : english, value++))) << layout;
    }
}

// Recognises section titles by their looks, bold at 9 points, and compares the full list in order.
// A missing, additional or misplaced title fails, and so does another text set in that style.
TEST_P(CardCaptions, EachSectionHasItsOwnTitle) {
    const auto titles = [&](const char* layout, int page) {
        Lines found;
        // Empty marks are skipped because a shape can carry the style without any text.
        for (const auto& mark : cards(layout)->page(page))
            if (mark.shape.style.bold && mark.shape.style.points == 9 && !mark.text.empty()) found.push_back(mark.text);
        return found;
    };
    EXPECT_EQ(titles("2k6", 0), (Lines{"Identification", "Particulars", "Building and facilities", "Teachers",
                                       "Enrolment", "Indicators (Classes 1 - 8)"}));
    EXPECT_EQ(titles("2009_Hnd", 0),
              (Lines{"पहचान", "विद्यालय का विवरण", "भवन एवं सुविधाएँ", "शिक्षक", "नामांकन", "सूचक (कक्षाएँ 1 - 12)"}));
}

class StatusCaptions : public DatabaseTest {};
ON_BOTH_DATABASES(StatusCaptions);

// Shows that each list draws its years from its own source: the school lists from the school
// records, the village list from the village records. The year 2008-09 exists for villages only
// and 2009-10 for schools only, so a mixed-up source leaves a row missing.
TEST_P(StatusCaptions, EachListSaysOfItsOwnTablesWhichYearsHaveResults) {
    // The villages have been surveyed in other years than the schools.
    for (const auto* of_year : {"2010-11", "2009-10"})
        run(fmt::format("INSERT INTO Tavo2k_Master (SchCode, Ac_Year) VALUES ('0100101', '{}')", of_year));
    for (const auto* of_year : {"2010-11", "2008-09"})
        run(fmt::format("INSERT INTO Tavo2k_Vilmaster (VilCode, Ac_Year) VALUES ('01001', '{}')", of_year));
    // For tables that need no keys beyond block and year. The figures stay unset, as the status
    // depends on whether a row exists for the year and not on what it holds.
    const auto result = [&](const char* table, const char* of_year) {
        run(fmt::format("INSERT INTO Tavo2kR_{} (BlkCd, Ac_Year) SELECT '01', '{}'", table, of_year));
    };
    // These three tables have further key columns and are filled one by one. Results are placed in
    // one year and left out of the other, so that "Available" and "No results" are both seen under
    // the same heading.
    run("INSERT INTO Tavo2kR_RepByMgtCat (BlkCd, Ac_Year, MgtId, RepId, SeqId) VALUES ('01', '2010-11', 0, 1, 1)");
    run("INSERT INTO Tavo2kR_SchByEquip (BlkCd, Ac_Year, Mgt, SeqId) VALUES ('01', '2009-10', 0, 1)");
    run("INSERT INTO Tavo2kR_TchByAgeGrp (BlkCd, Ac_Year, MgtId, CatId, SeqId) VALUES ('01', '2009-10', 0, 1, 1)");
    result("SchByCat", "2009-10");
    result("EnrByCat", "2010-11");
    result("Vilsummary", "2010-11");
    result("VilNfe", "2008-09");
    // The first value tells school data, 1, from village data, 2, and the last is the mark for
    // data changed since the run. The two rows differ in both, so the list of runs has to show a
    // different answer for each.
    run("INSERT INTO Tavo2k_Process VALUES (1, '2010-11', NULL, 0), (2, '2009-10', NULL, 1)");

    // "Facilities" is "Available" in 2009-10 although no school compilation is recorded for that
    // year. The enrolment is the one result treated otherwise, which the next test checks.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"dw_status_single_year", "2010-11", "Schools by management", "Available"},
        {"dw_status_single_year", "2010-11", "Facilities", "No results"},
        {"dw_status_single_year", "2009-10", "Facilities", "Available"},
        {"dw_status_single_year", "2009-10", "Teachers by age group", "Available"},
        {"dw_status_single_year", "2009-10", "Teacher profile", "No results"},
        {"dw_status_time_series", "2009-10", "Schools by category", "Available"},
        {"dw_status_time_series", "2010-11", "Schools by category", "No results"},
        {"dw_status_time_series", "2010-11", "Enrolment by category", "Available"},
        {"dw_status_time_series", "2010-11", "Size and working days", "No results"},
        {"dw_status_villages", "2010-11", "Summary", "Available"},
        {"dw_status_villages", "2010-11", "Non-formal centres", "No results"},
        {"dw_status_villages", "2008-09", "Non-formal centres", "Available"},
        {"dw_status_runs", "2009-10", "Compilation", "Village data"},
        {"dw_status_runs", "2009-10", "Marked as changed since", "Yes"},
        {"dw_status_runs", "2010-11", "Marked as changed since", "No"},
    };
    for (const auto& [name, of_year, heading, expected] : cases)
        EXPECT_EQ(under(retrieve(name, {})->page(0), {of_year}, {heading}), expected)
            << name << " " << of_year << " / " << heading;
}

// Uses a diagonal: with results for table n in year n alone, a list shows "Available" once in each
// of its columns. Two columns exchanged would put that word into the wrong year.
TEST_P(StatusCaptions, EachTableOfEachListHasItsOwnColumn) {
    // The n-th table of a list has results in the n-th year only; the year after them all has been surveyed but not
    // compiled, and has only the results that wait for a compilation.
    const auto year_number = [](int n) { return fmt::format("20{:02}-{:02}", n, n + 1); };
    // The key columns besides block and year. A table that is not named here is inserted with
    // those two alone.
    const std::map<std::string, std::string> keys{{"RepByMgtCat", "MgtId RepId SeqId"},
                                                  {"SchByEquip", "Mgt SeqId"},
                                                  {"SelIndicator", "Cat"},
                                                  {"TchProf", "Mgt GrpId SeqId"},
                                                  {"TchPProf", "Mgt GrpId SeqId"},
                                                  {"TchByAgeGrp", "MgtId CatId SeqId"},
                                                  {"SchByEnr", "SchCat"}};
    // The order of the tables matters twice: it decides the year in which a table gets its results
    // and the column where they are expected.
    const std::tuple<const char*, const char*, std::vector<std::pair<std::string, const char*>>> lists[] = {
        {"dw_status_single_year",
         "Master",
         {{"RepByMgtCat", "Schools by management"},
          {"SchByEquip", "Facilities"},
          {"SelIndicator", "Selected indicators"},
          {"TchProf", "Teacher profile"},
          {"TchPProf", "Professional qualification"},
          {"TchByAgeGrp", "Teachers by age group"}}},
        {"dw_status_time_series",
         "Master",
         {{"SchByCat", "Schools by category"},
          {"EnrByCat", "Enrolment by category"},
          {"SchByEnr", "Size and working days"}}},
        {"dw_status_villages",
         "Vilmaster",
         {{"Vilsummary", "Summary"},
          {"VilNfe", "Non-formal centres"},
          {"VilNfebyblk", "Centres by cluster"},
          {"Vilppf", "Pre-primary by cluster"}}},
    };
    // One more than the six tables of the longest list, so that the years 1 to 6 have room for the
    // diagonal and year 7 is free for the case without a compilation.
    const int uncompiled = 7;
    for (int n = 1; n <= uncompiled; ++n) {
        // Both kinds of record get every year, so the three lists have the same seven rows. The
        // key column differs in name between the two tables.
        for (const auto* input : {"Master", "Vilmaster"})
            run(fmt::format("INSERT INTO Tavo2k_{} ({}, Ac_Year) VALUES ('0100101', '{}')", input,
                            input == std::string("Master") ? "SchCode" : "VilCode", year_number(n)));
        if (n < uncompiled) run(fmt::format("INSERT INTO Tavo2k_Process VALUES (1, '{}', NULL, 0)", year_number(n)));
    }
    // The third argument of `join` is a pattern for each item, with the comma inside it, so a
    // table without keys adds nothing to the statement. For `Mgt SeqId` the two parts become ",
    // Mgt, SeqId" and ", 0, 0".
    const auto result = [&](const std::string& table, int n) {
        const auto key = keys.contains(table) ? runtime::names(keys.at(table)) : Lines{};
        run(fmt::format("INSERT INTO Tavo2kR_{} (BlkCd, Ac_Year{}) VALUES ('01', '{}'{})", table,
                        runtime::join(key, "", ", {0}"), year_number(n), runtime::join(key, "", ", 0")));
    };
    for (const auto& [name, input, tables] : lists)
        for (int n = 1; const auto& [table, heading] : tables) result(table, n++);
    // The enrolment is the table whose results count as available only once the year is compiled.
    // This row makes year 7 show "Year not compiled" in that column, while the others show "No
    // results".
    result("EnrByCat", uncompiled);

    for (const auto& [name, input, tables] : lists) {
        const auto page = retrieve(name, {})->page(0);
        EXPECT_THAT(unruled(page, 20), IsEmpty()) << name;
        for (int n = 1; n <= uncompiled; ++n)
            for (int place = 1; const auto& [table, heading] : tables) {
                // `place` is advanced in the first comparison, which runs for each table whatever
                // the outcome, so it keeps step with the columns. In the time series, `EnrByCat`
                // is place 2: "Available" in year 2, "Year not compiled" in year 7 and "No
                // results" in between.
                const auto expected = n == place++                             ? "Available"
                                      : n == uncompiled && table == "EnrByCat" ? "Year not compiled"
                                                                               : "No results";
                EXPECT_EQ(under(page, {year_number(n)}, {heading}), expected) << name << " " << n << " / " << heading;
            }
    }

    // The latest year first, and of a year the school data before the village data.
    run(fmt::format("INSERT INTO Tavo2k_Process VALUES (2, '{}', NULL, 1)", year_number(3)));
    // Collects the first text of each line that begins with a year of this century, which leaves
    // out titles and headings. For the list of runs the second text is added, since there a year
    // can occur twice and the kind of data has to be told apart.
    const auto first_two = [&](const char* name) {
        Lines beginnings;
        for (const auto& line : text_lines(retrieve(name, {})->page(0)))
            if (line.starts_with("20")) {
                const auto texts = runtime::split(line, '|');
                beginnings.push_back(texts.at(0) + (name == std::string("dw_status_runs") ? " " + texts.at(1) : ""));
            }
        return beginnings;
    };
    Lines years, runs;
    // Counts down because the latest year is expected first. Year 7 has no run and is missing from
    // `runs`; year 3 has two, school data before village data.
    for (int n = uncompiled; n >= 1; --n) {
        years.push_back(year_number(n));
        if (n < uncompiled) runs.push_back(year_number(n) + " School data");
        if (n == 3) runs.push_back(year_number(n) + " Village data");
    }
    // Compares the full sequence, so a year that is missing or listed twice fails as well as a
    // wrong order.
    for (const auto& [name, input, tables] : lists) EXPECT_EQ(first_two(name), years) << name;
    EXPECT_EQ(first_two("dw_status_runs"), runs);
}

// A small district worked out by hand, with one closed school whose data must not enter the
// totals. Both years go on the same card, and each must show figures of its own.
TEST_P(CardCaptions, TheDistrictCardShowsEachYearsFiguresUnderTheirCaptions) {
    // The fixture's own school is removed first, since it would be counted along with those below.
    run("DELETE FROM Tavo2k_Master");
    run("DELETE FROM Tavo2k_Enrolment09");
    // The closed school has what the others lack: cluster `c`, category 4, management 1 and nine
    // classrooms. Leaving it out gives 2 clusters, 3 schools and 4 + 5 + 6 = 15 classrooms;
    // counting it would change each of these.
    add("Master", "SchCode BlkCd ClCode SchStatus SchCat SchMgt ClRooms",
        {"'0100101', '01', 'a', 0, 1, 3, 4", "'0200101', '02', 'b', 0, 2, 4, 5", "'0200102', '02', 'b', 0, 2, 3, 6",
         "'0200103', '02', 'c', 1, 4, 1, 9"});
    // The figures hardly share a digit, so a sum shows its parts. Boys of classes 1 to 5 are 1 +
    // 100 + 10 = 111 and boys of classes 6 to 8 are 30 + 300 = 330, with classes 1, 3, 6 and 7
    // taking part.
    add("Enrolment09", "SchCode ItemIdGroup CasteId C1_B C3_B C5_G C6_B C7_B C8_G",
        {"'0100101', 1, 1, 1, 0, 2, 30, 0, 40", "'0200101', 1, 1, 100, 0, 200, 0, 0, 0",
         "'0200102', 1, 1, 0, 10, 0, 0, 300, 0"});
    // The earlier year is written out with its year, for the same school but with another
    // category, management and number of classrooms. A card that took these from the current year
    // would be caught.
    run("INSERT INTO Tavo2k_Master (SchCode, Ac_Year, BlkCd, ClCode, SchStatus, SchCat, SchMgt, ClRooms) VALUES "
        "('0100101', '2009-10', '01', 'a', 0, 4, 5, 7)");
    run("INSERT INTO Tavo2k_Enrolment09 (SchCode, Ac_Year, ItemIdGroup, CasteId, C1_B, C6_G) VALUES "
        "('0100101', '2009-10', 1, 1, 7, 8)");

    const auto card = retrieve("dw_drc2010", {year, "2009-10"})->page(0);
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"2010-11", "Total Clusters", "2"},   {"2010-11", "Total Schools", "3"},   {"2010-11", "Closed Schools", "1"},
        {"2010-11", "Classrooms", "15"},      {"2009-10", "Classrooms", "7"},      {"2010-11", "Primary only", "1"},
        {"2010-11", "Pr. with Up. Pri", "2"}, {"2009-10", "Upper Pri. only", "1"}, {"2010-11", "Local Body", "2"},
        {"2010-11", "Pvt. Aided", "1"},       {"2009-10", "Pvt. Unaided", "1"},    {"2010-11", "Boys (1 - 5)", "111"},
        {"2010-11", "Girls (1 - 5)", "202"},  {"2010-11", "Boys (6 - 8)", "330"},  {"2010-11", "Girls (6 - 8)", "40"},
        {"2009-10", "Girls (6 - 8)", "8"},
    };
    for (const auto& [of_year, heading, expected] : cases)
        EXPECT_EQ(under(card, {of_year}, {heading}), expected) << of_year << " / " << heading;
}

// Builds two years of schools in such numbers that each figure of the card is different, then
// looks up each one. An exchange of two columns, blocks or years thus cannot go unnoticed.
TEST_P(CardCaptions, TheDistrictCardShowsEveryFigureUnderItsCaption) {
    run("DELETE FROM Tavo2k_Master");
    run("DELETE FROM Tavo2k_Enrolment09");
    // No two figures of the card are alike: category k has `categories` + k functioning schools, management k has
    // `managements` + k of them, and each school has 2 classrooms and 3, 4, 5 and 6 pupils in the four enrolments.
    struct Year {
        std::string code;
        // `categories` and `managements` are bases to which the code is added: base 9 gives 10
        // schools of management 1 and 18 of management 9. The other three are plain counts.
        int categories, managements, blocks, clusters, closed;
    };
    // In the first year the categories have 1 to 9 schools and the managements 10 to 18, which
    // makes 45 and 126 schools; in the second 19 to 27 and 28 to 36, which makes 207 and 288. The
    // remaining counts, 40 to 43, 50 and 52, lie outside these ranges.
    const Year years[] = {{year, 0, 9, 40, 50, 41}, {"2009-10", 18, 27, 42, 52, 43}};
    // A heading of a block is found below the block's title, or the card's where the block has none.
    std::vector<std::tuple<std::string, std::string, std::string, std::string>> cases;
    // `first` runs on through both years, so no school code occurs twice.
    for (int first = 1; const auto& [code, categories, managements, blocks, clusters, closed] : years) {
        const auto in_turn = [](int base) {
            std::vector<int> codes;
            // Lists code k `base + k` times. With base 0 the result is 1, 2, 2, 3, 3, 3 and so on
            // up to nine times 9.
            for (int k = 1; k <= 9; ++k) codes.insert(codes.end(), base + k, k);
            return codes;
        };
        const auto category = in_turn(categories), management = in_turn(managements);
        // The managements decide how many schools there are, as their list is the longer one in
        // both years. The categories run out earlier, and the schools behind them get category 0.
        const int schools = static_cast<int>(management.size());
        Lines masters, enrolments;
        for (int school = 0; school < schools + closed; ++school) {
            const auto schcode = fmt::format("{:07}", first++);
            const bool functioning = school < schools;
            // The remainders spread the schools over blocks and clusters. There are more
            // functioning schools than clusters or blocks, 126 against 50 and 40, so each block
            // and cluster has one, and the closed schools add no further block or cluster to the
            // count.
            masters.push_back(fmt::format("('{}', '{}', '{:02}', 'c{}', {}, {}, {}, 2)", schcode, code, school % blocks,
                                          school % clusters, functioning ? 0 : 1,
                                          school < static_cast<int>(category.size()) ? category[school] : 0,
                                          functioning ? management[school] : 1));
            // Closed schools get no enrolment. Of the four figures two fall in classes 1 to 5 and
            // two in 6 to 8, so a boundary between the two ranges drawn at the wrong class would
            // move pupils to the other sum.
            if (functioning) enrolments.push_back(fmt::format("('{}', '{}', 1, 1, 3, 4, 5, 6)", schcode, code));
        }
        run("INSERT INTO Tavo2k_Master (SchCode, Ac_Year, BlkCd, ClCode, SchStatus, SchCat, SchMgt, ClRooms) VALUES " +
            runtime::join(masters));
        run("INSERT INTO Tavo2k_Enrolment09 (SchCode, Ac_Year, ItemIdGroup, CasteId, C1_B, C2_G, C6_B, C8_G) VALUES " +
            runtime::join(enrolments));

        const std::tuple<const char*, const char*, int> whole[] = {
            {"DISTRICT REPORT CARD", "Total Blocks", blocks},    {"DISTRICT REPORT CARD", "Total Clusters", clusters},
            {"DISTRICT REPORT CARD", "Total Schools", schools},  {"DISTRICT REPORT CARD", "Closed Schools", closed},
            {"DISTRICT REPORT CARD", "Classrooms", 2 * schools}, {"Total Enrolment", "Boys (1 - 5)", 3 * schools},
            {"Total Enrolment", "Girls (1 - 5)", 4 * schools},   {"Total Enrolment", "Boys (6 - 8)", 5 * schools},
            {"Total Enrolment", "Girls (6 - 8)", 6 * schools}};
        // The card is expected to print its figures without a separator, so 4 * 288 pupils are
        // "1152" here, unlike in the result reports above.
        for (const auto& [title, heading, figure] : whole)
            cases.emplace_back(code, title, heading, std::to_string(figure));
        // The position is the code less 1, so both lists must keep the order of the codes.
        const Lines category_headings{"Primary only",    "Pr. with Up. Pri", "Pr + U Pri/Sec",
                                      "Upper Pri. only", "U Pri+Sec.h.sec",  "Secondary only",
                                      "Sec.+ hr.sec.",   "Hr. Sec. only",    "No Response"};
        const Lines management_headings{"Dept. of Edu.", "Tribal/Social", "Local Body",   "Pvt. Aided", "Pvt. Unaided",
                                        "Others",        "Central Govt.", "Unrecognised", "No Response"};
        for (int k = 1; k <= 9; ++k) {
            cases.emplace_back(code, "Total Schools by School Category", category_headings[k - 1],
                               std::to_string(categories + k));
            cases.emplace_back(code, "Total Schools by School Management", management_headings[k - 1],
                               std::to_string(managements + k));
        }
    }

    const auto card = retrieve("dw_drc2010", {year, "2009-10"})->page(0);
    // The reach is smaller than for the result reports, and the titles of the three blocks are
    // exempted because they stand between the boxes.
    EXPECT_THAT(unruled(card, 14,
                        {"Total Schools by School Category", "Total Schools by School Management", "Total Enrolment"}),
                IsEmpty());
    // The title is needed besides the heading, since "No Response" occurs under both the
    // categories and the managements and the year alone does not tell them apart.
    for (const auto& [of_year, title, heading, expected] : cases)
        EXPECT_EQ(under(card, {of_year}, {title, heading}), expected) << of_year << " / " << title << " / " << heading;
    // Of each year 81 schools have category 0: neither those of category 9 nor any management stand in the notes.
    EXPECT_THAT(text_lines(card),
                IsSupersetOf({"2010-11: 81 counted schools have a category that the state has defined, or none, and so "
                              "stand in no column of category.",
                              "2009-10: 81 counted schools have a category that the state has defined, or none, and so "
                              "stand in no column of category."}));
    // Each functioning school has a management from 1 to 9, so a note about managements would be
    // wrong. The closed schools are no reason for one either.
    EXPECT_THAT(text_lines(card), Not(Contains(HasSubstr("management that the state"))));
}

class DistributionCaptions : public DatabaseTest {};
ON_BOTH_DATABASES(DistributionCaptions);

// Gives each listed category its own number of schools, so that the count under a heading tells
// which category it came from. Codes that have no column of their own are included to see where
// they go.
TEST_P(DistributionCaptions, EachCategoryIsCountedUnderItsHeading) {
    add_blocks();
    // Names the variable that the report is about; the schools below answer "Yes" to it in `Eqp1`.
    add("VarSettings", "Var_Id Var_Lbl", {"'EQP1', 'Shed'"});
    // Category 1 has one school, category 2 two, and so on, and "no response" six; the state has defined 6, 7, 8 and
    // 10, of which there are seven schools; two more have category 0 or none.
    Lines schools;
    // `number` runs on across the categories and gives each school a code of its own. The
    // categories are texts because one of them is NULL, which goes into the statement as it
    // stands.
    for (int number = 1;
         const auto& [category, count] : std::initializer_list<std::pair<const char*, int>>{{"1", 1},
                                                                                            {"2", 2},
                                                                                            {"3", 3},
                                                                                            {"4", 4},
                                                                                            {"5", 5},
                                                                                            {"9", 6},
                                                                                            {"6", 1},
                                                                                            {"7", 2},
                                                                                            {"8", 3},
                                                                                            {"10", 1},
                                                                                            {"0", 1},
                                                                                            {"NULL", 1}})
        for (int school = 0; school < count; ++school)
            schools.push_back(fmt::format("'01001{:02}', 0, 1, 1, {}, 'Yes'", number++, category));
    add("Master", "SchCode SchStatus SchMgt RurUrb SchCat Eqp1", schools);

    const auto page = retrieve("dw_rpt_schwith_bldvar1_d_2k6", {year, "", ""})->page(0);
    // The carriage returns are part of the headings, which break into two lines, and have to be
    // matched as well. Categories 6, 7, 8 and 10 join in one column with 1 + 2 + 3 + 1 = 7
    // schools. The total is 30 and not 28, because the two schools with category 0 or none count
    // there without having a column.
    const std::pair<const char*, const char*> cases[] = {{"Primary", "1"},
                                                         {"Primary with\rupper primary", "2"},
                                                         {"Pr. with upper\rpr. & sec/H.sec", "3"},
                                                         {"Upper primary\ronly", "4"},
                                                         {"Upper primary\rwith sec/H.sec", "5"},
                                                         {"No response", "6"},
                                                         {"State\rdefined", "7"},
                                                         {"Total\rschools", "30"}};
    for (const auto& [heading, expected] : cases) EXPECT_EQ(under(page, {"West"}, {heading}), expected) << heading;
}

}  // namespace
