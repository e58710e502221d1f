#include "data/update/UpdateJournal.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "data/update/UpdateFileList.h"
#include "foundation/OwnedJournal.h"
#include "platform/net/HttpRequest.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr char kJournalFile[] = "update.journal";
constexpr std::string_view kDoneLine = "done";

}  // namespace

UpdateJournal::UpdateJournal(CString folder) : m_folder(std::move(folder)) {}

CString UpdateJournal::PathOf(const CString& name, LPCTSTR suffix) const { return m_folder + name + suffix; }

CString UpdateJournal::Path() const { return m_folder + kJournalFile; }

bool UpdateJournal::Write(bool done) {
    std::string text = OwnedJournal::WriterLine();
    for (const Entry& entry : m_entries) {
        text += entry.replaces ? '1' : '0';
        text.append(static_cast<LPCTSTR>(entry.name), entry.name.GetLength());
        text += '\n';
    }
    if (done) text.append(kDoneLine).append("\n");
    return plat::ReplaceFileContents(static_cast<LPCTSTR>(Path()), text);
}

bool UpdateJournal::Begin(const std::vector<Entry>& entries) {
    m_entries = entries;
    return Write(false);
}

bool UpdateJournal::MarkDone() { return Write(true); }

// A download killed on its way leaves its own partial file beside the part.
void UpdateJournal::RemoveParts(const Entry& entry) const {
    const CString part = PathOf(entry.name, kPartSuffix);
    DeleteFile(part);
    DeleteFile(part + plat::HttpRequest::kPartialSuffix);
}

void UpdateJournal::Finish() {
    for (const Entry& entry : m_entries) {
        DeleteFile(PathOf(entry.name, kOldSuffix));
        RemoveParts(entry);
    }
    DeleteFile(Path());
}

// Each step leaves a listed name whole, so an undo killed half way is
// simply undone again.
void UpdateJournal::Undo() {
    for (const Entry& entry : m_entries) {
        const CString target = PathOf(entry.name);
        const CString old = PathOf(entry.name, kOldSuffix);
        if (plat::PathExists(static_cast<LPCTSTR>(old))) {
            if (CopyFile(old, target, FALSE)) DeleteFile(old);
        } else if (!entry.replaces) {
            DeleteFile(target);
        }
        RemoveParts(entry);
    }
    DeleteFile(Path());
}

void UpdateJournal::Recover(const CString& folder) {
    UpdateJournal journal(folder);
    const std::optional<std::string> text = plat::ReadFileContents(static_cast<LPCTSTR>(journal.Path()));
    if (!text) return;
    // A name is checked before it becomes a path.
    const std::optional<OwnedJournal> record = OwnedJournal::Parse(*text, kDoneLine, UpdateFileList::IsBareFileName);
    if (!record) {
        // Written whole or not at all: nothing of ours can be read from it.
        DeleteFile(journal.Path());
        return;
    }
    if (record->WriterRuns(static_cast<LPCTSTR>(journal.Path()))) return;
    for (const auto& [name, replaces] : record->entries) journal.m_entries.push_back({CString(name.c_str()), replaces});
    if (record->ended) {
        journal.Finish();
    } else {
        journal.Undo();
    }
}
