/*
 * Compares how three docked tool bars treat the mouse: the base bar floats on a double click on
 * its gripper, while the other two must ignore it. Each test builds a frame whose client creation
 * loads and docks a bar of the given class, sends clicks or drags to the bar's window, and then
 * looks at the floating state or at the number of open commands the frame has received.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMiniDockFrameWnd.h"
#include "platform/afx/ControlBarStyles.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/sys/Clock.h"
#include "platform/win/Backend.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "tests/support/ui/UiTest.h"
#include "widgets/CGripperToolBar.h"
#include "widgets/CToolBarExXP.h"

namespace widgetstest {
namespace {

// The line-drawing tool bar and its first button.
constexpr UINT kGripBar = 10162;
constexpr UINT kGripOpen = 30082;

// A frame with the bar of the class docked at its top; it counts the
// open command.
template <class Bar>
class BarFrame : public CFrameWnd {
public:
    Bar m_bar;
    int m_opened = 0;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override {
        // Creation comes before loading, since the buttons need a window to go into. FALSE from
        // here makes the frame's own creation fail, which MakeBarFrame reports.
        if (!m_bar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER) ||
            !m_bar.LoadToolBarEx(kGripBar)) {
            return FALSE;
        }
        // Docking is enabled on both the frame and the bar before DockControlBar, which relies on
        // the dock bars the frame gets here.
        EnableDocking(CBRS_ALIGN_ANY);
        m_bar.EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_bar, AFX_IDW_DOCKBAR_TOP);
        return TRUE;
    }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        // Command routing also passes through here for button state updates and for handler
        // lookups, which carry a pHandlerInfo. Only a real run of the command is counted; the rest
        // goes to the base class.
        if (nID == kGripOpen && nCode == CN_COMMAND && !pHandlerInfo) {
            ++m_opened;
            return TRUE;
        }
        return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

class GripperToolBarTest : public testsupport::UiTest {
protected:
    template <class Bar>
    BarFrame<Bar>* MakeBarFrame() {
        auto* frame = new BarFrame<Bar>;
        EXPECT_TRUE(frame->Create(nullptr, "行情", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
        frame->RecalcLayout();
        Pump();
        frames_.push_back(frame);
        return frame;
    }
    void TearDown() override {
        // Windows still open are destroyed before the base class tears down the environment they
        // live in.
        for (CFrameWnd* frame : frames_) {
            if (::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
        }
        UiTest::TearDown();
    }
    // A point of a docked bar's gripper, in its client coordinates.
    static CPoint Gripper() { return CPoint(-4, 8); }

    std::vector<CFrameWnd*> frames_;
};

TEST_F(GripperToolBarTest, DoubleClicksDoNothingWhereTheBaseBarFloatsOrPressesAgain) {
    // The base bar floats from a double click on its gripper and takes a
    // double click on a button as a second press.
    auto* plain = MakeBarFrame<CToolBarEx>();
    CRect button;
    plain->m_bar.GetItemRect(0, &button);
    DoubleClick(plain->m_bar.m_hWnd, button.CenterPoint());
    // Both presses of the double click run the command, so one gesture counts as 2.
    EXPECT_EQ(plain->m_opened, 2);
    DoubleClick(plain->m_bar.m_hWnd, Gripper());
    EXPECT_TRUE(plain->m_bar.IsFloating());

    auto* frame = MakeBarFrame<CGripperToolBar>();
    CRect before;
    frame->m_bar.GetWindowRect(&before);
    // The button's centre measured on the first bar is used again, as both bars load the same
    // resource.
    DoubleClick(frame->m_bar.m_hWnd, button.CenterPoint());
    EXPECT_EQ(frame->m_opened, 1) << "only the first click of the two";
    DoubleClick(frame->m_bar.m_hWnd, Gripper());
    EXPECT_FALSE(frame->m_bar.IsFloating());
    CRect after;
    frame->m_bar.GetWindowRect(&after);
    EXPECT_EQ(after, before);
    // The class reports its base's runtime class, so runtime type checks treat it as a plain
    // CToolBarEx.
    EXPECT_EQ(frame->m_bar.GetRuntimeClass(), RUNTIME_CLASS(CToolBarEx));
}

TEST_F(GripperToolBarTest, TheGripperStillDragsTheBarAndButtonsStillRunTheirCommands) {
    auto* frame = MakeBarFrame<CGripperToolBar>();
    CRect button;
    frame->m_bar.GetItemRect(0, &button);
    Click(frame->m_bar.m_hWnd, button.CenterPoint());
    EXPECT_EQ(frame->m_opened, 1);

    // Ignoring double clicks must not swallow the single press that starts a drag; released well
    // inside the frame, the bar has to float.
    Drag(frame->m_bar.m_hWnd, Gripper(), CPoint(300, 200));
    EXPECT_TRUE(frame->m_bar.IsFloating());
}

TEST_F(GripperToolBarTest, TheXPLookBarIgnoresADoubleClickOnItsGripperToo) {
    auto* frame = MakeBarFrame<CToolBarExXP>();
    DoubleClick(frame->m_bar.m_hWnd, Gripper());
    EXPECT_FALSE(frame->m_bar.IsFloating());
}

}  // namespace
}  // namespace widgetstest
