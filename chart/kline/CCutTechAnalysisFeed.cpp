// What the technical-analysis region does with bars before the figures
// and formulas see them: ex-rights adjustment, the marks of the
// information-mine list, the roll-up to the period, the merging of runs,
// the overlays' bars from the local files, and the hand-over to the
// region's formula data source.

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "chart/core/BarSeries.h"
#include "chart/kline/BarNotes.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "disk/files/BarFiles.h"
#include "disk/files/ExRightsAdjust.h"
#include "disk/files/PeriodBuilding.h"
#include "disk/offline/SharedDataTables.h"
#include "disk/info/StockInfoRecordsApi.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"
#include "platform/base/ObjectIdTable.h"

namespace {

// The data source's option bits the region keeps.
constexpr std::uint32_t kFeedSourceDayPeriod = 0x1;
// FeedDataSource sets exactly one of this bit and the day bit, according to the region's period.
constexpr std::uint32_t kFeedSourceMinutePeriod = 0x2;
constexpr std::uint32_t kFeedSourceExRightsBits = kExRightsForward | kExRightsBackward;
// The mask includes the day-period bit 0x1, so after PrepareSourceOptions that bit is missing
// until FeedDataSource sets the period again.
constexpr std::uint32_t kFeedSourceClearedBits = 0x60001;
constexpr std::uint32_t kFeedSourceAlwaysSet = 0x90000;
// Marks of a bar: an information mine of its day, an information record
// of the stock of its day, and the bit a source without a record for the
// bar clears.
constexpr std::int16_t kFeedBarMarkInfoMine = 0x2001;
// The value contains kFeedBarMarkSourceBit, so a bar with an information mine sets the very bit
// that MarkBarsFrom clears on a bar without one.
constexpr std::int16_t kFeedBarMarkInfoRecord = 0x0024;
constexpr std::int16_t kFeedBarMarkSourceBit = 0x0001;
constexpr std::int16_t kFeedBarMarkCleared = kBarMemoMark;

std::uint32_t FeedKeyOf(const KLineRecord& bar) { return static_cast<std::uint32_t>(bar.time); }

// The calendar day of a bar (YYYYMMDD), whatever its period's key.
std::int32_t DayOfBar(const KLineRecord& bar) {
    const std::uint32_t key = FeedKeyOf(bar);
    if (key < 100000000u) return static_cast<std::int32_t>(key);
    // For the minute key 3406121030 the year is 34 + 1990 = 2024, and 340612 % 10000 leaves 0612,
    // which together give 20240612. Shorter keys are already days.
    return static_cast<std::int32_t>((key / 100000000u + 1990u) * 10000u + key / 10000u % 10000u);
}

// The dates of the stock's local information records, sorted.
std::vector<std::int32_t> InfoRecordDates(const StockCode& stock) {
    std::vector<InfoIndexRecord> records;
    GetStockInfoRecords(&stock, &records);
    std::vector<std::int32_t> dates;
    dates.reserve(records.size());
    for (const InfoIndexRecord& record : records) dates.push_back(record.Date());
    // MarkBarsFrom looks days up by binary search, which needs this order.
    std::ranges::sort(dates);
    return dates;
}

// Replaces the bars by those of the shared roll buffer.
void TakeRolled(KLineArray& bars, const KLineArray* rolled) {
    if (rolled != nullptr) {
        // The bars are copied because the roll buffer is shared and the next roll overwrites it.
        // No result leaves the array empty instead of keeping the unrolled bars.
        bars = *rolled;
    } else {
        bars.clear();
    }
}

}  // namespace

const ExRightsRecords* CCutTechAnalysis::ExRightsOf(const KLineDataBlock& block) {
    const ExRightsRecords* records = GetOrCreateExRights(&block.stock);
    // An empty list is answered like a missing one, so callers need a single null test.
    return records != nullptr && !records->empty() ? records : nullptr;
}

