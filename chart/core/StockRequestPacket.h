#pragma once
// The 28 bytes that start a chart object's request for one stock
// (stockrequestlayout, comm/PacketLayouts.h): the request header (type,
// request index, the object's key, the code as its private key, the count
// of the parts that follow) and the code again.

#include <cstdint>
#include <string>

#include "comm/PacketWriter.h"
#include "platform/base/WinTypes.h"

struct StockCode;

// The request's first 28 bytes, for a request that adds more.
PacketWriter StockRequestWriter(WORD type, int requestIndex, DWORD key, const StockCode& code, std::int16_t count);
std::string StockRequestPacket(WORD type, int requestIndex, DWORD key, const StockCode& code, std::int16_t count);
