/*
 * Gives the long/short figure the titles, colours and look of the advance-decline line; the base
 * does all the drawing.
 */
#include "chart/trend/CDrawTADL.h"

namespace {

// Colour items of the settings.
constexpr int kAdlAxisTextColour = 28;
constexpr int kAdlLineColour = 36;

}  // namespace

CDrawTADL::CDrawTADL(const RECT& rect, const RECT& margins)
    : CDrawTLongShort(rect, margins, Look{15, 0x4000, kAdlAxisTextColour, "[大盘-ADL指标]", true, 1},
                      Line{kAdlLineColour, "ＡＤＬ指标   ", " ＡＤＬ：", true}) {}
