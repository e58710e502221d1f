#pragma once
// The offline answer to a history request (types 0x0400-0x04FF): every
// bar of the stock's local bar file, unrolled.

#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"

// Answers with type 0x0402, the bar count (32-bit) at offset 16 and the
// first 32 bytes of each bar from offset 20. Nothing without a wanted
// count, with a leave-out count, for a period the servers deliver
// themselves when they deliver periods, or without bars.
void AnswerHistoryBars(DWORD session, const PacketReader& request);
