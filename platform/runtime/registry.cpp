/*
 * Keeps one table for the whole process, from lower-cased names to type-erased objects. Libraries
 * fill it as they are loaded, and the typed templates in the header search it. The query helpers
 * find their connection through the same table, so tran_orcl must be defined before they run.
 */
#include "platform/runtime/registry.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <set>

namespace runtime {
namespace {

struct Entry {
    std::string name;
    std::any object;
};

/// Never destroyed: at exit, the libraries whose code the objects hold may already have shut down.
std::map<std::string, Entry>& entries() {
    static auto* all = new std::map<std::string, Entry>;
    return *all;
}

std::filesystem::path library_folder() {
    Dl_info this_library{};
    // Asks the loader which file holds this very function, so the folder does not depend on the
    // working directory.
    dladdr(reinterpret_cast<void*>(&library_folder), &this_library);
    return std::filesystem::absolute(this_library.dli_fname).parent_path();
}

}  // namespace

void define_any(std::string_view name, std::any object) {
    // The key ignores case while the entry keeps the spelling; defining a name again replaces both
    // spelling and object.
    entries()[lower(name)] = {std::string(name), std::move(object)};
}

const std::any* find_any(std::string_view name) {
    const auto found = entries().find(lower(name));
    return found == entries().end() ? nullptr : &found->second.object;
}

Names names_of(const std::type_info& type) {
    Names names;
    for (const auto& [key, entry] : entries())
        if (entry.object.type() == type) names.push_back(entry.name);
    return names;
}

std::vector<sql::Row> rows_of(std::string select, const sql::Row& values) {
    auto rows = tran_orcl().rows(std::move(select), values);
    if (!rows) throw Error(tran_orcl().SQLErrText);
    return std::move(*rows);
}

Names items_of(std::string select, const sql::Row& values) {
    Names items;
    for (const auto& row : rows_of(std::move(select), values)) {
        auto& item = items.emplace_back(row.front().text());
        // Columns 7 and Oil become "7 - Oil"; a row needs at least one column.
        for (const auto& value : std::span(row).subspan(1)) item += " - " + value.text();
    }
    return items;
}

void load_library(const std::string& name) {
    static std::set<std::string> loaded;
    if (loaded.contains(name)) return;

    // RTLD_NOW makes a missing symbol fail here instead of at some later call.
    void* library = dlopen((library_folder() / ("lib" + name + ".so")).c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry_point = library ? dlsym(library, "tavo_define_objects") : nullptr;
    if (!entry_point) throw Error(fmt::format("The library \"{}\" cannot be loaded: {}", name, dlerror()));
    reinterpret_cast<decltype(&tavo_define_objects)>(entry_point)();
    // Recorded only after the definitions succeed, so a failed load can be tried again.
    loaded.insert(name);
}

}  // namespace runtime
