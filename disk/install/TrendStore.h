#pragma once
// Merging a received trend or tick answer into the stock's data area of
// its market record file, so that the offline answers (TrendAnswers.h)
// give it back. The stock is the StockCode of the answer's private key
// (offset 8) and must be in the market tables.

#include "comm/PacketReader.h"

// Stores 0x0301-0x0303, 0x060B and 0x0702-0x0706 (the minute values of
// MinuteItems.h over the stored items, which keep their other values;
// 0x0301 and 0x0302 also the quote head and body, the index types the
// index body) and 0x0603 (the ticks). 0 for other types, an unknown stock,
// no minutes or ticks, or counts that do not fit the answer (logged).
BOOL StoreTrendAnswer(const PacketReader& answer);
