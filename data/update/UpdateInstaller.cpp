#include "data/update/UpdateInstaller.h"

#include <string_view>
#include <utility>

#include "platform/net/HttpRequest.h"
#include "platform/net/Sha256Digest.h"
#include "platform/net/SystemProxyApi.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr char kPartSuffix[] = ".part";
constexpr char kOldSuffix[] = ".old";

std::uint64_t FileSizeOf(const CString& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(plat::HostPath(static_cast<LPCTSTR>(path)), error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

// Program files keep the permission to run: a replaced file that had it,
// and every ".exe".
bool ShouldRun(const CString& name, const CString& replaced) {
    CString lower = name;
    lower.MakeLower();
    return lower.Right(4) == ".exe" || plat::IsExecutableFile(static_cast<LPCTSTR>(replaced));
}

}  // namespace

UpdateInstaller::UpdateInstaller(CString folder) : m_folder(std::move(folder)) {}

CString UpdateInstaller::PathOf(const CString& name, LPCTSTR suffix) const { return m_folder + name + suffix; }

bool UpdateInstaller::Fail(LPCTSTR what, const CString& name) {
    m_error.Format("%s: %s", what, static_cast<LPCTSTR>(name));
    return false;
}

bool UpdateInstaller::Install(const std::vector<UpdateFile>& files) {
    m_error.Empty();
    bool checked = true;
    for (const UpdateFile& file : files) {
        const std::optional<std::string> digest = Fetch(file);
        checked = digest && Verify(file, *digest);
        if (!checked) break;
    }
    const bool installed = checked && PutInPlace(files);
    RemoveAll(files, kPartSuffix);
    if (installed) RemoveAll(files, kOldSuffix);
    return installed;
}

std::optional<std::string> UpdateInstaller::Fetch(const UpdateFile& file) {
    // The digest is taken as the bytes arrive: the file is not read again.
    plat::Sha256Digest digest;
    plat::HttpRequest request;
    request.url = static_cast<LPCTSTR>(file.url);
    request.targetFile = static_cast<LPCTSTR>(PathOf(file.name, kPartSuffix));
    request.followRedirects = true;
    request.proxy = plat::SystemProxyFor(request.url);
    request.bodyObserver = [&digest](std::string_view bytes) { digest.Add(bytes); };
    if (!m_session.Perform(request).Succeeded()) {
        Fail("download failed", file.name);
        return std::nullopt;
    }
    return digest.FinishHex();
}

bool UpdateInstaller::Verify(const UpdateFile& file, const std::string& digest) {
    if (FileSizeOf(PathOf(file.name, kPartSuffix)) != file.size) return Fail("wrong size", file.name);
    return digest == file.sha256 || Fail("wrong digest", file.name);
}

bool UpdateInstaller::PutInPlace(const std::vector<UpdateFile>& files) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        const CString target = PathOf(files[i].name);
        const CString old = PathOf(files[i].name, kOldSuffix);
        const bool runs = ShouldRun(files[i].name, target);
        DeleteFile(old);
        const bool replaces = plat::PathExists(static_cast<LPCTSTR>(target));
        const bool moved = (!replaces || MoveFile(target, old)) && MoveFile(PathOf(files[i].name, kPartSuffix), target);
        if (!moved) {
            if (replaces) MoveFile(old, target);
            Restore(files, i);
            return Fail("cannot replace", files[i].name);
        }
        if (runs) plat::SetExecutable(static_cast<LPCTSTR>(target));
    }
    return true;
}

void UpdateInstaller::Restore(const std::vector<UpdateFile>& files, std::size_t moved) {
    for (std::size_t i = 0; i < moved; ++i) {
        const CString target = PathOf(files[i].name);
        const CString old = PathOf(files[i].name, kOldSuffix);
        DeleteFile(target);
        if (plat::PathExists(static_cast<LPCTSTR>(old))) MoveFile(old, target);
    }
}

void UpdateInstaller::RemoveAll(const std::vector<UpdateFile>& files, LPCTSTR suffix) {
    for (const UpdateFile& file : files) DeleteFile(PathOf(file.name, suffix));
}
