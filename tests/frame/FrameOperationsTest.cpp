#include <vector>

#include "comm/SiteConfig.h"
#include "frame/CKxChildFrame.h"
#include "frame/ShortcutPageSpec.h"
#include "frame/SystemCommandIds.h"
#include "messages/RegisteredMessages.h"
#include "platform/base/CRect.h"
#include "platform/win/WinStyles.h"
#include "shell/PageEntry.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/frame/PageFrameFixture.h"

// A page view that takes a drag record when told to, noting each offer.
class CDragTakingView : public CViewCutPage {
    DECLARE_DYNCREATE(CDragTakingView)
public:
    static std::vector<HWND>& Offers() {
        static std::vector<HWND> offers;
        return offers;
    }
    LRESULT answer = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == g_msgCompileDragData && wParam == CKxChildFrame::kOfferDragDataCode) {
            Offers().push_back(m_hWnd);
            return answer;
        }
        return CViewCutPage::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CDragTakingView, CViewCutPage)

namespace frametest {
namespace {

class FrameOperationsTest : public PageFrameTest {
protected:
    // The system commands posted to the frame and not yet run.
    static std::vector<WPARAM> TakePostedCommands(CWnd* frame) {
        std::vector<WPARAM> commands;
        MSG msg{};
        while (PeekMessage(&msg, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) commands.push_back(msg.wParam);
        return commands;
    }
};

TEST_F(FrameOperationsTest, TheCommunicationStartsOnceAndWithoutAutomaticConnectionLogsInAgain) {
    struct Case {
        bool connectAutomatically;
        std::vector<WPARAM> posted;
    };
    const Case cases[] = {
        {false, {syscmd::kReconnectLater}},
        {true, {}},
    };
    for (const Case& c : cases) {
        commtest::InstallSiteConfig(commtest::MakeSiteConfig({"主站"}, c.connectAutomatically));
        CChildFrame* frame = Open(RUNTIME_CLASS(CViewCutPage));
        ASSERT_NE(frame, nullptr);
        CKxChildFrame::RearmCommunicationStart();
        frame->StartCommunicationOnce();
        frame->StartCommunicationOnce();
        EXPECT_EQ(TakePostedCommands(frame), c.posted) << c.connectAutomatically;
        frame->DestroyWindow();
    }
}

TEST_F(FrameOperationsTest, TheFrameKeepsItsCaptionAndAnswersItsPageEntrysLayoutFlags) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CViewCutPage));
    ASSERT_NE(frame, nullptr);
    CString before;
    frame->GetWindowText(before);
    frame->SetWindowText("另一个标题");
    CString after;
    frame->GetWindowText(after);
    EXPECT_EQ(after, before);

    EXPECT_TRUE(CKxChildFrame::IsPageResizable(nullptr));
    EXPECT_EQ(CKxChildFrame::IsPageAutoScale(nullptr), 1);
    PageEntry entry = frame->GetPageEntry();
    entry.noSplitResizing = 1;
    entry.autoZoom = 0;
    frame->SetPageEntry(entry);
    EXPECT_FALSE(CKxChildFrame::IsPageResizable(frame));
    EXPECT_EQ(CKxChildFrame::IsPageAutoScale(frame), 0);
    // Without a menu the page shows none.
    EXPECT_EQ(frame->ShowPageContextMenu(), 0);
}

TEST_F(FrameOperationsTest, ADragRecordIsOfferedToTheOtherViewsOfThePageBeforeTheActiveOne) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CDragTakingView));
    ASSERT_NE(frame, nullptr);
    auto* active = dynamic_cast<CDragTakingView*>(frame->GetActiveView());
    ASSERT_NE(active, nullptr);
    frame->AddPageView(active);
    std::vector<CDragTakingView*> others;
    for (UINT id : {201u, 202u}) {
        auto* view = static_cast<CDragTakingView*>(RUNTIME_CLASS(CDragTakingView)->CreateObject());
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 50, 50), frame, id, nullptr));
        frame->AddPageView(view);
        others.push_back(view);
    }
    struct Case {
        LRESULT first, second, own;
        int result;
        std::vector<HWND> offers;
    };
    const Case cases[] = {
        {0, 1, 1, 1, {others[0]->m_hWnd, others[1]->m_hWnd}},
        {1, 1, 1, 1, {others[0]->m_hWnd}},
        {0, 0, 1, 1, {others[0]->m_hWnd, others[1]->m_hWnd, active->m_hWnd}},
        {0, 0, 0, 0, {others[0]->m_hWnd, others[1]->m_hWnd, active->m_hWnd}},
    };
    for (const Case& c : cases) {
        others[0]->answer = c.first;
        others[1]->answer = c.second;
        active->answer = c.own;
        CDragTakingView::Offers().clear();
        EXPECT_EQ(frame->OnDragDataCommand(CKxChildFrame::kOfferDragDataCode, 0), c.result);
        EXPECT_EQ(CDragTakingView::Offers(), c.offers);
    }
    CDragTakingView::Offers().clear();
    EXPECT_EQ(frame->OnDragDataCommand(0x1003, 0), 0);
    EXPECT_TRUE(CDragTakingView::Offers().empty());
}

TEST(ShortcutPageSpecTest, NumericCodesNameTheirPages) {
    struct Case {
        int code;
        int known;
        DWORD kind;
        DWORD parameter;
        WORD marketType;
    };
    const Case cases[] = {
        {71, 1, 80, 28514, 28513},
        {76, 1, 80, 28519, 28513},
        {1, 1, 130, 0x8100, 0x1101},
        {9, 1, 130, 0x8100, 0x1206},
        {31, 1, 272, 0x140, 0x120E},
        {60, 1, 272, 0x140, 0x1141},
        {61, 1, 272, 0x140, 0x1101},
        {69, 1, 272, 0x140, 0x1206},
        {80, 1, 272, 0x14A, 0x1141},
        {87, 1, 272, 0x14A, 0x1208},
        {8005, 1, 272, 0x0500014A, 0x1141},
        {8105, 1, 272, 0x0500014A, 0x1101},
        {8699, 1, 272, 0x6300014A, 0x1203},
        {8900, 1, 272, 0x14A, 0x1206},
        {0, 0, 0, 0, 0},
        {8, 0, 0, 0, 0},
        {70, 0, 0, 0, 0},
        {77, 0, 0, 0, 0},
        {88, 0, 0, 0, 0},
        {8705, 0, 0, 0, 0},
        {8805, 0, 0, 0, 0},
        {9000, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ShortcutPageSpec spec;
        EXPECT_EQ(GetShortcutPageSpec(&spec, c.code), c.known) << c.code;
        EXPECT_EQ(spec.kind, c.kind) << c.code;
        EXPECT_EQ(spec.parameter, c.parameter) << c.code;
        EXPECT_EQ(spec.marketType, c.marketType) << c.code;
    }
    EXPECT_EQ(GetShortcutPageSpec(nullptr, 61), 0);
}

}  // namespace
}  // namespace frametest
