/*
 * Builds the definition of the school report card for any pairing of format and language.
 * school_card makes a Card, whose two detail methods each pass a Sheet through a series of section
 * methods; each section adds its objects below the last, so the order of calls is the order on the
 * page. The figures are formulas that find their columns by name when a row is at hand, so the
 * names put together here must match those that the card's queries deliver. The format decides the
 * range of classes, the incentive blocks and the examination classes.
 */
#include "host/layouts/card_queries.h"
#include "host/layouts/card_sheet.h"

namespace layouts {
namespace {

using namespace card;
using runtime::names;

/// The sum of some columns. A missing one adds nothing; when all are missing, so is the sum.
Formula total(const std::string& columns) {
    // The pattern is expanded once, when the formula is made, and not for each row: "tch{m,f,nr}"
    // becomes tchm, tchf and tchnr.
    return [parts = names(columns)](const Scope& row) {
        // The sum starts as null and turns into a number at the first value present. Null, 4 and 3
        // give 7; a lone 0 gives 0, which differs from the null left when no column has a value.
        Value sum;
        for (const auto& part : parts)
            if (const auto value = row[part]; !value.is_null()) sum = sum.integer() + value.integer();
        return sum;
    };
}

/// The media that the school gives, or `no_response` when its only answer is that code.
Formula media_of_instruction(std::string no_response) {
    return [no_response](const Scope& row) {
        Names given;
        bool unanswered = false;
        for (const auto* column : {"medinstr1", "medinstr2", "medinstr3", "medinstr4"}) {
            const auto medium = row[column];
            // The code 99 is only noted, never listed, so a school with one medium and a 99 shows
            // just the medium. With 99 and three nulls it shows `no_response`. A medium that
            // stands in two columns is listed twice.
            if (medium.text() == "99")
                unanswered = true;
            else if (!medium.is_null())
                given.push_back(medium.text());
        }
        return Value(given.empty() && unanswered ? no_response : runtime::join(given));
    };
}

/// Whether `text` ends in a code as an entry of a list of the state's own codes does: "(12)" in English, and
/// " \xBE 12" in Hindi.
bool ends_in_code(std::string_view text, bool english) {
    // For "Tiled roof (12)" the bracket is cut off, the digits begin at position 12, and what
    // stands before them ends in " (", so the answer is true. "Tiled roof ()" fails because no
    // digit is left. When the text is empty or all digits, find_last_not_of gives npos, the + 1
    // wraps it to 0, and the empty beginning matches neither mark.
    if (english && !text.ends_with(')')) return false;
    if (english) text.remove_suffix(1);
    const auto code = text.find_last_not_of("0123456789") + 1;  // where its digits begin
    return code < text.size() && text.substr(0, code).ends_with(english ? " (" : " \xBE ");
}

/// A list of the state's own codes, as the caption functions build it, read as a legend: one entry after another.
/// An English list puts " / " before each entry, and a Hindi one "]" after it. A description may hold either, so
/// an entry ends only where its code does.
std::string as_legend(const std::string& list) {
    // The leading " / " is the only sign of the language. An empty list counts as Hindi, but the
    // loop then has nothing to read.
    const bool english = list.starts_with(" / ");
    const std::string_view separator = english ? " / " : "]";
    Names entries;
    for (std::size_t from = english ? separator.size() : 0; from < list.size();) {
        // A separator that does not follow a code belongs to the description, and the search goes
        // on past it. From " / Tin / tiled (12) / Mud (13)" the first entry is "Tin / tiled (12)"
        // and the second "Mud (13)".
        auto end = list.find(separator, from);
        while (end != std::string::npos && !ends_in_code(std::string_view(list).substr(from, end - from), english))
            end = list.find(separator, end + 1);
        // The last English entry has no separator after it, so `end` is npos here. Left so, adding
        // the separator's length below would wrap round to 2 and the loop would start again.
        end = std::min(end, list.size());
        // Drops what is blank, such as spaces after the last "]" of a Hindi list.
        if (const auto entry = runtime::trim(list.substr(from, end - from)); !entry.empty())
            entries.emplace_back(entry);
        from = end + separator.size();
    }
    return runtime::join(entries, ";  ");
}

/// The one description from which all six layouts come.
class Card {
public:
    Card(CardFormat format, Language language) : format_(format), language_(language) {}

