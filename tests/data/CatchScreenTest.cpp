// The screen capture: a selection drawn either way is normalised, cut to
// the screen and labelled with white bands; the bitmap file's bytes; the
// label controls around a double-clicked selection; saving.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "data/CCatchScreenDlg.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ClipboardApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ui/UiTest.h"

namespace {

// Copies the bytes because the header fields lie at offsets such as 2 and 10, where a direct
// 32-bit read would be unaligned.
std::uint32_t Dword(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The zeroed structure makes a failed GetObject show as 0 x 0.
CSize SizeOf(HBITMAP bitmap) {
    BITMAP info{};
    ::GetObject(bitmap, sizeof info, &info);
    return CSize(info.bmWidth, info.bmHeight);
}

// Drives the dialog with mouse messages and answers its modal windows through a hook, so that no
// test waits for a user. Message box texts are collected in boxes_, and a file dialog is answered
// with savedAs_.
class CatchScreenTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::MessageBox) {
                boxes_.emplace_back(request.text.GetString());
                return IDOK;
            }
            if (request.kind != plat::ModalKind::FileDialog) return IDCANCEL;
            auto* record = static_cast<OPENFILENAME*>(request.record);
            // The path is read when the dialog opens, so a test has to set savedAs_ before it
            // calls OnSave.
            std::strcpy(record->lpstrFile, savedAs_.c_str());
            return IDOK;
        });
    }
    void TearDown() override {
        // The window goes before its C++ object, and the hook last, so that a box raised during
        // closing would still be answered.
        if (dialog_ && ::IsWindow(dialog_->m_hWnd)) dialog_->DestroyWindow();
        dialog_.reset();
        hook_.reset();
        UiTest::TearDown();
    }
    CCatchScreenDlg& Open() {
        dialog_.emplace();
        // EXPECT and not ASSERT, since ASSERT returns without a value and this function returns a
        // reference.
        EXPECT_TRUE(dialog_->Create(CCatchScreenDlg::IDD, nullptr));
        return *dialog_;
    }
    void Mouse(UINT message, CPoint point) {
        dialog_->SendMessage(message, 0, MAKELPARAM(point.x, point.y));
    }
    // Looks at the control's own style bit; IsWindowVisible would also depend on the dialog being
    // shown.
    bool Shown(int id) const { return (dialog_->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
    // The rectangle is in screen coordinates.
    CRect Placed(int id) const {
        CRect rect;
        dialog_->GetDlgItem(id)->GetWindowRect(&rect);
        return rect;
    }

    std::optional<CCatchScreenDlg> dialog_;
    std::optional<plat::ModalHook::Scope> hook_;
    std::vector<std::string> boxes_;
    std::string savedAs_;
};

TEST(CatchScreenBandTest, ABandGrowsByALinePerWidthOfTextBytes) {
    // The height is 25 * (bytes / width + 1): 99 / 100 gives one line and 250 / 100 gives three.
    // Text that fills the width exactly, 8 / 8, already gets a second line.
    EXPECT_EQ(CCatchScreenDlg::BandHeight("", 100), 25);
    EXPECT_EQ(CCatchScreenDlg::BandHeight(CString('x', 99), 100), 25);
    EXPECT_EQ(CCatchScreenDlg::BandHeight(CString('x', 250), 100), 75);
    // Two bytes a character.
    EXPECT_EQ(CCatchScreenDlg::BandHeight("上证指数", 8), 50);
}

// A selection drawn from bottom right to top left is normalised; the cut
// keeps to the screen (1024 x 768) and gets empty bands of 25 pixels,
// white, and goes to the clipboard.
TEST_F(CatchScreenTest, ASelectionIsNormalisedCutToTheScreenAndLabelled) {
    CCatchScreenDlg& dialog = Open();
    Mouse(WM_LBUTTONDOWN, {1100, 800});
    Mouse(WM_MOUSEMOVE, {1000, 700});
    Mouse(WM_LBUTTONUP, {1000, 700});
    ASSERT_TRUE(dialog.HasSelection());
    // The corner where the button went down is stored one pixel further on, 1100, 800 as 1101,
    // 801; the other corner is kept as it was.
    EXPECT_EQ(dialog.Tracker().m_rect, CRect(1000, 700, 1101, 801));
    bool onClipboard = false;
    const HBITMAP picture = dialog.CaptureRectBitmap(dialog.Tracker().m_rect, true, &onClipboard);
    ASSERT_TRUE(picture);
    // 1024 - 1000 = 24 columns and 768 - 700 = 68 rows remain on the screen; the two bands add 25
    // rows each.
    EXPECT_EQ(SizeOf(picture), CSize(24, 68 + 50));
    EXPECT_TRUE(onClipboard);
    ASSERT_TRUE(::OpenClipboard(HWND()));
    // The clipboard holds this very handle, not a copy, and owns the bitmap from then on, so the
    // test does not delete it.
    EXPECT_EQ(::GetClipboardData(CF_BITMAP).value, picture.value);
    ::CloseClipboard();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ previous = dc.SelectObject(picture);
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(255, 255, 255)) << "title band";
    // The source band starts at row 25 + 68 = 93, so row 110 lies inside it.
    EXPECT_EQ(dc.GetPixel(10, 110), RGB(255, 255, 255)) << "source band";
    // A bitmap can be selected into only one device context at a time, so it is released before
    // the next capture.
    dc.SelectObject(previous);
    // Nothing of an empty rectangle.
    EXPECT_FALSE(dialog.CaptureRectBitmap(CRect(2000, 2000, 2100, 2100), true));
    // The right button takes the selection away.
    Mouse(WM_RBUTTONDOWN, {5, 5});
    EXPECT_FALSE(dialog.HasSelection());
}

