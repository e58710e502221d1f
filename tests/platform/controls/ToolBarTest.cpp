/*
 * Exercises a tool bar from layout, texts, clicks, drop-downs, hot tracking, images and tips to
 * saving, rearranging and the customise dialog. Tests build button records, hand them to MakeBar
 * and then drive the bar with messages and simulated input. What the parent hears is read from the
 * log, and handlers on the parent play the program's side by answering questions such as whether a
 * button may go. The customise tests queue steps first and then open the dialog, because the
 * message that opens it returns only after the dialog has closed.
 */
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/CRect.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/controls/ToolBarStructs.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/controls/ToolTipConstants.h"
#include "platform/controls/ToolTipStructs.h"
#include "platform/sys/Clock.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/RegistryApi.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/controls/DialogApi.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/win/HookApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

constexpr int kBarId = 40;

// The text is either an index into the bar's string pool or a pointer to a string, and -1 stands
// for no text.
TBBUTTON Button(int image, int command, BYTE style = BTNS_BUTTON, BYTE state = TBSTATE_ENABLED, INT_PTR text = -1) {
    TBBUTTON button;
    button.iBitmap = image;
    button.idCommand = command;
    button.fsStyle = style;
    button.fsState = state;
    button.iString = text;
    return button;
}

// A separator carries its width in the image field, and 0 asks for the default width.
TBBUTTON Separator(int width = 0) { return Button(width, 0, BTNS_SEP, 0); }