    // The formulas capture their translated word and not the Card, which is gone once school_card
    // returns. The title's box ends at 1648, clear of the texts on the right, which begin at 1700
    // and stop 40 short of the right edge, as the title starts 40 in from the left.
    Band header() const {
        const auto district = [word = say("District")](const Scope& row) {
            return Value(word + ": " + row["distname"].text());
        };
        const auto year = [word = say("Academic year")](const Scope& row) {
            return Value(word + ": " + row.argument("TYear").text());
        };
        constexpr Style white{.points = 9, .align = Align::right, .colour = colour::white};
        return {176,
                {text("", {left, 0, right - left, 172}, {.background = navy}),
                 text(say("School Report Card"), {left + 40, 0, 1600, 172},
                      {.points = 17, .bold = true, .colour = colour::white}),
                 computed(district, {1700, 14, right - 1740, line}, white),
                 computed(year, {1700, 88, right - 1740, line}, white)}};
    }

    Band footer() const {
        return {line,
                {field("schcode", inside(left, 10, 600, 60), {.points = 7, .colour = dark_grey}),
                 page_number(say("Page"), inside(right - 800, 10, 800, 60), true)}};
    }

    // state_codes must follow facilities, since its legend speaks of "these answers". finish may
    // be called only on a Sheet that is given up, hence the std::move.
    Band main_sheet() const {
        Sheet sheet(language_);
        identification(sheet);
        particulars(sheet);
        facilities(sheet);
        teachers(sheet);
        enrolment(sheet);
        indicators(sheet);
        state_codes(sheet);
        return std::move(sheet).finish("main_sheet");
    }

    // The older format has one incentive block for classes 1 to 8, the others one for 1 to 5 and
    // one for 6 to 8. The incentives stop at class 8 even on the card for twelve classes.
    Band detail_sheet() const {
        Sheet sheet(language_);
        sheet.section(say("Detail sheet"));
        sheet.items(2, {{"School code", column("schcode")}, {"School name", column("schname")}});
        repeaters(sheet);
        if (format_ == CardFormat::older) {
            incentives(sheet, 1, 8);
        } else {
            incentives(sheet, 1, 5);
            incentives(sheet, 6, 8);
        }
        examinations(sheet);
        supplementary(sheet);
        return std::move(sheet).finish("detail_sheet");
    }

private:
    std::string say(std::string_view english) const { return in_language(language_, english); }
    // Doubled braces are fmt's way of writing one, so this gives the pattern "{1..8}" or
    // "{1..12}", which `names` expands.
    std::string all_classes() const { return fmt::format("{{1..{}}}", highest_class(format_)); }
    std::string for_classes(const char* title, int first, int last) const {
        return fmt::format("{} ({} {} - {})", say(title), say("Classes"), first, last);
    }

    // Captions are numbered from 1 in the order given, and 9 is kept for no response, so a list
    // may hold at most eight. The item's own caption stays in English because Sheet::items
    // translates it, whereas the code captions are translated here because items leaves them as
    // they are.
    Item coded(const char* caption, const char* name, std::initializer_list<const char*> captions_from_1) const {
        CodeTable codes{{9, say("No response")}};
        for (int code = 1; const auto* words : captions_from_1) codes[code++] = say(words);
        return {caption, column(name), codes};
    }
    Item yes_or_no(const char* caption, const char* name) const { return coded(caption, name, {"Yes", "No"}); }

