/*
 * Marks the band right-open, then loads the "HGChannel" style, in that order.
 */
#include "chart/lines/CDrawLineRegChannel.h"

IMPLEMENT_DYNAMIC(CDrawLineRegChannel, CDrawLineRegBand)

CDrawLineRegChannel::CDrawLineRegChannel(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawLineRegBand(rect, owner, "HGChannel") {
    AddStyle(kStyleRightOpen);
    LoadStyle("HGChannel");
}
