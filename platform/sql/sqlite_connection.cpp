#include "platform/sql/sqlite_connection.h"

#include <fmt/format.h>
#include <unistd.h>

namespace sql {
namespace {

namespace fs = std::filesystem;

bool writable(const fs::path& path) {
    return eaccess(path.c_str(), W_OK) == 0;
}

bool has_contents(const fs::path& file) {
    std::error_code missing;
    return fs::file_size(file, missing) > 0 && !missing;
}

fs::file_time_type written_at(const fs::path& file) {
    std::error_code ignored;
    return fs::last_write_time(file, ignored);
}

std::string uri(const fs::path& file, const char* option) {
    std::string escaped;
    for (const char c : file.string())
        escaped += c == '%' || c == '?' || c == '#' ? fmt::format("%{:X}", int{c}) : std::string(1, c);
    return fmt::format("file://{}?{}=1", escaped, option);
}

/// The usual file system, except that it creates no log. One that a reader made would shut the owner out.
const char* readers_file_system() {
    static auto* const usual = sqlite3_vfs_find(nullptr);
    static auto readers = *usual;
    [[maybe_unused]] static const int registered = [] {
        readers.zName = "readers";
        readers.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* granted) {
            return usual->xOpen(usual, name, file, flags & SQLITE_OPEN_WAL ? flags & ~SQLITE_OPEN_CREATE : flags,
                                granted);
        };
        return sqlite3_vfs_register(&readers, /*makeDflt=*/0);
    }();
    return readers.zName;
}

}  // namespace

SqliteConnection::SqliteConnection(const fs::path& file, bool create)
    : file_(file), may_write_(!has_contents(file) || (writable(file) && writable(file.parent_path()))) {
    // Keeping statistics takes a lock around every allocation. Only the first call, before any use, has an effect.
    [[maybe_unused]] static const int without_statistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    if (may_write_) {
        open(file, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
        if (create) run("PRAGMA page_size = 16384");
        leave_wal_mode();
    } else {
        open_for_reader();
    }
    // A commit is the removal of the journal, which only EXTRA makes sure of.
    run("PRAGMA synchronous = EXTRA; PRAGMA temp_store = MEMORY; PRAGMA cache_size = -65536");
    if (!unlocked_since_) run("PRAGMA mmap_size = 2000000000");
}

void SqliteConnection::open(const std::string& name, int flags, const char* file_system) {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(name.c_str(), &opened, flags | SQLITE_OPEN_NOMUTEX, file_system);
    database_.reset(opened);
    if (result != SQLITE_OK) throw_failure();
    sqlite3_busy_timeout(handle(), lock_patience.count());
    run("SELECT 1 FROM sqlite_schema LIMIT 1");  // the first read tells a database from any other file
}

void SqliteConnection::leave_wal_mode() const {
    // The mode changes only while no other connection has the file open, and fails at once otherwise; such a file
    // stays in WAL mode until the next opening, and is closed whenever it is idle.
    sqlite3_busy_timeout(handle(), 0);
    sqlite3_exec(handle(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(handle(), lock_patience.count());
}

void SqliteConnection::open_for_reader() {
    constexpr int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    const auto before = written_at(file_);
    try {
        open(uri(file_, "readonly_shm"), flags, readers_file_system());
    } catch (const Failure&) {
        // A file in WAL mode that nobody has open is whole without its log, but has no locks to offer.
        if (sqlite3_errcode(handle()) == SQLITE_CANTOPEN && unfinished_write()) throw_unfinished();
        if (sqlite3_errcode(handle()) != SQLITE_CANTOPEN) throw;
        unlocked_since_ = before;
        open(uri(file_, "immutable"), flags);
    }
}

void SqliteConnection::run(const std::string& statements) const {
    if (sqlite3_exec(handle(), statements.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) throw_failure();
}

void SqliteConnection::throw_failure() const {
    require_unchanged();
    const int code = sqlite3_errcode(handle());
    if (const int why = sqlite3_extended_errcode(handle());
        why == SQLITE_READONLY_ROLLBACK || why == SQLITE_READONLY_RECOVERY)
        throw_unfinished();
    std::string words = sqlite3_errmsg(handle());
    if (code == SQLITE_READONLY && !may_write_)
        throw Failure(denied, fmt::format("A right is missing: this user may not write to the database's file or to "
                                          "its folder. ({})",
                                          words));
    if (code == SQLITE_BUSY) throw Failure(unavailable, held_by_another(words));
    switch (code) {
        // Only the statement's own fault is a refusal, after which others may well succeed.
        case SQLITE_ERROR:
        case SQLITE_CONSTRAINT:
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
        case SQLITE_TOOBIG: throw Failure(refused, words);
        // A full disk or a failed write may leave the unfinished change beside the file.
        case SQLITE_FULL:
        case SQLITE_IOERR:
            if (!undo_failed_write())
                words +=
                    ". The change that failed could not be undone, and lies unfinished beside the database's "
                    "file: the next user who may write to the file and to its folder undoes it on opening the "
                    "database with Tavo or tavo-admin; until then a user who may only read the file cannot open it";
            [[fallthrough]];
        // The rest is the database's: an interrupt, no memory, a disk error, a damaged or full file, a lock.
        default: throw Failure(unavailable, words);
    }
}

bool SqliteConnection::undo_failed_write() const {
    // Once no transaction is left, a journal with contents is either the one that SQLite left, which any read plays
    // back, or another program's, which a read leaves alone.
    if (!may_write_ || in_transaction() || !has_contents(file_.string() + "-journal")) return true;
    return sqlite3_exec(handle(), "SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteConnection::unfinished_write() const {
    return has_contents(file_.string() + "-journal") || has_contents(file_.string() + "-wal");
}

void SqliteConnection::throw_unfinished() const {
    throw Failure(denied, fmt::format("Beside the database's file lies a change that was never finished or never put "
                                      "into the file, as when a program was stopped while it saved. Only a user who "
                                      "may write to the file and to its folder can undo it or put it in, by opening "
                                      "the database once with Tavo or tavo-admin; until then this user cannot read "
                                      "it. ({})",
                                      sqlite3_errmsg(handle())));
}

bool SqliteConnection::may_stay_open() const {
    // Another program can change the mode at any time, and a reader must then open the file in another way.
    const auto stop_at_wal = [](void*, int, char** mode, char**) -> int { return mode[0] == std::string_view("wal"); };
    return may_write_ && sqlite3_exec(handle(), "PRAGMA journal_mode", stop_at_wal, nullptr, nullptr) == SQLITE_OK;
}

void SqliteConnection::require_unchanged() const {
    if (unlocked_since_ && unlocked_since_ != written_at(file_))
        throw Failure(unavailable, "The database was changed while it was being read. Try again.");
}

}  // namespace sql
