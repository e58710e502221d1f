/*
 * Checks the clipboard that the program shares with other programs on the desktop. Data goes in
 * through the Windows-style calls and is read back in two ways: with those calls, and as the typed
 * items offered to the display backend. ReplaceFromDisplay plays the part of another program
 * copying something. The clipboard is a single process-wide object that only one thread can have
 * open, so every successful open needs a close.
 */
#include <cstring>
#include <string>
#include <thread>

#include "platform/core/GlobalMemoryApi.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/win/Clipboard.h"
#include "platform/win/ClipboardApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "tests/platform/win/WindowTest.h"

namespace wintest {
namespace {

class ClipboardTest : public WindowTest {
protected:
    void TearDown() override {
        // The clipboard outlives the test, so its contents are emptied here and cannot reach the
        // next one.
        plat::Clipboard::Instance().ReplaceFromDisplay({});
        WindowTest::TearDown();
    }

    // Copies exactly the given bytes and adds no zero, so text callers append their own. A
    // moveable block has an address only while locked. On Windows a successful SetClipboardData
    // takes the block over, so it is not freed here.
    static HGLOBAL Block(const std::string& bytes) {
        const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        return block;
    }

    // The bytes of a format, up to a terminating zero.
    static std::string Read(UINT format) {
        EXPECT_TRUE(OpenClipboard(HWND()));
        const HGLOBAL block(GetClipboardData(format).value);
        const auto* data = static_cast<const char*>(GlobalLock(block));
        // The scan stops at the block's size, so data without a terminating zero is not read past
        // its end. The bytes are copied before closing, because the block belongs to the
        // clipboard.
        std::string bytes = data ? std::string(data, strnlen(data, GlobalSize(block))) : std::string();
        GlobalUnlock(block);
        CloseClipboard();
        return bytes;
    }

    static void Put(UINT format, const std::string& bytes) {
        ASSERT_TRUE(OpenClipboard(HWND()));
        EmptyClipboard();
        SetClipboardData(format, Block(bytes));
        CloseClipboard();
    }

