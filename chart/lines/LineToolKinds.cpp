// The line tool kinds of this library, registered with the figures'
// factory while the program loads.

#include "chart/lines/CDrawLineArc.h"
#include "chart/lines/CDrawLineArrow.h"
#include "chart/lines/CDrawLineCycle.h"
#include "chart/lines/CDrawLineFibonacci.h"
#include "chart/lines/CDrawLineGann.h"
#include "chart/lines/CDrawLineGolden.h"
#include "chart/lines/CDrawLineHalfArc.h"
#include "chart/lines/CDrawLineParallel.h"
#include "chart/lines/CDrawLinePercent.h"
#include "chart/lines/CDrawLineRect.h"
#include "chart/lines/CDrawLineRegChannel.h"
#include "chart/lines/CDrawLineSegment.h"
#include "chart/lines/CDrawLineSpeed.h"
#include "chart/lines/CDrawLineStraight.h"
#include "chart/lines/CDrawLineText.h"
#include "chart/lines/CDrawLineWave.h"
#include "chart/figure/LineToolRegistry.h"

namespace {

// Gives each tool class with the plain two-argument constructor a function of the registry's
// signature. The type number is ignored, because the class alone settles the kind. The new object
// is returned raw and nothing here keeps or frees it.
template <typename Tool>
CDrawLineTool* MakeKindTool(int, const RECT& rect, CKxMinuteFigure* owner) {
    return new Tool(rect, owner);
}

// Both arrows share one class, so here the type number must reach the constructor to tell them
// apart.
CDrawLineTool* MakeArrowTool(int type, const RECT& rect, CKxMinuteFigure* owner) {
    return new CDrawLineArrow(rect, owner, type);
}

// Initialising this constant runs the registrations before main, so the registry must already be
// usable during static initialisation. The value itself carries no information. A new kind needs
// its own number and a line here.
const bool kLineToolKindsRegistered = [] {
    RegisterLineToolMaker(30082, &MakeKindTool<CDrawLineSpeed>);
    RegisterLineToolMaker(30083, &MakeKindTool<CDrawLineGann>);
    RegisterLineToolMaker(30084, &MakeKindTool<CDrawLineSegment>);
    RegisterLineToolMaker(30085, &MakeKindTool<CDrawLineStraight>);
    RegisterLineToolMaker(30086, &MakeKindTool<CDrawLineParallel>);
    RegisterLineToolMaker(30087, &MakeKindTool<CDrawLineGolden>);
    RegisterLineToolMaker(30088, &MakeKindTool<CDrawLineWave>);
    RegisterLineToolMaker(30089, &MakeKindTool<CDrawLinePercent>);
    // This class and the band come in through the channel's header, which includes its bases.
    RegisterLineToolMaker(30090, &MakeKindTool<CDrawLineRegression>);
    RegisterLineToolMaker(30091, &MakeKindTool<CDrawLineRegBand>);
    RegisterLineToolMaker(30092, &MakeKindTool<CDrawLineRegChannel>);
    RegisterLineToolMaker(30093, &MakeKindTool<CDrawLineCycle>);
    RegisterLineToolMaker(30094, &MakeKindTool<CDrawLineFibonacci>);
    RegisterLineToolMaker(30095, &MakeKindTool<CDrawLineRect>);
    RegisterLineToolMaker(30096, &MakeKindTool<CDrawLineArc>);
    RegisterLineToolMaker(30097, &MakeKindTool<CDrawLineHalfArc>);
    RegisterLineToolMaker(30098, &MakeKindTool<CDrawLineText>);
    RegisterLineToolMaker(CDrawLineArrow::kUpArrow, &MakeArrowTool);
    RegisterLineToolMaker(CDrawLineArrow::kDownArrow, &MakeArrowTool);
    return true;
}();

}  // namespace
