#pragma once

#include <memory>
#include <string_view>

#include "platform/report/page.h"

/// The contents of a .PSR file: finished pages, which need neither a database nor their definition.
///
///     "TAVO-PSR"  version  landscape
///     count, shapes   each: is_rule x y width height points bold align wraps colour background
///     count, texts    each: length, bytes
///     count, pages    each: count, then a shape's and a text's number for every mark
///     checksum        CRC-32 of all before it, four bytes, the lowest first
///
/// Every other number takes seven bits a byte, the lowest first, with its sign in the very lowest bit.
namespace report {

std::string encode(const Document& document);

/// Throws when the bytes are not a whole, sound report of a known version.
std::unique_ptr<Document> decode(std::string_view bytes);

/// The bytes with their checksum appended.
std::string sealed(std::string bytes);

}  // namespace report
