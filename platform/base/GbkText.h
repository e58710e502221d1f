#pragma once
// GBK (CP936, as glibc's "GBK") is the program's text encoding in memory;
// UTF-8 is used only at the edges: drawing, titles, clipboard, input and
// file names on disk. Conversions are thread safe and never fail.

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// 0x81..0xFE: the first byte of a double-byte character.
bool IsGbkLeadByte(unsigned char c);
// 0x40..0xFE except 0x7F: a byte that can follow a lead byte.
bool IsGbkTrailByte(unsigned char c);
// Bytes taken by the character starting at pos (pos < text.size()): 2 for a
// lead byte followed by a trail byte, otherwise 1. A lead byte without a
// valid trail stands alone, so it never swallows the ASCII byte after it.
std::size_t GbkCharLength(std::string_view text, std::size_t pos);

// GBK to UTF-8. Undecodable input becomes U+FFFD: one per unmapped
// double-byte code (lead byte and a trail byte >= 0x80), one per other
// undecodable byte; an ASCII byte is never swallowed.
std::string GbkToUtf8(std::string_view gbk);
// UTF-8 to GBK. Characters that GBK lacks and invalid UTF-8 bytes are
// dropped.
std::string Utf8ToGbk(std::string_view utf8);

// File names: a reversible mapping between GBK names and UTF-8 names on
// disk, so FileNameToGbk(GbkToFileName(x)) == x for every byte string x and
// GbkToFileName(FileNameToGbk(n)) == n for every byte string n.
//
// Both directions apply one rule, with the roles of the encodings swapped.
// The input is read left to right as tokens:
//   escape:    '%' and two upper-case hex digits naming byte 0x25 or a byte
//              >= 0x80, provided that byte, written raw into the output,
//              is read there as a raw byte again (by this same rule,
//              against the rest of the output);
//   character: an ASCII byte other than '%', or a character both
//              encodings hold that converts there and back to the same
//              bytes;
//   raw byte:  any other byte, including a '%' that starts no escape.
// A character is converted, an escape becomes its byte, a raw byte becomes
// "%XX" (upper-case hex). So invalid GBK bytes and '%' become "%XX" on
// disk, and on disk characters outside GBK and invalid UTF-8 bytes become
// "%XX" of their bytes in GBK. A GBK name that already looks escaped names
// raw disk bytes: GBK "%FF" is the disk byte 0xFF, but in GBK "%E4%B8%AD"
// the first '%' is raw ("%25" on disk), since E4 B8 AD on disk would read
// back as a character.
std::string GbkToFileName(std::string_view gbk);
std::string FileNameToGbk(std::string_view utf8Name);

}  // namespace plat
