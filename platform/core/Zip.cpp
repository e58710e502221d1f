#include "platform/core/Zip.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/base/GbkText.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/HostFiles.h"
#include "platform/sys/PathResolver.h"

namespace plat {
namespace {

constexpr unsigned long kZipUtf8NameFlag = 0x800;
constexpr std::size_t kZipChunk = 64 * 1024;

// The entry name's components (GBK), or nullopt when the name would leave
// the folder: absolute, with a drive or stream colon, or with "..".
// Separators are "/" and "\"; a "\" that is a trail byte is not one.
std::optional<std::vector<std::string>> SafeEntryComponents(const std::string& name) {
    std::vector<std::string> components(1);
    for (std::size_t pos = 0; pos < name.size();) {
        std::size_t length = GbkCharLength(name, pos);
        char c = name[pos];
        if (length == 1 && c == ':') return std::nullopt;
        if (length == 1 && (c == '/' || c == '\\')) {
            if (pos == 0) return std::nullopt;
            components.emplace_back();
        } else {
            components.back().append(name, pos, length);
        }
        pos += length;
    }
    std::vector<std::string> kept;
    for (auto& component : components) {
        if (component == "..") return std::nullopt;
        if (!component.empty() && component != ".") kept.push_back(std::move(component));
    }
    return kept;
}

std::string JoinProgramPath(std::string_view folder, const std::vector<std::string>& components) {
    std::string path(folder);
    for (const auto& component : components) {
        if (!path.empty() && path.back() != '\\') path += '\\';
        path += component;
    }
    return path;
}

// A temporary file beside target, named by the program's one rule; the
// open stream and its path.
std::FILE* OpenTempBeside(const std::filesystem::path& target, std::filesystem::path& temp) {
    const int fd = CreateNamedTemporary(target, temp);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        close(fd);
        unlink(temp.c_str());
    }
    return file;
}

// Moves a finished temporary file over the target, or removes it.
bool Settle(std::FILE* file, const std::filesystem::path& temp, const std::filesystem::path& target,
            bool ok) {
    ok = std::fclose(file) == 0 && ok;
    std::error_code error;
    if (ok) std::filesystem::rename(temp, target, error);
    if (!ok || error) {
        std::filesystem::remove(temp, error);
        return false;
    }
    PathResolver::NoteChanged(target);
    return true;
}

// An entry unpacked and checked, waiting to be installed: a folder, or a
// file in its temporary.
struct StagedEntry {
    std::string target;  // program path
    std::filesystem::path temp;
};

// Unpacks the current entry into a temporary file of the folder and
// checks it: as many bytes as the entry declares, with its CRC, flushed
// to disk. False (the temporary removed) when it is not whole.
bool StageCurrentEntry(unzFile zip, const unz_file_info64& info, const std::filesystem::path& folder,
                       std::filesystem::path& temp) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    std::FILE* file = OpenTempBeside(folder / "entry", temp);
    bool ok = file != nullptr;
    std::vector<char> buffer(kZipChunk);
    uLong crc = crc32(0, nullptr, 0);
    std::uint64_t size = 0;
    int read = 0;
    while (ok && (read = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(read));
        size += static_cast<std::uint64_t>(read);
        ok = std::fwrite(buffer.data(), 1, static_cast<std::size_t>(read), file) == static_cast<std::size_t>(read);
    }
    ok = unzCloseCurrentFile(zip) == UNZ_OK && ok && read == 0 && size == info.uncompressed_size && crc == info.crc;
    if (file == nullptr) return false;
    ok = ok && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) unlink(temp.c_str());
    return ok;
}

// The current entry's name in GBK and its record; nullopt when they cannot
// be read.
std::optional<std::string> CurrentEntry(unzFile zip, unz_file_info64& info) {
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return std::nullopt;
    }
    std::string name(info.size_filename, '\0');
    if (unzGetCurrentFileInfo64(zip, &info, name.data(), info.size_filename, nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
        return std::nullopt;
    }
    return (info.flag & kZipUtf8NameFlag) ? Utf8ToGbk(name) : name;
}

