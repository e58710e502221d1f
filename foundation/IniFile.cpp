#include "foundation/IniFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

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
    const ULONGLONG size = ProfileFileExists(file) ? ProfileFileSize(file) : 0;
    if (size == 0) return false;
    AppendProfileNames(section, file, size, names);
    return true;
}

}  // namespace

BOOL IniReadSectionKeys(LPCTSTR section, std::vector<CString>& keys, LPCTSTR file) {
    return ReadIniNames(section, file, keys);
}

BOOL IniReadSectionValues(LPCTSTR section, std::vector<CString>& values, LPCTSTR file) {
    std::vector<CString> keys;
    values.clear();
    if (!ReadIniNames(section, file, keys)) return FALSE;
    for (const CString& key : keys) values.push_back(IniReadLongString(section, key, "", file));
    return TRUE;
}

CString IniReadLongString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPCTSTR file) {
    if (file == nullptr) return CString(defaultValue);
    std::vector<char> buffer;
    DWORD size = kIniFirstReadSize / 2;
    DWORD length = 0;
    // A value that fills the buffer may have been cut: read again with more room.
    do {
        size *= 2;
        buffer.assign(size, '\0');
        length = GetPrivateProfileString(section, key, defaultValue, buffer.data(), size, file);
    } while (length + 1 == size);
    return CString(buffer.data(), static_cast<int>(length));
}

BOOL IniReadString(LPCTSTR section, LPCTSTR key, CString& value, LPCTSTR file) {
    if (!ProfileFileExists(file)) return FALSE;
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

BOOL IniWriteInt(LPCTSTR section, LPCTSTR key, int value, LPCTSTR file) {
    CString text;
    text.Format("%d", value);
    return IniWriteString(section, key, text, file);
}

int ReadIniStruct(LPCTSTR section, LPCTSTR key, void* record, int size, LPCTSTR file) {
    if (record == nullptr || size <= 0) return 0;
    std::memset(record, 0, static_cast<std::size_t>(size));
    char text[kIniStructTextSize] = {};
    const DWORD length = GetPrivateProfileString(section, key, "", text, sizeof text, file);
    const std::string bytes = DecodeLetterPairText(std::string_view(text, length));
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
        if (static_cast<WORD>(std::strtoul(entry, nullptr, 16)) == value) return TRUE;
    }
    return FALSE;
}
