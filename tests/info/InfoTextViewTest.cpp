/*
 * Exercises a read-only rich text view: its colours, stored margins, incoming answers, timed
 * scrolling, menu, keys, printing and place inside split and page views. A view is created inside
 * a parent window, given text by ShowText or by a hand-built communication event, and then driven
 * by window messages. Results are read back from the control, the profile, the log of messages,
 * the frame's list of handed-on input or a recording device context. Time moves when a test
 * advances the clock. Option values and the character format are shared beyond a single view, so
 * tests set the values they depend on. A second fixture puts a page view around the text for
 * commands that need one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/InfoPacketLayout.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "frame/CKxChildFrame.h"
#include "info/CInfoTextCtrl.h"
#include "info/CMemoInfoDataBrowseDlg.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFindReplaceDialog.h"
#include "platform/afx/CPrintInfo.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/MenuStructs.h"
#include "platform/base/CRect.h"
#include "platform/controls/EditConstants.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileApi.h"
#include "platform/win/ClipboardApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/PageEntry.h"
#include "shell/PageTypeApi.h"
#include "tests/info/HtmlPageFixture.h"
#include "views/CKxSplitViewBase.h"
#include "views/CViewCutPage.h"
#include "widgets/CMemoBrowseDialogBase.h"
#include "widgets/CZelBaseDialog.h"

namespace {

// A COLORREF holds blue, green and red from the high byte down, so 0x00FFFF below is full red and
// green without blue, which is yellow on this black.
constexpr COLORREF kInfoBack = 0x000000;
constexpr COLORREF kInfoFore = 0x00FFFF;

class InfoTextViewTest : public infotest::HtmlPageTest {
protected:
    // The local static makes the registration run once per process. The derived fixture inherits
    // this function and gtest calls it for that suite too, so a plain call would register the
    // items again.
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }

    void SetUp() override {
        HtmlPageTest::SetUp();
        // The margin and colour tests write to this profile through app_ and expect the view to
        // read from it.
        app_->SetProfileName("C:\\JolenStar\\JolenStar.ini");
        parent_ = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
    }

    // A text view filling a window of the parent.
    CInfoTextCtrl* MakeView(HWND parent, RECT rect = {0, 0, 300, 120}) {
        auto* view = new CInfoTextCtrl;
        if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, CWnd::FromHandle(parent), 256)) return nullptr;
        return view;
    }

    static std::string Text(CInfoTextCtrl* view) {
        CString text;
        view->GetWindowText(text);
        return text.str();
    }

    // Each line ends with a line break, so the control has one empty line after the last numbered
    // one. LongText(2) gives 第0行 and 第1行, each followed by a break.
    static std::string LongText(int lines) {
        std::string text;
        for (int i = 0; i < lines; ++i) text += "第" + std::to_string(i) + "行\r\n";
        return text;
    }

    static CHARFORMAT DefaultFormat(CInfoTextCtrl* view) {
        CHARFORMAT format;
        view->GetRichEditCtrl().GetDefaultCharFormat(format);
        return format;
    }

    // The menu item states while the text's menu shows; no command chosen.
    std::vector<UINT> MenuStates(CInfoTextCtrl* view, std::initializer_list<UINT> ids) {
        std::vector<UINT> states;
        // The hook answers for as long as this object lives. Zero means that no command was
        // chosen, and nullopt leaves other kinds of modal request unanswered here.
        plat::ModalHook::Scope answer([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
            // The states are taken inside the hook because the menu exists while it is being
            // shown. The mask drops other state bits, so 0 means the item can be used.
            for (const UINT id : ids) states.push_back(GetMenuState(request.menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
            return 0;
        });
        view->GetContextMenu(0, nullptr);
        return states;
    }

    HWND parent_;
};

// A dialog around a page; as the embedded browser it answers 0x40A with
// its template id.
class ClosingDialog : public CZelBaseDialog {
public:
    explicit ClosingDialog(bool embedded) : CZelBaseDialog(103, nullptr), embedded_(embedded) {}
    int closed = 0;

protected:
    // Counts the cancel and does not call the base hook; the test destroys the dialog itself.
    void OnCancelHook() override { ++closed; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == 0x40A && embedded_) return 30872;
        return CZelBaseDialog::WindowProc(message, wParam, lParam);
    }

private:
    bool embedded_;
};

// The top-level window of the class, if one is open.
template <class Window>
Window* TopLevelOf() {
    // Stays null when no window matches. The callback has no captures, as EnumWindows takes a
    // plain function, so the address of this variable travels through the LPARAM.
    Window* found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM result) -> BOOL {
            // FromHandlePermanent gives null for a window without a lasting object, and the cast
            // of null is null, so such windows are passed over. Returning FALSE at the first match
            // ends the enumeration.
            auto* match = dynamic_cast<Window*>(CWnd::FromHandlePermanent(window));
            if (match) *reinterpret_cast<Window**>(result) = match;
            return match == nullptr;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// An answer of the information side: header, item block, data length, data.
std::vector<BYTE> InfoAnswer(WORD type, DWORD key, const std::string& data, BYTE sequence, DWORD declared) {
    RequestHeader header;
    header.type = type;
    header.requestIndex = sequence;
    header.key = key;
    PacketWriter packet(header);
    // The declared length is separate from the size of the data, so a test can announce more bytes
    // than the packet carries.
    packet.Put(infolayout::kAnswerDataLength, declared);
    packet.Bytes(infolayout::kAnswerData, data);
    return std::vector<BYTE>(packet.Data().begin(), packet.Data().end());
}

void SendAnswer(CInfoTextCtrl* view, const std::vector<BYTE>& packet, ULONG_PTR state = CommEvent::kComplete) {
    CommEvent event;
    event.eventCode = CommEvent::kAnswerData;
    event.state = state;
    // Both lengths are set to the full packet size, so an incomplete answer is expressed by the
    // state alone.
    event.totalLength = static_cast<LONG>(packet.size());
    event.receivedLength = event.totalLength;
    event.packet = packet.data();
    // The event and the packet are borrowed by pointer. SendMessage returns after the view has
    // handled them; a posted message would arrive when the local event is already gone.
    view->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
}

TEST_F(InfoTextViewTest, CreationMakesAReadOnlyBorderedTextInTheInformationColours) {
    auto* view = MakeView(parent_);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetStyle() & ES_READONLY);
    EXPECT_TRUE(view->GetStyle() & ES_SELECTIONBAR);
    EXPECT_TRUE(view->GetStyle() & WS_BORDER);
    EXPECT_EQ(view->GetExStyle(), WS_EX_CLIENTEDGE);
    EXPECT_EQ(DefaultFormat(view).crTextColor, kInfoFore);
    // EM_SETBKGNDCOLOR returns the previous colour, so the background is read by replacing it.
    EXPECT_EQ(view->SendMessage(EM_SETBKGNDCOLOR, 0, 0x123456), static_cast<LRESULT>(kInfoBack));

    // A selection is asked for before the text is set, so that the zeros below show where ShowText
    // itself leaves the caret.
    view->GetRichEditCtrl().SetSel(2, 4);
    view->ShowText("第一行\r\n第二行");
    EXPECT_EQ(Text(view), "第一行\r\n第二行");
    long start = -1, end = -1;
    view->GetRichEditCtrl().GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);

    // Typing does not change the text: characters go to the page frame.
    view->SetFocus();
    Type("ab");
    EXPECT_EQ(Text(view), "第一行\r\n第二行");
    EXPECT_EQ(frame_->handed, (std::vector<std::string>{"char 97", "char 98"}));

    view->SendMessage(CInfoTextCtrl::kPageMessage, CInfoTextCtrl::kClearText, 0);
    EXPECT_EQ(Text(view), "");
    // A name without a page view to show it in is not taken.
    EXPECT_EQ(view->SendMessage(CInfoTextCtrl::kPageMessage, 0, reinterpret_cast<LPARAM>("浦发银行")), 0);
}

TEST_F(InfoTextViewTest, ShowTextBeforeTheWindowExistsDoesNothing) {
    // Create is not called, so ShowText has to cope with a view that has no window handle.
    CInfoTextCtrl view;
    view.ShowText("text");
    EXPECT_FALSE(view.GetSafeHwnd());
}

// The constructor loads the margins and the destructor saves them. A stored value counts when it
// has the 16 bytes of a RECT, four LONGs of 4 bytes; with 12 bytes the defaults are used whole,
// not mixed with the three values present.
TEST_F(InfoTextViewTest, PageMarginsComeFromTheProfileAndGoBackToIt) {
    struct Case {
        const char* name;
        std::vector<BYTE> stored;
        RECT expected;
    };
    const RECT defaults{612, 1440, 1179, 1440};
    std::vector<BYTE> sixteen(16), twelve(12);
    const LONG values[4] = {100, 200, 300, 400};
    std::memcpy(sixteen.data(), values, 16);
    std::memcpy(twelve.data(), values, 12);
    const Case cases[] = {
        {"missing", {}, defaults},
        {"twelve bytes", twelve, defaults},
        {"sixteen bytes", sixteen, {100, 200, 300, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The view of the previous pass saved its margins when it was destroyed, so the key is
        // deleted before the next case sets its own.
        app_->WriteProfileString(CInfoTextCtrl::kMarginSection, CInfoTextCtrl::kMarginKey, nullptr);
        if (!c.stored.empty()) {
            app_->WriteProfileBinary(CInfoTextCtrl::kMarginSection, CInfoTextCtrl::kMarginKey,
                                     const_cast<BYTE*>(c.stored.data()), static_cast<UINT>(c.stored.size()));
        }
        {
            // The inner block ends the view's life before the profile is read back, since the
            // saving happens in the destructor.
            CInfoTextCtrl view;
            EXPECT_EQ(CRect(view.m_rectMargin), CRect(c.expected));
            // The change makes the saved value differ from the loaded one: 612 must come back as
            // 613, and 100 as 101.
            view.m_rectMargin.left += 1;
        }
        BYTE* saved = nullptr;
        UINT size = 0;
        ASSERT_TRUE(app_->GetProfileBinary(CInfoTextCtrl::kMarginSection, CInfoTextCtrl::kMarginKey, &saved, &size));
        ASSERT_EQ(size, 16u);
        RECT written;
        std::memcpy(&written, saved, 16);
        // GetProfileBinary allocates the buffer and the caller owns it.
        delete[] saved;
        EXPECT_EQ(written.left, c.expected.left + 1);
        EXPECT_EQ(written.bottom, c.expected.bottom);
    }
}

TEST_F(InfoTextViewTest, AnF10PageFrameTakesItsColoursFromTheSystemSection) {
    app_->WriteProfileString("system", "F10前景颜色", "255,0,0");
    app_->WriteProfileString("system", "F10背景颜色", "");
    // Outside an F10 page frame the profile is not read.
    auto* plain = MakeView(parent_);
    EXPECT_EQ(DefaultFormat(plain).crTextColor, kInfoFore);

    auto* frame = new CKxChildFrame;
    PageEntry entry;
    entry.pageType = kPageTypeInfo;
    // The page type is set before the view is created inside the frame, because the colours are
    // expected to be right straight after creation.
    frame->SetPageEntry(entry);
    ASSERT_TRUE(frame->Create(nullptr, "F10", WS_CHILD | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), main_));
    auto* view = MakeView(frame->m_hWnd);
    ASSERT_NE(view, nullptr);

    EXPECT_EQ(DefaultFormat(view).crTextColor, RGB(255, 0, 0));
    // This probe sets black where black is already expected, so it reads the background without
    // changing it.
    EXPECT_EQ(view->SendMessage(EM_SETBKGNDCOLOR, 0, 0), static_cast<LRESULT>(kInfoBack));

    // Print colours, then the screen colours again.
    view->ApplyForeColor(1);
    // The argument 1 selects the print colours, black text on white. They replace the colours in
    // the control until ApplyColors sets the screen colours again.
    view->ApplyBackColor(1);
    EXPECT_EQ(DefaultFormat(view).crTextColor, 0u);
    EXPECT_EQ(view->SendMessage(EM_SETBKGNDCOLOR, 0, 0xFFFFFF), 0xFFFFFF);
    view->ApplyColors();
    EXPECT_EQ(DefaultFormat(view).crTextColor, RGB(255, 0, 0));

    struct Case {
        const char* text;
        COLORREF expected;
    };
    // A missing part counts as 0, so "1,2" becomes RGB(1, 2, 0). A part is cut to one byte, so 256
    // becomes 0 and "256,1,3" gives RGB(0, 1, 3).
    for (const Case& c : {Case{"1,2", RGB(1, 2, 0)}, Case{"256,1,3", RGB(0, 1, 3)}, Case{"", kInfoFore}}) {
        SCOPED_TRACE(c.text);
        app_->WriteProfileString("system", "F10前景颜色", c.text);
        EXPECT_EQ(CInfoTextCtrl::GetInfoPageColor(frame, "system", "F10前景颜色", kInfoFore), c.expected);
    }
    frame->DestroyWindow();
}

TEST_F(InfoTextViewTest, AnswersShowTheirTextOnlyWhenCurrentCompleteAndWhole) {
    auto* view = MakeView(parent_);
    const BYTE index = NextRequestIndex(1);
    // The cast keeps the number within a byte: after 255 comes 0, which still differs from the
    // current index.
    const BYTE stale = static_cast<BYTE>(index + 1);
    struct Case {
        const char* name;
        WORD type;
        DWORD key;
        BYTE sequence;
        ULONG_PTR state;
        DWORD declared;
        bool shown;
    };
    // Each refused row differs from an accepted one in a single field, so a failure points at one
    // rule. An index packet counts as text when its key repeats its type, and a content packet is
    // taken here with key 0 but not with key 5. The text has 4 bytes, so a declared length of 5
    // reaches past the packet.
    const Case cases[] = {
        {"user-defined", kPacketInfoUserDefined, 7, index, CommEvent::kComplete, 4, true},
        {"text of an index request", kPacketInfoIndex, kPacketInfoIndex, index, CommEvent::kComplete, 4, true},
        {"index answer", kPacketInfoIndex, 9, index, CommEvent::kComplete, 4, false},
        {"content without a page", kPacketInfoContent, 0, index, CommEvent::kComplete, 4, true},
        {"content of another page", kPacketInfoContent, 5, index, CommEvent::kComplete, 4, false},
        {"stale", kPacketInfoUserDefined, 7, stale, CommEvent::kComplete, 4, false},
        {"incomplete", kPacketInfoUserDefined, 7, index, CommEvent::kArriving, 4, false},
        {"other type", 0x0505, 7, index, CommEvent::kComplete, 4, false},
        {"length past the packet", kPacketInfoUserDefined, 7, index, CommEvent::kComplete, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first means that a refused answer cannot pass on text left by an earlier case,
        // and an accepted one must really write it.
        view->ShowText("");
        SendAnswer(view, InfoAnswer(c.type, c.key, "资讯", c.sequence, c.declared), c.state);
        EXPECT_EQ(Text(view), c.shown ? "资讯" : "");
    }
    // An event with an empty packet, and a message with no event at all, must both be ignored.
    SendAnswer(view, {}, CommEvent::kComplete);
    view->SendMessage(g_msgCommData, 0, 0);
    EXPECT_EQ(Text(view), "");
}

TEST_F(InfoTextViewTest, LineScrollingMovesOneLineASecondAndStopsAtTheEnd) {
    // The page-turn setting is given five seconds, yet the steps below come after one second, so
    // line scrolling does not follow it.
    GetPublicData()->GetOptionByKey(26165)->value = "5";
    auto* view = MakeView(parent_);
    view->ShowText(LongText(40).c_str());
    view->SendMessage(WM_COMMAND, CInfoTextCtrl::ID_SCROLL_LINE_DOWN);
    EXPECT_EQ(view->GetScrollStep(), 1);
    // The first step is due at 1000 ms: nothing moves at 999, one line has moved at 1000, and
    // three lines at 3000.
    plat::Clock::Advance(999);
    EXPECT_EQ(view->GetRichEditCtrl().GetFirstVisibleLine(), 0);
    plat::Clock::Advance(1);
    EXPECT_EQ(view->GetRichEditCtrl().GetFirstVisibleLine(), 1);
    plat::Clock::Advance(2000);
    EXPECT_EQ(view->GetRichEditCtrl().GetFirstVisibleLine(), 3);

    // Sixty seconds allow more steps than the 40 lines need, so the view reaches the end.
    // Scrolling then switches itself off, which shows as a step of 0.
    plat::Clock::Advance(60000);
    EXPECT_EQ(view->GetScrollStep(), 0);
    EXPECT_TRUE(view->IsAtEdge(0));
    const int last = view->GetRichEditCtrl().GetFirstVisibleLine();
    // Five more intervals pass without movement, so reaching the edge stopped the scrolling for
    // good.
    plat::Clock::Advance(5000);
    EXPECT_EQ(view->GetRichEditCtrl().GetFirstVisibleLine(), last);

    // Upwards it stops at the first line.
    view->SendMessage(WM_COMMAND, CInfoTextCtrl::ID_SCROLL_LINE_UP);
    plat::Clock::Advance(60000);
    EXPECT_EQ(view->GetRichEditCtrl().GetFirstVisibleLine(), 0);
    EXPECT_EQ(view->GetScrollStep(), 0);
}

TEST_F(InfoTextViewTest, PageScrollingTakesThePageTurnSettingAndOneLineMoreThanFits) {
    OptionItem* option = GetPublicData()->GetOptionByKey(26165);
    option->value = "2";
    auto* view = MakeView(parent_);
    view->ShowText(LongText(200).c_str());
    // This is a reference to a format shared through a static accessor, so the changes made near
    // the end of the test reach the view's own calculation.
    const CHARFORMAT& shared = CInfoTextCtrl::SharedCharFormat();
    RECT format{};
    view->SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    // Height plus offset, divided by 10 in whole numbers, is the line height used for the step. If
    // the rectangle were 100 high and the sum 200, a line would take 20, five lines would fit and
    // the step would be 6.
    const int fits = (format.bottom - format.top) / ((shared.yHeight + shared.yOffset) / 10);
    ASSERT_GT(fits, 0);
    view->SendMessage(WM_COMMAND, CInfoTextCtrl::ID_SCROLL_PAGE_DOWN);
    EXPECT_EQ(view->GetScrollStep(), fits + 1);
    // The setting of 2 means two seconds per page, so nothing moves at 1999 ms and the whole step
    // is made at 2000.
    plat::Clock::Advance(1999);
    EXPECT_EQ(view->GetRichEditCtrl().GetFirstVisibleLine(), 0);
    plat::Clock::Advance(1);
    EXPECT_EQ(view->GetRichEditCtrl().GetFirstVisibleLine(), fits + 1);
    view->SendMessage(WM_COMMAND, CInfoTextCtrl::ID_SCROLL_STOP);
    // Two further page intervals go by, which would move the text if the stop command had left the
    // scrolling on.
    plat::Clock::Advance(4000);
    EXPECT_EQ(view->GetRichEditCtrl().GetFirstVisibleLine(), fits + 1);

    // No page-turn time: one second, and the setting reads "1" again.
    option->value = "0";
    view->SendMessage(WM_COMMAND, CInfoTextCtrl::ID_SCROLL_PAGE_UP);
    EXPECT_EQ(view->GetScrollStep(), -(fits + 1));
    EXPECT_EQ(option->value, "1");
    plat::Clock::Advance(1000);
    EXPECT_EQ(view->GetRichEditCtrl().GetFirstVisibleLine(), 0);
    EXPECT_EQ(view->GetScrollStep(), 0);

    // A line height under a tenth of its unit makes no lines fit: ten lines.
    CInfoTextCtrl::SharedCharFormat().yHeight = 5;
    // Now 5 + 0 divided by 10 is 0 in whole numbers, a line height that cannot be divided by. The
    // step of ten takes the place of the calculated one.
    CInfoTextCtrl::SharedCharFormat().yOffset = 0;
    view->SendMessage(WM_COMMAND, CInfoTextCtrl::ID_SCROLL_PAGE_DOWN);
    EXPECT_EQ(view->GetScrollStep(), 10);
    view->SendMessage(WM_COMMAND, CInfoTextCtrl::ID_SCROLL_PAGE_UP);
    EXPECT_EQ(view->GetScrollStep(), -10);
    view->ApplyColors();
}

TEST_F(InfoTextViewTest, TheMenuGreysWhatCannotBeDone) {
    auto* view = MakeView(parent_);
    const auto ids = {CInfoTextCtrl::ID_INFO_COPY,       CInfoTextCtrl::ID_SCROLL_LINE_UP,
                      CInfoTextCtrl::ID_SCROLL_PAGE_UP,  CInfoTextCtrl::ID_SCROLL_LINE_DOWN,
                      CInfoTextCtrl::ID_SCROLL_PAGE_DOWN};
    const UINT grey = MF_GRAYED | MF_DISABLED;
    view->ShowText("短文");
    // Nothing is selected, so there is nothing to copy, and the short text is at its top and its
    // end at once, so no direction can scroll.
    EXPECT_EQ(MenuStates(view, ids), (std::vector<UINT>{grey, grey, grey, grey, grey}));

    view->ShowText(LongText(100).c_str());
    view->GetRichEditCtrl().SetSel(0, 4);
    // The states follow the order of ids: copy is enabled by the selection, the two upward
    // commands are grey at the top, and the two downward ones can run.
    EXPECT_EQ(MenuStates(view, ids), (std::vector<UINT>{0, grey, grey, 0, 0}));
    view->GetRichEditCtrl().LineScroll(96);
    EXPECT_EQ(MenuStates(view, ids), (std::vector<UINT>{0, 0, 0, grey, grey}));
}

TEST_F(InfoTextViewTest, AChosenMenuCommandRuns) {
    auto* view = MakeView(parent_);
    view->ShowText("全部文字");
    // The hook answers the menu with a command id, as if the user had picked that item.
    plat::ModalHook::Scope answer([](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::PopupMenu) return CInfoTextCtrl::ID_INFO_SELECT_ALL;
        return std::nullopt;
    });
    // A right click asks for the menu.
    Click(view->m_hWnd, {20, 10}, VK_RBUTTON);
    long start = -1, end = -1;
    view->GetRichEditCtrl().GetSel(start, end);
    EXPECT_EQ(start, 0);
    // Positions count bytes: four characters of two bytes each end at 8.
    EXPECT_EQ(end, 8);
}

TEST_F(InfoTextViewTest, FindSelectsTheTextFound) {
    auto* view = MakeView(parent_);
    view->ShowText("第一段 关键词\r\n第二段");
    view->SendMessage(WM_COMMAND, ID_EDIT_FIND);
    // The command returns while the find dialog is still open, so the dialog can be looked up
    // among the top-level windows and driven from here.
    auto* dialog = TopLevelOf<CFindReplaceDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->SetDlgItemText(CFindReplaceDialog::kFindWhat, "关键词");
    dialog->SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(view->GetRichEditCtrl().GetSelText(), "关键词");
    dialog->SendMessage(WM_COMMAND, IDCANCEL);
}

TEST_F(InfoTextViewTest, CtrlAAndCtrlCActOnTheTextAheadOfTheFrame) {
    auto* view = MakeView(parent_);
    view->ShowText("复制这段");
    // The key press goes through the backend and is pumped, so that Control counts as held when
    // PreTranslateMessage looks at the letter.
    backend_->KeyDown(VK_CONTROL);
    Pump();
    // The order matters: A selects the whole text, which gives C something to copy. TRUE from
    // PreTranslateMessage means the key was used up and is not dispatched further.
    for (const WPARAM key : {WPARAM('A'), WPARAM('C')}) {
        MSG msg{view->m_hWnd, WM_KEYDOWN, key, 0, 0, {}};
        EXPECT_TRUE(view->PreTranslateMessage(&msg));
    }
    backend_->KeyUp(VK_CONTROL);
    Pump();
    ASSERT_TRUE(OpenClipboard(HWND()));
    const auto* copied = static_cast<const char*>(GlobalLock(HGLOBAL(GetClipboardData(CF_TEXT).value)));
    EXPECT_STREQ(copied, "复制这段");
    // The clipboard owns this memory, so the test unlocks it but does not free it.
    GlobalUnlock(HGLOBAL(GetClipboardData(CF_TEXT).value));
    CloseClipboard();
    MSG other{view->m_hWnd, WM_KEYDOWN, 'C', 0, 0, {}};
    EXPECT_FALSE(view->PreTranslateMessage(&other));
    // Nothing is pasted into the text.
    EXPECT_EQ(view->GetRichEditCtrl().SendMessage(EM_SETREADONLY, 0), 1);
    // Read-only has just been switched off, so the unchanged text shows that the view itself
    // refuses the paste and that the style is not what stops it.
    view->SendMessage(WM_PASTE);
    EXPECT_EQ(Text(view), "复制这段");
}

TEST_F(InfoTextViewTest, EscapeClosesAStandAloneBrowserAndOtherwiseGoesToThePage) {
    // In an ordinary page the parent hears Escape, also on the key-up.
    auto* view = MakeView(parent_);
    ClearLog();
    for (const UINT message : {WM_KEYDOWN, WM_KEYUP}) {
        MSG msg{view->m_hWnd, message, VK_ESCAPE, 0, 0, {}};
        EXPECT_TRUE(view->PreTranslateMessage(&msg));
    }
    const auto records = Records(WM_KEYDOWN);
    // Two key-down records come from one key-down and one key-up, so the key-up is also passed to
    // the parent as a key-down.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].wParam, static_cast<WPARAM>(VK_ESCAPE));

    // A dialog around the page closes.
    // A stand-alone dialog closes; the embedded browser's page hears Escape.
    for (const bool embedded : {false, true}) {
        SCOPED_TRACE(embedded);
        ClosingDialog dialog(embedded);
        ASSERT_TRUE(dialog.Create(103u));
        // The page window sits between dialog and view, so the view has to look past its direct
        // parent to find the dialog.
        const HWND page = MakeChild(dialog.m_hWnd, 1, {0, 0, 300, 200});
        auto* inDialog = MakeView(page);
        ClearLog();
        // The back command has the same effect as Escape, so the test needs no key message here.
        inDialog->SendMessage(WM_COMMAND, CInfoTextCtrl::ID_INFO_BACK);
        Pump();
        EXPECT_EQ(dialog.closed, embedded ? 0 : 1);
        EXPECT_EQ(Records(WM_KEYDOWN).size(), embedded ? 1u : 0u);
        dialog.DestroyWindow();
    }
}

TEST_F(InfoTextViewTest, EnterAndFunctionKeysGoOn) {
    auto* view = MakeView(parent_);
    ClearLog();
    // The low word holds a repeat count of 3 and the high word the scan code 0x1C. The parent must
    // get the value unchanged: 28 * 65536 + 3 = 1835011.
    view->SendMessage(WM_KEYDOWN, VK_RETURN, MAKELPARAM(3, 0x1C));
    const auto records = Records(WM_KEYDOWN);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].wParam, static_cast<WPARAM>(VK_RETURN));
    EXPECT_EQ(records[0].lParam, static_cast<LPARAM>(0x1C) * 65536 + 3);

    view->SendMessage(WM_KEYDOWN, VK_F12, 0);
    view->SendMessage(WM_COMMAND, 29996);
    // Page-layout commands need a page view around the text.
    view->SendMessage(WM_COMMAND, 40500);
    // F12 arrives at the frame as command 28912 and 29996 arrives as it is. The absence of 40500
    // shows that the layout command was dropped.
    EXPECT_EQ(frame_->handed, (std::vector<std::string>{"wm_command 28912", "wm_command 29996"}));

    // A tab goes to the frame too.
    view->SendMessage(WM_CHAR, VK_TAB, 0);
    EXPECT_EQ(frame_->handed.back(), "char 9");
}

TEST_F(InfoTextViewTest, AClickInContextHelpModeEndsTheModeWithoutMovingTheCaret) {
    auto* view = MakeView(parent_);
    view->ShowText("第一行\r\n第二行\r\n第三行");
    // The flag lives in the public data, not in the view, so the first click has to clear it
    // there.
    GetPublicData()->SetChartFlags(chartflag::kContextHelp, 0);
    Click(view->m_hWnd, {200, 40});
    long start = -1, end = -1;
    view->GetRichEditCtrl().GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(GetPublicData()->ChartFlags()[0] & chartflag::kContextHelp, 0u);
    // The same point is clicked again. Now that the mode is over the caret moves, which proves
    // that the first click was held back by the mode and not by its position.
    Click(view->m_hWnd, {200, 40});
    view->GetRichEditCtrl().GetSel(start, end);
    EXPECT_GT(start, 0);
}

TEST_F(InfoTextViewTest, PrintPreviewDrawsDottedMarginGuides) {
    auto* view = MakeView(parent_);
    view->ShowText("打印");
    // Margins and paper are in units of 1440 to the inch: left, top, right and bottom are 1, 0.5,
    // 1 and 2 inches on a sheet of 10 by 10.
    view->m_rectMargin = CRect(1440, 720, 1440, 2880);
    view->m_sizePaper = CSize(14400, 14400);
    plat::RecordingDC dc(200, 200);
    CPrintInfo info;
    info.m_bPreview = TRUE;
    // The calls follow the order of the print framework: begin, prepare the page, then print it if
    // m_bContinuePrinting is still set.
    view->OnBeginPrinting(&dc, &info);
    view->OnPrepareDC(&dc, &info);
    ASSERT_TRUE(info.m_bContinuePrinting);
    view->OnPrint(&dc, &info);
    const int dpi = dc.GetDeviceCaps(LOGPIXELSX);
    const auto lines = dc.RecordsOf(plat::DrawOp::Line);
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& line : lines) EXPECT_EQ(line.pen.lopnStyle, static_cast<UINT>(PS_DOT));
    // The guides come in the order top, bottom, left, right. Bottom and right are measured from
    // the far edge: (14400 - 2880) / 1440 is 8 inches down, and (14400 - 1440) / 1440 is 9 inches
    // across.
    EXPECT_EQ(lines[0].points[0].y, dpi / 2);
    EXPECT_EQ(lines[1].points[0].y, (14400 - 2880) * dpi / 1440);
    EXPECT_EQ(lines[2].points[0].x, dpi);
    EXPECT_EQ(lines[3].points[0].x, 9 * dpi);
    // Printing itself draws no guides.
    plat::RecordingDC printed(200, 200);
    // A fresh recording context is used, so the four preview lines cannot be mistaken for output
    // of this run. The text must still be drawn.
    info.m_bPreview = FALSE;
    view->OnPrint(&printed, &info);
    EXPECT_TRUE(printed.RecordsOf(plat::DrawOp::Line).empty());
    EXPECT_FALSE(printed.RecordsOf(plat::DrawOp::Text).empty());
}

TEST_F(InfoTextViewTest, TheMenuOffersTheSplitUnitsInsideASplitViewWhereSplittingIsAllowed) {
    // Whether the menu shown holds the unit operations.
    const auto offersUnits = [](CInfoTextCtrl* view) {
        bool units = false;
        plat::ModalHook::Scope answer([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
            for (int i = 0; i < GetMenuItemCount(request.menu); ++i) {
                char text[64] = {};
                GetMenuString(request.menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
                units = units || std::string(text) == "窗口操作";
            }
            return 0;
        });
        view->GetContextMenu(0, nullptr);
        return units;
    };
    auto* split = new CKxSplitViewBase;
    ASSERT_TRUE(split->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), CWnd::FromHandle(parent_), 1));
    // Both views exist for the whole test and the settings change between cases, so the view has
    // to read the permission when it shows the menu.
    auto* inside = MakeView(split->m_hWnd);
    auto* outside = MakeView(parent_);
    ASSERT_TRUE(inside->IsInSplitView());
    struct Case {
        const char* permission;  // null: no settings file
        bool inside;
        bool units;
    };
    // The units appear for the value "0" inside the split view and in no other row. A missing
    // settings file counts as a refusal, just like "1".
    const Case cases[] = {{"0", true, true}, {"0", false, false}, {"1", true, false}, {nullptr, true, false}};
    const CString settings = GetAppPath(kPathSetting) + "JolenStar.ini";
    // The settings file is deleted at the start of a pass, so the value of the previous case is
    // gone and the null case really runs without a file.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.permission ? c.permission : "none") + (c.inside ? " inside" : " outside"));
        ::DeleteFile(settings);
        if (c.permission) IniWriteString("拆分许可", "不许可", c.permission, settings);
        EXPECT_EQ(offersUnits(c.inside ? inside : outside), c.units);
    }
}

}  // namespace

namespace {

// A page view around the text, as the information page holds it.
class InfoTextInPageTest : public InfoTextViewTest {
protected:
    // The base SetUp comes first because it creates parent_, in which the page is placed. The page
    // then holds its stock code before the view is created inside it.
    void SetUp() override {
        InfoTextViewTest::SetUp();
        page_ = new CViewCutPage;
        ASSERT_TRUE(page_->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 380, 280), CWnd::FromHandle(parent_), 1));
        page_->GetPageInfo()->stockCode.SetCode("600000");
        view_ = MakeView(page_->m_hWnd);
        ASSERT_NE(view_, nullptr);
    }

    CViewCutPage* page_ = nullptr;
    CInfoTextCtrl* view_ = nullptr;
};

TEST_F(InfoTextInPageTest, TheMemoCommandTakesTheSelectionAsAMemoOfThePagesStock) {
    view_->ShowText("重要公告\r\n正文");
    // Eight bytes cover the four characters of the first line, so the memo text below must not
    // contain the second line.
    view_->GetRichEditCtrl().SetSel(0, 8);
    view_->SendMessage(WM_COMMAND, CInfoTextCtrl::ID_INFO_MEMO);
    auto* memos = TopLevelOf<CMemoInfoDataBrowseDlg>();
    ASSERT_NE(memos, nullptr);
    // The view is not given a stock directly; the memo dialog gets the one set on the surrounding
    // page.
    EXPECT_EQ(memos->GetStock().GetCode(), "600000");
    ASSERT_EQ(memos->m_list.GetItemCount(), 1);
    EXPECT_EQ(memos->m_list.GetItemText(0, 0), "重要公告");
    memos->SendMessage(WM_COMMAND, IDCANCEL);
    Pump();
}

// Tab appears twice in the frame's list because the view and the page both hand it on. Command
// 40500, which a view without a page drops, now gets through to the frame.
TEST_F(InfoTextInPageTest, TabAndLayoutCommandsReachThePageAndItsFrame) {
    view_->SendMessage(WM_CHAR, VK_TAB, 0);
    view_->SendMessage(WM_COMMAND, 40500);
    // The page passes the Tab on as well.
    EXPECT_EQ(frame_->handed, (std::vector<std::string>{"char 9", "char 9", "wm_command 40500"}));
    // A click gives the page the frame's focus.
    Click(view_->m_hWnd, {20, 10});
    EXPECT_EQ(frame_->GetFocusView(), page_);
}

}  // namespace