// A tool bar 400 x 60 at the top left of a recording window.
class ToolBarTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
    }

    // The two CCS styles keep the bar at its given 400 x 60, where it would otherwise align and
    // size itself to the parent. The log is cleared at the end, so what adding the buttons caused
    // is not counted in a test.
    HWND MakeBar(DWORD style, std::vector<TBBUTTON> buttons, DWORD extended = 0) {
        bar_ = MakeControl(TOOLBARCLASSNAME, "", style | CCS_NOPARENTALIGN | CCS_NORESIZE, {0, 0, 400, 60}, parent_,
                           kBarId);
        // The bar has to know the size of a button record before it is given any, so this comes
        // ahead of TB_ADDBUTTONS.
        SendMessage(bar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        // A mask of 0 makes the given extended styles replace all the present ones.
        SendMessage(bar_, TB_SETEXTENDEDSTYLE, 0, static_cast<LPARAM>(extended));
        SendMessage(bar_, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
        Pump();
        ClearLog();
        return bar_;
    }

    // The index counts separators and hidden buttons too. A hidden button has no rectangle, and
    // the message then fails.
    CRect Rect(int index) const {
        RECT rect{};
        SendMessage(bar_, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    POINT Centre(int index) const {
        const RECT rect = Rect(index);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // Takes a command id, not an index, and gives -1 when no button has that command.
    LRESULT State(int command) const { return SendMessage(bar_, TB_GETSTATE, static_cast<WPARAM>(command), 0); }

    // The notifications, without the drag notices every press gives.
    std::vector<testsupport::Notification> Heard() const {
        // The order of the log is kept, so tests can compare whole sequences.
        std::vector<testsupport::Notification> heard;
        for (const auto& notice : Notifications(parent_)) {
            if (notice.code != TBN_BEGINDRAG && notice.code != TBN_ENDDRAG) heard.push_back(notice);
        }
        return heard;
    }
    // A button's command arrives under the button's own id with code 0, while a notification
    // carries the bar's id and its code.
    static testsupport::Notification Command(HWND bar, int command) { return {bar, command, 0}; }
    testsupport::Notification Notice(UINT code) const { return {bar_, kBarId, code}; }

    HWND parent_;
    HWND bar_;
};

TEST_F(ToolBarTest, ButtonsSitInARowSizedByTheirImagesAndSeparators) {
    MakeBar(0, {Button(0, 101), Separator(), Button(1, 102), Separator(20), Button(2, 103)});
    // 16 x 15 images make 24 x 22 buttons; separators are 8 wide unless
    // their image field gives a width.
    EXPECT_EQ(Rect(0), CRect(0, 0, 24, 22));
    // The edges add up from the left: 24 + 8 = 32, + 24 = 56, + 20 = 76, + 24 = 100.
    EXPECT_EQ(Rect(1), CRect(24, 0, 32, 22));
    EXPECT_EQ(Rect(2), CRect(32, 0, 56, 22));
    EXPECT_EQ(Rect(4), CRect(76, 0, 100, 22));
    EXPECT_EQ(SendMessage(bar_, TB_GETBUTTONSIZE, 0, 0), MAKELONG(24, 22));

    // A hidden button takes no room; a wrapped one ends its row.
    SendMessage(bar_, TB_HIDEBUTTON, 102, TRUE);
    RECT hidden{};
    EXPECT_FALSE(SendMessage(bar_, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&hidden)));
    // Without button 102 the last one starts at 24 + 8 + 20 = 52.
    EXPECT_EQ(Rect(4).left, 52);
    SendMessage(bar_, TB_SETSTATE, 101, TBSTATE_ENABLED | TBSTATE_WRAP);
    // The wrapped button 101 ends row one, so the separator opens the next row at the left edge,
    // 22 down.
    EXPECT_EQ(Rect(1), CRect(0, 22, 8, 44));
    EXPECT_EQ(SendMessage(bar_, TB_GETROWS, 0, 0), 2);

    SendMessage(bar_, TB_SETBITMAPSIZE, 0, MAKELONG(20, 20));
    SendMessage(bar_, TB_SETBUTTONSIZE, 0, MAKELONG(40, 10));
    // The asked width of 40 is taken, but a height of 10 would cut the 20-pixel image, so the
    // height becomes 20.
    EXPECT_EQ(Rect(0), CRect(0, 0, 40, 20));
    // A given size holds when the image fits.
    SendMessage(bar_, TB_SETBUTTONSIZE, 0, MAKELONG(20, 21));
    EXPECT_EQ(Rect(0), CRect(0, 0, 20, 21));
}

TEST_F(ToolBarTest, WrapableBarsBreakRowsAtTheirWidth) {
    std::vector<TBBUTTON> buttons;
    // Twenty buttons of 24 would need 480 pixels, more than the bar's 400.
    for (int i = 0; i < 20; ++i) buttons.push_back(Button(i, 100 + i));
    MakeBar(TBSTYLE_WRAPABLE, buttons);
    // 16 buttons of 24 fill 384 of the 400 pixels.
    EXPECT_EQ(Rect(15).top, 0);
    // A seventeenth button in the first row would end at 17 x 24 = 408, so it starts the second
    // one.
    EXPECT_EQ(Rect(16), CRect(0, 22, 24, 44));
    SIZE size{};
    SendMessage(bar_, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
    // The size covers the longest row, 16 x 24 = 384, and two rows of 22.
    EXPECT_EQ(size.cx, 384);
    EXPECT_EQ(size.cy, 44);
}

TEST_F(ToolBarTest, TextsComeFromTheStringPoolOrTheButton) {
    MakeBar(0, {});
    // The strings stand one after another, and an empty one ends the list: the literal's own final
    // zero follows the written one. The answer is the pool index of the first string added, so
    // these two are 0 and 1 and the next call starts at 2.
    EXPECT_EQ(SendMessage(bar_, TB_ADDSTRING, 0, reinterpret_cast<LPARAM>("新建\0打开\0")), 0);
    EXPECT_EQ(SendMessage(bar_, TB_ADDSTRING, 0, reinterpret_cast<LPARAM>("保存\0")), 2);
    // The first button names pool string 1, the second brings its text by pointer.
    TBBUTTON buttons[] = {Button(0, 101, BTNS_BUTTON, TBSTATE_ENABLED, 1),
                          Button(1, 102, BTNS_BUTTON, TBSTATE_ENABLED, reinterpret_cast<INT_PTR>("打印预览"))};
    SendMessage(bar_, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(buttons));

    char text[32] = {};
    TBBUTTONINFO info;
    info.dwMask = TBIF_TEXT | TBIF_IMAGE | TBIF_COMMAND;
    info.pszText = text;
    info.cchText = sizeof text;
    // The answer is the button's index, here 0 for command 101.
    EXPECT_EQ(SendMessage(bar_, TB_GETBUTTONINFO, 101, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_STREQ(text, "打开");
    // From here the number sent is an index and no longer a command id.
    info.dwMask |= TBIF_BYINDEX;
    EXPECT_EQ(SendMessage(bar_, TB_GETBUTTONINFO, 1, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_STREQ(text, "打印预览");
    EXPECT_EQ(info.idCommand, 102);
    // Room for 3 bytes holds one two-byte character and the ending zero, so the text is cut after
    // a whole character.
    info.cchText = 3;
    SendMessage(bar_, TB_GETBUTTONINFO, 1, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(text, "打");
    // Dropping TBIF_BYINDEX makes 999 a command id again, and one that no button has.
    info.dwMask = TBIF_TEXT;
    EXPECT_EQ(SendMessage(bar_, TB_GETBUTTONINFO, 999, reinterpret_cast<LPARAM>(&info)), -1);

    // Text under the images: every button as wide as the widest text, and
    // taller by a text row.
    const RECT first = Rect(0);
    const RECT second = Rect(1);
    EXPECT_EQ(first.right - first.left, second.right - second.left);
    EXPECT_GT(second.right - second.left, 24);
    EXPECT_GT(first.bottom, 22);
    // With no text rows allowed the buttons fall back to the size their images give, 24 x 22.
    SendMessage(bar_, TB_SETMAXTEXTROWS, 0, 0);
    EXPECT_EQ(Rect(1), CRect(24, 0, 48, 22));

    info.dwMask = TBIF_TEXT | TBIF_SIZE;
    info.pszText = const_cast<char*>("");
    // TBIF_SIZE gives this one button a width of its own, while its height stays that of the row.
    info.cx = 50;
    EXPECT_TRUE(SendMessage(bar_, TB_SETBUTTONINFO, 101, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(Rect(0), CRect(0, 0, 50, 22));
}

TEST_F(ToolBarTest, MixedButtonsShowOnlyTheTextsTheyAskFor) {
    MakeBar(TBSTYLE_LIST,
            {Button(0, 101, BTNS_AUTOSIZE, TBSTATE_ENABLED, reinterpret_cast<INT_PTR>("行情")),
             Button(1, 102, BTNS_AUTOSIZE | BTNS_SHOWTEXT, TBSTATE_ENABLED, reinterpret_cast<INT_PTR>("行情"))},
            TBSTYLE_EX_MIXEDBUTTONS);
    // Only the width is under test: the expected bottom is taken from the button itself.
    EXPECT_EQ(Rect(0), CRect(0, 0, 24, Rect(0).bottom));
    // The text beside the image makes this button wider than an image button of 24 and a gap of 4
    // together.
    EXPECT_GT(Rect(1).right - Rect(1).left, 24 + 4);
}

TEST_F(ToolBarTest, ClicksSendCommandsAndToggleChecks) {
    // Button 102 starts disabled, 103 toggles by itself, and the neighbours 104 and 105 form a
    // group in which 105 is checked at first.
    MakeBar(0, {Button(0, 101), Button(1, 102, BTNS_BUTTON, 0), Button(2, 103, BTNS_CHECK),
                Button(3, 104, BTNS_CHECKGROUP), Button(4, 105, BTNS_CHECKGROUP, TBSTATE_ENABLED | TBSTATE_CHECKED)});
    Click(bar_, Centre(0));
    Click(bar_, Centre(1));  // disabled
    Press(bar_, Centre(0));
    Release(bar_, Centre(2));  // released elsewhere
    // Of the three tries only the first sends a command: a disabled button ignores the click, and
    // a release over another button counts for neither of them.
    EXPECT_EQ(Heard(), (std::vector{Command(bar_, 101)}));

    Click(bar_, Centre(2));
    EXPECT_TRUE(SendMessage(bar_, TB_ISBUTTONCHECKED, 103, 0));
    Click(bar_, Centre(2));
    EXPECT_FALSE(SendMessage(bar_, TB_ISBUTTONCHECKED, 103, 0));

    // Checking one button of the group unchecks the other, whether a click does it or, as below, a
    // message.
    Click(bar_, Centre(3));
    EXPECT_TRUE(SendMessage(bar_, TB_ISBUTTONCHECKED, 104, 0));
    EXPECT_FALSE(SendMessage(bar_, TB_ISBUTTONCHECKED, 105, 0));
    SendMessage(bar_, TB_CHECKBUTTON, 105, TRUE);
    EXPECT_FALSE(SendMessage(bar_, TB_ISBUTTONCHECKED, 104, 0));

    SendMessage(bar_, TB_ENABLEBUTTON, 102, TRUE);
    SendMessage(bar_, TB_INDETERMINATE, 102, TRUE);
    // The new state is added to the enabled bit and does not replace it.
    EXPECT_EQ(State(102), TBSTATE_ENABLED | TBSTATE_INDETERMINATE);
    EXPECT_EQ(State(999), -1);
    EXPECT_EQ(SendMessage(bar_, TB_COMMANDTOINDEX, 105, 0), 4);
}

TEST_F(ToolBarTest, DropDownButtonsAskTheParentForTheirMenu) {
    MakeBar(0, {Button(0, 101, BTNS_DROPDOWN), Button(1, 102, BTNS_DROPDOWN)}, TBSTYLE_EX_DRAWDDARROWS);
    // The arrow is a part of its own, 14 wide.
    EXPECT_EQ(Rect(0), CRect(0, 0, 38, 22));
    std::optional<NMTOOLBAR> asked;
    LRESULT answer = TBDDRET_DEFAULT;
    Handle(parent_, WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        const auto* record = reinterpret_cast<const NMTOOLBAR*>(lParam);
        // Without an answer here the notification gets its default handling, and only the
        // drop-down is decided by the test.
        if (record->hdr.code != TBN_DROPDOWN) return std::nullopt;
        // The record is copied, since it is looked at after the click is over.
        asked = *record;
        // The button shows pushed while its menu is open.
        return answer;
    });
    // x = 32 lies on the arrow, while x = 10 further down lies on the face and sends the command
    // without asking for a menu.
    Click(bar_, {32, 10});
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->iItem, 101);
    EXPECT_EQ(CRect(asked->rcButton), Rect(0));
    Click(bar_, {10, 10});
    EXPECT_EQ(Heard(), (std::vector{Notice(TBN_DROPDOWN), Command(bar_, 101)}));

    // The parent may have the press treated as an ordinary one.
    ClearLog();
    answer = TBDDRET_TREATPRESSED;
    // The second button starts at 38, so this again hits the arrow.
    Click(bar_, {38 + 32, 10});
    // TBDDRET_TREATPRESSED lets the command follow the drop-down notice, which TBDDRET_DEFAULT did
    // not for the first arrow.
    EXPECT_EQ(Heard(), (std::vector{Notice(TBN_DROPDOWN), Command(bar_, 102)}));

    // Without the arrow style the whole button drops the menu.
    ClearLog();
    answer = TBDDRET_DEFAULT;
    // A mask of 0 with no styles clears the arrow style, and the button shrinks from 38 to 24.
    SendMessage(bar_, TB_SETEXTENDEDSTYLE, 0, 0);
    EXPECT_EQ(Rect(0), CRect(0, 0, 24, 22));
    Click(bar_, {10, 10});
    EXPECT_EQ(Heard(), (std::vector{Notice(TBN_DROPDOWN)}));
}

TEST_F(ToolBarTest, FlatBarsTrackTheHotButton) {
    MakeBar(TBSTYLE_FLAT, {Button(0, 101), Separator(), Button(1, 102)});
    bool refuse = false;
    Handle(parent_, WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        const auto* record = reinterpret_cast<const NMTBHOTITEM*>(lParam);
        if (record->hdr.code != TBN_HOTITEMCHANGE) return std::nullopt;
        // A nonzero answer keeps the button from becoming hot.
        return refuse ? 1 : 0;
    });
    Move(bar_, Centre(0));
    EXPECT_EQ(SendMessage(bar_, TB_GETHOTITEM, 0, 0), 0);
    Move(bar_, Centre(1));  // a separator is never hot
    EXPECT_EQ(SendMessage(bar_, TB_GETHOTITEM, 0, 0), -1);
    refuse = true;
    Move(bar_, Centre(2));
    EXPECT_EQ(SendMessage(bar_, TB_GETHOTITEM, 0, 0), -1);
    // Three notices: button 0 becoming hot, button 0 being left for the separator, and the request
    // for button 2 that the parent refused.
    EXPECT_EQ(Heard(), (std::vector(3, Notice(TBN_HOTITEMCHANGE))));

    // A checked button that is not hot shows a lighter face.
    SendMessage(bar_, TB_CHECKBUTTON, 102, TRUE);
    Pump();
    // Three pixels in from the corner is past the button's edge, so the pixel shows its face.
    // Button 102 is checked, and the parent's refusal kept it from being hot.
    EXPECT_EQ(ScreenPixel(bar_, {Rect(2).left + 3, 3}), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(ScreenPixel(bar_, {Rect(0).left + 3, 3}), GetSysColor(COLOR_3DFACE));
}

TEST_F(ToolBarTest, BitmapsAddTheirImagesAndDeletedButtonsAreAnnounced) {
    MakeBar(0, {Button(0, 101), Button(1, 102)});
    // 48 x 15 makes three images of 16 x 15.
    const HBITMAP strip = CreateBitmap(48, 15, 1, 32, nullptr);
    // With a null instance the second field is taken as a bitmap handle and not as a resource id.
    TBADDBITMAP bitmap{HINSTANCE(), strip.value};
    EXPECT_EQ(SendMessage(bar_, TB_ADDBITMAP, 3, reinterpret_cast<LPARAM>(&bitmap)), 0);
    // The answer is the index of the first image added. Adding the same strip again puts its
    // images at 3 to 5, so the list then holds six.
    EXPECT_EQ(SendMessage(bar_, TB_ADDBITMAP, 3, reinterpret_cast<LPARAM>(&bitmap)), 3);
    const auto images = HIMAGELIST(static_cast<DWORD>(SendMessage(bar_, TB_GETIMAGELIST, 0, 0)));
    EXPECT_EQ(ImageList_GetImageCount(images), 6);
    // The strip still belongs to the test, which deletes it after the last message that uses it.
    DeleteObject(strip);

    EXPECT_TRUE(SendMessage(bar_, TB_DELETEBUTTON, 0, 0));
    EXPECT_FALSE(SendMessage(bar_, TB_DELETEBUTTON, 5, 0));
    EXPECT_EQ(SendMessage(bar_, TB_BUTTONCOUNT, 0, 0), 1);
    // Only the deletion that worked is announced; index 5 does not exist and gives no notice.
    EXPECT_EQ(Heard(), (std::vector{Notice(TBN_DELETINGBUTTON)}));
    TBBUTTON left;
    ASSERT_TRUE(SendMessage(bar_, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&left)));
    EXPECT_EQ(left.idCommand, 102);
    // The remaining button moves up to the left edge.
    EXPECT_EQ(Rect(0).left, 0);
}

TEST_F(ToolBarTest, TipsAskTheParentForTheTextOfTheButtonUnderThePointer) {
    MakeBar(TBSTYLE_TOOLTIPS, {Button(0, 101), Separator(), Button(1, 102)});
    const auto tips = HWND(static_cast<DWORD>(SendMessage(bar_, TB_GETTOOLTIPS, 0, 0)));
    ASSERT_TRUE(tips);
    // The separator has no tip, so three entries give two tools.
    EXPECT_EQ(SendMessage(tips, TTM_GETTOOLCOUNT, 0, 0), 2);
    SendMessage(bar_, TB_HIDEBUTTON, 101, TRUE);
    // Hiding a button takes its tool away as well, so no tip can appear for it.
    EXPECT_EQ(SendMessage(tips, TTM_GETTOOLCOUNT, 0, 0), 1);

    std::vector<UINT_PTR> asked;
    Handle(parent_, WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
        if (info->hdr.code != TTN_NEEDTEXT) return std::nullopt;
        asked.push_back(info->hdr.idFrom);
        // The text is written into the buffer inside the record, which is part of what the tip
        // receives back.
        std::strcpy(info->szText, "保存");
        return 0;
    });
    // As over a floating palette while the main window stays active.
    SetActiveWindow(MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {600, 100, 800, 300}));
    Move(bar_, Centre(2));
    // The tip appears only after its initial delay. The test's clock is moved on by the delay the
    // tip itself reports, and the pump then delivers the timer.
    plat::Clock::Advance(static_cast<DWORD>(SendMessage(tips, TTM_GETDELAYTIME, TTDT_INITIAL, 0)));
    Pump();
    EXPECT_TRUE(IsWindowVisible(tips));
    ASSERT_FALSE(asked.empty());
    // The tip asks with the button's command id, not its index.
    EXPECT_EQ(asked.front(), 102u);
    // The tip window belongs to the parent's top-level window, yet goes
    // with the bar.
    DestroyWindow(bar_);
    // The tip has another owner, so without this link it would outlive the bar.
    EXPECT_FALSE(IsWindow(tips));
}

// The commands of the bar's buttons in order, -1 for a separator.
std::vector<int> Commands(HWND bar) {
    // Reads the buttons back from the bar itself, so the result shows their true order after
    // moves, restores and deletions.
    std::vector<int> commands;
    const auto count = static_cast<int>(SendMessage(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button;
        SendMessage(bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
        commands.push_back((button.fsStyle & BTNS_SEP) ? -1 : button.idCommand);
    }
    return commands;
}

// The parent keeps two words of options in front of the buttons, as the
// program's tool bars do, and offers buttons 101 to 104 for restoring.
TEST_F(ToolBarTest, SavedStateRestoresTheButtonsByteForByte) {
    MakeBar(0, {Button(0, 101), Separator(), Button(1, 102), Button(2, 103)});
    // The bar writes the buttons into this block after the handler has returned, so it lives in
    // the test and not in the handler.
    std::vector<DWORD> block;
    DWORD options[2] = {};
    int restoreCount = 0;
    Handle(parent_, WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
        if (code == TBN_SAVE) {
            auto* save = reinterpret_cast<NMTBSAVE*>(lParam);
            // The first call, with item -1, is for setting up the block. The later calls, one for
            // each button, leave what the bar wrote as it is.
            if (save->iItem != -1) return 0;
            // Four buttons of 4 bytes give 16, and two words in front make 24, which is six words
            // in the block.
            save->cbData += 8;
            block.assign(save->cbData / 4, 0);
            block[0] = 1;
            block[1] = 0;
            save->pData = block.data();
            // The bar starts writing here, so moving the pointer two words on keeps it off the
            // options.
            save->pCurrent = block.data() + 2;
            return 0;
        }
        if (code == TBN_RESTORE) {
            auto* restore = reinterpret_cast<NMTBRESTORE*>(lParam);
            if (restore->iItem != -1) return 0;
            options[0] = restore->pCurrent[0];
            options[1] = restore->pCurrent[1];
            // Past the two words of options, so the bar reads its first button from the third
            // word. This mirrors the step taken on saving.
            restore->pCurrent += 2;
            // With 24 bytes stored, (24 - 8) / 4 = 4 buttons. A nonzero restoreCount claims
            // another number, which the test uses further down.
            restore->cButtons = restoreCount ? restoreCount : static_cast<int>((restore->cbData - 8) / 4);
            return 0;
        }
        if (code == TBN_GETBUTTONINFO) {
            auto* info = reinterpret_cast<NMTOOLBAR*>(lParam);
            // FALSE tells the bar that the offer has ended after the four buttons 0 to 3.
            if (info->iItem >= 4) return FALSE;
            info->tbButton = Button(info->iItem, 101 + info->iItem);
            return TRUE;
        }
        return std::nullopt;
    });
    constexpr char kKey[] = "Software\\Test\\Toolbar Settings";
    TBSAVEPARAMS params{HKEY_CURRENT_USER, kKey, "ToolBars-0"};
    ASSERT_TRUE(SendMessage(bar_, TB_SAVERESTORE, TRUE, reinterpret_cast<LPARAM>(&params)));

    BYTE stored[260] = {};
    // Goes in as the room in the buffer and comes back as the number of bytes stored.
    DWORD size = sizeof stored;
    DWORD type = 0;
    HKEY key;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegQueryValueEx(key, "ToolBars-0", nullptr, &type, stored, &size), ERROR_SUCCESS);
    RegCloseKey(key);
    // The options 1 and 0, then one little-endian word for each button: its command, or -1 as four
    // bytes of 255 for the separator.
    const std::vector<BYTE> expected = {1,   0, 0, 0, 0,    0,    0,    0,    101, 0, 0, 0,
                                        255, 255, 255, 255, 102, 0, 0, 0, 103, 0, 0, 0};
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(std::vector<BYTE>(stored, stored + size), expected);

    // A button gone from the bar comes back from the parent's offer.
    SendMessage(bar_, TB_DELETEBUTTON, 2, 0);
    TBBUTTON extra = Button(3, 104);
    // The bar now holds 104, 101, separator and 103, so the restore has to drop one button as well
    // as bring one back.
    SendMessage(bar_, TB_INSERTBUTTON, 0, reinterpret_cast<LPARAM>(&extra));
    ASSERT_TRUE(SendMessage(bar_, TB_SAVERESTORE, FALSE, reinterpret_cast<LPARAM>(&params)));
    EXPECT_EQ(Commands(bar_), (std::vector{101, -1, 102, 103}));
    EXPECT_EQ(options[0], 1u);

    // A count past the data reads no further than the data.
    restoreCount = 1000;
    // The parent claims 1000 buttons while the data holds four, and the bar still ends with those
    // four.
    ASSERT_TRUE(SendMessage(bar_, TB_SAVERESTORE, FALSE, reinterpret_cast<LPARAM>(&params)));
    EXPECT_EQ(Commands(bar_), (std::vector{101, -1, 102, 103}));

    // Nothing is stored under this key: the restore fails and leaves the bar's buttons alone.
    TBSAVEPARAMS missing{HKEY_CURRENT_USER, "Software\\Test\\None", "ToolBars-0"};
    EXPECT_FALSE(SendMessage(bar_, TB_SAVERESTORE, FALSE, reinterpret_cast<LPARAM>(&missing)));
    EXPECT_EQ(Commands(bar_), (std::vector{101, -1, 102, 103}));
}

TEST_F(ToolBarTest, PressesAreDragNoticesAndShiftDragsRearrangeAnAdjustableBar) {
    MakeBar(CCS_ADJUSTABLE, {Button(0, 101), Separator(), Button(1, 102), Button(2, 103)});
    bool keep102 = true;
    Handle(parent_, WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        const auto* record = reinterpret_cast<const NMTOOLBAR*>(lParam);
        if (record->hdr.code == TBN_QUERYINSERT) return TRUE;
        // FALSE keeps a button on the bar, so 102 may not be dragged off while the others may.
        if (record->hdr.code == TBN_QUERYDELETE) return !(keep102 && record->tbButton.idCommand == 102);
        return std::nullopt;
    });
    Click(bar_, Centre(0));
    // The press opens the drag and the release ends it before the command goes out. Heard leaves
    // these two notices out in the other tests.
    EXPECT_EQ(Notifications(parent_),
              (std::vector{Notice(TBN_BEGINDRAG), Notice(TBN_ENDDRAG), Command(bar_, 101)}));

    // Shift+drag moves a button to the place of the one it is dropped on,
    // past the last button to the end; no command is sent.
    ClearLog();
    // Shift stays down through all four drags; it is what turns a press into a move of the button.
    backend_->KeyDown(VK_SHIFT);
    Drag(bar_, Centre(0), Centre(3));
    // 101 leaves index 0 and is put in at index 3, the place 103 had, while the others move one to
    // the left.
    EXPECT_EQ(Commands(bar_), (std::vector{-1, 102, 103, 101}));
    Drag(bar_, Centre(1), {Rect(3).right + 30, 5});
    EXPECT_EQ(Commands(bar_), (std::vector{-1, 103, 101, 102}));
    // Dropped off the bar a button goes, unless the parent keeps it.
    Drag(bar_, Centre(3), {Centre(3).x, 200});
    // 102 stands at index 3, and y = 200 is below the 60-pixel bar. The parent refuses to let it
    // go, so nothing changes.
    EXPECT_EQ(Commands(bar_), (std::vector{-1, 103, 101, 102}));
    Drag(bar_, Centre(1), {Centre(1).x, 200});
    backend_->KeyUp(VK_SHIFT);
    Pump();
    // Index 1 held 103, which the parent gives up.
    EXPECT_EQ(Commands(bar_), (std::vector{-1, 101, 102}));
    // Each of the two moves asks TBN_QUERYINSERT and reports a change. The refused removal stops
    // after its question, and the allowed one goes on to announce the deletion and the change.
    EXPECT_EQ(Heard(), (std::vector{Notice(TBN_QUERYINSERT), Notice(TBN_TOOLBARCHANGE), Notice(TBN_QUERYINSERT),
                                    Notice(TBN_TOOLBARCHANGE), Notice(TBN_QUERYDELETE), Notice(TBN_QUERYDELETE),
                                    Notice(TBN_DELETINGBUTTON), Notice(TBN_TOOLBARCHANGE)}));

    // Without the style a shifted press is an ordinary click.
    ClearLog();
    SetWindowLong(bar_, GWL_STYLE, GetWindowLong(bar_, GWL_STYLE) & ~static_cast<LONG>(CCS_ADJUSTABLE));
    backend_->KeyDown(VK_SHIFT);
    Click(bar_, Centre(1));
    backend_->KeyUp(VK_SHIFT);
    Pump();
    EXPECT_EQ(Heard(), (std::vector{Command(bar_, 101)}));
}

// The customise dialog, driven from its modal loop's idle time: the
// parent offers buttons 101 to 104 with their texts, refuses to let 102
// go and restores the three first buttons on reset.
class ToolBarCustomizeTest : public ToolBarTest {
protected:
    void SetUp() override {
        // The base has to run first, as it makes the parent that the bar and the handlers need.
        ToolBarTest::SetUp();
        MakeBar(CCS_ADJUSTABLE, {Button(0, 101), Separator(), Button(1, 102)});
        // The dialog's modal loop sends WM_ENTERIDLE to its owner when it has nothing to do, and
        // that is where the queued steps run.
        Handle(parent_, WM_ENTERIDLE, testsupport::IdleScript::OnEnterIdle);
        testsupport::IdleScript::Reset([] { SendMessage(GetActiveWindow(), WM_COMMAND, IDC_TBCUSTOMIZE_CLOSE, 0); });
        Handle(parent_, WM_NOTIFY, [this](HWND, UINT, WPARAM, LPARAM lParam) { return Answer(lParam); });
    }

    // Plays the program's part for the dialog. Codes it does not list get no answer and so their
    // default handling.
    std::optional<LRESULT> Answer(LPARAM lParam) {
        auto* record = reinterpret_cast<NMTOOLBAR*>(lParam);
        static const char* const kTexts[] = {"新建", "打开", "保存", "打印"};
        switch (record->hdr.code) {
        case TBN_INITCUSTOMIZE: return TBNRF_HIDEHELP;
        case TBN_QUERYINSERT: return TRUE;
        case TBN_QUERYDELETE: return record->tbButton.idCommand != 102;
        case TBN_GETBUTTONINFO:
            // Ends the offer after the fourth button and also keeps the index inside kTexts.
            if (record->iItem >= 4) return FALSE;
            record->tbButton = Button(record->iItem, 101 + record->iItem);
            std::strncpy(record->pszText, kTexts[record->iItem], static_cast<std::size_t>(record->cchText) - 1);
            return TRUE;
        case TBN_RESET: {
            // Deletes the first button until the message fails on an empty bar, since
            // TB_ADDBUTTONS only appends.
            while (SendMessage(bar_, TB_DELETEBUTTON, 0, 0)) {
            }
            TBBUTTON buttons[] = {Button(0, 101), Separator(), Button(1, 102)};
            SendMessage(bar_, TB_ADDBUTTONS, 3, reinterpret_cast<LPARAM>(buttons));
            return TRUE;
        }
        default: return std::nullopt;
        }
    }

    // While the modal loop runs the dialog is the active window, so this is meant for use inside a
    // queued step; after the dialog has closed it gives the parent.
    static HWND Dialog() { return GetActiveWindow(); }
    // Reads the rows from the list box each time, so a step sees the effect of what it has just
    // done.
    static std::vector<std::string> Rows(int list) {
        std::vector<std::string> rows;
        const auto count = static_cast<int>(SendDlgItemMessage(Dialog(), list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[64] = {};
            SendDlgItemMessage(Dialog(), list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            rows.emplace_back(text);
        }
        return rows;
    }
    // Clicks the middle of the row as a user would, so the dialog hears of the new selection. A
    // selection set by message would not notify it.
    void ClickRow(int list, int row) {
        const HWND box = GetDlgItem(Dialog(), list);
        RECT rect{};
        SendMessage(box, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
        Click(box, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }
    void ClickButton(int id) {
        const HWND button = GetDlgItem(Dialog(), id);
        RECT rect{};
        GetClientRect(button, &rect);
        Click(button, {rect.right / 2, rect.bottom / 2});
    }
    // Steps run in the order they are queued, and each must be queued before Customize opens the
    // dialog.
    static void Then(std::function<void()> step) { testsupport::IdleScript::Then(std::move(step)); }
    // Runs the dialog through the steps queued, then closes it.
    void Customize() {
        // The closing step goes in last. Without it the modal loop would keep running and
        // TB_CUSTOMIZE would not return.
        Then([] { SendMessage(Dialog(), WM_COMMAND, IDC_TBCUSTOMIZE_CLOSE, 0); });
        // Returns after the dialog has closed, so the queued steps may refer to the test's local
        // variables.
        SendMessage(bar_, TB_CUSTOMIZE, 0, 0);
        // Shows that every queued step was run and that the dialog did not close early.
        EXPECT_TRUE(testsupport::IdleScript::Done());
    }
};

TEST_F(ToolBarCustomizeTest, ListsShowTheOfferAndTheBarAndChangesNeedTheParentsConsent) {
    Then([&] {
        char caption[32] = {};
        GetWindowText(Dialog(), caption, sizeof caption);
        EXPECT_STREQ(caption, "自定义工具栏");
        EXPECT_EQ(GetParent(Dialog()), parent_);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(Dialog(), IDC_TBCUSTOMIZE_HELP)));
        // Buttons on the bar are not offered again.
        EXPECT_EQ(Rows(IDC_TBCUSTOMIZE_AVAILABLE), (std::vector<std::string>{"分隔符", "保存", "打印"}));
        // The bar's buttons were added without text, so their rows are empty; the separator's row
        // has a name of its own.
        EXPECT_EQ(Rows(IDC_TBCUSTOMIZE_BUTTONS), (std::vector<std::string>{"", "分隔符", ""}));
        // A row's item data is the command of its button, which tells the two empty rows apart.
        EXPECT_EQ(SendDlgItemMessage(Dialog(), IDC_TBCUSTOMIZE_BUTTONS, LB_GETITEMDATA, 2, 0), 102);
        // Added before the selected button of the bar.
        ClickRow(IDC_TBCUSTOMIZE_AVAILABLE, 2);
        ClickRow(IDC_TBCUSTOMIZE_BUTTONS, 1);
        ClickButton(IDC_TBCUSTOMIZE_ADD);
        // Row 2 of the offer is button 104 and row 1 of the bar is the separator, so 104 goes in
        // at index 1.
        EXPECT_EQ(Commands(bar_), (std::vector{101, 104, -1, 102}));
        // 104 is gone from the offer, while the separator stays because a bar may hold several.
        EXPECT_EQ(Rows(IDC_TBCUSTOMIZE_AVAILABLE), (std::vector<std::string>{"分隔符", "保存"}));
    });
    Then([&] {
        // Row 3 is button 102, which the parent refuses to give up, so the click on remove changes
        // nothing.
        ClickRow(IDC_TBCUSTOMIZE_BUTTONS, 3);
        ClickButton(IDC_TBCUSTOMIZE_REMOVE);
        EXPECT_EQ(Commands(bar_), (std::vector{101, 104, -1, 102}));
        // A double click on a row of the bar removes it.
        const HWND box = GetDlgItem(Dialog(), IDC_TBCUSTOMIZE_BUTTONS);
        RECT rect{};
        SendMessage(box, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect));
        DoubleClick(box, {rect.left + 5, rect.top + 2});
        EXPECT_EQ(Commands(bar_), (std::vector{104, -1, 102}));
        // 101 is back under its text, at its place in the parent's order and not at the end.
        EXPECT_EQ(Rows(IDC_TBCUSTOMIZE_AVAILABLE), (std::vector<std::string>{"分隔符", "新建", "保存"}));
        ClickRow(IDC_TBCUSTOMIZE_BUTTONS, 0);
        // The first row cannot move further up.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Dialog(), IDC_TBCUSTOMIZE_UP)));
        ClickButton(IDC_TBCUSTOMIZE_DOWN);
        // Moving down swaps 104 with the separator after it.
        EXPECT_EQ(Commands(bar_), (std::vector{-1, 104, 102}));
        ClickButton(IDC_TBCUSTOMIZE_RESET);
        // The parent's answer to TBN_RESET has emptied the bar and filled it with its first three
        // buttons.
        EXPECT_EQ(Commands(bar_), (std::vector{101, -1, 102}));
        // The separator and the two buttons not on the bar, 103 and 104.
        EXPECT_EQ(Rows(IDC_TBCUSTOMIZE_AVAILABLE).size(), 3U);
    });
    Customize();
    // Closing the dialog hands activation back to its owner.
    EXPECT_EQ(GetActiveWindow(), parent_);
    const std::vector<testsupport::Notification> heard = Heard();
    // Guards the reads of the first, second and last entry below.
    ASSERT_GE(heard.size(), 3U);
    EXPECT_EQ(heard.front(), Notice(TBN_BEGINADJUST));
    EXPECT_EQ(heard[1], Notice(TBN_INITCUSTOMIZE));
    EXPECT_EQ(heard.back(), Notice(TBN_ENDADJUST));
    // Three changes: adding 104, removing 101 by double click and moving 104 down. The refused
    // removal and the reset give none.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), Notice(TBN_TOOLBARCHANGE)), 3);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), Notice(TBN_RESET)), 1);
}

TEST_F(ToolBarCustomizeTest, TheParentOrTheModalHookMayEndTheDialogAtOnceAndADoubleClickOffTheButtonsOpensIt) {
    Handle(parent_, WM_NOTIFY, [](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        // This answer ends the customising before any step could run, so the test queues none.
        if (reinterpret_cast<const NMHDR*>(lParam)->code == TBN_INITCUSTOMIZE) return TBNRF_ENDCUSTOMIZE;
        return std::nullopt;
    });
    // The last button ends at 24 + 8 + 24 = 56, so this point lies on the empty part of the bar.
    DoubleClick(bar_, {Rect(2).right + 40, 5});
    // The beginning and the end are announced even though the dialog did not stay open.
    EXPECT_EQ(Heard(), (std::vector{Notice(TBN_BEGINADJUST), Notice(TBN_INITCUSTOMIZE), Notice(TBN_ENDADJUST)}));
    EXPECT_EQ(Commands(bar_), (std::vector{101, -1, 102}));

    // A test's modal hook may answer for the dialog: it is not made.
    ClearLog();
    std::optional<plat::ModalRequest> asked;
    // The hook holds for as long as this object lives, here to the end of the test. A returned
    // value stands for the dialog's result.
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        asked = request;
        return IDCANCEL;
    });
    SendMessage(bar_, TB_CUSTOMIZE, 0, 0);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->templateId, IDD_TBCUSTOMIZE);
    EXPECT_EQ(asked->owner, parent_);
    // No dialog is made, so TBN_INITCUSTOMIZE is missing between the two notices.
    EXPECT_EQ(Heard(), (std::vector{Notice(TBN_BEGINADJUST), Notice(TBN_ENDADJUST)}));
}

TEST_F(ToolBarCustomizeTest, AParentThatNeverStopsOfferingStillLetsTheDialogOpenAndTheBarRestore) {
    Handle(parent_, WM_NOTIFY, [](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        auto* record = reinterpret_cast<NMTOOLBAR*>(lParam);
        if (record->hdr.code != TBN_GETBUTTONINFO) return std::nullopt;
        // Every index gets the same button and no index gets FALSE, so the end of the offer has to
        // come from the bar's side.
        record->tbButton = Button(3, 104);
        return TRUE;
    });
    // The same button offered again and again shows once.
    Then([&] { EXPECT_EQ(Rows(IDC_TBCUSTOMIZE_AVAILABLE).size(), 2U); });
    // The two rows expected in the offer are the separator and the single 104.
    Customize();
    TBSAVEPARAMS params{HKEY_CURRENT_USER, "Software\\Test\\Offer", "ToolBars-0"};
    // Saves 101, a separator and 102. The parent gives no answer to the notices of saving, so the
    // block holds just the buttons.
    ASSERT_TRUE(SendMessage(bar_, TB_SAVERESTORE, TRUE, reinterpret_cast<LPARAM>(&params)));
    SendMessage(bar_, TB_DELETEBUTTON, 0, 0);
    // The restore succeeds as a whole although 101 cannot be supplied: separators and buttons
    // still on the bar do not depend on the offer.
    ASSERT_TRUE(SendMessage(bar_, TB_SAVERESTORE, FALSE, reinterpret_cast<LPARAM>(&params)));
    // The missing button is not among the offer: it stays out.
    EXPECT_EQ(Commands(bar_), (std::vector{-1, 102}));
}

// A program may put a window of its own on the dialog while it is made
// (a creation hook): it measures and draws the rows of both lists.
struct CustomizeSubclass {
    // The hook and the window procedure are plain functions with no object of their own, so they
    // find the living instance here. That allows one instance at a time.
    static CustomizeSubclass*& Current() {
        static CustomizeSubclass* current = nullptr;
        return current;
    }
    static LRESULT Hook(int code, WPARAM wParam, LPARAM lParam) {
        CustomizeSubclass* self = Current();
        // The first window made after the hook is set is taken for the dialog. Its controls come
        // later and are passed over, because dialog is filled by then.
        if (code == HCBT_CREATEWND && self && !self->dialog) {
            self->dialog = HWND(static_cast<DWORD>(wParam));
            // Putting the procedure in at creation is early enough to catch WM_MEASUREITEM, which
            // the lists send while they are being made.
            self->old = reinterpret_cast<WNDPROC>(
                SetWindowLongPtr(self->dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CustomizeSubclass::Proc)));
        }
        return CallNextHookEx(HHOOK(), code, wParam, lParam);
    }
    // Answers the measuring and drawing of rows itself and leaves all other messages to the
    // dialog's former procedure. It uses the instance without a check, so the instance must live
    // longer than the dialog.
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        CustomizeSubclass* self = Current();
        if (message == WM_MEASUREITEM) {
            // A height chosen by the test, so that the item height read later proves this answer
            // was used.
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 30;
            return TRUE;
        }
        if (message == WM_DRAWITEM) {
            // The control id tells which of the two lists asked for the row.
            self->drawn.push_back(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->CtlID);
            return TRUE;
        }
        return CallWindowProc(self->old, hwnd, message, wParam, lParam);
    }

    CustomizeSubclass() {
        // The instance is made known before the hook is set, so the hook finds it on its first
        // call.
        Current() = this;
        // Limited to the current thread, which is the one that makes the dialog.
        hook = SetWindowsHookEx(WH_CBT, &CustomizeSubclass::Hook, HINSTANCE(), GetCurrentThreadId());
    }
    ~CustomizeSubclass() {
        // The hook goes first, so it cannot run once the instance has been withdrawn.
        UnhookWindowsHookEx(hook);
        Current() = nullptr;
    }

    HHOOK hook;
    HWND dialog;
    WNDPROC old = nullptr;
    std::vector<UINT> drawn;
};

TEST_F(ToolBarCustomizeTest, AWindowPutOnTheDialogWhileItIsMadeMeasuresAndDrawsTheRows) {
    // Made after SetUp, so the parent window and the bar already exist and the next window created
    // is the dialog. It lives until Customize has returned.
    CustomizeSubclass subclass;
    Then([&] {
        EXPECT_EQ(Dialog(), subclass.dialog);
        for (const int list : {IDC_TBCUSTOMIZE_AVAILABLE, IDC_TBCUSTOMIZE_BUTTONS}) {
            EXPECT_EQ(SendDlgItemMessage(Dialog(), list, LB_GETITEMHEIGHT, 0, 0), 30) << list;
            // Painting a list makes it ask for each of its visible rows to be drawn.
            PaintRecorded(GetDlgItem(Dialog(), list));
        }
        // Three rows in each list: the separator, 103 and 104 on offer, and 101, the separator and
        // 102 on the bar.
        EXPECT_EQ(std::count(subclass.drawn.begin(), subclass.drawn.end(), UINT{IDC_TBCUSTOMIZE_AVAILABLE}), 3);
        EXPECT_EQ(std::count(subclass.drawn.begin(), subclass.drawn.end(), UINT{IDC_TBCUSTOMIZE_BUTTONS}), 3);
    });
    Customize();
}

}  // namespace
}  // namespace controlstest
