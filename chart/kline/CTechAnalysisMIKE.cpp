/*
 * Computes six price bands and the close from a window of N earlier bars, in integer arithmetic.
 * SetPeriodKey may replace N from the profile, Calculate fills the outputs for a span of bars, and
 * ComputeRange widens the value range by them. Both treat the first N bars as having no full
 * window, so after a change of N the outputs must be calculated again before their range is taken.
 */
#include "chart/kline/CTechAnalysisMIKE.h"

#include <algorithm>
#include <cstdlib>

#include "chart/kline/CDrawTechKLine.h"
#include "disk/files/KLineRecord.h"
#include "platform/afx/CWinApp.h"

namespace {

constexpr char kSeriesName[] = "MIKE";
constexpr int kMikeRowCount = 5;

}  // namespace

IMPLEMENT_DYNCREATE(CTechAnalysisMIKE, CTechAnalysisObj)

CTechAnalysisMIKE::CTechAnalysisMIKE() {
    m_ref.formulaName = kSeriesName;
    SetRowCount(kMikeRowCount);
}

void CTechAnalysisMIKE::SetPeriodKey(const CString& key) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr || key.IsEmpty()) return;
    const CString stored = app->GetProfileString(kSeriesName, key, "");
    int index = 0;
    // Empty fields are skipped without using up a parameter: ";30" sets 30. With nothing stored
    // the current N stays.
    for (int start = 0; start < stored.GetLength() && index < kParameterCount;) {
        int end = stored.Find(';', start);
        if (end < 0) end = stored.GetLength();
        if (end > start) m_parameters[static_cast<std::size_t>(index++)] = std::atoi(stored.Mid(start, end - start));
        start = end + 1;
    }
}

void CTechAnalysisMIKE::Calculate(const KLineRecord* bars, int from, int to, int* status, CDrawTechKLine* figure) {
    if (status != nullptr) *status = 0;
    figure = FigureOr(figure);
    if (bars == nullptr && figure != nullptr) bars = figure->GetBars();
    const int n = m_parameters[0];
    if (bars == nullptr || n < 1 || from < 0 || to <= from) return;
    // Grown but not cut, so recalculating just the newest bars keeps the earlier results.
    for (auto& output : m_outputs) output.resize(static_cast<std::size_t>(std::max<int>(to, output.size())), 0);
    for (int b = from; b < to; ++b) {
        std::array<std::int64_t, kOutputCount> values{};
        // The window ends before bar b. With N = 2, highest 14, lowest 9 and typical prices 10 and
        // 12 (sum 22), the upper bands are 13, 16 and 19 and the lower ones 8, 6 and 4. Bars
        // before N get zeros.
        if (b >= n) {
            std::int64_t high = bars[b - n].high;
            std::int64_t low = bars[b - n].low;
            std::int64_t sum = 0;
            for (int i = b - n; i < b; ++i) {
                high = std::max<std::int64_t>(high, bars[i].high);
                low = std::min<std::int64_t>(low, bars[i].low);
                sum += (static_cast<std::int64_t>(bars[i].high) + bars[i].low + bars[i].close) / 3;
            }
            // In 64 bits: the sums of N prices pass 2^31.
            values = {(2 * sum - low * n) / n, (sum + (high - low) * n) / n, (2 * high - low) * n / n,
                      (2 * sum - high * n) / n, (sum + (low - high) * n) / n, n * (2 * low - high) / n,
                      bars[b].close};
        }
        for (int i = 0; i < kOutputCount; ++i) {
            m_outputs[static_cast<std::size_t>(i)][static_cast<std::size_t>(b)] = static_cast<std::int32_t>(values[i]);
        }
    }
}

void CTechAnalysisMIKE::ComputeRange(CDrawTechKLine* figure, int from, int to, int reset) {
    (void)figure;
    if (reset != 0) ResetRange();
    const int n = m_parameters[0];
    for (const auto& output : m_outputs) {
        const int end = std::min<int>(to, static_cast<int>(output.size()));
        // Starts at N because the zeros stored before it would drag the minimum down.
        for (int b = std::max(from, n); b < end; ++b) Widen(output[b], output[b]);
    }
}
