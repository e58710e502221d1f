/*
 * Tests the font dialog through CFontDialog, from the starting LOGFONT to the face, size and
 * effects it answers. The first test lets a ModalHook fill in the record; the others queue steps
 * that read and operate the dialog's lists, edit and check box while DoModal runs. Sizes occur in
 * three units: pixels in lfHeight, points in the dialog, tenths of a point in GetSize.
 */
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/afx/CFontDialog.h"
#include "platform/afx/FontDialogApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/VirtualKeys.h"
#include "tests/platform/afx/CommonDialogTest.h"

namespace afxtest {
namespace {

// The dialog's items.
constexpr int kFaceList = 0x470;
constexpr int kStyleList = 0x471;
constexpr int kSizeEdit = 0x482;
constexpr int kSizeList = 0x472;
constexpr int kUnderline = 0x411;

class FontDialogTest : public CommonDialogTest {
protected:
    // Reads the index of the selected row, then that row's text.
    static std::string Selected(int list) {
        char text[64] = {};
        const auto at = SendMessage(Item(list), LB_GETCURSEL, 0, 0);
        SendMessage(Item(list), LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
        return text;
    }
    static POINT RowPoint(int list, const char* text) {
        // Starting at -1 searches from the top, and the whole text has to match, so the row does
        // not depend on its position in the list.
        const auto row = SendMessage(Item(list), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
        RECT rect{};
        SendMessage(Item(list), LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
        return {rect.left + 3, (rect.top + rect.bottom) / 2};
    }
    static LOGFONT Font(const char* face, LONG height, LONG weight) {
        LOGFONT font;
        // The face name must fit lfFaceName, 32 bytes with its terminator.
        std::strcpy(font.lfFaceName, face);
        // A negative height is the height of the characters in pixels, without the internal
        // leading.
        font.lfHeight = height;
        font.lfWeight = weight;
        return font;
    }
};

TEST_F(FontDialogTest, TheHookAnswersWithTheRecord) {
    std::optional<plat::ModalRequest> seen;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        seen = request;
        auto* cf = static_cast<CHOOSEFONT*>(request.record);
        std::strcpy(cf->lpLogFont->lfFaceName, "Arial");
        // In tenths of a point: 100 is 10 points. The height in the LOGFONT is left alone, so the
        // 100 from GetSize below comes from this field.
        cf->iPointSize = 100;
        return IDOK;
    });
    LOGFONT start = Font("宋体", -12, FW_NORMAL);
    CFontDialog dialog(&start, CF_EFFECTS | CF_SCREENFONTS, nullptr, CWnd::FromHandle(owner_));
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->kind, plat::ModalKind::FontDialog);
    // The wrapper adds CF_INITTOLOGFONTSTRUCT by itself because it was given a starting font.
    EXPECT_EQ(seen->style, CF_EFFECTS | CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT);
    EXPECT_EQ(std::string(dialog.GetFaceName()), "Arial");
    EXPECT_EQ(dialog.GetSize(), 100);
}

// The dialog starts on the caller's font; a size clicked in the list and
// underline ticked come back in the LOGFONT, the height in pixels.
TEST_F(FontDialogTest, StartsFromTheLogFontAndAnswersTheChoice) {
    LOGFONT start = Font("黑体", -16, FW_BOLD);
    CFontDialog dialog(&start, CF_EFFECTS | CF_SCREENFONTS, nullptr, CWnd::FromHandle(owner_));
    std::vector<std::string> shown;
    Then([&] {
        char size[8] = {};
        GetDlgItemText(Dialog(), kSizeEdit, size, sizeof size);
        // Read before the clicks, so these are the values taken from the LOGFONT. At 96 pixels per
        // inch a height of -16 is 16 * 72 / 96 = 12 points.
        shown = {Selected(kFaceList), Selected(kStyleList), size};
        Click(Item(kSizeList), RowPoint(kSizeList, "14"));
        Click(Item(kUnderline), {3, 3});
        backend_->PressKey(VK_RETURN);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{"黑体", "粗体", "12"}));
    LOGFONT chosen;
    dialog.GetCurrentFont(&chosen);
    EXPECT_EQ(std::string(chosen.lfFaceName), "黑体");
    // 14 points are 14 * 96 / 72 = 18.67 pixels, rounded to 19 and negative as a character height.
    EXPECT_EQ(chosen.lfHeight, -19);
    EXPECT_TRUE(dialog.IsBold());
    EXPECT_TRUE(dialog.IsUnderline());
    EXPECT_FALSE(dialog.IsItalic());
    EXPECT_EQ(dialog.GetSize(), 140);
    EXPECT_EQ(dialog.GetColor(), RGB(0, 0, 0));
}

TEST_F(FontDialogTest, ASizeThatIsNoNumberIsRefused) {
    plat::ModalHook::Scope hook(BoxAnswer(IDOK));
    // No starting font is given, so the face checked at the end is the dialog's own default.
    CFontDialog dialog(nullptr, CF_SCREENFONTS, nullptr, CWnd::FromHandle(owner_));
    Then([&] {
        TypeInto(kSizeEdit, "大");
        backend_->PressKey(VK_RETURN);
    });
    // Runs because the refused size left the dialog open; the new text replaces the old one in the
    // edit.
    Then([&] {
        TypeInto(kSizeEdit, "10.5");
        backend_->PressKey(VK_RETURN);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(boxes_, std::vector<std::string>{"字体大小必须是数字。"});
    // Half points survive: 10.5 points are 105 tenths.
    EXPECT_EQ(dialog.GetSize(), 105);
    EXPECT_EQ(std::string(dialog.GetFaceName()), "宋体");
}

}  // namespace
}  // namespace afxtest
