#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "chart/core/RequestDispatchApi.h"
#include "comm/BlockFileReaders.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "foundation/AppPath.h"
#include "frame/ProgramInitApi.h"
#include "grid/CKxGridTable.h"
#include "messages/RegisteredMessages.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProfileApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/ST_SplitterWnd.h"
#include "tests/views/HomeStartFixture.h"
#include "views/CFLHomeView.h"
#include "views/CPageTableWnd.h"
#include "views/CViewBlockPage.h"

namespace homepagetest {
namespace {

class HomePageTest : public viewtest::HomeStartFixture {
protected:
    void SetUp() override {
        HomeStartFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(Table(0), nullptr);
        ASSERT_NE(Table(1), nullptr);
    }

    CPageTableWnd* Table(int row) {
        auto* pane = dynamic_cast<CViewBlockPage*>(view_->GetSplitter()->GetPane(row, 0));
        return pane ? pane->GetHostedTable() : nullptr;
    }
    void Tick(UINT ms) {
        plat::Clock::Advance(ms);
        Pump();
    }
    // The stocks of the upper table's current block, as its block file
    // under the start of the index's name holds them.
    std::vector<CStockInfo*> CurrentBlockStocks() {
        std::vector<CStockInfo*> stocks;
        const PageInfo* current = Table(0)->GetActiveGridStock();
        const CStockInfo* index = current != nullptr ? FindStockByCode(&current->stockCode, FALSE) : nullptr;
        if (index != nullptr) ReadBlockFile(&stocks, CString(index->GetName()).Left(8), FALSE, nullptr, nullptr);
        return stocks;
    }
    std::vector<CStockInfo*> LowerStocks() {
        std::vector<CStockInfo*> stocks;
        if (auto* grid = dynamic_cast<CKxGridTable*>(Table(1)->GetActiveGrid())) {
            std::copy_if(grid->GetRowStocks().begin(), grid->GetRowStocks().end(), std::back_inserter(stocks),
                         [](CStockInfo* stock) { return stock != nullptr; });
        }
        return stocks;
    }

};

// The upper table of block indexes drives the lower one: one second after
// the first answer of a server, and whenever the user opens a row.
TEST_F(HomePageTest, TheLowerTableShowsTheStocksOfTheUpperTablesBlock) {
    // The loaded page asks the offline provider for its data, which sorts
    // the upper table.
    Tick(CFLHomeView::kTimerDelayMs);
    Tick(kRequestDelayMs);
    ASSERT_EQ(view_->GetStartState(), CFLHomeView::kStateLoaded);
    EXPECT_TRUE(LowerStocks().empty()) << "the offline provider's answers start no link";
    const std::vector<CStockInfo*> first = CurrentBlockStocks();
    ASSERT_FALSE(first.empty());

    // A server's answer.
    static constexpr BYTE kPacket[4] = {};
    CommEvent answer;
    answer.eventCode = CommEvent::kAnswerData;
    answer.state = CommEvent::kComplete;
    answer.packet = kPacket;
    view_->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&answer));
    Tick(CFLHomeView::kTimerDelayMs);
    EXPECT_EQ(LowerStocks(), first);

    CWnd* upper = Table(0)->GetActiveGrid();
    upper->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    const std::vector<CStockInfo*> second = CurrentBlockStocks();
    ASSERT_FALSE(second.empty());
    ASSERT_NE(second, first);
    upper->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(LowerStocks(), second);
}

}  // namespace
}  // namespace homepagetest
