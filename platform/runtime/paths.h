#pragma once

#include <filesystem>
#include <string_view>

namespace runtime {

/// Where a fixed path with a drive letter or backslashes lies here: under the user's home folder.
std::filesystem::path local_path(std::string_view fixed_path);

/// Creates a folder and those above it where they are missing. Throws when that fails.
void make_folder(const std::filesystem::path& folder);

/// Throws when the file is, or links to, what a saved file must not replace: the open database or one of the files
/// that go with it, or anything but a file, such as a device or a pipe.
void refuse_to_replace(const std::filesystem::path& file);

/// Writes the bytes under another name beside `file`, puts them on the disk and renames them to `file`, through a link
/// to the file it names. Throws on any failure, and leaves an earlier file of the name intact and nothing beside it.
void write_whole_file(const std::filesystem::path& file, std::string_view bytes);

/// Every operation that writes a file or a folder, or claims room on the disk, asks this first. True, with errno set to
/// ENOSPC, when a test has chosen it to fail; the caller then goes on as though the system had refused it.
bool write_fails_here();
/// For tests: the nth such operation from now on fails, and none when n is 0. TAVO_FAIL_FILE=n does the same for a
/// program from its start.
void fail_file_write(int nth);

/// Whether the file may be written: it is new, or the user agrees to replace it. Throws for what it must not replace.
bool may_write(const std::string& title, const std::filesystem::path& file);

/// `text` as the name of a file that stays inside its folder, and is short enough to take a suffix.
std::string safe_file_name(std::string_view text);

}  // namespace runtime
