/*
 * Checks how a page frame and the program keep track of pages and views: the list of open pages by
 * name, a frame's list of page views, its active view and focus view, the splitter's right pane
 * and the updates sent when settings change. Pages come from the fixture's Open and further views
 * from AddView, which creates the window inside the frame and then registers it. What a view was
 * told is read back from the shared logs, so a test clears them before the step it measures. Views
 * of a plain base class show where the frame tells a page view from another view.
 */
#include <algorithm>
#include <optional>
#include <vector>

#include "frame/CKxChildFrame.h"
#include "frame/OpenPages.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CSplitterWnd.h"
#include "platform/afx/CView.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/CMainFrame.h"
#include "shell/PageKindApi.h"
#include "tests/frame/PageFrameFixture.h"

// A page view, and a view that is a base view but no page view.
class CTestPageView : public CViewCutPage {
    DECLARE_DYNCREATE(CTestPageView)
};
IMPLEMENT_DYNCREATE(CTestPageView, CViewCutPage)

// The multi-stock page's view, under a name of its own.
class MultiPageStandIn : public CViewCutPage {
    DECLARE_DYNCREATE(MultiPageStandIn)
};
IMPLEMENT_DYNCREATE(MultiPageStandIn, CViewCutPage)
REGISTER_PAGE_KIND(MultiPageStandIn, .frameType = kPageTypeMulti, .menuBar = 26020, .popupMenu = 26020,
                   .templates = {kPageTypeMulti});

class CTestBaseView : public CKxBaseView {
    DECLARE_DYNCREATE(CTestBaseView)
};
IMPLEMENT_DYNCREATE(CTestBaseView, CKxBaseView)

namespace frametest {
namespace {

// What an update handler made of a command's item.
class RecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override { enabled = bOn; }
    // Empty means that no handler touched the item, which is a different result from FALSE.
    std::optional<BOOL> enabled;
};

class PageViewsTest : public PageFrameTest {
protected:
    // A further page view of the frame, registered with it.
    CView* AddView(CKxChildFrame* frame, UINT id) {
        auto* view = static_cast<CView*>(RUNTIME_CLASS(CTestPageView)->CreateObject());
        EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame, id, nullptr));
        // Creating the window alone does not put the view into the frame's list; the stock holder
        // test makes its plain view without this call.
        frame->AddPageView(view);
        return view;
    }
};

TEST_F(PageViewsTest, TheLastOpenPageCannotBeClosedByTheUser) {
    ASSERT_EQ(OpenPageCount(), 1) << "the start page";
    CChildFrame* page = Open(RUNTIME_CLASS(CTestPageView), kPageTypeReport, RUNTIME_CLASS(CChildFrame), "甲");
    ASSERT_NE(page, nullptr);
    // Only the handle is used after the close, because the frame object may be gone by then while
    // IsWindow can still be asked about the handle.
    const HWND pageWindow = page->m_hWnd;
    EXPECT_EQ(FindFiledPage("甲"), page);
    page->SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(pageWindow)) << "another page stays open";
    EXPECT_EQ(FindFiledPage("甲"), nullptr);

    auto* last = dynamic_cast<CKxChildFrame*>(Main()->MDIGetActive());
    ASSERT_NE(last, nullptr);
    const HWND lastWindow = last->m_hWnd;
    // A second frame of the same name was never filed: it is not the last.
    CChildFrame* twin =
        Open(RUNTIME_CLASS(CTestPageView), kPageTypeReport, RUNTIME_CLASS(CChildFrame), last->GetPageEntry().name);
    ASSERT_NE(twin, nullptr);
    const HWND twinWindow = twin->m_hWnd;
    twin->SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(twinWindow));
    EXPECT_EQ(FindFiledPage(last->GetPageEntry().name), last);

    // The twin was not filed and the page 甲 is closed, so this frame is the one page left on the
    // list and the close is refused.
    last->SendMessage(WM_CLOSE);
    EXPECT_TRUE(IsWindow(lastWindow));
    // The flag belongs to the program, so it is put back right after the close; left on, it would
    // let later tests close their last page.
    SetProgramClosing(TRUE);
    last->SendMessage(WM_CLOSE);
    SetProgramClosing(FALSE);
    EXPECT_FALSE(IsWindow(lastWindow)) << "at program exit every page closes";
}

