/*
 * Puts existence tests, growing buffers and typed values around the Windows profile calls. The
 * string readers build on one another, from IniGetString through IniReadString down to
 * IniReadLongString, and IniReadInt rests on IniReadIntEx in the same way. The bulk writer reads a
 * section's lines, changes them in memory and writes the section back once. Records pass through a
 * letter-pair text.
 */
#include "foundation/IniFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/ProfileFiles.h"
#include "platform/base/LetterPairCodec.h"
#include "platform/sys/ProfileApi.h"

namespace {

constexpr DWORD kIniFirstReadSize = 256;
// Room for the 4095 characters of a record's text.
constexpr DWORD kIniStructTextSize = 4096;

// The key names of a section (or the section names); FALSE when the file
// is missing or empty.
bool ReadIniNames(LPCTSTR section, LPCTSTR file, std::vector<CString>& names) {
    names.clear();
    // A missing file counts as size 0, so one test covers both failures.
    const ULONGLONG size = ProfileFileExists(file) ? ProfileFileSize(file) : 0;
    if (size == 0) return false;
    AppendProfileNames(section, file, size, names);
    return true;
}

// Reads into a buffer that grows until the result no longer fills it: a
// result of the buffer size less filled (1 for a value, 2 for a list) may
// have been cut. The buffer, the length read in length.
template <typename Read>
std::vector<char> ReadUntilItFits(DWORD filled, DWORD& length, Read read) {
    std::vector<char> buffer;
    // Starts at half because the loop doubles before each read: 256 first, then 512, 1024 and so
    // on.
    DWORD size = kIniFirstReadSize / 2;
    do {
        size *= 2;
        buffer.assign(size, '\0');
        // A value cut at 256 returns 255, and 255 + 1 == 256 asks for another round. A value of
        // exactly 255 characters also takes that round and then fits. A cut list returns 254,
        // hence filled is 2 there.
        length = read(buffer.data(), size);
    } while (length + filled == size);
    return buffer;
}

// The section's lines as the file holds them.
std::vector<std::string> ReadSectionLines(LPCTSTR section, LPCTSTR file) {
    DWORD length = 0;
    const std::vector<char> buffer = ReadUntilItFits(
        2, length, [&](LPSTR data, DWORD size) { return GetPrivateProfileSection(section, data, size, file); });
    std::vector<std::string> lines;
    // Each line ends in a zero byte and an empty line ends the list; the zero-filled buffer
    // supplies that end even when nothing was read.
    for (const char* p = buffer.data(); *p != '\0'; p += std::strlen(p) + 1) lines.emplace_back(p);
    return lines;
}

std::string IniLine(const std::pair<CString, CString>& entry) {
    return entry.first.str() + "=" + entry.second.str();
}

}  // namespace

BOOL IniReadSectionKeys(LPCTSTR section, std::vector<CString>& keys, LPCTSTR file) {
    return ReadIniNames(section, file, keys);
}

BOOL IniReadSectionValues(LPCTSTR section, std::vector<CString>& values, LPCTSTR file) {
    values.clear();
    if (!ProfileFileExists(file) || ProfileFileSize(file) == 0) return FALSE;
    // A null section succeeds with no values, unlike the key reader, which then lists section
    // names.
    if (section == nullptr) return TRUE;
    for (const std::string& value : plat::GetProfileSectionValues(section, file)) values.emplace_back(value);
    return TRUE;
}

CString IniReadLongString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPCTSTR file) {
    if (file == nullptr) return CString(defaultValue);
    DWORD length = 0;
    const std::vector<char> buffer = ReadUntilItFits(1, length, [&](LPSTR data, DWORD size) {
        return GetPrivateProfileString(section, key, defaultValue, data, size, file);
    });
    return CString(buffer.data(), static_cast<int>(length));
}

BOOL IniReadString(LPCTSTR section, LPCTSTR key, CString& value, LPCTSTR file) {
    if (!ProfileFileExists(file)) return FALSE;
    // Once the file exists, value is overwritten even for an absent key; with "" as the default,
    // absent and empty keys look the same.
    value = IniReadLongString(section, key, "", file);
    return !value.IsEmpty();
}

