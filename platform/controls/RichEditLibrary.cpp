// The stand-in of "RICHED20.DLL", the library whose loading makes the rich
// edit class available: here the class is always registered, so loading
// only has to succeed. Its one entry answers the library's version.

#include "platform/core/LibraryRegistry.h"

namespace {

struct RichEditVersionInfo {
    DWORD cbSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformID;
};

constexpr LONG kInvalidArgument = static_cast<LONG>(0x80070057);

LONG RichEditDllGetVersion(RichEditVersionInfo* info) {
    if (!info || info->cbSize < sizeof(RichEditVersionInfo)) return kInvalidArgument;
    *info = {sizeof(RichEditVersionInfo), 2, 0, 0, 2};
    return 0;
}

const plat::LibraryRegistry::EntryRegistrar kRichEditVersion("RICHED20.DLL", "DllGetVersion", &RichEditDllGetVersion);

}  // namespace
