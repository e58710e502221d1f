/*
 * Drives the print preview through its real edits, buttons and keys, and checks what comes back to
 * the shared print settings and to the view being printed. SetUp builds an owner frame with a
 * recording view and stores known margins; OpenPreview then hangs a second frame on that view. A
 * margin typed into the bar goes to GetDrawSettings(), the page is printed again, and
 * MarginView::OnPrint notes the value it finds there. Closing the preview clears preview_, posts a
 * notice to notify_ and gives the focus back to the view.
 */
#include <vector>

#include "messages/RegisteredMessages.h"
#include "platform/afx/CCreateContext.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CPrintInfo.h"
#include "platform/afx/CView.h"
#include "platform/afx/CommandIds.h"
#include "platform/base/CRect.h"
#include "platform/controls/EditConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CZelNewsPreView.h"
#include "widgets/CZelPrintWnd.h"
#include "widgets/PrintLayout.h"

namespace widgetstest {
namespace {

constexpr int kTitleEdit = 26101;
constexpr int kLeftEdit = 26102;
constexpr int kTopEdit = 26103;

// One page, which notes the left margin it was printed with.
class MarginView : public CView {
    DECLARE_DYNCREATE(MarginView)
public:
    // Grows by one entry for each page printed, so back() is the margin of the latest redraw.
    std::vector<int> printedLefts;

    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        pInfo->SetMaxPage(1);
        return DoPreparePrinting(pInfo);
    }
    void OnPrint(CDC*, CPrintInfo*) override { printedLefts.push_back(GetDrawSettings()->leftMargin); }
};

IMPLEMENT_DYNCREATE(MarginView, CView)

class PrintPreviewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        owner_frame_ = MakeFrame(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 640, 480});
        ASSERT_TRUE(owner_frame_);
        CCreateContext context;
        // CreateView makes the view from this runtime class, which is why MarginView needs the
        // DYNCREATE macros and why the cast below holds.
        context.m_pNewViewClass = RUNTIME_CLASS(MarginView);
        view_ = static_cast<MarginView*>(owner_frame_->CreateView(&context));
        owner_frame_->SetActiveView(view_);
        owner_frame_->RecalcLayout();
        notify_.SubclassWindow(MakeTopLevel(WS_OVERLAPPEDWINDOW));
        *GetDrawSettings() = PrintLayout{5, 7, 0, 0, "上次的标题"};
        Pump();
    }

    // Opens the preview of the view's pages in a frame of its own, as the
    // page views do.
    void OpenPreview(BOOL marginsEditable) {
        // The frame is handed the address of preview_, and the tests wait for that pointer to turn
        // null on closing, so nothing here deletes the frame.
        preview_ = new CZelPrintWnd(view_, &preview_, &notify_);
        ASSERT_TRUE(preview_->Create(nullptr, "打印预览", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 820, 620)));
        auto* pages = new CZelNewsPreView;
        pages->SetMarginsEditable(marginsEditable);
        CCreateContext context;
        context.m_pCurrentFrame = preview_;
        // The empty rectangle will do: RecalcLayout below gives the pane with the id
        // AFX_IDW_PANE_FIRST the room that the bars leave.
        ASSERT_TRUE(pages->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), preview_,
                                  AFX_IDW_PANE_FIRST, &context));
        ASSERT_TRUE(pages->SetPrintView(view_));
        preview_->SetActiveView(pages);
        preview_->RecalcLayout();
        Pump();
    }
    // GetDlgItem looks only among direct children, and the edits sit inside a bar, so each child
    // of the frame is asked in turn. An id that no child knows gives a null handle.
    HWND FindBarItem(int id) const {
        for (HWND bar = GetWindow(preview_->m_hWnd, GW_CHILD); bar; bar = GetWindow(bar, GW_HWNDNEXT)) {
            if (const HWND item = GetDlgItem(bar, id)) return item;
        }
        return HWND();
    }
    CString TextOf(int id) const {
        char text[64] = {};
        GetWindowText(FindBarItem(id), text, sizeof text);
        return text;
    }

    CFrameWnd* owner_frame_ = nullptr;
    MarginView* view_ = nullptr;
    CZelPrintWnd* preview_ = nullptr;
    CWnd notify_;
};

TEST_F(PrintPreviewTest, ATypedMarginRedrawsThePagesAtOnceAndClosingForgetsTheFrame) {
    OpenPreview(TRUE);
    EXPECT_EQ(TextOf(kLeftEdit), "5");
    EXPECT_EQ(TextOf(kTopEdit), "7");
    // SetUp stored a title, so an empty one shows that opening cleared it, while the margins 5 and
    // 7 stayed.
    EXPECT_TRUE(GetDrawSettings()->title.IsEmpty());  // a new preview starts without a title
    ASSERT_FALSE(view_->printedLefts.empty());
    EXPECT_EQ(view_->printedLefts.back(), 5);

    const HWND left = FindBarItem(kLeftEdit);
    Click(left, {4, 4});
    // Selects the old "5" so that typing replaces it; otherwise the digits would be inserted
    // beside it, giving 205 or 520.
    SendMessage(left, EM_SETSEL, 0, -1);
    Type("20");
    EXPECT_EQ(GetDrawSettings()->leftMargin, 20);
    EXPECT_EQ(view_->printedLefts.back(), 20);
    // The redraw must leave the focus in the edit, or the digits that follow the first would go
    // elsewhere.
    EXPECT_EQ(GetFocus(), left);
    Click(FindBarItem(kTitleEdit), {4, 4});
    Type("日报");
    EXPECT_EQ(GetDrawSettings()->title, "日报");

    Click(FindBarItem(AFX_ID_PREVIEW_CLOSE), {4, 4});
    EXPECT_EQ(preview_, nullptr);
    // Comparing with a list of one message also fails if the notice arrives twice.
    EXPECT_EQ(Messages(notify_.m_hWnd, {g_msgPrintOnPrint}), std::vector<UINT>{g_msgPrintOnPrint});
    EXPECT_EQ(GetFocus(), view_->m_hWnd);
    EXPECT_EQ(GetDrawSettings()->leftMargin, 20);  // kept for printing
}

TEST_F(PrintPreviewTest, AViewWithoutMarginsShowsTheEditsDisabledAndEscapeCloses) {
    OpenPreview(FALSE);
    for (int id : {kTitleEdit, kLeftEdit, kTopEdit}) EXPECT_FALSE(IsWindowEnabled(FindBarItem(id))) << id;
    PressKey(VK_ESCAPE);
    EXPECT_EQ(preview_, nullptr);
}

}  // namespace
}  // namespace widgetstest
