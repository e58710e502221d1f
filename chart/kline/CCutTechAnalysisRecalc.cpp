// The technical-analysis region's recalculation chain: working bars from
// the received bars, the data source, the overlays aligned to the main
// stock's dates, every figure's series, the cursor, the reciprocal prices
// of the reverse-rate mode; and the pushed quote that updates or extends
// the last bar, which recalculates only the last bars.

#include <algorithm>
#include <cstring>
#include <limits>

#include "chart/core/BarSeries.h"
#include "chart/core/CKxView.h"
#include "chart/core/CostDistribution.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/BarsUpdate.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"

namespace {

// unit * (1 / (price / unit)), truncated; prices of 0 or less and the
// marker of a missing value stay as they are.
std::int32_t ReciprocalPrice(std::int32_t price, int unit) {
    if (price <= 0 || price == BarSeries::kInvalidBarDate) return price;
    // With a unit of 100 a price of 250 means 2.50, and its reciprocal 0.40 is stored as 40.
    const double reciprocal = static_cast<double>(unit) * (1.0 / (static_cast<double>(price) / unit));
    // Limited while still a double, because converting an out-of-range double to an integer is
    // undefined. Price 1 at unit 100000 would give 10000000000.
    return static_cast<std::int32_t>(std::min(reciprocal, double{std::numeric_limits<std::int32_t>::max()}));
}

}  // namespace

// The update points at the block's working bars, so those must be final before this is called.
void CCutTechAnalysis::NotifyFigures(const KLineDataBlock& block, std::uint16_t type, CKxView* view, BOOL live) {
    const BarsUpdate update{type, 0, KLineBarView(&block.working, block.GetBarCount())};
    for (CDrawTechKLine* figure : KLineFigures(&block)) figure->BarsChanged(update, view, live);
}

// Gives the overlay as many bars as the main block, so that one index means the same date in both.
// The main block's working bars must be current, and a change to them calls for aligning again.
void CCutTechAnalysis::AlignToMain(KLineDataBlock& block) const {
    const KLineDataBlock& main = *m_arrBlocks.front();
    // The result goes to a separate array because the overlay's own bars are still being read
    // while it fills.
    KLineArray aligned(main.working.size());
    BarSeries::AlignByKey(block.working.data(), block.GetBarCount(), main.working.data(), main.GetBarCount(),
                          aligned.data());
    block.working = std::move(aligned);
}

// With no bars the index is -1, which the figures receive as well.
void CCutTechAnalysis::PutCursorOnLastBar(CKxView* view) {
    if (m_pMainBlock == nullptr) return;
    m_nCursorBar = m_pMainBlock->GetBarCount() - 1;
    for (CDrawTechKLine* figure : KLineFigures()) figure->SetCursorBar(m_nCursorBar, view, nullptr);
}

// Without a view the region is only marked for update, not repainted.
void CCutTechAnalysis::RepaintRegion(CKxView* view) {
    m_rcUpdate = m_rect;
    if (view != nullptr) view->RepaintObject(this);
}

int CCutTechAnalysis::RecalculateBlocks(KLineDataBlock* block, CKxView* view, BOOL rebuild, const KLineRecord* live) {
    return Recalculate(block, view, rebuild, live, false);
}

// For working bars that were edited in place: an overlay's are not prepared again, and the main
// block is fed with FALSE.
int CCutTechAnalysis::RecalculateEditedBlocks(KLineDataBlock* block, CKxView* view, BOOL rebuild,
                                              const KLineRecord* live) {
    return Recalculate(block, view, rebuild, live, true);
}

