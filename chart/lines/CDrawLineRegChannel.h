#pragma once
// The regression channel ("回归通道"): the regression band whose two outer
// lines run on beyond point 2 to the plot's right edge.

#include "chart/lines/CDrawLineRegBand.h"

class CDrawLineRegChannel : public CDrawLineRegBand {
    DECLARE_DYNAMIC(CDrawLineRegChannel)
public:
    CDrawLineRegChannel(const RECT& rect, CKxMinuteFigure* owner);

protected:
    DWORD OuterLineFlags() const override { return m_dwStyle; }
};
