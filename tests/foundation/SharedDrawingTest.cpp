/*
 * Runs the shared drawing routines on a recording DC and checks the recorded operations, and at
 * some points the pixels, against positions worked out by hand. The fixture selects a font of
 * known digit width, keeps the first pen, brush and font, and verifies at the end of each test
 * that the selections are unchanged. Colours looked up by id come from the one public data object,
 * which is filled before the first test and shared by them all. The tests on fonts and brushes
 * check that a handle given out earlier dies with the next call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/CPublicData.h"
#include "foundation/ImageListItem.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/DrawRecord.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/gdi/TextConstants.h"

namespace foundation_test {
namespace {

using plat::DrawOp;
using plat::DrawRecord;

constexpr COLORREF kInk = RGB(30, 60, 90);

// Makes the points relative to a glyph's corner, so a table can list one shape wherever it is
// drawn.
std::vector<CPoint> Offsets(const DrawRecord& record, int x, int y) {
    std::vector<CPoint> points;
    for (const POINT& p : record.points) points.emplace_back(p.x - x, p.y - y);
    return points;
}

// A recording DC with 宋体 at 12 pixels selected (digits 6 pixels wide).
class SharedDrawingTest : public ::testing::Test {
protected:
    SharedDrawingTest() : dc_(120, 60) {
        // A negative height asks for the character height without internal leading, so the text
        // line is 12 pixels high. The expected numbers below depend on this.
        font_.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
        small_.CreateFont(-8, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
        oldFont_ = dc_.SelectObject(&font_);
        // Handles are kept for the pen and brush, since it is the selected GDI object that must be
        // the same, not the wrapper around it.
        oldPen_ = dc_.GetCurrentPen()->GetSafeHandle();
        oldBrush_ = dc_.GetCurrentBrush()->GetSafeHandle();
    }
    // The colour items are registered once, as at start-up.
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }
    // Runs for each test of the fixture, but looks only at dc_; tests that draw on a DC of their
    // own are not covered by it.
    void TearDown() override {
        // Every routine leaves the selections as it found them.
        EXPECT_EQ(dc_.GetCurrentPen()->GetSafeHandle(), oldPen_);
        EXPECT_EQ(dc_.GetCurrentBrush()->GetSafeHandle(), oldBrush_);
        EXPECT_EQ(dc_.GetCurrentFont()->GetSafeHandle(), font_.GetSafeHandle());
        // The fonts are declared after dc_ and so are destroyed before it. Selecting the old font
        // first keeps the DC from holding a deleted one.
        dc_.SelectObject(oldFont_);
    }

    std::vector<DrawRecord> Texts() const { return dc_.RecordsOf(DrawOp::Text); }
    // Reads the current colour of the item. The id has to be registered, as the pointer is used
    // unchecked.
    static COLORREF Item(int id) { return GetPublicData()->GetColorItem(id)->GetColor(); }

    plat::RecordingDC dc_;
    CFont font_;
    CFont small_;
    CFont* oldFont_;
    HGDIOBJ oldPen_;
    HGDIOBJ oldBrush_;
};

TEST_F(SharedDrawingTest, MarkGlyphsByKindAndVariant) {
    // Kind goes into the high word of the flags and variant into the low word. An outlined glyph
    // records one polyline in the ink colour as well as its filled region; the others record the
    // region alone.
    const struct {
        int kind;
        int variant;
        bool outlined;
        std::vector<CPoint> points;
    } cases[] = {
        {0, 0, true, {{0, 2}, {8, 2}, {4, 10}}},
        {0, 3, true, {{0, 8}, {8, 8}, {4, 0}}},
        {1, 0, false, {{8, 0}, {8, 4}, {11, 4}, {6, 9}, {1, 4}, {4, 4}, {4, 0}}},
        {1, 1, false, {{4, 10}, {4, 6}, {0, 6}, {6, 0}, {12, 6}, {8, 6}, {8, 10}}},
        {2, 0, true, {{0, 0}, {4, 4}, {0, 8}}},
        {2, 1, true, {{0, 0}, {4, 4}, {0, 8}}},
        {3, 0, false, {{0, 6}, {6, 12}, {12, 6}, {9, 6}, {9, 0}, {3, 0}, {3, 6}}},
        {3, 1, false, {{0, 6}, {3, 6}, {3, 12}, {9, 12}, {9, 6}, {12, 6}, {6, 0}}},
        {4, 1, true, {{2, 2}, {2, 8}, {8, 8}, {8, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " variant " << c.variant);
        plat::RecordingDC dc(60, 60);
        // Only the left and top of the rectangle place the glyph. Right and bottom are 0 here, and
        // the shape still appears at (20,30).
        CPublicData::DrawMarkGlyph(&dc, RECT{20, 30, 0, 0}, kInk, MAKELONG(c.variant, c.kind));
        const auto lines = dc.RecordsOf(DrawOp::Polyline);
        ASSERT_EQ(lines.size(), c.outlined ? 1u : 0u);
        if (c.outlined) {
            EXPECT_EQ(Offsets(lines[0], 20, 30), c.points);
            EXPECT_EQ(lines[0].pen.lopnColor, kInk);
        }
        const auto fills = dc.RecordsOf(DrawOp::FillRegion);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].brush.lbColor, kInk);
    }
    // A downward triangle covers its middle.
    plat::RecordingDC probe(30, 30);
    CPublicData::DrawMarkGlyph(&probe, RECT{0, 0, 0, 0}, kInk, 0);
    // The triangle runs from its base at y = 2 to its tip at (4,10), so (4,5) is inside and (4,1)
    // lies just above the base and stays white.
    EXPECT_EQ(probe.GetPixel(4, 5), kInk);
    EXPECT_EQ(probe.GetPixel(4, 1), RGB(255, 255, 255));
}

TEST_F(SharedDrawingTest, BoxesPointingDownAndUnknownKindsDrawNothing) {
    // MAKELONG takes the low word first: the first entry is kind 4 with variant 0, the other two
    // are kinds 5 and 9.
    for (const DWORD flags : {MAKELONG(0, 4), MAKELONG(0, 5), MAKELONG(1, 9)}) {
        CPublicData::DrawMarkGlyph(&dc_, RECT{20, 30, 0, 0}, kInk, flags);
    }
    EXPECT_TRUE(dc_.Records().empty());
}

TEST_F(SharedDrawingTest, AnExplicitColourWithAPlusSignShowsAnUpwardMarkAndDropsTheSign) {
    // The mark takes the ten pixels before the text, from 50 - 10 = 40. Its top is 10 + (12 - 10)
    // / 2 = 11.
    const int width = GetPublicData()->DrawMarkedText(&dc_, "+1.20", 50, 10, kInk, TRUE, TRUE, FALSE, FALSE, 200,
                                                      0, 0, CPublicData::kNoBackground);
    // Four characters of 6 pixels are left; the dropped sign adds nothing to the width.
    EXPECT_EQ(width, 24);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].text, "1.20");
    EXPECT_EQ(Texts()[0].color, kInk);
    const auto mark = dc_.RecordsOf(DrawOp::Polyline);
    ASSERT_EQ(mark.size(), 1u);
    // Up, at the left of the text, centred on its 12-pixel line.
    EXPECT_EQ(Offsets(mark[0], 40, 11), (std::vector<CPoint>{{0, 8}, {8, 8}, {4, 0}}));
    // The text colour is set back after drawing, so the caller's next text isn't tinted.
    EXPECT_EQ(dc_.GetTextColor(), RGB(0, 0, 0));
}

TEST_F(SharedDrawingTest, BySignTheFirstCharacterChoosesColourAndMark) {
    // The first character serves as the sign place and is dropped whatever it is: "12.0" is drawn
    // as "2.0". A text therefore needs a sign or a blank before its digits.
    const struct {
        const char* text;
        int item;
        bool marked;
        const char* shown;
    } cases[] = {
        {"+0.5", 9, true, "0.5"},
        {"-0.5", 10, true, "0.5"},
        {" 7.0", 11, false, "7.0"},
        {"12.0", 11, false, "2.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        plat::RecordingDC dc(120, 60);
        GetPublicData()->DrawMarkedText(&dc, c.text, 50, 10, CPublicData::kColourBySign, TRUE, TRUE, FALSE, FALSE,
                                        200, 0, 0, CPublicData::kNoBackground);
        const auto texts = dc.RecordsOf(DrawOp::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.shown);
        EXPECT_EQ(texts[0].color, Item(c.item));
        EXPECT_EQ(dc.RecordsOf(DrawOp::FillRegion).size(), c.marked ? 1u : 0u);
    }
}

TEST_F(SharedDrawingTest, MarkedTextAlignsRightClipsAndFillsItsBackgroundBand) {
    // Here x = 100 is the right edge. The sign is kept, so the text is 4 * 6 = 24 pixels wide and
    // starts at 76, with the mark ten pixels further left at 66.
    const int width = GetPublicData()->DrawMarkedText(&dc_, "-3.5", 100, 10, kInk, TRUE, TRUE, TRUE, TRUE, 110, 30,
                                                      DT_LEFT | DT_SINGLELINE, RGB(9, 9, 9));
    EXPECT_EQ(width, 24);
    const auto band = dc_.RecordsOf(DrawOp::FillRect);
    ASSERT_EQ(band.size(), 1u);
    // The band covers the text's width and stays two pixels inside the given height: 10 + 2 to 30
    // - 2.
    EXPECT_EQ(CRect(band[0].rect), CRect(76, 12, 100, 28));
    EXPECT_EQ(band[0].brush.lbColor, RGB(9, 9, 9));
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].text, "-3.5");
    // The mark sits halfway down to the bottom given: 10 + (30 - 10 - 10) / 2.
    EXPECT_EQ(Offsets(dc_.RecordsOf(DrawOp::Polyline)[0], 66, 15), (std::vector<CPoint>{{0, 2}, {8, 2}, {4, 10}}));
    // An empty text has width 0, even with a mark asked for.
    EXPECT_EQ(GetPublicData()->DrawMarkedText(&dc_, "", 0, 0, kInk, TRUE, TRUE, TRUE, FALSE, 0, 0, 0,
                                              CPublicData::kNoBackground),
              0);
}

TEST_F(SharedDrawingTest, NumberTextsDrawTheirDecimalsInTheSecondFontWithoutThePoint) {
    const RECT cell{10, 5, 110, 25};
    // A length of -1 means the whole text. It is split into "12", "34" and "%", and the point
    // itself is not drawn.
    const int left = CPublicData::DrawNumberText(dc_, "12.34%", -1, cell, DT_SINGLELINE | DT_RIGHT | DT_VCENTER,
                                                 small_, FALSE);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "12");
    EXPECT_EQ(texts[1].text, "34");
    EXPECT_EQ(texts[2].text, "%");
    EXPECT_EQ(texts[0].font.lfHeight, -12);
    EXPECT_EQ(texts[1].font.lfHeight, -8);
    EXPECT_EQ(texts[2].font.lfHeight, -12);
    // The decimals have to be measured in the font they are drawn in. The first font is selected
    // again at once, as TearDown checks for it.
    const SIZE decimals = [&] {
        CFont* old = dc_.SelectObject(&small_);
        const SIZE size = CPublicData::GetTextSize(dc_, "34", 2);
        dc_.SelectObject(old);
        return size;
    }();
    // Right-aligned as one group: 12, 34 and % side by side.
    EXPECT_EQ(left, 110 - 6 - 12 - decimals.cx);
    EXPECT_EQ(texts[0].points[0].x, left);
    EXPECT_EQ(texts[1].points[0].x, left + 12);
    EXPECT_EQ(texts[2].points[0].x, left + 12 + decimals.cx);
}

TEST_F(SharedDrawingTest, NumberTextsWithoutAPointOrSecondFontAreDrawnAsGiven) {
    const RECT cell{10, 5, 110, 25};
    // Four digits are 24 pixels wide, and the cell's middle is 60, so the text starts at 60 - 12 =
    // 48.
    EXPECT_EQ(CPublicData::DrawNumberText(dc_, "1234", -1, cell, DT_SINGLELINE | DT_CENTER, small_, TRUE), 48);
    // The length of 4 cuts "5.678" to "5.67". Without a second font the point stays, and without
    // an alignment flag the text starts at the cell's left edge.
    EXPECT_EQ(CPublicData::DrawNumberText(dc_, "5.678", 4, cell, DT_SINGLELINE, HFONT(), TRUE), 10);
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts()[0].text, "1234");
    EXPECT_EQ(Texts()[0].points[0].x, 48);
    EXPECT_EQ(Texts()[1].text, "5.67");
    // Wider than its cell and right-aligned: the answer moves left of it.
    EXPECT_EQ(CPublicData::DrawNumberText(dc_, "123456", -1, RECT{10, 5, 30, 25}, DT_RIGHT, HFONT(), FALSE), 2);
}

TEST_F(SharedDrawingTest, GradientBoxesShadeTheirTopAndSideFaces) {
    CPublicData::DrawGradientBox(&dc_, 20, 20, 28, 40, 1, RGB(200, 100, 50), 0);
    // d = 2: the faces reach two pixels above and right of the front.
    const COLORREF shade = RGB(200, 100, 50) & 0xF0F0F0;
    // The mask clears the low four bits of each channel, which turns (200,100,50) into
    // (192,96,48), a slightly darker tone.
    EXPECT_EQ(dc_.GetPixel(24, 19), shade);
    EXPECT_EQ(dc_.GetPixel(28, 30), shade);
    // The front's bands start one pixel left of it, in steps of an eighth.
    EXPECT_EQ(dc_.GetPixel(19, 30), RGB(200, 100, 50));
    // One step takes about an eighth off each channel: 200, 100, 50 become 175, 88, 44.
    EXPECT_EQ(dc_.GetPixel(20, 30), RGB(175, 88, 44));
    // The top face ends two pixels above the front at y = 18, so y = 16 is untouched.
    EXPECT_EQ(dc_.GetPixel(24, 16), RGB(255, 255, 255));

    plat::RecordingDC thin(60, 60);
    // A box three pixels wide is too narrow for the faces: the pixels above and to the right of it
    // stay white.
    CPublicData::DrawGradientBox(&thin, 20, 20, 23, 40, 1, RGB(200, 100, 50), 0);
    EXPECT_EQ(thin.GetPixel(21, 19), RGB(255, 255, 255));
    EXPECT_EQ(thin.GetPixel(23, 30), RGB(255, 255, 255));

    plat::RecordingDC flat(60, 60);
    // Without the faces, the four rows are drawn as four lines. They begin at the second colour
    // and stop one step short of the first: 80 at the start, 20 at the end.
    CPublicData::DrawGradientBox(&flat, 0, 0, 10, 4, 0, RGB(0, 0, 0), RGB(80, 80, 80));
    const auto lines = flat.RecordsOf(DrawOp::Line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].pen.lopnColor, RGB(80, 80, 80));
    EXPECT_EQ(lines[3].pen.lopnColor, RGB(20, 20, 20));
}

TEST_F(SharedDrawingTest, UnderlineFontsReplaceTheSystemFaceAndMoveTheHeightTowardsZero) {
    CFont system;
    system.CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "System");
    CPublicData& data = *GetPublicData();
    const HFONT first = data.GetUnderlineFont(system);
    LOGFONT made;
    CFont::FromHandle(first)->GetLogFont(&made);
    EXPECT_STREQ(made.lfFaceName, "宋体");
    // The size shrinks by two and comes out negative whatever the source's sign: 16 becomes -14,
    // and -12 becomes -10.
    EXPECT_EQ(made.lfHeight, -14);
    EXPECT_EQ(made.lfUnderline, 1);
    const HFONT second = data.GetUnderlineFont(font_);
    CFont::FromHandle(second)->GetLogFont(&made);
    EXPECT_EQ(made.lfHeight, -10);
    // The second call has deleted the first font, so a caller must not keep the handle, or leave
    // it selected, beyond the next call.
    EXPECT_EQ(GetObjectType(first), 0u);
    EXPECT_FALSE(data.GetUnderlineFont(HFONT()));
}

TEST_F(SharedDrawingTest, TheMemberBrushIsReplacedByEveryCall) {
    CPublicData& data = *GetPublicData();
    const HBRUSH first = data.MakeSolidBrush(RGB(1, 2, 3));
    const HBRUSH second = data.MakeSolidBrush(RGB(4, 5, 6));
    // GetObjectType gives 0 for a handle that is no longer valid: the object holds just one brush
    // at a time and deletes it when making the next.
    EXPECT_EQ(GetObjectType(first), 0u);
    LOGBRUSH brush;
    CBrush::FromHandle(second)->GetLogBrush(&brush);
    EXPECT_EQ(brush.lbColor, RGB(4, 5, 6));
}

TEST_F(SharedDrawingTest, ImagesWithTheFocusStyleGetADottedBoxInTheInverseBackground) {
    CImageList images;
    ASSERT_TRUE(images.Create(10, 10, ILC_COLOR24, 1, 1));
    CBitmap picture;
    picture.CreateBitmap(10, 10, 1, 32, nullptr);
    ASSERT_EQ(images.Add(&picture, nullptr), 0);
    DrawImageListItem(&images, &dc_, 0, 10, 20, kImageFocusBox | 0x0001, RECT{});
    const auto lines = dc_.RecordsOf(DrawOp::Line);
    ASSERT_EQ(lines.size(), 4u);
    // The image covers 10 to 20 across and 20 to 30 down. The box starts one pixel to its left and
    // ends three below it, at y = 33.
    EXPECT_EQ(CPoint(lines[0].points[0]), CPoint(9, 20));
    EXPECT_EQ(CPoint(lines[0].points[1]), CPoint(9, 33));
    EXPECT_EQ(CPoint(lines[1].points[1]), CPoint(20, 33));
    // The fourth line ends where the first began, which closes the box.
    EXPECT_EQ(CPoint(lines[3].points[1]), CPoint(9, 20));
    EXPECT_EQ(lines[0].pen.lopnStyle, static_cast<UINT>(PS_DOT));
    // The XOR turns every bit of background item 4 over, so the box stands out from a very dark or
    // very light background.
    EXPECT_EQ(lines[0].pen.lopnColor, Item(4) ^ 0xFFFFFF);
    const auto drawn = dc_.RecordsOf(DrawOp::Image);
    ASSERT_EQ(drawn.size(), 1u);
    // The focus bit belongs to this routine and is taken out; only the remaining style reaches the
    // image list.
    EXPECT_EQ(drawn[0].rop, 0x0001u);
}

}  // namespace
}  // namespace foundation_test
