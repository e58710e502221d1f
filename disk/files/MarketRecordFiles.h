#pragma once
// The market record files as the rest of the system uses them: finding a
// code's file, writing received quotes and trend data into it, and saving
// a market's stock list into its file. Each function holds
// LockMarketTables() while it works.

#include "comm/CMarketTable.h"
#include "comm/StockCode.h"
#include "disk/files/CMassDataFile.h"

// Binds file to the record file of the code's market (its table's with the
// sub-market bits clear), opening or creating it when needed. TRUE when
// the file is open and indexed, FALSE also without a market table. The
// caller holds LockMarketTables() while it uses file.
BOOL GetMarketRecordFile(const StockCode& code, CMassDataFile& file);

// CRecordFile::WritePart and WriteData on the code's market record file.
BOOL WriteRecordPart(const StockCode& code, const void* data, int payloadOffset, int length);
BOOL WriteRecordData(const StockCode& code, const void* data, int length, int capacity);

// Stores a block of field-masked quote updates (mask 1 at offset 16, mask
// 2 at 20, the byte length of the entries at 24, the entries from 28) of
// size blockLength: each entry of a stock (class 0x1000, indexes skipped)
// is unpacked over the stock's stored quote head and body. 0 for an empty
// block, or one whose length does not fit (logged); else 1.
BOOL StoreQuoteUpdates(const void* block, int blockLength);

// Writes a stock's quote body (and, with the body, its 24-byte head) into
// its record, and its data area: the last 18 of the ticks when ticks are
// given, else the minute items (at most one per trading minute of the
// day). 0 without a record file, or with neither ticks nor items; else 1.
BOOL StoreTrendData(const StockCode& code, const void* body, const void* head, const void* ticks, int tickCount,
                    const void* items, int itemCount);
// The same with both the ticks and the items in one write of the data
// area (the last 18 ticks, then the items), for a writer of a whole day:
// one write where StoreTrendData takes two.
BOOL StoreDayData(const StockCode& code, const void* body, const void* head, const void* ticks, int tickCount,
                  const void* items, int itemCount);

// Writes or re-indexes the market's record file for its stock list; with
// rebuild the file's trading date is checked first and the file starts
// over. 1 when the index was built.
BOOL SaveMarketCodeTable(CMarketTable* table, BOOL rebuild);
// SaveMarketCodeTable without rebuild for every market table.
void SaveAllMarketCodeTables();
