/*
 * Parses two kinds of rollback segment statement and checks or changes the named segment's row in
 * a table. The name that segment_to_use finds can be handed to require_online, which refuses a
 * segment that is absent or not online. An ALTER reads the whole row, changes one field in memory
 * and writes the row back if its extents are in range.
 */
#include "platform/sql/rollback_segments.h"

#include <fmt/format.h>

#include <regex>

namespace sql {
namespace {

constexpr std::int64_t unlimited_extents = 2147483645;

struct Segment {
    std::string name;
    std::int64_t min_extents;
    std::int64_t max_extents;
    std::string status;
};

Segment read_segment(Driver& driver, const std::string& name) {
    const auto rows =
        driver.query("SELECT Min_Extents, Max_Extents, Status FROM Dba_Rollback_Segs WHERE Segment_Name = $1", {name});
    if (!rows->next()) throw Failure(refused, fmt::format("Rollback segment '{}' does not exist.", name));
    // A null minimum is read as 1 and a null maximum as unlimited; the next write stores these as
    // plain numbers.
    return {name, rows->integer(0, 1), rows->integer(1, unlimited_extents), std::string(rows->text(2))};
}

void write_segment(Driver& driver, const Segment& segment) {
    // The whole row is checked, so a stored minimum of 5 with MAXEXTENTS 3 is refused and nothing
    // is written.
    if (segment.min_extents < 1 || segment.min_extents > segment.max_extents || segment.max_extents > unlimited_extents)
        throw Failure(refused, fmt::format("Extents must lie between 1 and {}, the minimum not above the maximum.",
                                           unlimited_extents));
    driver.execute(
        "UPDATE Dba_Rollback_Segs SET Min_Extents = $2, Max_Extents = $3, Status = $4 WHERE Segment_Name = $1",
        {segment.name, segment.min_extents, segment.max_extents, segment.status});
}

}  // namespace

std::optional<std::string> segment_to_use(const std::string& statement) {
    static const std::regex use(R"(SET TRANSACTION USE ROLLBACK SEGMENT (.+))", std::regex::icase);
    if (std::smatch words; std::regex_match(statement, words, use)) return words[1];
    return {};
}

void require_online(Driver& driver, const std::string& segment) {
    if (read_segment(driver, segment).status != "ONLINE")
        throw Failure(refused, fmt::format("Rollback segment '{}' is not online.", segment));
}

bool alter_segment(Driver& driver, const std::string& statement) {
    // These are the numbers of the pattern's groups, so both must change together.
    enum { name = 1, online, offline, minimum, maximum, unlimited };
    static const std::regex alter(R"(ALTER (?:PUBLIC )?ROLLBACK SEGMENT (.+) (?:(ONLINE)|(OFFLINE)|)"
                                  R"(STORAGE \( (?:MINEXTENTS (\d{1,17})|MAXEXTENTS (?:(\d{1,17})|(UNLIMITED))) \)))",
                                  std::regex::icase);
    std::smatch words;
    if (!std::regex_match(statement, words, alter)) return false;

    auto segment = read_segment(driver, words[name]);
    if (words[online].matched) segment.status = "ONLINE";
    if (words[offline].matched) segment.status = "OFFLINE";
    // The pattern lets through at most 17 digits, which fit 64 bits, so stoll cannot overflow.
    if (words[minimum].matched) segment.min_extents = std::stoll(words[minimum]);
    if (words[maximum].matched) segment.max_extents = std::stoll(words[maximum]);
    if (words[unlimited].matched) segment.max_extents = unlimited_extents;
    write_segment(driver, segment);
    return true;
}

}  // namespace sql
