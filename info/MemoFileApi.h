#pragma once
// The memo files of "Memo\": one folder per stock, named by its 6-character
// code ("default" without a code), holding the index "<name>.idx" (the
// stock's MemoRecords in list order) and one content file per memo,
// "<memo number>.cnt", with the memo's text.

#include <memory>
#include <vector>

#include "comm/MemoRecord.h"
#include "platform/base/CString.h"

struct StockCode;

using MemoRecordList = std::vector<std::unique_ptr<MemoRecord>>;

// The folder and file name of the stock's memos.
CString MemoStockName(const StockCode* stock);
CString MemoFolderPath(const CString& name);
BOOL HasMemoFolder(const CString& name);
// The memos of the index, each in the saved state; none when the index is
// missing.
MemoRecordList LoadMemoIndex(const CString& name);
// Writes the records in order, leaving out those never saved (kNew), each
// written one in the saved state; without records to keep the stock's
// folder is deleted with everything in it. FALSE when the index cannot be
// written.
BOOL SaveMemoIndex(const CString& name, const std::vector<MemoRecord*>& records);
// The memo's text; empty without a content file.
CString ReadMemoContent(const CString& name, const MemoRecord& record);
// Replaces the memo's content file (the folder made when missing); the
// record is then saved. FALSE when the file cannot be written.
BOOL WriteMemoContent(const CString& name, MemoRecord& record, const CString& text);
// A memo number for a new memo of the stock: the current calendar time in
// seconds, moved on while a content file or one of the records has it.
DWORD NewMemoNumber(const CString& name, const std::vector<MemoRecord*>& records);
// The subject a text gives: its first line, at most 64 bytes of whole
// characters.
CString MemoSubjectFromText(const CString& text);
// The names of the stocks that have a memo folder, in folder order.
std::vector<CString> ListMemoStocks();
