/*
 * Tests the minute figure's geometry, value scans, title, flags and mouse tracking. The figure and
 * view under test are derived classes that let a test set points, values and answers directly and
 * that count or record the calls coming back to them. The scan tests call static functions on
 * plain vectors and need no window. The tracking tests go the long way: a fixture opens a window,
 * joins view and figure, queues mouse and key input, runs the tracker from inside the button-down
 * message and then compares the recorded calls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "chart/figure/MinuteFigureParts.h"
#include "formula/FormulaSeries.h"
#include "foundation/CPublicData.h"
#include "foundation/ViewFlagBits.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/win/InputApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/support/ui/UiTest.h"

namespace charttest {
namespace {

// One recorded callback. The rectangle holds the start point as left/top and the end point as
// right/bottom and is never normalised, so a drag upwards stays visible as a top larger than its
// bottom. The defaulted comparison lets a test check a whole vector of calls at once.
struct TrackCall {
    int button;
    CRect points;
    int code;
    friend bool operator==(const TrackCall&, const TrackCall&) = default;
};

// A figure whose points and values the test lays out; it counts the
// recomputes its base asks for and records what the tracker tells it.
class LaidOutFigure : public CKxMinuteFigure {
public:
    using CKxMinuteFigure::CKxMinuteFigure;

    // Counting replaces the base's computation, so points laid out with SetPoints are not
    // overwritten when a size change asks for a recompute.
    void RecalAxisScalePos() override { ++recomputes; }
    // This callback gets no button, so 0 is stored in its place. The answer decides what the
    // tracker does next: with 0 it reports the selection as not taken and leaves the view
    // rectangle alone.
    int OnSelectRect(int x1, int y1, int x2, int y2, int code) override {
        selects.push_back({0, CRect(x1, y1, x2, y2), code});
        return selectAnswer;
    }
    // Reads the cursor's clip rectangle while the tracker is still running, so that a test can
    // check afterwards where the cursor was confined. Each call overwrites the rectangle of the
    // one before.
    int OnTrackNotify(int button, int x1, int y1, int x2, int y2, int code) override {
        notifies.push_back({button, CRect(x1, y1, x2, y2), code});
        ::GetClipCursor(&clipDuringNotify);
        return 0;
    }

    // count points from x0, step pixels apart (one more position at the
    // end); the value of position i is 100 + i.
    void SetPoints(int count, float x0, float step) {
        m_nPointCount = count;
        m_arrPoints.clear();
        // The inclusive bound writes the extra position: SetPoints(3, 10, 20) stores x = 10, 30,
        // 50 and 70 with the values 100 to 103.
        for (int i = 0; i <= count; ++i) m_arrPoints.push_back({x0 + step * static_cast<float>(i), 100 + i});
    }
    // The last entry is the extra one at the value count.
    void SetValues(std::vector<float> values) {
        // The size has to be read before the vector is moved away. At least one entry is expected,
        // since an empty vector would give a count of -1.
        m_nValueCount = static_cast<int>(values.size()) - 1;
        m_arrValues = std::move(values);
    }
    void SetRange(double min, double max) {
        m_minValue.value = min;
        m_maxValue.value = max;
    }
    void SetView(CKxView* view) override { m_pView = view; }
    int RowHeight() const { return m_nRowHeight; }
    int PeriodCount() const { return m_nPeriodCount; }
    void SetFigureFlags(WORD flags) { m_wFigureFlags = flags; }

    int recomputes = 0;
    int selectAnswer = 1;
    std::vector<TrackCall> selects;
    std::vector<TrackCall> notifies;
    CRect clipDuringNotify;
};

// A view whose whole-view repaints are counted, with a page option and a
// view rectangle of its own.
class FigureView : public RecordingView {
public:
    using RecordingView::RecordingView;

    // A null object stands for the whole view and is counted here without reaching the base. Other
    // objects go on to RecordingView, whose repaint list the size test reads, so the two kinds of
    // repaint stay apart.
    int RepaintObject(CKxBase* object) override {
        if (object == nullptr) return ++wholeRepaints;
        return RecordingView::RepaintObject(object);
    }
    // True as soon as one of the asked bits is set, not only when all of them are.
    BOOL HasPageOption(DWORD option) override { return (pageOptions & option) != 0; }
    void GetViewRect(RECT* rect) override { *rect = GetViewRectValue(); }

    DWORD pageOptions = 0;
    int wholeRepaints = 0;
};

TEST(MinuteFigureTest, ConstructionCutsTheMarginsAndNeverLeavesANegativeArea) {
    const LaidOutFigure figure(CRect(10, 20, 210, 120), CRect(5, 6, 7, 8));
    // Left and top margins are added and right and bottom ones subtracted: 10 + 5, 20 + 6, 210 - 7
    // and 120 - 8.
    EXPECT_EQ(figure.GetFigureArea(), CRect(15, 26, 203, 112));
    EXPECT_TRUE(figure.HasStyle(CKxDrawObj::kStyleNeverHit));
    EXPECT_EQ(figure.GetPainter()->GetOwner(), &figure);

    // Margins wider and taller than the rectangle.
    const LaidOutFigure squeezed(CRect(0, 0, 10, 10), CRect(4, 4, 20, 20));
    // The left edge 4 and the right edge 10 - 20 = -10 would cross. The area then becomes all
    // zeros and does not keep the corner at (4, 4).
    EXPECT_EQ(squeezed.GetFigureArea(), CRect(0, 0, 0, 0));

    // The creation function makes an empty figure of the class.
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CKxMinuteFigure"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CKxMinuteFigure)));
}

TEST(MinuteFigureTest, PointAndValueLookupsAcceptOnlyTheirRanges) {
    LaidOutFigure figure(CRect(0, 0, 100, 100), CRect());
    figure.SetPoints(3, 10.0F, 20.0F);
    // Three entries make a value count of 2, with 3.0 as the extra one. The lookup cuts towards
    // zero, so -2.7 reads as -2 and not -3.
    figure.SetValues({1.9F, -2.7F, 3.0F});
    EXPECT_FLOAT_EQ(figure.GetPointX(2), 50.0F);
    EXPECT_FLOAT_EQ(figure.GetPointX(3), -1.0F) << "the extra position is not a point";
    EXPECT_FLOAT_EQ(figure.GetPointX(-1), -1.0F);
    EXPECT_EQ(figure.GetValueAt(0), 1);
    EXPECT_EQ(figure.GetValueAt(1), -2);
    // Unlike the point lookup, the value lookup accepts the index equal to the count. Outside the
    // range it answers -1, which a caller cannot tell from a stored -1.
    EXPECT_EQ(figure.GetValueAt(2), 3) << "the entry at the value count";
    EXPECT_EQ(figure.GetValueAt(3), -1);
    EXPECT_EQ(figure.GetValueAt(-1), -1);
}

TEST(MinuteFigureTest, SizeChangesSetTheDrawingAreaAndRecomputeTheAxesExceptAPlainResize) {
    FigureView view;
    LaidOutFigure figure(CRect(0, 0, 100, 100), CRect(5, 5, 5, 5));
    figure.SetView(&view);

    EXPECT_EQ(figure.SetRect(CRect(10, 20, 110, 140), &view), 1);
    EXPECT_EQ(figure.GetFigureArea(), CRect(10, 20, 110, 140)) << "no margins after a SetRect";
    EXPECT_EQ(figure.recomputes, 1);
    // A rectangle wholly at negative coordinates gives an empty area at the origin, and a null
    // view is accepted.
    figure.SetRect(CRect(-50, -40, -10, -5), nullptr);
    EXPECT_EQ(figure.GetFigureArea(), CRect(0, 0, 0, 0));

    // Starting again from 0 shows that a resize to a real rectangle asks for no recompute, whereas
    // the empty rectangle below does.
    figure.recomputes = 0;
    EXPECT_EQ(figure.Resize(CRect(0, 0, 200, 90), &view, 2), 1);
    EXPECT_EQ(figure.GetFigureArea(), CRect(0, 0, 200, 90));
    EXPECT_EQ(figure.recomputes, 0);
    // Taken after the plain resize, so whatever that one repainted does not count towards the
    // difference checked next.
    const std::size_t repaints = view.repaints.size();
    EXPECT_EQ(figure.Resize(CRect(), &view, 2), 1);
    EXPECT_EQ(figure.GetRect(), CRect(0, 0, 200, 90)) << "an empty rectangle is not taken";
    EXPECT_EQ(figure.recomputes, 1);
    EXPECT_EQ(view.repaints.size(), repaints + 1);
    figure.Resize(CRect(), &view, 1);
    EXPECT_EQ(view.repaints.size(), repaints + 1) << "only mode 2 repaints";

    figure.SetRowCount(4, 7);
    EXPECT_EQ(figure.RowHeight(), 22) << "90 / 4";
    figure.SetRowCount(0, 7);
    // A row count of 0 leaves the height of 22 standing, as there is nothing to divide 90 by.
    EXPECT_EQ(figure.RowHeight(), 22);
    figure.SetRowHeight(30);
    figure.SetPointCount(60);
    EXPECT_EQ(figure.RowHeight(), 30);
    // Six calls since the plain resize make up the total: two empty resizes, two row counts, the
    // row height and the point count.
    EXPECT_EQ(figure.recomputes, 6);

    double width = 0.0;
    EXPECT_EQ(figure.GetPointWidth(100.0, &width), 100.0);
    EXPECT_EQ(width, 0.0) << "no rows: width untouched";
    // Eight rows divide the 100 into 12.5 each. The earlier call ran with a row count of 0 and so
    // left the width at its starting 0.0.
    figure.SetRowCount(8, 0);
    figure.GetPointWidth(100.0, &width);
    EXPECT_EQ(width, 12.5);
}

// The drawing area (0, 0, 102, 100) with 11 points 10 pixels apart from
// x = 5 (the even step is (102 - 2) / 10).
class MinuteConversionTest : public ::testing::Test {
protected:
    MinuteConversionTest() : figure(CRect(0, 0, 102, 100), CRect()) {
        figure.SetPoints(11, 5.0F, 10.0F);
        // Eleven entries give a value count of 10, because SetValues treats the last one as the
        // extra entry.
        figure.SetValues(std::vector<float>(11, 0.0F));
    }

    LaidOutFigure figure;
};

TEST_F(MinuteConversionTest, DataToPixelSpreadsEveryNonZeroRangeOverTheHeight) {
    struct Case {
        const char* name;
        double min, max;
        int points;
        double index, value;
        CPoint expected;
    };
    const Case cases[] = {
        {"middle", 0.0, 50.0, 11, 2.0, 25.0, CPoint(30, 50)},
        {"top", 0.0, 50.0, 11, 0.0, 50.0, CPoint(10, 0)},
        {"range below one", 1.0, 1.5, 11, 2.0, 1.25, CPoint(30, 50)},
        {"zero range", 7.0, 7.0, 11, 2.0, 7.0, CPoint(-1, -1)},
        {"single point", 0.0, 50.0, 1, 2.0, 25.0, CPoint(-1, 50)},
    };
    // In the middle case index 2 lies at x = 25 and the result is half a step further right, at
    // 30; the value 25 is half of the range 0 to 50, so y is 50 of 100. Higher values give smaller
    // y, which puts the value 50 at y = 0. A range of 0.5 is spread just the same: 1.25 lies
    // halfway between 1.0 and 1.5.
    for (const Case& c : cases) {
        figure.SetRange(c.min, c.max);
        // Laid out anew for each case because the last one has a single point. Without a step its
        // x is -1, while y is still worked out from the range.
        figure.SetPoints(c.points, 5.0F, 10.0F);
        EXPECT_EQ(figure.DataToPixel(c.index, c.value), c.expected) << c.name;
    }
}

TEST_F(MinuteConversionTest, PointToIndexFindsTheColumnOrTheEvenStepWithoutClamping) {
    struct Case {
        int x, y;
        BOOL exact;
        int expected;
    };
    const Case cases[] = {
        {3, 50, TRUE, 0},   {10, 50, TRUE, 1},  {110, 50, TRUE, -1} /* past the last column */,
        {10, 120, TRUE, -1} /* below the area */,
        {5, 50, FALSE, 0},  {34, 50, FALSE, 2}, {4, 50, FALSE, -1} /* one pixel left of the first */,
        {-20, 50, FALSE, -3}, {500, 50, FALSE, 49},
    };
    // The exact search uses columns centred on the points, so the point at 5 owns x = 0 to 9 and x
    // = 10 already belongs to the next. The other search rounds (x - 5) / 10 down: 34 gives 2.9
    // and so 2, 4 gives -0.1 and so -1, -20 gives -2.5 and so -3. Cutting towards zero would turn
    // the last two into 0 and -2.
    for (const Case& c : cases) {
        EXPECT_EQ(figure.PointToIndex(c.x, c.y, c.exact), c.expected) << c.x << "," << c.y << " exact " << c.exact;
    }
    figure.SetPoints(1, 5.0F, 10.0F);
    // This -1 means that no index could be worked out, yet the same number is an ordinary result
    // one pixel left of the first point. Callers of the inexact search have to check the range
    // themselves.
    EXPECT_EQ(figure.PointToIndex(5, 50, FALSE), -1) << "one point has no step";
}

