#include "foundation/IniFile.h"

#include <cstdlib>

#include "foundation/ProfileFiles.h"
#include "platform/sys/Profile.h"

namespace {

constexpr DWORD kIniFirstReadSize = 256;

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

BOOL IsInHexList(const std::vector<CString>& list, WORD value) {
    for (const CString& entry : list) {
        if (static_cast<WORD>(std::strtoul(entry, nullptr, 16)) == value) return TRUE;
    }
    return FALSE;
}
