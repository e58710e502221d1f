// The technical-analysis region's answers: the after-hours information
// index that marks bars, pushed quotes on the last bar, and its own
// answers (quotes, history positions, data-source records and bars).
// Bars of a server answer and of the local files are merged by date into
// the block's received bars; every count is cut to what its packet holds.

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "chart/core/CKxView.h"
#include "comm/MainIndexCodeApi.h"
#include "chart/kline/BarTimeApi.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "comm/CStockInfo.h"
#include "comm/MarketType.h"
#include "comm/MarketVocabulary.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "comm/TradingMinutes.h"
#include "disk/files/BarFiles.h"
#include "disk/info/CInfoPluginLib.h"
#include "disk/info/InfoIndexApi.h"
#include "disk/offline/SharedDataTables.h"
#include "formula/CZelMainBase.h"
#include "formula/CZelMainLink.h"
#include "foundation/ViewFlagBits.h"
#include "frame/InfoDllLibApi.h"
#include "platform/core/CTime.h"
#include "platform/net/CommEvent.h"

namespace {

// Day keys are dates: a first key below this is a day answer.
constexpr std::int32_t kAnswerFirstMinuteKey = 100000000;
// Bit 0x08 of byte 33 of a bar: it came from the local files.
constexpr std::int16_t kAnswerBarFromLocalFiles = 0x0800;
// A market of day bars dated one day early, which also sends empty
// Monday bars.
constexpr WORD kAnswerEarlyDatedMarket = 0x5900;
constexpr int kAnswerSecondsSubKind = 2;
// A market whose first session opens from this clock time on opens in
// the evening.
constexpr int kAnswerEveningOpenFrom = 1200;
constexpr int kAnswerLastRecordSlot = 99;
// The information answers the plug-in reads dates out of: types 0x1?2.
constexpr WORD kAnswerPluginTypeDigits = 0xF0F;
constexpr WORD kAnswerPluginType = 0x102;
constexpr int kAnswerPluginReadDates = 0x101;

bool IsDayKey(std::int32_t key) { return key > 0 && key < kAnswerFirstMinuteKey; }

// 1 Sunday ... 7 Saturday of a day key.
int WeekdayOfDay(std::int32_t key) { return CTime(key / 10000, key / 100 % 100, key % 100, 12, 0, 0).GetDayOfWeek(); }

void NextCalendarDay(BarDateTime& time) {
    if (++time.day <= CCutTechAnalysis::DaysInMonth(time.year, time.month)) return;
    time.day = 1;
    if (++time.month <= 12) return;
    time.month = 1;
    ++time.year;
}

std::int32_t NextDayKey(std::int32_t key) {
    BarDateTime time;
    DecodeBarTime(CCutTechAnalysis::kPeriodDay, static_cast<std::uint32_t>(key), &time);
    NextCalendarDay(time);
    return static_cast<std::int32_t>(EncodeBarTime(CCutTechAnalysis::kPeriodDay, time));
}

// A day answer's last bar is dropped when it repeats the date before it,
// falls on a weekend or, in the early-dated market, is an empty Monday.
bool IsSpuriousLastDay(const KLineArray& bars, bool earlyDated) {
    if (bars.size() < 2) return false;
    const KLineRecord& last = bars.back();
    if (last.time == bars[bars.size() - 2].time) return true;
    const int weekday = WeekdayOfDay(last.time);
    if (weekday == 1 || weekday == 7) return true;
    return earlyDated && weekday == 2 && last.volume == 0;
}

bool HasFourPrices(const KLineRecord& bar) { return bar.open > 0 && bar.high > 0 && bar.low > 0 && bar.close > 0; }

bool IsLocalBar(const KLineRecord& bar) { return (bar.flags & kAnswerBarFromLocalFiles) != 0; }

std::uint32_t AnswerKeyOf(const KLineRecord& bar) { return static_cast<std::uint32_t>(bar.time); }

// The bars a history answer carries, cut to the whole ones it holds (a
// shorter answer than its count says is logged).
PacketRecords<HistoryBarRecord> BarRecordsOf(const PacketReader& packet) {
    const std::size_t at =
        packet.Type() == kPacketBarsWithPosition ? historylayout::kPositionedBarsAt : historylayout::kBarsAt;
    const std::int32_t said = packet.Get<std::int32_t>(historylayout::kBarCountAt);
    const PacketRecords<HistoryBarRecord> bars = packet.Records<HistoryBarRecord>(at, said);
    if (said > 0 && !bars.Whole()) packet.LogMalformed();
    return bars;
}

}  // namespace

