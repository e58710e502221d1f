#include <memory>
#include <optional>
#include <string>

#include "foundation/ClassRoleApi.h"
#include "frame/CChildFrame.h"
#include "frame/ChildFrameApi.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CSplitterWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CommandIds.h"
#include "platform/core/CArchive.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/sys/CMemFile.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/SysCommands.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/COrielApp.h"
#include "shell/COrielDoc.h"
#include "shell/MenuFilterApi.h"
#include "shell/PageFrameApi.h"
#include "shell/PageKindApi.h"
#include "shell/PageTypeApi.h"
#include "shell/PaneKeyGrid.h"
#include "tests/frame/PageFrameFixture.h"
#include "tests/support/FakeProcessControl.h"
#include "widgets/CXPMenu.h"

// Page views under names of their own, registered with the kinds of the
// program's report, quote, comparison, search and special pages.
class TestPageView : public CView {
    // Declared without dynamic creation, as it serves only as a base. The classes made by the
    // macro below can be created, which opening a page by its runtime class needs.
    DECLARE_DYNAMIC(TestPageView)
public:
    // CView leaves OnDraw pure virtual, so even a view that paints nothing has to define it.
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNAMIC(TestPageView, CView)

#define JS_TEST_VIEW(name, base)       \
    class name : public base {         \
        DECLARE_DYNCREATE(name)        \
    };                                 \
    IMPLEMENT_DYNCREATE(name, base)
JS_TEST_VIEW(ReportViewStandIn, TestPageView)
JS_TEST_VIEW(QuoteViewStandIn, TestPageView)
JS_TEST_VIEW(CompareViewStandIn, QuoteViewStandIn)
JS_TEST_VIEW(SearchViewStandIn, TestPageView)
JS_TEST_VIEW(SpecialViewStandIn, TestPageView)
JS_TEST_VIEW(CViewSearchIndex, TestPageView)
REGISTER_CLASS_ROLE(CViewSearchIndex, ClassRole::kSearchIndexView);
// The two search panes have roles and no page kind: no test opens them as pages, and the search
// page's splitter finds them by role.
JS_TEST_VIEW(CViewSearchContent, TestPageView)
REGISTER_CLASS_ROLE(CViewSearchContent, ClassRole::kSearchContentView);
// A report view of a layer above, and a view of no kind.
JS_TEST_VIEW(CMarketReport, ReportViewStandIn)
JS_TEST_VIEW(COtherView, TestPageView)
#undef JS_TEST_VIEW
REGISTER_PAGE_KIND(ReportViewStandIn, .frameType = kPageTypeReport, .menuBar = 26019, .popupMenu = 26019,
                   .templates = {kPageTypeReport});
REGISTER_PAGE_KIND(QuoteViewStandIn, .frameType = kPageTypeQuote, .menuBar = 26018, .popupMenu = 26031,
                   .templates = {kPageTypeQuote});
REGISTER_PAGE_KIND(CompareViewStandIn, .frameType = kPageTypeCompare, .menuBar = 26018, .popupMenu = 26031,
                   .templates = {kPageTypeCompare});
// The searchPanes flag is what makes a page of this kind open with the splitter and its two views.
REGISTER_PAGE_KIND(SearchViewStandIn, .frameType = kPageTypeSearch, .menuBar = 26022, .popupMenu = 26013,
                   .templates = {kPageTypeSearch}, .searchPanes = true);
REGISTER_PAGE_KIND(SpecialViewStandIn, .frameType = kPageTypeSpecial, .menuBar = 26022, .popupMenu = 7003,
                   .templates = {kPageTypeSpecial});

namespace frametest {
namespace {

class ChildFrameTest : public PageFrameTest {
protected:
    // Gives the rectangle a page has when restored, even while it is maximised, which the window's
    // current rectangle would not show.
    static CRect NormalRect(CWnd* frame) {
        WINDOWPLACEMENT placement;
        GetWindowPlacement(frame->m_hWnd, &placement);
        return CRect(placement.rcNormalPosition);
    }
};

TEST_F(ChildFrameTest, TheViewClassChoosesThePageTypeAndMenusByDerivation) {
    struct Case {
        CRuntimeClass* view;
        int pageType;
        UINT menuBar;
        UINT popupMenu;
        bool mainView;
    };
    // CMarketReport has no entry of its own and takes type and menus from its base,
    // ReportViewStandIn. COtherView has no registered class above it, so it falls back to the
    // quote type with menu ids of 0. The last column is true just for the two pages of the quote
    // type.
    const Case cases[] = {
        {RUNTIME_CLASS(CMarketReport), kPageTypeReport, 26019, 26019, false},
        {RUNTIME_CLASS(CompareViewStandIn), kPageTypeCompare, 26018, 26031, false},
        {RUNTIME_CLASS(QuoteViewStandIn), kPageTypeQuote, 26018, 26031, true},
        {RUNTIME_CLASS(COtherView), kPageTypeQuote, 0, 0, true},
    };
    for (const Case& c : cases) {
        CChildFrame* frame = Open(c.view);
        ASSERT_NE(frame, nullptr) << c.view->m_lpszClassName;
        EXPECT_EQ(frame->m_nPageType, c.pageType) << c.view->m_lpszClassName;
        EXPECT_EQ(frame->GetPageId(), c.pageType) << c.view->m_lpszClassName;
        EXPECT_EQ(frame->m_nMenuBarId, c.menuBar) << c.view->m_lpszClassName;
        EXPECT_EQ(frame->m_nPopupMenuId, c.popupMenu) << c.view->m_lpszClassName;
        EXPECT_EQ(frame->m_pMainView != nullptr, c.mainView) << c.view->m_lpszClassName;
        EXPECT_TRUE(frame->GetActiveDocument() != nullptr);
    }
}

TEST_F(ChildFrameTest, PagesOpenMaximisedInTheFlatMenuLook) {
    CChildFrame* frame = Open(RUNTIME_CLASS(ReportViewStandIn));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(IsZoomed(frame->m_hWnd));
    EXPECT_TRUE(CXPMenu::HasXPLook(frame));
    // A page opened without its registry name is its type's system page.
    EXPECT_EQ(frame->GetPageEntry().name, PageTypeNameFromId(kPageTypeReport));
    // The window answers this message with the address of its page name, so the result is read as
    // a string pointer.
    EXPECT_EQ(CString(reinterpret_cast<LPCTSTR>(SendMessage(frame->m_hWnd, CChildFrame::kPageNameMessage, 0, 0))),
              frame->GetPageEntry().name);
    // Restoring and then activating with SW_SHOWNORMAL should leave the page maximised again:
    // activation brings the state back whatever the show command says.
    Main()->MDIRestore(frame);
    frame->ActivateFrame(SW_SHOWNORMAL);
    EXPECT_TRUE(IsZoomed(frame->m_hWnd));
}

// The user restores, moves, minimises and brings back a page through its
// caption, and finds it by its name in the window menu.
TEST_F(ChildFrameTest, ARestoredOrMinimisedPageKeepsItsCaptionAndComesBack) {
    CChildFrame* frame = Open(RUNTIME_CLASS(ReportViewStandIn), kPageTypeReport, RUNTIME_CLASS(CChildFrame), "报价");
    ASSERT_NE(frame, nullptr);
    const HWND page = frame->m_hWnd;
    SendMessage(page, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_FALSE(IsZoomed(page));
    const DWORD style = frame->GetStyle();
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_EQ(style & (WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
              WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    CRect rect;
    GetWindowRect(page, &rect);
    // Takes a point halfway across and three pixels below the upper sizing border, clear of the
    // border above and of the buttons at the ends.
    const CPoint caption(rect.CenterPoint().x, rect.top + GetSystemMetrics(SM_CYFRAME) + 3);
    EXPECT_EQ(SendMessage(page, WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);
    // The right and bottom edges of a rectangle lie just outside the window, so one is taken off
    // each to hit the corner itself.
    EXPECT_EQ(SendMessage(page, WM_NCHITTEST, 0, MAKELPARAM(rect.right - 1, rect.bottom - 1)), HTBOTTOMRIGHT);

    // Minimised, it waits along the bottom of the MDI client with its caption.
    SendMessage(page, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(IsIconic(page));
    CRect client;
    GetClientRect(Main()->m_hWndMDIClient, &client);
    CRect icon;
    GetWindowRect(page, &icon);
    // Converts just the right and bottom pair, which lie next to each other like a POINT. The left
    // and top stay in screen coordinates and must not be used after this.
    ScreenToClient(Main()->m_hWndMDIClient, reinterpret_cast<POINT*>(&icon.right));
    EXPECT_EQ(icon.bottom, client.bottom);
    EXPECT_EQ(frame->GetStyle() & WS_CAPTION, WS_CAPTION);
    // The window menu lists it by its name (the MDI client adds no list of
    // captions), and its restore brings it back.
    CMenu* bar = Main()->GetMenuBar().GetMenu();
    EXPECT_FALSE(Main()->GetWindowMenuPopup(bar->m_hMenu));
    CMenu* windows = nullptr;
    for (UINT item = 0; item < bar->GetMenuItemCount() && windows == nullptr; ++item) {
        CMenu* popup = bar->GetSubMenu(static_cast<int>(item));
        // GetMenuState gives -1 when a popup does not hold the command, so the first popup with
        // the cascade command is taken as the window menu, wherever it stands in the bar.
        if (popup != nullptr && popup->GetMenuState(ID_WINDOW_CASCADE, MF_BYCOMMAND) != static_cast<UINT>(-1)) windows = popup;
    }
    ASSERT_NE(windows, nullptr);
    // The page list is filled in when the popup is about to open, so this message has to come
    // before the entry is read.
    SendMessage(Main()->m_hWnd, WM_INITMENUPOPUP, static_cast<WPARAM>(windows->m_hMenu.value), 0);
    CString listed;
    windows->GetMenuString(29158, listed, MF_BYCOMMAND);
    EXPECT_EQ(listed, "1、报价");
    for (UINT command : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ}) {
        EXPECT_EQ(windows->GetMenuState(command, MF_BYCOMMAND) & MF_GRAYED, 0u) << command;
    }
    SendMessage(page, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(page));

    // The window menu's cascade steps the pages down from the top left.
    SendMessage(Main()->m_hWnd, WM_COMMAND, ID_WINDOW_CASCADE, 0);
    GetWindowRect(page, &rect);
    ScreenToClient(Main()->m_hWndMDIClient, reinterpret_cast<POINT*>(&rect.left));
    // After the conversion left and top are relative to the MDI client. Equal values mean that the
    // page was moved by the same step both ways.
    EXPECT_EQ(rect.left, rect.top);
    EXPECT_FALSE(IsZoomed(page));
    SendMessage(page, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(page));
}

TEST_F(ChildFrameTest, TheSearchPageStacksItsTwoViewsInASplitter) {
    CChildFrame* frame = Open(RUNTIME_CLASS(SearchViewStandIn), kPageTypeSearch);
    ASSERT_NE(frame, nullptr);
    // Must be checked before the pane lookups below, which go through this pointer. Row 0 holds
    // the index view and row 1 the content view.
    ASSERT_NE(frame->m_pSplitter, nullptr);
    EXPECT_EQ(frame->m_nPageType, kPageTypeSearch);
    EXPECT_EQ(frame->m_pSplitter->GetRowCount(), 2);
    EXPECT_TRUE(frame->m_pSplitter->GetPane(0, 0)->IsKindOf(RUNTIME_CLASS(CViewSearchIndex)));
    EXPECT_TRUE(frame->m_pSplitter->GetPane(1, 0)->IsKindOf(RUNTIME_CLASS(CViewSearchContent)));
}

// A grid pane of a split page (a ranking block) is the frame's focus
// view while the page's view stays the active one.
class PaneGridStandIn : public CWnd, public PaneKeyGrid {
public:
    // Returning TRUE accepts the focus, so the frame can take this pane as its focus view.
    BOOL TakePaneFocus(CWnd*, UINT) override { return TRUE; }
};

TEST_F(ChildFrameTest, AGridPaneBecomesTheFocusViewBesideTheActiveView) {
    CChildFrame* frame = Open(RUNTIME_CLASS(QuoteViewStandIn), kPageTypeQuote);
    ASSERT_NE(frame, nullptr);
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    PaneGridStandIn grid;
    ASSERT_TRUE(grid.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), view, 1));
    frame->SetFocusView(&grid);
    EXPECT_EQ(frame->GetFocusView(), &grid);
    EXPECT_EQ(frame->GetActiveView(), view);
    frame->SetFocusView(view);
    EXPECT_EQ(frame->GetFocusView(), view);
    // The grid is a local object and its window a child of the view, so the window is destroyed
    // before the object goes out of scope.
    grid.DestroyWindow();
}

TEST_F(ChildFrameTest, AStoredPlacementOffTheScreenComesBackAndQuotePagesKeepTheirOwn) {
    CChildFrame* report = Open(RUNTIME_CLASS(ReportViewStandIn));
    CChildFrame* quote = Open(RUNTIME_CLASS(QuoteViewStandIn), kPageTypeQuote);
    ASSERT_TRUE(report && quote);
    const int width = GetSystemMetrics(SM_CXSCREEN) <= 800 ? 800 : 1024;
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        // Eleven 32-bit values make one WINDOWPLACEMENT of 44 bytes, with the normal rectangle in
        // the last four. On a 1024 wide screen the report page's runs from 1100 to 1324, wholly
        // off the screen, and is expected back as 0 to 984, which is width - 40; top and bottom
        // stay at 20 and 300.
        for (const LONG value : {44, 0, 1, 0, 0, 0, 0, width + 76, 20, width + 300, 300}) out << value;
        for (const LONG value : {44, 0, 1, 0, 0, 0, 0, 10, -5, 200, 100}) out << value;
    }
    file.SeekToBegin();
    const CRect quoteBefore = NormalRect(quote);
    {
        CArchive in(&file, CArchive::load);
        report->Serialize(in);
        // The pages load in the order their placements were written. The quote page is expected to
        // keep its rectangle in spite of the stored one.
        quote->Serialize(in);
    }
    EXPECT_EQ(NormalRect(report), CRect(0, 20, width - 40, 300));
    EXPECT_EQ(NormalRect(quote), quoteBefore);
}

TEST_F(ChildFrameTest, FillingTheClientTwiceGoesBackToTheEarlierRectangle) {
    CChildFrame* frame = Open(RUNTIME_CLASS(ReportViewStandIn));
    ASSERT_NE(frame, nullptr);
    // Pages open maximised, so the page is restored first; the rectangle to go back to has to be
    // an ordinary one.
    Main()->MDIRestore(frame);
    frame->MoveWindow(10, 20, 300, 200);
    CRect before;
    frame->GetWindowRect(&before);
    frame->ToggleFillClient();
    CRect client;
    ::GetClientRect(Main()->m_hWndMDIClient, &client);
    CRect filled;
    frame->GetWindowRect(&filled);
    EXPECT_EQ(filled.Size(), client.Size());
    frame->ToggleFillClient();
    CRect after;
    frame->GetWindowRect(&after);
    EXPECT_EQ(after, before);
}

TEST_F(ChildFrameTest, AnActivatedPageBringsTheMainMenuOfItsMarket) {
    CChildFrame* frame = Open(RUNTIME_CLASS(ReportViewStandIn));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(Main()->GetMenuBar().LoadMenuBar(24102));
    // With no page active first, activating the frame is a real change and not a repeat that might
    // be passed over.
    Main()->MDIActivate(nullptr);
    Main()->MDIActivate(frame);
    frame->ApplyPageMenus();
    // A page without a page view counts as a stock page.
    EXPECT_EQ(GetPullDownMenu(Main()->GetMenuBar().GetMenu(), 0)->GetMenuItemID(0), 28768u);
    // The frame made last answers while none is active.
    EXPECT_EQ(GetActiveChildFrame(), static_cast<PageFrame*>(frame));
}

TEST_F(ChildFrameTest, TextPacketsCarryTheTextInEightByteUnits) {
    WORD length = 0;
    std::string packet = BuildTextPacket("", 7, &length, 0x11223344);
    // An empty text takes 2 units of 8 bytes after 20 bytes of header, 36 in all, and the unit
    // count stands at offset 16. Eight characters take 3 units and give 44.
    EXPECT_EQ(length, 36);
    ASSERT_EQ(packet.size(), 36u);
    // The lengths are given because some of these literals hold zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(packet.substr(0, 3), std::string("\x06\x05\x07", 3));
    EXPECT_EQ(packet.substr(16, 2), std::string("\x02\x00", 2));
    EXPECT_EQ(packet.substr(20, 4), std::string("\x44\x33\x22\x11", 4));
    packet = BuildTextPacket("abcdefgh", 0, &length, 0);
    EXPECT_EQ(length, 20 + 8 * 3);
    // The literal is split before the text because a, b and the letters up to f are hexadecimal
    // digits and would otherwise be read as part of the escape.
    EXPECT_EQ(packet.substr(24, 12), std::string("\x08\x00\x00\x00" "abcdefgh", 12));
    // A packet past a 16-bit length is refused.
    EXPECT_FALSE(BuildTextPacket(CString(std::string(65503, 'x')), 0, &length, 0).empty());
    // With 65503 characters the text takes 8189 units, and 20 + 8 * 8189 = 65532 still fits in 16
    // bits. One character more takes 8190 units and 65540 bytes, past 65535, so the packet comes
    // back empty and the length is 0.
    EXPECT_TRUE(BuildTextPacket(CString(std::string(65504, 'x')), 0, &length, 0).empty());
    EXPECT_EQ(length, 0);
}

}  // namespace
}  // namespace frametest
