/*
 * Runs the village functions and draws the Hindi school card over small sets of rows, and compares
 * stored tables and printed texts with expected figures. The village tests add rows, call rebuild
 * and then read the result tables, which show their rows only once rebuild has committed. The card
 * tests update the rows of one school and year, retrieve the card anew and read its marks, either
 * as lines of text or by their place on the page. Many figures are distinct for each source
 * column, so that a swapped column or caption gives a wrong number.
 */
#include <ranges>

#include "tests/support/database_test.h"

namespace {

class VillageTables : public DatabaseTest {
protected:
    VillageTables() {
        add_blocks();
        run("INSERT INTO Tavo2k_Cluster VALUES ('010001', 'North')");
        // Village 01001 has a known cluster, 01002 has none, and 02001 names one that is not in
        // the cluster table. 77001 has a known cluster again, but its block is one that the
        // results must leave out.
        add("Vilmaster", "VilCode Cl_Code No_Habtn Hab_PR Hab_UPR",
            {"'01001', '010001', 3, 2, 1", "'01002', NULL, NULL, 1, NULL", "'02001', 'gone', 1, 1, 0",
             "'77001', '010001', 1, 0, 0"});
        // This year has a row for 01001 alone and no number of habitations, so its summary must
        // read 1 village and 0 habitations.
        run("INSERT INTO Tavo2k_Vilmaster (VilCode, Ac_Year, Cl_Code) VALUES ('01001', '2009-10', 'other')");
    }

    /// Twice, which must give what once gives.
    void rebuild() {
        // The pattern gives six functions and then the same six in the same order, so the second
        // pass meets the rows of the first. A function that added to its table instead of
        // replacing the rows would double the figures.
        for (const auto& function : runtime::names("f_vil_{nfe,nfebyblk,ppfbyblk,summary,summary1,summary2} "
                                                   "f_vil_{nfe,nfebyblk,ppfbyblk,summary,summary1,summary2}"))
            runtime::call<void()>(function);
        EXPECT_FALSE(tran.first_failure());
        // Nothing is found in the summary before the commit, so every reading of the results has
        // to come after it.
        EXPECT_THAT(all_of("Tavo2kR_Vilsummary"), IsEmpty()) << "the caller commits";
        tran.commit();
    }

