#include <memory>
#include <string>
#include <vector>

#include "foundation/ClassRoleApi.h"
#include "foundation/ViewFlagBits.h"
#include "platform/base/CRect.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/PageTypeApi.h"
#include "tests/shell/ShellFiles.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CPageTableWnd.h"
#include "views/CViewCutPage.h"

namespace pagetabletest {

// What the table windows were asked, in order, and how many were made.
struct TableLog {
    std::vector<std::string> calls;
    int made = 0;
    bool failCreate = false;
};

TableLog& Tables() {
    static TableLog log;
    return log;
}

// The report table window as the page view makes it by class name.
class CTableBaseWnd : public CPageTableWnd {
    DECLARE_DYNCREATE(CTableBaseWnd)
public:
    CTableBaseWnd() { ++Tables().made; }
    BOOL CreateTable(const PageInfo& page, const RECT& rect, CWnd* parent, UINT id) override {
        Tables().calls.push_back("create " + std::to_string(id) + (CRect(rect).IsRectEmpty() ? " empty" : ""));
        return !Tables().failCreate && CPageTableWnd::CreateTable(page, rect, parent, id);
    }
    void AttachToView(CWnd* view) override {
        Tables().calls.push_back("attach");
        CPageTableWnd::AttachToView(view);
    }
    int OpenTablePage(const PageInfo& page, int pageId, BOOL refresh) override {
        Tables().calls.push_back("open " + std::to_string(page.pageWord) + " " + std::to_string(pageId) + " " +
                                 std::to_string(refresh));
        return 1;
    }
    void RecalcLayout(const RECT&) override { Tables().calls.push_back("layout"); }
};
IMPLEMENT_DYNCREATE(CTableBaseWnd, CPageTableWnd)
REGISTER_CLASS_ROLE(CTableBaseWnd, ClassRole::kQuoteTable);

class CTableBaseWndDetail : public CTableBaseWnd {
    DECLARE_DYNCREATE(CTableBaseWndDetail)
};
IMPLEMENT_DYNCREATE(CTableBaseWndDetail, CTableBaseWnd)
REGISTER_CLASS_ROLE(CTableBaseWndDetail, ClassRole::kDetailTable);

namespace {

PageInfo TablePage(std::uint32_t type) {
    PageInfo page;
    page.pageWord = type;
    return page;
}

class PageTableTest : public viewtest::PageAppTest {
protected:
    void SetUp() override {
        PageAppTest::SetUp();
        if (HasFatalFailure()) return;
        frame_ = viewtest::OpenLinkedPage("CViewCutPage", kPageTypeReport, &template_);
        ASSERT_NE(frame_, nullptr);
        view_ = ViewOfPage(PageOfWindow(frame_->GetActiveView()));
        ASSERT_NE(view_, nullptr);
        // The program's start page has shown its report table by now.
        Tables() = TableLog();
    }
    void TearDown() override {
        for (CLinkedPageFrame* frame : {frame_, other_}) {
            if (frame) frame->DestroyWindow();
        }
        PageAppTest::TearDown();
    }
    // A second page of the type whose template answers for it.
    CViewCutPage* OpenPageOfType(int pageType) {
        other_ = viewtest::OpenRegisteredPage("CViewCutPage", pageType, &otherTemplate_);
        return other_ ? ViewOfPage(PageOfWindow(other_->GetActiveView())) : nullptr;
    }
    void Open(CViewCutPage* view, std::uint32_t type) { view->OpenPage(TablePage(type), TRUE, TRUE, 0, 0, FALSE); }

