#include "platform/runtime/user.h"

#include <utility>

#include "platform/runtime/registry.h"

namespace runtime {
namespace {

User* current_user = nullptr;
int busy_pointers = 0;

Answer show(const Box& box) {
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
    if (busy_pointers++ == 0 && current_user) current_user->set_busy(true);
}

BusyPointer::~BusyPointer() {
    if (--busy_pointers == 0 && current_user) current_user->set_busy(false);
}

Message& message() {
    static Message the_message;
    return the_message;
}

}  // namespace runtime