    // The columns come as a brace pattern and are expanded in the order written: NFE{,_ENR_B}
    // gives NFE and NFE_ENR_B. Each line begins with the block, and a missing value shows as a
    // dash. Blocks from 77 on are filtered out here, so a test that cares about them has to query
    // the table itself.
    Lines summary(const char* columns) {
        return query("SELECT BlkCd, " + runtime::join(runtime::names(columns)) +
                     " FROM Tavo2kR_Vilsummary WHERE Ac_Year = '2010-11' AND BlkCd < '77' ORDER BY 1");
    }
};
ON_BOTH_DATABASES(VillageTables);

TEST_P(VillageTables, CentresAreCountedByManagementNatureAndCluster) {
    // Among plain rows stand one of management 3 with 100 boys, two without a nature, some with
    // missing figures, and one of village 03001, which has no row in Tavo2k_Vilmaster.
    add("Vilnfe", "VilCode Nature Mgt_Type Enrol_B Enrol_G Tot_TchM Tot_TchF",
        {"'01001', 1, 1, 20, NULL, 1, 0", "'01001', 1, 1, 25, 5, 0, 2", "'01002', 1, 2, 10, 6, 1, 1",
         "'01001', 1, 3, 100, 0, 0, 0", "'01002', NULL, 2, 1, 1, 0, 0", "'01002', NULL, 9, 2, 4, 1, 0",
         "'03001', 3, 9, 7, 6, NULL, 2", "'01002', 2, 1, 30, 3, 1, 0", "'01001', 3, 2, 4, 8, 0, 1",
         "'01002', 3, 9, 5, 9, 2, 0"});
    rebuild();
    // The earlier year's rows are those of 2010-11; of the later year's, only those of management 1 become 2.
    EXPECT_THAT(all_of("Tavo2kR_VilNfe WHERE Ac_Year <> '2008-09'"),
                ElementsAre("01 2010-11 - 0 1 1 1 0 3 5", "01 2010-11 1 2 1 0 2 3 55 11", "01 2010-11 2 1 0 0 1 0 30 3",
                            "01 2010-11 3 0 1 1 2 1 9 17", "01 2011-12 2 0 2 0 2 3 47 6", "01 2011-12 3 0 1 0 2 0 31 4",
                            "03 2010-11 3 0 0 1 0 2 7 6"));
    // The same centres, split further by the cluster of their village. 01001 belongs to 010001 and
    // 01002 to none, so nature 3 of 2010-11 falls into two rows of one centre each. Block 03 is
    // absent, because village 03001 has no master row.
    EXPECT_THAT(all_of("Tavo2kR_VilNfebyblk WHERE Ac_Year <> '2008-09'"),
                ElementsAre("01 2010-11 - - 0 1 1 1 0 3 5", "01 2010-11 - 1 0 1 0 1 1 10 6",
                            "01 2010-11 - 2 1 0 0 1 0 30 3", "01 2010-11 - 3 0 0 1 2 0 5 9",
                            "01 2010-11 010001 1 2 0 0 1 2 45 5", "01 2010-11 010001 3 0 1 0 0 1 4 8",
                            "01 2011-12 - 3 0 1 0 2 0 31 4", "01 2011-12 010001 2 0 2 0 2 3 47 6"));
    // The summary ignores the management, so NFE has 4 centres and 155 boys, with the 100
    // included. Block 02 has a village but no centre, and its columns stay missing instead of
    // turning to zero. Block 03 has no line at all.
    EXPECT_THAT(summary("NFE{,_ENR_B,_ENR_G,_TCH_M,_TCH_F} ASH{,_ENR_G} EGS{,_TCH_M}"),
                ElementsAre("01 4 155 11 2 3 1 3 2 2", "02 - - - - - - - - -"));
}

TEST_P(VillageTables, EachNatureTypeAndCodeReachesOnlyItsOwnColumns) {
    // A centre and a facility of each listed kind k, with the figures 10 k + 1 to 10 k + 4, under any management; then
    // kinds beyond and missing, and rows that the codes leave out, with figures of 900 and more.
    Lines centres, facilities;
    // Kind 3 gets the figures 31 to 34. The last of the four managements, 3, is one that the
    // nature tables leave out, and the summary must take its centre all the same.
    for (int kind = 1; kind <= 4; ++kind) {
        const auto figures = fmt::format("{}, {}, {}, {}", 10 * kind + 1, 10 * kind + 2, 10 * kind + 3, 10 * kind + 4);
        centres.push_back(fmt::format("'01001', {}, {}, {}", kind, std::array{1, 2, 9, 3}[kind - 1], figures));
        facilities.push_back(fmt::format("'01001', {}, {}", kind, figures));
    }
    // A row of these taken by mistake would turn a count of 1 into 2 and lift the figures beside
    // it by 900 or more.
    for (const auto* kind : {"5", "0", "NULL"}) {
        centres.push_back(fmt::format("'01001', {}, 1, 900, 901, 902, 903", kind));
        facilities.push_back(fmt::format("'01001', {}, 900, 901, 902, 903", kind));
    }
    add("Vilnfe", "VilCode Nature Mgt_Type Enrol_B Enrol_G Tot_TchM Tot_TchF", centres);
    add("Vilppf", "VilCode Facil_Type Tot_Boys Tot_Girls Tot_TchM Tot_TchF", facilities);
    // Only CodeId 2 may count here, and only HHld_YN 1 in the next table. Each of the two sums
    // must therefore stay 1.
    add("Population", "BvhCode CodeId Tot610B",
        {"'0100101', 2, 1", "'0100101', 1, 900", "'0100101', 3, 900", "'0100101', NULL, 900"});
    add("Vilhhld", "VilCode HHld_YN ChRec_PR",
        {"'01001', 1, 1", "'01001', 0, 900", "'01001', 2, 900", "'01001', NULL, 900"});
    rebuild();
    // Four groups of five numbers, each a count and then the figures in the order in which they
    // were added. A nature that reached its neighbour's columns would show 21 where 11 belongs.
    EXPECT_EQ(summary("{NFE,ASH,EGS,OTH}{,_ENR_B,_ENR_G,_TCH_M,_TCH_F}")[0],
              "01 1 11 12 13 14 1 21 22 23 24 1 31 32 33 34 1 41 42 43 44");
    EXPECT_EQ(summary("{BAL,ANG,IND,PPA}{,_ENR_B,_ENR_G,_TCH_M,_TCH_F}")[0],
              "01 1 11 12 13 14 1 21 22 23 24 1 31 32 33 34 1 41 42 43 44");
    EXPECT_EQ(summary("TPOP_610_B ENR_P_UNREC")[0], "01 1 1");
}

TEST_P(VillageTables, PrePrimaryFacilitiesNeedAKnownBlockAndCluster) {
    // The first two rows share village and type and add up to 10 + 5 = 15 and 11 + 0 = 11. The
    // next two lie in villages without a known cluster and the last in an unknown block, so these
    // three must not reach Tavo2kR_Vilppf.
    add("Vilppf", "VilCode Facil_Type Tot_Boys Tot_Girls Tot_TchM Tot_TchF",
        {"'01001', 2, 10, 11, 0, 1", "'01001', 2, 5, NULL, 1, 2", "'01002', 4, 3, 3, 0, 1", "'02001', 1, 4, 4, 0, 1",
         "'77001', 1, 9, 9, 0, 1"});
    rebuild();
    EXPECT_THAT(all_of("Tavo2kR_Vilppf"), ElementsAre("01 2008-09 010001 2 15 11 1 3", "01 2010-11 010001 2 15 11 1 3",
                                                      "01 2011-12 010001 3 17 12 2 5"));
    // The summary does not ask for a cluster: type 4 of village 01002 is the 1 under PPA in block
    // 01, and type 1 of 02001 the 1 under BAL in block 02.
    EXPECT_THAT(summary("BAL ANG{,_ENR_B,_ENR_G,_TCH_M,_TCH_F} IND PPA"),
                ElementsAre("01 - 2 15 11 1 3 - 1", "02 1 - - - - - - -"));
}

TEST_P(VillageTables, EachSummaryColumnComesFromItsOwnSource) {
    // The tables with twenty columns get 1 to 20 in order, so results listed in the matching order
    // must count up in the same way.
    const auto counting = runtime::join(runtime::names("{1..20}"));
    add("Vilinst", "VilCode {PRI,UPRI,PUP,PUPSCH,PUPSEC,SEC,SHSEC,UPHSEC,UPSEC,HSEC}_{REC,UREC}",
        {"'01001', " + counting});
    // A second village of the same block makes the first column 1 + 100 = 101. The columns that it
    // leaves null must not wipe out what the first village gave.
    add("Vilinst", "VilCode PRI_REC", {"'01002', 100"});
    // The row of CodeId 1 repeats the figures of CodeId 2, so taking both would double every
    // column.
    add("Population", "BvhCode CodeId {Tot,SC,ST,OBC,GEN}{610,1113}{B,G}",
        {"'0100101', 2, " + counting, "'0100102', 1, " + counting});
    add("Vilhhld", "VilCode HHld_YN ChRec_PR ChRc_UPR Tot_{BN,DB,DG,GN}{611,1214}",
        {"'01001', 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10", "'02001', 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1"});
    rebuild();
    // Block 01 adds up two villages: 3 habitations and a missing number make 3, and HAB_PR is 2 +
    // 1 = 3. A missing number counts as zero here.
    EXPECT_THAT(summary("VILLAGE HABITAT HAB_PR HAB_UPR"), ElementsAre("01 2 3 3 1", "02 1 1 1 0"));
    EXPECT_EQ(summary("{PR,UP,PUP,PUPHSEC,PUPSEC,SEC,SECHSEC,UPHSEC,UPSEC,HSEC}_{REC,UNREC}")[0],
              "01 101 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20");
    EXPECT_EQ(summary("{T,SC,ST,O,G}POP_{610,1113}_{B,G}")[0], "01 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20");
    // Source and result run through their columns in different orders. The source has both numbers
    // under each of BN, DB, DG and GN, while the result sets B beside G. So BN611 = 3 stands next
    // to GN611 = 9, then come 4 and 10, and DB611 = 5 stands next to DG611 = 7. The row of block
    // 02 has HHld_YN 2 and leaves its columns missing.
    EXPECT_THAT(summary("ENR_{P,UP}_UNREC {NEC,DOC}_{611,1214}{B,G}"),
                ElementsAre("01 1 2 3 9 4 10 5 7 6 8", "02 - - - - - - - - - -"));
    EXPECT_EQ(one("SELECT BlkCd, VILLAGE, HABITAT FROM Tavo2kR_Vilsummary WHERE Ac_Year = '2009-10'"), "01 1 0");
}

class HindiCard : public SampleTest {};
ON_BOTH_DATABASES(HindiCard);

TEST_P(HindiCard, ShowsTotalsRatiosAndCodes) {
    const auto its_row = " WHERE SchCode = '0100101' AND Ac_Year = '2010-11'";
    // These parts are set to zero and not left as the sample has them, since a missing part would
    // empty its total.
    run("UPDATE Tavo2k_EnrCentXam SET " +
        runtime::join(runtime::names("C{1..8}{_Tot,C,T,O}{B,G} Appear7{B,G} Appear5G"), ", ", "{0} = 0") + its_row);
    // Boys come to 1212 + 10 = 1,222 and girls to 12 + 5 = 17, together 1,239. With the 1 + 3 = 4
    // teachers set below, that gives 309.75 pupils a teacher, and a girls' share of 17 / 1239,
    // which is 1.37 percent.
    run("UPDATE Tavo2k_EnrCentXam SET C1_TotB = 1212, C3_TotB = 10, C3_TotG = 12, C8_TotG = 5, Appear5B = 8, "
        "TPassed5B = 7" +
        std::string(its_row));
    run("UPDATE Tavo2k_Master SET TchPosn = 1, ParaPosn = 3, BookBank = 9, ClCode = 'none'" + std::string(its_row));

    const auto card = retrieve("dw_rpt_schrepcrdhindi", {"0100101", year});
    ASSERT_EQ(card->page_count(), 1);
    // The columns are read by index, so one that is added or moved shifts the names behind it,
    // even if the total number stays right.
    const auto& columns = card->columns();
    ASSERT_EQ(columns.size(), 309);
    EXPECT_THAT((Lines{columns[63], columns[67], columns[137], columns[227], columns[291], columns[308]}),
                ElementsAre("totcomp", "c1_totb", "c1_rep_b", "enrol5b", "pnchname", "c8_new_g"));
    // A share of nothing is a dash, not a zero. Appear5B gives 7 / 8 = 87.50, while the three
    // zeros beside it give dashes, and so do the girls among no pupils of scheduled castes. "No
    // reponse" is matched letter by letter, as the card prints it.
    EXPECT_THAT(text_lines(card->page(0)),
                IsSupersetOf(std::vector<testing::Matcher<std::string>>{
                    StartsWith("कक्षा 3|22|10|12|0|"), StartsWith("योग|1,239|1,222|17|0|"), HasSubstr("|No reponse|"),
                    EndsWith("|87.50|-|-|-"), "प्रति शिक्षक विद्यार्थी|309.75", "बालिकाओं का प्रतिशत|1.37",
                    "अनुसूचित जाति में बालिकाओं का प्रतिशत|-", StartsWith("कक्षा दोहराने वाले विद्यार्थियों का प्रतिशत|")}));

    // The staff's headings stand under a rule and a caption of their own, apart from the grants above them.
    const auto page = card->page(0);
    // The vertical place of the first mark with exactly this text, or -1 where the page has none.
    const auto at = [&](const std::string& text) {
        const auto mark = std::ranges::find(page, text, &report::Mark::text);
        return mark == page.end() ? -1 : mark->shape.at.y;
    };
    const int headings = at("स्वीकृत"), grants = at("सामग्री अनुदान (प्राप्त, व्यय)");
    EXPECT_EQ(at("कर्मचारी"), headings);
    // The headings must stand at least 72 + 24 = 96 units lower than the line of the grants.
    EXPECT_GE(headings - grants, 72 + 72 / 3);
    // One level rule is enough. It has to lie lower than the top of the grants' line, and may
    // touch the top of the headings but not pass it.
    EXPECT_TRUE(std::ranges::any_of(page, [&](const report::Mark& mark) {
        return mark.shape.is_rule && mark.shape.at.height == 0 && mark.shape.at.y > grants &&
               mark.shape.at.y <= headings;
    }));

    // With Tavo2k_Disability empty the card has no row at all, though the school itself is still
    // there.
    run("DELETE FROM Tavo2k_Disability");
    EXPECT_EQ(retrieve("dw_rpt_schrepcrdhindi", {"0100101", year})->row_count(), 0);
}

TEST_P(HindiCard, EveryCodeAndOneBeyondStandsBesideItsCaption) {
    const Lines yes_no{"Yes", "No", "No response"};
    // Each entry holds a column, its caption, the codes and their texts. A text is found by the
    // index of its code, so the two lists must stay equally long.
    const std::tuple<const char*, const char*, std::vector<int>, Lines> columns[] = {
        {"RurUrb", "ग्रामीण / शहरी", {1, 2, 9}, {"Rural", "Urban", "No response"}},
        {"SchCat",
         "श्रेणी",
         {1, 2, 3, 4, 5, 9},
         {"Primary only", "Primary with upper primary", "Primary with upper primary & sec./H.Sec", "Upper primary only",
          "Upper primary with sec./H.Sec", "No Response"}},
        {"SchType", "विद्यालय का प्रकार", {1, 2, 3, 9}, {"Boys only", "Girls only", "Co-educational", "No response"}},
        {"SchMgt",
         "प्रबंधन",
         {1, 2, 3, 4, 5, 6, 9},
         {"Department of education", "Tribal welfare department", "Local body", "Private aided", "Private unaided",
          "Others", "No response"}},
        {"PPSection", "पूर्व-प्राथमिक अनुभाग", {1, 2, 9}, yes_no},
        {"SchResi", "आवासीय विद्यालय", {1, 2, 9}, yes_no},
        {"ShiftSch", "पाली विद्यालय", {1, 2, 9}, yes_no},
        {"ToiletC", "साझा शौचालय", {1, 2, 9}, yes_no},
        {"ElectricYN", "बिजली", {1, 2, 9}, yes_no},
        {"MedCheck", "स्वास्थ्य जाँच", {1, 2, 9}, yes_no},
        {"RampsYn", "रैंप", {1, 2, 9}, yes_no},
        {"ToiletG", "बालिका शौचालय", {1, 2, 9}, yes_no},
        {"PGround", "खेल का मैदान", {1, 2, 9}, yes_no},
        {"BookBank", "बुक बैंक", {1, 2, 9}, {"Yes", "No", "No reponse"}},
        {"ResiType",
         "आवासीय प्रकार",
         {1, 2, 3, 4, 9},
         {"Ashram (Govt.)", "Non-ashram (Govt.)", "Private", "Others", "No response"}},
        {"BldType", "भवन का प्रकार", {9}, {"NR"}},
        {"BldStatus",
         "भवन की स्थिति",
         {1, 2, 3, 4, 5, 9},
         {"Private", "Rented", "Government", "Government school in a rent free building", "No building",
          "No response"}},
        {"BoundWall",
         "चारदीवारी",
         {1, 2, 3, 4, 5, 6, 9},
         {"Pucca", "Pucca but broken", "Barbed wire fencing", "Hedges", "No boundary wall", "Others", "No response"}},
        {"MedInstr1", "शिक्षण माध्यम 1", {99}, {"No response"}},
    };
    // Round by round each column takes its next code, and after its last one a code that it does not list.
    for (std::size_t round = 0; round <= 7; ++round) {
        Lines settings, expected;
        for (const auto& [column, caption, codes, texts] : columns) {
            const bool beyond = round >= codes.size();
            // The other lists do not contain 7, so it serves as the unlisted code for all columns
            // but MedInstr1, which takes 19. Such a code must appear on the card as the bare
            // number.
            const int code = beyond ? (column == std::string("MedInstr1") ? 19 : 7) : codes[round];
            settings.push_back(fmt::format("{} = {}", column, code));
            expected.push_back(fmt::format("{}|{}", caption, beyond ? std::to_string(code) : texts[round]));
        }
        run("UPDATE Tavo2k_Master SET " + runtime::join(settings) +
            " WHERE SchCode = '0100101' AND Ac_Year = '2010-11'");
        Lines beside;  // each text with the one after it in its line
        for (const auto& line : text_lines(retrieve("dw_rpt_schrepcrdhindi", {"0100101", year})->page(0))) {
            const auto texts = runtime::split(line, '|');
            // A line a|b|c gives a|b and b|c. The check below compares whole pairs, so the right
            // text beside a wrong caption does not pass.
            for (std::size_t i = 0; i + 1 < texts.size(); ++i) beside.push_back(texts[i] + "|" + texts[i + 1]);
        }
        for (const auto& pair : expected) EXPECT_THAT(beside, Contains(pair)) << "round " << round;
    }
}

TEST_P(HindiCard, EachAnswerStandsBesideItsCaption) {
    // Every answer that has no codes, each a number of its own.
    const std::pair<const char*, const char*> answers[] = {{"DistHQ", "मुख्यालय से दूरी"},
                                                           {"DistCRC", "संकुल केंद्र से दूरी"},
                                                           {"YearEstd", "स्थापना वर्ष"},
                                                           {"LowClass", "न्यूनतम कक्षा"},
                                                           {"HighClass", "उच्चतम कक्षा"},
                                                           {"PPStudent", "पूर्व-प्राथमिक विद्यार्थी"},
                                                           {"PPTeacher", "पूर्व-प्राथमिक शिक्षक"},
                                                           {"WorkDays", "शिक्षण दिवस"},
                                                           {"NoInspect", "निरीक्षण"},
                                                           {"ClRooms", "कक्षा-कक्ष"},
                                                           {"OthRoom", "अन्य कक्ष"},
                                                           {"ClGood", "अच्छी दशा के कक्ष"},
                                                           {"Verandah", "बरामदा"},
                                                           {"NumBBoard", "श्यामपट"},
                                                           {"TotComp", "कंप्यूटर"},
                                                           {"NumBkInLib", "पुस्तकालय में पुस्तकें"}};
    Lines settings, expected;
    // The values run from 101 to 116. Each goes into both lists before it rises, which keeps
    // column and caption in step; two swapped answers would show as two wrong pairs.
    for (int value = 101; const auto& [column, caption] : answers) {
        settings.push_back(fmt::format("{} = {}", column, value));
        expected.push_back(fmt::format("{}|{}", caption, value++));
    }
    // These nine figures are set apart from the list because most of them stand two to a caption.
    // What is expected of them is added further down.
    run("UPDATE Tavo2k_Master SET " + runtime::join(settings) +
        ", Conti_R = 201, Conti_E = 202, TLM_R = 203, TLM_E = 204, TchSanct = 205, TchPosn = 206, ParaPosn = 207, "
        "NTSanct = 208, NTPosn = 209 WHERE SchCode = '0100101' AND Ac_Year = '2010-11'");
    // And the names that identify the school, each of its own.
    const auto its = [](const char* column) {
        return fmt::format("(SELECT {} FROM Tavo2k_Master WHERE SchCode = '0100101' AND Ac_Year = '2010-11')", column);
    };
    run("UPDATE Tavo2k_School SET SchName = 'Ekta' WHERE SchCode = '0100101'");
    run("UPDATE Tavo2k_Block SET BlkName = 'Pahar' WHERE BlkCd = " + its("BlkCd"));
    run("UPDATE Tavo2k_Cluster SET Cl_Name = 'Jharna' WHERE Cl_Code = " + its("ClCode"));
    run("UPDATE Tavo2k_Panchayat SET PnchName = 'Nadi' WHERE PnchCd = " + its("PnchCd"));
    run("UPDATE Tavo2k_Village SET VilName = 'Gaon' WHERE VilCode = (SELECT VilCode FROM Tavo2k_School WHERE SchCode = "
        "'0100101')");
    expected.insert(expected.end(), {"विद्यालय कोड|0100101", "विद्यालय का नाम|Ekta", "विकासखंड|Pahar", "संकुल|Jharna",
                                     "ग्राम|Gaon", "पंचायत|Nadi"});
    const auto lines = text_lines(retrieve("dw_rpt_schrepcrdhindi", {"0100101", year})->page(0));
    Lines beside;  // each text with the one after it in its line, and with the two after it
    for (const auto& line : lines) {
        const auto texts = runtime::split(line, '|');
        for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
            beside.push_back(texts[i] + "|" + texts[i + 1]);
            // Captions with two figures need three texts, such as the one followed by 201 and 202.
            // A pair would say nothing about the place of the second figure.
            if (i + 2 < texts.size()) beside.push_back(texts[i] + "|" + texts[i + 1] + "|" + texts[i + 2]);
        }
    }
    expected.insert(expected.end(), {"आकस्मिक अनुदान (प्राप्त, व्यय)|201|202", "सामग्री अनुदान (प्राप्त, व्यय)|203|204",
                                     "शिक्षक|205|206", "पैरा-शिक्षक|207", "गैर-शिक्षण कर्मचारी|208|209"});
    for (const auto& pair : expected) EXPECT_THAT(beside, Contains(pair));
}