CString IniGetString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPCTSTR file) {
    CString value;
    return IniReadString(section, key, value, file) ? value : CString(defaultValue);
}

BOOL IniReadIntEx(LPCTSTR section, LPCTSTR key, int& value, LPCTSTR file) {
    if (!ProfileFileExists(file)) return FALSE;
    const int read = static_cast<int>(GetPrivateProfileInt(section, key, kIniAbsentInt, file));
    // The marker for an absent key is replaced by 0 so that it does not reach the caller as a
    // number.
    value = read == kIniAbsentInt ? 0 : read;
    return read != kIniAbsentInt;
}

int IniReadInt(LPCTSTR section, LPCTSTR key, int defaultValue, LPCTSTR file) {
    int value = 0;
    return IniReadIntEx(section, key, value, file) ? value : defaultValue;
}

BOOL IniWriteString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR file) {
    if (file == nullptr) return FALSE;
    WritePrivateProfileString(section, key, value, file);
    return TRUE;
}

BOOL IniWriteSectionValues(LPCTSTR section, const std::vector<std::pair<CString, CString>>& values, LPCTSTR file) {
    if (file == nullptr) return FALSE;
    // WritePrivateProfileSection replaces the whole section, so the lines to be kept must be read
    // first.
    std::vector<std::string> lines = ReadSectionLines(section, file);
    // One flag per pair, so that a pair is written once, either over an existing line or at the
    // end.
    std::vector<bool> placed(values.size(), false);
    for (std::string& line : lines) {
        const std::size_t equals = line.find('=');
        // Lines without "=" go back unchanged.
        if (equals == std::string::npos) continue;
        // Compared without spaces and without regard to case: the line "Key = 1" and the pair
        // ("key", "2") become "key=2".
        const CString key = CString(line.substr(0, equals)).Trim();
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (placed[i] || key.CompareNoCase(values[i].first) != 0) continue;
            line = IniLine(values[i]);
            placed[i] = true;
            break;
        }
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!placed[i]) lines.push_back(IniLine(values[i]));
    }
    std::string list;
    for (const std::string& line : lines) list.append(line).push_back('\0');
    // A second zero byte in a row ends the list for the profile call.
    list.push_back('\0');
    return WritePrivateProfileSection(section, list.c_str(), file);
}

BOOL IniWriteInt(LPCTSTR section, LPCTSTR key, int value, LPCTSTR file) {
    CString text;
    text.Format("%d", value);
    return IniWriteString(section, key, text, file);
}

int ReadIniStruct(LPCTSTR section, LPCTSTR key, void* record, int size, LPCTSTR file) {
    if (record == nullptr || size <= 0) return 0;
    std::memset(record, 0, static_cast<std::size_t>(size));
    char text[kIniStructTextSize] = {};
    // The call stops at 4095 characters, and at two a byte the largest record that reads back in
    // full has 2047 bytes.
    const DWORD length = GetPrivateProfileString(section, key, "", text, sizeof text, file);
    const std::string bytes = DecodeLetterPairText(std::string_view(text, length));
    // A shorter value leaves the rest of the record at zero; a longer one is cut at size, so the
    // copy stays inside the record.
    std::memcpy(record, bytes.data(), std::min(bytes.size(), static_cast<std::size_t>(size)));
    return static_cast<int>(length);
}

BOOL WriteIniStruct(LPCTSTR section, LPCTSTR key, const void* record, int size, LPCTSTR file) {
    if (record == nullptr || size < 0) return FALSE;
    return WritePrivateProfileString(section, key,
                                     EncodeLetterPairText(record, static_cast<std::size_t>(size)).c_str(), file);
}

BOOL IsInHexList(const std::vector<CString>& list, WORD value) {
    for (const CString& entry : list) {
        // "12A4F" matches 0x2A4F, as the higher bits are dropped. An entry that does not start
        // with a hexadecimal number reads as 0 and so matches the value 0.
        if (static_cast<WORD>(std::strtoul(entry, nullptr, 16)) == value) return TRUE;
    }
    return FALSE;
}