TEST_F(MinuteConversionTest, PixelToDataReadsTheValueOnThePaintersDrawingArea) {
    figure.SetRange(10.0, 30.0);
    CAreaStatChart& painter = *figure.GetPainter();
    // Flags and margins are cleared so that the drawing area equals the rectangle set below, 20
    // pixels lower than the figure's own area. Reading y = 20 against the figure's area would give
    // 30 - 20 / 100 * 20 = 26 instead of 30.
    painter.SetFlags(0);
    painter.SetMargins(0, 0, 0, 0);
    painter.SetDrawRect(CRect(0, 20, 102, 120));
    CRect area;
    figure.GetDrawArea(&area);
    ASSERT_EQ(area, CRect(0, 20, 102, 120));

    const CKxMinuteFigure::DataPoint top = figure.PixelToData(34, 20);
    EXPECT_EQ(top.index, 2.0);
    EXPECT_EQ(top.value, 30.0);
    // y = 70 is 50 pixels into a height of 100, so half of the range of 20 is taken off the
    // maximum 30.
    EXPECT_EQ(figure.PixelToData(34, 70).value, 20.0);
    // With top and bottom equal there is no height to divide by, and the value comes back as 0.0.
    painter.SetDrawRect(CRect(0, 20, 102, 20));
    EXPECT_EQ(figure.PixelToData(34, 20).value, 0.0) << "no height";
}

