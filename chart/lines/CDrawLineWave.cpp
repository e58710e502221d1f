/*
 * Gives the percent lines the levels 0.25, 0.33 and 0.5.
 */
#include "chart/lines/CDrawLineWave.h"

IMPLEMENT_DYNAMIC(CDrawLineWave, CDrawLinePercent)

CDrawLineWave::CDrawLineWave(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawLinePercent(rect, owner, "bdline", {0.25, 0.33, 0.5}, 4, false) {}
