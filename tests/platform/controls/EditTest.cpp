#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/EditConstants.h"
#include "platform/controls/detail/EditText.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/CaretApi.h"
#include "platform/win/ClipboardApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

using plat::detail::EditText;

TEST(EditTextTest, MovesStepOverDoubleByteCharacters) {
    EditText text;
    text.Assign("a中 bc文");  // a, 中 (2 bytes), space, b, c, 文 (2 bytes): 8 bytes
    EXPECT_EQ(text.Next(0), 1u);
    EXPECT_EQ(text.Next(1), 3u);
    EXPECT_EQ(text.Previous(3), 1u);
    EXPECT_EQ(text.Boundary(2), 1u);
    EXPECT_EQ(text.Next(8), 8u);
    text.Select(2, 7);  // both ends fall back to boundaries
    EXPECT_EQ(text.Anchor(), 1u);
    EXPECT_EQ(text.Caret(), 6u);
    // Words: a double-byte character is one; blanks go with the word before.
    EXPECT_EQ(text.WordAfter(0), 1u);
    EXPECT_EQ(text.WordAfter(1), 4u);
    EXPECT_EQ(text.WordBefore(8), 6u);
    EXPECT_EQ(text.WordBefore(6), 4u);
    EXPECT_EQ(text.WordAt(5), (std::pair<std::size_t, std::size_t>{4, 6}));
}

TEST(EditTextTest, TheLimitCutsAtACharacterBoundary) {
    struct Case {
        std::size_t limit;
        const char* before;
        std::size_t selectFrom, selectTo;
        const char* insert;
        const char* after;
        bool cut;
    };
    const Case cases[] = {
        {5, "ab", 2, 2, "中文", "ab中", true},       // 4 bytes fit only 3: the second character goes whole
        {4, "ab", 2, 2, "中文", "ab中", true},
        {6, "ab", 2, 2, "中文", "ab中文", false},
        {4, "abcd", 1, 3, "中文", "a中d", true},    // the selection's bytes make room
        {3, "abc", 3, 3, "x", "abc", true},         // nothing fits: nothing changes
    };
    for (const Case& c : cases) {
        EditText text;
        text.Assign(c.before);
        text.SetLimit(c.limit);
        text.Select(c.selectFrom, c.selectTo);
        const EditText::Change change = text.Replace(c.insert, true);
        EXPECT_EQ(text.Text(), c.after) << c.limit << " " << c.before;
        EXPECT_EQ(change.cut, c.cut) << c.limit << " " << c.before;
    }
}

TEST(EditTextTest, TypingIsOneStepOfUndoAndUndoingTwiceRedoes) {
    EditText text;
    text.Assign("x");
    text.Select(1, 1);
    for (const char* typed : {"a", "b", "中"}) text.Replace(typed, true, true);
    EXPECT_EQ(text.Text(), "xab中");
    ASSERT_TRUE(text.Undo());
    EXPECT_EQ(text.Text(), "x");
    ASSERT_TRUE(text.Undo());
    EXPECT_EQ(text.Text(), "xab中");
    EXPECT_EQ(text.SelectionStart(), 1u);  // what came back is selected
    EXPECT_EQ(text.SelectionEnd(), 5u);
    // A paste is a step of its own.
    text.Select(5, 5);
    text.Replace("yz", true);
    text.Undo();
    EXPECT_EQ(text.Text(), "xab中");
}

constexpr int kEditId = 11;