TEST_F(MinuteConversionTest, BarRectsAndPointSearchesStayWithinTheirPositions) {
    CRect bar;
    figure.GetBarRect(2, 5, &bar);
    // The last index 5 is lowered to 4, then one pixel is added on each side of the points at 25
    // and 45.
    EXPECT_EQ(bar, CRect(24, 0, 46, 100)) << "the last point is excluded";
    figure.GetBarRect(5, 2, &bar);
    // Here the last index 2 is lowered to 1 before the two are swapped, so the bar runs from point
    // 1 at x = 15 to point 5 at x = 55. Swapping first would give the same bar as above.
    EXPECT_EQ(bar, CRect(14, 0, 56, 100)) << "swapped after the last is lowered";
    figure.SetPoints(11, 0.5F, 10.0F);
    figure.GetBarRect(0, 0, &bar);
    // The first point at 0.5 leaves less than the one pixel a bar takes on its left, so the edge
    // is held at 0.
    EXPECT_EQ(bar.left, 0) << "kept inside the area";

    figure.SetPoints(11, 5.0F, 10.0F);
    // The second number of a pair is what the search returns. With a width of 10 the entry at 15
    // covers 10 to 20 and the one at 25 covers 20 to 30, so x = 20 fits both and the earlier entry
    // wins.
    const std::vector<CKxMinuteFigure::PointPosition> positions = {{5, 7}, {15, 8}, {25, 9}, {35, 10}};
    EXPECT_EQ(figure.FindPointAt(positions, 10.0F, 20), 8) << "both bounds inclusive";
    EXPECT_EQ(figure.FindPointAt(positions, 10.0F, 21), 9);
    EXPECT_EQ(figure.FindPointAt(positions, 10.0F, 90), -1) << "past the positions";
    EXPECT_EQ(figure.FindPointAt(positions, 0.0F, 20), -1);
    EXPECT_EQ(figure.FindPointAt({}, 10.0F, 20), -1);
    // One entry means a value count of 0, and the search that returned 8 above now finds nothing.
    figure.SetValues({0.0F});
    EXPECT_EQ(figure.FindPointAt(positions, 10.0F, 20), -1) << "no values";
}

