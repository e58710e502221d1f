#pragma once
// The local copies of the market tables: one stock file per market in
// "InitDat\" (named by the signed market type, extension "int": version
// 1000, the market image, the record count and the records), read back at
// start-up so the stock lists show before any server answers; the check
// that drops a market's intraday file in "FenshiDat\" when the trading
// date has changed; and the memo index files of "Memo\".

#include <array>
#include <vector>

#include "comm/CMarketTable.h"
#include "platform/base/CString.h"

namespace plat {
class ByteWriter;
}

inline constexpr int kStockFileVersion = 1000;
inline constexpr int kMemoIndexRecordSize = 335;
using MemoIndexRecord = std::array<BYTE, kMemoIndexRecordSize>;

// "<folder><signed type>.<extension>" for the table's market.
CString GetInitDatFilePath(const CMarketTable& table, LPCTSTR extension);
CString GetFenshiFilePath(const CMarketTable& table, LPCTSTR extension);

// The record as stored and handed to outside libraries: a zero word where
// the record's run-time address was, then code, name, initials and the two
// values (52 bytes), and the long name when asked (84).
void WriteStockRecord(plat::ByteWriter& out, const CStockInfo& record, bool longNames);

// Replaces the table's stock file; TRUE when a stock list was written.
BOOL WriteStockFile(const CMarketTable* table);
BOOL WriteStockFileOfType(WORD marketType);
// Reads the table's stock file into it; TRUE when a file of the right
// version was read. A file of another version is emptied; a damaged file
// is logged and leaves the table as it was.
BOOL ReadStockFile(CMarketTable* table);
// Reads every stock file of the folder ("InitDat\" when empty) into the
// tables, creating the tables of markets not yet known, numbers their
// sub-market commands and adds the cross-exchange groups. Returns 0.
int ReadAllStockFiles(const CString& folder);
// Deletes the market's intraday file when its date is not the table's
// trading date. Returns TRUE.
BOOL CheckFenshiFileDate(const CMarketTable* table);
// Fills records from "Memo\<name>\<name>.idx"; the number of records.
int ReadMemoIndex(const CString& name, std::vector<MemoIndexRecord>& records);