// An edit of a recording window, in 宋体 12 pixels (ASCII 6 pixels wide,
// Chinese 12, lines 12 high).
class EditTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        font_ = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
        Pump();
    }
    void TearDown() override {
        UiTest::TearDown();
        DeleteObject(font_);
    }

    HWND MakeEdit(DWORD style, RECT rect = {10, 10, 110, 30}, LPCSTR text = "") {
        const HWND edit = MakeControl(WC_EDIT, text, style, rect, parent_, kEditId);
        SendMessage(edit, WM_SETFONT, font_.value, TRUE);
        SetFocus(edit);
        Pump();
        ClearLog();
        return edit;
    }

    static std::string Text(HWND edit) {
        std::string text(static_cast<std::size_t>(GetWindowTextLength(edit)) + 1, '\0');
        text.resize(static_cast<std::size_t>(GetWindowText(edit, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    static std::pair<DWORD, DWORD> Selection(HWND edit) {
        DWORD start = 0, end = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const auto& notification : Notifications(parent_)) codes.push_back(notification.code);
        return codes;
    }

    void Chord(int modifier, int vk) {
        backend_->KeyDown(modifier);
        PressKey(vk);
        backend_->KeyUp(modifier);
        Pump();
    }

    HWND parent_;
    HFONT font_;
};

// Each character typed tells the parent EN_UPDATE then EN_CHANGE, with the
// new text already in place; a double-byte character comes as two
// WM_CHARs and goes in once.
TEST_F(EditTest, TypedTextGoesInWholeCharactersWithNotificationsInOrder) {
    const HWND edit = MakeEdit(ES_AUTOHSCROLL);
    std::vector<std::string> seen;
    Handle(parent_, WM_COMMAND, [&](HWND, UINT, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (HIWORD(wParam) == EN_UPDATE) seen.push_back(Text(edit));
        return 0;
    });
    Type("中a");
    EXPECT_EQ(Text(edit), "中a");
    EXPECT_EQ(Codes(), (std::vector<UINT>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(seen, (std::vector<std::string>{"中", "中a"}));

    // A program injecting the bytes one by one gets the same.
    SendMessage(edit, WM_CHAR, 0xCE, 0);
    SendMessage(edit, WM_CHAR, 0xC4, 0);
    EXPECT_EQ(Text(edit), "中a文");
    // A lead byte followed by no trail byte is dropped.
    SendMessage(edit, WM_CHAR, 0xCE, 0);
    SendMessage(edit, WM_CHAR, '1', 0);
    EXPECT_EQ(Text(edit), "中a文1");
}

TEST_F(EditTest, TheCaretAndTheSelectionMoveByWholeCharacters) {
    const HWND edit = MakeEdit(ES_AUTOHSCROLL);
    Type("ab中文");
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{6, 6}));
    PressKey(VK_LEFT);
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{4, 4}));
    backend_->KeyDown(VK_SHIFT);
    PressKey(VK_LEFT);
    PressKey(VK_LEFT);
    backend_->KeyUp(VK_SHIFT);
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{1, 4}));
    PressKey(VK_END);
    PressKey(VK_BACK);
    EXPECT_EQ(Text(edit), "ab中");
    Chord(VK_CONTROL, VK_LEFT);
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{2, 2}));
    PressKey(VK_DELETE);
    EXPECT_EQ(Text(edit), "ab");
    PressKey(VK_HOME);
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{0, 0}));
    // EM_SETSEL lands on boundaries too; -1 as the end is the end.
    Type("中");
    SendMessage(edit, EM_SETSEL, 1, -1);
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{0, 4}));
}

// An insertion longer than the limit is cut at a character boundary and
// the parent told EN_MAXTEXT before the change.
TEST_F(EditTest, TheLimitCutsTypingAndPastingWithEnMaxText) {
    const HWND edit = MakeEdit(ES_AUTOHSCROLL);
    SendMessage(edit, EM_LIMITTEXT, 5, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 5);
    Type("中文中");
    EXPECT_EQ(Text(edit), "中文");
    EXPECT_EQ(Codes(), (std::vector<UINT>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));
    ClearLog();
    SendMessage(edit, EM_SETSEL, 2, 4);
    SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("abc"));
    EXPECT_EQ(Text(edit), "中abc");
    EXPECT_EQ(Codes(), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
    // Text set by the program is not limited.
    SetWindowText(edit, "0123456789");
    EXPECT_EQ(Text(edit), "0123456789");
}

