/*
 * Builds the market, page region and server packets that K-line page tests run on, and reads panes
 * and bars back as plain vectors for comparison. SetUp registers the market first, because Region
 * and the packet builders take their stock from Share, which looks it up there. BarAnswer lays out
 * the bars and has OwnAnswer put the header before them. Deliver and DeliverLocal hand the
 * finished packet to the region through Send, differing only in the offline flag.
 */
#include "tests/chart/kline/TechRegionFixture.h"

#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "comm/MarketTables.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "disk/files/KLineRecord.h"
#include "platform/core/CTime.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/QuotePushPacket.h"
#include "tests/comm/MarketFixture.h"
#include "tests/support/PacketHeaders.h"

namespace klinetest {

KLineRecord Bar(std::int32_t key, std::int32_t close, std::uint32_t volume) {
    KLineRecord bar{};
    bar.time = key;
    bar.close = close;
    bar.open = close - 1000;
    bar.high = close + 2000;
    bar.low = close - 2000;
    bar.volume = volume;
    // The product is 32-bit signed, so the volume must not exceed 214748364; a volume of 100 gives
    // 1000.
    bar.amount = static_cast<std::int32_t>(volume) * 10;
    return bar;
}

Panes PanesOf(const CCutTechAnalysis& region) {
    Panes panes;
    for (const auto& group : region.GetGroups()) {
        std::vector<std::string> names;
        for (DWORD id : group->GetMemberIds()) {
            const CDrawTechKLine* figure = region.GetFigure(id);
            const CTechAnalysisObj* series = figure ? figure->GetSeries() : nullptr;
            // A member without a figure or series still takes a place, so names stay in step with
            // the member ids.
            names.emplace_back(series ? series->m_ref.formulaName.GetString() : "?");
        }
        panes.push_back(names);
    }
    return panes;
}

void TechRegionFixture::SetUp() {
    SeriesTest::SetUp();
    app_ = std::make_unique<CWinApp>();
    app_->m_pszProfileName = "C:\\JolenStar\\TechRegionData.ini";
    // Tables left by an earlier test would otherwise still be there for the lookups.
    DestroyAllMarketTables();
    // Sessions are in minutes after midnight: 570 is 09:30 and 690 is 11:30, and the two sessions
    // of 120 minutes make the 240.
    commtest::MarketBuilder(0x1100, 20240315)
        .SubMarket("A股", 1, {{"600000", "浦发银行", 10000}, {"600001", "甲股", 10000}, {"600002", "乙股", 10000},
                              {"600003", "丙股", 10000}})
        .Periods({{570, 690}, {780, 900}}, 240)
        .SubMarket("指数", 0, {{"1A0001", "上证指数", 3000000}})
        .Periods({{570, 690}, {780, 900}}, 240)
        .Register();
    formulas_.emplace();
    view_.SetMainData(&main_);
}

// Undoes SetUp in reverse, the base class last.
void TechRegionFixture::TearDown() {
    formulas_.reset();
    DestroyAllMarketTables();
    app_.reset();
    SeriesTest::TearDown();
}

const CStockInfo* TechRegionFixture::Share(const char* code) {
    const StockCode stock = commtest::MakeCode(kShares, code);
    return FindStockByCode(&stock, FALSE);
}

std::unique_ptr<OpenRegion> TechRegionFixture::Region(int period, int figureCount, const RECT& rect) {
    return std::make_unique<OpenRegion>(rect, &view_, const_cast<CStockInfo*>(Share()), figureCount, period, 0,
                                              0, nullptr);
}

// The request key is read at the call, so build the packet once the region holds the key it should
// answer. Before there is a main block, the stock is that of Share().
std::string TechRegionFixture::OwnAnswer(const CCutTechAnalysis& region, WORD type, std::int32_t value16,
                                         const std::string& body) {
    const KLineDataBlock* main = region.GetMainBlock();
    PacketWriter out(
        testsupport::AnswerHeaderOf(type, region.GetRequestKey(), main != nullptr ? main->stock : Share()->code));
    out.Put(kWideCountAt, value16);
    out.Bytes(body);
    return out.Take();
}

// A given count replaces the real number of bars, so the header can disagree with the body. The
// position is ignored for other types; with it, two bars make 20 + 4 + 2 * 32 = 88 bytes.
std::string TechRegionFixture::BarAnswer(const CCutTechAnalysis& region, WORD type, const KLineArray& bars,
                                         std::optional<std::int32_t> count, std::int32_t position) {
    PacketWriter body;
    if (type == kPacketBarsWithPosition) body.Put(position);
    for (const KLineRecord& bar : bars) body.Put(HistoryBarOf(bar));
    return OwnAnswer(region, type, count.value_or(static_cast<std::int32_t>(bars.size())), body.Data());
}

std::string TechRegionFixture::QuotePush(int minute, std::int32_t open, std::int32_t high, std::int32_t low,
                                         std::int32_t last, std::uint32_t volume, float amount) {
    return testsupport::QuotePushPacket(Share()->code, minute, open, high, low, last, volume, amount);
}

void TechRegionFixture::Deliver(CCutTechAnalysis& region, const std::string& packet) { Send(region, packet, false); }

void TechRegionFixture::DeliverLocal(CCutTechAnalysis& region, const std::string& packet) {
    Send(region, packet, true);
}

void TechRegionFixture::Send(CCutTechAnalysis& region, const std::string& packet, bool offline) {
    // Set before the region receives the packet, since IsOfflineAnswer reports this flag and not
    // anything in the event. It stays until the next Send.
    main_.offline = offline;
    const CommEvent event = testsupport::CompleteAnswerEvent(packet);
    region.ReceiveAnswer(&event, &view_);
}

KLineArray TechRegionFixture::Weekdays(int count, std::int32_t first) {
    KLineArray bars;
    // Starting at noon keeps each 86400-second step on the next date even if a clock change shifts
    // the hour.
    CTime day(first / 10000, first / 100 % 100, first % 100, 12, 0, 0);
    while (static_cast<int>(bars.size()) < count) {
        const int weekday = day.GetDayOfWeek();
        // CTime counts Sunday as 1 and Saturday as 7.
        if (weekday != 1 && weekday != 7) {
            const std::int32_t key = day.GetYear() * 10000 + day.GetMonth() * 100 + day.GetDay();
            // The close rises per bar kept, not per calendar day: from Tuesday 20240102 the fifth
            // bar is Monday 20240108, closing at 10400.
            bars.push_back(Bar(key, 10000 + 100 * static_cast<std::int32_t>(bars.size())));
        }
        day = CTime(day.GetTime() + 86400);
    }
    return bars;
}

std::vector<std::int32_t> TechRegionFixture::Keys(const KLineArray& bars) {
    std::vector<std::int32_t> keys;
    for (const KLineRecord& bar : bars) keys.push_back(bar.time);
    return keys;
}

std::vector<std::int32_t> TechRegionFixture::Closes(const KLineArray& bars) {
    std::vector<std::int32_t> closes;
    for (const KLineRecord& bar : bars) closes.push_back(bar.close);
    return closes;
}

}  // namespace klinetest
