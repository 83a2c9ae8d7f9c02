#pragma once

#include <filesystem>

namespace runtime {

/// Where a fixed path with a drive letter or backslashes lies here: under the user's home folder.
std::filesystem::path local_path(std::string_view fixed_path);

/// Creates a folder and those above it where they are missing. Throws when that fails.
void make_folder(const std::filesystem::path& folder);

/// Throws when the file is, or links to, what a saved file must not replace: the open database or one of the files
/// that go with it, or anything but a file, such as a device or a pipe.
void refuse_to_replace(const std::filesystem::path& file);

/// Whether the file may be written: it is new, or the user agrees to replace it. Throws for what it must not replace.
bool may_write(const std::string& title, const std::filesystem::path& file);

/// `text` as the name of a file that stays inside its folder, and is short enough to take a suffix.
std::string safe_file_name(std::string_view text);

}  // namespace runtime
