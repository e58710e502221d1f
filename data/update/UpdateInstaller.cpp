#include "data/update/UpdateInstaller.h"

#include <string_view>
#include <utility>

#include "platform/net/HttpRequest.h"
#include "platform/net/Sha256Digest.h"
#include "platform/net/SystemProxyApi.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr const char* kPartSuffix = UpdateJournal::kPartSuffix;
constexpr const char* kOldSuffix = UpdateJournal::kOldSuffix;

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
    UpdateJournal::Recover(m_folder);
    std::vector<UpdateJournal::Entry> entries;
    for (const UpdateFile& file : files) entries.push_back({file.name, plat::PathExists(static_cast<LPCTSTR>(PathOf(file.name)))});
    // A kept copy left by an earlier update must not be taken for this one's.
    RemoveAll(files, kOldSuffix);
    // Journalled from the first download on, so a killed download leaves
    // no part behind either.
    UpdateJournal journal(m_folder);
    if (!journal.Begin(entries)) return Fail("cannot write the update journal", m_folder);
    bool checked = true;
    for (const UpdateFile& file : files) {
        const std::optional<std::string> digest = Fetch(file);
        checked = digest && Verify(file, *digest);
        if (!checked) break;
    }
    if (!checked || !PutInPlace(journal, entries)) {
        journal.Undo();
        return false;
    }
    journal.Finish();
    return true;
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

bool UpdateInstaller::PutInPlace(UpdateJournal& journal, const std::vector<UpdateJournal::Entry>& entries) {
    for (const UpdateJournal::Entry& entry : entries) {
        if (!Replace(entry)) return Fail("cannot replace", entry.name);
    }
    return journal.MarkDone() || Fail("cannot write the update journal", m_folder);
}

// Keeps the file replaced as "<name>.old", then copies the new one over it
// (a copy replaces its target whole), so a kill leaves a whole version to
// put back; a program file can run before it is in place.
bool UpdateInstaller::Replace(const UpdateJournal::Entry& entry) {
    const CString target = PathOf(entry.name);
    const CString part = PathOf(entry.name, kPartSuffix);
    if (ShouldRun(entry.name, target)) plat::SetExecutable(static_cast<LPCTSTR>(part));
    if (entry.replaces && !CopyFile(target, PathOf(entry.name, kOldSuffix), FALSE)) return false;
    return CopyFile(part, target, FALSE) != FALSE;
}

void UpdateInstaller::RemoveAll(const std::vector<UpdateFile>& files, LPCTSTR suffix) {
    for (const UpdateFile& file : files) DeleteFile(PathOf(file.name, suffix));
}