TEST_F(EditTest, CutCopyPasteAndUndoGoThroughTheClipboard) {
    const HWND edit = MakeEdit(ES_AUTOHSCROLL);
    Type("行情");
    Chord(VK_CONTROL, 'A');
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{0, 4}));
    Chord(VK_CONTROL, 'C');
    PressKey(VK_END);
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(Text(edit), "行情行情");
    Chord(VK_CONTROL, 'Z');
    EXPECT_EQ(Text(edit), "行情");
    SendMessage(edit, EM_SETSEL, 0, 2);
    Chord(VK_CONTROL, 'X');
    EXPECT_EQ(Text(edit), "情");
    ASSERT_TRUE(OpenClipboard(HWND()));
    const auto* copied = static_cast<const char*>(GlobalLock(HGLOBAL(GetClipboardData(CF_TEXT).value)));
    ASSERT_NE(copied, nullptr);
    EXPECT_STREQ(copied, "行");
    GlobalUnlock(HGLOBAL(GetClipboardData(CF_TEXT).value));
    CloseClipboard();
    EXPECT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0));
    SendMessage(edit, WM_UNDO, 0, 0);
    EXPECT_EQ(Text(edit), "行情");

    // A password edit shows stars and lets nothing out.
    const HWND secret = MakeEdit(ES_PASSWORD | ES_AUTOHSCROLL, {10, 40, 110, 60});
    Type("密码");
    EXPECT_EQ(SendMessage(secret, EM_GETPASSWORDCHAR, 0, 0), '*');
    SendMessage(secret, EM_SETSEL, 0, -1);
    SendMessage(secret, WM_COPY, 0, 0);
    ASSERT_TRUE(OpenClipboard(HWND()));
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(HGLOBAL(GetClipboardData(CF_TEXT).value))), "行");
    GlobalUnlock(HGLOBAL(GetClipboardData(CF_TEXT).value));
    CloseClipboard();
    const auto texts = PaintRecorded(secret)->RecordsOf(plat::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "**");
}

TEST_F(EditTest, StylesFilterWhatIsTyped) {
    struct Case {
        DWORD style;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {ES_UPPERCASE, "ab中c", "AB中C"},
        {ES_LOWERCASE, "AB中C", "ab中c"},
        {ES_NUMBER, "1a2中3", "123"},
        {ES_READONLY, "abc", ""},
    };
    for (const Case& c : cases) {
        const HWND edit = MakeEdit(c.style | ES_AUTOHSCROLL);
        Type(c.typed);
        EXPECT_EQ(Text(edit), c.kept) << c.style;
        DestroyWindow(edit);
    }
    // A trail byte that looks like a letter is never folded: 中 is D6 D0, 亍 is D8 A1, 丶 is D8 BC...
    const HWND edit = MakeEdit(ES_UPPERCASE | ES_AUTOHSCROLL);
    SendMessage(edit, WM_CHAR, 0x81, 0);
    SendMessage(edit, WM_CHAR, 'a', 0);  // a double-byte character with trail byte 'a'
    EXPECT_EQ(Text(edit), "\x81" "a");
}

// The parent's colours: the edit colour, the static one when read-only.
TEST_F(EditTest, ReadOnlyAndDisabledEditsTakeTheirColours) {
    const HWND edit = MakeEdit(ES_AUTOHSCROLL, {10, 10, 110, 30}, "abc");
    Pump();
    ClearLog();
    PaintRecorded(edit);
    EXPECT_EQ(Messages(parent_, {WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC}), (std::vector<UINT>{WM_CTLCOLOREDIT}));
    SendMessage(edit, EM_SETREADONLY, TRUE, 0);
    ClearLog();
    PaintRecorded(edit);
    EXPECT_EQ(Messages(parent_, {WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC}), (std::vector<UINT>{WM_CTLCOLORSTATIC}));
    EnableWindow(edit, FALSE);
    const auto texts = PaintRecorded(edit)->RecordsOf(plat::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].color, plat::LookPainter::DisabledTextColor());
}

