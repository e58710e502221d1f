#include "chart/right/CDrawRFuturesDetail.h"

#include <cmath>
#include <numeric>

IMPLEMENT_DYNCREATE(CDrawRFuturesDetail, CDrawRTickDetail)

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
// sizes, so the shares become the sizes.
void CDrawRFuturesDetail::ApplyFractions() {
    for (int n = 0; n < static_cast<int>(m_columnDefs.size()); ++n) {
        int left = 0;
        int right = 0;
        if (GetColumnX(n, &left, &right)) m_columnDefs[n].size = right - left;
    }
}
