/*
 * Passes boxes, the busy state and progress from code without widgets to whichever User is
 * current. User and Progress objects each form a chain through their constructors and destructors,
 * so they must be destroyed in the reverse order of their creation.
 */
#include "platform/runtime/user.h"

#include <fmt/format.h>

#include <chrono>
#include <utility>

#include "platform/runtime/registry.h"

namespace runtime {
namespace {

User* current_user = nullptr;
int busy_pointers = 0;
Progress* current_progress = nullptr;

Answer show(const Box& box) {
    // With nobody to show it to, a box becomes an exception, so a question is never answered by
    // default.
    if (!current_user) throw Error(box.title + ": " + box.text);
    return current_user->show(box);
}

}  // namespace

User::User() : earlier_(std::exchange(current_user, this)) {}

User::~User() {
    current_user = earlier_;
}

void message_box(const std::string& title, const std::string& text) {
    show({title, text});
}

void error_box(const std::string& title, const std::string& text) {
    show({.title = title, .text = text, .is_error = true});
}

bool question_box(const std::string& title, const std::string& text, Answer preselected) {
    return show({title, text, true, preselected}) == Answer::yes;
}

BusyPointer::BusyPointer() {
    // Only the outermost of nested pointers switches the state on, and the last to go switches it
    // off.
    if (busy_pointers++ == 0 && current_user) current_user->set_busy(true);
}

BusyPointer::~BusyPointer() {
    if (--busy_pointers == 0 && current_user) current_user->set_busy(false);
}

void step(std::string_view unit, int number, int count) {
    using clock = std::chrono::steady_clock;
    // Shared by all callers, so a step within 100 milliseconds of the last one shown is dropped,
    // even a final one.
    static clock::time_point last_shown;
    if (const auto now = clock::now(); now - last_shown >= std::chrono::milliseconds(100))
        last_shown = now;
    else
        return;
    if (current_progress) current_progress->show_(number, count);
    // An empty text signals that a Progress has shown the step; otherwise number 4 of 10 reads "5
    // of 10".
    const auto text = current_progress ? "" : fmt::format("{} {} of {}", unit, number + 1, count);
    if (current_user) current_user->show_progress(text);
}

Progress::Progress(Show show) : show_(std::move(show)), earlier_(std::exchange(current_progress, this)) {}

Progress::~Progress() {
    current_progress = earlier_;
}

Message& message() {
    static Message the_message;
    return the_message;
}

}  // namespace runtime