// This has to run before MarkBars, which reads the ex-rights direction back from the data source's
// flags. With ex-rights on, the backward bit decides the direction and forward is the default.
void CCutTechAnalysis::PrepareSourceOptions() {
    const std::uint32_t chart = GetPublicData()->ChartFlags()[0];
    std::uint32_t options = m_dataSource.Flags() & ~kFeedSourceClearedBits;
    if ((chart & chartflag::kExRightsOn) != 0) {
        options |= (chart & chartflag::kExRightsBackward) != 0 ? kExRightsBackward : kExRightsForward;
    }
    m_dataSource.SetFlags(options | kFeedSourceAlwaysSet);
}

void CCutTechAnalysis::FeedDataSource(const KLineDataBlock& block) {
    SourceStockRecord record;
    record.period = m_nPeriod;
    record.code = block.stock;
    m_dataSource.SetStockCode(&record, m_nPeriod);
    m_dataSource.SetKLineData(block.working.data(), block.GetBarCount(), m_nVolumeUnit, 0, m_nPriceUnit,
                              m_nPriceDecimals, false);
    const std::uint32_t kind = IsDayPeriod(m_nPeriod) ? kFeedSourceDayPeriod : kFeedSourceMinutePeriod;
    m_dataSource.SetFlags((m_dataSource.Flags() & ~(kFeedSourceDayPeriod | kFeedSourceMinutePeriod)) | kind);
}

// A full feed rebuilds the working bars from the received ones in a fixed order: options, restore,
// marks with ex-rights, roll-up, merging. Adjusting must come before rolling, so that a period's
// bars are built from adjusted prices, and restoring must come first, so that no adjustment is
// applied twice. Without full, the working bars are handed over as they are.
void CCutTechAnalysis::FeedMainBlock(KLineDataBlock& block, BOOL full) {
    if (full) {
        PrepareSourceOptions();
        const int before = block.GetBarCount();
        block.RestoreWorking();
        MarkBars(block.working);
        if (m_nPeriod != kPeriodDay) {
            const BarRequestSpec spec = m_periodRequest.Spec();
            TakeRolled(block.working,
                       BuildPeriodKLines(block.working.data(), block.GetBarCount(), &spec, kRollBufferA));
        }
        if (m_nBarMergeMode == kMergeRuns) MergeTrendRuns(block.working);
        if (m_bWholeRecalc && m_nCursorBar >= 0) {
            // The cursor keeps its distance from the last bar. With 500 bars before, 520 now and
            // the cursor at 480, it moves to 500 and is still 19 bars from the end.
            m_nCursorBar = std::min(m_nCursorBar + block.GetBarCount() - before, block.GetBarCount() - 1);
        }
    } else if (m_bWholeRecalc && m_nCursorBar >= block.GetBarCount()) {
        m_nCursorBar = block.GetBarCount() - 1;
    }
    FeedDataSource(block);
}

void CCutTechAnalysis::MarkBars(KLineArray& bars) {
    // A new list replaces the chains of the previous marking, so every bar has to be marked again;
    // the call at the end starts at 0 for that reason.
    m_pBarMarks = std::make_unique<EventList>();
    // The notes are files: read once for the answers of a request, again
    // for another stock or after a memo was saved.
    const StockCode stock = m_pMainBlock != nullptr ? m_pMainBlock->stock : StockCode();
    // The notes are kept with the stock they were read for. Without a main block both sets are
    // empty, and that result is remembered in the same way.
    if (!m_bBarNotesRead || !(stock == m_barNotesStock)) {
        m_barNotes = m_pMainBlock != nullptr ? ReadBarNotes(stock) : BarNotesByDay();
        m_infoRecordDates = m_pMainBlock != nullptr ? InfoRecordDates(stock) : std::vector<std::int32_t>();
        m_barNotesStock = stock;
        m_bBarNotesRead = true;
    }
    MarkBarsFrom(bars, 0);
}

