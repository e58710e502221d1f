#include "tests/support/ZipArchiveWriter.h"

#include <minizip/zip.h>

#include "platform/sys/FileSystem.h"

namespace testsupport {

bool WriteZipArchive(const std::string& programPath, const std::vector<ZipEntry>& entries) {
    zipFile zip = zipOpen64(plat::HostPath(programPath).c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) return false;
    bool written = true;
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info{};
        written = written &&
                  zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                          Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                          nullptr, 0, 0, entry.utf8 ? 0x800 : 0, 0) == ZIP_OK &&
                  zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) == ZIP_OK &&
                  zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

}  // namespace testsupport