// 3 x 2 pixels on a 32-bit display: 24 bits, rows padded to 12 bytes,
// bottom row first, no colour table; 1, 4 and 8-bit displays add theirs.
TEST_F(CatchScreenTest, TheBitmapFileIsHeadersAndPaddedRowsBottomUp) {
    // The values are 0x00RRGGBB, top row first: three red pixels, then blue, green, blue.
    const std::uint32_t pixels[6] = {0x00FF0000, 0x00FF0000, 0x00FF0000, 0x000000FF, 0x0000FF00, 0x000000FF};
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(3, 2, 1, 32, pixels));
    const std::string path = "C:\\JolenStar\\cut.bmp";
    ASSERT_EQ(CCatchScreenDlg::SaveBitmapFile(bitmap, path.c_str()), 1);
    const std::string bytes = plat::ReadFileContents(path).value_or("");
    // 54 bytes of headers and two rows of 12: three pixels of 3 bytes make 9, padded to a multiple
    // of four.
    ASSERT_EQ(bytes.size(), 78u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(Dword(bytes, 2), 78u);
    EXPECT_EQ(Dword(bytes, 6), 0u);
    // The pixels start after the 14-byte file header and the 40-byte info header.
    EXPECT_EQ(Dword(bytes, 10), 54u);
    EXPECT_EQ(Dword(bytes, 14), 40u);
    EXPECT_EQ(Dword(bytes, 18), 3u);
    EXPECT_EQ(Dword(bytes, 22), 2u);
    EXPECT_EQ(Dword(bytes, 26), 0x00180001u) << "one plane, 24 bits";
    EXPECT_EQ(bytes.substr(30, 24), std::string(24, '\0'));
    // The bottom row (blue, green, blue) first, as blue-green-red bytes.
    EXPECT_EQ(bytes.substr(54, 12), std::string("\xFF\x00\x00\x00\xFF\x00\xFF\x00\x00\x00\x00\x00", 12));
    EXPECT_EQ(bytes.substr(66, 3), std::string("\x00\x00\xFF", 3));

    struct Case {
        int displayBits;
        std::size_t table;
        std::size_t rows;
    };
    // A colour table has four bytes per colour: 2, 16 or 256 colours give 8, 64 or 1024. Three
    // pixels then need 1, 2 or 3 bytes a row, padded to 4, so two rows make 8. A 16-bit display is
    // saved with 24 bits and no table, hence 24.
    for (const Case& c : {Case{1, 8, 8}, Case{4, 64, 8}, Case{8, 1024, 8}, Case{16, 0, 24}}) {
        ASSERT_EQ(CCatchScreenDlg::SaveBitmapFile(bitmap, path.c_str(), c.displayBits), 1);
        const std::string file = plat::ReadFileContents(path).value_or("");
        EXPECT_EQ(file.size(), 54 + c.table + c.rows) << c.displayBits;
        EXPECT_EQ(Dword(file, 10), 54 + c.table) << c.displayBits;
    }
    EXPECT_EQ(CCatchScreenDlg::SaveBitmapFile(bitmap, "C:\\JolenStar\\no such folder\\cut.bmp"), 0);
    // A larger picture over it on a full disk leaves the older one whole.
    const std::string older = plat::ReadFileContents(path).value_or("");
    {
        // The last successful save was the 16-bit one with 78 bytes. The 8-bit file needs 54 +
        // 1024 + 8 = 1086, so it cannot fit under this limit.
        const testsupport::FileSizeLimit full(older.size());
        EXPECT_EQ(CCatchScreenDlg::SaveBitmapFile(bitmap, path.c_str(), 8), 0);
    }
    EXPECT_EQ(plat::ReadFileContents(path).value_or(""), older);
}

