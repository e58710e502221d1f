#include "disk/offline/RequestDispatch.h"

#include <climits>

#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/TimedRequestEntry.h"
#include "disk/offline/DownloadAnswers.h"
#include "disk/offline/FileAnswers.h"
#include "disk/offline/HistoryAnswer.h"
#include "disk/offline/InfoFileAnswer.h"
#include "disk/offline/QuoteAnswers.h"
#include "disk/offline/TrendAnswers.h"

namespace requestdispatch {

constexpr std::size_t kBatchLengthsOffset = 18;

bool PassesOption(WORD type, DWORD option) {
    return option != 0 || RequestClassOf(type) == kPacketClassInfo || type == kPacketCommentary;
}

void Route(DWORD session, const PacketReader& request) {
    switch (RequestClassOf(request.Type())) {
        case kPacketClassIndex:
            if (request.Type() == kPacketMarketInit) AnswerIndexSummary(session, request);
            break;
        case kPacketClassQuotes: DispatchQuoteRequest(session, request); break;
        case kPacketClassTrend:
            if (request.Type() == kPacketQuoteTicks) {
                DispatchTickRequest(session, request);
            } else {
                DispatchTrendRequest(session, request);
            }
            break;
        case kPacketClassHistory:
            if (request.Type() == kPacketDownload) {
                AnswerDownload(session, request);
            } else {
                AnswerHistoryBars(session, request);
            }
            break;
        case kPacketClassInfo: AnswerInfoFile(session, request); break;
        case kPacketClassTicks: DispatchTickRequest(session, request); break;
        case kPacketClassIndexTrend: AnswerTrendItems(session, request); break;
        case kPacketClassFinance:
            if (request.Type() == kPacketFinance) AnswerFinanceFile(session, request);
            break;
        case kPacketClassMassData:
            if (request.Type() == kPacketMassData) AnswerMassData(session, request);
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
    if (total < 0 || !batch.Holds(offset, static_cast<std::size_t>(total))) {
        batch.LogMalformed();
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        const int requestLength = requestdispatch::RequestLengthAt(batch, i);
        const PacketReader entry = UnwrapTimedEntry(batch.Slice(offset, static_cast<std::size_t>(requestLength)));
        DispatchRequest(session, entry.Data(), static_cast<int>(entry.Length()), option);
        offset += static_cast<std::size_t>(requestLength);
    }
    return 1;
}

int DispatchRequest(DWORD session, const void* packet, int length, DWORD option) {
    const PacketReader request(packet, length);
    if (!requestdispatch::PassesOption(request.Type(), option)) return 0;
    if (!request.HoldsRequestPayload()) {
        request.LogMalformed();
        return -2;
    }
    requestdispatch::Route(session, request);
    return 1;
}