// Read-only keeps the user from changing the text, not the program.
TEST_F(EditTest, ReadOnlyRefusesTypingButNotReplacingBySelection) {
    const HWND edit = MakeEdit(ES_AUTOHSCROLL | ES_READONLY, {10, 10, 110, 30}, "ab");
    SendMessage(edit, EM_SETSEL, 2, 2);
    Type("x");
    PressKey(VK_BACK);
    EXPECT_EQ(Text(edit), "ab");
    SendMessage(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("cd"));
    EXPECT_EQ(Text(edit), "abcd");
    EXPECT_EQ(Codes(), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
}

// Single-line edits tell of text set by the program, multi-line ones do
// not; neither does for EM_SETSEL.
TEST_F(EditTest, SetTextNotifiesOnlySingleLineEdits) {
    const HWND single = MakeEdit(ES_AUTOHSCROLL);
    const HWND multi = MakeEdit(ES_MULTILINE, {10, 40, 110, 100});
    SetWindowText(single, "abc");
    SendMessage(single, EM_SETSEL, 0, 1);
    SetWindowText(multi, "abc");
    const auto notifications = Notifications(parent_);
    ASSERT_EQ(notifications.size(), 2u);
    EXPECT_EQ(notifications[0], (testsupport::Notification{single, kEditId, EN_UPDATE}));
    EXPECT_EQ(notifications[1], (testsupport::Notification{single, kEditId, EN_CHANGE}));
    EXPECT_EQ(Selection(multi), (std::pair<DWORD, DWORD>{0, 0}));
    EXPECT_FALSE(SendMessage(multi, EM_GETMODIFY, 0, 0));
}

// 宋体 12: "中文" is 24 pixels; the edit's format is 98 pixels wide.
TEST_F(EditTest, AMultiLineEditBreaksAndWrapsLinesAndAnswersLineQueries) {
    const HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL, {10, 10, 110, 110});
    Type("ab");
    PressKey(VK_RETURN);
    Type("一二三四五六七八九十");  // 120 pixels: wraps after the eighth
    EXPECT_EQ(Text(edit), "ab\r\n一二三四五六七八九十");
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 1, 0), 4);
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 2, 0), 20);
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 3, 0), -1);
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 4, 0), 16);
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 21, 0), 2);
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, -1, 0), 2);
    char line[16] = {};
    const WORD size = 7;  // cut before half a character
    std::memcpy(line, &size, sizeof size);
    EXPECT_EQ(SendMessage(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 6);
    EXPECT_EQ(std::string(line, 6), "一二三");
    // Up and Down keep to the column.
    PressKey(VK_UP);
    EXPECT_EQ(Selection(edit).first, 8u);  // after 二, under the caret after 十
    PressKey(VK_UP);
    EXPECT_EQ(Selection(edit).first, 2u);  // the end of "ab"
    const LRESULT pos = SendMessage(edit, EM_POSFROMCHAR, 4, 0);
    EXPECT_EQ(pos, MAKELONG(1, 12));
    EXPECT_EQ(SendMessage(edit, EM_CHARFROMPOS, 0, MAKELPARAM(1 + 12 + 5, 12 + 3)), MAKELONG(6, 1));
}

TEST_F(EditTest, ViewsScrollToTheCaretAndWithoutAutoScrollingRoomIsRefused) {
    // 30 lines in a view of 5 (60 pixels): the view follows the caret and the scroll bar shows it.
    const HWND lines = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, {10, 10, 110, 70});
    std::string text;
    for (int i = 0; i < 30; ++i) text += std::to_string(i) + "\r\n";
    SendMessage(lines, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    EXPECT_EQ(SendMessage(lines, EM_GETFIRSTVISIBLELINE, 0, 0), 26);
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(lines, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 30);
    EXPECT_EQ(info.nPage, 5u);
    EXPECT_EQ(info.nPos, 26);
    SendMessage(lines, EM_LINESCROLL, 0, -10);
    EXPECT_EQ(SendMessage(lines, EM_GETFIRSTVISIBLELINE, 0, 0), 16);
    SendMessage(lines, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(SendMessage(lines, EM_GETFIRSTVISIBLELINE, 0, 0), 11);
    SendMessage(lines, EM_SCROLLCARET, 0, 0);
    EXPECT_EQ(SendMessage(lines, EM_GETFIRSTVISIBLELINE, 0, 0), 26);

    // A single line scrolls sideways with ES_AUTOHSCROLL...
    const HWND wide = MakeEdit(ES_AUTOHSCROLL, {10, 80, 70, 100});
    Type("一二三四五六七八");
    EXPECT_EQ(Text(wide), "一二三四五六七八");
    EXPECT_LT(static_cast<short>(LOWORD(SendMessage(wide, EM_POSFROMCHAR, 0, 0))), 0);
    // ...and without it refuses what does not fit.
    const HWND narrow = MakeEdit(0, {10, 110, 70, 130});
    Type("一二三四五六七八");
    EXPECT_EQ(Text(narrow), "一二三四");
    EXPECT_EQ(Codes().back(), EN_MAXTEXT);
}

TEST_F(EditTest, TheMouseSetsTheCaretSelectsAndPicksWords) {
    const HWND edit = MakeEdit(ES_AUTOHSCROLL, {10, 10, 210, 30}, "quote 行情 data");
    // Text starts at x 1; characters are 6 pixels (ASCII) and 12 (Chinese).
    Click(edit, {1 + 6 * 6 + 7, 10});  // past the middle of 行
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{8, 8}));
    Drag(edit, {1 + 2 * 6, 10}, {1 + 6 * 6 + 24 + 1, 10});
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{2, 10}));
    EXPECT_EQ(GetCapture(), HWND());
    DoubleClick(edit, {1 + 36 + 24 + 6 + 8, 10});  // inside "data"
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{11, 15}));
}

