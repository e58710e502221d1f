#include "disk/files/FolderRollback.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "disk/files/FolderLock.h"
#include "foundation/AppPath.h"
#include "foundation/OwnedJournal.h"
#include "platform/core/ProcessApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/HostFiles.h"
#include "platform/sys/PathResolver.h"

namespace fs = std::filesystem;

namespace folderrollback {

constexpr char kJournalName[] = "DataRollback.jnl";
constexpr char kCopiesName[] = "DataRollback";
constexpr std::string_view kWholeLine = "whole";
// What stood at an entry in the session waits beside its copy until it
// is removed.
constexpr char kSessionSuffix[] = ".session";

CString JournalPath() { return GetAppFolder() + kJournalName; }

fs::path ProgramFolder() { return plat::HostPath(GetAppFolder().str()); }

fs::path Journal() { return ProgramFolder() / kJournalName; }

fs::path Copies() { return ProgramFolder() / kCopiesName; }

fs::path CopyOf(std::size_t index) { return Copies() / std::to_string(index); }

fs::path SessionOf(std::size_t index) { return Copies() / (std::to_string(index) + kSessionSuffix); }

// Whether a path relative to the program folder is the program path.
bool IsProgramPath(const std::string& path, const CString& programPath) {
    return (GetAppFolder() + path.c_str()).CompareNoCase(programPath) == 0;
}

// A name becomes a path only inside the program folder, and never the
// journal, the copies or the settings folder: no root, no empty, "." or
// ".." step.
bool IsSafeName(std::string_view name) {
    const fs::path path(name);
    if (name.empty() || path.has_root_path()) return false;
    if (std::any_of(path.begin(), path.end(),
                    [](const fs::path& step) { return step.empty() || step == "." || step == ".."; })) {
        return false;
    }
    const std::string first = path.begin()->string();
    if (IsProgramPath(first, JournalPath()) || IsProgramPath(first, GetAppFolder() + kCopiesName)) return false;
    return std::next(path.begin()) != path.end() || !IsProgramPath(first + "\\", GetAppPath(kPathSetting));
}

bool RemoveJournal() {
    std::error_code error;
    fs::remove(Journal(), error);
    plat::PathResolver::NoteChanged(Journal());
    return !error;
}

// Whether something is at the path; nullopt when that cannot be told.
std::optional<bool> IsThere(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found) return false;
    if (error) return std::nullopt;
    return true;
}

// True when nothing is left at the path.
bool RemoveAll(const fs::path& path) {
    std::error_code error;
    fs::remove_all(path, error);
    plat::PathResolver::NoteChanged(path);
    return !error;
}

// A file, or a folder with everything in it. (fs::copy may throw while it
// reads a folder, even when given an error code.)
bool CopyTree(const fs::path& from, const fs::path& to) {
    std::error_code error;
    const fs::file_status status = fs::status(from, error);
    if (fs::is_regular_file(status)) return fs::copy_file(from, to, error);
    if (!fs::is_directory(status) || !fs::create_directory(to, from, error)) return false;
    for (fs::directory_iterator entry(from, error), end; !error && entry != end; entry.increment(error)) {
        if (!CopyTree(entry->path(), to / entry->path().filename())) return false;
    }
    return !error;
}

bool Rename(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    plat::PathResolver::NoteChanged(from);
    plat::PathResolver::NoteChanged(to);
    return !error;
}

}  // namespace folderrollback

FolderRollback::FolderRollback(std::vector<std::string> entries) {
    for (std::string& name : entries) entries_.push_back({std::move(name), false});
}

FolderRollback::~FolderRollback() {
    if (open_) Undo();
    if (claimed_) Release();
}

bool FolderRollback::Takes(std::string_view name) const {
    return folderrollback::IsSafeName(name) &&
           std::any_of(entries_.begin(), entries_.end(), [name](const Entry& entry) { return entry.name == name; });
}

std::optional<OwnedJournal> FolderRollback::Parse(std::string_view text) const {
    return OwnedJournal::Parse(text, folderrollback::kWholeLine, [this](std::string_view name) { return Takes(name); });
}

bool FolderRollback::WriteJournal(const std::vector<Entry>& entries, bool whole) {
    std::string text = OwnedJournal::WriterLine();
    for (const Entry& entry : entries) text.append(entry.existed ? "1" : "0").append(entry.name).append("\n");
    if (whole) text.append(folderrollback::kWholeLine).append("\n");
    return plat::ReplaceFileContents(folderrollback::JournalPath().str(), text);
}

FolderRollback::Holder FolderRollback::Claim() {
    const FolderLock lock(folderrollback::ProgramFolder());
    Holder holder = RecoverLocked();
    if (holder.state != Holder::State::kNone) return holder;
    claimed_ = WriteJournal({}, false);
    if (!claimed_) holder.state = Holder::State::kUnwritable;
    return holder;
}

