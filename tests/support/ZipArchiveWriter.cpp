/*
 * Writes zip archives through minizip, with entries whole or cut short. WriteZipArchive hands the
 * entries in order to WriteEntry until one fails. minizip compresses a whole entry itself, while a
 * cut one is deflated here and stored raw, which lets its header declare data that the stream
 * lacks.
 */
#include "tests/support/ZipArchiveWriter.h"

#include <minizip/zip.h>
#include <zlib.h>

#include "platform/sys/FileSystem.h"

namespace testsupport {
namespace {

// The raw deflate stream of the bytes.
std::string Deflated(const std::string& bytes) {
    z_stream stream{};
    // Sized for the worst case, so that one deflate call with Z_FINISH can complete the stream.
    std::string out(compressBound(static_cast<uLong>(bytes.size())) + 64, '\0');
    // Negative window bits leave out the zlib header and trailer, which zip entries do not have.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return status == Z_STREAM_END ? out : std::string();
}

bool WriteEntry(zipFile zip, const ZipEntry& entry) {
    // With 1000 bytes and cutAt 400, the stream holds the first 400 while the header declares
    // 1000; the default cutAt is above any size.
    const bool cut = entry.cutAt < entry.data.size();
    zip_fileinfo info{};
    if (zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, cut ? 1 : 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                nullptr, 0, 0, entry.utf8 ? 0x800 : 0, 0) != ZIP_OK) {
        return false;
    }
    if (!cut) {
        return zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) == ZIP_OK &&
               zipCloseFileInZip(zip) == ZIP_OK;
    }
    const std::string stream = Deflated(entry.data.substr(0, entry.cutAt));
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size()));
    return zipWriteInFileInZip(zip, stream.data(), static_cast<unsigned>(stream.size())) == ZIP_OK &&
           zipCloseFileInZipRaw64(zip, entry.data.size(), crc) == ZIP_OK;
}

}  // namespace

bool WriteZipArchive(const std::string& programPath, const std::vector<ZipEntry>& entries) {
    zipFile zip = zipOpen64(plat::HostPath(programPath).c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) return false;
    bool written = true;
    for (const ZipEntry& entry : entries) written = written && WriteEntry(zip, entry);
    // zipClose stands first so that it runs, and releases the handle, even after an entry failed.
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

}  // namespace testsupport
