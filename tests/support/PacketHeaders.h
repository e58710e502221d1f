#pragma once
// The header of a test's or benchmark's packet: its type and count, the
// other fields zero; an answer's also with the latest request's index,
// the asking object's key and the stock.

#include <cstdint>

#include "comm/RequestHeader.h"
#include "comm/RequestIndexApi.h"

namespace testsupport {

inline RequestHeader HeaderOf(WORD type, std::int16_t count = 0) {
    RequestHeader header;
    header.type = type;
    header.count = count;
    return header;
}

inline RequestHeader AnswerHeaderOf(WORD type, DWORD key = 0, const StockCode& code = StockCode(),
                                    std::int16_t count = 0) {
    RequestHeader header = HeaderOf(type, count);
    header.requestIndex = GetCurrentRequestIndex();
    header.key = key;
    header.code = code;
    return header;
}

}  // namespace testsupport