    std::string Offered(std::string_view type) const {
        for (const auto& item : backend_->OfferedClipboard()) {
            if (item.type == type) return item.bytes;
        }
        // Distinguishes a type that is not offered from one offered with no bytes.
        return "<none>";
    }
};

TEST_F(ClipboardTest, TextRoundTripsAsGbkAndReachesOtherProgramsAsUtf8) {
    Put(CF_TEXT, std::string("行情abc") + '\0');
    EXPECT_EQ(Offered(plat::kUtf8TextType), u8"行情abc");
    EXPECT_EQ(Read(CF_TEXT), "行情abc");

    // Another program's text arrives as GBK; what GBK lacks is dropped.
    plat::Clipboard::Instance().ReplaceFromDisplay({{std::string(plat::kUtf8TextType), u8"新文本\U0001F600"}});
    EXPECT_EQ(Read(CF_TEXT), "新文本");
    EXPECT_EQ(GetClipboardOwner(), HWND());
}

TEST_F(ClipboardTest, OnlyOneThreadHasItOpen) {
    ASSERT_TRUE(OpenClipboard(HWND()));
    bool opened = true;
    std::thread other([&] { opened = OpenClipboard(HWND()) != FALSE; });
    other.join();
    EXPECT_FALSE(opened);
    // Fails even though the clipboard is open, because there is no data handle; the call after
    // closing fails in spite of a real block.
    EXPECT_FALSE(SetClipboardData(CF_TEXT, HGLOBAL()));
    CloseClipboard();
    EXPECT_FALSE(SetClipboardData(CF_TEXT, Block("x")));
    std::thread later([&] {
        opened = OpenClipboard(HWND()) != FALSE;
        CloseClipboard();
    });
    later.join();
    EXPECT_TRUE(opened);
}

TEST_F(ClipboardTest, HtmlBitmapsAndRegisteredFormatsCrossToOtherPrograms) {
    const UINT html = RegisterClipboardFormat("HTML Format");
    // Clipboard formats and window messages share one table of names, which ignores case.
    EXPECT_EQ(html, RegisterWindowMessage("html format"));
    const std::string body = "<p>y</p>";
    // The offsets count bytes from the start of the block: the three header lines take 13 + 22 +
    // 20 = 55, and the 8 bytes of body end at 63. Other programs are offered the body alone.
    const std::string header = "Version:0.9\r\nStartHTML:0000000055\r\nEndHTML:0000000063\r\n";
    ASSERT_EQ(header.size(), 55u);
    Put(html, header + body + '\0');
    EXPECT_EQ(Offered(plat::kHtmlType), body);
    plat::Clipboard::Instance().ReplaceFromDisplay({{std::string(plat::kHtmlType), body}});
    const std::string block = Read(html);
    // The incoming body gets a new header whose details may differ, so the test follows its
    // StartHTML offset. The label has 10 characters and the number 10 digits.
    const auto start = std::stoul(block.substr(block.find("StartHTML:") + 10, 10));
    EXPECT_EQ(block.substr(start), body);

    const UINT dragData = RegisterClipboardFormat("ZEL Drag Data");
    // The explicit length keeps the zero in the middle, which shows that registered formats travel
    // by size and not as text.
    Put(dragData, std::string("\x01\x02\x00\x03", 4));
    EXPECT_EQ(Offered("application/x-jolenstar-ZEL Drag Data"), std::string("\x01\x02\x00\x03", 4));

    const HDC screen = GetDC(HWND());
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(HWND(), screen);
    const HDC memory = CreateCompatibleDC(HDC());
    HGDIOBJ old = SelectObject(memory, bitmap);
    const RECT all{0, 0, 4, 4};
    plat::FillSolidRect(memory, &all, RGB(200, 10, 20));
    // The bitmap is taken out of the device context before the clipboard gets it, since a bitmap
    // can be selected into only one context at a time.
    SelectObject(memory, old);
    ASSERT_TRUE(OpenClipboard(HWND()));
    EmptyClipboard();
    EXPECT_EQ(SetClipboardData(CF_BITMAP, bitmap), bitmap);
    CloseClipboard();
    // Feeds the offered items back as if another program had copied them, so the paste below has
    // to rebuild the bitmap from the transferred data.
    plat::Clipboard::Instance().ReplaceFromDisplay(backend_->OfferedClipboard());
    ASSERT_TRUE(OpenClipboard(HWND()));
    const HBITMAP pasted(GetClipboardData(CF_BITMAP).value);
    CloseClipboard();
    old = SelectObject(memory, pasted);
    EXPECT_EQ(GetPixel(memory, 2, 2), RGB(200, 10, 20));
    SelectObject(memory, old);
    DeleteDC(memory);
    EXPECT_FALSE(IsClipboardFormatAvailable(dragData));
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

using ClipboardRaceTest = WindowTest;

TEST_F(ClipboardRaceTest, TheProgramsNewerContentsWinOverAnOlderDisplayRead) {
    auto& clipboard = plat::Clipboard::Instance();
    // Taken before the program's own change, so a display read carrying this number counts as
    // older than that change.
    const std::uint64_t seen = clipboard.Sequence();
    ASSERT_TRUE(OpenClipboard(HWND()));
    EmptyClipboard();
    const HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(text), "abc", 4);
    GlobalUnlock(text);
    SetClipboardData(CF_TEXT, HANDLE(text.value));
    // A read of the desktop's clipboard that started earlier arrives while
    // the program still has it open, and again after it closed it.
    EXPECT_TRUE(clipboard.ReplaceFromDisplay({}, seen));
    CloseClipboard();
    EXPECT_FALSE(clipboard.ReplaceFromDisplay({}, seen));
    ASSERT_TRUE(OpenClipboard(HWND()));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    CloseClipboard();

    // A read that began after the change, delivered while the program only
    // reads the clipboard, takes effect when it closes it.
    ASSERT_TRUE(OpenClipboard(HWND()));
    EXPECT_TRUE(clipboard.ReplaceFromDisplay({}, clipboard.Sequence()));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

}  // namespace
}  // namespace wintest
