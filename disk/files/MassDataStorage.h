#pragma once
// The per-market mass-data file ("<market>\OTHER\901.MSS"): the market's
// latest list of 24-byte mass-data records of the trading day, after a
// 16-byte header {20031005, the market's trading date, 2003, 0}. A record
// holds the 16-bit market type of its stock at bytes 4-5; the rest is
// carried unchanged. File errors are logged to the run log.

#include <vector>

#include "comm/PacketLayouts.h"
#include "platform/base/WinTypes.h"

class CFile;

inline constexpr int kMassDataRecordSize = sizeof(MassDataRecord);

// Opens the market's file for reading and writing (created when missing,
// never truncated by the open) and starts it over, header only, when its
// header is not the current day's. TRUE with the file open; FALSE without
// a market table or when it cannot be opened.
BOOL OpenMassFile(CFile& file, WORD marketType);
// The market's records (whole records only). TRUE when there are any.
BOOL ReadMassData(std::vector<BYTE>& records, WORD marketType);
// Replaces the market's file whole by the records; FALSE, the file as it
// was, when it could not be written.
BOOL StoreMassData(WORD marketType, const void* records, int count);
// Stores received records: each run of consecutive records of one market
// replaces that market's file content.
void InstallMassData(const void* records, int count);
