#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/core/CKxDrawObj.h"
#include "chart/core/CPageRegion.h"
#include "comm/MarketTables.h"
#include "frame/CChildFrame.h"
#include "platform/afx/CWinApp.h"
#include "platform/base/CRect.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/COrielApp.h"
#include "shell/COrielDoc.h"
#include "shell/PageEntry.h"
#include "shell/PageTypeApi.h"
#include "tests/shell/TickerFixture.h"
#include "tests/support/FakeProcessControl.h"
#include "tests/support/ui/UiTest.h"
#include "views/CPageTableWnd.h"
#include "views/CViewCutPage.h"

namespace pageviewtest {

constexpr COLORREF kRegionColour = RGB(10, 120, 30);

// The intraday trend region as the view object makes it by class name: it
// fills the rectangle it was given.
class CCutStockTrend : public CKxDrawObj, public CPageRegion {
    DECLARE_DYNCREATE(CCutStockTrend)
public:
    int AttachToView(CKxView* view, BOOL addSelf) override {
        SetView(view);
        if (addSelf) view->AddObject(this);
        return 1;
    }
    CStockInfo* SetStock(CStockInfo* stock) override {
        SetStockInfo(stock);
        return stock;
    }
    void SetUpRegion(const PageRegionArgs&) override { Show(TRUE, nullptr); }
    void Draw(CDC* dc, const RECT&) override { dc->FillSolidRect(&m_rect, kRegionColour); }
};
IMPLEMENT_DYNCREATE(CCutStockTrend, CKxDrawObj)

namespace {

// A table window of a report page: a plain child window that records what
// the page view asks of it.
class TestTable : public CPageTableWnd {
public:
    explicit TestTable(std::vector<std::string>* calls, bool* deleted = nullptr) : calls_(calls), deleted_(deleted) {}
    ~TestTable() override {
        if (deleted_) *deleted_ = true;
    }
    BOOL Make(CWnd* parent) { return Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), parent, 101); }

    void AttachToView(CWnd* view) override {
        calls_->push_back("attach");
        CPageTableWnd::AttachToView(view);
    }
    CWnd* GetActiveGrid() override { return &grid; }
    PageInfo* GetActiveGridStock() override { return rowStock ? &*rowStock : nullptr; }
    void RecalcLayout(const RECT& rect) override {
        calls_->push_back(CRect(rect).IsRectEmpty() ? "layout" : "layout rect");
    }
    void RefreshTable(int first, int last, BOOL request, int) override {
        calls_->push_back("refresh " + std::to_string(first) + " " + std::to_string(last) + " " +
                          std::to_string(request));
    }
    int RunSelectedTab(int value) override { return value + 7; }
    CString GetTableTitle() override { return "表格"; }
    void BeginPrinting(CDC*, CPrintInfo*) override { calls_->push_back("begin print"); }
    void Print(CDC*, CPrintInfo*) override { calls_->push_back("print"); }
    void EndPrinting(CDC*, CPrintInfo*) override { calls_->push_back("end print"); }

    CWnd grid;
    std::optional<PageInfo> rowStock;

private:
    std::vector<std::string>* calls_;
    bool* deleted_;
};

// A window that says when its wrapper is deleted.
class TrackedWindow : public CWnd {
public:
    explicit TrackedWindow(bool* deleted) : deleted_(deleted) {}
    ~TrackedWindow() override { *deleted_ = true; }

private:
    bool* deleted_;
};

class TestApp : public COrielApp {
protected:
    void EndOtherCopies() override {}
};

PageInfo Page(std::uint32_t type, WORD market = 0, const char* code = "") {
    PageInfo page;
    page.pageWord = type;
    page.stockCode = shelltest::TickerCode(market, code);
    return page;
}

