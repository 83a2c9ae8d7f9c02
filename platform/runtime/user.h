#pragma once

#include <string>

/// What code without widgets can show to the user and ask of them.
namespace runtime {

enum class Answer { yes = 1, no = 2 };

struct Box {
    std::string title;
    std::string text;
    bool is_question = false;
    Answer preselected = Answer::yes;
    bool is_error = false;
};

/// Whoever is in front of the program: a desktop, a terminal or a test. The newest one alive gets the boxes.
class User {
public:
    User();
    virtual ~User();
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    virtual Answer show(const Box& box) = 0;
    virtual void set_busy(bool /*busy*/) {}

private:
    User* earlier_;
};

void message_box(const std::string& title, const std::string& text);
void error_box(const std::string& title, const std::string& text);
/// True for Yes.
bool question_box(const std::string& title, const std::string& text, Answer preselected);

/// Shows the busy pointer for as long as any one of these lives.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

/// Carries a window's argument to it as it opens, and its result back as it closes.
struct Message {
    std::string StringParm;
    double DoubleParm = 0;
    long ReturnValue = 0;
};

Message& message();

}  // namespace runtime
