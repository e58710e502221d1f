#pragma once
// Offline answers to quote requests from the market record files: the two
// main indexes (0x0101) and the quotes of listed stocks (0x0201); the
// field and ranking requests are RankingAnswers.h, the stored ranking
// answers ("81" files) FileAnswers.h.

#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "disk/files/QuoteRows.h"

// Routes the quote requests 0x0201 to 0x0203 and 0x0205.
void DispatchQuoteRequest(DWORD session, const PacketReader& request);

// Answers 0x0101 (other types get nothing) with a 0x0A02 packet: count 2
// and an IndexTickerRecord for the Shanghai composite and the Shenzhen
// index each. Nothing at all when an index's market has no table. The
// child frame also calls it directly at start-up.
void AnswerIndexSummary(DWORD session, const PacketReader& request);
// The index ticker record (0x0A02) of an index's row.
IndexTickerRecord IndexTickerOf(const QuoteRow& row);
// Answers 0x0201: per listed code, its code, quote head and body, back to
// back; a code whose market file is not ready takes no room, one without
// a record keeps zeros.
void AnswerQuotes(DWORD session, const PacketReader& request);