TEST_F(EditTest, TheSelectionAndTheInputMethodsTextArePainted) {
    const HWND edit = MakeEdit(ES_AUTOHSCROLL, {10, 10, 210, 30}, "ab行情");
    SendMessage(edit, EM_SETSEL, 2, 4);
    auto dc = PaintRecorded(edit);
    auto texts = dc->RecordsOf(plat::DrawOp::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].text, "行");
    EXPECT_EQ(texts[1].color, plat::LookPainter::SelectionTextColor());
    EXPECT_EQ(dc->GetPixel(1 + 12 + 1, texts[1].rect.top), GetSysColor(COLOR_HIGHLIGHT));
    // Unfocused, the selection is not shown.
    SetFocus(parent_);
    EXPECT_EQ(PaintRecorded(edit)->RecordsOf(plat::DrawOp::Text).size(), 1u);

    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 2, 2);
    backend_->Compose("hang");
    Pump();
    POINT caret;
    GetCaretPos(&caret);
    EXPECT_EQ(caret.x, 1 + 12 + 24);
    dc = PaintRecorded(edit);
    texts = dc->RecordsOf(plat::DrawOp::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, "hang");
    EXPECT_EQ(texts.back().rect.left, 1 + 12);
    EXPECT_EQ(dc->GetPixel(1 + 12 + 3, texts.back().rect.top + 11), GetSysColor(COLOR_WINDOWTEXT));  // underlined
    backend_->Compose("");
    Type("行");
    EXPECT_EQ(Text(edit), "ab行行情");
    EXPECT_EQ(PaintRecorded(edit)->RecordsOf(plat::DrawOp::Text).size(), 1u);
}

// What a dialog may take from a multi-line edit: Tab, Escape and Enter
// (unless ES_WANTRETURN).
TEST_F(EditTest, DialogCodesLeaveTheDialogsKeysToTheDialog) {
    const LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    struct Case {
        DWORD style;
        WPARAM key;
        LRESULT code;
    };
    const Case cases[] = {
        {ES_AUTOHSCROLL, VK_RETURN, base},
        {ES_MULTILINE, 'A', base | DLGC_WANTALLKEYS},
        {ES_MULTILINE, VK_TAB, base},
        {ES_MULTILINE, VK_ESCAPE, base},
        {ES_MULTILINE, VK_RETURN, base},
        {ES_MULTILINE | ES_WANTRETURN, VK_RETURN, base | DLGC_WANTALLKEYS},
    };
    for (const Case& c : cases) {
        const HWND edit = MakeEdit(c.style);
        MSG msg;
        msg.hwnd = edit;
        msg.message = WM_KEYDOWN;
        msg.wParam = c.key;
        EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, c.key, reinterpret_cast<LPARAM>(&msg)), c.code)
            << c.style << " " << c.key;
        DestroyWindow(edit);
    }
}

}  // namespace
}  // namespace controlstest
