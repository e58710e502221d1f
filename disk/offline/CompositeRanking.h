#pragma once
// The comprehensive ranking (0x0205) worked out from a market's quote
// records, for a market without a stored "81" file: the leaders of the
// nine kinds the request's mask (at 24) asks for, among the stocks of the
// market type at 20 (from 0x1300 on, of both exchanges).

#include "comm/PacketReader.h"
#include "comm/PacketWriter.h"

// The answer: the request's header, the kinds answered at 16, the rows per
// kind at 18 (the request's at 22), the quick kinds' minute span at 22,
// then per kind in bit order its rows of 16 bytes (code, last price,
// value in hundredths); a kind with fewer ranked stocks is padded with
// zero rows. Kinds: 0x001/0x002 the change in percent of the previous
// close, highest and lowest; 0x004/0x008 the change over the last five
// minutes; 0x010/0x020 the order ratio; 0x040 the amplitude; 0x080 the
// volume ratio; 0x100 the amount in ten thousands. Stocks without a trade
// today rank in none. False without rows or kinds asked for, or without
// the market's records. The caller holds LockMarketTables().
bool BuildCompositeRanking(const PacketReader& request, PacketWriter& answer);