// Runs bars, alignment, figures, cursor, reverse rate and repaint in that order, each step using
// the one before. Returns 0 before changing anything if the block, view, formula main or block
// list is missing.
int CCutTechAnalysis::Recalculate(KLineDataBlock* block, CKxView* view, BOOL rebuild, const KLineRecord* live,
                                  bool edited) {
    if (view == nullptr) view = GetView();
    if (block == nullptr || view == nullptr || m_arrBlocks.empty()) return 0;
    if (GetZelMain(view->GetMainData()) == nullptr) return 0;
    const CDrawTechKLine* figure = FigureOfBlock(*block);
    const bool overlay = figure != nullptr && figure->HasStyle(CKxBase::kStyleOverlay);
    if (rebuild && figure != nullptr) {
        if (overlay) {
            if (!edited) PrepareOverlayBars(*block);
        } else if (edited || live == nullptr || !FeedLiveTail(*block)) {
            FeedMainBlock(*block, edited ? FALSE : TRUE);
        }
    }
    KLineDataBlock& main = *m_arrBlocks.front();
    // Tells the figures whether the whole series changed (0) or just its end; ApplyLiveQuote
    // clears m_bWholeRecalc around its call for this.
    const std::uint16_t type = m_bWholeRecalc == 0 ? kPacketCodeList : 0;
    const BOOL isLive = live != nullptr ? TRUE : FALSE;
    if (overlay) {
        AlignToMain(*block);
        for (std::size_t i = 1; i < m_arrBlocks.size(); ++i) NotifyFigures(*m_arrBlocks[i], type, view, isLive);
        NotifyFigures(main, type, view, isLive);
    } else {
        // New main bars may bring other dates, so the overlays are loaded and aligned afresh. In
        // reverse-rate mode this and the main notice are left to ApplyReverseRate, which notifies
        // every block once its prices are converted.
        for (std::size_t i = 1; i < m_arrBlocks.size() && !m_bReverseRate; ++i) {
            KLineDataBlock& other = *m_arrBlocks[i];
            LoadOverlayFromLocal(other, m_periodRequest);
            AlignToMain(other);
            NotifyFigures(other, type, view, isLive);
        }
        if (!m_bReverseRate) NotifyFigures(*block, type, view, isLive);
        // Read once, so that the cursor texts, the cost distribution and the final reset all
        // follow the same answer.
        const bool crossCursor = IsCrossCursorShown();
        if (crossCursor) UpdateCursorTexts(view, nullptr);
        if (!crossCursor && (GetPublicData()->ChartFlags()[0] & chartflag::kCostShown) != 0) {
            RecalcCostDistribution(nullptr, main.GetBarCount() - 1);
        }
        // Without a cross cursor the last bar is set just for the steps below, and the member goes
        // back to -1 at the end of this branch.
        if (!crossCursor && m_bWholeRecalc == 1) m_nCursorBar = main.GetBarCount() - 1;
        if (m_bWholeRecalc == 1) {
            for (CDrawTechKLine* figure : KLineFigures()) {
                int bar = m_nCursorBar;
                // A cursor pinned to a time is looked up again in each figure, as its old index
                // may now name another bar.
                if (m_nCursorTimeKey != -1) {
                    bar = figure->FindBarByTime(static_cast<std::uint32_t>(m_nCursorTimeKey), nullptr);
                }
                figure->SetCursorBar(bar, view, nullptr);
            }
        }
        if (live != nullptr && m_pMainFigure != nullptr) {
            const int first = m_pMainFigure->GetFirstBar();
            for (CDrawTechKLine* figure : KLineFigures()) {
                const int cursor = figure->GetCursorBar();
                // A cursor left of the first shown bar is pulled to it; a negative one means no
                // bar and stays.
                if (cursor >= 0 && cursor < first) figure->SetCursorBar(first, view, nullptr);
            }
        }
        if (!crossCursor) m_nCursorBar = -1;
    }
    if (m_bReverseRate) ApplyReverseRate(view);
    if (live == nullptr) {
        RepaintRegion(view);
    } else {
        // A pushed quote repaints the bars the figures name.
        m_rcUpdate = m_rect;
        for (CDrawTechKLine* figure : KLineFigures()) {
            if (!figure->GetUpdateRect().IsRectEmpty()) view->RepaintObject(figure);
        }
    }
    return 1;
}

// Overwrites the working bars with their reciprocals. The data source is fed after the conversion
// and before the figures are notified, so both work from converted prices.
void CCutTechAnalysis::ApplyReverseRate(CKxView* view) {
    for (const auto& owned : m_arrBlocks) {
        KLineDataBlock& block = *owned;
        for (KLineRecord& bar : block.working) {
            for (std::int32_t* price : {&bar.open, &bar.high, &bar.low, &bar.close}) {
                *price = ReciprocalPrice(*price, m_nPriceUnit);
            }
        }
        FeedDataSource(block);
        NotifyFigures(block, 0, view, FALSE);
    }
}

