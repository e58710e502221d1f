#pragma once
// The offline answers to the statistics requests of the right-hand
// tables, each naming its stock by the StockCode at offset 20, from the
// local files: the stock's quote record, today's stored ticks (their
// number counts the trades) and its day bars before the market's trading
// day (BarFigures).

#include "comm/PacketReader.h"

// 0x060A, the high-low statistics: after the 20-byte header with the
// count 1, the stock's code at 20, its previous close at 28 and from 52
// the 10-, 20- and 50-day averages, the month's and the year's high and
// low. Nothing for a stock without a market table or day bars.
void AnswerHighLowStatistics(DWORD session, const PacketReader& request);
// 0x0606, the day's figures (DayStatistics::DayFigures); a stock
// the files know nothing of gets the 68 bytes zero after the header.
void AnswerDayFigures(DWORD session, const PacketReader& request);
// 0x0609, a Hong Kong stock's statistics (DayStatistics::HongKong);
// the ratios are not kept locally and stay 0. Nothing for a stock the
// files know nothing of.
void AnswerHongKongStatistics(DWORD session, const PacketReader& request);
