#pragma once

#include <any>
#include <functional>
#include <stdexcept>

#include "platform/runtime/text.h"
#include "platform/sql/transaction.h"

/// The libraries never link one another. Each defines its functions, windows, menus and report definitions here when
/// it is loaded, and the others find them by name, without regard to case.
namespace runtime {

/// A failure whose text is meant for the user. It ends the event in which it is thrown.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Defines a name, or gives it a new meaning.
void define_any(std::string_view name, std::any object);
const std::any* find_any(std::string_view name);
/// The names of all objects of one type, as they were spelt when defined.
Names names_of(const std::type_info& type);

template <class Object>
void define(std::string_view name, Object object) {
    define_any(name, std::move(object));
}

/// Null unless the name stands for an object of this type.
template <class Object>
const Object* find(std::string_view name) {
    return std::any_cast<Object>(find_any(name));
}

/// `kind` is what to call the object when telling the user that it is missing.
template <class Object>
const Object& require(std::string_view name, std::string_view kind) {
    if (const auto* object = find<Object>(name)) return *object;
    throw Error("No library defines the " + std::string(kind) + " \"" + std::string(name) + "\".");
}

template <class Signature>
void define_function(std::string_view name, Signature* function) {
    define(name, std::function<Signature>(function));
}

template <class Signature, class... Arguments>
auto call(std::string_view name, Arguments&&... arguments) {
    return require<std::function<Signature>>(name, "function")(std::forward<Arguments>(arguments)...);
}

/// A global variable is defined as a pointer by whoever owns it.
template <class Type>
Type& global(std::string_view name) {
    return *require<Type*>(name, "global variable");
}

/// The connection that every library works on.
inline sql::Transaction& tran_orcl() {
    return global<sql::Transaction>("tran_orcl");
}

/// All the rows of a short query on that connection. Throws when it fails, so that no list is left half filled.
std::vector<sql::Row> rows_of(std::string select, const sql::Row& values = {});
/// The same as the items of a list: each row's columns joined by " - ".
Names items_of(std::string select, const sql::Row& values = {});

/// Loads a library from the program's library folder, once and for good, and has it define its objects.
void load_library(const std::string& name);

}  // namespace runtime

/// The one entry point of a loadable library.
extern "C" void tavo_define_objects();
