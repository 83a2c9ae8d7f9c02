#include "platform/runtime/paths.h"

#include <cstdlib>

#include "platform/runtime/registry.h"
#include "platform/runtime/user.h"

namespace runtime {

std::filesystem::path local_path(std::string_view fixed_path) {
    if (fixed_path.size() >= 2 && fixed_path[1] == ':') fixed_path.remove_prefix(2);
    const char* home = std::getenv("HOME");
    std::filesystem::path path = home ? home : ".";
    for (const auto& folder : split(fixed_path, '\\'))
        if (!folder.empty()) path /= folder;
    return path;
}

void make_folder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw Error("Cannot create the folder " + folder.string() + ": " + error.message());
}

void refuse_to_replace(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    // A file is written beside its name and then put in its place, which would do away with a device or a pipe.
    std::error_code missing;
    using enum fs::file_type;
    if (const auto type = fs::status(file, missing).type();
        type == character || type == block || type == fifo || type == socket)
        throw Error("Cannot write " + file.string() + ": it is a device or a pipe, not a file.");
    if (!find<sql::Transaction*>("tran_orcl")) return;
    const auto database = std::filesystem::canonical(tran_orcl().ServerName, missing);
    if (missing) return;
    for (const auto& suffix : names("{,-journal,-wal,-shm}"))
        if (std::filesystem::equivalent(file, database.string() + suffix, missing))
            throw Error("Cannot write " + file.string() + ": it is the open database.");
}

bool may_write(const std::string& title, const std::filesystem::path& file) {
    refuse_to_replace(file);
    std::error_code ignored;
    return !std::filesystem::exists(file, ignored) ||
           question_box(title, file.string() + " already exists. Replace it?", Answer::no);
}

std::string safe_file_name(std::string_view text) {
    constexpr std::size_t most_bytes = 200;
    auto length = std::min(text.size(), most_bytes);
    const auto inside_a_character = [&] { return length < text.size() && (text[length] & 0xC0) == 0x80; };
    while (length > 0 && inside_a_character()) --length;

    std::string name(text.substr(0, length));
    for (char& c : name)
        if (static_cast<unsigned char>(c) < ' ' || std::string_view(R"(/\:*?"<>|)").find(c) != name.npos) c = '_';
    if (name.starts_with('.')) name.front() = '_';
    return name;
}

}  // namespace runtime
