#pragma once

#include <filesystem>

#include "platform/report/report.h"

/// A file is written whole or not at all: on any failure these throw, and an earlier file of the name stays intact.
/// A name that is, or links to, a device or a pipe is refused, since the new file would take its place.
namespace report {

enum class FileType { pdf, psr, csv, xlsx };

/// The type that the extension names, in either case; throws for any other.
FileType file_type_of(const std::filesystem::path& file);

/// The pages as PDF or PSR, or the rows with their stored values as CSV or a spreadsheet.
void save(const Report& report, const std::filesystem::path& file, FileType type);
/// The pages of several documents, one after another.
void save_pdf(const std::vector<const Document*>& documents, const std::filesystem::path& file);
void save_bytes(std::string_view bytes, const std::filesystem::path& file);

std::unique_ptr<Document> load(const std::filesystem::path& file);

}  // namespace report