void CCutTechAnalysis::OnAnswer(const PacketReader& packet, CKxView* view) {
    if (m_nMode == kModeFormulaLine) return;
    if (view == nullptr) view = GetView();
    if (TakeInfoIndexAnswer(packet, view)) return;
    const WORD type = packet.Type();
    if (type == kPacketCodeList) {
        KLineDataBlock* main = m_arrBlocks.empty() ? nullptr : m_arrBlocks.front().get();
        if (main == nullptr || main->kind != 0 || m_nPeriod == kPeriodCount || m_bReverseRate) return;
        PacketReader record(nullptr, 0);
        if (FindStockRecordAt(packet, &record, main->stock) >= 0) ApplyLiveQuote(*main, record, view);
        return;
    }
    if (packet.Key() != m_nRequestKey || !IsAnswerForStock(packet, nullptr)) return;
    switch (type) {
        case kPacketQuotes: TakeQuotes(packet); break;
        case kPacketHistoryPosition: m_periodRequest.held = packet.Get<std::int32_t>(historylayout::kBarCountAt); break;
        // To the region's own request: no older bars.
        case kPacketChannelStatus:
            m_periodRequest.held = -1;
            m_bHistoryPending = 0;
            break;
        case kPacketReportRecords: TakeDataSourceRecords(packet); break;
        case kPacketBarsFromStart:
        case kPacketBars:
        case kPacketBarsWithPosition: TakeBarAnswer(packet, view); break;
        default: break;
    }
}

bool CCutTechAnalysis::TakeInfoIndexAnswer(const PacketReader& packet, CKxView* view) {
    if (m_pMainBlock == nullptr) return false;
    StockCode indexCode;
    MapIndexCode(&m_pMainBlock->stock, &indexCode);
    if (packet.Code() != indexCode) return false;
    auto groups = std::make_unique<InfoDateGroupList>();
    std::vector<InfoIndexRecord> records;
    if (!ParseInfoIndexAnswer(kInfoPathAfterHours, packet, &records, groups.get())) return false;
    m_bInfoArrived = m_bSecondInfoArrived = 1;
    TakeInfoMines(std::move(groups), view);
    return true;
}

void CCutTechAnalysis::OnInfoAnswer(const PacketReader& packet, CKxView* view) {
    if (view == nullptr) view = GetView();
    if (view == nullptr || m_pMainBlock == nullptr || packet.RequestIndex() != InfoRequestSequence) return;
    if (view->CheckViewFlags(viewflag::kNested) || view->CheckViewFlagsEx(viewflag::kHosted)) return;
    if ((packet.Type() & kAnswerPluginTypeDigits) != kAnswerPluginType) return;
    CInfoPluginLib* plugin = GetInfoDllLib();
    InfoOutData input;
    if (plugin == nullptr || !input.Alloc(static_cast<int>(packet.Length()))) return;
    std::memcpy(input.data, packet.Data(), packet.Length());
    auto groups = std::make_unique<InfoDateGroupList>();
    InfoOutData output(FALSE);
    output.data = groups.get();
    plugin->GetOutData(&output, &input, kAnswerPluginReadDates);
    TakeInfoMines(std::move(groups), view);
}

void CCutTechAnalysis::TakeInfoMines(std::unique_ptr<InfoDateGroupList> groups, CKxView* view) {
    const bool dated = !groups->empty();
    m_pInfoMines = std::move(groups);
    KLineDataBlock& main = *m_pMainBlock;
    FeedMainBlock(main, TRUE);
    NotifyFigures(main, 0, view, FALSE);
    const CDrawTechKLine* mainFigure = FigureOfBlock(main);
    if (!IsCrossCursorShown() && mainFigure != nullptr &&
        !mainFigure->HasStyle(CKxBase::kStyleOverlay)) {
        PutCursorOnLastBar(view);
    }
    if (dated) RepaintRegion(view);
}

