#pragma once
// The code-list requests that keep a server's push subscription current:
// type 0x0A01 names every code of a list, type 0x0209 the codes of the
// markets that need their own subscription. The request header (its
// sequence number, server kind << 2 in the route byte, the code count),
// the 8-byte codes after it and 8 zero bytes, so 28 + 8n bytes. Codes
// repeated in the list are sent once.

#include <string>
#include <vector>

#include "comm/PacketTypes.h"
#include "comm/RequestHeader.h"
#include "comm/StockCode.h"
#include "platform/base/WinTypes.h"

class CStockInfo;

// Stock records whose pushed updates a window wants; the records belong
// to the market tables.
using StockRecordList = std::vector<const CStockInfo*>;
using StockCodeList = std::vector<StockCode>;

inline constexpr int kCodeListHeaderSize = kRequestHeaderSize;
// So many codes fit a request whose length must stay below 32768; the
// codes past them are left out.
inline constexpr int kMaxListedCodes = (0x7FFF - kCodeListHeaderSize - 8) / 8;

// The 0x0A01 request of the distinct codes of the list (count 0 for an
// empty list); the low byte of index is its sequence number.
std::string BuildCodeListRequest(const StockCodeList& codes, int index, int kind);
// The 0x0209 request of the distinct codes of the markets 0x45x1, 0x44x1
// and 0x5900 that the kind serves (every one while the kind has its
// option flag, the multi-server switch is 0 or kind is 0).
std::string BuildCodeListRequest0209(const StockCodeList& codes, int index, int kind);
// Whether the list holds a record with the same code as the record.
BOOL ContainsStockCode(const CStockInfo* record, const StockRecordList& list);
// The codes of the records, null entries left out.
StockCodeList CodesOfRecords(const StockRecordList& records);
