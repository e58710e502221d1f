#pragma once
// The history database file that holds a stock's days of one kind of
// intraday data, named by the request or answer type of that data: trend
// days (0x0304, 0x0309), ticks (0x0305, 0x0601, 0x0604), the 16-byte
// records of 0x0605 and the 96-byte records of 0x0602. The offline
// answers and the installer of received data reach the files only here,
// so both use the same file for a type.

#include <vector>

#include "comm/StockCode.h"
#include "disk/files/HisDataBaseFile.h"

// Opens and loads the code's file of the type. False for another type,
// or when the file cannot be opened or loaded.
bool OpenStockHistory(HisDataBaseFile& file, const StockCode& code, WORD type);
// Stores the days (as HisDataBaseFile::WriteDays takes them) in the
// code's file of the type: a file not there yet is made whole at once
// (HisDataBaseFile::Create), else the days go into the file. False for
// another type, or when the days were not all stored.
bool WriteStockHistory(const StockCode& code, WORD type, const std::vector<HisDayRecords>& days);
// The current trading date of the code's market; false without a market
// table. The caller holds LockMarketTables().
bool GetMarketTradeDate(const StockCode& code, int& date);
// The ticks (24 bytes each) of the trading day today in the code's tick
// history: the whole day as it was stored or played. False when the
// history holds no ticks of the day.
bool ReadTodayTicks(const StockCode& code, int today, std::vector<BYTE>& ticks);
