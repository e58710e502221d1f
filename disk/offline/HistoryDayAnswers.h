#pragma once
// Offline answers from the days stored in a stock's history files
// (StockHistoryFiles.h): a day of trend points, the ticks of a day, and
// the 96-byte and 16-byte records of a day. Each request names its stock
// by the StockCode at offset 20; the stock's market table gives today.
// A day with nothing stored is answered by nothing, but for a trend day
// whose day bar is there.

#include "comm/PacketReader.h"

// 0x0304 (date at offset 28: yyyymmdd, 0 today, -n days back): the day's
// 124-byte information block from offset 16, its point count at 136 and
// its points from 140. 0x0309, a main index's day with the average rate
// of its points, is the same stored day. A day stored without minutes is
// its block alone, from its day bar: the previous close and the day's
// open, high, low and close.
void AnswerMultiDayTrend(DWORD session, const PacketReader& request);
// 0x0305 and 0x0601: today's ticks; 0x0604: count ticks ending start
// ticks before the end of the day (start, count and date at offsets 28,
// 30 and 32; a date <= 0 is today). 0x0305 carries the quote head and
// body first.
void AnswerTicks(DWORD session, const PacketReader& request);
// 0x0602 (start, count and date as 0x0604; the date as 0x0304): the
// records with start, count, the day's date and the record count.
void AnswerBsoRecords(DWORD session, const PacketReader& request);
// 0x0605: today's 16-byte records.
void AnswerTick16Records(DWORD session, const PacketReader& request);