    /// A line for each class and one for them all; `stems` are the names' beginnings for each span.
    std::vector<Grid::Row> by_class(const Names& stems) const {
        // For span 0 of the enrolment grid, class 3 and "b" this sums gen_3b alone; with the stem
        // "{gen,sc,st,obc}" and "{b,g}" it sums eight columns. The inner lambda keeps its own copy
        // of the stems. `span` indexes them unchecked, so there must be a stem for each heading,
        // in the same order.
        const auto of = [&](const std::string& classes) {
            return [=](int span, const std::string& sex) { return total(stems[span] + "_" + classes + sex); };
        };
        std::vector<Grid::Row> rows;
        for (const auto& grade : names(all_classes())) rows.push_back({say("Class") + " " + grade, of(grade)});
        // The pattern for all classes goes in where one class number stood, so the total is added
        // up from the same columns as the lines above it. Being bold also gives the line a rule
        // above it.
        rows.push_back({say("Total"), of(all_classes()), true});
        return rows;
    }

    void identification(Sheet& sheet) const {
        sheet.section(say("Identification"));
        sheet.items(2, {{"School code", column("schcode")},
                        {"School name", column("schname")},
                        {"Block", column("blkname")},
                        {"Cluster", column("cl_name")},
                        {"Village", column("vilname")},
                        {"Panchayat", column("pnchname")}});
    }

    void particulars(Sheet& sheet) const {
        sheet.section(say("Particulars"));
        // The district's captions of these codes may be long.
        sheet.items(2,
                    {{"Management", column("schmgt")},
                     {"Category", column("schcat")},
                     {"Medium of instruction", media_of_instruction(say("No response"))},
                     {"Residential type", column("resitype")}},
                    2);
        // Status is written out because its codes start at 0, where `coded` starts at 1, and
        // because it has no entry for 9.
        sheet.items(3, {{"Status", column("schstatus"), {{0, say("Functioning")}, {1, say("Closed")}}},
                        coded("Area", "rururb", {"Rural", "Urban"}),
                        coded("School type", "schtype", {"Boys only", "Girls only", "Co-educational"}),
                        {"Lowest class", column("lowclass")},
                        {"Highest class", column("highclass")},
                        {"Established", column("yearestd")},
                        yes_or_no("Pre-primary section", "ppsection"),
                        yes_or_no("Residential", "schresi"),
                        yes_or_no("Shift school", "shiftsch"),
                        {"Working days", column("workdays")},
                        {"Inspections", column("noinspect")},
                        {"Cluster centre visits", column("visitscrc")}});
    }

    void facilities(Sheet& sheet) const {
        sheet.section(say("Building and facilities"));
        sheet.items(2,
                    {{"Building", column("bldstatus")},
                     {"Boundary wall", column("boundwall")},
                     {"Drinking water", column("water")}},
                    2);
        sheet.items(3, {{"Classrooms", column("clrooms")},
                        {"Other rooms", column("othroom")},
                        {"Classrooms in good repair", column("clgood")},
                        {"Needing minor repair", column("clminor")},
                        {"Needing major repair", column("clmajor")},
                        yes_or_no("Common toilet", "toiletc"),
                        yes_or_no("Girls' toilet", "toiletg"),
                        yes_or_no("Electricity", "electricyn"),
                        yes_or_no("Playground", "pground"),
                        yes_or_no("Ramps", "rampsyn"),
                        yes_or_no("Medical check-up", "medcheck"),
                        yes_or_no("Book bank", "bookbank"),
                        {"Library books", column("numbkinlib")},
                        {"Computers", column("totcomp")}});
    }

    // The count of all teachers is added up from the three columns shown beside it, so it includes
    // those whose sex is not given.
    void teachers(Sheet& sheet) const {
        sheet.section(say("Teachers"));
        sheet.items(4, {{"Men", column("tchm")},
                        {"Women", column("tchf")},
                        {"Sex not given", column("tchnr")},
                        {"All teachers", total("tch{m,f,nr}")},
                        {"Posts sanctioned", column("tchsanct")},
                        {"Regular teachers", column("tchposn")},
                        {"Para-teachers", column("paraposn")}});
    }

