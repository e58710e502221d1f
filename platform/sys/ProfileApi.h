#pragma once
// The Win32 private-profile functions over IniFileCache, with the results
// the program was written against:
//   - a null section lists the section names, a null key the keys of the
//     section: each name ended by a zero, the list by a second zero, in
//     file order; GetPrivateProfileSection lists the section's lines;
//   - a value is read trimmed, without one pair of surrounding quotes; a
//     missing one reads as the default without its trailing blanks;
//   - a result that fills the buffer is cut and returns size - 1 (a list:
//     size - 2, the last name cut and ended by two zeros), so a caller
//     that grows its buffer until the result is shorter ends;
//   - a missing file reads as an empty one (last error
//     ERROR_FILE_NOT_FOUND); a write creates it when its folder exists;
//   - a null value deletes the key, a null key the section; a section,
//     key or value that the file could not hold as given (a line break, a
//     key with "=", see IniDocument::IsStorable*) is refused with
//     ERROR_INVALID_PARAMETER and the file left alone.
// Integers: GetPrivateProfileInt gives the default for a missing or empty
// value; otherwise blanks, a sign and decimal digits (hexadecimal after
// "0x"), stopping at the first other character, computed modulo 2^32: "abc"
// gives 0, "12ab" 12, "-2147483648" the smallest int.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                              DWORD size, LPCSTR file);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file);
DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file);
DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
// lines: zero-separated lines ended by a second zero; null deletes the
// section.
BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR file);

namespace plat {

// The values of the section's keys in key order, each as
// GetPrivateProfileString reads it (a key that repeats: its first line),
// from one read of the file; empty for a missing file or section.
std::vector<std::string> GetProfileSectionValues(std::string_view section, LPCSTR file);

}  // namespace plat
