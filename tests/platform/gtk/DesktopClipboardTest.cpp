/*
 * Checks clipboard exchange with another X client in both directions: formats set here must be
 * readable under the types other programs ask for, and what x_ owns must turn into CF_TEXT and
 * CF_BITMAP here. Transfers are asynchronous, so the checks poll with WaitFor, and incoming data
 * is recognised by a text that differs from the previous one.
 */
#include <cstring>
#include <string>
#include <string_view>

#include "platform/base/GbkText.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/BmpFileApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/win/ClipboardApi.h"
#include "tests/platform/gtk/DesktopTest.h"

namespace gtktest {
namespace {

// Copies the bytes exactly and adds no terminator, so text needs its own NUL. SetClipboardData
// takes the block over; callers must not free it.
HGLOBAL Block(std::string_view bytes) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

// Returns an empty string if the clipboard can't be opened or holds no text, which lets WaitFor
// simply try again. The text is copied before the block is unlocked.
std::string ClipboardText() {
    if (!OpenClipboard(HWND())) return {};
    std::string text;
    if (const HANDLE block = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(HGLOBAL(block.value)));
        GlobalUnlock(HGLOBAL(block.value));
    }
    CloseClipboard();
    return text;
}

using ClipboardTest = DesktopTest;

TEST_F(ClipboardTest, OtherProgramsGetWhatTheProgramCopies) {
    // CF_HTML holds UTF-8 after a header of offsets.
    const std::string html = std::string("Version:0.9\r\nStartHTML:0000000055\r\nEndHTML:0000000065\r\n") +
                             u8"<b>涨</b>";
    const std::uint8_t red[4 * 4 * 3] = {0, 0, 0xFF, 0, 0, 0xFF};
    ASSERT_TRUE(OpenClipboard(HWND()));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Block(std::string("行情 quotes") + '\0'));
    // The header is 13 + 22 + 20 = 55 bytes and the fragment 3 + 3 + 4 = 10, so offsets 55 and 65
    // enclose just the fragment expected as text/html.
    SetClipboardData(RegisterClipboardFormat("HTML Format"), Block(html + '\0'));
    SetClipboardData(CF_BITMAP, CreateBitmap(4, 4, 1, 24, red));
    SetClipboardData(RegisterClipboardFormat("JolenStar Block"), Block("\x01\x02\x03"));
    CloseClipboard();

    struct Case {
        const char* type;
        std::string start;
    };
    const Case cases[] = {
        {"UTF8_STRING", plat::GbkToUtf8("行情 quotes")},
        {"text/plain;charset=utf-8", plat::GbkToUtf8("行情 quotes")},
        {"text/html", u8"<b>涨</b>"},
        {"image/png", "\x89PNG"},
        {"application/x-jolenstar-JolenStar Block", "\x01\x02\x03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::optional<std::string> got;
        ASSERT_TRUE(WaitFor([&] { return (got = x_.ClipboardAs(c.type)).has_value(); }));
        // Only the start is compared, as the PNG case knows no more than the signature.
        EXPECT_EQ(got->substr(0, c.start.size()), c.start);
    }
}

// Another program's image comes as its file bytes through the program's
// checked reader.
TEST_F(ClipboardTest, ImagesOtherProgramsCopyAreReadWithChecks) {
    const HDC dc = CreateCompatibleDC(HDC());
    const HBITMAP picture = CreateBitmap(2, 1, 1, 24, nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    SetPixel(dc, 0, 0, kRed);
    SetPixel(dc, 1, 0, kGreen);
    // The bitmap must leave the DC before it is saved and deleted.
    SelectObject(dc, old);
    const auto bmp = plat::SaveBmp(picture);
    DeleteObject(picture);
    ASSERT_TRUE(bmp);
    // Text comes with each image, so its arrival tells when the image did.
    x_.OwnClipboard({{"UTF8_STRING", "picture"}, {"image/bmp", *bmp}});
    ASSERT_TRUE(WaitFor([] { return ClipboardText() == "picture"; }));
    ASSERT_TRUE(OpenClipboard(HWND()));
    // The clipboard owns this bitmap, so it is deselected before closing and not deleted.
    old = SelectObject(dc, HBITMAP(GetClipboardData(CF_BITMAP).value));
    EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
    EXPECT_EQ(GetPixel(dc, 1, 0), kGreen);
    SelectObject(dc, old);
    CloseClipboard();
    DeleteDC(dc);

    // A bitmap declaring 5 x 9437191 pixels that its bytes cannot hold.
    std::string hostile = *bmp;
    const std::uint32_t size[] = {5, 9437191};
    // Width and height are 32-bit fields at offset 18, after the 14-byte file header and the info
    // header's 4-byte size. The pixel data stays that of a 2 x 1 image.
    std::memcpy(hostile.data() + 18, size, sizeof size);
    x_.OwnClipboard({{"UTF8_STRING", "after"}, {"image/bmp", hostile}});
    ASSERT_TRUE(WaitFor([] { return ClipboardText() == "after"; }));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
}

TEST_F(ClipboardTest, WhatOtherProgramsCopyReplacesTheProgramsClipboard) {
    x_.OwnClipboard(plat::GbkToUtf8("中文 text"));
    EXPECT_TRUE(WaitFor([] { return ClipboardText() == "中文 text"; }));
}

}  // namespace
}  // namespace gtktest
