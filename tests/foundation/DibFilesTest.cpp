/*
 * Checks the byte layout of device-independent bitmaps on the way from bitmap to memory block,
 * from block to file and from window to file. The two left corners and the ground have different
 * colours, so flipped rows or swapped channels show up in the bytes. Blocks made by BitmapToDIB
 * belong to the caller, who frees them whether or not a save succeeded.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/AppPath.h"
#include "foundation/DibFiles.h"
#include "platform/base/ByteReader.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/gdi/BmpFileApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/foundation/FoundationFixtures.h"
#include "tests/platform/gdi/Canvas.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ui/UiTest.h"

namespace foundation_test {
namespace {

constexpr COLORREF kGround = RGB(0, 0, 255);
constexpr COLORREF kTopLeft = RGB(255, 0, 0);
constexpr COLORREF kBottomLeft = RGB(0, 200, 0);

// The bytes of a block.
std::string BlockBytes(HGLOBAL block) {
    const auto* data = static_cast<const char*>(GlobalLock(block));
    // The length comes from GlobalSize because pixel data is full of zero bytes; a copy up to the
    // first zero would stop early.
    std::string bytes(data, GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

TEST(DibFilesTest, ABitmapBecomesAHeaderAndBottomUpRowsOf32BitPixels) {
    gditest::Canvas canvas(3, 2, kGround);
    SetPixel(canvas.dc, 0, 0, kTopLeft);
    SetPixel(canvas.dc, 0, 1, kBottomLeft);
    const HGLOBAL dib = BitmapToDIB(canvas.Bitmap(), BI_RGB, HPALETTE());
    ASSERT_TRUE(dib);
    const std::string bytes = BlockBytes(dib);
    GlobalFree(dib);
    ASSERT_EQ(bytes.size(), 40u + 3 * 2 * 4);
    plat::ByteReader header(bytes);
    EXPECT_EQ(header.U32(), 40u);
    EXPECT_EQ(header.I32(), 3);
    EXPECT_EQ(header.I32(), 2);
    EXPECT_EQ(header.U16(), 1);
    EXPECT_EQ(header.U16(), 32);
    EXPECT_EQ(header.U32(), BI_RGB);
    // Blue, green, red, 0: the bottom row first.
    EXPECT_EQ(bytes.substr(40, 4), std::string("\x00\xC8\x00\x00", 4));
    // A row takes 3 * 4 = 12 bytes, already a multiple of four, so the top row follows the bottom
    // one without padding. Its second pixel, plain ground, is at 40 + 16.
    EXPECT_EQ(bytes.substr(40 + 12, 4), std::string("\x00\x00\xFF\x00", 4));
    EXPECT_EQ(bytes.substr(40 + 16, 4), std::string("\xFF\x00\x00\x00", 4));
}

TEST(DibFilesTest, BitFieldsAndMissingBlocksAreRefused) {
    gditest::Canvas canvas(2, 2);
    EXPECT_FALSE(BitmapToDIB(canvas.Bitmap(), BI_BITFIELDS, HPALETTE()));
    EXPECT_FALSE(BitmapToDIB(HBITMAP(), BI_RGB, HPALETTE()));
    EXPECT_EQ(SaveDIBFile(GetAppPath(kPathSetting) + "none.bmp", HGLOBAL()), 0);
    const HGLOBAL dib = BitmapToDIB(canvas.Bitmap(), BI_RGB, HPALETTE());
    EXPECT_EQ(SaveDIBFile(GetAppPath(kPathSetting) + "missing\\folder\\shot.bmp", dib), 0);
    GlobalFree(dib);
}

// A picture saved over an older one on a full disk leaves the older one
// whole.
TEST(DibFilesTest, AFailedSaveLeavesTheOlderPictureWhole) {
    const CString path = GetAppPath(kPathSetting) + "over.bmp";
    gditest::Canvas small(2, 2);
    gditest::Canvas large(8, 8);
    const HGLOBAL smallDib = BitmapToDIB(small.Bitmap(), BI_RGB, HPALETTE());
    const HGLOBAL largeDib = BitmapToDIB(large.Bitmap(), BI_RGB, HPALETTE());
    ASSERT_EQ(SaveDIBFile(path, smallDib), 1);
    const std::string older = ReadProgramFile(path);
    {
        // The cap is the size of the small picture's file, 14 + 40 + 2 * 2 * 4 = 70 bytes, while
        // the large one needs 14 + 40 + 8 * 8 * 4 = 310. The inner scope ends the cap before the
        // file is read back.
        const testsupport::FileSizeLimit full(older.size());
        EXPECT_EQ(SaveDIBFile(path, largeDib), 0);
    }
    EXPECT_EQ(ReadProgramFile(path), older);
    GlobalFree(smallDib);
    GlobalFree(largeDib);
}

// Answers WM_PAINT itself and leaves other messages to DefWindowProc. BeginPaint and EndPaint must
// enclose the drawing because they validate the update area; without them WM_PAINT would keep
// coming. client.bottom is one past the last row, hence the - 1.
LRESULT PaintCorners(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    plat::FillSolidRect(dc, &client, kGround);
    SetPixel(dc, 0, 0, kTopLeft);
    SetPixel(dc, 0, client.bottom - 1, kBottomLeft);
    EndPaint(hwnd, &paint);
    return 0;
}

using WindowSnapshotTest = testsupport::UiTest;

TEST_F(WindowSnapshotTest, AWindowIsSavedWithItsPixelDataAtOffset54) {
    WNDCLASS cls;
    cls.lpfnWndProc = PaintCorners;
    cls.lpszClassName = "FoundationTestCorners";
    RegisterClass(&cls);
    // A plain popup has no caption or frame, so the 40 by 30 window is all client area and the
    // painted corners are the picture's corners.
    const HWND window = CreateWindowEx(0, cls.lpszClassName, "shot", WS_POPUP | WS_VISIBLE, 10, 10, 40, 30, HWND(),
                                       HMENU(), HINSTANCE(), nullptr);
    // Sends WM_PAINT at once, so the corners are drawn before the snapshot.
    UpdateWindow(window);
    const CString path = GetAppPath(kPathSetting) + "shot.bmp";
    ASSERT_EQ(SaveWindowAsBitmap(path, window), 1);

    const std::string file = ReadProgramFile(path);
    ASSERT_EQ(file.size(), 14u + 40 + 40 * 30 * 4);
    plat::ByteReader header(file);
    EXPECT_EQ(header.U16(), 19778);
    EXPECT_EQ(header.U32(), file.size());
    EXPECT_EQ(header.U32(), 0u);
    EXPECT_EQ(header.U32(), 54u);
    EXPECT_EQ(file.substr(54, 4), std::string("\x00\xC8\x00\x00", 4));
    // A viewer shows the top-left pixel where it was.
    const HBITMAP shown = plat::LoadBmp(file);
    ASSERT_TRUE(shown);
    const HDC viewer = CreateCompatibleDC(HDC());
    const HGDIOBJ old = SelectObject(viewer, shown);
    EXPECT_EQ(GetPixel(viewer, 0, 0), kTopLeft);
    EXPECT_EQ(GetPixel(viewer, 0, 29), kBottomLeft);
    EXPECT_EQ(GetPixel(viewer, 39, 0), kGround);
    // A bitmap must not be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(viewer, old);
    DeleteDC(viewer);
    DeleteObject(shown);
}

}  // namespace
}  // namespace foundation_test
