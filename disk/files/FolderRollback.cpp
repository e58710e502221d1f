#include "disk/files/FolderRollback.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "foundation/AppPath.h"
#include "foundation/OwnedJournal.h"
#include "platform/core/ProcessApi.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/PathResolver.h"

namespace fs = std::filesystem;

namespace folderrollback {

constexpr char kJournalName[] = "DataRollback.jnl";
constexpr char kCopiesName[] = "DataRollback";
constexpr std::string_view kWholeLine = "whole";

CString JournalPath() { return GetAppFolder() + kJournalName; }

fs::path ProgramFolder() { return plat::HostPath(GetAppFolder().str()); }

fs::path CopyOf(std::size_t index) { return ProgramFolder() / kCopiesName / std::to_string(index); }

// A name from the journal becomes a path only inside the program folder.
bool IsSafeName(std::string_view name) {
    const fs::path path(name);
    if (name.empty() || path.is_absolute() || path.has_root_name()) return false;
    return std::none_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".." || part == "."; });
}

void RemoveAll(const fs::path& path) {
    std::error_code error;
    fs::remove_all(path, error);
    plat::PathResolver::NoteChanged(path);
}

}  // namespace folderrollback

FolderRollback::FolderRollback(std::vector<std::string> entries) {
    for (std::string& name : entries) entries_.push_back({std::move(name), false});
}

FolderRollback::~FolderRollback() {
    if (open_) Undo();
}

bool FolderRollback::WriteJournal(bool whole) const {
    std::string text = std::to_string(GetCurrentProcessId()) + "\n";
    for (const Entry& entry : entries_) text.append(entry.existed ? "1" : "0").append(entry.name).append("\n");
    if (whole) text.append(folderrollback::kWholeLine).append("\n");
    return plat::ReplaceFileContents(folderrollback::JournalPath().str(), text);
}

bool FolderRollback::Begin() {
    const fs::path folder = folderrollback::ProgramFolder();
    // Copies a committed writer left behind.
    folderrollback::RemoveAll(folder / folderrollback::kCopiesName);
    std::error_code error;
    for (Entry& entry : entries_) entry.existed = fs::exists(folder / entry.name, error);
    if (!WriteJournal(false)) return false;
    bool copied = fs::create_directories(folder / folderrollback::kCopiesName, error) || !error;
    for (std::size_t i = 0; i < entries_.size() && copied; ++i) {
        if (!entries_[i].existed) continue;
        fs::copy(folder / entries_[i].name, folderrollback::CopyOf(i), fs::copy_options::recursive, error);
        copied = !error;
    }
    if (!copied || !WriteJournal(true)) {
        Drop();
        return false;
    }
    open_ = true;
    return true;
}

void FolderRollback::Commit() {
    if (!open_) return;
    open_ = false;
    Drop();
}

void FolderRollback::Undo() {
    if (!open_) return;
    open_ = false;
    Restore();
    Drop();
}

// Each step leaves an entry whole, old or new, so a restore killed half
// way is simply done again: an entry whose copy is gone is back.
void FolderRollback::Restore() const {
    const fs::path folder = folderrollback::ProgramFolder();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const fs::path live = folder / entries_[i].name;
        const fs::path copy = folderrollback::CopyOf(i);
        std::error_code error;
        if (!entries_[i].existed) {
            folderrollback::RemoveAll(live);
        } else if (fs::exists(copy, error)) {
            folderrollback::RemoveAll(live);
            fs::rename(copy, live, error);
            plat::PathResolver::NoteChanged(live);
        }
    }
}

// The journal goes first: copies without one are never read.
void FolderRollback::Drop() {
    DeleteFile(folderrollback::JournalPath());
    folderrollback::RemoveAll(folderrollback::ProgramFolder() / folderrollback::kCopiesName);
}

void FolderRollback::Recover() {
    const std::optional<std::string> text = plat::ReadFileContents(folderrollback::JournalPath().str());
    if (!text) return;
    const std::optional<OwnedJournal> record =
        OwnedJournal::Parse(*text, folderrollback::kWholeLine, folderrollback::IsSafeName);
    if (record && record->WriterRuns()) return;
    FolderRollback rollback({});
    // A journal not yet whole changed nothing; one that cannot be read
    // names nothing we may touch.
    if (record && record->ended) {
        for (const auto& [name, existed] : record->entries) rollback.entries_.push_back({name, existed});
        rollback.Restore();
    }
    Drop();
}
