#pragma once
// The bars of a stock sent to the main quote server (packet 0x0C01): a
// 20-byte request header, the payload, zeros up to a multiple of 8.

#include <string>

#include "comm/StockCode.h"
#include "disk/files/KLineRecord.h"

// Two zero words, the bar count (at most 0xFFFF bars), the data kind, the code, the bars.
std::string MakeBarUploadPayload(const StockCode& code, WORD dataKind, const KLineArray& bars);
// The packet of the type with the payload; empty for an empty payload.
std::string MakeUploadPacket(WORD type, const std::string& payload, WORD option);
// Sends the packet to the main server kind; nothing for an empty payload.
void SendUploadPacket(WORD type, const std::string& payload, WORD option);
