/*
 * Tests how a frame shares its client area among docked bars and a pane, and how a tool bar click
 * becomes a command in the frame. The frame builds its bars and pane while it is being created,
 * and RecalcLayout then places them. Positions are compared in the parent's client coordinates, so
 * the results do not depend on where the frame stands on the screen.
 */
#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CControlBar.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CToolBar.h"
#include "platform/afx/MessageMap.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {
namespace {

constexpr UINT kBarNewCommand = 101;
constexpr UINT kBarOpenCommand = 102;

// A frame with a tool bar at the top, a 50-pixel bar on the left and a
// pane in the rest; it counts the new command.
class DockedBarsFrame : public CFrameWnd {
public:
    CToolBar m_toolBar;
    CControlBar m_leftBar;
    int m_newCount = 0;

protected:
    // Runs during the frame's creation. Returning FALSE makes that creation fail, so a bar that
    // cannot be built is seen in MakeFrame.
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override {
        const UINT buttons[] = {kBarNewCommand, ID_SEPARATOR, kBarOpenCommand};
        if (!m_toolBar.Create(this) || !m_toolBar.SetButtons(buttons, 3)) return FALSE;
        // Only the width matters for a bar docked at the left; the layout stretches its height
        // from the tool bar to the bottom of the client area.
        m_leftBar.m_sizeDefault = CSize(50, 0);
        m_leftBar.SetBarStyle(CBRS_LEFT);
        // One window class serves both the left bar and the pane. The pane takes the id
        // AFX_IDW_PANE_FIRST, which marks the window that gets the room the bars leave.
        const LPCTSTR windowClass = AfxRegisterWndClass(0);
        return m_leftBar.CWnd::Create(windowClass, nullptr, WS_CHILD | WS_VISIBLE, CRect(), this,
                                      AFX_IDW_TOOLBAR + 1) &&
               pane_.Create(windowClass, nullptr, WS_CHILD | WS_VISIBLE, CRect(), this, AFX_IDW_PANE_FIRST);
    }
    void OnNew() { ++m_newCount; }

    DECLARE_MESSAGE_MAP()

private:
    CWnd pane_;
};

BEGIN_MESSAGE_MAP(DockedBarsFrame, CFrameWnd)
    ON_COMMAND(kBarNewCommand, &DockedBarsFrame::OnNew)
END_MESSAGE_MAP()

CRect BarRect(const CWnd& child) {
    // GetWindowRect gives screen coordinates. A rectangle is laid out as two points, so mapping
    // two points converts both corners.
    CRect rect;
    child.GetWindowRect(&rect);
    ::MapWindowPoints(HWND(), ::GetParent(child.m_hWnd), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class ControlBarTest : public AfxTest {
protected:
    // The frame comes from new and frees itself when its window is destroyed, so the tests end
    // with DestroyWindow and never delete it.
    DockedBarsFrame* MakeFrame() {
        auto* frame = new DockedBarsFrame;
        if (!frame->Create(nullptr, "行情", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300))) return nullptr;
        return frame;
    }
};

TEST_F(ControlBarTest, BarsTakeTheirStripsAtEverySizeAndThePaneTheRest) {
    DockedBarsFrame* frame = MakeFrame();
    ASSERT_TRUE(frame);
    // 22-pixel buttons, 2 pixels above and below, a 2-pixel bottom border.
    constexpr int kToolBarHeight = 28;
    // The sizes grow and then shrink, so a strip left over from an earlier layout would show.
    for (const CSize size : {CSize(400, 300), CSize(640, 480), CSize(200, 150)}) {
        frame->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
        frame->RecalcLayout();
        CRect client;
        frame->GetClientRect(&client);
        EXPECT_EQ(BarRect(frame->m_toolBar), CRect(0, 0, client.right, kToolBarHeight));
        EXPECT_EQ(BarRect(frame->m_leftBar), CRect(0, kToolBarHeight, 50, client.bottom));
        // Found by id, since the frame keeps its pane private.
        CWnd* pane = frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        EXPECT_EQ(BarRect(*pane), CRect(50, kToolBarHeight, client.right, client.bottom));
    }
    // A hidden bar takes no room.
    frame->m_toolBar.ShowWindow(SW_HIDE);
    frame->RecalcLayout();
    // The left bar's top moves from 28 to 0 once the tool bar is hidden.
    EXPECT_EQ(BarRect(frame->m_leftBar).top, 0);
    frame->DestroyWindow();
}

TEST_F(ControlBarTest, ToolBarButtonsSendTheirCommandsToTheFrame) {
    DockedBarsFrame* frame = MakeFrame();
    ASSERT_TRUE(frame);
    frame->RecalcLayout();
    CToolBar& bar = frame->m_toolBar;
    EXPECT_EQ(bar.GetCount(), 3);
    // The separator counts as an item, so the second command is at index 2.
    EXPECT_EQ(bar.CommandToIndex(kBarOpenCommand), 2);
    EXPECT_EQ(bar.GetItemID(1), ID_SEPARATOR);
    EXPECT_TRUE(bar.SetButtonText(0, "新建"));
    EXPECT_EQ(bar.GetButtonText(0), "新建");

    CRect button;
    bar.GetItemRect(0, &button);
    // The counter belongs to the frame, so it rises only if the click on the bar arrives there as
    // a command.
    Click(bar.m_hWnd, button.CenterPoint());
    EXPECT_EQ(frame->m_newCount, 1);
    frame->DestroyWindow();
}

}  // namespace
}  // namespace afxtest
