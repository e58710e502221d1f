#pragma once
// The ex-rights history (dividends, bonus shares, rights issues) of every
// security, read from "default.PWR" in the settings folder and keyed by the
// code text (six characters, no market type). Each reading replaces the
// whole table, so records found earlier become invalid. Used on the
// user-interface thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "comm/StockCode.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct ExRightsRecord {
    BYTE valid = 1;
    std::int32_t date = 0;      // YYYYMMDD of the ex-rights day
    float multiplier = 1;       // 1 + bonusRatio + rightsRatio
    float cashAdjust = 0;       // rightsPrice * rightsRatio - dividend
    float bonusRatio = 0;       // bonus shares per share
    float rightsRatio = 0;      // rights shares per share
    float rightsPrice = 0;      // price of a rights share
    float dividend = 0;         // cash dividend per share
};

// A security's records in file order; bars and lists keep pointers to them.
using ExRightsRecords = std::vector<std::unique_ptr<ExRightsRecord>>;

// A valid record with its multiplier and cash adjustment worked out.
ExRightsRecord MakeExRightsRecord(std::int32_t date, float bonusRatio, float rightsRatio, float rightsPrice,
                                  float dividend);

// See ServerDataFiles.h for the three uses of the path. The number of
// securities after reading, 0 after writing; an empty table writes
// nothing. Of two entries of one code the file's first is kept; a reading
// with records stamps the latest date into the application profile
// ("LastUpdated", "exright.dat").
int LoadExRightsData(const CString& path);
// The user's import of an ex-rights file: read into a new table, which
// replaces the table only when the whole file was read. The number of
// securities; -1 (the table as it was) for a file that cannot be read or
// ends inside a record.
int ImportExRightsData(const CString& path);
// Deletes every record and list; with destroy also the table.
void ClearExRightsData(BOOL destroy);
// Deletes every record and list, creating the table when there is none.
void EmptyExRightsData();
// Replaces records by the code's records (the table's, not copies),
// creating an empty entry for a code without one; the count, 0 without a
// table or code.
int GetExRights(const StockCode* code, std::vector<ExRightsRecord*>& records);
// The code's list, created empty when missing; null without a table or code.
ExRightsRecords* GetOrCreateExRights(const StockCode* code);
