/*
 * Pins down the life cycle of GDI handles: selecting returns the object that was replaced, a
 * selected object resists deletion until another takes its place, and stale or made-up handles
 * give failure values. One test reads objects back through GetObject and checks how the buffer
 * size steers the result. The last one runs four threads that share a pen while each draws on a DC
 * and bitmap of its own.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/gdi/LineApi.h"
#include "platform/gdi/ShapeApi.h"
#include "tests/platform/gdi/Canvas.h"

namespace gditest {
namespace {

TEST(ObjectTest, SelectObjectReturnsThePreviousObjectOfItsKind) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
    HPEN pen = CreatePen(PS_DOT, 0, kRed);
    HBRUSH brush = CreateSolidBrush(kRed);
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    // This also releases the pen, which is why it can be deleted below without another step, while
    // the brush has to be swapped out first.
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), HGDIOBJ(pen));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), HGDIOBJ(brush));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), GetStockObject(DEFAULT_BITMAP));
    // Selected objects cannot be deleted; stock objects never go.
    EXPECT_FALSE(DeleteObject(brush));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    // Deleting a stock object reports success but has no effect; the next line shows that the pen
    // is still there.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
    EXPECT_FALSE(SelectObject(dc, pen));
    DeleteDC(dc);
}

TEST(ObjectTest, ABitmapLivesInOneMemoryDcAtATime) {
    HDC first = CreateCompatibleDC(nullptr), second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    EXPECT_TRUE(SelectObject(first, bitmap));
    // The refused selection leaves the bitmap with the first DC, so deleting it has to fail as
    // well.
    EXPECT_FALSE(SelectObject(second, bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(SelectObject(first, GetStockObject(DEFAULT_BITMAP)), HGDIOBJ(bitmap));
    EXPECT_TRUE(SelectObject(second, bitmap));
    DeleteDC(second);  // deleting the DC lets the bitmap go
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(first);
}

TEST(ObjectTest, GetObjectDescribesPensBrushesBitmapsAndPalettes) {
    HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
    LOGPEN lp;
    EXPECT_EQ(GetObject(pen, sizeof(lp), &lp), static_cast<int>(sizeof(LOGPEN)));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    // A buffer too small for LOGPEN yields 0 and no partial copy is counted, while a null buffer
    // asks for the size needed.
    EXPECT_EQ(GetObject(pen, 4, &lp), 0);
    EXPECT_EQ(GetObject(pen, 0, nullptr), static_cast<int>(sizeof(LOGPEN)));

    HBRUSH hatch = CreateHatchBrush(HS_CROSS, kRed);
    LOGBRUSH lb;
    GetObject(hatch, sizeof(lb), &lb);
    EXPECT_EQ(lb.lbStyle, BS_HATCHED);
    EXPECT_EQ(lb.lbHatch, static_cast<ULONG_PTR>(HS_CROSS));
    GetObject(GetStockObject(NULL_BRUSH), sizeof(lb), &lb);
    EXPECT_EQ(lb.lbStyle, BS_NULL);

    HBITMAP mono = CreateBitmap(10, 3, 1, 1, nullptr);
    BITMAP bm;
    EXPECT_EQ(GetObject(mono, sizeof(bm), &bm), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(bm.bmWidth, 10);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // Bitmap rows are padded to 16 bits: 10 pixels of 1 bit round up to 16 bits, or 2 bytes.
    EXPECT_EQ(bm.bmWidthBytes, 2);

    // LOGPALETTE already holds one entry, so two more make room for the three announced in
    // palNumEntries.
    BYTE buffer[sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY)] = {};
    auto* lpal = reinterpret_cast<LOGPALETTE*>(buffer);
    lpal->palNumEntries = 3;
    HPALETTE palette = CreatePalette(lpal);
    WORD entries = 0;
    // For a palette, GetObject writes only the number of entries, as a WORD.
    GetObject(palette, sizeof(entries), &entries);
    EXPECT_EQ(entries, 3);
    Canvas canvas(2, 2);
    EXPECT_TRUE(SelectPalette(canvas.dc, palette, FALSE));
    EXPECT_EQ(RealizePalette(canvas.dc), 0u);
    EXPECT_EQ(GetObject(HGDIOBJ(), 0, nullptr), 0);
    for (HGDIOBJ object : {HGDIOBJ(pen), HGDIOBJ(hatch), HGDIOBJ(mono)}) DeleteObject(object);
}

TEST(ObjectTest, DeletedAndUnknownHandlesFailQuietly) {
    HDC dc = CreateCompatibleDC(nullptr);
    DeleteDC(dc);
    POINT p{};
    RECT r{0, 0, 5, 5};
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(MoveToEx(dc, 1, 1, &p));
    EXPECT_FALSE(LineTo(dc, 5, 5));
    EXPECT_FALSE(Rectangle(dc, 0, 0, 5, 5));
    EXPECT_FALSE(FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH))));
    // The failure value depends on the call: CLR_INVALID for a colour, 0 for a mode, a save level
    // or a capability, and a null handle for a new object.
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(SetROP2(dc, R2_XORPEN), 0);
    EXPECT_EQ(SaveDC(dc), 0);
    EXPECT_FALSE(SelectObject(dc, GetStockObject(BLACK_PEN)));
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 0);
    // A null DC is accepted here as a reference, but a deleted one must not be taken for null.
    EXPECT_FALSE(CreateCompatibleDC(dc));
    EXPECT_FALSE(CreateCompatibleBitmap(dc, 4, 4));
    EXPECT_FALSE(CreatePen(42, 0, 0));
    EXPECT_FALSE(CreatePatternBrush(HBITMAP(5u)));
    EXPECT_EQ(GetObjectType(HGDIOBJ(5u)), 0u);
}

TEST(ObjectTest, WorkerThreadsDrawOnTheirOwnMemoryDcsWithSharedObjects) {
    HPEN shared = CreatePen(PS_SOLID, 0, kRed);
    std::vector<std::thread> workers;
    // Sized before the threads start, so the vector never reallocates and each worker writes its
    // own element without a lock.
    std::vector<int> counts(4, 0);
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&, i] {
            for (int round = 0; round < 20; ++round) {
                HDC dc = CreateCompatibleDC(nullptr);
                HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, nullptr);
                HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
                HGDIOBJ oldPen = SelectObject(dc, shared);
                MoveToEx(dc, 0, i, nullptr);
                // LineTo leaves out its end point, so a line from 0 to 16 sets x = 0 to 15, the 16
                // pixels expected below.
                LineTo(dc, 16, i);
                int n = 0;
                for (int x = 0; x < 16; ++x) n += GetPixel(dc, x, i) == kRed;
                counts[i] = n;
                // Both objects go back first: the bitmap could not be deleted while selected, and
                // the shared pen must end up free of every DC for the final DeleteObject.
                SelectObject(dc, oldPen);
                SelectObject(dc, oldBitmap);
                DeleteObject(bitmap);
                DeleteDC(dc);
            }
        });
    }
    // Joining comes before the counts are read and before the pen is deleted, as the workers use
    // both.
    for (auto& w : workers) w.join();
    for (int n : counts) EXPECT_EQ(n, 16);
    EXPECT_TRUE(DeleteObject(shared));
}

}  // namespace
}  // namespace gditest
