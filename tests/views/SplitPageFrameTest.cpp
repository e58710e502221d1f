/*
 * Checks a page frame whose active view can divide itself into panes. The fixture opens a real
 * page through the base fixture, gives the frame a fixed size, pumps messages and keeps the frame
 * and its view for the tests. These look up the page type's record, push an event through the
 * frame into counting tabs, and send right-click messages while a hook counts popup menus.
 */
#include <optional>
#include <vector>

#include "frame/CChildFrameSplit.h"
#include "platform/net/CommEvent.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinMessages.h"
#include "shell/PageKindApi.h"
#include "shell/PageTypeApi.h"
#include "tests/views/AnalysisPageFixture.h"
#include "views/CKxSplitViewBase.h"
#include "views/CViewNewSplit.h"

namespace splitframetest {

// A tab view that counts the answers it takes.
class CAnswerCountView : public CViewCutPage {
    DECLARE_DYNCREATE(CAnswerCountView)
public:
    int answers = 0;
    LRESULT DeliverAnswer(WPARAM, const CommEvent*) override {
        ++answers;
        return 0;
    }
};
IMPLEMENT_DYNCREATE(CAnswerCountView, CViewCutPage)

namespace {

class SplitPageFrameTest : public viewstest::AnalysisPageTest {
protected:
    void SetUp() override {
        AnalysisPageTest::SetUp();
        // A frame of another class gives null here, and the fatal assertion in SetUp then keeps
        // the test body from running on it.
        frame_ = dynamic_cast<CChildFrameSplit*>(
            OpenAnalysisPage(RUNTIME_CLASS(CChildFrameSplit), RUNTIME_CLASS(CViewNewSplit)));
        ASSERT_NE(frame_, nullptr);
        view_ = dynamic_cast<CViewNewSplit*>(frame_->GetActiveView());
        ASSERT_NE(view_, nullptr);
        frame_->MoveWindow(0, 0, 600, 400);
        Pump();
    }

    CChildFrameSplit* frame_ = nullptr;
    CViewNewSplit* view_ = nullptr;
};

TEST_F(SplitPageFrameTest, TheForumPageTypeOpensInTheSplitFrame) {
    const PageKind* kind = FindPageKindOfTemplate(kPageTypeNewSplit);
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind->className, "CViewNewSplit");
    EXPECT_STREQ(kind->frameClass, "CChildFrameSplit");
    EXPECT_TRUE(frame_->UsesPushViewList());
}

TEST_F(SplitPageFrameTest, EveryViewOfThePageTakesEachAnswerOnce) {
    ASSERT_EQ(view_->SplitView(CViewCutPage::kSplitColumns), 1);
    std::vector<CAnswerCountView*> tabs;
    for (CViewCutPage* pane : {view_->GetPane1(), view_->GetPane2()}) {
        auto* unit = dynamic_cast<CKxSplitViewBase*>(pane);
        ASSERT_NE(unit, nullptr);
        tabs.push_back(static_cast<CAnswerCountView*>(unit->AddTab(RUNTIME_CLASS(CAnswerCountView), "甲", TRUE, -1)));
        ASSERT_NE(tabs.back(), nullptr);
    }
    CommEvent event{};
    frame_->FanOutPushData(event);
    // The two tabs sit in different panes while the frame lists a single push view. A count of 0
    // would mean a pane was passed over, 2 that the event came by two paths.
    for (CAnswerCountView* tab : tabs) EXPECT_EQ(tab->answers, 1);
    EXPECT_EQ(frame_->PushViews().size(), 1u);
}

TEST_F(SplitPageFrameTest, TheFrameAreaShowsNoMenu) {
    int menus = 0;
    // The hook answers whatever modal request comes with 0, so a menu that did open would be
    // counted and dismissed.
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::PopupMenu) ++menus;
        return 0;
    });
    frame_->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(1, 1));
    frame_->SendMessage(WM_CONTEXTMENU, static_cast<WPARAM>(frame_->m_hWnd.value), MAKELPARAM(1, 1));
    Pump();
    EXPECT_EQ(menus, 0);
}

}  // namespace
}  // namespace splitframetest
