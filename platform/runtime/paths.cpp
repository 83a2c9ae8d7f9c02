#include "platform/runtime/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <utility>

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

namespace {

namespace fs = std::filesystem;

int chosen_in_environment() {
    const std::string_view nth = std::getenv("TAVO_FAIL_FILE") ? std::getenv("TAVO_FAIL_FILE") : "";
    int value = 0;
    std::from_chars(nth.data(), nth.data() + nth.size(), value);
    return value;
}

/// How many operations remain until the one that fails; none fails while this is 0 or less.
std::atomic<int> until_failure = chosen_in_environment();

[[noreturn]] void cannot_write(const fs::path& file, int error) {
    throw Error("Cannot write " + file.string() + ": " + std::strerror(error));
}

/// A new file beside the target, which is removed unless it has been renamed to the target.
class Draft {
public:
    explicit Draft(const fs::path& target) : name_(target.string() + ".XXXXXX") {
        descriptor_ = write_fails_here() ? -1 : mkstemp(name_.data());
        if (descriptor_ < 0) cannot_write(target, errno);
    }
    ~Draft() {
        if (descriptor_ >= 0) close(descriptor_);
        if (!renamed_) unlink(name_.c_str());
    }
    Draft(const Draft&) = delete;
    Draft& operator=(const Draft&) = delete;

    /// The same as the system calls, each of which may also be made to fail.
    int set_mode(mode_t mode) const { return write_fails_here() ? -1 : fchmod(descriptor_, mode); }
    ssize_t write(std::string_view bytes) const {
        return write_fails_here() ? -1 : ::write(descriptor_, bytes.data(), bytes.size());
    }
    int sync() const { return write_fails_here() ? -1 : fsync(descriptor_); }
    int close_it() {
        const bool fails = write_fails_here();
        const int closed = close(std::exchange(descriptor_, -1));
        if (!fails) return closed;
        errno = ENOSPC;
        return -1;
    }
    int rename_to(const fs::path& target) {
        renamed_ = !write_fails_here() && rename(name_.c_str(), target.c_str()) == 0;
        return renamed_ ? 0 : -1;
    }

private:
    std::string name_;
    int descriptor_ = -1;
    bool renamed_ = false;
};

/// The mode that a new file would get, or that of the file it replaces.
mode_t mode_for(const fs::path& target) {
    if (struct stat existing{}; stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void write_whole_file(const fs::path& file, std::string_view bytes) {
    std::error_code ignored;
    auto target = fs::is_symlink(file, ignored) ? fs::weakly_canonical(file, ignored) : file;
    if (target.empty()) target = file;
    // Renaming would replace a file that the user may not change.
    if (access(target.c_str(), F_OK) == 0 && access(target.c_str(), W_OK) != 0) cannot_write(file, errno);

    Draft draft(target);
    if (draft.set_mode(mode_for(target)) != 0) cannot_write(file, errno);
    // A disk that fills up takes part of the bytes without complaint, and only the next write fails.
    while (!bytes.empty()) {
        const auto written = draft.write(bytes);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) cannot_write(file, written == 0 ? ENOSPC : errno);
        bytes.remove_prefix(written);
    }
    // Some file systems tell of a full disk only here.
    if (draft.sync() != 0 || draft.close_it() != 0 || draft.rename_to(target) != 0) cannot_write(file, errno);
}

bool write_fails_here() {
    if (until_failure <= 0 || --until_failure > 0) return false;
    errno = ENOSPC;
    return true;
}

void fail_file_write(int nth) {
    until_failure = nth;
}

void make_folder(const fs::path& folder) {
    std::error_code error;
    if (write_fails_here())
        error.assign(errno, std::generic_category());
    else
        fs::create_directories(folder, error);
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