// Gives the bar's existing chain or adds one, so that several marks of one bar share a chain.
// m_pBarMarks must exist. The event flag is set here in both cases, and callers need not do it.
EventNode* CCutTechAnalysis::BarEventChain(KLineRecord& bar) {
    EventNode* chain = bar.eventId != 0 ? plat::ObjectIdTable::Instance().Find<EventNode>(bar.eventId) : nullptr;
    if (chain == nullptr) {
        chain = m_pBarMarks->AddNode();
        bar.eventId = m_pBarMarks->GetId(chain);
    }
    bar.flags = static_cast<std::int16_t>(bar.flags | kBarHasEvent);
    return chain;
}

// Marks the bars from first to the end, for a full feed as well as for a live tail. The bars must
// come fresh from the received ones, because ex-rights are applied to them in place.
void CCutTechAnalysis::MarkBarsFrom(KLineArray& bars, std::size_t first) {
    if (m_pBarMarks == nullptr) m_pBarMarks = std::make_unique<EventList>();
    const ExRightsRecords* records = m_pMainBlock != nullptr ? ExRightsOf(*m_pMainBlock) : nullptr;
    const DWORD exRights = m_dataSource.Flags() & kFeedSourceExRightsBits;
    std::unordered_map<std::int32_t, InfoDateGroup*> mines;
    if (m_pInfoMines != nullptr) {
        // The first group of a date marks its bars.
        for (InfoDateGroup& group : *m_pInfoMines) mines.emplace(group.date, &group);
    }
    for (std::size_t i = first; i < bars.size(); ++i) {
        KLineRecord& bar = bars[i];
        // The id and the flags arrive with the copied bar and may belong to an older marking. They
        // are reset before the ex-rights step, so that BarEventChain cannot pick up an old chain.
        bar.eventId = 0;
        bar.flags = static_cast<std::int16_t>(bar.flags & ~kBarHasEvent & ~kFeedBarMarkCleared & ~kBarSelectionMark);
        if (records != nullptr) ApplyExRightsToBar(bar, *records, exRights, m_nPriceUnit, m_pBarMarks.get());
        const std::int32_t day = DayOfBar(bar);
        if (const auto notes = m_barNotes.find(day); notes != m_barNotes.end()) {
            // The chain holds a pointer into m_barNotes, not a copy. Replacing that map therefore
            // calls for marking all bars again, as MarkBars does.
            EventList::GetAt(BarEventChain(bar), kBarNotesSlot)->value = &notes->second;
            if (notes->second.selected) bar.flags = static_cast<std::int16_t>(bar.flags | kBarSelectionMark);
            if (!notes->second.memos.empty()) bar.flags = static_cast<std::int16_t>(bar.flags | kBarMemoMark);
        }
        if (std::ranges::binary_search(m_infoRecordDates, day)) {
            bar.flags = static_cast<std::int16_t>(bar.flags | kFeedBarMarkInfoRecord);
        }
        const auto mine = mines.find(day);
        if (mine == mines.end()) {
            bar.flags = static_cast<std::int16_t>(bar.flags & ~kFeedBarMarkSourceBit);
            continue;
        }
        // This pointer leads into the m_pInfoMines list, which must stay in place as long as the
        // chains are used.
        EventList::GetAt(BarEventChain(bar), kInfoMineSlot)->value = mine->second;
        bar.flags = static_cast<std::int16_t>(bar.flags | kFeedBarMarkInfoMine);
    }
}