class MinuteTitleTest : public ::testing::Test {
protected:
    // The function-local static makes the registration run once in the process, even if the suite
    // is set up again. The tests need the items because they read colours from them.
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }
};

TEST_F(MinuteTitleTest, NamesCarryTheDataKindAndTheTitleShowsOnlyWithAViewAndAFormula) {
    LaidOutFigure figure(CRect(0, 0, 300, 200), CRect());
    figure.SetDataKind(3);
    figure.SetName("VOL");
    EXPECT_EQ(std::string(figure.GetName()), "VOL3");
    // The kind is appended as a signed byte, so 0xFE shows as -2. It is set before the name
    // because SetName builds the suffix from it.
    figure.SetDataKind(0xFE);
    figure.SetName("K");
    EXPECT_EQ(std::string(figure.GetName()), "K-2");
    EXPECT_TRUE(figure.NameContains("-2"));
    EXPECT_TRUE(figure.NameContains(""));
    EXPECT_FALSE(figure.NameContains(nullptr));
    EXPECT_FALSE(figure.NameContains("VOL"));

    const COLORREF background = GetPublicData()->GetColorItem(4)->GetColor();
    // The title colour is the complement of the background colour. The mask drops the top byte,
    // which the inversion would otherwise fill with ones; a black background gives 0xFFFFFF.
    EXPECT_EQ(figure.GetFormulaRef().style.GetColor(), ~background & 0xFFFFFF);

    FigureView view;
    EXPECT_FALSE(figure.IsTitleShown()) << "no view";
    figure.SetView(&view);
    EXPECT_FALSE(figure.IsTitleShown()) << "no formula";
    figure.SetFormulaName("MACD");
    EXPECT_TRUE(figure.IsTitleShown());
    // The page option wins even though the figure now has both a view and a formula.
    view.pageOptions = CKxMinuteFigure::kPageNoTitles;
    EXPECT_FALSE(figure.IsTitleShown());

    // Filled beforehand, so that the empty title and text show that the call clears them even
    // though it answers 0.
    ChartTip tip{"title", "text", "date"};
    EXPECT_EQ(figure.GetTipText(&tip, 0, CPoint()), 0);
    EXPECT_TRUE(tip.title.IsEmpty() && tip.text.IsEmpty());
    EXPECT_EQ(figure.OnLButtonDown(0, 10, 10), 0);
}