// Stages the current entry; false when it is damaged.
bool StageEntry(unzFile zip, std::string_view folder, UnzipResult& result, std::vector<StagedEntry>& staged) {
    unz_file_info64 info{};
    const std::optional<std::string> name = CurrentEntry(zip, info);
    if (!name) return false;
    const std::optional<std::vector<std::string>> components = SafeEntryComponents(*name);
    if (!components) {
        ++result.refused;
        return true;
    }
    const std::string target = JoinProgramPath(folder, *components);
    const bool isFolder = !name->empty() && (name->back() == '/' || name->back() == '\\');
    if (isFolder || components->empty()) {
        staged.push_back({target, {}});
        return true;
    }
    std::filesystem::path temp;
    if (!StageCurrentEntry(zip, info, HostPath(folder), temp)) {
        result.failedEntry = *name;
        return false;
    }
    staged.push_back({target, std::move(temp)});
    return true;
}

// Puts a staged entry in its place; false when it cannot be.
bool InstallEntry(const StagedEntry& entry) {
    if (entry.temp.empty()) return CreateFolders(entry.target);
    const std::size_t cut = entry.target.find_last_of('\\');
    if (!CreateFolders(entry.target.substr(0, cut + 1))) return false;
    const std::filesystem::path target = HostPath(entry.target);
    if (rename(entry.temp.c_str(), target.c_str()) != 0) return false;
    PathResolver::NoteChanged(target);
    return true;
}

// Installs the staged entries when every entry is whole, else removes
// their temporaries.
void InstallStaged(const std::vector<StagedEntry>& staged, UnzipResult& result) {
    for (const StagedEntry& entry : staged) {
        if (result.failed != 0) {
            if (!entry.temp.empty()) unlink(entry.temp.c_str());
        } else if (InstallEntry(entry)) {
            result.extracted += entry.temp.empty() ? 0 : 1;
        } else {
            // A temporary whose rename failed (a name too long) goes too.
            if (!entry.temp.empty()) unlink(entry.temp.c_str());
            ++result.failed;
            result.failedEntry = entry.target;
        }
    }
}

zip_fileinfo EntryInfoOf(const std::filesystem::path& file) {
    zip_fileinfo info{};
    struct stat status {};
    std::time_t modified = stat(file.c_str(), &status) == 0 ? status.st_mtime : 0;
    std::tm local{};
    localtime_r(&modified, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    return info;
}

bool AddZipEntry(zipFile zip, const std::string& programPath) {
    std::filesystem::path host = HostPath(programPath);
    std::optional<std::string> bytes = ReadHostFile(host);
    if (!bytes) return false;
    std::size_t cut = programPath.find_last_of("\\/");
    std::string name = cut == std::string::npos ? programPath : programPath.substr(cut + 1);
    zip_fileinfo info = EntryInfoOf(host);
    if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, bytes->size() >= 0xFFFFFFFFu) != ZIP_OK) {
        return false;
    }
    bool ok = true;
    for (std::size_t pos = 0; ok && pos < bytes->size(); pos += kZipChunk) {
        std::size_t length = std::min(kZipChunk, bytes->size() - pos);
        ok = zipWriteInFileInZip(zip, bytes->data() + pos, static_cast<unsigned>(length)) == ZIP_OK;
    }
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

}  // namespace

UnzipResult UnzipToFolder(std::string_view zipPath, std::string_view folder) {
    UnzipResult result;
    std::string folderPath(folder);
    if (folderPath.empty() || folderPath.back() != '\\') folderPath += '\\';
    if (!PathExists(folderPath)) return result;
    unzFile zip = unzOpen64(HostPath(zipPath).c_str());
    if (zip == nullptr) return result;
    result.opened = true;
    std::vector<StagedEntry> staged;
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK && StageEntry(zip, folderPath, result, staged)) status = unzGoToNextFile(zip);
    if (status != UNZ_END_OF_LIST_OF_FILE) ++result.failed;
    unzClose(zip);
    InstallStaged(staged, result);
    return result;
}

bool ZipFiles(std::string_view zipPath, const std::vector<std::string>& files) {
    std::filesystem::path target = HostPath(zipPath);
    std::filesystem::path temp;
    std::FILE* reserved = OpenTempBeside(target, temp);
    if (reserved == nullptr) return false;
    zipFile zip = zipOpen64(temp.c_str(), APPEND_STATUS_CREATE);
    bool ok = zip != nullptr;
    for (std::size_t i = 0; ok && i < files.size(); ++i) ok = AddZipEntry(zip, files[i]);
    if (zip != nullptr) ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    return Settle(reserved, temp, target, ok);
}

}  // namespace plat