// Works on a copy of the last bar and returns 1 only if the received bars changed and were
// recalculated. UpdateLastBarFromQuote decides the case: below 0 drops the quote, 1 opens a new
// bar, anything else updates the last one.
int CCutTechAnalysis::ApplyLiveQuote(KLineDataBlock& block, const PacketReader& quote, CKxView* view) {
    if (quote.Get<std::int32_t>(quotelayout::kLastAt) == 0) return 0;
    KLineRecord live{};
    if (!block.received.empty()) {
        live = block.received.back();
        // The marks belong to the bar copied from and must not pass to a bar the quote may open.
        live.flags = 0;
        live.eventId = 0;
    }
    const int opens = UpdateLastBarFromQuote(live, quote, block);
    if (opens < 0) return 0;
    if (opens == 1) {
        if (block.received.empty()) {
            // A block without bars gets an empty first one, and the quote itself is not stored.
            block.received.push_back(KLineRecord{});
            return 0;
        }
        // The bar being closed takes its kept key before the next is appended, while it is still
        // the last.
        if (block.liveBarKey != 0) block.received.back().time = static_cast<std::int32_t>(block.liveBarKey);
        block.liveBarKey = 0;
        block.received.push_back(KLineRecord{});
    }
    const int target = static_cast<int>(block.received.size()) - 1;
    if (target <= 0) return 0;
    // Taken after the push_back above, which may move the bars in memory. The recalculation below
    // gets this address too.
    KLineRecord& last = block.received[static_cast<std::size_t>(target)];
    // A quote that leaves the bar byte for byte the same costs no recalculation.
    if (std::memcmp(&last, &live, sizeof live) == 0) return 0;
    last = live;
    m_bWholeRecalc = 0;
    RecalculateBlocks(&block, view, TRUE, &last);
    m_bWholeRecalc = 1;
    return 1;
}

// A null block means the main one, bar -1 the cursor's, and a bar out of range the last. Periods
// other than the day just mark the stored distribution invalid.
void CCutTechAnalysis::RecalcCostDistribution(KLineDataBlock* block, int bar) {
    CKxView* view = GetView();
    if (m_nPeriod != kPeriodDay) {
        GetCostDistState().valid = 0;
        return;
    }
    if (block == nullptr) block = m_pMainBlock;
    if (bar == -1) bar = m_nCursorBar;
    if (block == nullptr || view == nullptr || m_pMainFigure == nullptr) return;
    if (GetZelMain(view->GetMainData()) == nullptr) return;
    if (bar < 0 || bar >= block->GetBarCount()) bar = block->GetBarCount() - 1;
    // The flag picks where the distribution goes: into the main figure itself, or into a separate
    // cost figure that is first given this block and the main figure's value range.
    if ((GetPublicData()->ChartFlags()[0] & chartflag::kCostOverlay) != 0) {
        m_pMainFigure->LendValueRange(m_pMainFigure->GetChartPainter());
        m_pMainFigure->CalcCostDistribution(*block, bar);
        return;
    }
    if (CDrawTechKLine* cost = CDrawTechKLine::FindCostFigure(view)) {
        cost->SetDataBlock(block, this);
        m_pMainFigure->LendValueRange(cost->GetChartPainter());
        if ((cost->GetFigureFlags() & CDrawTechKLine::kDefaultFigure) != 0) cost->CalcCostDistribution(*block, bar);
        // The panel's figure lies on its own view.
        CKxView* costView = cost->GetView();
        (costView != nullptr ? costView : view)->RepaintObject(cost);
    }
}

// Counterpart of the SetDataBlock call in RecalcCostDistribution: a cost figure must not keep
// pointing at a block this region owns. One that has since been given to another region is left
// alone.
void CCutTechAnalysis::ReleaseCostFigures() {
    CKxView* view = GetView();
    CZelMainBase* main = GetZelMain(view != nullptr ? view->GetMainData() : nullptr);
    if (main == nullptr) return;
    for (const int which : {0, 1}) {
        auto* cost = dynamic_cast<CDrawTechKLine*>(main->GetCostFigure(which));
        if (cost != nullptr && cost->GetBlockOwner() == this) cost->SetDataBlock(nullptr);
    }
}