TEST_F(MinuteTitleTest, DrawPaintsTheFormulaTitleAndKeepsWhereItEnds) {
    FigureView view;
    LaidOutFigure figure(CRect(0, 0, 300, 200), CRect());
    figure.SetView(&view);
    figure.GetPainter()->AddFlags(CChartPainter::kTopMargin);
    figure.GetPainter()->SetMargins(0, 20, 0, 0);
    figure.GetPainter()->SetDrawRect(CRect(0, 0, 300, 200));
    plat::RecordingDC dc(320, 220);

    figure.Draw(&dc, CRect());
    EXPECT_TRUE(dc.RecordsOf(plat::DrawOp::Text).empty()) << "no formula, no title";
    EXPECT_EQ(figure.GetTitleEnd(), 0);

    figure.SetFormulaName("MACD");
    figure.Draw(&dc, CRect());
    // Both draws go to the same recording DC. As the first left no text behind, the first text
    // record has to come from the second draw.
    const auto texts = dc.RecordsOf(plat::DrawOp::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().text, "MACD");
    EXPECT_GT(figure.GetTitleEnd(), 0);
    EXPECT_EQ(figure.GetPainter()->GetDC(), nullptr) << "the paint ended";
}

TEST(MinuteFigureTest, APeriodCountIsCappedOnlyWhenAsked) {
    LaidOutFigure figure{CRect(), CRect()};
    // Read from the public data and not written out, so the test holds whatever the cap is. Of the
    // three calls below, the first alone is changed, from cap + 5 to cap.
    const int cap = GetPublicData()->GetPeriodCountCap();
    figure.SetPeriod(6, cap + 5, TRUE);
    EXPECT_EQ(figure.PeriodCount(), cap);
    figure.SetPeriod(6, cap + 5, FALSE);
    EXPECT_EQ(figure.PeriodCount(), cap + 5);
    figure.SetPeriod(6, cap - 1, TRUE);
    EXPECT_EQ(figure.PeriodCount(), cap - 1);
}

// Marks an entry as missing. The scans have to pass over it, or it would win as an extreme value.
constexpr std::int32_t kSkip = CKxMinuteFigure::kSkippedValue;

TEST(MinuteScanTest, MaximaAndMinimaSkipTheMissingValueAndStayInsideTheValues) {
    const std::vector<std::int32_t> values = {5, kSkip, -3, 9};
    double min = 100.0;
    // The end index is exclusive, and both the maximum and the minimum start from what the caller
    // passes in. Here 0 and 100 give way to 9 and -3.
    EXPECT_EQ(CKxMinuteFigure::GetMaxMin(values, 0, 4, 0, &min), 9);
    EXPECT_EQ(min, -3.0);
    min = 100.0;
    // Entries 1 and 2 are the missing value and -3, neither above the starting 0, so a result of 0
    // does not mean that a 0 was found.
    EXPECT_EQ(CKxMinuteFigure::GetMaxMin(values, 1, 3, 0, &min), 0) << "the caller's max stays above -3";
    int intMin = 4;
    EXPECT_EQ(CKxMinuteFigure::GetMaxMinInt(values, 2, 99, -50, &intMin), 9) << "the end is clamped";
    EXPECT_EQ(intMin, -3);

    FormulaSeries series;
    ASSERT_TRUE(series.Allocate(4));
    const double doubles[] = {1.5, static_cast<double>(kSkip), -2.5, 0.5};
    series.WriteValues(0, doubles, 4);
    min = 0.0;
    // The series version also accepts a start of -1, and it recognises the missing value after its
    // conversion to double.
    EXPECT_EQ(CKxMinuteFigure::GetMaxMinValue(series, -1, 4, -10.0, &min).value, 1.5);
    EXPECT_EQ(min, -2.5);
}

// The open equals the close, and the amount is ten times the close, so that sums over the two
// fields cannot be confused: the first bar gives 100 for one and 1000 for the other.
KLineRecord Bar(std::int32_t time, std::int32_t high, std::int32_t low, std::int32_t close, std::uint32_t volume) {
    KLineRecord bar{};
    bar.time = time;
    bar.open = close;
    bar.high = high;
    bar.low = low;
    bar.close = close;
    bar.amount = close * 10;
    bar.volume = volume;
    return bar;
}

