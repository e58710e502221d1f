#pragma once
// The bars of one stock in a K-line figure (the main stock or an overlaid
// one), with a saved copy to come back to after a temporary change such as
// inverted prices. Both are movable global memory blocks, locked while held.

#include <cstdint>
#include <memory>

#include "disk/files/KLineRecord.h"
#include "foundation/GlobalBlockHolder.h"
#include "platform/base/WinTypes.h"

class CCutTechAnalysis;
class SeriesFigure;

class BarSeries {
public:
    // The date of a bar that AlignBarsByKey found no match for; the rest
    // of such a bar is zero.
    static constexpr std::int32_t kInvalidBarDate = 0x7FFFFFFF;

    BarSeries() = default;
    BarSeries(const BarSeries&) = delete;
    BarSeries& operator=(const BarSeries&) = delete;

    int GetBarCount() const { return m_nBarCount; }
    // Null without bars.
    KLineRecord* GetBars() const { return BlockBars(m_bars); }
    int GetSavedCount() const { return m_nSavedCount; }
    const KLineRecord* GetSavedBars() const { return BlockBars(m_savedBars); }

    // Releases the bars and the saved copy.
    void FreeBars();
    // When there are bars, the saved copy becomes a copy of them.
    void SaveBars();
    // When there is a saved copy, the bars become a copy of it (none when
    // the copy cannot be had).
    void RestoreBars();
    // FreeBars, the three values back to 0, and the figure told it has no
    // data points.
    void ClearSeries();
    // A bar of the last bar's date replaces it; any other is added after
    // it. Nothing changes when memory runs out.
    void AppendBar(const KLineRecord& bar);
    // The bars become one per bar of the main series: the bar of the same
    // date, or a bar dated kInvalidBarDate. Nothing happens when either
    // series has no bars. The bars must be sorted by date.
    void AlignBarsByKey(const BarSeries& main);
    // The same over arrays: out (mainCount bars, zeroed) takes for each
    // main bar the bar of its date among count bars, else kInvalidBarDate.
    static void AlignByKey(const KLineRecord* bars, int count, const KLineRecord* main, int mainCount,
                           KLineRecord* out);
    // Each price v of each bar becomes scale * scale / v, truncated;
    // prices of 0 stay 0 and results are held within 32 bits.
    void InvertPrices(int scale);
    // Whether the bar closed up: at or above its open, or, when it closed
    // at its open, at or above the previous close (the first bar then
    // counts as up). FALSE for an index without a bar.
    BOOL IsUpBar(int index) const;

    // Kept for the K-line figure; zeroed by ClearSeries.
    std::int32_t m_nFirst = 0;
    std::int32_t m_nSecond = 0;
    std::int32_t m_nThird = 0;
    CCutTechAnalysis* m_pRegion = nullptr;
    SeriesFigure* m_pFigure = nullptr;

private:
    using BarBlock = std::unique_ptr<GlobalBlockHolder>;

    static KLineRecord* BlockBars(const BarBlock& block) {
        return block ? static_cast<KLineRecord*>(block->GetData()) : nullptr;
    }
    // A block of count zeroed bars; null for no bars or when memory runs out.
    static BarBlock AllocBars(int count);
    // The block becomes a copy of count bars, and its count count, or 0
    // when the copy cannot be had.
    static void CopyBars(BarBlock& block, int& blockCount, const KLineRecord* bars, int count);

    int m_nBarCount = 0;
    BarBlock m_bars;
    int m_nSavedCount = 0;
    BarBlock m_savedBars;
};
