/*
 * Keeps a run of K-line bars in a global memory block together with its count, and a second block
 * as a saved copy. Appending and aligning build a new block first and swap it in when it is
 * complete, so a failed allocation leaves the series as it was. Saving and restoring copy the
 * bars, which keeps the two blocks independent of each other. A block and its count have to change
 * together, as the count is the only bound the loops use.
 */
#include "chart/core/BarSeries.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "chart/core/SeriesFigure.h"
#include "disk/files/RecordSort.h"
#include "platform/afx/MessageBoxApi.h"

namespace {

// scale * scale / price, truncated and held within 32 bits; 0 stays 0.
std::int32_t InvertedBarPrice(std::int32_t price, int scale) {
    if (price == 0) return 0;
    // The first factor is made a double so that the product cannot overflow an int. With scale
    // 1000 a price of 3 becomes 333333; with scale 100000 a price of 1 would be 10000000000 and is
    // held at 2147483647.
    const double inverted = static_cast<double>(scale) * scale / price;
    return static_cast<std::int32_t>(std::clamp(inverted, double{std::numeric_limits<std::int32_t>::min()},
                                                double{std::numeric_limits<std::int32_t>::max()}));
}

}  // namespace

BarSeries::BarBlock BarSeries::AllocBars(int count) {
    // Nothing to hold and no memory both come back as null, so callers treat them the same way.
    if (count <= 0) return nullptr;
    auto block = std::make_unique<GlobalBlockHolder>();
    if (AllocGlobalBlock(*block, static_cast<LONG_PTR>(count) * kKLineRecordSize) == nullptr) return nullptr;
    return block;
}

void BarSeries::CopyBars(BarBlock& block, int& blockCount, const KLineRecord* bars, int count) {
    // The old block is freed by this assignment, so bars must not point into it. If the allocation
    // fails, the target is left empty with count 0.
    block = AllocBars(count);
    blockCount = block ? count : 0;
    if (block) std::memcpy(BlockBars(block), bars, static_cast<std::size_t>(count) * kKLineRecordSize);
}

void BarSeries::FreeBars() {
    m_bars.reset();
    m_savedBars.reset();
    m_nBarCount = 0;
    m_nSavedCount = 0;
}

void BarSeries::SaveBars() {
    // An empty series saves nothing, and an earlier saved copy then stays.
    if (m_nBarCount > 0) CopyBars(m_savedBars, m_nSavedCount, GetBars(), m_nBarCount);
}

void BarSeries::RestoreBars() {
    // The saved copy is kept, so it can be restored more than once.
    if (m_nSavedCount > 0) CopyBars(m_bars, m_nBarCount, GetSavedBars(), m_nSavedCount);
}

void BarSeries::ClearSeries() {
    FreeBars();
    m_nFirst = m_nSecond = m_nThird = 0;
    if (m_pFigure != nullptr) m_pFigure->SetDataCount(0);
}

void BarSeries::AppendBar(const KLineRecord& bar) {
    KLineRecord* bars = GetBars();
    // A bar with the time of the last one replaces it, as when the current bar is updated. Only
    // the last bar is compared, so the caller has to supply bars in time order.
    if (m_nBarCount > 0 && bars[m_nBarCount - 1].time == bar.time) {
        bars[m_nBarCount - 1] = bar;
        return;
    }
    // The block grows by one bar, so each new bar copies the whole series. If memory fails, the
    // new bar is dropped.
    BarBlock grown = AllocBars(m_nBarCount + 1);
    if (!grown) return;
    KLineRecord* copy = BlockBars(grown);
    std::copy_n(bars, m_nBarCount, copy);
    copy[m_nBarCount] = bar;
    m_bars = std::move(grown);
    ++m_nBarCount;
}

void BarSeries::AlignBarsByKey(const BarSeries& main) {
    if (m_nBarCount <= 0 || main.m_nBarCount <= 0) return;
    BarBlock aligned = AllocBars(main.m_nBarCount);
    if (!aligned) {
        AfxMessageBox("Error!...");
        return;
    }
    // Afterwards both series have the same length and an index means the same date in both. Own
    // dates 1, 3 and 4 against main dates 1, 2 and 3 give bar 1, a gap and bar 3; the bar of date
    // 4 is lost.
    AlignByKey(GetBars(), m_nBarCount, main.GetBars(), main.m_nBarCount, BlockBars(aligned));
    m_bars = std::move(aligned);
    m_nBarCount = main.m_nBarCount;
}

void BarSeries::AlignByKey(const KLineRecord* bars, int count, const KLineRecord* main, int mainCount,
                           KLineRecord* out) {
    // Dates are read unsigned: minute-bar dates from 2012 on pass 2^31.
    RecordSortSpec byDate{const_cast<KLineRecord*>(bars), kKLineRecordSize, 0, kKeyUInt32, 0, count - 1};
    for (int i = 0; i < mainCount; ++i) {
        const int found = count > 0 ? SearchRecords(&byDate, &main[i].time, TRUE) : -1;
        if (found >= 0) {
            out[i] = bars[found];
        } else {
            // A gap is marked by its date alone; no prices are written for it.
            out[i].time = kInvalidBarDate;
        }
    }
}

void BarSeries::InvertPrices(int scale) {
    KLineRecord* bars = GetBars();
    // Works in place and truncates, so inverting twice need not give the old price: at scale 1000,
    // 1500 becomes 666 and then 1501.
    for (int i = 0; i < m_nBarCount; ++i) {
        for (std::int32_t* price : {&bars[i].open, &bars[i].high, &bars[i].low, &bars[i].close}) {
            *price = InvertedBarPrice(*price, scale);
        }
    }
}

BOOL BarSeries::IsUpBar(int index) const {
    if (index < 0 || index >= m_nBarCount) return FALSE;
    const KLineRecord* bars = GetBars();
    const KLineRecord& bar = bars[index];
    // A bar that closes where it opened is judged against the previous close: a close of 10 after
    // one of 11 is not up. The first bar has no predecessor and counts as up when both are equal.
    if (bar.close != bar.open || index == 0) return bar.close >= bar.open;
    return bar.close >= bars[index - 1].close;
}
