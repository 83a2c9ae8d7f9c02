/*
 * Checks the distribution reports and the window that hosts a media control. The report tests
 * compare page text with seeded schools. The window tests work on the control's stored state, a
 * library entry that is read by an independent parser, used to play a sound, and damaged in
 * several ways to see that the window refuses to open. That entry is shared by the whole process,
 * so the fixture puts the first bytes back after each test.
 */
#include "platform/desktop/ole_control.h"
#include "platform/runtime/compound_file.h"
#include "tests/support/desktop_test.h"

namespace {

class Distribution : public DatabaseTest {
protected:
    /// The lines of the page below its header.
    Lines body(const char* name, const Lines& arguments) {
        auto page = retrieve(name, arguments)->page(0);
        std::erase_if(page, [](const auto& mark) { return mark.shape.at.y < 641; });
        return text_lines(page);
    }
};
ON_BOTH_DATABASES(Distribution);

TEST_P(Distribution, CountsFunctioningSchoolsByAnswerAndBlock) {
    add_blocks();
    add("VarSettings", "Var_Id Var_Lbl", {"'eqp1', 'Shed'", "'EQP3', 'Kits'"});
    // The schools 0200104, whose status is NULL, and 7700101, whose block does not exist, must not
    // appear in a row.
    add("Master", "SchCode SchStatus SchMgt RurUrb SchCat Eqp1 Eqp3",
        {"'0100101', 0, 1, 1, 1, 'Yes', '2'", "'0100102', 0, 10, 2, 7, 'Yes', '2'",
         "'0200101', 0, NULL, NULL, 12, 'Yes', '2'", "'0200102', 0, 1, 2, 9, '', '2'",
         "'0200103', 0, 1, 1, NULL, NULL, '2'", "'0200104', NULL, 1, 1, 1, 'Yes', '2'",
         "'7700101', 0, 1, 1, 1, 'Yes', '2'"});

    EXPECT_THAT(body("dw_rpt_schwith_bldvar1_d_2k6", {year, "", ""}),
                ElementsAre("Shed|Value :", "East|0|0|0|0|0|1|0|2", "Total|0|0|0|0|0|1|0|2", "Shed|Value :|Yes",
                            "East|0|0|0|0|0|0|1|1", "West|1|0|0|0|0|0|1|2", "Total|1|0|0|0|0|0|2|3",
                            "Total of All|1|0|0|0|0|1|2|5"));
    // The stored id 'EQP3' and the column Eqp3 differ in case and still match. Management 1 with
    // rural code 1 leaves one school in each block.
    EXPECT_THAT(body("dw_rpt_schwith_bldvar3_d_2k6", {year, "1", "1"}),
                ElementsAre("Kits|2", "East|0|0|0|0|0|0|0|1", "West|1|0|0|0|0|0|0|1", "Total|1|0|0|0|0|0|0|2",
                            "Total of All|1|0|0|0|0|0|0|2"));
    EXPECT_THAT(text_lines(retrieve("dw_rpt_schwith_bldvar1_num_d_2k6", {year, "1", "2"})->page(0)),
                Contains("Management|Department of education|Rural / Urban :|Urban Area"));
    EXPECT_THAT(body("dw_rpt_schwith_bldvar2_d_2k6", {year, "", ""}), IsEmpty()) << "the variable has no caption";
}

TEST_P(Distribution, StoredReportsStandUnderTheirCategories) {
    run("INSERT INTO Tavo2k_Supreports (Rep_Code, Rep_Cat, Rep_Title) VALUES (1, 1, 'a'), (1, 7, 'b'), (2, 1, 'c')");
    EXPECT_THAT(text_lines(retrieve("dw_supreports", {})->page(0)),
                ElementsAre("School Particulars Variables", "1|a", "7", "1|b", "School Particulars Variables", "2|c"));
}

class MediaWindow : public DesktopTest {
protected:
    // A test may have replaced the entry with damaged bytes. The member is still alive in the
    // destructor's body, so it can serve as the source here.
    ~MediaWindow() override { runtime::define("w_ole.bin", desktop::LibraryEntry{state}); }

