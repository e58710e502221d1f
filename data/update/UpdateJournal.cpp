#include "data/update/UpdateJournal.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "data/update/UpdateFileList.h"
#include "platform/core/ProcessApi.h"
#include "platform/net/HttpRequest.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr char kJournalFile[] = "update.journal";
constexpr std::string_view kDoneLine = "done";

// The record: the installer's process id, one line per file ("1" or "0"
// for whether it replaces one, then its name) and, once all are in, "done".
struct Record {
    DWORD installer = 0;
    std::vector<UpdateJournal::Entry> entries;
    bool done = false;
};

std::optional<Record> Parse(std::string_view text) {
    Record record;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            record.installer = static_cast<DWORD>(std::strtoul(std::string(line).c_str(), nullptr, 10));
            first = false;
        } else if (line == kDoneLine) {
            record.done = true;
        } else if (line.size() > 1 && (line[0] == '0' || line[0] == '1') && !record.done &&
                   UpdateFileList::IsBareFileName(line.substr(1))) {
            // A name is checked before it becomes a path.
            record.entries.push_back({CString(std::string(line.substr(1)).c_str()), line[0] == '1'});
        } else {
            return std::nullopt;
        }
    }
    return first ? std::nullopt : std::optional<Record>(std::move(record));
}

bool IsRunning(DWORD process) {
    if (process == 0 || process == GetCurrentProcessId()) return false;
    const std::vector<plat::ProcessEntry> processes = plat::ListProcesses();
    return std::any_of(processes.begin(), processes.end(),
                       [process](const plat::ProcessEntry& entry) { return entry.id == process; });
}

}  // namespace

UpdateJournal::UpdateJournal(CString folder) : m_folder(std::move(folder)) {}

CString UpdateJournal::PathOf(const CString& name, LPCTSTR suffix) const { return m_folder + name + suffix; }

CString UpdateJournal::Path() const { return m_folder + kJournalFile; }

bool UpdateJournal::Write(bool done) {
    std::string text = std::to_string(GetCurrentProcessId()) + "\n";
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
    const std::optional<Record> record = Parse(*text);
    if (!record) {
        // Written whole or not at all: nothing of ours can be read from it.
        DeleteFile(journal.Path());
        return;
    }
    if (IsRunning(record->installer)) return;
    journal.m_entries = record->entries;
    if (record->done) {
        journal.Finish();
    } else {
        journal.Undo();
    }
}
