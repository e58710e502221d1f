/*
 * Exercises a frame window that holds its view directly, without MDI: what it loads from its
 * resource, how it divides its client area, how it words its caption, which view has the focus and
 * how its placement is stored. The resource's string and icon are registered during static
 * initialisation, so they exist before a test calls LoadFrame. LoadedFrame builds a frame of that
 * resource with a NoteView as its pane, while tests that need no resource call MakeFrame. The
 * layout test adds a TopBar, which claims its strip in answer to WM_SIZEPARENT and leaves the rest
 * to the view.
 */
#include <string>
#include <vector>

#include "platform/afx/CCreateContext.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/MenuApi.h"
#include "platform/core/CArchive.h"
#include "platform/core/StringTable.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageResources.h"
#include "platform/sys/CMemFile.h"
#include "platform/win/InputApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/platform/afx/MdiFixture.h"

namespace afxtest {
namespace {

constexpr UINT kFrameResource = 9020;
constexpr int kBarHeight = 30;

// The newline separates the fields of the string. The part before it becomes the frame's title, as
// the first test checks.
const plat::StringTable::Entry kFrameStrings[] = {{kFrameResource, "单页框架\n单页"}};
const plat::StringTable::Registrar kRegisterFrameStrings(kFrameStrings);

// The lambda runs once during static initialisation, and the bool only gives that call something
// to initialise.
const bool kFrameIcon = [] {
    plat::ImageResources::RegisterIcon(kFrameResource, [] { return LoadIcon(HINSTANCE(), IDI_APPLICATION); });
    return true;
}();

// A bar along the top of its frame, placed through WM_SIZEPARENT.
class TopBar : public CWnd {
protected:
    // The layout structure is shared by the bars of one pass, so each takes its part and leaves
    // the smaller rectangle for the next. The strip has to be computed before rect.top moves. With
    // a client starting at 0 the strip covers 0 to 30, and rect.top becomes 30, where the view
    // then begins.
    LRESULT OnSizeParent(WPARAM, LPARAM lParam) {
        auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        const CRect strip(layout->rect.left, layout->rect.top, layout->rect.right, layout->rect.top + kBarHeight);
        AfxRepositionWindow(layout, m_hWnd, &strip);
        layout->rect.top += kBarHeight;
        // The running total answers a query made without stretching. Only cy grows here, so such a
        // query reports a width of 0.
        layout->sizeTotal.cy += kBarHeight;
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TopBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, &TopBar::OnSizeParent)
END_MESSAGE_MAP()

CRect ChildRect(CWnd* child) {
    // GetWindowRect answers in screen coordinates. Mapping from the null window to the parent
    // turns them into the parent's client coordinates, with the rectangle passed as two points.
    CRect rect;
    child->GetWindowRect(&rect);
    ::MapWindowPoints(HWND(), ::GetParent(child->m_hWnd), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class FrameWindowTest : public AfxTest {
protected:
    // A frame of the resource with a note view and a bar above it.
    CFrameWnd* LoadedFrame() {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(NoteView);
        // The frame lives on the heap and no test deletes it, because an MFC frame deletes itself
        // once its window is destroyed.
        auto* frame = new CFrameWnd;
        if (!frame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
        // A fixed outer size of 400 by 300, so the layout does not depend on a default window
        // size.
        frame->SetWindowPos(nullptr, 0, 0, 400, 300, SWP_NOZORDER);
        return frame;
    }
};

TEST_F(FrameWindowTest, LoadFrameTakesTitleMenuAcceleratorsAndIconOfItsResource) {
    CFrameWnd* frame = LoadedFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetTitle(), "单页框架");
    EXPECT_EQ(TextOf(frame->m_hWnd), "单页框架");
    EXPECT_TRUE(frame->m_hMenuDefault);
    EXPECT_EQ(GetMenu(frame->m_hWnd), frame->m_hMenuDefault);
    EXPECT_EQ(frame->m_nIDHelp, kFrameResource);
    EXPECT_EQ(GetClassLongPtr(frame->m_hWnd, GCLP_HICON), LoadIcon(HINSTANCE(), IDI_APPLICATION).value);
    // The view took the client edge from the frame.
    CWnd* view = frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(frame->GetExStyle() & WS_EX_CLIENTEDGE);
}

TEST_F(FrameWindowTest, AFrameWithoutItsMenuResourceIsNotCreated) {
    // There is no delete after the failure: by MFC's convention a frame whose creation fails
    // disposes of itself.
    auto* frame = new CFrameWnd;
    EXPECT_FALSE(frame->LoadFrame(9999));
}

TEST_F(FrameWindowTest, RecalcLayoutGivesTheBarsTheirStripsAndThePaneTheRest) {
    CFrameWnd* frame = LoadedFrame();
    ASSERT_TRUE(frame);
    auto* bar = new TopBar;
    // The id lies below the pane's, so the layout treats this window as a bar and not as the one
    // that gets the remaining space. The empty rectangle is enough because the layout sets the
    // size.
    ASSERT_TRUE(bar->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), frame, AFX_IDW_PANE_FIRST - 0x100));
    frame->RecalcLayout();
    CRect client;
    frame->GetClientRect(&client);
    CWnd* view = frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    EXPECT_EQ(ChildRect(bar), CRect(0, 0, client.right, kBarHeight));
    EXPECT_EQ(ChildRect(view), CRect(0, kBarHeight, client.right, client.bottom));
    // Resizing the frame lays it out again.
    frame->SetWindowPos(nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_NOMOVE);
    frame->GetClientRect(&client);
    EXPECT_EQ(ChildRect(view), CRect(0, kBarHeight, client.right, client.bottom));
    // A query reports the rest or the bars' size without moving anything.
    CRect rest;
    frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &rest);
    EXPECT_EQ(rest, CRect(0, kBarHeight, client.right, client.bottom));
    // With stretching off the query returns the sum of the bars, here sizeTotal with cx 0 and cy
    // 30, instead of the space left over.
    frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &rest, nullptr, FALSE);
    EXPECT_EQ(rest, CRect(0, 0, 0, kBarHeight));
    // A plain CWnd does not delete itself, so the test owns the bar.
    delete bar;
}

TEST_F(FrameWindowTest, TitlesComposeTheFramesTitleWithTheDocumentAndItsNumber) {
    auto* frame = MakeFrame(WS_OVERLAPPEDWINDOW);
    ASSERT_TRUE(frame);
    frame->SetTitle("行情测试");
    struct Case {
        DWORD style;
        const char* document;
        int window;
        const char* caption;
    };
    // The window number follows the document name only when it is above 0, and FWS_PREFIXTITLE
    // puts the document first. Without a document the caption is the bare title, even with window
    // number 2.
    const Case cases[] = {
        {FWS_ADDTOTITLE, "笔记1", 0, "行情测试 - 笔记1"},
        {FWS_ADDTOTITLE, "笔记1", 2, "行情测试 - 笔记1:2"},
        {FWS_ADDTOTITLE | FWS_PREFIXTITLE, "笔记1", 2, "笔记1:2 - 行情测试"},
        {FWS_ADDTOTITLE | FWS_PREFIXTITLE, nullptr, 2, "行情测试"},
    };
    for (const Case& c : cases) {
        // Both flags are removed before the case's own are added, so FWS_PREFIXTITLE cannot linger
        // from one case to the next.
        frame->ModifyStyle(FWS_ADDTOTITLE | FWS_PREFIXTITLE, c.style);
        frame->m_nWindow = c.window;
        frame->UpdateFrameTitleForDocument(c.document);
        EXPECT_EQ(TextOf(frame->m_hWnd), c.caption) << c.caption;
    }
    // Without FWS_ADDTOTITLE the caption is left alone.
    frame->ModifyStyle(FWS_ADDTOTITLE | FWS_PREFIXTITLE, 0);
    frame->SetWindowText("自己的标题");
    frame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(TextOf(frame->m_hWnd), "自己的标题");
}

TEST_F(FrameWindowTest, TheActiveViewTakesTheFocusAndAClickChoosesAnother) {
    auto* frame = MakeFrame(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
    ASSERT_TRUE(frame);
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(NoteView);
    auto* left = static_cast<NoteView*>(frame->CreateView(&context, AFX_IDW_PANE_FIRST));
    auto* right = static_cast<NoteView*>(frame->CreateView(&context, AFX_IDW_PANE_FIRST + 1));
    ASSERT_TRUE(left && right);
    // The views must not overlap, or the click meant for the right one could land on the left.
    left->MoveWindow(0, 0, 100, 100);
    right->MoveWindow(200, 0, 100, 100);
    frame->SetActiveView(left);
    // Comparing the whole vector also shows that the view was told exactly once.
    EXPECT_EQ(left->activations, std::vector<bool>{true});
    EXPECT_EQ(CWnd::GetFocus(), left);
    Click(right->m_hWnd, {5, 5});
    EXPECT_EQ(frame->GetActiveView(), right);
    EXPECT_EQ(left->activations.back(), false);
    EXPECT_EQ(CWnd::GetFocus(), right);
    // The frame passes the focus on to its active view.
    frame->SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), right);
    // Its view goes with it: a destroyed view is no longer active.
    right->DestroyWindow();
    EXPECT_FALSE(frame->GetActiveView());
}

