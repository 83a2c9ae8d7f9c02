/*
 * Breaks the statements of a tabulation function one at a time and compares the titles of the
 * error boxes with a written list. On each run titles_of lets one more statement through before
 * the broken one, which tran.trace swaps for nonsense. The boxes gather in user and are taken out
 * after the run, so the titles come in the order of the statements.
 */
#include "tests/support/database_test.h"

namespace {

class FailedStage : public SampleTest {
protected:
    FailedStage() { run("DELETE FROM Tavo2k_Block WHERE BlkCd <> '01'"); }

    /// The title of the box that each statement's failure shows, in the order of the statements, without "Error in ".
    Lines titles_of(const std::string& function) {
        Lines titles;
        for (int nth = 1, seen = 0;; ++nth, seen = 0) {
            tran.trace = [&](std::string& statement) {
                if (++seen == nth) statement = "sabotage (x)";
            };
            call(function);
            // This run had fewer than nth statements, so none was broken and the list is complete:
            // with five statements, the sixth run ends the loop.
            if (seen < nth) break;
            for (const auto& box : user.take()) {
                const auto title = runtime::split(box, '|').front();
                titles.push_back(title.starts_with("Error in ") ? title.substr(9) : "not an error: " + title);
            }
        }
        // The trace refers to locals of this function, so it must be cleared before they go.
        tran.trace = {};
        return titles;
    }
};
ON_BOTH_DATABASES(FailedStage);

TEST_P(FailedStage, TheBoxNamesTheStepThatFailed) {
    const Lines opening{"Declaring Block Cursor", "Opening Block Cursor"};
    const auto then = [&](Lines steps) {
        steps.insert(steps.begin(), opening.begin(), opening.end());
        return steps;
    };
    // The time series are made again for each of the three years.
    Lines every_year{"Update"};
    // Four titles a year make 1 + 3 * 4 + 1 = 14 in all.
    for (int years = 0; years < 3; ++years)
        std::ranges::move(then({"Opening TSChCat Cursor", "Declaring TSChCat Cursor"}), std::back_inserter(every_year));
    every_year.emplace_back("Update");
    const std::pair<const char*, Lines> cases[] = {
        // The district's totals of the report, then the commit.
        {"f_schbymgt", then({"Opening SchBld Cursor", "Insert Blk & Seq", "Update", "Update"})},
        {"f_clroombyageofsch", then({"Opening SchAge_Cur Cursor", "Inserting Block : 01", "Update"})},
        {"f_tchprof", then({"Opening Teacher by Caste Cursor", "Insert Grp, Mgt, Seq",
                            R"(Inserting Block = "00" by Grpid And SeqId)", "Inserting Grpid = 1 And SeqId = 0",
                            R"(Inserting Block = "00" Mgt = 0 by Grpid And SeqId)", "Update"})},
        {"f_tchbyage", then({"Opening SchTchAge_Cur Cursor", "Insert MgtId, CatId, Seq in Block : 01", "Update",
                             "Update", "Update"})},
        {"f_schbycat", every_year},
    };
    for (const auto& [function, expected] : cases) EXPECT_EQ(titles_of(function), expected) << function;
}

}  // namespace