TEST_P(HindiCard, EveryFigureStandsUnderItsGroupAndSex) {
    // Pupils are 1000 times the group (all, scheduled castes, scheduled tribes, backward classes), 10 times the class
    // and the sex; incentives 100 times the kind, 10 times the group and the sex. New pupils are the class for boys and
    // twice it for girls; of the repeaters 40 are boys and 60 girls.
    const Lines stems{"_Tot", "C", "T", "O"}, kinds{"Text", "Station", "Uniform", "Attend"};
    const Lines groups{"सभी", "अनु. जाति", "अनु. जनजाति", "अ. पि. वर्ग"}, sexes{"बालक", "बालिका"};
    Lines settings;
    // Class 3, scheduled castes, girls gives C3CG = 2032, and Uniform_TB is 300 + 30 + 1 = 331.
    // The first group is written _Tot among the pupils but A among the incentives, hence the two
    // sets of letters.
    for (int group = 1; group <= 4; ++group)
        for (int sex = 1; sex <= 2; ++sex) {
            for (int grade = 1; grade <= 8; ++grade)
                settings.push_back(fmt::format("C{}{}{} = {}", grade, stems[group - 1], sex == 1 ? "B" : "G",
                                               1000 * group + 10 * grade + sex));
            for (int kind = 1; kind <= 4; ++kind)
                settings.push_back(fmt::format("{}_{}{} = {}", kinds[kind - 1], "ACTO"[group - 1], sex == 1 ? "B" : "G",
                                               100 * kind + 10 * group + sex));
        }
    const auto its_row = std::string(" WHERE SchCode = '0100101' AND Ac_Year = '2010-11'");
    // Writes all the parts again, which also brings back a column that an earlier round has set to
    // null.
    const auto fill = [&] {
        run("UPDATE Tavo2k_EnrCentXam SET " + runtime::join(settings) + its_row);
        run("UPDATE Tavo2k_EnrolAge2 SET " +
            runtime::join(runtime::names("{1..8}"), ", ", "C{0}_New_B = {0}, C{0}_New_G = 2 * {0}") +
            ", Tot_Rep_B = 40, Tot_Rep_G = 60" + its_row);
        run("UPDATE Tavo2k_Master SET TchPosn = 2, ParaPosn = 3" + its_row);
    };
    fill();
    const auto page = retrieve("dw_rpt_schrepcrdhindi", {"0100101", year})->page(0);

    for (int grade = 1; grade <= 8; ++grade) {
        const auto row = fmt::format("कक्षा {}", grade);
        for (int group = 1; group <= 4; ++group)
            for (int sex = 1; sex <= 2; ++sex)
                EXPECT_EQ(under(page, {row}, {groups[group - 1], sexes[sex - 1]}),
                          std::to_string(1000 * group + 10 * grade + sex))
                    << row << " / " << groups[group - 1] << " / " << sexes[sex - 1];
        // Only the first group makes up the total of a class: class 3 has 1031 + 1032 = 2,063.
        EXPECT_EQ(under(page, {row}, {"योग"}), thousands(2000 + 20 * grade + 3)) << row;
    }
    // Each pair of columns has a rule down its left, beside its title and the boys' heading below it, and a rule
    // across the whole card below that heading.
    const int card_left =
        std::ranges::min(page | std::views::transform([](const auto& mark) { return mark.shape.at.x; }));
    int pairs = 0;
    for (const auto& boys : page) {
        if (boys.text != sexes[0]) continue;
        ++pairs;
        const auto& at = boys.shape.at;
        // The rule must lie exactly at the foot of the heading and reach at least to its right
        // end.
        EXPECT_TRUE(std::ranges::any_of(page,
                                        [&](const report::Mark& rule) {
                                            const auto& line = rule.shape.at;
                                            return rule.shape.is_rule && line.height == 0 &&
                                                   line.y == at.y + at.height && line.x == card_left &&
                                                   line.x + line.width >= at.x + at.width;
                                        }))
            << "below the pair at " << at.x << ", " << at.y;
        // The upright rule may stand up to 14 units left of the heading. It has to begin at least
        // one heading's height above it, beside the title, and run down to its foot.
        EXPECT_TRUE(std::ranges::any_of(page,
                                        [&](const report::Mark& rule) {
                                            const auto& line = rule.shape.at;
                                            return rule.shape.is_rule && line.width == 0 && line.x >= at.x - 14 &&
                                                   line.x <= at.x && line.y <= at.y - at.height &&
                                                   line.y + line.height >= at.y + at.height;
                                        }))
            << "the pair at " << at.x << ", " << at.y;
    }
    // Without this count the loop would also pass on a page where no heading is found. There must
    // be 13.
    EXPECT_EQ(pairs, 7 + 4 + 2);
    const Lines captions{"पाठ्यपुस्तकें", "लेखन सामग्री", "गणवेश", "उपस्थिति छात्रवृत्ति"};
    // The classes and the kinds of incentive stand in their order.
    const auto y_of = [&](const std::string& text) {
        const auto mark = std::ranges::find(page, text, &report::Mark::text);
        return mark == page.end() ? -1 : mark->shape.at.y;
    };
    std::vector<int> places;
    for (int grade = 1; grade <= 8; ++grade) places.push_back(y_of(fmt::format("कक्षा {}", grade)));
    for (const auto& caption : captions) places.push_back(y_of(caption));
    // A text that is not found has the place -1, which either comes first or breaks the order. So
    // this also shows that all twelve are on the page.
    EXPECT_TRUE(std::ranges::is_sorted(places) && places.front() > 0);
    for (int kind = 1; kind <= 4; ++kind)
        for (int group = 1; group <= 4; ++group)
            for (int sex = 1; sex <= 2; ++sex)
                EXPECT_EQ(under(page, {captions[kind - 1]}, {groups[group - 1], sexes[sex - 1]}),
                          std::to_string(100 * kind + 10 * group + sex))
                    << captions[kind - 1] << " / " << groups[group - 1] << " / " << sexes[sex - 1];

    // A total that lacks one of its parts stays empty, and so does a share of it, but nothing else: each round leaves
    // out one part and names what goes empty. A total stands under its headings, a share under the school's, and
    // each that is not empty holds what all its parts give: a group's pupils of a sex add up over the eight classes to
    // 8000 times the group, 360 and 8 times the sex, and all of them to 16,744; the new pupils to 36 boys and 72 girls.
    std::vector<std::tuple<std::string, Lines, Lines, std::string, const char*>> cells;
    // A cell has its name, its row, its headings, its value when whole and its text when empty:
    // nothing for a total, a dash for a share.
    for (int grade = 1; grade <= 8; ++grade)
        cells.emplace_back(fmt::format("class {}", grade), Lines{fmt::format("कक्षा {}", grade)}, Lines{"योग"},
                           thousands(2003 + 20 * grade), "");
    cells.emplace_back("all", Lines{"योग"}, Lines{"योग"}, "16,744", "");
    // The key and a letter for the sex make the names by which the rounds refer to these cells,
    // such as "c b" or "all g".
    for (const auto& [key, group, boys, girls] : {std::tuple{"all", "सभी", "8,368", "8,376"},
                                                  {"c", "अनु. जाति", "16,368", "16,376"},
                                                  {"t", "अनु. जनजाति", "24,368", "24,376"},
                                                  {"o", "अ. पि. वर्ग", "32,368", "32,376"},
                                                  {"rep", "कक्षा दोहराने वाले", "40", "60"},
                                                  {"new", "नव प्रवेशी", "36", "72"}})
        for (int sex = 0; sex < 2; ++sex)
            cells.emplace_back(fmt::format("{} {}", key, "bg"[sex]), Lines{"योग"}, Lines{group, sexes[sex]},
                               sex == 0 ? boys : girls, "");
    // Of 16,744 pupils, with 5 teachers: 32,744 of scheduled castes, 16,376 of them girls; 48,744 of scheduled tribes,
    // 24,376 of them girls; 8,376 girls in all; 100 repeaters.
    for (const auto& [key, caption, share] : {std::tuple{"per teacher", "प्रति शिक्षक विद्यार्थी", "3348.80"},
                                              {"c share", "अनुसूचित जाति का प्रतिशत", "195.56"},
                                              {"t share", "अनुसूचित जनजाति का प्रतिशत", "291.11"},
                                              {"girls", "बालिकाओं का प्रतिशत", "50.02"},
                                              {"c girls", "अनुसूचित जाति में बालिकाओं का प्रतिशत", "50.01"},
                                              {"t girls", "अनुसूचित जनजाति में बालिकाओं का प्रतिशत", "50.01"},
                                              {"rep share", "कक्षा दोहराने वाले विद्यार्थियों का प्रतिशत", "0.60"}})
        cells.emplace_back(key, Lines{caption}, Lines{"विद्यालय"}, share, "-");
    // Without a class total, all the pupils are missing too, and so is every share of them.
    const Lines of_all_pupils{"all", "per teacher", "c share", "t share", "girls", "rep share"};
    // Each round names the cells that only its own column empties. C7OB touches a single total,
    // because no share among the cells is taken of that group.
    const std::tuple<const char*, const char*, Lines> rounds[] = {
        {"EnrCentXam", "C3_TotG", {"class 3", "all g"}},
        {"EnrCentXam", "C4_TotB", {"class 4", "all b"}},
        {"EnrCentXam", "C5CB", {"c b", "c share", "c girls"}},
        {"EnrCentXam", "C6TG", {"t g", "t share", "t girls"}},
        {"EnrCentXam", "C7OB", {"o b"}},
        {"EnrolAge2", "C2_New_G", {"new g"}},
        {"EnrolAge2", "Tot_Rep_B", {"rep b", "rep share"}},
        {"Master", "ParaPosn", {"per teacher"}},
    };
    for (const auto& [table, column, emptied] : rounds) {
        // Every round starts from complete figures, so that only its own column is missing.
        fill();
        run(fmt::format("UPDATE Tavo2k_{} SET {} = NULL", table, column) + its_row);
        const auto card = retrieve("dw_rpt_schrepcrdhindi", {"0100101", year})->page(0);
        // C3_TotG and C4_TotB contain _Tot and empty the cells of of_all_pupils as well. Tot_Rep_B
        // begins with Tot, without the underscore before it, and so is not taken for one of them.
        const bool of_pupils = std::string(column).find("_Tot") != std::string::npos;
        // All 8 + 1 + 12 + 7 = 28 cells are compared in every round, so one that goes empty
        // without being named fails just like one that wrongly stays full.
        for (const auto& [name, row, headings, whole, blank] : cells) {
            const bool empty =
                std::ranges::count(emptied, name) || (of_pupils && std::ranges::count(of_all_pupils, name));
            EXPECT_EQ(under(card, row, headings), empty ? blank : whole) << column << " missing: " << name;
        }
    }
}

