#pragma once
// The current finance figures of every security, read from
// "curfinance.fin" in the settings folder and keyed by the code text (six
// characters, no market type). Each reading replaces the whole table, so
// records found earlier become invalid. Used on the user-interface thread.

#include <cstdint>

#include "comm/QuoteFields.h"
#include "comm/StockCode.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// The 40 floats GetQuoteFieldValue reads: the first slot holds the head
// word (an int32, 1), then come the 39 finance values in file order.
struct FinanceRecord {
    float values[kFinanceValueCount] = {};

    std::int32_t Head() const;
    void SetHead(std::int32_t head);
};

// See ServerDataFiles.h for the three uses of the path. The number of
// records after reading, 0 after writing; an empty table writes nothing.
// Of two records of one code the file's first is kept.
int LoadFinanceData(const CString& path);
// The user's import of a finance file: read into a new table, which
// replaces the table only when the file was read. The number of records;
// -1 (the table as it was) for a file that cannot be read or is shorter
// than its header.
int ImportFinanceData(const CString& path);
// Deletes every record; with destroy also the table.
void ClearFinanceData(BOOL destroy);
// Deletes every record, creating the table when there is none.
void EmptyFinanceData();
// Null without a table, a code or a record of its code text.
FinanceRecord* FindFinanceRecord(const StockCode* code);
// Stores a copy under the code's text; null without a table or when the
// code has a record already.
FinanceRecord* AddFinanceRecord(const StockCode& code, const FinanceRecord& record);