TEST_F(PageViewsTest, APageNameIsFiledOnceAndARenamedFrameLeavesItsOldName) {
    CChildFrame* first = Open(RUNTIME_CLASS(CTestPageView), kPageTypeReport, RUNTIME_CLASS(CChildFrame), "甲");
    CChildFrame* second = Open(RUNTIME_CLASS(CTestPageView), kPageTypeReport, RUNTIME_CLASS(CChildFrame), "乙");
    ASSERT_TRUE(first && second);
    // The return value is the frame that holds the name after the call. Getting first back
    // although second was passed shows that the name was taken.
    EXPECT_EQ(RegisterOpenPage("甲", second), first) << "the frame filed first keeps the name";
    EXPECT_EQ(RegisterOpenPage("甲", nullptr), nullptr);
    PageEntry renamed = second->GetPageEntry();
    renamed.name = "丙";
    // Applying the entry files the frame under 丙 and drops 乙 in one step, so the frame is found
    // under one name at a time.
    second->ApplyPageEntry(renamed, TRUE);
    EXPECT_EQ(FindFiledPage("丙"), second);
    EXPECT_EQ(FindFiledPage("乙"), nullptr);
    EXPECT_EQ(second->GetPageEntry().name, "丙");
    EXPECT_TRUE(UnregisterOpenPage("丙"));
    // The name went with the first call, so the second finds nothing to remove.
    EXPECT_FALSE(UnregisterOpenPage("丙"));
}

TEST_F(PageViewsTest, ViewsOfTheListAreUpdatedBeforeTheActivePageView) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CTestPageView));
    ASSERT_NE(frame, nullptr);
    CView* active = frame->GetActiveView();
    ASSERT_NE(active, nullptr);
    // The active view is put into the list as well, so the update below has two reasons to reach
    // it and must still do so once, after the other view.
    frame->AddPageView(active);
    CView* other = AddView(frame, 2);
    frame->AddPageView(other);
    EXPECT_EQ(frame->PageViews(), (std::vector<HWND>{active->m_hWnd, other->m_hWnd})) << "each view once";
    // The main frame hands "Compile Update Data" to every page frame.
    Main()->SendMessage(g_msgCompileUpdateData, 3, 0);
    EXPECT_EQ(UpdatedWindows(), (std::vector<HWND>{other->m_hWnd, active->m_hWnd}));

    CChildFrame* basePage = Open(RUNTIME_CLASS(CTestBaseView));
    ASSERT_NE(basePage, nullptr);
    // Offered to the list too, yet the update does not reach it: being listed or active does not
    // help a view that is no page view.
    basePage->AddPageView(basePage->GetActiveView());
    ReceivedMessages().clear();
    basePage->SendMessage(g_msgCompileUpdateData, 3, 0);
    EXPECT_TRUE(UpdatedWindows().empty()) << "its active view is no page view";
    EXPECT_EQ(basePage->GetActivePageView(), nullptr);
    EXPECT_EQ(basePage->GetActiveContentView(), basePage->GetActiveView());
}

TEST_F(PageViewsTest, TheFocusViewIsTheActiveViewOfItsOwnFrameOnly) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CTestPageView));
    CChildFrame* otherFrame = Open(RUNTIME_CLASS(CTestPageView));
    ASSERT_TRUE(frame && otherFrame);
    CView* first = frame->GetActiveView();
    CView* second = AddView(frame, 2);

    // One call sets the focus view, the active view and the keyboard focus. SetActiveView below
    // moves only the active view and leaves the focus view at second.
    frame->SetFocusView(second);
    EXPECT_EQ(frame->GetFocusView(), second);
    EXPECT_EQ(frame->GetActiveView(), second);
    EXPECT_EQ(GetFocus(), second->m_hWnd);
    EXPECT_EQ(frame->GetActivePageView(), second);
    EXPECT_EQ(frame->GetFirstContentView(), second);

    frame->SetActiveView(otherFrame->GetActiveView());
    EXPECT_EQ(frame->GetActiveView(), second) << "a view of another frame is refused";
    frame->SetActiveView(first);
    EXPECT_EQ(frame->GetActiveView(), first);
    EXPECT_EQ(frame->GetFocusView(), second);
    frame->SetActiveView(nullptr);
    EXPECT_EQ(frame->GetFocusView(), nullptr) << "no active view forgets the focus view";

    frame->SetFocusView(second);
    // The frame may not hand out a view whose window is gone, so the focus view has to read as
    // null from here on.
    second->DestroyWindow();
    EXPECT_EQ(frame->GetFocusView(), nullptr) << "a dead focus view is none";
    frame->SetFocusView(nullptr);
    EXPECT_EQ(frame->GetActiveView(), nullptr);
}

