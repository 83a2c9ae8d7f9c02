/*
 * Tests the window `w_ole` and the saved state from which its control is made. One test has an
 * independent reader open that state, one plays a sound file through the window, and one damages
 * the state and expects the window not to open. The state is a library entry shared through the
 * registry, so a test that replaces it affects later ones unless it is put back.
 */
#include "platform/desktop/ole_control.h"
#include "platform/runtime/compound_file.h"
#include "tests/support/desktop_test.h"

// Qt's video window and the sound server's client both leak, under stacks that no suppression singles out.
extern "C" int __lsan_is_turned_off() {
    // LeakSanitizer asks this function by name; 1 turns its check off for the whole program, not
    // just for these tests.
    return 1;
}

namespace {

class MediaWindow : public DesktopTest {
protected:
    // Puts the entry back as it was before the test; `state` is still alive while this body runs.
    ~MediaWindow() override { runtime::define("w_ole.bin", desktop::LibraryEntry{state}); }

    const std::string state = runtime::require<desktop::LibraryEntry>("w_ole.bin", "entry").bytes;
};
ON_SQLITE(MediaWindow);

TEST_P(MediaWindow, AnIndependentReaderOpensTheSavedState) {
    ASSERT_EQ(state.size(), 2564);
    // The compound file begins after four leading bytes, which leaves 2560.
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
    // The length 8036 is 36 bytes of header after this field plus 8000 of sound. 0x10001 packs two
    // fields of 1, for plain samples and one channel; 0x80001 packs 1 byte a sample and 8 bits. In
    // this format 0x80 is silence.
    report::save_bytes("RIFF" + bytes_of(8036) + "WAVEfmt " + bytes_of(16) + bytes_of(0x10001) + bytes_of(8000) +
                           bytes_of(8000) + bytes_of(0x80001) + "data" + bytes_of(8000) + std::string(8000, '\x80'),
                       file("bell.wav"));
    desktop::open("w_ole");
    auto& w = window("w_ole");
    EXPECT_THAT(w.control<desktop::OleControl>("ole_1").events(), SizeIs(45));
    EXPECT_EQ(w.control<QSlider>("volume").value(), 50);

    with_file(file("bell.wav"), [&] { click(w, "open"); });
    auto& position = w.control<QSlider>("position");
    // The slider's range becomes the length in milliseconds: 8000 bytes at 8000 a second make
    // 1000. The click without a position then hits the slider's centre, near 500.
    EXPECT_TRUE(QTest::qWaitFor([&] { return position.maximum() == 1000; }, 60'000)) << text_of(w, "status");
    QTest::mouseClick(&position, Qt::LeftButton);
    const int middle = position.value();
    EXPECT_NEAR(middle, 500, 20);
    click(w, "play");
    EXPECT_TRUE(QTest::qWaitFor([&] { return position.value() > middle; }, 60'000)) << text_of(w, "status");
}

TEST_P(MediaWindow, ADamagedStateFailsItsCreation) {
    // Offsets count within the compound file, so the four leading bytes are added.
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
        // The failed opening must not leave a half-made window that can be found.
        EXPECT_FALSE(desktop::find_window("w_ole"));
    }
}

}  // namespace
