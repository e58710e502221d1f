#pragma once
// The offline answer to the high-low statistics request (0x060A) of a
// stock: after the 20-byte header with the count 1, the stock's code at
// 20, its previous close at 28 and from 52 the figures of its day bars
// before the market's trading day (BarFigures: the 10-, 20- and 50-day
// averages, the month's and the year's high and low).

#include "comm/PacketReader.h"

// Nothing for a stock without a market table or day bars.
void AnswerHighLowStatistics(DWORD session, const PacketReader& request);