// New chart objects take the page view whose stock is current: the last
// page view made active, kept while a window that is no page view is
// active, and given up with its window.
TEST_F(PageViewsTest, TheStockHolderIsTheLastActivePageViewWhileItLives) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CTestPageView));
    ASSERT_NE(frame, nullptr);
    CView* first = frame->GetActiveView();
    CView* second = AddView(frame, 2);
    auto* plain = static_cast<CView*>(RUNTIME_CLASS(CTestBaseView)->CreateObject());
    ASSERT_TRUE(plain->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame, 3, nullptr));
    CFrameMainLink& link = frame->MainLink();
    EXPECT_EQ(link.GetStockHolder(), first);
    frame->SetActiveView(second);
    EXPECT_EQ(link.GetStockHolder(), second);
    frame->SetActiveView(plain);
    // A guard for the next check: the holder counts as kept only if the frame really has no active
    // page view at this moment.
    ASSERT_EQ(frame->GetActivePageView(), nullptr);
    EXPECT_EQ(link.GetStockHolder(), second) << "kept while no page view is active";
    second->DestroyWindow();
    EXPECT_EQ(link.GetStockHolder(), nullptr) << "a dead holder is none";
    frame->SetActiveView(first);
    EXPECT_EQ(link.GetStockHolder(), first);
}

TEST_F(PageViewsTest, TheRightPaneOfASplitPageIsTwoHundredPixelsWideWhenShown) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CTestPageView));
    ASSERT_NE(frame, nullptr);
    CRect client;
    frame->GetClientRect(&client);
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(frame, 1, 2, WS_CHILD | WS_VISIBLE, 100));
    ASSERT_TRUE(splitter.CreateView(0, 0, RUNTIME_CLASS(CTestPageView), CSize(100, 100), nullptr));
    ASSERT_TRUE(splitter.CreateView(0, 1, RUNTIME_CLASS(CTestPageView), CSize(100, 100), nullptr));
    splitter.MoveWindow(client);
    // The frame borrows the splitter, which is a local of this test. The pointer is set back to
    // null at the end, before the splitter goes out of scope.
    frame->m_pSplitter = &splitter;
    const auto width = [&](int column) {
        int current = 0;
        int least = 0;
        splitter.GetColumnInfo(column, current, least);
        return current;
    };
    struct Step {
        int mode;
        int state;
        int rightWidth;
    };
    // The steps run on one splitter, so they also check the changes between states: shown, hidden,
    // still hidden under mode 2, shown, and shown again without growing. With the pane shown, the
    // left column is the client width less 200.
    for (const Step& step : {Step{1, 1, 200}, Step{0, 0, 0}, Step{2, 0, 0}, Step{1, 1, 200}, Step{1, 1, 200}}) {
        EXPECT_EQ(frame->ShowRightPane(step.mode), step.state) << step.mode;
        EXPECT_EQ(width(0), client.Width() - step.rightWidth) << step.mode;
        EXPECT_EQ(width(1) > 0, step.rightWidth > 0) << step.mode;
    }

    // The left column is squeezed to 10 by hand, so the width found after RelayoutPanes can only
    // come from that call.
    splitter.SetColumnInfo(0, 10, 0);
    splitter.RecalcLayout();
    frame->RelayoutPanes();
    EXPECT_EQ(width(0), client.Width() - 200);
    ReceivedMessages().clear();
    frame->RefreshPaneViews();
    // The right pane is told first and the active view after it, both with the refresh code in
    // wParam.
    EXPECT_EQ(UpdatedWindows(), (std::vector<HWND>{splitter.GetPane(0, 1)->m_hWnd, frame->GetActiveView()->m_hWnd}));
    EXPECT_EQ(ReceivedMessages().front().wParam, CKxChildFrame::kPaneRefreshCode);
    frame->m_pSplitter = nullptr;
}

