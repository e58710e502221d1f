#pragma once
// The wave band ("波段线"): percent lines with their own levels, each
// line drawn before its label.

#include "chart/lines/CDrawLinePercent.h"

class CDrawLineWave : public CDrawLinePercent {
    DECLARE_DYNAMIC(CDrawLineWave)
public:
    CDrawLineWave(const RECT& rect, CKxMinuteFigure* owner);
};
