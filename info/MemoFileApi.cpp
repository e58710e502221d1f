/*
 * Stores memos as an index of binary records plus one text file per memo, tied together by the
 * memo number. A new memo gets its number from NewMemoNumber, then its text is written by
 * WriteMemoContent, which moves the record to kSaved, and then SaveMemoIndex writes the list. In
 * the other order the index would leave the memo out, because it skips records still in kNew.
 */
#include "info/MemoFileApi.h"

#include <algorithm>
#include <string>

#include "comm/StockCode.h"
#include "comm/StockFiles.h"
#include "foundation/AppPath.h"
#include "platform/core/CTime.h"
#include "platform/sys/CFileFind.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr char kDefaultMemoName[] = "default";

CString MemoIndexPath(const CString& name) { return MemoFolderPath(name) + name + ".idx"; }

CString MemoContentPath(const CString& name, DWORD number) {
    CString file;
    file.Format("%u.cnt", static_cast<unsigned>(number));
    return MemoFolderPath(name) + file;
}

}  // namespace

CString MemoStockName(const StockCode* stock) {
    // A null stock and a stock with an empty code both end up under the default name.
    const CString code = stock ? stock->GetCode() : CString();
    return code.IsEmpty() ? CString(kDefaultMemoName) : code;
}

CString MemoFolderPath(const CString& name) { return GetAppPath(kPathMemo) + name + "\\"; }

BOOL HasMemoFolder(const CString& name) { return plat::PathExists(MemoFolderPath(name).str()) ? TRUE : FALSE; }

MemoRecordList LoadMemoIndex(const CString& name) {
    std::vector<MemoIndexRecord> stored;
    ReadMemoIndex(name, stored);
    MemoRecordList records;
    for (const MemoIndexRecord& bytes : stored) {
        records.push_back(std::make_unique<MemoRecord>(bytes));
        // SaveMemoIndex drops records in kNew, so loaded ones must be marked saved to survive the
        // next save.
        records.back()->SetState(MemoRecord::kSaved);
    }
    return records;
}

BOOL SaveMemoIndex(const CString& name, const std::vector<MemoRecord*>& records) {
    std::string bytes;
    for (MemoRecord* record : records) {
        if (record->GetState() == MemoRecord::kNew) continue;
        record->SetState(MemoRecord::kSaved);
        bytes.append(reinterpret_cast<const char*>(record->Bytes().data()), record->Bytes().size());
    }
    // The test is on the list, not on the bytes gathered: a list holding only kNew records keeps
    // the folder and gets an empty index.
    if (records.empty()) {
        if (HasMemoFolder(name)) DeleteFolderTree(MemoFolderPath(name));
        return TRUE;
    }
    plat::CreateFolders(MemoFolderPath(name).str());
    return plat::ReplaceFileContents(MemoIndexPath(name).str(), bytes) ? TRUE : FALSE;
}

CString ReadMemoContent(const CString& name, const MemoRecord& record) {
    const auto bytes = plat::ReadFileContents(MemoContentPath(name, record.GetNumber()).str());
    return bytes ? CString(bytes->c_str(), static_cast<int>(bytes->size())) : CString();
}

BOOL WriteMemoContent(const CString& name, MemoRecord& record, const CString& text) {
    plat::CreateFolders(MemoFolderPath(name).str());
    // A failed write leaves the state as it was, so a kNew memo stays out of the index.
    if (!plat::ReplaceFileContents(MemoContentPath(name, record.GetNumber()).str(), text.str())) return FALSE;
    record.SetState(MemoRecord::kSaved);
    return TRUE;
}

// Numbers have one-second steps: a second memo of the same second takes
// the next free number, so no two memos share a content file.
DWORD NewMemoNumber(const CString& name, const std::vector<MemoRecord*>& records) {
    // Both files and records are checked, as a record not yet written has no file. If 1000 has a
    // file and 1001 a record, the result is 1002.
    auto number = static_cast<DWORD>(CTime::GetCurrentTime().GetTime());
    const auto taken = [&](DWORD candidate) {
        return plat::PathExists(MemoContentPath(name, candidate).str()) ||
               std::any_of(records.begin(), records.end(),
                           [candidate](const MemoRecord* record) { return record->GetNumber() == candidate; });
    };
    while (taken(number)) ++number;
    return number;
}

CString MemoSubjectFromText(const CString& text) {
    const int end = text.Find('\r');
    // Passing the line through a MemoRecord applies the record's own length cut, so the result
    // matches what a memo would store.
    MemoRecord cut;
    cut.SetSubject(end < 0 ? text : text.Left(end));
    return cut.GetSubject();
}

std::vector<CString> ListMemoStocks() {
    std::vector<CString> names;
    CFileFind finder;
    for (BOOL more = finder.FindFile(GetAppPath(kPathMemo) + "*.*"); more;) {
        // FindNextFile must run before the entry can be queried. Its answer tells whether more
        // follow, so the last entry is still handled when it returns FALSE.
        more = finder.FindNextFile();
        if (finder.IsDirectory() && !finder.IsDots()) names.push_back(finder.GetFileName());
    }
    return names;
}
