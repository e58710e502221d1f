#pragma once
// Stock records kept in step with server answers: a 0x0105 answer's new
// record values for the page's views, and one stock's entry of a quote
// answer. Every entry walked lies within the answer received.

#include <cstddef>
#include <cstdint>

#include "platform/base/WinTypes.h"

class CKxChildFrame;
class CStockInfo;
struct StockCode;

// The values of one stock's entry in a quote answer that the status bar's
// tickers keep: three 32-bit values and six 16-bit ones.
struct QuoteEntryValues {
    std::int32_t values[3] = {};
    std::uint16_t words[6] = {};
};

// The answer's entries (a 16-bit count at offset 16, 32-byte entries from
// offset 36: a stock code, then the two values that close its record):
// a known stock whose both values differ takes the new ones and the
// page's views are told; when any changed, the frame runs its after-load.
// 1; 0 without an answer.
int UpdateStockFromAnswer(CKxChildFrame* frame, const BYTE* answer, std::size_t length);
// Every view of the document of the frame's first content view takes the
// stock's record; 0 when there is none.
int NotifyDocumentViews(CKxChildFrame* frame, const CStockInfo* stock);
// The entry of the code (its text compared without case) among the quote
// answer's entries (a 16-bit count at offset 16, 32-byte entries from
// offset 20), its values copied; 1 when found.
int FindQuoteEntry(const StockCode& code, QuoteEntryValues* record, const BYTE* answer, std::size_t length);
