/*
 * Draws through a CChartDC laid over a recording surface and reads back from the surface's records
 * which colours and styles arrived. With the surface's printing flag set, white pens and text are
 * expected in black, and black brushes and fills in white. Null drawing objects must pass without
 * being turned or painted. The last test follows the device context handle past the wrapper's
 * destructor to tell a borrowed context from an owned one.
 */
#include <gtest/gtest.h>

#include "chart/kline/CChartDC.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/RecordingDC.h"

namespace klinetest {
namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;
constexpr COLORREF kGrey = 0x808080;

class ChartDCTest : public ::testing::Test {
protected:
    // The print objects are created once for the suite, before its first test selects a pen or
    // brush while printing.
    static void SetUpTestSuite() { CChartDC::CreatePrintObjects(); }
};

// What a pen, a brush, a fill and a text colour come out as, on screen and
// on a printer.
struct PrintCase {
    bool printing;
    COLORREF given;
    // The brush colour is expected both inside Rectangle and from FillRect; fill is for
    // FillSolidRect, which takes a bare colour.
    COLORREF pen, brush, fill, text;
};

TEST_F(ChartDCTest, OnlyExactWhiteInkAndBlackFillsAreTurnedWhilePrinting) {
    // The last two rows are one step off white and black, so a match by brightness instead of
    // equality would fail them.
    const PrintCase cases[] = {
        {false, kWhite, kWhite, kWhite, kWhite, kWhite},
        {false, kBlack, kBlack, kBlack, kBlack, kBlack},
        {true, kWhite, kBlack, kWhite, kWhite, kBlack},
        {true, kBlack, kBlack, kWhite, kWhite, kBlack},
        {true, kGrey, kGrey, kGrey, kGrey, kGrey},
        {true, 0xFFFFFE, 0xFFFFFE, 0xFFFFFE, 0xFFFFFE, 0xFFFFFE},
        {true, 0x000001, 0x000001, 0x000001, 0x000001, 0x000001},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "printing " << c.printing << " colour " << std::hex << c.given);
        plat::RecordingDC surface(40, 40);
        surface.m_bPrinting = c.printing;
        CChartDC dc(&surface);
        CPen pen(PS_SOLID, 1, c.given);
        CBrush brush(c.given);
        dc.SelectPen(&pen);
        dc.SelectBrush(&brush);
        dc.Rectangle(1, 1, 9, 9);
        dc.FillRect(CRect(10, 10, 12, 12), &brush);
        dc.FillSolidRect(CRect(20, 20, 22, 22), c.given);
        dc.SetTextColor(c.given);

        const auto shapes = surface.RecordsOf(plat::DrawOp::Rectangle);
        // ASSERT rather than EXPECT, because shapes[0] must not be read from an empty list.
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0].pen.lopnColor, c.pen);
        EXPECT_EQ(shapes[0].brush.lbColor, c.brush);
        const auto fills = surface.RecordsOf(plat::DrawOp::FillRect);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].brush.lbColor, c.brush);
        const auto solids = surface.RecordsOf(plat::DrawOp::SolidRect);
        ASSERT_EQ(solids.size(), 1u);
        EXPECT_EQ(solids[0].color, c.fill);
        EXPECT_EQ(dc.GetTextColor(), c.text);
    }
}

TEST_F(ChartDCTest, NullPensAndBrushesPassUnchangedWhilePrinting) {
    plat::RecordingDC surface(40, 40);
    surface.m_bPrinting = TRUE;
    CChartDC dc(&surface);
    CPen white(PS_SOLID, 1, kWhite);
    CBrush black(kBlack);
    // Solid objects that printing turns go in first, so a null pen or brush that failed to replace
    // them would be recorded with a solid style.
    dc.SelectPen(&white);
    dc.SelectBrush(&black);
    // The stock hollow brush reads as black: it must still paint nothing.
    dc.SelectObject(::GetStockObject(NULL_PEN));
    CBrush* hollow = CBrush::FromHandle(HBRUSH(::GetStockObject(NULL_BRUSH)));
    dc.SelectBrush(hollow);
    dc.Rectangle(1, 1, 9, 9);
    const auto shapes = surface.RecordsOf(plat::DrawOp::Rectangle);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].pen.lopnStyle, UINT(PS_NULL));
    EXPECT_EQ(shapes[0].brush.lbStyle, BS_NULL);

    EXPECT_EQ(dc.SelectPen(nullptr), nullptr);
    EXPECT_EQ(dc.SelectBrush(nullptr), nullptr);
    dc.FillRect(CRect(0, 0, 5, 5), nullptr);
    EXPECT_TRUE(surface.RecordsOf(plat::DrawOp::FillRect).empty());
}

TEST_F(ChartDCTest, ABorrowingContextLeavesItsSourceUsableAndAnOwningOneDeletesItsOwn) {
    plat::RecordingDC surface(20, 20);
    {
        CChartDC borrowed(&surface);
        EXPECT_FALSE(borrowed.OwnsContext());
        EXPECT_EQ(borrowed.m_hDC, surface.m_hDC);
    }
    // GetObjectType returns 0 for a dead handle, so this shows that the borrowing context's
    // destructor left the handle alive.
    ASSERT_NE(::GetObjectType(surface.m_hDC), 0u);
    surface.MoveTo(0, 0);
    EXPECT_TRUE(surface.LineTo(5, 5));

    // Declared outside the block so that the handle's value can still be examined after its owner
    // is destroyed.
    HDC own;
    {
        CChartDC owning;
        EXPECT_TRUE(owning.OwnsContext());
        ASSERT_TRUE(owning.CreateCompatibleDC(&surface));
        own = owning.m_hDC;
        ASSERT_NE(::GetObjectType(own), 0u);
    }
    EXPECT_EQ(::GetObjectType(own), 0u);
}

}  // namespace
}  // namespace klinetest
