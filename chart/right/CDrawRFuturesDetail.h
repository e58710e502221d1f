#pragma once
// The futures tick list: the stock tick list with the futures columns
// (time, price, volume, change of open interest, trade kind) whose widths
// are fixed shares of the table's width instead of the measured ones.

#include <vector>

#include "chart/right/CDrawRTickDetail.h"

class CDrawRFuturesDetail : public CDrawRTickDetail {
    DECLARE_DYNCREATE(CDrawRFuturesDetail)
public:
    CDrawRFuturesDetail();
    explicit CDrawRFuturesDetail(const RECT& rect);

    BOOL IsKindOfClass() const override;
    // Each column's share of the width is its weight over their sum (no
    // weights: the measured widths); then the list's columns of the mode.
    void SetColumnWeights(CKxView* view, int mode, const std::vector<int>& weights);
    // Column n's span from the table's left edge; false without shares or
    // for a column outside them.
    bool GetColumnX(int n, int* left, int* right) const;
    // The base layout, then the columns take their shares.
    int SetRect(const RECT& rect, CKxView* view) override;

    const std::vector<float>& GetFractions() const { return m_fractions; }

private:
    void ApplyFractions();

    std::vector<float> m_fractions;
};