    std::unique_ptr<CKxMultiDocTemplate> template_;
    std::unique_ptr<CKxMultiDocTemplate> otherTemplate_;
    CLinkedPageFrame* frame_ = nullptr;
    CLinkedPageFrame* other_ = nullptr;
    CViewCutPage* view_ = nullptr;
};

TEST_F(PageTableTest, ASplitPageMakesEachTableInTheAskingViewAndReusesIt) {
    frame_->m_nPageType = kPageTypeSplit;
    Open(view_, 131);
    Open(view_, 130);
    CPageTableWnd* second = view_->GetOwnedTable(CViewCutPage::kSecondQuoteTable);
    CPageTableWnd* quote = view_->GetOwnedTable(CViewCutPage::kQuoteTable);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(quote, nullptr);
    EXPECT_NE(second, quote);
    EXPECT_EQ(view_->GetHostedTable(), quote);
    EXPECT_EQ(quote->GetDlgCtrlID(), 101);
    // Each is laid out by the view it joins.
    EXPECT_EQ(Tables().calls, (std::vector<std::string>{"create 101 empty", "attach", "open 131 0 1", "layout",
                                                        "create 101 empty", "attach", "open 130 0 1", "layout"}));

    // The detail table is made once, then shown again for the next record.
    Tables().calls.clear();
    Open(view_, 97);
    CPageTableWnd* detail = view_->GetOwnedTable(CViewCutPage::kDetailTable);
    ASSERT_NE(dynamic_cast<CTableBaseWndDetail*>(detail), nullptr);
    detail->ShowWindow(SW_HIDE);
    detail->EnableWindow(FALSE);
    Open(view_, 98);
    EXPECT_EQ(view_->GetOwnedTable(CViewCutPage::kDetailTable), detail);
    EXPECT_EQ(Tables().made, 3);
    EXPECT_TRUE(detail->IsWindowVisible());
    EXPECT_TRUE(detail->IsWindowEnabled());
    EXPECT_EQ(Tables().calls, (std::vector<std::string>{"create 101 empty", "attach", "open 97 0 1", "layout",
                                                        "attach", "open 98 0 1", "layout"}));

    // A table whose window went behind the view's back is made again.
    ::DestroyWindow(detail->m_hWnd);
    Open(view_, 99);
    EXPECT_EQ(Tables().made, 4);
    EXPECT_TRUE(::IsWindow(view_->GetOwnedTable(CViewCutPage::kDetailTable)->m_hWnd));
}

TEST_F(PageTableTest, AFailedTableIsLoggedWithTheHostAndMadeAgainLater) {
    view_->SetViewFlags(viewflag::kNested, FALSE);
    Tables().failCreate = true;
    EXPECT_EQ(view_->OpenTableWindow(PageTable::kQuote), 0);
    EXPECT_EQ(view_->GetHostedTable(), nullptr);
    const std::string log = shelltest::ReadTextFile(shelltest::SettingFile("runlog.dat"));
    EXPECT_NE(log.find("模块：Oriel  文件：ViewCutPageReport 行：301 \r\n\t\t\t描述：创建TabBaseWnd失败！ -"), std::string::npos)
        << log;

    Tables().failCreate = false;
    EXPECT_EQ(view_->OpenTableWindow(PageTable::kQuote), 1);
    EXPECT_EQ(Tables().made, 2);
    EXPECT_NE(view_->GetHostedTable(), nullptr);
    // A class nobody registered cannot make a table either.
    EXPECT_EQ(view_->CreateTableWindow(CViewCutPage::kAnalysisTable, ClassRole::kAnalysisTable, kPageTypeSplit), 0);
}

TEST_F(PageTableTest, ANormalPageShowsItsTableInTheActiveReportPage) {
    CViewCutPage* report = OpenPageOfType(kPageTypeReport);
    ASSERT_NE(report, nullptr);
    // The report page is the active frame: it hosts the asking view's table.
    Open(view_, 130);
    EXPECT_EQ(view_->GetHostedTable(), nullptr);
    ASSERT_NE(report->GetHostedTable(), nullptr);
    EXPECT_EQ(report->GetHostedTable(), view_->GetOwnedTable(CViewCutPage::kQuoteTable));

    // With the report page behind another frame, its view opens the record
    // itself and makes a table of its own.
    frame_->ActivateFrame(-1);
    Open(view_, 131);
    EXPECT_EQ(view_->GetOwnedTable(CViewCutPage::kSecondQuoteTable), nullptr);
    EXPECT_NE(report->GetOwnedTable(CViewCutPage::kSecondQuoteTable), nullptr);
    EXPECT_EQ(report->GetLastOpenedPage().pageWord, 131u);

    // The report page forgets the quote table when the view that owns it
    // lets it go.
    report->SetTableWindow(view_->GetOwnedTable(CViewCutPage::kQuoteTable));
    const HWND hosted = report->GetTableWindow()->m_hWnd;
    view_->DeleteContents();
    EXPECT_FALSE(::IsWindow(hosted));
    EXPECT_EQ(report->GetTableWindow(), nullptr);
}

}  // namespace
}  // namespace pagetabletest