void CCutTechAnalysis::TakeQuotes(const PacketReader& packet) {
    const CStockInfo* stock = GetStockInfo();
    const WORD marketClass = stock != nullptr ? MarketClassOf(stock->code.marketType) : 0;
    for (const auto& owned : m_arrBlocks) {
        KLineDataBlock& block = *owned;
        PacketReader record(nullptr, 0);
        if (FindStockRecordAt(packet, &record, block.stock) < 0) continue;
        for (std::size_t i = 0; i < block.quoteValues.size(); ++i) {
            block.quoteValues[i] = record.Get<std::int32_t>(quotelayout::kHeadValuesAt + 4 * i);
        }
        block.previousVolume = record.Get<std::int32_t>(quotelayout::kVolumeAt);
        if (marketClass == kMarketClassForex) {
            block.previousVolume = 0;
            block.previousAmount = 0.0f;
        } else if (marketClass == kMarketClassFutures || marketClass == kMarketClassForeign) {
            block.previousAmount = static_cast<float>(record.Get<std::int32_t>(quotelayout::kAmountAt));
        } else {
            block.previousAmount = record.Get<float>(quotelayout::kAmountAt);
        }
    }
}

void CCutTechAnalysis::TakeDataSourceRecords(const PacketReader& packet) {
    const std::int16_t slot = packet.Get<std::int16_t>(reportrecordlayout::kSlotAt);
    const std::int32_t length = packet.Get<std::int32_t>(reportrecordlayout::kLengthAt);
    if (slot < 1 || slot > kAnswerLastRecordSlot || length <= 0) return;
    // The length the packet gives is held to the bytes it carries.
    const std::string_view data =
        packet.BytesFrom(reportrecordlayout::kDataAt).substr(0, static_cast<std::size_t>(length));
    m_dataSource.SetDataBuffer(slot, &data);
    if (m_pMainBlock == nullptr) return;
    for (CDrawTechKLine* figure : KLineFigures(m_pMainBlock)) figure->RecalculateAll();
}

std::size_t CCutTechAnalysis::AnsweredBarCount(const PacketReader& packet) { return BarRecordsOf(packet).size(); }

bool CCutTechAnalysis::ReadAnsweredBars(const PacketReader& packet, const KLineDataBlock& block, bool local,
                                        KLineArray& bars) {
    const PacketRecords<HistoryBarRecord> records = BarRecordsOf(packet);
    const std::size_t count = records.size();
    bars.clear();
    bars.reserve(count);
    for (const HistoryBarRecord& bar : records) bars.push_back(KLineRecordOf(bar));
    if (local) {
        // The local files of the periods the servers do not build keep
        // whatever a server once answered for them: these bars are rolled
        // up here from the local 5-minute bars instead.
        const bool builtHere = !IsServerPeriod(m_periodRequest.multiplier) && m_nPeriod >= 3 && m_nPeriod <= 5;
        if (builtHere && (GetLocalDataReader() == nullptr || !RollLocalBaseBars(block.stock, bars))) return false;
        m_periodRequest.localBars = static_cast<WORD>(m_periodRequest.localBars + count);
        for (KLineRecord& bar : bars) bar.flags = static_cast<std::int16_t>(bar.flags | kAnswerBarFromLocalFiles);
        return true;
    }
    if (bars.empty()) return true;
    if (IsDayKey(bars.front().time)) {
        const bool earlyDated = MarketKeyOf(block.stock.marketType) == kAnswerEarlyDatedMarket;
        if (earlyDated) {
            for (KLineRecord& bar : bars) bar.time = NextDayKey(bar.time);
        }
        if (IsSpuriousLastDay(bars, earlyDated)) bars.pop_back();
    } else if (!(m_nPeriod == kPeriodMulti && m_nPeriodSubKind == kAnswerSecondsSubKind)) {
        MoveEveningBars(bars);
    }
    return true;
}

