/*
 * Drives a chart painter against a recording device context and checks the markers, titles, high
 * and low marks, legend, buttons and margin labels it leaves there. Drawing calls run between
 * BeginPaint and EndPaint, and the tests then read back texts, lines, shapes and pixels. Records
 * pile up over the calls within a test, so later checks use indexes that continue from earlier
 * drawing. Titles also depend on shared state: the figure groups given to the painter, the view of
 * the figure and the public formula tables.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/CFigureGroup.h"
#include "chart/core/MarkerRequest.h"
#include "chart/core/PriceMark.h"
#include "chart/core/TitleItem.h"
#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CNumericValue.h"
#include "formula/FormulaLineResult.h"
#include "formula/IndicatorRef.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/CPublicData.h"
#include "platform/gdi/CBrush.h"
#include "tests/chart/core/ChartPainterFixture.h"
#include "tests/chart/core/RegionFixture.h"

namespace charttest {
namespace {

std::vector<POINT> Corners(const plat::DrawRecord& record) { return record.points; }

// Corners are compared in order, and a different number of points also fails. The same triangle
// listed from another corner would therefore not match.
bool SamePoints(const std::vector<POINT>& a, std::initializer_list<POINT> b) {
    return std::ranges::equal(a, b, [](POINT p, POINT q) { return p.x == q.x && p.y == q.y; });
}

// A view whose window has the focus and is the active one.
class HighlightedView : public RecordingView {
public:
    BOOL IsFocusState() override { return TRUE; }
    BOOL IsActiveState() override { return TRUE; }
};

MarkerRequest Marker(int shape, int size, int x = 100, int y = 100) {
    MarkerRequest request;
    request.x = x, request.y = y, request.shape = shape, request.size = size;
    return request;
}

TEST_F(ChartPainterTest, MarkersDrawTheirShapesAroundTheCentre) {
    PaintedFigure& figure = MakeFigure();
    TestPainter& painter = figure.painter;
    painter.BeginPaint(&dc);
    // Size 4 is the length of each arm from the centre: 100 - 4 = 96 to 100 + 4 = 104 on both
    // axes.
    painter.DrawMarker(Marker(MarkerRequest::kPlus, 4));
    EXPECT_TRUE(HasLine({96, 100}, {104, 100}));
    EXPECT_TRUE(HasLine({100, 96}, {100, 104}));
    // h3 = sqrt(3) * 6 / 3 = 3.46: base 3 below, apex 6 above.
    painter.DrawMarker(Marker(MarkerRequest::kFilledUpTriangle, 6));
    painter.DrawMarker(Marker(MarkerRequest::kFilledDownTriangle, 6));
    const auto polygons = dc.RecordsOf(plat::DrawOp::Polygon);
    ASSERT_EQ(polygons.size(), 2U);
    EXPECT_TRUE(SamePoints(Corners(polygons[0]), {{94, 103}, {106, 103}, {100, 93}}));
    // The downward triangle fills the same rows as the upward one, 93 to 103, with its apex at the
    // bottom. It is not a mirror image about y = 100, so its centre of gravity lies higher.
    EXPECT_TRUE(SamePoints(Corners(polygons[1]), {{100, 103}, {94, 93}, {106, 93}}));
    painter.DrawMarker(Marker(MarkerRequest::kFilledSquare, 3));
    // For the filled square the size is half a side: 100 - 3 to 100 + 3.
    EXPECT_EQ(CRect(dc.RecordsOf(plat::DrawOp::Rectangle).back().rect), CRect(97, 97, 103, 103));
    // The small circle ignores the requested size: 9 still gives a box from 98 to 102, which is a
    // radius of 2.
    painter.DrawMarker(Marker(MarkerRequest::kSmallCircle, 9));
    const auto arc = dc.RecordsOf(plat::DrawOp::Arc).back();
    EXPECT_EQ(CRect(arc.rect), CRect(98, 98, 102, 102));
    // An arc whose start and end points coincide is drawn as a full ellipse, which is how the
    // circle closes.
    EXPECT_TRUE(SamePoints(arc.points, {{100, 102}, {100, 102}}));
    // The record count is taken before the call, so an unknown shape value is shown to draw
    // nothing at all rather than some default shape.
    const std::size_t drawn = dc.Records().size();
    painter.DrawMarker(Marker(3, 5));  // not one shape
    EXPECT_EQ(dc.Records().size(), drawn);
    // While printing the size grows by the print scale.
    painter.SetPrinting(TRUE);
    painter.DrawMarker(Marker(MarkerRequest::kSquare, 1));
    // Size 1 reaches 8 pixels from the centre, 92 to 108, so the print scale here is 8.
    EXPECT_TRUE(HasLine({92, 92}, {92, 108}));
    painter.EndPaint();
    // EndPaint also leaves print mode; a caller that prints again has to set it again.
    EXPECT_FALSE(painter.IsPrinting());
}

TEST_F(ChartPainterTest, AnInvertedSquareDrawnTwiceLeavesThePixelsAsTheyWere) {
    PaintedFigure& figure = MakeFigure();
    dc.FillSolidRect(90, 90, 20, 20, RGB(10, 120, 200));
    figure.painter.BeginPaint(&dc);
    figure.painter.DrawMarker(Marker(MarkerRequest::kInvertedSquare, 8));
    // Inversion takes each channel from 255: 255 - 10 = 245, 255 - 120 = 135, 255 - 200 = 55.
    EXPECT_EQ(dc.GetPixel(96, 96), RGB(245, 135, 55));
    EXPECT_EQ(dc.GetPixel(104, 104), RGB(10, 120, 200));  // side 8 from (96, 96)
    // The second call inverts the same 8 by 8 pixels back. This only works with an identical
    // position and size, since other values would leave an inverted remainder.
    figure.painter.DrawMarker(Marker(MarkerRequest::kInvertedSquare, 8));
    figure.painter.EndPaint();
    EXPECT_EQ(dc.GetPixel(96, 96), RGB(10, 120, 200));
    EXPECT_EQ(dc.GetPixel(103, 103), RGB(10, 120, 200));
}

TEST_F(ChartPainterTest, TitleItemsShowNamesValuesAndSignTriangles) {
    PaintedFigure& figure = MakeFigure();
    const CString open = "开盘";
    const CString change = "涨跌";
    const CString volume = "量";
    // The value 0.0 is not printed, so this item yields just its name. That is why five texts come
    // out of three items.
    const TitleItem a{open.GetString(), 0.0, RGB(200, 0, 0), 2, 0};
    const TitleItem b{change.GetString(), -1.5, RGB(0, 200, 0), 2, TitleItem::kSignMark};
    const TitleItem c{volume.GetString(), 2.0, RGB(0, 0, 200), 0, TitleItem::kSignMark | TitleItem::kHighlightName};
    figure.painter.BeginPaint(&dc);
    const int end = figure.painter.DrawTitleItems({&a, &b, &c});
    figure.painter.EndPaint();
    // Each value uses the decimals of its own item: -1.5 with two gives -1.50, and 2.0 with none
    // gives 2.
    EXPECT_EQ(TextStrings(), (std::vector<std::string>{open.GetString(), change.GetString(), "-1.50",
                                                       volume.GetString(), "2"}));
    const auto texts = Texts();
    EXPECT_EQ(texts[0].color, RGB(200, 0, 0));
    EXPECT_EQ(texts[2].color, RGB(0, 200, 0));
    // The first name starts one pixel into the chart, on the title row.
    EXPECT_EQ(texts[0].rect.left, 41);
    // The text is centred on row 11 and the result is cut to a whole number. A text 15 pixels high
    // would start at 11 - 7.5 = 3.5, so at 3.
    EXPECT_EQ(texts[0].points[0].y, static_cast<int>(11 - (texts[0].rect.bottom - texts[0].rect.top) / 2.0));
    // The returned end includes a gap of 4 pixels after the last value, so it is not the right
    // edge of the text itself.
    EXPECT_EQ(end, texts[4].rect.right + 4);
    const auto polygons = dc.RecordsOf(plat::DrawOp::Polygon);
    // The two items carrying the sign flag give a triangle each; the first item has no flag and
    // gets none.
    ASSERT_EQ(polygons.size(), 2U);
    // Down for "-1.50": the base on top; up for "2": the base below.
    EXPECT_EQ(polygons[0].points[1].y, polygons[0].points[2].y);
    EXPECT_GT(polygons[0].points[0].y, polygons[0].points[1].y);
    EXPECT_EQ(polygons[1].points[0].y, polygons[1].points[1].y);
    EXPECT_LT(polygons[1].points[2].y, polygons[1].points[0].y);
    EXPECT_EQ(polygons[1].brush.lbColor, RGB(0, 0, 200));
    // The highlighted name sits on a box of the highlight colour.
    const auto boxes = dc.RecordsOf(plat::DrawOp::SolidRect);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].color, ItemColour(89));
    EXPECT_EQ(boxes[0].rect.left, texts[3].rect.left);
    EXPECT_EQ(boxes[0].rect.bottom, 19);
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));  // restored
}

TEST_F(ChartPainterTest, ATitleEndsAtTheFirstItemThatDoesNotFit) {
    PaintedFigure& figure = MakeFigure();
    figure.painter.SetMargins(40, 20, 180, 20);
    figure.painter.SetDrawRect(CRect(0, 0, 280, 240));  // 60 pixels wide
    const CString name = "MA5";
    const CString wide = "MMMMMMMMMMMMMMMM";
    const TitleItem first{name.GetString(), 12345.67, 0, 2, 0};
    const TitleItem second{wide.GetString(), 0.0, 0, 0, 0};
    figure.painter.BeginPaint(&dc);
    figure.painter.DrawTitleItems({&first, &second});
    // The name is tested against the 60 pixels available, but its value is drawn even if it runs
    // past them. The wide second name fails the test and ends the title.
    EXPECT_EQ(TextStrings(), (std::vector<std::string>{"MA5", "12345.67"}));  // the value is not checked
    figure.painter.DrawTitleItemArray({&first, &second});
    figure.painter.EndPaint();
    // The array variant also tests the value. It adds only the name MA5 to the two texts already
    // recorded, and the second item is again left out.
    EXPECT_EQ(TextStrings(), (std::vector<std::string>{"MA5", "12345.67", "MA5"}));
}

TEST_F(ChartPainterTest, HighAndLowMarksStayInsideTheChart) {
    PaintedFigure& figure = MakeFigure();
    TestPainter& painter = figure.painter;
    painter.SetValueRange(0, 100, -1, -1, 1, 2, -1);
    const PriceMark high{3, 12.5};
    const PriceMark low{7, 10.25};
    painter.BeginPaint(&dc);
    // The high lies at y = 22, just 2 pixels below the chart's top edge at 20, so a label centred
    // on it would stick out.
    painter.DrawHighLowMarks(120, 150, 22, &high, &low);
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_EQ(texts[0].text, "12.50");
    const int h = texts[0].rect.bottom - texts[0].rect.top;
    // A high too close to the top is labelled half a text lower.
    EXPECT_EQ(texts[0].rect.left, 125);
    // The leader runs 5 pixels right and ends at 20 + h / 2, the middle of a label whose top
    // touches the chart's edge.
    EXPECT_TRUE(HasLine({120, 22}, {125, 20 + h / 2}));
    EXPECT_TRUE(HasLine({118, 22}, {122, 22}));  // the plus
    EXPECT_EQ(texts[1].rect.left, 125);

    // At the right edge the label goes left of the leader, and the low
    // label starts from the same place.
    painter.DrawHighLowMarks(236, 150, 60, &high, &low);
    texts = Texts();
    ASSERT_EQ(texts.size(), 4U);
    const int w = texts[2].rect.right - texts[2].rect.left;
    // A label starting at 236 + 5 would cross the right edge at 240. It therefore ends at 240 - w,
    // where the leader coming from x = 236 ends too; with w = 30 that is 210.
    EXPECT_EQ(texts[2].rect.right, 240 - 5 - w + 5);
    EXPECT_TRUE(HasLine({236, 60}, {240 - w, 60}));
    EXPECT_EQ(texts[3].rect.left, texts[2].rect.left);
    // The complement also sets the top byte, which is not part of an RGB colour, so the mask
    // removes it before the comparison.
    EXPECT_EQ(texts[2].color, ~ItemColour(4) & 0xFFFFFF);

    // Not for overlaid stocks.
    figure.AddStyle(0x40000);
    // The high mark is supplied, yet the count stays at four because the style bit suppresses the
    // marks. The low mark may be null.
    painter.DrawHighLowMarks(120, 150, 60, &high, nullptr);
    painter.EndPaint();
    EXPECT_EQ(Texts().size(), 4U);
}

TEST_F(ChartPainterTest, AFigureTitleShowsTheIndicatorAndItsLineValues) {
    PaintedFigure& figure = MakeFigure();
    figure.painter.SetDrawRect(CRect(0, 0, 600, 240));
    IndicatorRef indicator;
    indicator.formulaName = "MACD";
    indicator.thirdText = "(12,26,9)";
    indicator.style.colour = RGB(1, 1, 1);
    FormulaLineResult dif;
    FormulaLineResult dea;
    FormulaLineResult hidden;
    for (FormulaLineResult* line : {&dif, &dea, &hidden}) {
        line->values.Allocate(3);
        // Every line gets this bit and three values, so the differences in the title come from
        // what is set on each line below.
        line->SetStyleBits(0x200000);
    }
    dif.name = "DIF", dif.values[2] = 0.125, dif.lineStyle.colour = RGB(2, 2, 2);
    dea.name = "DEA", dea.values[2] = -0.05, dea.lineStyle.colour = RGB(3, 3, 3);
    // The extra bit keeps X out of the title, although it stands between the other two lines in
    // the list and has values of its own.
    hidden.name = "X", hidden.SetStyleBits(0x20000);
    const std::vector<const FormulaLineResult*> lines = {&dif, &hidden, &dea};

    figure.painter.BeginPaint(&dc);
    figure.painter.SetSelectRect(1, 1, 5, 5, nullptr, 3);
    // Bar 2 picks the last of the three values, and 3 is the number of decimals: 0.125 stays as it
    // is and -0.05 becomes -0.050.
    const int end = figure.painter.DrawFigureTitle(&figure, indicator, &lines, 2, 3, 0x2, 0, 0, 0);
    EXPECT_EQ(TextStrings(),
              (std::vector<std::string>{"MACD", "(12,26,9)", "DIF:", "0.125", "DEA:", "-0.050"}));
    const auto texts = Texts();
    EXPECT_EQ(texts[0].rect.left, 42);
    EXPECT_EQ(texts[0].color, RGB(1, 1, 1));
    EXPECT_EQ(texts[5].color, RGB(3, 3, 3));
    // Unlike the end of a row of title items, this one has no gap added after the last text.
    EXPECT_EQ(end, texts[5].rect.right);
    EXPECT_EQ(dc.RecordsOf(plat::DrawOp::Polygon).size(), 2U);
    // Drawing the title replaces the rectangle set before it. The new one starts at the chart's
    // edge, 40, and not at the text, which begins 2 pixels further right.
    EXPECT_EQ(figure.painter.GetSelectRect(), CRect(40, 1, end, 19));

    EXPECT_TRUE(dc.RecordsOf(plat::DrawOp::SolidRect).empty());
    // Without the name, the parameters of a figure on the focused active
    // view are highlighted.
    HighlightedView view;
    // The highlight depends on the view. The first title was drawn before this view was attached
    // and left no box.
    figure.SetView(&view);
    indicator.ReplaceFlags(0x100);
    figure.painter.DrawFigureTitle(&figure, indicator, &lines, 2, 3, 0, 0, 0, 0);
    const auto boxes = dc.RecordsOf(plat::DrawOp::SolidRect);
    ASSERT_EQ(boxes.size(), 1U);
    // The first title recorded texts 0 to 5, so the parameters, now the first text of the second
    // title, are number 6.
    EXPECT_EQ(CRect(boxes[0].rect), CRect(42, 1, Texts()[6].rect.right, 19));
    EXPECT_EQ(Texts()[6].text, "(12,26,9)");
    // The view is local to this test, while the figure belongs to the fixture, so the pointer is
    // taken out before the view goes away.
    figure.SetView(nullptr);

    // A bar without values, and flags leaving out name and parameters.
    indicator.ReplaceFlags(0x100 | 0x200);
    // Bar 7 lies beyond the three stored values, so the lines show their names alone.
    figure.painter.DrawFigureTitle(&figure, indicator, &lines, 7, 3, 0, 0, 0, 0);
    // The second title added five texts to the first six, making 11. This one adds only DIF: and
    // DEA:.
    EXPECT_EQ(TextStrings().size(), 11U + 2U);
    EXPECT_EQ(Texts()[11].text, "DIF:");
    figure.painter.EndPaint();
}

TEST_F(ChartPainterTest, AnIndicatorNotForThePeriodShowsTheMessageAndNoValues) {
    PaintedFigure& figure = MakeFigure();
    IndicatorRef indicator;
    indicator.formulaName = "KDJ";
    indicator.ReplaceFlags(0x2000);
    FormulaLineResult k;
    // One value exists for bar 0, so its absence from the title comes from the indicator's flag
    // and not from missing data.
    k.values.Allocate(1);
    k.SetStyleBits(0x200000);
    k.name = "K";
    const std::vector<const FormulaLineResult*> lines = {&k};
    figure.painter.BeginPaint(&dc);
    // An indicator without a name draws no text and returns 0 as its end.
    EXPECT_EQ(figure.painter.DrawFigureTitle(&figure, IndicatorRef(), nullptr, 0, 2, 0, 0, 0, 0), 0);
    figure.painter.DrawFigureTitle(&figure, indicator, &lines, 0, 2, 0, 0, 0, 0);
    figure.painter.EndPaint();
    const CString message = "KDJ 指标不能用于当前周期！";
    EXPECT_EQ(TextStrings(), (std::vector<std::string>{"KDJ", message.GetString()}));
    EXPECT_EQ(CPoint(Texts()[1].points[0]), CPoint(100, 10 + 100));
}

TEST_F(ChartPainterTest, AFollowingFigureStartsItsTitleAfterThePreviousOne) {
    ListView view;
    TestRegion region(CRect(0, 0, 100, 100), &view);
    PaintedFigure* first = region.AddObjectChild(std::make_unique<PaintedFigure>());
    PaintedFigure* second = region.AddObjectChild(std::make_unique<PaintedFigure>());
    // The end of the first figure's title is set by hand here; the second figure's title takes its
    // start from it.
    first->titleEnd = 120;
    CChartPainter::GroupList groups;
    groups.push_back(std::make_unique<CFigureGroup>(CRect(), &view, &region));
    // The order of joining the group decides which figure follows which. The group knows its
    // members by id, so both must already be children of the region.
    groups.back()->AddMember(first->GetId(), FALSE);
    groups.back()->AddMember(second->GetId(), FALSE);
    PaintedFigure& figure = MakeFigure();
    figure.painter.SetFigureLists(nullptr, &groups);
    IndicatorRef indicator;
    indicator.formulaName = "VOL";
    indicator.ReplaceFlags(0x200);
    figure.painter.BeginPaint(&dc);
    // The second figure is drawn first on purpose of the check: its start comes from the stored
    // end of its predecessor, not from whatever was painted last.
    figure.painter.DrawFigureTitle(second, indicator, nullptr, 0, 0, 0, 0, 0, 4);
    figure.painter.DrawFigureTitle(first, indicator, nullptr, 0, 0, 0, 0, 0, 4);
    figure.painter.EndPaint();
    // The start is the previous end 120, plus the passed offset 4, plus the usual 2. The first
    // figure has no predecessor and counts from the chart's left edge, 40, giving 46.
    EXPECT_EQ(Texts()[0].rect.left, 120 + 4 + 2);
    EXPECT_EQ(Texts()[1].rect.left, 40 + 4 + 2);
}

TEST_F(ChartPainterTest, ALegendItemIsALineAndATextRightOfTheChart) {
    PaintedFigure& figure = MakeFigure();
    figure.painter.BeginPaint(&dc);
    figure.painter.DrawLegendItem(RGB(9, 8, 7), 2, "DIF");
    figure.painter.EndPaint();
    // e = 40 / 20 + 1 = 3; the font is 15 pixels high: 2 rows are 45 down.
    EXPECT_TRUE(HasLine({246, 65}, {258, 65}));
    ASSERT_EQ(Texts().size(), 1U);
    EXPECT_EQ(Texts()[0].rect.left, 261);
    EXPECT_EQ(Texts()[0].color, RGB(9, 8, 7));
    // The legend leaves its colour selected in the device context, whereas drawing title items
    // puts the old text colour back.
    EXPECT_EQ(dc.GetTextColor(), RGB(9, 8, 7));
}

TEST_F(ChartPainterTest, CornerButtonsAndFollowingTitlesDrawChartImages) {
    GetPublicFormulaObjects().InitSharedObjects(*GetPublicData(), {});
    // The buttons come from the shared image list, so the test stops here if setting up the shared
    // objects did not create it.
    ASSERT_NE(GetPublicFormulaObjects().GetImageList(), nullptr);
    PaintedFigure& figure = MakeFigure();
    TestPainter& painter = figure.painter;
    painter.RemoveFlags(CChartPainter::kRightMargin);
    GetPublicData()->ChartFlags()[0] = 0x80;
    painter.BeginPaint(&dc);
    painter.DrawCornerButtons(0x20 | 0x200 | 0x80 | 0x800);
    auto images = dc.RecordsOf(plat::DrawOp::Image);
    // Four bits are passed but three images result. They stand side by side, 16 pixels apart,
    // starting at the left edge of the window.
    ASSERT_EQ(images.size(), 3U);
    const int expected[][2] = {{12, 0}, {70, 16}, {66, 32}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(images[i].image, expected[i][0]);
        EXPECT_EQ(images[i].rect.left, expected[i][1]);
        EXPECT_EQ(images[i].rect.top, -1);
    }
    // The frame around the strip takes the inverse of the background.
    EXPECT_EQ(dc.GetPixel(0, 10), ~ItemColour(4) & 0xFFFFFF);

    // A figure following another in its group starts with an image,
    // drawn disabled while its analysis object is stopped.
    ListView view;
    TestRegion region(CRect(0, 0, 100, 100), &view);
    PaintedFigure* first = region.AddObjectChild(std::make_unique<PaintedFigure>());
    PaintedFigure* second = region.AddObjectChild(std::make_unique<PaintedFigure>());
    CChartPainter::GroupList groups;
    groups.push_back(std::make_unique<CFigureGroup>(CRect(), &view, &region));
    groups.back()->AddMember(first->GetId(), FALSE);
    groups.back()->AddMember(second->GetId(), FALSE);
    painter.SetFigureLists(nullptr, &groups);
    second->hasAnalysis = TRUE;
    second->analysisState = 0x20000000;
    IndicatorRef indicator;
    indicator.formulaName = "VOL";
    painter.DrawFigureTitle(second, indicator, nullptr, 0, 0, 0, 0, 4, 0);
    painter.EndPaint();
    // The list is fetched again because the earlier one is a copy without the title's images. The
    // three buttons come first, so the title's images are numbers 3 and 4.
    images = dc.RecordsOf(plat::DrawOp::Image);
    ASSERT_EQ(images.size(), 5U);
    EXPECT_EQ(images[3].image, 24);
    EXPECT_EQ(images[3].rop, 3U);
    EXPECT_EQ(images[4].image, 24);  // again before the parameters
    // The name starts right after the image, which takes up 16 pixels.
    EXPECT_EQ(Texts()[0].rect.left, images[3].rect.left + 16);
}

TEST_F(ChartPainterTest, UnitAndBottomLabelsSitInTheirMargins) {
    PaintedFigure& figure = MakeFigure();
    TestPainter& painter = figure.painter;
    painter.BeginPaint(&dc);
    painter.DrawBottomLabel("9:30", CChartPainter::kAlignRight);
    painter.DrawBottomLabel("11:30", CChartPainter::kAlignLeft);
    painter.DrawUnitText("Vol", TRUE);
    painter.EndPaint();
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 3U);
    // Both labels keep 8 pixels from the chart's edges: 240 - 8 = 232 for the right one and 40 + 8
    // = 48 for the left one.
    EXPECT_EQ(texts[0].rect.right, 232);
    EXPECT_EQ(texts[1].rect.left, 48);
    // The bottom margin's middle row, half a text up.
    EXPECT_EQ(texts[1].points[0].y, static_cast<int>(231 - (texts[1].rect.bottom - texts[1].rect.top) / 2.0));
    // The unit text at the bottom of the lowest cell, inside the left margin.
    EXPECT_GE(texts[2].rect.left, 8);
    EXPECT_LE(texts[2].rect.right, 36);
    EXPECT_LE(texts[2].rect.bottom, 219);
    EXPECT_GE(texts[2].rect.top, 200);
}

TEST_F(ChartPainterTest, ALineNamedAfterAParameterShowsTheParameterValue) {
    GetPublicFormulaObjects().InitSharedObjects(*GetPublicData(), {});
    CFormulaMap* table = GetPublicFormulaObjects().GetFormulaTable(0);
    ASSERT_NE(table, nullptr);
    auto expression = std::make_unique<CExpression>();
    expression->SetName("MA");
    expression->SetKind(1);
    const auto addParameter = [&](const char* name, double value) {
        auto parameter = std::make_unique<CNumericValue>();
        parameter->SetValue(value);
        expression->AddParameter(name, std::move(parameter));
    };
    addParameter("N", 5.0);
    addParameter("M", 2.5);
    auto entry = std::make_unique<CExpValue>();
    entry->SetExpression(std::move(expression));
    // The key joins the prefix for kind 1 with the name. The table takes over the entry, which in
    // turn owns the expression and its parameters.
    table->Set(CFormulaMap::KindPrefix(1) + "MA", std::move(entry));

    IndicatorRef indicator;
    // The lower-case name still finds the entry stored as MA.
    indicator.formulaName = "ma";
    indicator.ReplaceFlags(0x1 | 0x100 | 0x200);  // kind 1, no name or parameter texts
    FormulaLineResult ma;
    FormulaLineResult vol;
    FormulaLineResult plain;
    for (FormulaLineResult* line : {&ma, &vol, &plain}) line->SetStyleBits(0x200000);
    ma.name = "MAN", vol.name = "VOLM", plain.name = "X";
    const std::vector<const FormulaLineResult*> lines = {&ma, &vol, &plain};
    PaintedFigure& figure = MakeFigure();
    figure.painter.SetDrawRect(CRect(0, 0, 600, 240));
    figure.painter.BeginPaint(&dc);
    figure.painter.DrawFigureTitle(&figure, indicator, &lines, 0, 2, 0, 0, 0, 0);
    figure.painter.EndPaint();
    // The table is shared beyond this test, so the entry is taken out before the result is
    // checked.
    table->RemoveFormula("MA", 1);
    // A parameter name at the end of a line's name is replaced by its value: MAN becomes MA5 and
    // VOLM becomes VOL2.5. The M that begins MAN is left alone, and X matches no parameter. The
    // lines hold no values, so nothing follows the colons.
    EXPECT_EQ(TextStrings(), (std::vector<std::string>{"MA5:", "VOL2.5:", "X:"}));
}

}  // namespace
}  // namespace charttest