bool FolderRollback::Begin() {
    if (open_ || Claim().state != Holder::State::kNone) return false;
    const fs::path folder = folderrollback::ProgramFolder();
    std::error_code error;
    bool copied = fs::create_directory(folderrollback::Copies(), error);
    for (Entry& entry : entries_) {
        const std::optional<bool> there = folderrollback::IsThere(folder / entry.name);
        entry.existed = there.value_or(false);
        copied = copied && there.has_value();
    }
    copied = copied && WriteJournal(entries_, false);
    for (std::size_t i = 0; i < entries_.size() && copied; ++i) {
        copied = !entries_[i].existed || folderrollback::CopyTree(folder / entries_[i].name, folderrollback::CopyOf(i));
    }
    open_ = copied && WriteJournal(entries_, true);
    // The journal is not whole: the copies are of no use.
    if (!open_) folderrollback::RemoveAll(folderrollback::Copies());
    return open_;
}

bool FolderRollback::Commit() {
    if (open_ && !Drop()) return false;
    open_ = false;
    return true;
}

bool FolderRollback::Undo() {
    if (!open_) return true;
    open_ = false;
    // Else the journal and the copies are the next start's.
    return Restore(entries_) && Drop();
}

// The claim goes with its holder; a journal with a day to undo stays.
void FolderRollback::Release() {
    claimed_ = false;
    const std::optional<std::string> text = plat::ReadFileContents(folderrollback::JournalPath().str());
    const std::optional<OwnedJournal> record = text ? Parse(*text) : std::nullopt;
    if (record && record->writer == GetCurrentProcessId() && !record->ended) folderrollback::RemoveJournal();
}

bool FolderRollback::Restore(const std::vector<Entry>& entries) {
    bool back = true;
    for (std::size_t i = 0; i < entries.size(); ++i) back = PutBack(entries[i], i) && back;
    return back;
}

// Each step leaves the entry whole, as it was or as in the session, and
// is never taken over something that could not be moved away, so a
// restore that fails or is killed half way is simply done again: an
// entry whose copy is gone is back.
bool FolderRollback::PutBack(const Entry& entry, std::size_t index) {
    const fs::path live = folderrollback::ProgramFolder() / entry.name;
    const fs::path copy = folderrollback::CopyOf(index);
    const fs::path session = folderrollback::SessionOf(index);
    if (!entry.existed) return folderrollback::RemoveAll(live);
    const std::optional<bool> copied = folderrollback::IsThere(copy);
    if (!copied || !*copied) return copied.has_value();
    const std::optional<bool> there = folderrollback::IsThere(live);
    if (!there || !folderrollback::RemoveAll(session)) return false;
    if (*there && !folderrollback::Rename(live, session)) return false;
    if (!plat::MoveHostEntry(copy, live)) return false;
    folderrollback::RemoveAll(session);
    return true;
}

// The journal goes first, replaced by this writer's claim or removed:
// copies without one are never read; when it can be neither, the copies
// stay with it. Copies that cannot be removed go at the next recovery.
bool FolderRollback::Drop() {
    if (!WriteJournal({}, false) && !folderrollback::RemoveJournal()) return false;
    folderrollback::RemoveAll(folderrollback::Copies());
    return true;
}

FolderRollback::Holder FolderRollback::Recover() const {
    const FolderLock lock(folderrollback::ProgramFolder());
    return RecoverLocked();
}

FolderRollback::Holder FolderRollback::RecoverLocked() const {
    const std::optional<bool> journal = folderrollback::IsThere(folderrollback::Journal());
    if (journal.has_value() && !*journal) {
        // Copies a commit or a kill left without their journal.
        folderrollback::RemoveAll(folderrollback::Copies());
        return {};
    }
    const std::optional<std::string> text =
        journal ? plat::ReadFileContents(folderrollback::JournalPath().str()) : std::nullopt;
    if (!text) return {Holder::State::kUnrecovered, 0};
    const std::optional<OwnedJournal> record = Parse(*text);
    if (record && record->WriterRuns(folderrollback::JournalPath().str())) {
        return {Holder::State::kWriterRuns, record->writer};
    }
    // A journal not yet whole changed nothing; one that cannot be read
    // names nothing we may touch.
    std::vector<Entry> entries;
    if (record && record->ended) {
        for (const auto& [name, existed] : record->entries) entries.push_back({name, existed});
    }
    if (!Restore(entries) || !folderrollback::RemoveJournal()) {
        return {Holder::State::kUnrecovered, record ? record->writer : 0};
    }
    folderrollback::RemoveAll(folderrollback::Copies());
    return {};
}
