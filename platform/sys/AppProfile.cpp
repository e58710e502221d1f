/*
 * Forwards profile reads and writes to the private-profile functions, on the one path given at
 * construction. Numbers and binary values are stored as text through WriteProfileString. Binary
 * values are also read back through GetProfileString, so its length limit and its stop at the
 * first zero apply to them too.
 */
#include "platform/sys/AppProfile.h"

#include <cstdio>

#include "platform/base/LetterPairCodec.h"
#include "platform/sys/ProfileApi.h"

namespace plat {

namespace {
constexpr DWORD kAppProfileReadBuffer = 4096;
}  // namespace

CString AppProfile::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) const {
    char value[kAppProfileReadBuffer];
    ::GetPrivateProfileString(section, entry, defaultValue != nullptr ? defaultValue : "", value,
                              kAppProfileReadBuffer, path_);
    // The text up to the first zero, as the framework's: of a list of names
    // (a null entry) only the first.
    return CString(value);
}

UINT AppProfile::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) const {
    return ::GetPrivateProfileInt(section, entry, defaultValue, path_);
}

BOOL AppProfile::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) const {
    return ::WritePrivateProfileString(section, entry, value, path_);
}

BOOL AppProfile::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) const {
    // Room for the longest int, "-2147483648", which takes 11 characters and the zero.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return WriteProfileString(section, entry, text);
}

// Clearing the lowest bit of the length drops an unpaired last character: 7 characters become 6
// and decode to 3 bytes. As a read stops at 4095 characters, at most 4094 are decoded, which makes
// 2047 bytes the largest value that can be read back.
BOOL AppProfile::GetProfileBinary(LPCSTR section, LPCSTR entry, std::vector<BYTE>& data) const {
    const CString text = GetProfileString(section, entry);
    const std::string bytes = DecodeLetterPairText(std::string_view(text.str()).substr(0, text.str().size() & ~std::size_t{1}));
    data.assign(bytes.begin(), bytes.end());
    return data.empty() ? FALSE : TRUE;
}

// Zero bytes store an empty text and do not delete the entry; GetProfileBinary answers FALSE for
// it, just as for a missing one.
BOOL AppProfile::WriteProfileBinary(LPCSTR section, LPCSTR entry, const void* data, UINT bytes) const {
    return WriteProfileString(section, entry, EncodeLetterPairText(data, bytes).c_str());
}

}  // namespace plat
