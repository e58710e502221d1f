/*
 * Checks the CDC wrapper and the GDI object wrappers against the handles they hold. MemoryCanvas
 * puts a CDC on a white 32-bit bitmap; the tests draw, select or convert through the wrapper and
 * compare returned pointers, pixels or coordinates. Objects selected into the DC are taken out
 * again before they are destroyed, an order that both the helper and the pen test keep.
 */
#include <gtest/gtest.h>

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "tests/platform/gdi/Canvas.h"

namespace gditest {
namespace {

// A CDC over a white colour bitmap.
struct MemoryCanvas {
    MemoryCanvas(int width, int height) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(width, height, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, kWhite);
    }
    // Runs before the members go: the old bitmap is put back, then dc is destroyed, then bitmap,
    // in reverse order of declaration.
    ~MemoryCanvas() { dc.SelectObject(old); }
    CBitmap bitmap;
    CDC dc;
    CBitmap* old;
};

TEST(CdcTest, WrappersFromHandlesAndSelection) {
    MemoryCanvas canvas(8, 8);
    EXPECT_EQ(CDC::FromHandle(canvas.dc.m_hDC), &canvas.dc);
    CPen red(PS_SOLID, 0, kRed);
    CPen* previous = canvas.dc.SelectObject(&red);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->m_hObject, GetStockObject(BLACK_PEN));
    // Also takes red out of the DC before its destructor runs; it was declared after canvas and so
    // is destroyed first.
    EXPECT_EQ(canvas.dc.SelectObject(previous), &red);
    EXPECT_EQ(canvas.dc.GetCurrentBitmap(), &canvas.bitmap);
    // A temporary wrapper has the handle's kind and stays the same object.
    CGdiObject* stock = CGdiObject::FromHandle(GetStockObject(WHITE_BRUSH));
    EXPECT_NE(dynamic_cast<CBrush*>(stock), nullptr);
    EXPECT_EQ(CGdiObject::FromHandle(GetStockObject(WHITE_BRUSH)), stock);
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);

    HDC raw = CreateCompatibleDC(nullptr);
    CDC* temporary = CDC::FromHandle(raw);
    EXPECT_EQ(temporary->m_hDC, raw);
    DeleteDC(raw);
    {
        CPen owned(PS_SOLID, 0, kRed);
        HGDIOBJ handle = owned.m_hObject;
        EXPECT_EQ(GetObjectType(handle), OBJ_PEN);
        owned.DeleteObject();
        EXPECT_EQ(GetObjectType(handle), 0u);
    }
}

TEST(CdcTest, SolidRectsAnd3dFrames) {
    MemoryCanvas canvas(8, 6);
    canvas.dc.Draw3dRect(1, 1, 5, 4, kRed, kBlack);
    const std::vector<std::string> red = {"........", ".####...", ".#......",
                                          ".#......", "........", "........"};
    // The second colour owns the corners 5,1 and 1,4, so the first colour's top and left edges
    // stop one pixel short.
    const std::vector<std::string> black = {"........", ".....#..", ".....#..",
                                            ".....#..", ".#####..", "........"};
    HDC dc = canvas.dc.m_hDC;
    std::vector<std::string> redRows, blackRows;
    for (int y = 0; y < 6; ++y) {
        std::string r, b;
        for (int x = 0; x < 8; ++x) {
            r += GetPixel(dc, x, y) == kRed ? '#' : '.';
            b += GetPixel(dc, x, y) == kBlack ? '#' : '.';
        }
        redRows.push_back(r);
        blackRows.push_back(b);
    }
    EXPECT_EQ(redRows, red);
    EXPECT_EQ(blackRows, black);
    // Filling with a colour leaves it as the background colour.
    EXPECT_EQ(canvas.dc.GetBkColor(), kBlack);
    canvas.dc.FillSolidRect(6, 5, -2, -2, kRed);  // edges put in order
    // The area runs from 4,3 up to but not including 6,5, so this is its top left pixel.
    EXPECT_EQ(canvas.dc.GetPixel(4, 3), kRed);
    EXPECT_EQ(canvas.dc.GetBkColor(), kRed);
}

TEST(CdcTest, DragRectsInvertOnlyWhatChangesAndEraseCompletely) {
    MemoryCanvas canvas(30, 20);
    CRect first(2, 2, 20, 14), second(5, 4, 24, 17);
    HDC dc = canvas.dc.m_hDC;
    auto snapshot = [&] {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 30; ++x) pixels.push_back(GetPixel(dc, x, y));
        }
        return pixels;
    };
    auto blank = snapshot();
    canvas.dc.DrawDragRect(&first, CSize(3, 3), nullptr, CSize(0, 0));
    EXPECT_NE(snapshot(), blank);
    EXPECT_EQ(GetPixel(dc, 10, 8), kWhite);  // inside the frame: untouched
    // Inverting twice restores a pixel. This call inverts where the first and second frames
    // differ, and the next inverts the second frame again, so the three calls cancel out.
    canvas.dc.DrawDragRect(&second, CSize(3, 3), &first, CSize(3, 3));
    canvas.dc.DrawDragRect(&second, CSize(3, 3), nullptr, CSize(0, 0));
    EXPECT_EQ(snapshot(), blank);
}

TEST(CdcTest, MappingThroughTheWrapper) {
    MemoryCanvas canvas(10, 10);
    // Comes first because extents set in MM_TEXT have no effect.
    canvas.dc.SetMapMode(MM_ANISOTROPIC);
    canvas.dc.SetWindowExt(100, 100);
    canvas.dc.SetViewportExt(-50, 50);
    CSize size(40, 40);
    // A size loses its sign: 40 * 50 / 100 = 20 both ways, although the x extent is negative. The
    // rectangle below keeps it, so its right edge becomes -10, left of its left edge.
    canvas.dc.LPtoDP(&size);
    EXPECT_EQ(size, CSize(20, 20));
    CRect r(0, 0, 20, 20);
    canvas.dc.LPtoDP(&r);
    EXPECT_EQ(r, CRect(0, 0, -10, 10));
    EXPECT_EQ(canvas.dc.SetWindowOrg(5, 5), CPoint(0, 0));
    EXPECT_EQ(canvas.dc.GetWindowOrg(), CPoint(5, 5));
}

}  // namespace
}  // namespace gditest