TEST_F(PageViewsTest, ChangedSettingsReachThePageViewsOfEveryFrame) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CTestPageView));
    CChildFrame* other = Open(RUNTIME_CLASS(CTestPageView));
    ASSERT_TRUE(frame && other);
    // Here the listed views are the active one and an extra one, and each must be told once. The
    // frame that is passed to the broadcast is told twice, as the check below explains.
    other->AddPageView(other->GetActiveView());
    CView* extra = AddView(other, 2);
    frame->AddPageView(frame->GetActiveView());
    ReceivedMessages().clear();
    EXPECT_EQ(CKxChildFrame::BroadcastSettingsChanged(frame), 1);
    const std::vector<HWND> updated = UpdatedWindows();
    const auto count = [&](HWND window) { return std::count(updated.begin(), updated.end(), window); };
    EXPECT_EQ(count(other->GetActiveView()->m_hWnd), 1);
    EXPECT_EQ(count(extra->m_hWnd), 1);
    EXPECT_EQ(count(frame->GetActiveView()->m_hWnd), 2) << "once as a page view, once as the frame's active one";
    for (const ReceivedMessage& received : ReceivedMessages()) EXPECT_EQ(received.wParam, 0u);
}

TEST_F(PageViewsTest, SwitchingTheFocusTellsTheNewPageViewThenTheOldOne) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CTestPageView));
    ASSERT_NE(frame, nullptr);
    CView* first = frame->GetActiveView();
    CView* second = AddView(frame, 2);
    // Without a frame there is nothing to switch and the answer is 0.
    EXPECT_EQ(CKxChildFrame::SwitchFocusView(nullptr, second), 0);
    EXPECT_EQ(CKxChildFrame::SwitchFocusView(frame, first), 1);
    EXPECT_TRUE(FocusChanges().empty()) << "no focus view before";
    CKxChildFrame::SwitchFocusView(frame, second);
    // The second switch to the same view must add no entry, so the log holds one pair: second
    // gained the focus, then first lost it.
    CKxChildFrame::SwitchFocusView(frame, second);
    EXPECT_EQ(FocusChanges(), (std::vector<FocusChange>{{second->m_hWnd, TRUE}, {first->m_hWnd, FALSE}}));
    EXPECT_EQ(frame->GetFocusView(), second);
}

TEST_F(PageViewsTest, OnlyTheFirstFrameOfTheProcessRunsTheStartUp) {
    // The start-up is armed once for the process, and frames opened earlier may have used it up.
    // After this call the next frame opened counts as the first.
    CKxChildFrame::RearmFirstFrame();
    auto* first = dynamic_cast<CRecordingFrame*>(
        Open(RUNTIME_CLASS(CTestPageView), kPageTypeReport, RUNTIME_CLASS(CRecordingFrame), "甲"));
    auto* second = dynamic_cast<CRecordingFrame*>(
        Open(RUNTIME_CLASS(CTestPageView), kPageTypeReport, RUNTIME_CLASS(CRecordingFrame), "乙"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->zelMain, std::vector<WPARAM>{g_msgGetZelMain});
    EXPECT_TRUE(second->zelMain.empty());
}

TEST_F(PageViewsTest, PrintingIsOffOnlyForAMultiStockPage) {
    struct Case {
        CRuntimeClass* view;
        std::optional<BOOL> enabled;
    };
    const Case cases[] = {
        {RUNTIME_CLASS(CTestPageView), TRUE},
        {RUNTIME_CLASS(MultiPageStandIn), FALSE},
        {RUNTIME_CLASS(CTestBaseView), std::nullopt},
    };
    for (const Case& c : cases) {
        CChildFrame* frame = Open(c.view);
        ASSERT_NE(frame, nullptr);
        for (const UINT command : {57606u, 57609u}) {
            RecordingCmdUI item;
            item.m_nID = command;
            // FALSE keeps an item without a handler as it is instead of greying it, so the plain
            // base view's case stays empty.
            item.DoUpdate(frame, FALSE);
            EXPECT_EQ(item.enabled, c.enabled) << c.view->m_lpszClassName << " " << command;
        }
    }
}

TEST_F(PageViewsTest, ThePageLockFlipsBothFlagsAndSaysWhich) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CTestPageView));
    ASSERT_NE(frame, nullptr);
    frame->TogglePageSettings();
    EXPECT_EQ(frame->GetPageEntry().noSplitResizing, 1);
    EXPECT_EQ(frame->GetPageEntry().notOverwritable, 1);
    frame->TogglePageSettings();
    EXPECT_EQ(frame->GetPageEntry().noSplitResizing, 0);
    EXPECT_EQ(frame->GetPageEntry().notOverwritable, 0);
    // The flags go from 0 to 1 and back, and each flip shows its own text: 关闭 when they are set,
    // 打开 when they are cleared.
    EXPECT_EQ(boxes_, (std::vector<CString>{"关闭页面设置！", "打开页面设置！"}));
}

}  // namespace
}  // namespace frametest
