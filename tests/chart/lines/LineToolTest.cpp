/*
 * Exercises the chart's drawing tools end to end: pixel geometry, hit tests, keyboard moves,
 * styles, stored records, painting and the text note. The tests run on a figure whose bar position
 * equals pixel x and whose value is 200 minus pixel y, so expected points can be worked out by
 * hand. Lines are made directly, through the figure's factory, or by a simulated press and drag,
 * and are then judged by their rectangle, their stored bytes or what a recording DC drew. Styles
 * are read when a tool is constructed, so a test writes its ini keys first. The text note tests
 * add a real window and a stock whose code names the drawings file.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/lines/CDrawLEdit.h"
#include "chart/lines/CDrawLineArc.h"
#include "chart/lines/CDrawLineArrow.h"
#include "chart/lines/CDrawLineHalfArc.h"
#include "chart/lines/CDrawLineParallel.h"
#include "chart/lines/CDrawLineRect.h"
#include "chart/lines/CDrawLineSegment.h"
#include "chart/lines/CDrawLineStraight.h"
#include "chart/lines/CDrawLineText.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "chart/figure/PixelLine.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CException.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/sys/CMemFile.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProfileApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/chart/lines/LineToolFixture.h"
#include "tests/support/ui/UiTest.h"

namespace {

using linestest::LineToolTest;
using linestest::LineView;
using linestest::LoadInto;
using linestest::PlainFigure;
using linestest::Stored;
using linestest::StyleFile;

// Coordinates grow to the right and downwards, and the plot's edges count as part of it. A line
// through two points is endless, so crossings can lie far from both points: {0, 20} and {10, 30}
// give y = x + 20, which enters at (0, 20) and leaves the bottom, y = 100, at x = 80.
TEST(PixelLineTest, CrossingsDistancesAndPointsAlongTheLine) {
    const CRect plot(0, 0, 200, 100);
    struct Case {
        CPoint a, b;
        int count;
        CPoint first, second;
    };
    const Case cases[] = {
        {{10, 50}, {20, 50}, 2, {0, 50}, {200, 50}},    // horizontal
        {{30, 10}, {30, 90}, 2, {30, 0}, {30, 100}},    // vertical
        {{0, 0}, {100, 100}, 2, {0, 0}, {100, 100}},    // through the top-left corner once, out at the bottom
        {{0, 100}, {100, 0}, 2, {0, 100}, {100, 0}},    // from the bottom-left corner out at the top
        {{0, 20}, {10, 30}, 2, {0, 20}, {80, 100}},     // left, then bottom
        {{0, 150}, {10, 160}, 0, {0, 0}, {0, 0}},       // misses below
        {{250, 50}, {250, 60}, 0, {0, 0}, {0, 0}},      // vertical, right of it
    };
    for (const Case& c : cases) {
        CPoint first, second;
        EXPECT_EQ(PixelLine::Through(c.a, c.b).CrossRect(plot, &first, &second), c.count) << c.a.x << "," << c.a.y;
        // The points are compared just for two crossings; the zero points in the rows that miss
        // are fillers, not expected output.
        if (c.count == 2) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(second, c.second);
        }
    }
    // Below a horizontal line, right of a vertical one, right of the foot.
    EXPECT_EQ(PixelLine::Through({0, 50}, {10, 50}).Distance({5, 58}), 8);
    // Distances are signed, and callers can tell the side from the sign: x = 30 is 10 to the left
    // of the line x = 40, hence -10. For the diagonal, (10, 0) and (0, 10) both lie 10 / sqrt(2) =
    // 7.07 away, with opposite signs.
    EXPECT_EQ(PixelLine::Through({40, 0}, {40, 10}).Distance({30, 5}), -10);
    EXPECT_NEAR(PixelLine::Through({0, 0}, {10, 10}).Distance({10, 0}), 7.07, 0.01);
    EXPECT_NEAR(PixelLine::Through({0, 0}, {10, 10}).Distance({0, 10}), -7.07, 0.01);
    const PixelLine diagonal = PixelLine::Through({0, 0}, {10, 10});
    // Twenty pixels along the perpendicular is 14.14 in both x and y. The uneven (14, -13) is what
    // adding a half and truncating toward zero gives: 14.64 becomes 14 and -13.64 becomes -13. A
    // change of rounding shows up here first.
    EXPECT_EQ(diagonal.Perpendicular().PointAtDistance({0, 0}, 20), CPoint(14, -13));
    EXPECT_EQ(PixelLine::Through({0, 50}, {10, 50}).Perpendicular().PointAtDistance({0, 50}, 20), CPoint(0, 70));
}

// An open flag extends the line beyond its own end point up to the plot's edge, whichever
// direction that end faces. Without flags, a line with both ends outside the plot's x range yields
// nothing even though it would cross the plot, while one with a single end outside is cut at the
// edge.
TEST_F(LineToolTest, SegmentsAreClippedToThePlotAndExtendedAsTheFlagsSay) {
    CDrawLineSegment segment(CRect(), &figure);
    const DWORD left = CDrawLineTool::kStyleLeftOpen;
    const DWORD right = CDrawLineTool::kStyleRightOpen;
    struct Case {
        double x1, y1, x2, y2;
        DWORD flags;
        bool empty;
        CPoint first, second;
    };
    // Values are 200 - y: (10, 150) is the pixel (10, 50).
    const Case cases[] = {
        {10, 150, 50, 150, 0, false, {10, 50}, {50, 50}},
        {-20, 150, 250, 150, 0, true, {}, {}},               // both ends outside the visible bars
        {-20, 150, 250, 150, left, false, {0, 50}, {200, 50}},
        {-20, 150, 250, 150, right, false, {0, 50}, {200, 50}},
        {10, 150, 50, 150, left, false, {0, 50}, {50, 50}},
        {10, 150, 50, 150, left | right, false, {0, 50}, {200, 50}},
        {50, 150, 10, 150, left, false, {200, 50}, {10, 50}},  // backwards: point 1's side is the right
        {10, 150, 300, 150, 0, false, {10, 50}, {200, 50}},    // point 2 outside: cut at the edge
        {10, 250, 50, 260, 0, true, {}, {}},                  // misses the plot
        {200, 0, 200, 0, 0, false, {200, 200}, {200, 200}},    // the bottom-right corner is inside
    };
    for (const Case& c : cases) {
        const PixelSegment got = segment.MakePixelSegment(c.x1, c.y1, c.x2, c.y2, c.flags);
        EXPECT_EQ(got.IsEmpty(), c.empty) << c.x1 << " " << c.x2 << " " << c.flags;
        // Points are checked for non-empty results alone, as an empty segment has no meaningful
        // ends.
        if (!c.empty) {
            EXPECT_EQ(got.first, c.first) << c.x1 << " " << c.x2 << " " << c.flags;
            EXPECT_EQ(got.second, c.second) << c.x1 << " " << c.x2 << " " << c.flags;
        }
    }
}

TEST_F(LineToolTest, HandlesHitOnTheirSquaresEdgeAndSegmentsCloserThanThreePixels) {
    // Placed from the anchors by a paint that meets nothing.
    CDrawLineSegment level(CRect(20, 100, 120, 100), &figure);
    // Painting is what sets the pixel positions the hit test uses, so a tool must be drawn once
    // before it is probed; no DC is needed for that.
    level.Draw(nullptr, CRect());
    CDrawLineSegment rising(CRect(20, 20, 120, 120), &figure);
    rising.Draw(nullptr, CRect());
    CDrawLineSegment flat(CRect(20, 100, 170, 101), &figure);
    flat.Draw(nullptr, CRect());
    struct Case {
        CDrawLineSegment* segment;
        CPoint point;
        int hit;
    };
    // The results are 1 or 2 for a handle, -1 for the body and 0 for a miss. Handles reach 3
    // pixels in x and y and win over the body: (23, 103) is handle 1 of a line starting at (20,
    // 100), while (24, 100) is already the body. The body needs a true distance below 3: on the
    // rising line (60, 64) is 4 / sqrt(2) = 2.83 away and hits, (60, 65) is 3.54 away and misses.
    const Case cases[] = {
        {&level, {23, 103}, 1},  {&level, {24, 100}, -1}, {&level, {117, 97}, 2},  {&level, {60, 102}, -1},
        {&level, {60, 103}, 0},  {&level, {60, 98}, -1},  {&level, {60, 97}, 0},   {&level, {126, 101}, 0},
        {&rising, {17, 17}, 1},  {&rising, {24, 24}, -1}, {&rising, {60, 64}, -1}, {&rising, {60, 65}, 0},
        {&rising, {130, 130}, 0},  // on the line, beyond the end both in x and in y
        {&level, {180, 100}, 0},   // on its row, far past its end
        {&flat, {100, 100}, -1},   {&flat, {190, 101}, 0},  // on its extension
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.segment->HitTestHandle(c.point.x, c.point.y, view.get(), 1, 0), c.hit)
            << c.point.x << "," << c.point.y;
    }
    // The hit test remembers the probed point even when it misses; (130, 130) was the last probe
    // of this line and returned 0. Later drags measure from that point.
    EXPECT_EQ(rising.GetLastPoint(), CPoint(130, 130));
    // A handle without a place is never hit, not even at (0, 0).
    CDrawLineHalfArc arc(CRect(50, 50, 100, 100), &figure);
    arc.Draw(nullptr, CRect());
    EXPECT_EQ(arc.GetHandlePoint(3), CPoint(-1, -1));
    // The unplaced handle reports (-1, -1), which is within 3 pixels of (0, 0), so a plain
    // distance check would wrongly report handle 3 here.
    EXPECT_EQ(arc.HitTestHandle(0, 0, view.get(), 1, 0), 0);
}

// A new tool starts with a step of 4, and an arrow key moves both points by it: the left edge goes
// from 20 to 24 and the right from 60 to 64. A handled key returns 1, an unrelated one 0.
TEST_F(LineToolTest, ArrowsMoveByTheStepCtrlMovesPointTwoAndTheStepStaysFourToThirty) {
    CDrawLineSegment segment(CRect(20, 20, 60, 60), &figure);
    EXPECT_EQ(segment.OnCursorKey(VK_RIGHT, 1, 0, view.get()), 1);
    EXPECT_EQ(segment.GetRect(), CRect(24, 20, 64, 60));
    EXPECT_EQ(segment.GetAnchors().x1, 24);
    std::array<BYTE, 256> keys{};
    // The high bit of a key's state byte means the key is held. With Ctrl held, Up moves point 2
    // alone, from y 60 to 56.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys.data());
    segment.OnCursorKey(VK_UP, 1, 0, view.get());
    // Ctrl must be released again, since the keyboard state outlives the call and would affect the
    // key presses that follow.
    keys.fill(0);
    SetKeyboardState(keys.data());
    EXPECT_EQ(segment.GetRect(), CRect(24, 20, 64, 56));
    for (int i = 0; i < 40; ++i) segment.OnCursorKey(VK_ADD, 1, 0, view.get());
    EXPECT_EQ(segment.GetStep(), 30);
    // Plus and minus change the step without moving the line, so the rectangle is still the one
    // from before the forty presses.
    EXPECT_EQ(segment.GetRect(), CRect(24, 20, 64, 56));
    for (int i = 0; i < 40; ++i) segment.OnCursorKey(VK_OEM_MINUS, 1, 0, view.get());
    EXPECT_EQ(segment.GetStep(), 4);
    EXPECT_EQ(segment.OnCursorKey('A', 1, 0, view.get()), 0);
}

TEST_F(LineToolTest, StylesAndLevelsComeFromTheIniSectionOfTheKind) {
    struct Case {
        const char* value;
        bool open;
    };
    // Only the exact text "1" opens an end; "true" and "11" leave it closed. The keys are written
    // before the tool is constructed because the constructor is what reads them. The colour 65280
    // is 255 * 256, pure green in a COLORREF.
    for (const Case& c : {Case{"1", true}, Case{"true", false}, Case{"0", false}, Case{"11", false}}) {
        WritePrivateProfileString("trendline", "LeftOpen", c.value, StyleFile());
        WritePrivateProfileString("trendline", "PenWidth", "3", StyleFile());
        WritePrivateProfileString("trendline", "PenColor", "65280", StyleFile());
        CDrawLineSegment segment(CRect(), &figure);
        EXPECT_EQ(segment.HasStyle(CDrawLineTool::kStyleLeftOpen) != 0, c.open) << c.value;
        EXPECT_EQ(segment.GetPen().lopnWidth.x, 3);
        EXPECT_EQ(segment.GetPen().lopnColor, 65280U);
    }
    // The straight line starts open both ways; an empty value keeps that.
    WritePrivateProfileString("LongLine", "RightOpen", "", StyleFile());
    EXPECT_TRUE(CDrawLineStraight(CRect(), &figure).HasStyle(CDrawLineTool::kStyleRightOpen));

    // There is room for twelve levels: the thirteenth value is dropped, so the last one kept is
    // 12. A shorter list is filled up with zeros, as the next check shows.
    WritePrivateProfileString("ArcLine2", "Percent", "1;2;3;4;5;6;7;8;9;10;11;12;13", StyleFile());
    EXPECT_EQ(CDrawLineHalfArc(CRect(), &figure).GetLevels().back(), 12);
    WritePrivateProfileString("ArcLine2", "Percent", "0.5;0.25;0.75", StyleFile());
    EXPECT_EQ(CDrawLineHalfArc(CRect(), &figure).GetLevels(),
              (std::array<double, 12>{0.5, 0.25, 0.75, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const double saved[3] = {0.5, 0, 0.25};
    // Zero levels are skipped when saving, so 0.25 moves up from third to second place in the
    // text. Values get six decimals and a semicolon follows the last one too.
    CDrawLineTool::SavePercents("ArcLine2", saved, 3);
    EXPECT_EQ(IniGetString("ArcLine2", "Percent", "", StyleFile()), CString("0.500000;0.250000;"));
}

TEST_F(LineToolTest, EveryKindsRecordRoundTripsByteForByte) {
    figure.bars = {KLineRecord{}, KLineRecord{}, KLineRecord{}};
    for (int type : {30082, 30083, 30084, 30085, 30086, 30087, 30088, 30089, 30090, 30091, 30092, 30093, 30094,
                     30095, 30096, 30097, 30098, 30099, 30100}) {
        // Tools are released through their own Delete(), hence the custom deleter in place of a
        // plain delete.
        std::unique_ptr<CDrawLineTool, void (*)(CDrawLineTool*)> tool(figure.CreateLineTool(type, CRect(50, 60, 150, 160)),
                                                                      [](CDrawLineTool* t) { t->Delete(); });
        ASSERT_NE(tool, nullptr) << type;
        tool->SetLineType(type);
        tool->SetLineName("名字");
        const std::string bytes = Stored(*tool);
        std::unique_ptr<CDrawLineTool, void (*)(CDrawLineTool*)> loaded(figure.CreateLineTool(type, CRect()),
                                                                        [](CDrawLineTool* t) { t->Delete(); });
        // The second tool starts from an empty rectangle, so equal bytes can only come from what
        // was loaded. Storing it again also catches a field that is written but not read back.
        LoadInto(*loaded, bytes);
        EXPECT_EQ(Stored(*loaded), bytes) << type;
        EXPECT_EQ(loaded->GetLineName(), CString("名字"));
    }
}

TEST_F(LineToolTest, EveryKindReadFromTheDrawingsFileKeepsItsRecord) {
    figure.bars = {KLineRecord{}, KLineRecord{}, KLineRecord{}};
    const std::vector<int> kinds = {30082, 30083, 30084, 30085, 30086, 30087, 30088, 30089, 30090, 30091,
                                    30092, 30093, 30094, 30095, 30096, 30097, 30098, 30099, 30100};
    for (int type : kinds) {
        CDrawLineTool* tool = figure.CreateLineTool(type, CRect(50, 60, 150, 160));
        tool->SetLineType(type);
        // The figure takes over the tool here; unlike in the previous test nothing in this one
        // deletes it.
        figure.AddUserLine(tool);
    }
    const CString path = GetAppPath(kPathSaveDrawInfo) + "600051.dawline";
    // The last argument picks the direction: FALSE writes the figure's lines to the file, TRUE
    // reads them into it.
    ASSERT_EQ(CKxMinuteFigure::UserLineFileIO(&figure, path, FALSE), 1);
    PlainFigure reader;
    // Positions are stored as bar dates, so the reader needs the same bars to translate them the
    // same way.
    reader.bars = figure.bars;
    ASSERT_EQ(CKxMinuteFigure::UserLineFileIO(&reader, path, TRUE), 1);
    ASSERT_EQ(reader.GetUserLines().size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(Stored(*reader.GetUserLines()[i]), Stored(*figure.GetUserLines()[i])) << kinds[i];
    }
    DeleteFile(path);
}

TEST_F(LineToolTest, ARecordCutShortAnywhereFailsToLoad) {
    CDrawLineSegment segment(CRect(10, 20, 30, 40), &figure);
    const std::string bytes = Stored(segment);
    // From the end of the drawable part (49 bytes) on.
    for (std::size_t size = 49; size < bytes.size(); ++size) {
        CDrawLineSegment loaded(CRect(), &figure);
        bool failed = false;
        try {
            LoadInto(loaded, bytes.substr(0, size));
        } catch (CException* error) {
            failed = true;
            // The caught exception is a pointer whose catcher owns it, and it must be released
            // through Delete().
            error->Delete();
        }
        EXPECT_TRUE(failed) << size;
    }
}

TEST_F(LineToolTest, PositionsAreStoredAsDateKeysAndOneOutsideTheBarsLandsPastTheLast) {
    for (std::int32_t date : {20240102, 20240103, 20240104}) {
        KLineRecord bar{};
        bar.time = date;
        figure.bars.push_back(bar);
    }
    struct Case {
        double x1, x2;
        double stored1, stored2;
    };
    // A stored x is the date of its bar: with three bars position 1 becomes 20240103. Position 5
    // has no bar and is stored as 4294967295, which is -1 taken as an unsigned 32-bit number.
    // Large values are taken as dates already and stored unchanged, and the limit differs per
    // point: 19491002 is a date for x1 but still a position for x2.
    const Case cases[] = {
        {1, 2, 20240103, 20240104},
        {5, 0, 4294967295.0, 20240102},
        {19491001, 19491002, 4294967295.0, 4294967295.0},  // x2 is still a position below 19900803
        {19491002, 19900804, 19491002, 19900804},
    };
    for (const Case& c : cases) {
        CDrawLineSegment segment(CRect(), &figure);
        segment.GetAnchors().x1 = c.x1;
        segment.GetAnchors().x2 = c.x2;
        const std::string bytes = Stored(segment);
        double stored1 = 0, stored2 = 0;
        // After the drawable part (49 bytes), the pen and the last point.
        std::memcpy(&stored1, bytes.data() + 49 + 24, 8);
        // The first x lies at byte 49 + 24 = 73 and the second 20 bytes later, at 93. Neither
        // offset is a multiple of eight, so the doubles are copied out with memcpy instead of
        // being read through a pointer.
        std::memcpy(&stored2, bytes.data() + 49 + 24 + 20, 8);
        EXPECT_EQ(stored1, c.stored1) << c.x1;
        EXPECT_EQ(stored2, c.stored2) << c.x2;
        EXPECT_EQ(segment.GetAnchors().period, 6);
    }
    // Read back and drawn: the unknown bar is one past the last.
    CDrawLineSegment segment(CRect(), &figure);
    segment.GetAnchors().x1 = 5;
    segment.GetAnchors().x2 = 1;
    CDrawLineSegment loaded(CRect(), &figure);
    LoadInto(loaded, Stored(segment));
    EXPECT_EQ(loaded.GetAnchors().date1, -1);
    // The figure owns the lines added to it and the loaded one lives on the stack, so a
    // heap-allocated line is added and given a copy of its contents.
    figure.AddUserLine(new CDrawLineSegment(CRect(), &figure));
    figure.GetUserLines().back()->CopyLine(loaded);
    plat::RecordingDC dc(200, 200);
    figure.DrawUserLines(&dc, CRect(0, 0, 200, 200));
    // Painting turns the dates back into positions. The bars are numbered 0 to 2, so the unknown
    // date lands on 3, and 20240103 returns to 1.
    EXPECT_EQ(figure.GetUserLines().back()->GetAnchors().x1, 3);
    EXPECT_EQ(figure.GetUserLines().back()->GetAnchors().x2, 1);
}

// What a recording DC drew, one text per primitive (the pen of those that
// draw with one), then the pixels.
std::vector<std::string> Drawing(const plat::RecordingDC& dc) {
    std::vector<std::string> drawn;
    for (const plat::DrawRecord& record : dc.Records()) {
        std::string text = std::to_string(static_cast<int>(record.op)) + " rop " + std::to_string(record.rop) + " " +
                           record.text + " " + record.font.lfFaceName;
        // This relies on the order of the DrawOp values: the operations up to Chord are the ones
        // taken to use a pen, and for others the pen is left out so that it cannot cause a false
        // difference.
        if (record.op <= plat::DrawOp::Chord) {
            text += " pen " + std::to_string(record.pen.lopnStyle) + "/" + std::to_string(record.pen.lopnWidth.x) +
                    "/" + std::to_string(record.pen.lopnColor);
        }
        for (const POINT& point : record.points) text += " " + std::to_string(point.x) + "," + std::to_string(point.y);
        drawn.push_back(text);
    }
    std::string pixels;
    // The pixels go in as one last entry, so two drawings must agree in their result as well as in
    // their calls. The loops assume a DC of at least 200 x 200.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) pixels += std::to_string(dc.GetPixel(x, y)) + ",";
    }
    drawn.push_back(pixels);
    return drawn;
}

TEST_F(LineToolTest, TheFigureDrawsItsLinesAsEachDrawsItselfAndGivesTheDCsPenBack) {
    // Rectangles dashed in blue, the other kinds in their own pens.
    WritePrivateProfileString("dwrect", "PenStyle", "1", StyleFile());
    // A COLORREF keeps blue in its highest colour byte, so 16711680, or 255 * 65536, is pure blue.
    WritePrivateProfileString("dwrect", "PenColor", "16711680", StyleFile());
    const std::pair<int, CRect> lines[] = {
        {30084, {10, 10, 120, 90}},  {30095, {30, 40, 150, 160}}, {30084, {20, 150, 180, 30}},
        {30084, {5, 5, 60, 190}},    {30087, {50, 180, 60, 140}}, {30099, {70, 70, 82, 88}},
        {30094, {40, 100, 41, 100}}, {30095, {0, 0, 199, 199}},   {30085, {15, 25, 35, 45}},
    };
    for (const auto& [type, rect] : lines) {
        CDrawLineTool* tool = figure.CreateLineTool(type, rect);
        tool->SetLineType(type);
        figure.AddUserLine(tool);
    }
    // One line is made current so that the comparison covers a selected line as well as unselected
    // ones.
    figure.SetCurrentLine(figure.GetUserLines()[1], nullptr, 0, FALSE);
    CPen outer(PS_SOLID, 3, RGB(0, 128, 0));
    plat::RecordingDC together(200, 200);
    plat::RecordingDC alone(200, 200);
    // Both DCs start with the same distinctive pen: one left selected by a line's drawing would
    // show up in the handle check below.
    together.SelectObject(&outer);
    alone.SelectObject(&outer);
    const CRect clip(0, 0, 200, 200);
    figure.DrawUserLines(&together, clip);
    for (CDrawLineTool* line : figure.GetUserLines()) line->Draw(&alone, clip);
    EXPECT_EQ(Drawing(together), Drawing(alone));
    EXPECT_EQ(::GetCurrentObject(together.m_hDC, OBJ_PEN), outer.m_hObject);
    // GDI does not delete a pen that is still selected into a DC, so both DCs must let go of it
    // before DeleteObject can succeed.
    together.SelectStockObject(BLACK_PEN);
    alone.SelectStockObject(BLACK_PEN);
    EXPECT_TRUE(outer.DeleteObject());
}

TEST_F(LineToolTest, ALineOfAnotherPeriodIsNotDrawnAndPeriodZeroDrawsEverywhere) {
    figure.bars.resize(3);
    for (int period : {0, 6, 5}) {
        auto* line = new CDrawLineSegment(CRect(10, 10, 100, 10), &figure);
        line->GetAnchors().period = period;
        figure.AddUserLine(line);
    }
    plat::RecordingDC dc(200, 200);
    figure.DrawUserLines(&dc, CRect(0, 0, 200, 200));
    // The figure's bars have period 6. The lines with period 0 and 6 are drawn and the one with
    // period 5 is skipped, which leaves two.
    EXPECT_EQ(dc.RecordsOf(plat::DrawOp::Line).size(), 2U);
}

TEST_F(LineToolTest, TheSegmentExampleIsDrawnByDraggingPointTwo) {
    view->SetCurrentTool(30084);
    view->SetLastMouseMessage(WM_LBUTTONDOWN);
    EXPECT_EQ(figure.HitTestHandle(50, 60, view.get(), 1, 0), CKxMinuteFigure::kLineTakesMouse);
    // The press alone gives the segment a default extent of 100 pixels each way, from (50, 60) to
    // (150, 160), and grabs handle 2, so the mouse moves that follow drag its end.
    EXPECT_EQ(figure.GetCurrentLine()->GetRect(), CRect(50, 60, 150, 160));
    EXPECT_EQ(figure.GetCurrentHandle(), 2);
    // The first line has to go, or the paint below would record two lines instead of one.
    figure.DeleteUserLines();
    CDrawLineTool* line = Draw(30084, {50, 60}, {90, 40});
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetLineName(), CString("线段"));
    // The rectangle keeps the two points in drawing order and is not normalised: its bottom, 40,
    // is above its top, 60.
    EXPECT_EQ(line->GetRect(), CRect(50, 60, 90, 40));
    plat::RecordingDC dc(200, 200);
    figure.DrawUserLines(&dc, CRect(0, 0, 200, 200));
    const auto lines = dc.RecordsOf(plat::DrawOp::Line);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(CPoint(lines[0].points[0]), CPoint(50, 60));
    EXPECT_EQ(CPoint(lines[0].points[1]), CPoint(90, 40));
    // The view notes the kind of each property record it is handed, so this pins both the set of
    // records and their order.
    line->EditProperties(2, view.get());
    EXPECT_EQ(view->kinds, (std::vector<int>{32, 1, 2, 3, 16}));
}

TEST_F(LineToolTest, ParallelLinesKeepTheirDistanceAndALevelDraggedAcrossDropsOut) {
    // The level must be in the ini file before Draw creates the tool. At 0.5 it lies halfway
    // between the main line at y = 50 and the parallel at y = 70, that is at y = 60.
    WritePrivateProfileString("prline", "Percent", "0.5", StyleFile());
    auto* parallel = static_cast<CDrawLineParallel*>(Draw(30086, {20, 50}, {120, 50}));
    ASSERT_NE(parallel, nullptr);
    // Below a horizontal main line, 20 pixels away; the level halfway.
    EXPECT_EQ(parallel->GetHandlePoint(3), CPoint(20, 70));
    EXPECT_EQ(parallel->GetHandlePoint(4), CPoint(20, 60));
    const PixelSegment third = parallel->GetSegment(3);
    EXPECT_EQ(third.first, CPoint(0, 70));
    EXPECT_EQ(third.second, CPoint(200, 70));
    // The distance follows the mouse across the line alone: y 30 against 50 gives -20, while the
    // mouse's x of 60 is ignored and the handle stays at x = 20.
    parallel->MoveHandle(3, 60, 30, view.get());
    EXPECT_EQ(parallel->GetDistance(), -20);
    EXPECT_EQ(parallel->GetHandlePoint(3), CPoint(20, 30));
    // The parallel is now above the main line at -20 and the mouse 10 below it, so the level is 10
    // / -20 and negative. A negative level loses its handle: the count falls to 3 and handle 4
    // reports no place.
    parallel->MoveHandle(4, 60, 60, view.get());
    EXPECT_LT(parallel->GetLevels()[0], 0);
    EXPECT_EQ(parallel->GetHandleCount(), 3);
    EXPECT_EQ(parallel->GetHandlePoint(4), CPoint(-1, -1));
    // The mouse outside the plot changes nothing.
    parallel->MoveHandle(3, 60, 250, view.get());
    EXPECT_EQ(parallel->GetDistance(), -20);
}

TEST_F(LineToolTest, ArcsHitNearTheirCurveAndTheHalfArcOnlyOnItsFirstFiveCircles) {
    PlainFigure large;
    large.GetPainter()->SetDrawRect(CRect(0, 0, 1000, 1000));
    CDrawLineArc arc(CRect(100, 500, 500, 200), &large);
    arc.Draw(nullptr, CRect());
    // The ellipse centred at (500, 500) with radii 400 and 300.
    // Its terms pass 2^31: only 64-bit arithmetic finds the curve.
    EXPECT_EQ(arc.HitTestHandle(900, 500, view.get(), 1, 0), -1);
    // The centre's surroundings do not count as the arc: this point is 100 pixels above the
    // centre, well inside the vertical radius of 300.
    EXPECT_EQ(arc.HitTestHandle(500, 400, view.get(), 1, 0), 0);
    plat::RecordingDC dc(1000, 1000);
    arc.DrawShape(&dc);
    const auto upper = dc.RecordsOf(plat::DrawOp::Arc);
    ASSERT_EQ(upper.size(), 1U);
    EXPECT_EQ(CPoint(upper[0].points[0]), CPoint(900, 500));

    WritePrivateProfileString("ArcLine2", "Percent", "1;0.9;0.8;0.7;0.6;0.5;0.4;0.3;0.2;0.1;0.05;0.02", StyleFile());
    CDrawLineHalfArc fan(CRect(100, 100, 100, 200), &figure);
    fan.Draw(nullptr, CRect());
    plat::RecordingDC fanDc(200, 200);
    fan.DrawShape(&fanDc);
    // All twelve circles are drawn, although the hit test stops after five. The radius is the
    // distance between the points, 100, so level 0.6 passes through (160, 100) and level 0.5
    // through (150, 100).
    EXPECT_EQ(fanDc.RecordsOf(plat::DrawOp::Arc).size(), 12U);
    EXPECT_EQ(fan.HitTestHandle(160, 100, view.get(), 1, 0), -1);  // 0.6
    EXPECT_EQ(fan.HitTestHandle(150, 100, view.get(), 1, 0), 0);   // 0.5 is the sixth
    // A 0 in third place is a circle of radius 0 around point 1.
    WritePrivateProfileString("ArcLine2", "Percent", "0.9;0.8;0;0.6", StyleFile());
    CDrawLineHalfArc gap(CRect(100, 100, 100, 200), &figure);
    gap.Draw(nullptr, CRect());
    // A zero level neither ends the list nor is skipped. This point is sqrt(10 * 10 + 5 * 5) =
    // 11.2 pixels from point 1 and hits; the next is sqrt(15 * 15 + 10 * 10) = 18 away and misses.
    // Both are clear of handle 1's square and of the circles with radii 90, 80 and 60.
    EXPECT_EQ(gap.HitTestHandle(110, 95, view.get(), 1, 0), -1);
    EXPECT_EQ(gap.HitTestHandle(115, 90, view.get(), 1, 0), 0);
}

TEST_F(LineToolTest, ArrowsKeepTheirSizeAndMoveByAnyHandle) {
    auto* arrow = Draw(30099, {40, 40}, {90, 90});
    ASSERT_NE(arrow, nullptr);
    plat::RecordingDC dc(200, 200);
    figure.DrawUserLines(&dc, CRect(0, 0, 200, 200));
    // The drag to (90, 90) does not stretch the arrow: it stays 12 wide and 18 high, measured from
    // its first point.
    EXPECT_EQ(arrow->GetRect(), CRect(40, 40, 52, 58));
    EXPECT_EQ(dc.RecordsOf(plat::DrawOp::FillRegion).size(), 1U);
    EXPECT_EQ(arrow->HitTestHandle(45, 50, view.get(), 1, 0), -1);
    // A move counts from the last point hit: from (45, 50) to (55, 60) is 10 each way, which
    // shifts the whole arrow from (40, 40) to (50, 50).
    arrow->MoveHandle(5, 55, 60, view.get());
    figure.DrawUserLines(&dc, CRect(0, 0, 200, 200));
    EXPECT_EQ(arrow->GetRect(), CRect(50, 50, 62, 68));
}

TEST_F(LineToolTest, ARectangleEdgeOutsideThePlotIsNotDrawn) {
    CDrawLineRect rect(CRect(20, 20, 250, 100), &figure);
    rect.Draw(nullptr, CRect());
    // The DC is larger than the plot, so the missing edge and the cut at x = 200 come from the
    // tool's own clipping and not from the DC's border.
    plat::RecordingDC dc(300, 300);
    rect.DrawShape(&dc);
    // The right edge lies outside; top and bottom are cut at the plot.
    const auto lines = dc.RecordsOf(plat::DrawOp::Line);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(CPoint(lines[0].points[1]), CPoint(200, 20));
}

// A pen width read from a damaged drawings file or style is bounded by the
// widest the properties sheet offers, and the chart draws the line with
// it (an arc 4 194 304 pixels wide had the shape layer ask for 17.6 TB).
TEST_F(LineToolTest, APenWidthReadFromAFileIsBoundedByTheWidestTheSheetOffers) {
    // The size of the record's part that starts with the pen: ten LONGs, a DWORD, four doubles and
    // the name. The test counts back from the record's end by this amount, so it need not know how
    // long the part before it is.
    constexpr std::size_t kRecordSize =
        10 * sizeof(LONG) + sizeof(DWORD) + 4 * sizeof(double) + CDrawLineTool::kNameSize;
    const CRect plot(0, 0, 200, 200);
    const CString path = GetAppPath(kPathSaveDrawInfo) + "600051.dawline";
    struct Case {
        LONG stored;
        LONG drawn;
    };
    // The accepted range is 0 to 7: 8 becomes 7, -3 becomes 0 and 5 passes unchanged.
    for (const Case c : {Case{4194304, 7}, Case{2147483647, 7}, Case{8, 7}, Case{-3, 0}, Case{5, 5}}) {
        PlainFigure writer;
        CDrawLineTool* arc = writer.CreateLineTool(30096, CRect(20, 150, 180, 50));
        arc->SetLineType(30096);
        writer.AddUserLine(arc);
        ASSERT_EQ(CKxMinuteFigure::UserLineFileIO(&writer, path, FALSE), 1);
        std::string file = plat::ReadFileContents(path.str()).value_or("");
        const std::string record = Stored(*arc);
        // The drawings file holds a tool's record byte for byte, so searching for the stored bytes
        // finds it without knowledge of the file's header.
        const std::size_t at = file.find(record);
        ASSERT_NE(at, std::string::npos);
        // A LOGPEN starts with its four-byte style, so the pen's width begins one LONG further on;
        // just those four bytes are overwritten.
        std::memcpy(file.data() + at + record.size() - kRecordSize + sizeof(LONG), &c.stored, sizeof c.stored);
        ASSERT_TRUE(plat::ReplaceFileContents(path.str(), file));

        PlainFigure reader;
        reader.SetView(view.get());
        ASSERT_EQ(CKxMinuteFigure::UserLineFileIO(&reader, path, TRUE), 1);
        ASSERT_EQ(reader.GetUserLines().size(), 1U);
        EXPECT_EQ(reader.GetUserLines()[0]->GetPen().lopnWidth.x, c.drawn) << c.stored;
        plat::RecordingDC dc(200, 200);
        reader.DrawUserLines(&dc, plot);
        const auto arcs = dc.RecordsOf(plat::DrawOp::Arc);
        ASSERT_EQ(arcs.size(), 1U) << c.stored;
        // The bound has to hold for the pen that reaches the DC too, not just for the one the tool
        // reports.
        EXPECT_EQ(arcs[0].pen.lopnWidth.x, c.drawn) << c.stored;
    }
    DeleteFile(path);

    // The ini file is a second way in for a width, read by the constructor, and the same upper
    // bound applies there.
    WritePrivateProfileString("ArcLine1", "PenWidth", "4194304", StyleFile());
    CDrawLineArc styled(CRect(20, 150, 180, 50), &figure);
    EXPECT_EQ(styled.GetPen().lopnWidth.x, 7);
}

// The text note: keys reach it through the figure as the view hands them.
class TextToolTest : public LineToolTest {
protected:
    // The window and the stock are handed to the view before the note is drawn. The file is
    // deleted last, so that a file found later proves the test itself caused a save, and not the
    // drawing of the note or an earlier run.
    void SetUp() override {
        LineToolTest::SetUp();
        window.CreateEx(0, testsupport::kTestClass, "chart", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0);
        view->window = &window;
        stock.code.marketType = 1;
        stock.code.SetCode("600050");
        view->stock = &stock;
        note = static_cast<CDrawLineText*>(Draw(30098, {40, 40}, {40, 40}));
        DeleteFile(DrawingsFile().c_str());
    }
    // The lines go first, while the window through which the note's edit was opened still exists.
    void TearDown() override {
        figure.DeleteUserLines();
        window.DestroyWindow();
        LineToolTest::TearDown();
    }
    // Replaces the edit's whole text. An opening key must have come first, as GetEdit() is null
    // until then.
    void Type(const char* text) { note->GetEdit()->SetWindowText(text); }
    // The name must match the stock code given in SetUp, or the checks for a saved file would look
    // in the wrong place.
    std::string DrawingsFile() const { return (GetAppPath(kPathSaveDrawInfo) + "600050.dawline").str(); }

    CWnd window;
    CStockInfo stock;
    // Owned by the figure, not by the test; it dangles once the figure's lines are deleted.
    CDrawLineText* note = nullptr;
};

TEST_F(TextToolTest, KeysThatAreNotArrowsOpenAnEmptyEditAndEnterOrEscKeepTheText) {
    ASSERT_NE(note, nullptr);
    // Keys that open no edit, a modifier held alone among them, go on to
    // the page (Esc leaves it, F5 switches it).
    for (UINT key : {UINT(VK_TAB), UINT(VK_F5), UINT(VK_HOME), UINT(VK_ESCAPE), UINT(VK_SHIFT), UINT(VK_CONTROL),
                     UINT(VK_CAPITAL), UINT(VK_LWIN)}) {
        EXPECT_EQ(figure.OnCursorKey(key, 1, 0, view.get()), 0) << key;
        EXPECT_EQ(note->GetEdit(), nullptr) << key;
    }
    figure.OnCursorKey(VK_RIGHT, 1, 0, view.get());
    EXPECT_EQ(note->GetRect().left, 44);
    EXPECT_EQ(figure.OnCursorKey('A', 1, 0, view.get()), 1);
    ASSERT_NE(note->GetEdit(), nullptr);
    CString shown;
    note->GetEdit()->GetWindowText(shown);
    // The key that opens the edit is used up by opening it: no "A" appears in the text, and
    // opening alone saves nothing.
    EXPECT_TRUE(shown.IsEmpty());
    EXPECT_FALSE(plat::ReadFileContents(DrawingsFile()));
    Type("ab");
    // Character 27 is Esc and 13, used below, is Enter. Both end the edit by keeping its text,
    // hiding it and saving the drawings; Esc does not discard what was typed.
    note->GetEdit()->SendMessage(WM_CHAR, 27, 0);
    EXPECT_EQ(note->GetText(), CString("ab"));
    EXPECT_FALSE(note->GetEdit()->IsWindowVisible());
    EXPECT_TRUE(plat::ReadFileContents(DrawingsFile()));
    // An emptied edit keeps the text.
    figure.OnCursorKey('B', 1, 0, view.get());
    Type("");
    note->GetEdit()->SendMessage(WM_CHAR, 13, 0);
    EXPECT_EQ(note->GetText(), CString("ab"));

    // The edit keeps a key from the frame while Shift is held, not after
    // Shift was once pressed (its state only toggled).
    figure.OnCursorKey('C', 1, 0, view.get());
    BYTE keys[256] = {};
    MSG typed{note->GetEdit()->m_hWnd, WM_KEYDOWN, 'D', 0, 0, {}};
    // In a key state byte 0x01 is the toggle bit and 0x80 the held bit. PreTranslateMessage
    // returning TRUE means the message goes no further, so a test for any non-zero state would
    // hold back keys after Shift had merely been pressed once.
    for (const BYTE shift : {BYTE(0x01), BYTE(0x80)}) {
        keys[VK_SHIFT] = shift;
        SetKeyboardState(keys);
        EXPECT_EQ(note->GetEdit()->PreTranslateMessage(&typed), shift == 0x80 ? TRUE : FALSE) << int(shift);
    }
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

TEST_F(TextToolTest, TheDefaultTextIsNotStoredAndALongTextIsCutOnACharacter) {
    figure.OnCursorKey('A', 1, 0, view.get());
    Type("请输入文本");
    note->GetEdit()->SendMessage(WM_CHAR, 13, 0);
    // Confirming the unchanged prompt text counts as entering nothing, so no drawings file
    // appears.
    EXPECT_FALSE(plat::ReadFileContents(DrawingsFile()));
    figure.OnCursorKey('A', 1, 0, view.get());
    std::string text;
    for (int i = 0; i < 150; ++i) text += "文";  // 300 bytes: byte 255 would split a character
    Type(text.c_str());
    note->GetEdit()->SendMessage(WM_CHAR, 13, 0);
    // The 150 characters take 300 bytes, two each. Of the 255 bytes that could be kept, the last
    // would be half a character, so the text ends after 127 whole ones, at 254 bytes.
    EXPECT_EQ(note->GetText().GetLength(), 254);
    // Blanks are not treated like an emptied edit, which keeps the old text: three spaces replace
    // it and are drawn as a single one.
    note->EndEdit("   ", &window);
    plat::RecordingDC dc(300, 300);
    figure.DrawUserLines(&dc, CRect(0, 0, 300, 300));
    const auto texts = dc.RecordsOf(plat::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_EQ(texts[0].text, " ");
}

}  // namespace