// A false answer means that nothing was changed and that the tail cannot be fed alone: the bars
// are rolled or merged, there are none yet, or fewer were received than are held.
bool CCutTechAnalysis::FeedLiveTail(KLineDataBlock& block) {
    // Only bars that are drawn as received change one by one.
    const bool asReceived = m_nPeriod == kPeriodDay || KeepsBarsUnrolled(m_periodRequest.Spec());
    const int before = block.GetBarCount();
    const int count = static_cast<int>(block.received.size());
    if (!asReceived || m_nBarMergeMode == kMergeRuns || before == 0 || count < before) return false;
    // The last held bar is taken again, since it may have changed while new ones arrived. With 240
    // bars held and 242 received, bars 239 to 241 are copied, marked and passed on.
    const int first = before - 1;
    block.working.resize(block.received.size());
    std::copy(block.received.begin() + first, block.received.end(), block.working.begin() + first);
    MarkBarsFrom(block.working, static_cast<std::size_t>(first));
    m_dataSource.UpdateBars(block.working.data(), count, first);
    return true;
}

// A bar without a direction (the first, a close of 0 or unchanged) joins
// the run; so does the first bar with a direction, which gives the run its
// own.
void CCutTechAnalysis::MergeTrendRuns(KLineArray& bars) {
    if (bars.empty()) return;
    KLineArray runs;
    KLineRecord run = bars.front();
    int runDirection = 0;
    for (std::size_t i = 1; i < bars.size(); ++i) {
        const KLineRecord& bar = bars[i];
        // A previous close of 0 is replaced by the bar's own close, so the bar counts as unchanged
        // and does not end the run.
        const std::int32_t previous = bars[i - 1].close != 0 ? bars[i - 1].close : bar.close;
        const int direction = bar.close == 0 || bar.close == previous ? 0 : bar.close > previous ? 1 : -1;
        // A run ends when the direction turns. Closes of 10, 11, 12, 11, 11, 13 give three runs
        // that close at 12, 11 and 13; the second 11 is unchanged and stays in the falling run.
        if (direction != 0 && runDirection != 0 && direction != runDirection) {
            runs.push_back(run);
            run = bar;
            runDirection = direction;
            continue;
        }
        if (direction != 0) runDirection = direction;
        // The run takes the time and close of its latest bar and keeps the open of its first.
        // Highs and lows widen, amounts and volumes add up.
        run.time = bar.time;
        run.close = bar.close;
        run.high = std::max(run.high, bar.high);
        run.low = std::min(run.low, bar.low);
        run.amount += bar.amount;
        run.volume += bar.volume;
    }
    // The last run is still open when the loop ends and has to be added here.
    runs.push_back(run);
    bars = std::move(runs);
}

// Takes the overlay through the same order of steps as the main block, but with its own ex-rights
// records and price unit. The null list means that no marks are kept for overlay bars.
void CCutTechAnalysis::PrepareOverlayBars(KLineDataBlock& block) {
    const ExRightsRecords* records = ExRightsOf(block);
    const double unit = ::GetPriceUnit(&block.stock);
    block.RestoreWorking();
    if (records != nullptr) {
        const DWORD exRights = m_dataSource.Flags() & kFeedSourceExRightsBits;
        for (KLineRecord& bar : block.working) ApplyExRightsToBar(bar, *records, exRights, unit, nullptr);
    }
    if (m_nPeriod >= 7 && m_nPeriod <= kPeriodMulti) {
        const BarRequestSpec spec = m_periodRequest.Spec();
        TakeRolled(block.working, BuildPeriodKLines(block.working.data(), block.GetBarCount(), &spec, kRollBufferA));
        block.received = block.working;
    }
    if (m_nBarMergeMode == kMergeRuns) MergeTrendRuns(block.working);
}

// The spec is taken by value, so the period and the leave-out count set here do not reach the
// caller's copy. The result belongs to the reader, and callers copy or roll it straight away. No
// bars and no file give the same null.
const KLineArray* CCutTechAnalysis::ReadLocalBaseBars(const StockCode& stock, BarRequestSpec spec) {
    spec.code = stock;
    spec.period = 1;
    // A count of bars held is no leave-out count for a whole file.
    spec.leaveOut = 0;
    RequestHeader header;
    header.type = kPacketBars;
    header.code = stock;
    // The header counts the body in request units, not in bytes.
    header.count = static_cast<std::int16_t>(sizeof spec / kRequestUnitSize);
    PacketWriter request(header);
    request.Put(spec);
    const KLineArray* read = ReadLocalHistoryData(request.Data().data(), &spec, kReadAllUnrolled);
    return read != nullptr && !read->empty() ? read : nullptr;
}

