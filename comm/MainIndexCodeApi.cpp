/*
 * Copies the code before testing it, so with two valid pointers a result of 0 still leaves the
 * source's code in the destination, ready for use.
 */
#include "comm/MainIndexCodeApi.h"

#include "comm/MarketType.h"

int MapIndexCode(const StockCode* source, StockCode* destination) {
    if (source == nullptr || destination == nullptr) return 0;
    *destination = *source;
    if (!IsIndexCodeType(source->marketType)) return 0;
    const CString code = source->GetCode();
    if (code.CompareNoCase("1A0001") == 0) {
        destination->SetCode("000001");
        return 1;
    }
    if (code.CompareNoCase("2A01") == 0) {
        destination->SetCode("399001");
        return 1;
    }
    return 0;
}
