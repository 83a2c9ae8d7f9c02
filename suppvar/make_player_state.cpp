// Writes w_ole.bin, the state from which the media window restores its player. The build runs it.

#include <fstream>

#include "platform/runtime/compound_file.h"

namespace {

using runtime::bytes_of;

// Puts a two-byte type number in front of the value's own bytes.
std::string typed(std::uint16_t type, const std::string& value) {
    return bytes_of(type) + value;
}

std::string integer(std::int32_t value) {
    return typed(3, bytes_of(value));
}

std::string real(double value) {
    return typed(5, bytes_of(value));
}

// True is written as -1, which sets all sixteen bits.
std::string boolean(bool value) {
    return typed(11, bytes_of<std::int16_t>(value ? -1 : 0));
}

// The length counts bytes and includes the closing zero: "full" gives 2 * 4 + 2 = 10. Each char is
// widened by itself, so only ASCII text comes out right.
std::string text(std::string_view ascii) {
    auto bytes = bytes_of<std::uint32_t>(2 * ascii.size() + 2);
    for (const char c : ascii) bytes += bytes_of<char16_t>(c);
    return typed(8, bytes + bytes_of(u'\0'));
}

std::string player_state() {
    // Length 0 and no closing zero, unlike text(""), which writes length 2 and the zero.
    const auto no_text = typed(8, bytes_of<std::uint32_t>(0));
    const auto extent = bytes_of<std::int32_t>(6482) + bytes_of<std::int32_t>(6350);  // in hundredths of a millimetre
    auto state = bytes_of<std::uint32_t>(0x300);
    // The values carry no names, so their order is all that identifies them.
    for (const auto& value :
         {no_text,       real(1.0),      integer(0),     real(0.0),     text(""),      integer(1),
          boolean(true), integer(0),     boolean(true),  text(""),      integer(50),   boolean(false),
          text("full"),  boolean(false), boolean(false), boolean(true), boolean(true), boolean(false),
          text(""),      text(""),       text(""),       text(""),      boolean(false)})
        state += value;
    // The extent comes last and has no type numbers.
    return state + extent;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::ofstream out(argv[1], std::ios::binary);
    out << runtime::write_compound_file({runtime::media_player_class, player_state()});
    // Flushing first brings out late write errors. A file that could not be opened also ends here
    // with 1.
    return out.flush() ? 0 : 1;
}