// A double click inside the selection shows the prompt and the title above
// it and the source and "确定" below; "确定" saves the labelled picture.
TEST_F(CatchScreenTest, ADoubleClickedSelectionIsLabelledAndSaved) {
    CCatchScreenDlg& dialog = Open();
    for (const int id : {CCatchScreenDlg::kTitleEdit, CCatchScreenDlg::kSourceEdit, CCatchScreenDlg::kPrompt,
                         CCatchScreenDlg::kSaveButton}) {
        EXPECT_FALSE(Shown(id)) << id;
    }
    // Pressing at 199 makes the selection start at 200; it becomes 200 wide and 100 high, and the
    // double click at 300, 250 falls inside.
    Mouse(WM_LBUTTONDOWN, {199, 199});
    Mouse(WM_MOUSEMOVE, {400, 300});
    Mouse(WM_LBUTTONUP, {400, 300});
    Mouse(WM_LBUTTONDBLCLK, {300, 250});
    EXPECT_TRUE(Shown(CCatchScreenDlg::kTitleEdit));
    EXPECT_TRUE(Shown(CCatchScreenDlg::kSaveButton));
    EXPECT_EQ(Placed(CCatchScreenDlg::kTitleEdit).bottom, 200 - 10);
    EXPECT_EQ(Placed(CCatchScreenDlg::kPrompt).bottom, 200 - 30);
    EXPECT_EQ(Placed(CCatchScreenDlg::kSourceEdit).top, 300 + 10);
    EXPECT_EQ(Placed(CCatchScreenDlg::kSaveButton).top, 300 + 30);
    EXPECT_EQ(Placed(CCatchScreenDlg::kSaveButton).left, 200);

    dialog.SetDlgItemText(CCatchScreenDlg::kTitleEdit, "上证指数");
    savedAs_ = "C:\\JolenStar\\labelled.bmp";
    dialog.OnSave();
    // Comparing the whole list also shows that no second box appeared.
    EXPECT_EQ(boxes_, std::vector<std::string>{CString("保存完毕！").GetString()});
    const std::string bytes = plat::ReadFileContents(savedAs_).value_or("");
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(Dword(bytes, 18), 200u);
    // The title's 8 bytes fit into one line at a width of 200, and the empty source also gets a
    // band, so the height is 150.
    EXPECT_EQ(Dword(bytes, 22), 100u + 25 + 25);
}

TEST_F(CatchScreenTest, ASaveThatCannotBeWrittenSaysSo) {
    CCatchScreenDlg& dialog = Open();
    Mouse(WM_LBUTTONDOWN, {9, 9});
    Mouse(WM_MOUSEMOVE, {50, 50});
    Mouse(WM_LBUTTONUP, {50, 50});
    savedAs_ = "C:\\JolenStar\\no such folder\\cut.bmp";
    // The file dialog is still answered with OK, so the failure comes from writing into the
    // missing folder. No double click was needed: the selection alone is enough to save.
    dialog.OnSave();
    EXPECT_EQ(boxes_, std::vector<std::string>{CString("保存失败！").GetString()});
}

}  // namespace