    // The headings and the stems are two lists matched by position, so a group must be added to
    // both, and to the last stem, which adds the groups together.
    void enrolment(Sheet& sheet) const {
        sheet.section(say("Enrolment"));
        sheet.grid({{{say("General")},
                     {say("Scheduled castes")},
                     {say("Scheduled tribes")},
                     {say("Backward classes")},
                     {say("All pupils"), true}},
                    by_class({"gen", "sc", "st", "obc", "{gen,sc,st,obc}"})});
    }

    void indicators(Sheet& sheet) const {
        const auto of = [&](const std::string& stem, const char* sex = "{b,g}") {
            return total(stem + "_" + all_classes() + sex);
        };
        const auto indicator = [](const char* caption, Formula value) {
            return Item{caption, std::move(value), {}, Format::two_decimals};
        };
        const auto pupils = of("{gen,sc,st,obc}");
        // A school with pupils has none of a group that it has no row for.
        const auto share = [pupils](Formula group) {
            const auto counted = [=](const Scope& row) {
                const auto value = group(row);
                // With 200 pupils and no row for scheduled castes, the share is worked out from 0.
                // With no pupil figures at all, the null stays, so that no share is claimed.
                return value.is_null() && !pupils(row).is_null() ? Value(0) : value;
            };
            return ratio(counted, pupils, 100);
        };
        // Teachers and rooms serve the whole school, so they cannot be set against only some of its pupils.
        const auto whole_school = [pupils, last = highest_class(format_)](const Scope& row) {
            // A school that runs to class 10 gets no such ratio on a card for classes 1 to 8, as
            // 10 > 8, but does on the card for twelve classes.
            return row["highclass"].integer() > last ? Value() : pupils(row);
        };
        sheet.section(for_classes("Indicators", 1, highest_class(format_)));
        // Repeaters go to `ratio` directly and not through `share`, so a missing count of
        // repeaters stays missing and is not taken as 0.
        sheet.items(
            3, {indicator("Pupils per teacher", ratio(whole_school, total("tch{m,f,nr}"))),
                indicator("Pupils per classroom", ratio(whole_school, column("clrooms"))),
                indicator("Girls, %", share(of("{gen,sc,st,obc}", "g"))),
                indicator("Scheduled castes, %", share(of("sc"))), indicator("Scheduled tribes, %", share(of("st"))),
                indicator("Repeaters, %", ratio(of("rep"), pupils, 100))});
    }

    /// The district's own codes for three of the answers above, the same on every card.
    void state_codes(Sheet& sheet) const {
        std::vector<std::pair<std::string, Object>> lists;
        for (const auto& [caption, name] :
             {std::pair{"Building", "t_bldstatus"}, {"Drinking water", "t_water"}, {"Boundary wall", "t_bndrywall"}}) {
            // The objects are named so that their text can be replaced from outside. as_legend
            // leaves the word for "None" unchanged: it neither starts with " / " nor holds a "]",
            // so it is read as a single entry.
            auto list = text(say("None"), {}).named(name);
            list.reads_as = as_legend;
            // Unlike items, legend prints its captions as given, so they are translated here.
            lists.emplace_back(say(caption), std::move(list));
        }
        // Twelve classes leave room for only a line each.
        sheet.legend(say("Codes that the state has added to these answers"), std::move(lists),
                     highest_class(format_) > 8 ? 1 : 2);
    }

    /// Last on its page, where the places that are not in use leave no gap when they are hidden.
    void supplementary(Sheet& sheet) const {
        std::vector<std::pair<Object, Object>> variables;
        // Each caption and answer needs a name of its own to be hidden by, so the pairs are made
        // here and passed to `place`, which sets their position and style. The ranges in this loop
        // and in the section's list of names must stay the same, or the heading would not go with
        // all its objects.
        for (const auto& number : names("{1..10}"))
            variables.emplace_back(text(say("Variable") + " " + number, {}).named("t" + number),
                                   field("eqp" + number, {}));
        sheet.section(say("Further building and equipment questions"), names("t{1..10} eqp{1..10}"));
        sheet.place(2, std::move(variables), 900);
    }

