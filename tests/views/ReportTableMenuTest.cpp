#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "comm/MarketTables.h"
#include "frame/ProgramInitApi.h"
#include "platform/afx/CWinApp.h"
#include "platform/base/CRect.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/PageTypeApi.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CViewCutPage.h"

namespace reporttablemenutest {
namespace {

class ReportTableMenuTest : public viewtest::PageAppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(viewtest::WriteSmallSample());
        RearmProgramInit();
        PageAppTest::SetUp();
    }
    void TearDown() override {
        if (frame_ != nullptr) frame_->DestroyWindow();
        RearmProgramInit();
        PageAppTest::TearDown();
    }

    // The first stock of the market class, or none.
    static CStockInfo* FirstOf(WORD marketClass) {
        std::vector<CStockInfo*> stocks;
        CollectMarketStocks(&stocks, marketClass);
        return stocks.empty() ? nullptr : stocks.front();
    }

    std::unique_ptr<CKxMultiDocTemplate> holder_;
    CLinkedPageFrame* frame_ = nullptr;
};

// A right click on a row of a Hong Kong, futures or exchange-rate report
// opens the report's table menu, as on a share's report.
TEST_F(ReportTableMenuTest, EveryMarketClassReportShowsTheTableMenu) {
    frame_ = viewtest::OpenLinkedPage("CViewCutPage", kPageTypeReport, &holder_);
    ASSERT_NE(frame_, nullptr);
    auto* view = ViewOfPage(PageOfWindow(frame_->GetActiveView()));
    ASSERT_NE(view, nullptr);
    std::map<UINT, viewtest::MenuItemLook> looks;
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::PopupMenu) looks = viewtest::MenuLooks(request.menu);
        return 0;
    });
    // Shares, Hong Kong, futures (the sample's class) and exchange rates.
    for (const WORD marketClass : {0x1000, 0x2000, 0x4000, 0x8000}) {
        CStockInfo* stock = FirstOf(marketClass);
        ASSERT_NE(stock, nullptr) << std::hex << marketClass;
        view->ShowPageStock(stock);
        looks.clear();
        view->ShowTableContextMenu(0, CPoint(200, 200));
        ASSERT_FALSE(looks.empty()) << std::hex << marketClass;
        EXPECT_EQ(looks[30013].text, "分时走势\tEnter") << std::hex << marketClass;
        EXPECT_EQ(looks[30012].text, "技术分析\tF5");
        EXPECT_EQ(looks[30045].text, "所属板块...\tCtrl+R");
        EXPECT_EQ(looks[30039].text, "批量加入板块");
        EXPECT_EQ(looks[29803].text, "自动换页");
    }
}

}  // namespace
}  // namespace reporttablemenutest
