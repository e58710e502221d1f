#pragma once
// The 28 bytes that start a chart object's request for one stock: the
// request header (type, request index, the object's key, the code as its
// private key), the count of the parts that follow and the code again.

#include <cstdint>
#include <string>

#include "platform/base/WinTypes.h"

struct StockCode;

inline constexpr std::size_t kStockRequestPacketSize = 28;

std::string StockRequestPacket(WORD type, int requestIndex, DWORD key, const StockCode& code, std::int16_t count);