TEST(MinuteScanTest, BarFieldScansSkipUndatedBarsAndMissingValues) {
    // The two bars without a valid date carry a high of 999 and a low of 1, beyond the highs and
    // lows of the dated bars, so counting either of them would change a result.
    const std::vector<KLineRecord> bars = {
        Bar(20240102, 120, 90, 100, 500),  Bar(0, 999, 1, 500, 9000) /* no date */,
        Bar(20240103, kSkip, 80, 110, 700), Bar(kSkip, 999, 1, 1, 1) /* invalid date */,
        Bar(20240104, 130, 95, 105, 600),
    };
    int maxIndex = -1, minIndex = -1, max = 1000, min = -1000;
    // Field 2 is the high. Its maximum starts afresh in spite of the 1000 passed in, but the
    // minimum is compared with the caller's -1000, so no bar replaces it and its index stays -1.
    CKxMinuteFigure::GetFieldMaxMin(2, bars, 0, 5, &maxIndex, &minIndex, &max, &min);
    EXPECT_EQ(max, 130) << "high resets the maximum";
    EXPECT_EQ(maxIndex, 4);
    EXPECT_EQ(minIndex, -1) << "the caller's minimum stays below every high";

    maxIndex = minIndex = -1, max = 1000, min = 1000;
    CKxMinuteFigure::GetFieldMaxMin(4, bars, 0, 5, &maxIndex, &minIndex, &max, &min);
    EXPECT_EQ(max, 1000) << "close keeps the caller's maximum";
    EXPECT_EQ(maxIndex, -1);
    EXPECT_EQ(min, 100);
    EXPECT_EQ(minIndex, 0);

    maxIndex = minIndex = -1, max = 0, min = 0;
    // Field 3 is the low. The starting 0 would lie below every low, so the result of 80 depends on
    // the minimum being reset.
    CKxMinuteFigure::GetFieldMaxMin(3, bars, 0, 5, &maxIndex, &minIndex, &max, &min);
    EXPECT_EQ(min, 80) << "low resets the minimum";
    EXPECT_EQ(minIndex, 2);
    CKxMinuteFigure::GetFieldMaxMin(5, bars, 0, 5, &maxIndex, &minIndex, &max, &min);
    EXPECT_EQ(max, 700) << "volume";

    // In a sum the last index is inclusive, unlike in the scans above: bars 0 and 1 give 100 +
    // 500. The undated bar counts here.
    EXPECT_EQ(CKxMinuteFigure::GetFieldSum(4, bars, 0, 1), 600.0) << "the date is not tested";
    EXPECT_EQ(CKxMinuteFigure::GetFieldSum(6, bars, 0, 0), 1000.0) << "amount";
    // With nothing to add, the sum is the lowest 32-bit integer and not 0. An unknown field gives
    // the same answer.
    EXPECT_EQ(CKxMinuteFigure::GetFieldSum(2, bars, 2, 2), -2147483648.0) << "only a missing value";
    EXPECT_EQ(CKxMinuteFigure::GetFieldSum(9, bars, 0, 4), -2147483648.0) << "no such field";
}

TEST(MinuteScanTest, DeviationsFromABaseCountBothSidesAndKeepALargerStartValue) {
    const std::vector<std::int32_t> values = {10, -30, 20};
    // The distances from 5 are 5, 35 and 15. The last argument is a starting value that a larger
    // distance replaces.
    EXPECT_EQ(CKxMinuteFigure::MaxAbsDeviation(values, 0, 3, 5, 1), 35);
    EXPECT_EQ(CKxMinuteFigure::MaxAbsDeviation(values, 0, 3, 5, 50), 50);
    EXPECT_EQ(CKxMinuteFigure::MaxAbsDeviation(values, 0, 3, 5, 0), 35) << "values below the base count";
    EXPECT_EQ(CKxMinuteFigure::MaxAbsDeviation(values, 0, 1, 40, 0), 30) << "all below the base";
    // Without values the result is 0, even though the starting value was 1.
    EXPECT_EQ(CKxMinuteFigure::MaxAbsDeviation({}, 0, 3, 5, 1), 0);

    // Prices around a base of 3000: a falling day keeps its distance, and
    // a larger deviation found before stays.
    const std::int32_t prices[] = {2990, 0, 2950, 3010};
    std::vector<BYTE> records(40, 0);
    // Each record is 10 bytes long with the price in its first 4, so most prices do not lie on a
    // 4-byte boundary. Copying the bytes avoids an unaligned access.
    for (int i = 0; i < 4; ++i) std::memcpy(&records[static_cast<std::size_t>(i) * 10], &prices[i], 4);
    // The distances are 10, 50 and 10. The price of 0 has to be passed over, since it would
    // otherwise count as 3000.
    EXPECT_EQ(CKxMinuteFigure::MaxAbsDeviationRec(records, 0, 4, 3000, 0), 50) << "the missing price is skipped";
    EXPECT_EQ(CKxMinuteFigure::MaxAbsDeviationRec(records, 0, 4, 3000, 80), 80);
    EXPECT_EQ(CKxMinuteFigure::MaxAbsDeviationRec(records, 1, 2, 3000, 0), 0) << "no price above 0";
    EXPECT_EQ(CKxMinuteFigure::MaxAbsDeviationRec(records, 0, 9, 3000, 0), 50) << "the end is clamped";
}

