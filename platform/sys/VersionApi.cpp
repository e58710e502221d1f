/*
 * Packs fixed version numbers into one DWORD, giving 0x0A280105.
 */
#include "platform/sys/VersionApi.h"

DWORD GetVersion() {
    constexpr DWORD kMajor = 5;
    constexpr DWORD kMinor = 1;
    constexpr DWORD kBuild = 2600;
    return kMajor | (kMinor << 8) | (kBuild << 16);
}
