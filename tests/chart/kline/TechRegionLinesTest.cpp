// A user's formula dropped on a K-line page: every output line is drawn
// in its style and width, in a pane of its own and over the main chart,
// and the pane's title names every line.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxDrawObj.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/figure/CAreaStatChart.h"
#include "comm/PacketTypes.h"
#include "formula/CExpression.h"
#include "formula/FormulaLineResult.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/chart/kline/TechRegionFixture.h"

namespace klinetest {
namespace {

class TechRegionLinesTest : public TechRegionFixture {
protected:
    // The page with 80 day bars of its stock.
    std::unique_ptr<OpenRegion> PageWithBars() {
        auto region = Region();
        Deliver(*region, BarAnswer(*region, kPacketBars, Weekdays(80)));
        return region;
    }
    static void Drop(CCutTechAnalysis& region, int code, CExpression& formula) {
        RegionDropRecord record;
        record.data = reinterpret_cast<LPARAM>(&formula);
        region.OnDropObject(code, &record);
    }
    // The figure showing the formula.
    static CDrawTechKLine* FigureOf(const CCutTechAnalysis& region, const char* name) {
        for (const auto& group : region.GetGroups()) {
            for (DWORD id : group->GetMemberIds()) {
                CDrawTechKLine* figure = region.GetFigure(id);
                const CTechAnalysisObj* series = figure != nullptr ? figure->GetSeries() : nullptr;
                if (series != nullptr && series->m_ref.formulaName == name) return figure;
            }
        }
        return nullptr;
    }
    // The pixels of the colour inside the figure's drawing area, below its
    // title.
    static int Pixels(const plat::RecordingDC& dc, const CDrawTechKLine& figure, COLORREF colour) {
        const CRect area = figure.GetPainter()->GetDrawArea();
        int count = 0;
        for (int y = std::max(area.top, figure.GetTitleRect().bottom); y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) count += dc.GetPixel(x, y) == colour ? 1 : 0;
        }
        return count;
    }
    // The figure alone on a surface of a colour no setting has (white lines
    // show on it).
    static std::unique_ptr<plat::RecordingDC> Painted(CDrawTechKLine& figure) {
        auto dc = std::make_unique<plat::RecordingDC>(800, 600);
        dc->FillSolidRect(0, 0, 800, 600, RGB(1, 2, 3));
        figure.Draw(dc.get(), figure.GetRect());
        return dc;
    }
    // Whether a title names the line ("M5:").
    static bool Titled(const plat::RecordingDC& dc, const CString& name) {
        const std::vector<plat::DrawRecord> texts = dc.RecordsOf(plat::DrawOp::Text);
        const std::string label = std::string(name.GetString()) + ":";
        return std::ranges::any_of(texts, [&](const plat::DrawRecord& text) { return text.text == label; });
    }
};

// The formulas of the user's first try: DOTLINE and CIRCLEDOT lines were
// not drawn, a LINETHICK3 line neither drawn nor titled.
TEST_F(TechRegionLinesTest, EveryLineOfADroppedFormulaIsDrawnInItsStyleAndWidthAndTitled) {
    CExpression& marks = AddFormula("TD1", 1, "M5:MA(CLOSE,5),DOTLINE;M10:MA(CLOSE,10),CIRCLEDOT;M20:MA(CLOSE,20);");
    CExpression& widths = AddFormula(
        "TD2", 1, "T20:MA(CLOSE,20),LINETHICK3;D30:MA(CLOSE,30),DOTLINE,COLORRED;K5:MA(CLOSE,5),STICK;");
    auto region = PageWithBars();
    // One into a pane, one over the main chart.
    Drop(*region, CCutTechAnalysis::kDropFormula, marks);
    region->SetSeriesTarget(region->GetMainFigure());
    Drop(*region, CCutTechAnalysis::kDropAtTitle, widths);
    CDrawTechKLine* pane = FigureOf(*region, "TD1");
    CDrawTechKLine* overMain = FigureOf(*region, "TD2");
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(overMain, nullptr);
    ASSERT_NE(pane, region->GetMainFigure()) << "in a pane of its own";
    const std::vector<DWORD> mainPane = region->GetGroups().front()->GetMemberIds();
    ASSERT_TRUE(std::ranges::find(mainPane, overMain->GetId()) != mainPane.end()) << "over the main chart";

    std::vector<int> pixels;
    for (CDrawTechKLine* figure : {pane, overMain}) {
        const auto dc = Painted(*figure);
        const CTechAnalysisObj& series = *figure->GetSeries();
        ASSERT_EQ(series.GetLineCount(), 3) << series.m_ref.formulaName;
        for (int i = 0; i < 3; ++i) {
            const FormulaLineResult& line = *series.GetLine(i);
            EXPECT_TRUE(Titled(*dc, line.name)) << line.name;
            pixels.push_back(Pixels(*dc, *figure, line.lineStyle.GetColor()));
            // A pixel every fourth column at least.
            EXPECT_GT(pixels.back(), figure->GetPainter()->GetDrawArea().Width() / 4) << line.name;
        }
    }
    // The width widens the pen: three rows a column where the same average
    // of width 1 has one.
    EXPECT_EQ(overMain->GetSeries()->GetLine(0)->lineStyle.penWidth, 3);
    EXPECT_GT(pixels[3], 2 * pixels[2]) << "T20 against M20";
}

}  // namespace
}  // namespace klinetest