// Answers false when there are no local bars, leaving the array untouched, and also when the roll
// gives none, which leaves it empty.
bool CCutTechAnalysis::RollLocalBaseBars(const StockCode& stock, KLineArray& bars) const {
    BarRequestSpec spec = m_periodRequest.Spec();
    // The stock's market's sessions cut the buckets.
    spec.code = stock;
    const KLineArray* base = ReadLocalBaseBars(stock, spec);
    if (base == nullptr) return false;
    TakeRolled(bars, BuildPeriodKLines(base->data(), static_cast<int>(base->size()), &spec, kRollBufferA));
    return !bars.empty();
}

int CCutTechAnalysis::LoadOverlayFromLocal(KLineDataBlock& overlay, const PeriodRequestBlock& period) {
    if (GetZelMain() == nullptr || GetLocalDataReader() == nullptr) return 0;
    BarRequestSpec spec = period.Spec();
    const KLineArray* read = ReadLocalBaseBars(overlay.stock, spec);
    if (read == nullptr) return 0;
    // The unrolled bars are kept as received and the rolled ones go to the working array, so a
    // later restore starts again from the base bars.
    overlay.received = *read;
    overlay.RestoreWorking();
    const std::uint32_t chart = GetPublicData()->ChartFlags()[0];
    DWORD exRights = 0;
    // Ex-rights are passed to the roll for day periods with the chart's switch on; otherwise the
    // value stays 0. The backward bit is dropped unless the chart asks for it too.
    if (IsDayPeriod(m_nPeriod) && (chart & chartflag::kExRightsOn) != 0) {
        exRights = m_dataSource.Flags() & kFeedSourceExRightsBits;
        if ((chart & chartflag::kExRightsBackward) == 0) exRights &= ~kExRightsBackward;
    }
    // The bars were read with period 1 through a copy of the spec. For the roll the period field
    // now carries the multiplier, so this must come after the reading.
    spec.period = static_cast<std::int16_t>(period.multiplier);
    TakeRolled(overlay.working,
               BuildPeriodKLines(overlay.working.data(), overlay.GetBarCount(), &spec, kRollBufferA, exRights));
    return 1;
}

CDrawTechKLine* CCutTechAnalysis::FigureOfBlock(const KLineDataBlock& block) const {
    for (CDrawTechKLine* figure : KLineFigures(&block)) {
        if (figure->IsBlockFigure()) return figure;
    }
    return nullptr;
}

// Clearing the mark on all figures of the block first keeps it on one at most, which FigureOfBlock
// relies on when it returns the first it finds. A null figure leaves the block without one.
void CCutTechAnalysis::SetFigureOfBlock(const KLineDataBlock& block, CDrawTechKLine* figure) {
    for (CDrawTechKLine* other : KLineFigures(&block)) other->SetBlockFigure(false);
    if (figure != nullptr) figure->SetBlockFigure(true);
}

// A null block asks for the K-line figures of all blocks; figures of other classes are left out.
// The order is that of m_arrFigures, and it decides which figure is asked first for a command and
// how the export's columns run. The pointers stay owned by m_arrFigures and must not be kept
// beyond a change to it.
std::vector<CDrawTechKLine*> CCutTechAnalysis::KLineFigures(const KLineDataBlock* block) const {
    std::vector<CDrawTechKLine*> found;
    for (const auto& owned : m_arrFigures) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(owned.get());
        if (figure != nullptr && (block == nullptr || figure->GetDataBlock() == block)) found.push_back(figure);
    }
    return found;
}
