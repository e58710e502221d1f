/*
 * Answers a bar request with the whole local history of a stock, whatever number of bars was
 * wanted. BuildHistoryAnswer checks the request, AnsweredBars finds the bars or rolls them from
 * the base period, and the result is written behind a header of type kPacketBars. The bar arrays
 * are reached through borrowed pointers, so they are read within the same locked call and not
 * kept.
 */
#include "disk/offline/HistoryAnswer.h"

#include <cstring>

#include "comm/MarketVocabulary.h"
#include "comm/PacketLayouts.h"
#include "comm/ServerFlags.h"
#include "disk/offline/AnswerDelivery.h"
#include "disk/files/BarFiles.h"
#include "disk/files/PeriodBuilding.h"
#include "disk/files/RequestPayload.h"

namespace historyanswer {

// The caller must have checked the payload size first, since the fields are copied straight from
// behind the header.
BarRequestSpec BarQueryOf(const PacketReader& request) {
    BarRequestSpec barQuery{};
    request.Copy(kRequestHeaderSize, &barQuery, sizeof barQuery);
    return barQuery;
}

// The bars of the period's own file; without one, while the servers build
// no periods, the base period's bars rolled to it, as a server answers
// them (the local files keep 5-minute and day bars).
const KLineArray* AnsweredBars(const PacketReader& request, const BarRequestSpec& barQuery) {
    const KLineArray* bars = ReadLocalHistoryData(request.Data(), &barQuery, kReadAllUnrolled);
    // Returns here with null as well: period 1 and below has no smaller base to roll from, and
    // with kServerBuildsPeriods set nothing is rolled locally.
    if (bars != nullptr || barQuery.period <= 1 || (StockServerFlags.load() & kServerBuildsPeriods) != 0) return bars;
    // The change is made on a copy because barQuery still has to name the target period for the
    // rolling below.
    BarRequestSpec base = barQuery;
    base.period = 1;
    const KLineArray* baseBars = ReadLocalHistoryData(request.Data(), &base, kReadAllUnrolled);
    if (baseBars == nullptr) return nullptr;
    const KLineArray* rolled =
        BuildPeriodKLines(baseBars->data(), static_cast<int>(baseBars->size()), &barQuery, kRollBufferB);
    // An empty result becomes null, so the caller has a single test for having no bars.
    return rolled != nullptr && !rolled->empty() ? rolled : nullptr;
}

bool BuildHistoryAnswer(const PacketReader& request, PacketWriter& answer) {
    if (!HasPayload(request.Data(), kRequestHeaderSize, 0)) return false;
    BarRequestSpec barQuery = BarQueryOf(request);
    if (barQuery.wanted == 0 || barQuery.leaveOut != 0) return false;
    // With the flag set, only periods that IsServerPeriod accepts go on to the files.
    if ((StockServerFlags.load() & kServerBuildsPeriods) != 0 && !IsServerPeriod(barQuery.period)) return false;
    const KLineArray* bars = AnsweredBars(request, barQuery);
    if (bars == nullptr) return false;
    RequestHeader header = AnswerHeader(request);
    // Every bar request is answered as kPacketBars.
    header.type = kPacketBars;
    answer = PacketWriter(header);
    // Space for all bars is reserved at once: 3 bars of 32 bytes from offset 20 make 116 bytes.
    answer.Reserve(historylayout::kBarsAt + sizeof(HistoryBarRecord) * bars->size());
    answer.Put(historylayout::kBarCountAt, static_cast<std::int32_t>(bars->size()));
    for (const KLineRecord& bar : *bars) answer.Put(HistoryBarOf(bar));
    return true;
}

}  // namespace historyanswer

void AnswerHistoryBars(DWORD session, const PacketReader& request) {
    AnswerUnderMarketLock(session,
                          [&](PacketWriter& answer) { return historyanswer::BuildHistoryAnswer(request, answer); });
}
