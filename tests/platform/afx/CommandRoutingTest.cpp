/*
 * Tests the order in which a command or an update request passes through frames, views, documents
 * and the application. Each target writes its name to one shared log, and the tests compare that
 * log with the expected route. The fixture builds a main frame and a child frame, both with an
 * active view and a document, and names the child as the main frame's routing child. The log is a
 * static that outlives a single test, so SetUp has to clear it before anything is routed.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/CCmdUI.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CommandIds.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {
namespace {

constexpr UINT kProbe = 30100;
constexpr UINT kDisabled = 30101;
constexpr UINT kExTried = 30102;

std::vector<std::string>& RouteLog() {
    static std::vector<std::string> log;
    return log;
}

// Every target notes an update and lets the next target see it too.
void NoteUpdate(const char* who, CCmdUI* pCmdUI) {
    RouteLog().push_back(who);
    // Without this the first handler reached would end the route, and the log would hold one name
    // instead of the whole order.
    pCmdUI->ContinueRouting();
}

class RouteApp : public CWinApp {
protected:
    void OnUpdateProbe(CCmdUI* pCmdUI) { NoteUpdate("app", pCmdUI); }
    // The range also covers kDisabled and kExTried, so a command that gets past the frames shows
    // up here with its id.
    void OnAnyCommand(UINT id) { RouteLog().push_back("app " + std::to_string(id)); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RouteApp, CWinApp)
    ON_UPDATE_COMMAND_UI(kProbe, &RouteApp::OnUpdateProbe)
    ON_COMMAND_RANGE(26201, 40000, &RouteApp::OnAnyCommand)
END_MESSAGE_MAP()

// Held by the test, not deleted when its views go.
class RouteDoc : public CDocument {
public:
    // The fixture holds its documents as plain members, so a document that deleted itself with its
    // last view would free memory that did not come from new.
    explicit RouteDoc(std::string name) : name_(std::move(name)) { m_bAutoDelete = FALSE; }

protected:
    void OnUpdateProbe(CCmdUI* pCmdUI) { NoteUpdate(name_.c_str(), pCmdUI); }

    DECLARE_MESSAGE_MAP()

private:
    std::string name_;
};

BEGIN_MESSAGE_MAP(RouteDoc, CDocument)
    ON_UPDATE_COMMAND_UI(kProbe, &RouteDoc::OnUpdateProbe)
END_MESSAGE_MAP()

class RouteView : public CView {
public:
    explicit RouteView(std::string name) : name_(std::move(name)) {}

    void OnDraw(CDC*) override {}

protected:
    void OnUpdateProbe(CCmdUI* pCmdUI) { NoteUpdate(name_.c_str(), pCmdUI); }

    DECLARE_MESSAGE_MAP()

private:
    std::string name_;
};

BEGIN_MESSAGE_MAP(RouteView, CView)
    ON_UPDATE_COMMAND_UI(kProbe, &RouteView::OnUpdateProbe)
END_MESSAGE_MAP()

// A page frame: claims a range of page commands (acting on one of them),
// handles context help, and may name a frame to give commands first.
class RouteFrame : public CFrameWnd {
public:
    explicit RouteFrame(std::string name) : name_(std::move(name)) {}

    CFrameWnd* routingChild = nullptr;
    // Noted while the handler runs, because the routing frame is null again once the command has
    // been routed.
    CFrameWnd* routingFrameSeen = nullptr;

protected:
    CFrameWnd* GetRoutingChild() override { return routingChild; }
    void OnUpdateProbe(CCmdUI* pCmdUI) { NoteUpdate(name_.c_str(), pCmdUI); }
    // A void handler claims the id simply by being called. Only 26300 leaves a log entry, so 26250
    // vanishes without a trace although the application's range covers it too.
    void OnPageCommand(UINT id) {
        routingFrameSeen = GetRoutingFrame_();
        if (id == 26300) RouteLog().push_back(name_ + " page " + std::to_string(id));
    }
    void OnContextHelp() { RouteLog().push_back(name_ + " help"); }
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnDisabled() { RouteLog().push_back(name_ + " disabled"); }
    // FALSE from an ON_COMMAND_EX handler means "not handled", so the route goes on to the next
    // target.
    BOOL OnExTried(UINT) {
        RouteLog().push_back(name_ + " declines");
        return FALSE;
    }

    DECLARE_MESSAGE_MAP()

private:
    std::string name_;
};

BEGIN_MESSAGE_MAP(RouteFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(kProbe, &RouteFrame::OnUpdateProbe)
    ON_COMMAND_RANGE(26201, 28401, &RouteFrame::OnPageCommand)
    ON_COMMAND(ID_CONTEXT_HELP, &RouteFrame::OnContextHelp)
    ON_UPDATE_COMMAND_UI(kDisabled, &RouteFrame::OnUpdateDisabled)
    ON_COMMAND(kDisabled, &RouteFrame::OnDisabled)
    ON_COMMAND_EX(kExTried, &RouteFrame::OnExTried)
END_MESSAGE_MAP()

class CommandRoutingTest : public AfxTest {
protected:
    // The main frame must exist before the child, which is created as its child window. The
    // routing link is set last, when both frames have their views.
    void SetUp() override {
        AfxTest::SetUp();
        RouteLog().clear();
        app_ = std::make_unique<RouteApp>();
        main_ = MakeFrame<RouteFrame>(WS_OVERLAPPEDWINDOW, {0, 0, 400, 300}, "main frame");
        ASSERT_TRUE(main_);
        AddView(main_, mainView_ = new RouteView("main view"), mainDoc_);
        child_ = new RouteFrame("child frame");
        // The qualified call picks the CWnd version, which takes a parent window and a child id.
        ASSERT_TRUE(child_->CWnd::Create(nullptr, "child", WS_VISIBLE, CRect(0, 0, 200, 100), main_, 1));
        AddView(child_, childView_ = new RouteView("child view"), childDoc_);
        main_->routingChild = child_;
    }
    // The application object outlives the base class's teardown and is dropped only after it.
    void TearDown() override {
        AfxTest::TearDown();
        app_.reset();
    }

    // Gives the frame a view that routing can find: SetActiveView makes it the frame's first
    // target, and AddView links it to the document that comes next.
    static void AddView(CFrameWnd* frame, RouteView* view, RouteDoc& doc) {
        ASSERT_TRUE(view->Create(nullptr, "view", WS_VISIBLE, CRect(0, 0, 50, 50), frame, 0xE900));
        doc.AddView(view);
        frame->SetActiveView(view);
    }

    std::unique_ptr<RouteApp> app_;
    RouteFrame* main_ = nullptr;
    RouteFrame* child_ = nullptr;
    RouteView* mainView_ = nullptr;
    RouteView* childView_ = nullptr;
    RouteDoc mainDoc_{"main doc"};
    RouteDoc childDoc_{"child doc"};
};

TEST_F(CommandRoutingTest, ActiveChildFirstThenViewDocumentFrameAndApplication) {
    CCmdUI probe;
    probe.m_nID = kProbe;
    // The result is FALSE because every handler asked for routing to continue. The application is
    // logged twice, once at the end of the child's route and once at the end of the main frame's
    // own.
    EXPECT_FALSE(main_->OnCmdMsg(kProbe, CN_UPDATE_COMMAND_UI, &probe, nullptr));
    EXPECT_EQ(RouteLog(), (std::vector<std::string>{"child view", "child doc", "child frame", "app", "main view",
                                                    "main doc", "main frame", "app"}));
}

TEST_F(CommandRoutingTest, ClaimedRangeSwallowsIdsItDoesNothingFor) {
    main_->SendMessage(WM_COMMAND, 26300);
    main_->SendMessage(WM_COMMAND, 26250);
    // 30000 lies above the frames' upper bound of 28401, so both frames let it pass and the
    // application logs it.
    main_->SendMessage(WM_COMMAND, 30000);
    EXPECT_EQ(RouteLog(), (std::vector<std::string>{"child frame page 26300", "app 30000"}));
    // The child routed the command with itself as the routing frame.
    EXPECT_EQ(child_->routingFrameSeen, child_);
    EXPECT_EQ(CCmdTarget::GetRoutingFrame_(), nullptr);
}

TEST_F(CommandRoutingTest, ContextHelpReachesTheActiveChildBeforeTheMainFrame) {
    main_->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    // With no routing child the same command falls to the main frame's own handler.
    main_->routingChild = nullptr;
    main_->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    EXPECT_EQ(RouteLog(), (std::vector<std::string>{"child frame help", "main frame help"}));
}

TEST_F(CommandRoutingTest, DisabledCommandFromAMenuIsDropped) {
    // The result 1 reports the command as dealt with, although neither the frame's handler nor the
    // application's range handler ran; either would have left a log entry.
    EXPECT_EQ(main_->SendMessage(WM_COMMAND, kDisabled), 1);
    EXPECT_TRUE(RouteLog().empty());
}

TEST_F(CommandRoutingTest, DecliningHandlerLetsTheCommandGoOn) {
    main_->SendMessage(WM_COMMAND, kExTried);
    // The application is reached at the end of the child's route and claims the id, so the main
    // frame never gets to log its own "declines".
    EXPECT_EQ(RouteLog(), (std::vector<std::string>{"child frame declines", "app " + std::to_string(kExTried)}));
}

TEST_F(CommandRoutingTest, RoutingLoopsBetweenFramesEnd) {
    // Each frame now names the other as its routing child. The expected log holds the main frame's
    // targets once, so the route ends instead of circling.
    child_->routingChild = main_;
    CCmdUI probe;
    probe.m_nID = kProbe;
    main_->OnCmdMsg(kProbe, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    EXPECT_EQ(RouteLog(), (std::vector<std::string>{"main view", "main doc", "main frame", "app"}));
}

TEST_F(CommandRoutingTest, DestroyedViewLeavesTheRoute) {
    childView_->DestroyWindow();
    EXPECT_EQ(child_->GetActiveView(), nullptr);
    CCmdUI probe;
    probe.m_nID = kProbe;
    main_->OnCmdMsg(kProbe, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    // The document is reached through the active view, so "child doc" drops out together with
    // "child view" and the frame itself comes first.
    EXPECT_EQ(RouteLog().front(), "child frame");
}

}  // namespace
}  // namespace afxtest
