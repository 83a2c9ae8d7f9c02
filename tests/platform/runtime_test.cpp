#include "tests/support/desktop_test.h"

namespace {

using testing::ThrowsMessage;

TEST(Runtime, AMissingLibraryOrNameIsAnErrorThatNamesIt) {
    EXPECT_THAT([] { runtime::load_library("absent"); }, ThrowsMessage<runtime::Error>(HasSubstr("\"absent\"")));
    EXPECT_THAT([] { runtime::call<int()>("f_absent"); }, ThrowsMessage<runtime::Error>(HasSubstr("f_absent")));
    ScriptedUser user;
    desktop::run_event([] { desktop::open("w_absent"); });
    runtime::call<void()>("F_Test");
    EXPECT_THAT(user.take(), ElementsAre(HasSubstr("w_absent"), "hi|Hello world"));
}

TEST(Runtime, AFileNameStaysInsideItsFolder) {
    EXPECT_EQ(runtime::safe_file_name("../a\\b:c\n'विद्यालय'"), "_._a_b_c_'विद्यालय'");
    const auto cut = runtime::safe_file_name(runtime::join(Lines(100, "क"), ""));
    EXPECT_EQ(cut, runtime::join(Lines(66, "क"), ""));
}

TEST(Runtime, ARealQuestionBoxStartsOnItsPreselectedButton) {
    const desktop::DesktopUser user;
    for (const auto preselected : {runtime::Answer::yes, runtime::Answer::no}) {
        QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return); });
        EXPECT_EQ(runtime::question_box("title", "text", preselected), preselected == runtime::Answer::yes);
    }
}

TEST(Runtime, AFailedEventShowsItsTextUnderAnErrorIcon) {
    const desktop::DesktopUser user;
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        EXPECT_TRUE(box->icon() == QMessageBox::Critical && box->text() == "why");
        box->accept();
    });
    desktop::run_event([] { throw runtime::Error("why"); });
}

}  // namespace