TEST(MinuteFigurePartsTest, ThePartsReachTheFiguresPainterAndFlags) {
    MinuteFigureParts& parts = MinuteFigureParts::Instance();
    LaidOutFigure figure{CRect(), CRect()};
    CChartPainter& painter = *figure.GetPainter();
    painter.SetFlags(0x10);
    parts.ChangePainterFlags(&figure, RegionParts::kSetFlags, 0x300);
    EXPECT_EQ(painter.GetFlags(), 0x310u);
    // Clearing 0x110 from 0x310 leaves 0x200. The update mode below replaces the whole word and
    // does not merge, so 0x200 is gone afterwards.
    parts.ChangePainterFlags(&figure, RegionParts::kClearFlags, 0x110);
    EXPECT_EQ(painter.GetFlags(), 0x200u);
    parts.ChangePainterFlags(&figure, RegionParts::kUpdateFlags, 0x80);
    EXPECT_EQ(painter.GetFlags(), 0x80u);

    painter.SetSelectRect(1, 2, 30, 40, nullptr, 0);
    ASSERT_TRUE(painter.HasFlags(CChartPainter::kSelectionActive));
    parts.ClearSelectRect(&figure);
    EXPECT_FALSE(painter.HasFlags(CChartPainter::kSelectionActive));

    parts.ToggleFigureFlags(&figure, 0x9);
    parts.ToggleFigureFlags(&figure, 0x1);
    // Toggling 0x9 and then 0x1 turns bit 0 on and off again and leaves 0x8, provided a new figure
    // starts without flags.
    EXPECT_EQ(figure.GetFigureFlags(), 0x8);

    CKxDrawObj plain(CRect(0, 0, 10, 10));
    EXPECT_TRUE(parts.IsMinuteFigure(&figure));
    EXPECT_FALSE(parts.IsMinuteFigure(&plain));
    EXPECT_FALSE(parts.IsKLineFigure(&figure));
    EXPECT_FALSE(parts.IsKLineFigure(nullptr));
    // There is no result to compare: both calls just have to return when given an object that is
    // not a minute figure.
    parts.ChangePainterFlags(&plain, RegionParts::kSetFlags, 0x1);
    parts.ToggleFigureFlags(&plain, 0x1);
}

// A figure on a white window at the screen's origin (client pixels are
// screen pixels), the painter's drawing area (66, 0, 350, 280) with a
// bottom axis strip of 20 pixels under it.
class MinuteTrackTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GetPublicData()->InitDefaultItems();
        // Several tests press the same button twice at one point. A window class with double
        // clicks could deliver the second press as a double-click message, which Track does not
        // handle.
        window_ = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 800, 600}, HWND(), testsupport::kNoDoubleClickClass);
        SetFocus(window_);
        Pump();
        const HDC dc = GetDC(window_);
        // A white ground makes leftovers of the selection band visible to PixelAt.
        PatBlt(dc, 0, 0, 800, 600, WHITENESS);
        ReleaseDC(window_, dc);
        view_ = std::make_unique<FigureView>(window_);
        view_->SetViewRect(CRect(0, 0, 800, 600));
        figure_ = std::make_unique<LaidOutFigure>(CRect(0, 0, 400, 300), CRect());
        figure_->SetView(view_.get());
        CAreaStatChart& painter = *figure_->GetPainter();
        painter.AddFlags(CChartPainter::kBottomMargin);
        // The right edge is 400 - 50 = 350 and the bottom 300 - 20 = 280.
        painter.SetMargins(66, 0, 50, 20);
        painter.SetDrawRect(CRect(0, 0, 400, 300));
    }

    // A move, or a key pressed (which also keeps the moves on both sides
    // from merging into one).
    struct Step {
        POINT at{};
        int key = 0;
    };
    static Step Key(int vk) { return {{}, vk}; }

    // Presses the button at from, runs the tracker from there through the
    // steps, and releases at the last point.
    int Track(int button, POINT from, std::vector<Step> steps, const BYTE* option = nullptr) {
        const int vk = button == 2 ? VK_RBUTTON : VK_LBUTTON;
        const UINT down = button == 2 ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
        // Stays -1 if the press never reaches the handler.
        int result = -1;
        Handle(window_, down, [&](HWND, UINT, WPARAM, LPARAM at) -> std::optional<LRESULT> {
            result = figure_->TrackSelectRect(button, GET_X_LPARAM(at), GET_Y_LPARAM(at), option);
            return 0;
        });
        backend_->MouseDown(from, vk);
        POINT last = from;
        for (const Step& step : steps) {
            if (step.key != 0) {
                backend_->PressKey(step.key);
            } else {
                // Remembers the last position for the release; a key step leaves it unchanged.
                backend_->MouseMove(last = step.at);
            }
        }
        backend_->MouseUp(last, vk);
        Pump();
        return result;
    }

    COLORREF PixelAt(int x, int y) const {
        const HDC dc = GetDC(window_);
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(window_, dc);
        return colour;
    }

    HWND window_ = HWND();
    std::unique_ptr<FigureView> view_;
    std::unique_ptr<LaidOutFigure> figure_;
};

