// The working stand-in of "ZipDll.dll". The program calls only "UnZip"
// (archive path, destination folder; nonzero when the archive was
// unpacked); the library's other entry points are absent, as the program
// never calls them. Entries that would escape the folder are skipped and do
// not make the call fail; an archive with a damaged entry unpacks nothing
// and names the entry in a notice.

#include <string>

#include "platform/core/LibraryRegistry.h"
#include "platform/core/Zip.h"
#include "platform/sys/NoticeLog.h"

namespace {

UINT ZipDllUnZip(LPCSTR zipPath, LPCSTR folder) {
    if (zipPath == nullptr || folder == nullptr) return 0;
    const plat::UnzipResult result = plat::UnzipToFolder(zipPath, folder);
    if (result.opened && !result.Succeeded()) {
        const std::string entry = result.failedEntry.empty() ? "its list of entries" : "entry " + result.failedEntry;
        plat::LogNotice(std::string("zip ") + zipPath + ": " + entry + " failed");
    }
    return result.Succeeded() ? 1 : 0;
}

const plat::LibraryRegistry::EntryRegistrar kZipDllUnZip("ZipDll.dll", "UnZip", &ZipDllUnZip);

}  // namespace
