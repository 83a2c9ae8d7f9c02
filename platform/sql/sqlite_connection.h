#pragma once

#include <sqlite3.h>

#include <filesystem>

#include "platform/sql/driver.h"

namespace sql {

/// A database file while it is open. Whoever may not write to it makes no file beside it.
class SqliteConnection {
public:
    SqliteConnection(const std::filesystem::path& file, bool create);

    sqlite3* handle() const { return database_.get(); }
    bool in_transaction() const { return !sqlite3_get_autocommit(handle()); }
    void run(const std::string& statements) const;
    [[noreturn]] void throw_failure() const;

    /// Whether the connection is safe when idle. In WAL mode it is not: there it relies on POSIX locks all the time,
    /// and a process loses those when it closes any descriptor of the file, as a file dialog does.
    bool may_stay_open() const;

    /// Throws when the file is read without locks, and has been written to since it was opened.
    void require_unchanged() const;

private:
    void open(const std::string& name, int flags, const char* file_system = nullptr);
    void open_for_reader();
    /// Whoever may write takes the file out of WAL mode, in which other programs' readers leave files behind.
    void leave_wal_mode() const;
    /// Whether a journal or a log beside the file holds a write that only a writer can undo or finish.
    bool unfinished_write() const;
    /// Undoes in the file a write that failed on the disk, and returns whether nothing of it is left beside the file.
    /// Where a write to the file failed as SQLite made room in its cache, it drops the transaction but leaves the
    /// journal in place, to be played back at the connection's next read; closed before that, it would leave the file
    /// to whoever opens it next.
    bool undo_failed_write() const;
    [[noreturn]] void throw_unfinished() const;

    std::filesystem::path file_;
    bool may_write_;
    std::optional<std::filesystem::file_time_type> unlocked_since_;
    std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> database_{nullptr, sqlite3_close_v2};
};

}  // namespace sql