TEST_F(MinuteTrackTest, ARightDragZoomsToTheBandAndLeavesNoBandBehind) {
    EXPECT_EQ(Track(2, {100, 100}, {{{150, 120}}, Key('A'), {{80, 160}}}), CKxMinuteFigure::kTrackTaken);
    // Swapping the ends by x alone leaves the y values with their own corners, so the top of 160
    // is larger than the bottom of 100.
    EXPECT_EQ(figure_->selects, (std::vector<TrackCall>{{0, CRect(80, 160, 100, 100), CKxMinuteFigure::kSelectZoom}}))
        << "corners ordered by x";
    // Zooming narrows the view to the x range of the band and keeps its full height.
    EXPECT_EQ(view_->GetViewRectValue(), CRect(80, 0, 100, 600));
    // The pixel lies on the left edge of the final band, between y = 100 and 160. It is white
    // again because drawing the band a second time undoes the first.
    EXPECT_EQ(PixelAt(80, 130), 0xFFFFFFu) << "the band was drawn twice";
    EXPECT_EQ(GetCapture(), HWND());

    // Without a taker the selection is not taken and the view stays.
    figure_->selects.clear();
    figure_->selectAnswer = 0;
    EXPECT_EQ(Track(2, {100, 100}, {{{200, 200}}}), 0);
    // The selection was offered once and refused, so the result is 0 and the view keeps the range
    // of the first drag.
    EXPECT_EQ(figure_->selects.size(), 1u);
    EXPECT_EQ(view_->GetViewRectValue(), CRect(80, 0, 100, 600));
}

TEST_F(MinuteTrackTest, EscapeEndsWithoutASelectionAndOtherKeysDoNot) {
    EXPECT_EQ(Track(2, {100, 100}, {{{150, 150}}, Key(VK_ESCAPE)}), 0);
    EXPECT_TRUE(figure_->selects.empty());

    // On a figure that is not a K-line figure a key, like a left press,
    // changes nothing; the release still selects.
    EXPECT_EQ(Track(2, {100, 100}, {{{150, 150}}, Key('A')}), CKxMinuteFigure::kTrackTaken);
    EXPECT_EQ(figure_->selects.size(), 1u);
    EXPECT_FALSE(view_->TestViewFlags(viewflag::kPanMode));

    // In move mode the plain selection gives way to the view's own.
    figure_->selects.clear();
    view_->SetViewFlags(viewflag::kPanMode, FALSE);
    // Compared as a difference, because the two drags before may have caused repaints too.
    const int repaints = view_->wholeRepaints;
    EXPECT_EQ(Track(2, {100, 100}, {{{120, 100}}}), CKxMinuteFigure::kTrackTaken);
    EXPECT_TRUE(figure_->selects.empty());
    EXPECT_EQ(view_->wholeRepaints, repaints + 1);
    // A single move sends two notices with the same corners, the first-move code and then the step
    // code. A handler that acts on both would count the 20 pixels twice.
    EXPECT_EQ(figure_->notifies,
              (std::vector<TrackCall>{{2, CRect(100, 100, 120, 100), CKxMinuteFigure::kTrackFirstMove},
                                      {2, CRect(100, 100, 120, 100), CKxMinuteFigure::kTrackMoveStep}}));
}

TEST_F(MinuteTrackTest, TheBottomAxisKindFollowsEveryRealMoveInsideTheAxisStrip) {
    const BYTE kind = CKxMinuteFigure::kTrackBottomAxis;
    figure_->selectAnswer = 0;
    EXPECT_EQ(Track(1, {100, 285}, {{{110, 285}}, Key('A'), {{110, 285}}, Key('A'), {{130, 290}}}, &kind), 0);
    // The second move to (110, 285) goes nowhere and sends nothing. Each notice starts where the
    // last one ended, so adding up the notices gives the whole path.
    EXPECT_EQ(figure_->notifies, (std::vector<TrackCall>{{1, CRect(100, 285, 110, 285), kind},
                                                         {1, CRect(110, 285, 130, 290), kind}}));
    // The cursor is held in the strip under the drawing area, from its bottom at 280 down to 300,
    // and between its left and right edges.
    EXPECT_EQ(figure_->clipDuringNotify, CRect(66, 280, 350, 300));
    EXPECT_EQ(figure_->selects, (std::vector<TrackCall>{{0, CRect(130, 290, 130, 290), 0}}))
        << "the left button selects without a code, from the moved start";

    LaidOutFigure loose(CRect(0, 0, 10, 10), CRect());
    EXPECT_EQ(loose.TrackSelectRect(2, 1, 1, nullptr), 0) << "no view, no clip rectangle";
}

}  // namespace
}  // namespace charttest