    void repeaters(Sheet& sheet) const {
        sheet.section(say("Repeaters and children with special needs"));
        sheet.grid({{{say("Repeaters"), true}, {say("Children with special needs"), true}}, by_class({"rep", "cwsn"})});
    }

    // `last_class` picks the columns, while `first_class` appears only in the heading. Class 5,
    // kind 1, scheduled castes and girls give inc5_1_sc_g. `groups` follows the order of the
    // spans, and its first name changes with the format: "all" or "gen".
    void incentives(Sheet& sheet, int first_class, int last_class) const {
        const bool older = format_ == CardFormat::older;
        Grid grid{{{say(older ? "All pupils" : "General")},
                   {say("Scheduled castes")},
                   {say("Scheduled tribes")},
                   {say("Backward classes")}}};
        if (!older) grid.spans.push_back({say("Minorities")});
        const auto groups = names(older ? "all sc st obc" : "gen sc st obc min");
        for (int kind = 1;
             const auto* caption : {"Text books", "Stationery", "Uniform", "Attendance scholarship", "Mid-day meal"}) {
            if (older && kind == 5) break;
            // The lambda copies `kind`, so the increment below does not change lines already
            // added. It reads a single column and does not add up a pattern, which suits these
            // spans because none of them asks for both sexes together.
            grid.rows.push_back({say(caption), [=](int span, const std::string& sex) {
                                     return column(fmt::format("inc{}_{}_{}_{}", last_class, kind, groups[span], sex));
                                 }});
            ++kind;
        }
        sheet.section(for_classes("Pupils given incentives", first_class, last_class));
        sheet.grid(grid);
    }

    // Span 0 is class 5 and span 1 is class 7 in the older format or 8 in the others, so figure(1)
    // for span 1 and boys reads exam1_7b or exam1_8b.
    void examinations(Sheet& sheet) const {
        const bool older = format_ == CardFormat::older;
        const Names classes{"5", older ? "7" : "8"};
        const auto figure = [&](int item) {
            return [=](int span, const std::string& sex) {
                return total(fmt::format("exam{}_{}{}", item, classes[span], sex));
            };
        };
        // Passed over appeared. For both sexes the counts are added before dividing: 30 of 40 boys
        // and 10 of 10 girls make 40 of 50, or 80, not the mean of 75 and 100. It may refer to the
        // locals here because sheet.grid calls it before this method returns.
        const auto pass_rate = [&](int span, const std::string& sex) {
            return ratio(figure(3)(span, sex), figure(2)(span, sex), 100);
        };
        sheet.section(say("Examination results"));
        sheet.grid({{{say("Class") + " " + classes[0], true}, {say("Class") + " " + classes[1], true}},
                    {{say(older ? "Enrolled" : "Enrolled last year"), figure(1)},
                     {say("Appeared"), figure(2)},
                     {say("Passed"), figure(3)},
                     {say("Passed with over 60 %"), figure(4)},
                     {say("Pass rate, %"), pass_rate, true, Format::two_decimals}}});
    }

    CardFormat format_;
    Language language_;
};

}  // namespace

// The Card lives only for this call, as the bands are finished here and their formulas hold what
// they need. "TYear" must keep its name, since the header reads the argument by it. The order of
// the details makes the detail sheet the second page.
Definition school_card(CardFormat format, Language language) {
    const Card description(format, language);
    return {
        .title = "School report cards",
        .arguments = {{"TSchCds", Parameter::Type::codes}, {"TYear"}},
        .query = card_query(language),
        .side_queries = card_side_queries(format),
        .header = description.header(),
        .details = {description.main_sheet(), description.detail_sheet()},
        .footer = description.footer(),
    };
}

}  // namespace layouts
