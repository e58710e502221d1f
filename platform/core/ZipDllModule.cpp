// The working stand-in of "ZipDll.dll". The program calls only "UnZip"
// (archive path, destination folder; nonzero when the archive was
// unpacked); the library's other entry points are absent, as the program
// never calls them. Entries that would escape the folder are skipped and do
// not make the call fail.

#include "platform/core/LibraryRegistry.h"
#include "platform/core/Zip.h"

namespace {

UINT ZipDllUnZip(LPCSTR zipPath, LPCSTR folder) {
    if (zipPath == nullptr || folder == nullptr) return 0;
    return plat::UnzipToFolder(zipPath, folder).Succeeded() ? 1 : 0;
}

const plat::LibraryRegistry::EntryRegistrar kZipDllUnZip("ZipDll.dll", "UnZip", &ZipDllUnZip);

}  // namespace