TEST_P(HindiCard, EachShareStandsBesideItsCaption) {
    // 100 pupils, 30 of them girls; 5 of scheduled castes, 2 of them girls; 8 of scheduled tribes, 6 of them girls.
    const auto its_row = std::string(" WHERE SchCode = '0100101' AND Ac_Year = '2010-11'");
    // In the test above both girls' shares of the scheduled groups come to 50.01 and could change
    // places unnoticed. Here they are 2 / 5 = 40.00 and 6 / 8 = 75.00. The zeros come first, so
    // that no class leaves a total missing.
    run("UPDATE Tavo2k_EnrCentXam SET " + runtime::join(runtime::names("C{1..8}{_Tot,C,T,O}{B,G}"), ", ", "{0} = 0") +
        its_row);
    run("UPDATE Tavo2k_EnrCentXam SET C1_TotB = 70, C1_TotG = 30, C1CB = 3, C1CG = 2, C2TB = 2, C2TG = 6" + its_row);
    // The 100 pupils and 1 + 3 = 4 teachers give 25.00.
    run("UPDATE Tavo2k_Master SET TchPosn = 1, ParaPosn = 3" + its_row);
    EXPECT_THAT(text_lines(retrieve("dw_rpt_schrepcrdhindi", {"0100101", year})->page(0)),
                IsSupersetOf({"प्रति शिक्षक विद्यार्थी|25.00", "अनुसूचित जाति का प्रतिशत|5.00", "अनुसूचित जनजाति का प्रतिशत|8.00",
                              "बालिकाओं का प्रतिशत|30.00", "अनुसूचित जाति में बालिकाओं का प्रतिशत|40.00",
                              "अनुसूचित जनजाति में बालिकाओं का प्रतिशत|75.00"}));
}

}  // namespace
