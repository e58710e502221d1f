/*
 * Splits batches into single requests and hands each to the answer function for its class and
 * type. DispatchBatch checks the whole length table before it runs the first request, then passes
 * the entries in order to DispatchRequest, which applies the option, checks the payload and calls
 * Route. The return values tell how a packet was taken, not whether an answer was sent.
 */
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

bool PassesOption(WORD type, DWORD option) {
    return option != 0 || RequestClassOf(type) == kPacketClassInfo || type == kPacketCommentary;
}

// The class decides first, and the type only where a class has several kinds of request. Unlisted
// classes end here without an answer.
void Route(DWORD session, const PacketReader& request) {
    switch (RequestClassOf(request.Type())) {
        case kPacketClassIndex:
            if (request.Type() == kPacketMarketInit) AnswerIndexSummary(session, request);
            break;
        case kPacketClassQuotes: DispatchQuoteRequest(session, request); break;
        case kPacketClassTrend:
            // Quote ticks belong to the trend class but share the handler of the tick class.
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

PacketRecords<std::int16_t> RequestLengths(const PacketReader& batch) {
    return batch.Records<std::int16_t>(kBatchLengthsAt, batch.Count());
}

// The total length of a batch's requests, or -1 when its count or one of
// its lengths is negative or its length table does not fit.
long long RequestsLength(const PacketReader& batch) {
    // Lengths of 24 and 28 give 52. A negative length is refused because it would move the read
    // position backwards.
    const PacketRecords<std::int16_t> lengths = RequestLengths(batch);
    if (!lengths.Whole()) return -1;
    long long total = 0;
    for (const std::int16_t length : lengths) {
        if (length < 0) return -1;
        total += length;
    }
    return total;
}

}  // namespace requestdispatch

LONG DispatchBatch(DWORD session, const void* packet, std::uint32_t length, DWORD option) {
    // The reader takes a signed length, so a larger one is capped rather than turned negative.
    const PacketReader batch(packet, length > INT_MAX ? INT_MAX : static_cast<int>(length));
    // A single request passes through as it is, and the result is 1 whatever DispatchRequest
    // returns.
    if (batch.Type() != kPacketBatch) {
        DispatchRequest(session, batch.Data(), static_cast<int>(batch.Length()), option);
        return 1;
    }
    const long long total = requestdispatch::RequestsLength(batch);
    const PacketRecords<std::int16_t> lengths = requestdispatch::RequestLengths(batch);
    // The requests start right behind the length table: three lengths put the first one 6 bytes
    // after kBatchLengthsAt.
    std::size_t offset = kBatchLengthsAt + sizeof(std::int16_t) * lengths.size();
    // The sign is tested first, since -1 cast to an unsigned size would be huge. A batch that
    // fails here has none of its requests run.
    if (total < 0 || !batch.Holds(offset, static_cast<std::size_t>(total))) {
        batch.LogMalformed();
        return 0;
    }
    for (const std::int16_t requestLength : lengths) {
        // Unwrapping may change the entry's length, so the offset moves on by the length from the
        // table. Results are not looked at, and a malformed request doesn't stop those after it.
        const PacketReader entry = UnwrapTimedEntry(batch.Slice(offset, static_cast<std::size_t>(requestLength)));
        DispatchRequest(session, entry.Data(), static_cast<int>(entry.Length()), option);
        offset += static_cast<std::size_t>(requestLength);
    }
    return 1;
}

// Returns 1 for a routed request, 0 for one held back by the option or for a batch-end marker, and
// -2 for one with too short a payload.
int DispatchRequest(DWORD session, const void* packet, int length, DWORD option) {
    const PacketReader request(packet, length);
    if (!requestdispatch::PassesOption(request.Type(), option)) return 0;
    // The background requester's batch-end marker is four bytes by design
    // and asks for nothing the local files hold.
    if (IsBatchEndMarker(request)) return 0;
    // Comes after the marker test, so that the short marker isn't logged as malformed.
    if (!request.HoldsRequestPayload()) {
        request.LogMalformed();
        return -2;
    }
    requestdispatch::Route(session, request);
    return 1;
}