TEST_F(FrameWindowTest, APlacementIsStoredAsElevenValuesAndReadBack) {
    auto* frame = MakeFrame(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {30, 40, 330, 240});
    ASSERT_TRUE(frame);
    CMemFile file;
    {
        // The inner scope ends the archive, whose destructor flushes its buffer to the file.
        // Without it the length below could be read too early.
        CArchive ar(&file, CArchive::store);
        frame->StorePlacement(ar);
    }
    ASSERT_EQ(file.GetLength(), 44u);
    file.SeekToBegin();
    // A WINDOWPLACEMENT is eleven 4-byte values, 44 bytes: length, flags and showCmd, then two
    // points of two values each, then the normal rectangle. That puts showCmd at index 2 and the
    // rectangle at 7 to 10.
    DWORD values[11] = {};
    file.Read(values, sizeof values);
    EXPECT_EQ(values[0], 44u);
    EXPECT_EQ(values[2], static_cast<DWORD>(SW_SHOWNORMAL));
    EXPECT_EQ((std::vector<DWORD>(values + 7, values + 11)), (std::vector<DWORD>{30, 40, 330, 240}));
    file.SeekToBegin();
    WINDOWPLACEMENT placement;
    {
        CArchive ar(&file, CArchive::load);
        CFrameWnd::LoadPlacement(ar, placement);
    }
    EXPECT_EQ(CRect(placement.rcNormalPosition), CRect(30, 40, 330, 240));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
}

}  // namespace
}  // namespace afxtest
