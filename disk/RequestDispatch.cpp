/*
 * Splits a received batch into its requests and hands each to the answering function its type
 * calls for. DispatchBatch checks the whole table of lengths first and then walks the requests; a
 * packet that is no batch goes on as a single request. DispatchRequest filters by option, checks
 * the payload and lets Route choose by the type's class bits. The session is only passed along,
 * and the return values tell how far a packet got, not whether an answer was found.
 */
#include "disk/RequestDispatch.h"

#include <climits>

#include "disk/FileAnswers.h"
#include "disk/HistoryAnswer.h"
#include "disk/InfoFileAnswer.h"
#include "disk/QuoteAnswers.h"
#include "comm/PacketReader.h"
#include "disk/TrendAnswers.h"

namespace requestdispatch {

constexpr std::size_t kBatchLengthsOffset = 18;
constexpr WORD kTypeClassMask = 0x1F00;
// Request classes: the type's bits under kTypeClassMask.
constexpr WORD kIndexClass = 0x0100;
constexpr WORD kQuoteClass = 0x0200;
constexpr WORD kTrendClass = 0x0300;
constexpr WORD kHistoryClass = 0x0400;
constexpr WORD kInformationClass = 0x0500;
constexpr WORD kTickClass = 0x0600;
constexpr WORD kIndexTrendClass = 0x0700;
constexpr WORD kFinanceClass = 0x0800;
constexpr WORD kMassDataClass = 0x0900;
constexpr WORD kFinanceRequest = 0x0802;
constexpr WORD kMassDataRequest = 0x0901;
constexpr WORD kTicksRequest = 0x0305;
constexpr WORD kAlwaysAnsweredType = 0x0A08;

// With option 0 only information requests and 0x0A08 go on: 0x0501 masks to 0x0500 and passes,
// 0x0201 masks to 0x0200 and is held back.
bool PassesOption(WORD type, DWORD option) {
    return option != 0 || (type & kTypeClassMask) == kInformationClass || type == kAlwaysAnsweredType;
}

void Route(DWORD session, const PacketReader& request) {
    switch (request.Type() & kTypeClassMask) {
        case kIndexClass:
            if (request.Type() == kPacketMarketInit) AnswerIndexSummary(session, request);
            break;
        case kQuoteClass: DispatchQuoteRequest(session, request); break;
        case kTrendClass:
            // 0x0305 carries the trend class bits but is served with the ticks, so it is picked
            // out before the rest go to the trend dispatcher.
            if (request.Type() == kTicksRequest) {
                DispatchTickRequest(session, request);
            } else {
                DispatchTrendRequest(session, request);
            }
            break;
        case kHistoryClass: AnswerHistoryBars(session, request); break;
        case kInformationClass: AnswerInfoFile(session, request); break;
        case kTickClass: DispatchTickRequest(session, request); break;
        case kIndexTrendClass: AnswerTrendItems(session, request); break;
        case kFinanceClass:
            if (request.Type() == kFinanceRequest) AnswerFinanceFile(session, request);
            break;
        case kMassDataClass:
            if (request.Type() == kMassDataRequest) AnswerMassData(session, request);
            break;
        default: break;
    }
}

std::int16_t RequestLengthAt(const PacketReader& batch, int index) {
    return batch.Get<std::int16_t>(kBatchLengthsOffset + sizeof(std::int16_t) * static_cast<std::size_t>(index));
}

// The total length of a batch's requests, or -1 when its count or one of
// its lengths is negative or its length table does not fit.
long long RequestsLength(const PacketReader& batch) {
    const int count = batch.Count();
    if (!batch.HoldsEntries(kBatchLengthsOffset, count, sizeof(std::int16_t))) return -1;
    long long total = 0;
    for (int i = 0; i < count; ++i) {
        const std::int16_t length = RequestLengthAt(batch, i);
        if (length < 0) return -1;
        total += length;
    }
    return total;
}

}  // namespace requestdispatch

LONG DispatchBatch(DWORD session, const void* packet, std::uint32_t length, DWORD option) {
    const PacketReader batch(packet, length > INT_MAX ? INT_MAX : static_cast<int>(length));
    if (batch.Type() != kPacketBatch) {
        DispatchRequest(session, batch.Data(), static_cast<int>(batch.Length()), option);
        return 1;
    }
    const long long total = requestdispatch::RequestsLength(batch);
    const int count = batch.Count();
    std::size_t offset = requestdispatch::kBatchLengthsOffset + sizeof(std::int16_t) * static_cast<std::size_t>(count);
    // Nothing is dispatched until the whole batch is known to fit. With lengths 40, 20 and 28 the
    // table ends at 18 + 3 * 2 = 24, so 24 + 88 = 112 bytes are needed. A negative count makes the
    // offset meaningless, but total is -1 then and is tested first.
    if (total < 0 || !batch.Holds(offset, static_cast<std::size_t>(total))) {
        batch.LogMalformed();
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        const int requestLength = requestdispatch::RequestLengthAt(batch, i);
        DispatchRequest(session, batch.Data() + offset, requestLength, option);
        offset += static_cast<std::size_t>(requestLength);
    }
    return 1;
}

int DispatchRequest(DWORD session, const void* packet, int length, DWORD option) {
    const PacketReader request(packet, length);
    // Tested before the payload, so a request held back by the option is not logged as malformed.
    if (!requestdispatch::PassesOption(request.Type(), option)) return 0;
    if (!request.HoldsRequestPayload()) {
        request.LogMalformed();
        return -2;
    }
    requestdispatch::Route(session, request);
    // Means handed to Route, which drops a type it has no case for without a word.
    return 1;
}