// Bars before the market's first minute belong to the next trading day.
// For a market that opens in the evening only its evening bars do; its day
// session stays on its date.
void CCutTechAnalysis::MoveEveningBars(KLineArray& bars) const {
    const CStockInfo* stock = GetStockInfo();
    CTime open;
    if (stock == nullptr || !MinuteIndexToTime(open, stock->code.marketType, 0, FALSE)) return;
    const int openClock = open.GetHour() * 100 + open.GetMinute();
    const bool eveningOpen = openClock >= kAnswerEveningOpenFrom;
    for (KLineRecord& bar : bars) {
        const std::uint32_t key = AnswerKeyOf(bar);
        const int clock = static_cast<int>(key % 10000);
        const bool belongsToNextDay = eveningOpen ? clock >= openClock : clock != 0 && clock <= openClock;
        if (!belongsToNextDay) continue;
        BarDateTime time;
        DecodeBarTime(1, key, &time);
        NextCalendarDay(time);
        bar.time = static_cast<std::int32_t>(EncodeBarTime(1, time));
    }
}

void CCutTechAnalysis::TakeBarAnswer(const PacketReader& packet, CKxView* view) {
    CZelMainBase* mainData = GetZelMain(view != nullptr ? view->GetMainData() : nullptr);
    if (mainData == nullptr) return;
    const bool local = mainData->IsOfflineAnswer(packet.Report()) != FALSE;
    if (!local) {
        m_bHistoryPending = 0;
        if (packet.Type() == kPacketBarsWithPosition) {
            m_periodRequest.held = packet.Get<std::int32_t>(historylayout::kPositionAt);
        } else if (m_periodRequest.held != -1) {
            const auto held = static_cast<std::int64_t>(m_periodRequest.held) +
                              static_cast<std::int64_t>(AnsweredBarCount(packet));
            constexpr std::int64_t kMostHeld = std::numeric_limits<std::int32_t>::max();
            m_periodRequest.held = static_cast<std::int32_t>(std::min(held, kMostHeld));
        }
    }
    const StockCode named = packet.Code();
    const CStockInfo* found = FindStockByCode(&named, FALSE);
    KLineDataBlock* block = FindBlock(found != nullptr ? found->code : named);
    if (block == nullptr) return;
    KLineArray bars;
    if (!ReadAnsweredBars(packet, *block, local, bars)) return;
    if (!block->received.empty() && !bars.empty() && AnswerKeyOf(block->received.back()) < AnswerKeyOf(bars.back())) {
        block->received.pop_back();
    }
    const bool firstBars = block->received.empty();
    MergeReceivedBars(*block, bars, view, 1);
    const std::size_t received = block->received.size();
    if (received > 0) {
        const KLineRecord& complete = block->received[IsMinutePeriod() && received >= 2 ? received - 2 : received - 1];
        block->lastCompleteTime = BarTimeOfKey(AnswerKeyOf(complete));
    }
    TakeBarStart(*block);
    if (!local && GetLocalDataReader() != nullptr && received > 1) {
        BarRequestSpec spec = m_periodRequest.Spec();
        spec.code = block->stock;
        SaveAfterHoursData(&spec, block->received.data(), static_cast<int>(received));
    }
    if (firstBars && block == m_pMainBlock) ReloadUserLines();
}

void CCutTechAnalysis::MergeReceivedBars(KLineDataBlock& block, const KLineArray& bars, CKxView* view,
                                         int wholeRecalc) {
    if (bars.empty()) return;
    if (block.received.empty()) {
        std::ranges::copy_if(bars, std::back_inserter(block.received), HasFourPrices);
    } else {
        KLineArray joined = block.received;
        joined.insert(joined.end(), bars.begin(), bars.end());
        // Stable, so of two bars of one date the newer comes second.
        std::ranges::stable_sort(joined, {}, AnswerKeyOf);
        KLineArray kept;
        kept.reserve(joined.size());
        for (const KLineRecord& bar : joined) {
            if (!HasFourPrices(bar)) continue;
            if (kept.empty() || kept.back().time != bar.time) {
                kept.push_back(bar);
            } else if (!IsLocalBar(bar)) {
                kept.back() = bar;
            }
        }
        if (!kept.empty()) block.received = std::move(kept);
    }
    m_bWholeRecalc = wholeRecalc;
    RecalculateBlocks(&block, view, TRUE, nullptr);
}