    const std::string state = runtime::require<desktop::LibraryEntry>("w_ole.bin", "entry").bytes;
};
ON_SQLITE(MediaWindow);

TEST_P(MediaWindow, AnIndependentReaderOpensTheSavedState) {
    // Four bytes stand before the compound file, which itself takes 2560 bytes: a header and four
    // sectors of 512 each.
    ASSERT_EQ(state.size(), 2564);
    report::save_bytes(state.substr(4), file("state"));
    const auto read =
        Program("/usr/bin/python3",
                {"-c",
                 "import olefile, sys; f = olefile.OleFileIO(sys.argv[1], olefile.DEFECT_POTENTIAL)\n"
                 "s = f.openstream('Contents').read(); print(f.root.clsid, f.listdir(), len(s), s[-8:].hex())",
                 file("state")})
            .finish();
    EXPECT_EQ(read.out, "6BF52A52-394A-11D3-B153-00C04F79FAA6 [['Contents']] 162 52190000ce180000\n") << read.err;
}

TEST_P(MediaWindow, RestoresAPlayerThatOpensAFile) {
    // A second of silence, in mono at 8000 bytes a second.
    using runtime::bytes_of;
    // The RIFF size is 4 for "WAVE", 24 for the format chunk, 8 for the data header and 8000
    // samples, together 8036. Two 16-bit fields share one number: 0x10001 is PCM with one channel,
    // 0x80001 one byte per frame at 8 bits. Silence in unsigned 8-bit sound is 0x80.
    report::save_bytes("RIFF" + bytes_of(8036) + "WAVEfmt " + bytes_of(16) + bytes_of(0x10001) + bytes_of(8000) +
                           bytes_of(8000) + bytes_of(0x80001) + "data" + bytes_of(8000) + std::string(8000, '\x80'),
                       file("bell.wav"));
    desktop::open("w_ole");
    auto& w = window("w_ole");
    EXPECT_THAT(w.control<desktop::OleControl>("ole_1").events(), SizeIs(45));
    EXPECT_EQ(w.control<QSlider>("volume").value(), 50);

    with_file(file("bell.wav"), [&] { click(w, "open"); });
    const auto& position = w.control<QSlider>("position");
    // Loading is asynchronous, so play is clicked only once the slider has its range. The wait
    // keeps the event loop running.
    EXPECT_TRUE(QTest::qWaitFor([&] { return position.maximum() == 1000; }, 60'000)) << text_of(w, "status");
    click(w, "play");
    EXPECT_TRUE(QTest::qWaitFor([&] { return position.value() > 0; }, 60'000)) << text_of(w, "status");
}

TEST_P(MediaWindow, ADamagedStateFailsItsCreation) {
    // Offsets count from the start of the compound file, hence the added 4. Each call changes one
    // byte in a fresh copy.
    const auto with = [&](std::size_t at, char byte) { return std::string(state).replace(4 + at, 1, 1, byte); };
    const std::pair<const char*, std::string> damaged[] = {
        {"cut short", state.substr(0, 2000)},
        {"a chain that runs in a circle", with(1536, 0)},
        {"a chain that leaves the file", with(1536, 100)},
        {"a stream longer than its chain", with(1024 + 128 + 121, 9)},
        {"an unknown class", with(1024 + 80, 0)},
        {"an unknown type of value", with(2048 + 4, 77)},
    };
    for (const auto& [what, bytes] : damaged) {
        runtime::define("w_ole.bin", desktop::LibraryEntry{bytes});
        EXPECT_THROW(desktop::open("w_ole"), runtime::Error) << what;
        // A failed creation must not leave a half-built window registered under its name.
        EXPECT_FALSE(desktop::find_window("w_ole"));
    }
}

}  // namespace
