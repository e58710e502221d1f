#pragma once
// The application's profile: the profile functions of the application
// object on the full path of its INI file, usable before any application
// object exists. Values read are cut at 4095 bytes (the profile read
// buffer of 4096) and end at the first zero, so a null entry reads the
// first key name; binary values are letter-pair text, two characters per
// byte.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

namespace plat {

class AppProfile {
public:
    // path: the full program path of the INI file.
    explicit AppProfile(CString path) : path_(std::move(path)) {}

    const CString& Path() const { return path_; }

    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr) const;
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) const;
    // A null entry deletes the section, a null value the entry.
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) const;
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value) const;
    // FALSE, with data emptied, when the value is missing or empty. A text
    // of odd length loses its last character.
    BOOL GetProfileBinary(LPCSTR section, LPCSTR entry, std::vector<BYTE>& data) const;
    BOOL WriteProfileBinary(LPCSTR section, LPCSTR entry, const void* data, UINT bytes) const;

private:
    CString path_;
};

}  // namespace plat
