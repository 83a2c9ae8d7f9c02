#pragma once

#include <functional>
#include <string>
#include <string_view>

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
    /// Long work is under way, at the step that `text` tells of, or that it shows itself when that is empty.
    virtual void show_progress(const std::string& /*text*/) {}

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

/// Long work calls this at each of its steps, counted from 0, of which there are `count`. At most ten times a second
/// the user is shown the step in hand: by the newest Progress alive, or else as "<unit> <number> of <count>".
void step(std::string_view unit, int number, int count);

/// Shows the steps of long work in a way of its own, for as long as it lives.
class Progress {
public:
    using Show = std::function<void(int number, int count)>;
    explicit Progress(Show show);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

private:
    Show show_;
    Progress* earlier_;
    friend void step(std::string_view unit, int number, int count);
};

/// Carries a window's argument to it as it opens, and its result back as it closes.
struct Message {
    std::string StringParm;
    double DoubleParm = 0;
    long ReturnValue = 0;
};

Message& message();

}  // namespace runtime
