#include "chart/right/CDrawRFuturesDetail.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "chart/right/RTableTextDC.h"

IMPLEMENT_DYNCREATE(CDrawRFuturesDetail, CDrawRTickDetail)

namespace {

// The widest time the list shows.
constexpr char kWidestTime[] = "00:00:00";

}  // namespace

CDrawRFuturesDetail::CDrawRFuturesDetail() : CDrawRFuturesDetail(CRect()) {}

CDrawRFuturesDetail::CDrawRFuturesDetail(const RECT& rect) : CDrawRTickDetail(rect) {}

BOOL CDrawRFuturesDetail::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRFuturesDetail)); }

void CDrawRFuturesDetail::SetColumnWeights(CKxView* view, int mode, const std::vector<int>& weights) {
    m_fractions.clear();
    const int sum = std::accumulate(weights.begin(), weights.end(), 0);
    if (sum > 0) {
        for (int weight : weights) m_fractions.push_back(static_cast<float>(weight) / static_cast<float>(sum));
    }
    BuildRows(view, mode);
    ApplyFractions();
}

bool CDrawRFuturesDetail::GetColumnX(int n, int* left, int* right) const {
    if (m_fractions.empty() || n < 0 || n >= static_cast<int>(m_fractions.size())) return false;
    const double width = m_rect.Width();
    // Rounded: a share kept as a float lands a hair below a whole pixel.
    const auto next = [&](int i, int x) { return static_cast<int>(std::lround(width * m_fractions[i] + x)); };
    int x = 0;
    for (int i = 0; i < n; ++i) x = next(i, x);
    *left = x;
    *right = next(n, x);
    return true;
}

int CDrawRFuturesDetail::SetRect(const RECT& rect, CKxView* view) {
    const int result = CDrawRTickDetail::SetRect(rect, view);
    ApplyFractions();
    return result;
}

// The cells are laid out from the value area's left edge by the columns'
// sizes, so the shares of the area's width become the sizes (shares of
// the whole table would run past its right edge). A narrow panel would cut
// the time: its column keeps a full time's width and the others share
// what is left.
void CDrawRFuturesDetail::ApplyFractions() {
    const int count = std::min(static_cast<int>(m_columnDefs.size()), static_cast<int>(m_fractions.size()));
    if (count == 0) return;
    const int width = std::max(DeflateRect(m_rect).Width(), 0);
    int time = static_cast<int>(std::lround(width * m_fractions[0]));
    {
        RTableTextDC dc(m_pView, m_pFont);
        time = std::min(std::max(time, static_cast<int>(dc.Get()->GetTextExtent(kWidestTime).cx) + 2), width);
    }
    const double others = 1.0 - m_fractions[0];
    int x = time;
    m_columnDefs[0].size = time;
    for (int n = 1; n < count; ++n) {
        const int right = n + 1 == count || others <= 0
                              ? width
                              : x + static_cast<int>(std::lround((width - time) * m_fractions[n] / others));
        m_columnDefs[n].size = std::max(right - x, 0);
        x = right;
    }
}