// A page frame of the main frame whose view is made by the class name
// "CViewCutPage", 480 x 360 pixels (500 x 375 logical units).
class PageViewTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        hook_.emplace([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDCANCEL; });
        AfxWinInit(HINSTANCE(), HINSTANCE(), const_cast<LPTSTR>(""), SW_SHOW);
        ASSERT_TRUE(app_.InitInstance());
        shelltest::AddTickerMarket(0x1200, 1000, {{0x1201, "000001", "丁", 0}});
        CRuntimeClass* viewClass = CRuntimeClass::FromName("CViewCutPage");
        ASSERT_NE(viewClass, nullptr);
        template_ = std::make_unique<CKxMultiDocTemplate>(129, RUNTIME_CLASS(COrielDoc), RUNTIME_CLASS(CChildFrame),
                                                          viewClass);
        document_ = template_->CreateNewDocument();
        PageEntry entry;
        entry.pageType = kPageTypeReport;
        frame_ = static_cast<CChildFrame*>(template_->CreateNewFrame(document_, nullptr, &entry));
        ASSERT_NE(frame_, nullptr);
        template_->InitialUpdateFrame(frame_, document_, TRUE);
        view_ = dynamic_cast<CViewCutPage*>(frame_->GetActiveView());
        ASSERT_NE(view_, nullptr);
        view_->MoveWindow(0, 0, 480, 360);
        Pump();
    }
    void TearDown() override {
        DestroyAllMarketTables();
        hook_.reset();
        UiTest::TearDown();
    }

    // A table window made a child of the view and shown by it.
    TestTable* HostTable() {
        auto table = std::make_unique<TestTable>(&calls_);
        EXPECT_TRUE(table->Make(frame_));
        TestTable* raw = table.get();
        view_->AdoptTable(CViewCutPage::kQuoteTable, std::move(table));
        view_->SetTableWindow(raw);
        view_->ActivateContent();
        return raw;
    }
    CRect ChildRect(CWnd* child) {
        CRect rect;
        child->GetWindowRect(&rect);
        view_->ScreenToClient(&rect);
        return rect;
    }

    testsupport::FakeProcessControl processes_;
    std::optional<plat::ModalHook::Scope> hook_;
    TestApp app_;
    std::unique_ptr<CKxMultiDocTemplate> template_;
    CDocument* document_ = nullptr;
    CChildFrame* frame_ = nullptr;
    CViewCutPage* view_ = nullptr;
    std::vector<std::string> calls_;
};

TEST_F(PageViewTest, AViewMadeByClassNameAnswersTheLookupsOfItsFrame) {
    EXPECT_EQ(view_->GetSelf(), view_);
    EXPECT_EQ(view_->GetContentId(), -1);
    EXPECT_EQ(view_->GetParentChildFrame(), frame_);
    EXPECT_EQ(view_->GetOwnerFrame(), frame_);
    EXPECT_EQ(view_->GetFramePageView(), view_);
    EXPECT_EQ(view_->GetMainFrame(), app_.m_pMainWnd);
    EXPECT_EQ(view_->GetFrameActiveDocument(), document_);
    ASSERT_NE(view_->GetFrameViewArray(), nullptr);
    EXPECT_EQ(view_->GetHostedTable(), nullptr);
    EXPECT_EQ(view_->GetPageTabStrip(), nullptr);
    EXPECT_EQ(view_->GetExStyle(), 0u);
    EXPECT_EQ(view_->GetStyle() & WS_BORDER, 0u);

    // A view inside a pane of the page view finds the page view; a view
    // outside any page frame finds nothing.
    auto* inner = static_cast<CViewCutPage*>(CRuntimeClass::CreateObject("CViewCutPage"));
    ASSERT_TRUE(inner->Create(nullptr, "", WS_CHILD, CRect(0, 0, 50, 50), view_, 7));
    EXPECT_EQ(inner->GetFramePageView(), view_);
    EXPECT_EQ(inner->GetParentChildFrame(), frame_);
    CViewCutPage orphan;
    EXPECT_EQ(orphan.GetParentChildFrame(), nullptr);
    EXPECT_EQ(orphan.GetFrameViewArray(), nullptr);
    EXPECT_EQ(orphan.GetMainFrame(), nullptr);
    EXPECT_EQ(orphan.GetLinkedRightView(), nullptr);
    inner->DestroyWindow();
}

}  // namespace
}  // namespace pageviewtest
