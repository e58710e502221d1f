/*
 * Checks the title strip of a page: the text it shows and paints, where its keys and button
 * commands go, and which of several strips is the current one. The strips hang on a separate
 * parent window, so a command offered to the parent can be told apart from a key passed to the
 * main window's active view. The fixture therefore builds the main frame with its view, makes it
 * the application's main window and then takes over the parent.
 */
#include <optional>
#include <vector>

#include "comm/StockCode.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "platform/afx/CCreateContext.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinThread.h"
#include "platform/base/CRect.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "shell/CSuperTitle.h"
#include "tests/shell/ShellAppTest.h"

namespace shelltest {
namespace {

constexpr UINT kAnalysisTitle = 30846;
constexpr int kMarketButton = 10220;

// A page view that keeps the keys it gets.
class KeyView : public CView {
    // The frame creates the view from its runtime class, which needs this declaration and the
    // matching IMPLEMENT_DYNCREATE.
    DECLARE_DYNCREATE(KeyView)
public:
    std::vector<UINT> keys;
    // OnDraw is pure virtual in CView, so the class could not be instantiated without this empty
    // body.
    void OnDraw(CDC*) override {}

protected:
    // The key is recorded and goes no further, since the base handler is not called.
    void OnKeyDown(UINT nChar, UINT, UINT) { keys.push_back(nChar); }

    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(KeyView, CView)

BEGIN_MESSAGE_MAP(KeyView, CView)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// The application's main window with one page view; the title strips'
// parent is a recording window of its own.
class SuperTitleTest : public ShellAppTest {
protected:
    // The static local makes the initialisation run once in the process, even if the suite is set
    // up again.
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }
    void SetUp() override {
        ShellAppTest::SetUp();
        main_ = MakeFrame(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 800, 600});
        ASSERT_TRUE(main_);
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(KeyView);
        view_ = static_cast<KeyView*>(main_->CreateView(&context));
        main_->SetActiveView(view_);
        main_->RecalcLayout();
        app_.m_pMainWnd = main_;
        parent_.SubclassWindow(MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 700, 120}));
        // Handles the messages left over from creating the windows, so they do not mix with those
        // a test waits for.
        Pump();
    }
    void TearDown() override {
        // The application must not keep pointing at the frame while the base class tears down.
        app_.m_pMainWnd = nullptr;
        ShellAppTest::TearDown();
    }

    CFrameWnd* main_ = nullptr;
    KeyView* view_ = nullptr;
    CWnd parent_;
};

TEST_F(SuperTitleTest, TheTitleIsTheTextGivenWhenNoStockIsNamedAndAnEmptyTitlePaintsOnlyTheBackground) {
    CSuperTitle title(&parent_, kAnalysisTitle, 1);
    ASSERT_TRUE(title.m_hWnd);
    EXPECT_TRUE(title.IsWindowVisible());
    auto background = [] { return GetPublicData()->GetColorItem(4)->colour; };
    auto texts = [&] { return PaintRecorded(title.m_hWnd)->RecordsOf(plat::DrawOp::Text); };
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(ScreenPixel(title.m_hWnd, {590, 2}), background());

    // A zeroed code names no stock, so SetTitle falls back to the text it was given, just as it
    // does for a null pointer.
    StockCode unknown{};
    title.SetTitle("分析报表", &unknown);
    EXPECT_EQ(title.GetTitle(), "分析报表");
    title.SetTitle("分析报表", nullptr);
    const auto drawn = texts();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "分析报表");

    // The strip is twice the settings font's line high, and adds that to
    // a running height.
    CRect rect;
    // Starting from 10 and not 0 shows that the height is added to the running value and does not
    // replace it.
    int running = 10;
    title.GetTitleRect(&rect, &running);
    EXPECT_EQ(running, 10 + rect.Height());
}

TEST_F(SuperTitleTest, KeysGoToTheActivePageViewAndCommandsToTheParentFirst) {
    CSuperTitle title(&parent_, kAnalysisTitle, 1);
    std::vector<WPARAM> offered;
    LRESULT answer = 1;
    Handle(parent_.m_hWnd, CSuperTitle::kParentCommand, [&](HWND, UINT, WPARAM wParam, LPARAM) {
        offered.push_back(wParam);
        return std::optional<LRESULT>(answer);
    });
    CRect button;
    title.GetDlgItem(kMarketButton)->GetClientRect(&button);
    // The point is in the button's own client coordinates, so the click goes to the button's
    // window and not to the strip.
    Click(title.GetDlgItem(kMarketButton)->m_hWnd, button.CenterPoint());
    EXPECT_EQ(offered, std::vector<WPARAM>{kMarketButton});

    // The framework's loop pre-translates the key.
    title.GetDlgItem(kMarketButton)->SetFocus();
    // The button has the focus, so without the strip's pre-translation the key would end there and
    // never reach the view.
    backend_->PressKey(VK_F5);
    MSG message;
    // The peek leaves the message in the queue for AfxPumpMessage to fetch, pre-translate and
    // dispatch. Its other purpose is to end the loop on an empty queue, where the pump would wait.
    while (PeekMessage(&message, HWND(), 0, 0, PM_NOREMOVE) && AfxPumpMessage()) {
    }
    EXPECT_EQ(view_->keys, std::vector<UINT>{VK_F5});
    // The focus moves along with the key, so further typing goes to the view directly.
    EXPECT_EQ(GetFocus(), view_->m_hWnd);
}

TEST_F(SuperTitleTest, OneStripIsCurrentAndTheOneBeforeIsHidden) {
    CSuperTitle first(&parent_, kAnalysisTitle, 1);
    CSuperTitle second(&parent_, 30844, 1);
    first.MakeCurrent(0, 0);
    EXPECT_EQ(CSuperTitle::GetCurrent(), &first);
    // The current strip is kept once for the class, so making the second one current is enough to
    // hide the first.
    second.MakeCurrent(0, 0);
    EXPECT_EQ(CSuperTitle::GetCurrent(), &second);
    EXPECT_FALSE(first.IsWindowVisible());
    EXPECT_TRUE(second.IsWindowVisible());
}

}  // namespace
}  // namespace shelltest
