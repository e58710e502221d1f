#pragma once
// Offline answers to the intraday requests of trend charts and tick
// tables from a stock's data area in its market record file: today's
// minute values and latest ticks (or the day's ticks of its history). Each request names its stock by the
// StockCode at offset 20. The stored days of the history files are
// HistoryDayAnswers.h.

#include "comm/PacketReader.h"

// Routes 0x0301 to 0x0304 and 0x0309; other types get nothing.
void DispatchTrendRequest(DWORD session, const PacketReader& request);
// Routes 0x0305 and the class 0x0600 (0x060B answers AnswerTrendItems,
// 0x0606, 0x0609 and 0x060A StatisticsAnswers.h); other types get nothing.
void DispatchTickRequest(DWORD session, const PacketReader& request);

// Answers 0x0301-0x0303, 0x060B and 0x0702-0x0706 with the values of every
// stored minute (MinuteItems.h); 0x0301 and 0x0302 carry the quote head
// and body too, the index types the first 80 bytes of the body.
void AnswerTrendItems(DWORD session, const PacketReader& request);
// Answers 0x0603, k the 16-bit value at offset 28 (nothing for k <= 0):
// with the whole of today in the tick history, led by a tick of nothing
// traded, when it reaches as late as the data area's ticks; else with the
// first k ticks of the data area, at most what is stored.
void AnswerRecentTicks(DWORD session, const PacketReader& request);
