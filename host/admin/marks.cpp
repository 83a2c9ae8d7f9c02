#include "host/admin/marks.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <span>
#include <string>
#include <system_error>

namespace admin {
namespace {

/// A spill goes into as many files, by the next bits of the fingerprint each time.
constexpr int bits_per_split = 6;
constexpr std::size_t parts_per_split = 1 << bits_per_split;

std::size_t part_of(const Mark& mark, int depth) {
    return (mark.print.first >> (64 - bits_per_split * (depth + 1))) & (parts_per_split - 1);
}

/// The folder named is the one to give room to, or to change for another by TMPDIR.
[[noreturn]] void fail(const std::string& folder, const char* doing) {
    throw std::system_error(errno, std::generic_category(),
                            fmt::format("a temporary file of the checks in {} {}", folder, doing));
}

/// Sorts the marks by fingerprint, and keeps only the first two of each: a third would tell nothing more.
void sort_and_thin(std::vector<Mark>& marks) {
    std::ranges::sort(marks);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (kept < 2 || marks[kept - 2].print != marks[i].print) marks[kept++] = marks[i];
    marks.resize(kept);
}

using Repeat = std::optional<std::pair<int, int>>;

/// Of two repeats, the one whose second line comes first.
Repeat earlier(Repeat one, Repeat other) {
    return !one || (other && other->second < one->second) ? other : one;
}

/// The first repeat among sorted and thinned marks.
Repeat first_repeat_in(const std::vector<Mark>& marks) {
    Repeat first;
    for (std::size_t i = 1; i < marks.size(); ++i)
        if (marks[i].print == marks[i - 1].print && (i == 1 || marks[i - 2].print != marks[i].print))
            first = earlier(first, std::pair{marks[i - 1].line, marks[i].line});
    return first;
}

}  // namespace

class Marks::Spilled {
public:
    Spilled() {
        const char* folder = std::getenv("TMPDIR");
        folder_ = folder && *folder ? folder : "/tmp";
        fd_ = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ < 0) {  // a file system without unnamed files
            auto name = folder_ + "/tavo-marks-XXXXXX";
            fd_ = ::mkostemp(name.data(), O_CLOEXEC);
            if (fd_ >= 0) ::unlink(name.c_str());
        }
        if (fd_ < 0) fail(folder_, "could not be made");
    }
    Spilled(Spilled&& other) noexcept
        : folder_(std::move(other.folder_)), fd_(std::exchange(other.fd_, -1)), count_(other.count_) {}
    Spilled& operator=(Spilled&&) = delete;
    ~Spilled() {
        if (fd_ >= 0) ::close(fd_);
    }

    std::size_t count() const { return count_; }

    void append(std::span<const Mark> marks) {
        const auto* bytes = reinterpret_cast<const char*>(marks.data());
        auto at = static_cast<off_t>(count_ * sizeof(Mark));
        for (std::size_t left = marks.size_bytes(); left > 0;) {
            const auto written = ::pwrite(fd_, bytes, left, at);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) fail(folder_, "could not be written");
            bytes += written, left -= written, at += written;
        }
        count_ += marks.size();
    }

    /// The marks from `from` on, at most `most` of them.
    std::vector<Mark> read(std::size_t from, std::size_t most) const {
        std::vector<Mark> marks(std::min(most, count_ - std::min(from, count_)));
        auto* bytes = reinterpret_cast<char*>(marks.data());
        auto at = static_cast<off_t>(from * sizeof(Mark));
        for (std::size_t left = marks.size() * sizeof(Mark); left > 0;) {
            const auto got = ::pread(fd_, bytes, left, at);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) fail(folder_, "could not be read");
            bytes += got, left -= got, at += got;
        }
        return marks;
    }

    /// The first repeat of the marks in this file. Those that would not fit in memory are split by their fingerprints'
    /// next bits into files that do.
    Repeat first_repeat(std::size_t in_memory, int depth) const {
        if (count_ <= in_memory || bits_per_split * (depth + 1) > 64) {
            auto marks = read(0, count_);
            sort_and_thin(marks);
            return first_repeat_in(marks);
        }
        std::vector<Spilled> parts(parts_per_split);
        for (std::size_t from = 0; from < count_; from += in_memory) {
            auto marks = read(from, in_memory);
            sort_and_thin(marks);
            write_into(parts, marks, depth);
        }
        Repeat first;
        for (const auto& part : parts) first = earlier(first, part.first_repeat(in_memory, depth + 1));
        return first;
    }

    /// Appends sorted marks to the parts that their fingerprints choose at this depth, each part's marks at one go.
    static void write_into(std::vector<Spilled>& parts, const std::vector<Mark>& marks, int depth) {
        for (auto begin = marks.begin(); begin != marks.end();) {
            const auto part = part_of(*begin, depth);
            const auto end =
                std::find_if(begin, marks.end(), [&](const Mark& mark) { return part_of(mark, depth) != part; });
            parts[part].append(std::span(begin, end));
            begin = end;
        }
    }

private:
    std::string folder_;
    int fd_ = -1;
    std::size_t count_ = 0;
};

Marks::Marks(std::size_t in_memory) : in_memory_(std::max<std::size_t>(in_memory, 2)) {}
Marks::Marks(Marks&&) noexcept = default;
Marks& Marks::operator=(Marks&&) noexcept = default;
Marks::~Marks() = default;

void Marks::push_back(const Mark& mark) {
    marks_.push_back(mark);
    if (marks_.size() >= in_memory_) spill();
}

void Marks::spill() {
    sort_and_thin(marks_);
    if (parts_.empty()) parts_.resize(parts_per_split);
    Spilled::write_into(parts_, marks_, 0);
    marks_.clear();
}

Repeat Marks::first_repeat() {
    if (parts_.empty()) {
        sort_and_thin(marks_);
        return first_repeat_in(marks_);
    }
    if (!marks_.empty()) spill();
    Repeat first;
    for (const auto& part : parts_) first = earlier(first, part.first_repeat(in_memory_, 1));
    return first;
}

}  // namespace admin
