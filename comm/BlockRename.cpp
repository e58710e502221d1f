#include "comm/BlockRename.h"

#include <optional>
#include <string>
#include <vector>

#include "foundation/BlockFolder.h"
#include "foundation/BlockLists.h"
#include "foundation/CPublicData.h"
#include "foundation/TextSplit.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProfileBatch.h"

namespace {

struct RenameJournal {
    CString oldName;
    CString newName;
    CString definitionFile;
};

constexpr char kJournalLineEnd[] = "\r\n";

CString JournalPath() { return GetBlockFolderFile(kBlockRenameJournal); }

bool WriteJournal(const RenameJournal& journal) {
    const CString text = journal.oldName + kJournalLineEnd + journal.newName + kJournalLineEnd +
                         journal.definitionFile + kJournalLineEnd;
    return plat::ReplaceFileContents(JournalPath().str(), text.str());
}

// The names become paths: a block name the block-name rule refuses, or a
// definition file other than the folder's two, would reach outside it.
bool HasSafeNames(const RenameJournal& journal) {
    const CString& file = journal.definitionFile;
    return !IsUnsafeBlockName(journal.oldName) && !IsUnsafeBlockName(journal.newName) &&
           (file == kSystemBlockDefinitions || file == kUserBlockDefinitions);
}

// nullopt without a journal or for one that names no rename a rename wrote.
std::optional<RenameJournal> ReadJournal() {
    const std::optional<std::string> text = plat::ReadFileContents(JournalPath().str());
    if (!text) return std::nullopt;
    std::vector<CString> lines;
    SplitString(CString(*text), kJournalLineEnd, lines);
    if (lines.size() < 3 || lines[0].IsEmpty() || lines[1].IsEmpty() || lines[2].IsEmpty()) return std::nullopt;
    RenameJournal journal{lines[0], lines[1], lines[2]};
    if (!HasSafeNames(journal)) return std::nullopt;
    return journal;
}

bool IsCaseChange(const RenameJournal& journal) { return journal.oldName.CompareNoCase(journal.newName) == 0; }

bool StockFileExists(const CString& block) { return plat::PathExists(GetBlockStockFilePath(block).str()); }

// Whether the block's file goes by the new name, moving it there while it
// has the old one. The file names match without regard to case, so a
// change of case only moves the file to the new spelling.
bool MoveStockFile(const RenameJournal& journal) {
    const CString from = GetBlockStockFilePath(journal.oldName);
    const CString to = GetBlockStockFilePath(journal.newName);
    if (IsCaseChange(journal)) return MoveFile(from, to) || StockFileExists(journal.newName);
    if (!StockFileExists(journal.oldName)) return StockFileExists(journal.newName);
    return !StockFileExists(journal.newName) && MoveFile(from, to);
}

// The key renamed in every section of the definition file in one write.
bool RenameDefinition(const RenameJournal& journal) {
    plat::ProfileBatch batch;
    GetPublicData()->WriteBlockDefinitions(journal.oldName, nullptr, GetBlockFolderFile(journal.definitionFile),
                                           BlockDefinitionOp::RenameEverywhere, journal.newName);
    return batch.Commit();
}

// Renames the file, then the key; a key that cannot be renamed gives the
// file its old name back. The journal goes when the block is whole again.
bool CompleteRename(const RenameJournal& journal) {
    if (!MoveStockFile(journal)) {
        DeleteFile(JournalPath());
        return false;
    }
    if (RenameDefinition(journal)) {
        DeleteFile(JournalPath());
        return true;
    }
    if (MoveFile(GetBlockStockFilePath(journal.newName), GetBlockStockFilePath(journal.oldName))) {
        DeleteFile(JournalPath());
    }
    return false;
}

}  // namespace

bool RenameBlock(const CString& oldName, const CString& newName, LPCTSTR definitionFile) {
    FinishBlockRename();
    const RenameJournal journal{oldName, newName, definitionFile};
    if (oldName.IsEmpty() || newName.IsEmpty() || oldName == newName || !HasSafeNames(journal)) return false;
    if (!StockFileExists(oldName)) return false;
    if (!IsCaseChange(journal) && StockFileExists(newName)) return false;
    return WriteJournal(journal) && CompleteRename(journal);
}

void FinishBlockRename() {
    if (!plat::PathExists(JournalPath().str())) return;
    if (const std::optional<RenameJournal> journal = ReadJournal()) {
        CompleteRename(*journal);
    } else {
        // Written whole or not at all: a journal that names nothing, or
        // names a rename never allowed, was not written by a rename.
        DeleteFile(JournalPath());
    }
}
