/*
 * Answers a request for history bars from the local data. The query is taken from the request's
 * payload, the bars are read unrolled, and the answer is the request's header with its type and
 * count replaced, followed by the bars. The builder returns false whenever it has no answer to
 * give.
 */
#include "disk/HistoryAnswer.h"

#include <algorithm>
#include <cstring>

#include "comm/MarketVocabulary.h"
#include "comm/ServerFlags.h"
#include "disk/AnswerDelivery.h"
#include "disk/BarFiles.h"
#include "disk/RequestPayload.h"

namespace historyanswer {

constexpr std::size_t kAnsweredBarSize = 32;

BarRequestSpec BarQueryOf(const PacketReader& request) {
    BarRequestSpec barQuery{};
    if (request.Length() > kRequestHeaderSize) {
        // A short payload leaves the remaining fields zero, and a longer one is cut to the size of
        // the query.
        std::memcpy(&barQuery, request.Data() + kRequestHeaderSize,
                    std::min(sizeof barQuery, request.Length() - kRequestHeaderSize));
    }
    return barQuery;
}

bool BuildHistoryAnswer(const PacketReader& request, CDataBuffer& answer) {
    if (!HasPayload(request.Data(), kRequestHeaderSize, 0)) return false;
    BarRequestSpec barQuery = BarQueryOf(request);
    if (barQuery.wanted == 0 || barQuery.leaveOut != 0) return false;
    if ((StockServerFlags.load() & kServerBuildsPeriods) != 0 && !IsServerPeriod(barQuery.period)) return false;
    const KLineArray* bars = ReadLocalHistoryData(request.Data(), &barQuery, kReadAllUnrolled);
    if (bars == nullptr) return false;
    const auto count = static_cast<std::int32_t>(bars->size());
    if (!answer.AllocLarge(static_cast<std::int32_t>(kRequestHeaderSize + kAnsweredBarSize * bars->size()))) {
        return false;
    }
    // The header copy comes first, because the packet type at byte 0 and the bar count at byte 16
    // overwrite parts of it.
    CopyRequestHeader(answer.data, request);
    std::memcpy(answer.data, &kPacketBars, sizeof kPacketBars);
    std::memcpy(answer.data + 16, &count, sizeof count);
    BYTE* out = answer.data + kRequestHeaderSize;
    for (const KLineRecord& bar : *bars) {
        // The answer carries the first 32 bytes of each record, so 10 bars take 320 bytes after
        // the header.
        std::memcpy(out, &bar, kAnsweredBarSize);
        out += kAnsweredBarSize;
    }
    return true;
}

}  // namespace historyanswer

void AnswerHistoryBars(DWORD session, const PacketReader& request) {
    AnswerUnderMarketLock(session,
                          [&](CDataBuffer& answer) { return historyanswer::BuildHistoryAnswer(request, answer); });
}
