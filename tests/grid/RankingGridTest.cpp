#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/StockCode.h"
#include "foundation/CPublicData.h"
#include "grid/CZelGridTableSpe.h"
#include "grid/ColumnDefApi.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/PageFrameApi.h"
#include "tests/comm/MarketFixture.h"
#include "tests/grid/GridFixture.h"
#include "tests/shell/StubPageFrame.h"
#include "views/CViewMulti.h"

namespace gridtest {
namespace {

class RankingGridTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        commtest::MarketBuilder(0x1100).SubMarket("A股", 1, {{"600000", "甲", 1000}, {"600001", "乙", 2000}}).Register();
        parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 800, 600}));
    }
    void TearDown() override {
        DestroyAllMarketTables();
        GridFixture::TearDown();
    }
    CZelGridTableSpe* Make(int height) {
        auto* grid = new CZelGridTableSpe;
        EXPECT_NE(grid->Create(CRect(0, 0, 10, 10), parent_, 0, WS_CHILD | WS_VISIBLE), 0);
        grid->MoveWindow(0, 0, 300, height);
        return grid;
    }
};

// A part answer of the kind with its records (code, price, value).
struct Record {
    const char* code;
    std::int32_t price;
    std::int32_t value;
};
std::string Part(WORD kind, std::initializer_list<Record> records) {
    std::string part(24, '\0');
    Put(part, 16, kind);
    Put(part, 18, static_cast<std::int16_t>(records.size()));
    for (const Record& record : records) {
        std::string bytes(16, '\0');
        StockCode code;
        code.marketType = 0x1101;
        code.SetCode(record.code);
        Put(bytes, 0, code);
        Put(bytes, 8, record.price);
        Put(bytes, 12, record.value);
        part += bytes;
    }
    return part;
}

// The request asks for every kind of the market as many rows as the grid
// shows (the two-market pages for market 0x1301); the rows take the
// records of the grid's kind alone, leave out unknown stocks, and stop at
// the rows asked for.
TEST_F(RankingGridTest, TheRequestAsksForTheRowsShownAndAnAnswerFillsThem) {
    CZelGridTableSpe* grid = Make(200);
    EXPECT_TRUE(grid->BuildRankingRequest(1, 0x1101).empty()) << "not bound";
    grid->BindRanking(0, 0x001);
    const std::string request = grid->BuildRankingRequest(7, 0x1141);
    ASSERT_EQ(request.size(), 36u);
    const auto word = [&request](int at) { return static_cast<int>(*reinterpret_cast<const WORD*>(request.data() + at)); };
    EXPECT_EQ(word(0), 0x0205);
    EXPECT_EQ(request[2], 7);
    EXPECT_EQ(word(8), 0x1301);
    EXPECT_EQ(word(20), 0x1301);
    EXPECT_EQ(word(22), 8) << "trunc(199.5 / 21) - 1";
    EXPECT_EQ(word(24), 0x1FF);

    const std::string part = Part(0x001, {{"600001", 2100, 500}, {"699999", 1, 1}, {"600000", 0, -120}});
    grid->OnRankingData(reinterpret_cast<const BYTE*>(part.data()), static_cast<int>(part.size()));
    ASSERT_EQ(grid->GetRowCount(), 3);
    EXPECT_EQ(grid->GetRowStock(1)->code.CodeView(), "600001");
    EXPECT_EQ(grid->GetRowStock(2)->code.CodeView(), "600000");
    const int price = grid->GetColumnIndexByField(10049);
    const int value = grid->GetColumnIndexByField(10067);
    // Percentages in hundredths, in the stock's price decimals.
    EXPECT_NE(grid->GetItemText(1, value).Find("5.00"), -1) << grid->GetItemText(1, value).GetString();
    EXPECT_EQ(grid->GetItemText(1, value).Right(1), CString("%"));
    EXPECT_NE(grid->GetItemText(2, value).Find("-1.20"), -1) << grid->GetItemText(2, value).GetString();
    // No trade: the previous close, neither up nor down.
    EXPECT_EQ(grid->GetItemText(2, price).Find('+'), -1);
    EXPECT_EQ(grid->GetItemText(2, price).Find('-'), -1);

    const std::string other = Part(0x002, {{"600000", 1, 1}});
    grid->OnRankingData(reinterpret_cast<const BYTE*>(other.data()), static_cast<int>(other.size()));
    EXPECT_EQ(grid->GetRowStock(1)->code.CodeView(), "600001") << "another kind's records are not this grid's";
    const std::string unusable = Part(0x001, {{"699999", 1, 1}});
    grid->OnRankingData(reinterpret_cast<const BYTE*>(unusable.data()), static_cast<int>(unusable.size()));
    EXPECT_EQ(grid->GetRowCount(), 1) << "rows and texts go together";

    // A grid two rows high asks for two and shows no more.
    CZelGridTableSpe* small = Make(80);
    small->BindRanking(3, 0x002);
    EXPECT_EQ(small->BuildRankingRequest(1, 0x1101).size(), 36u);
    EXPECT_EQ(CZelGridTableSpe::RequestedRows(), 2);
    const std::string three = Part(0x002, {{"600000", 1, 1}, {"600001", 1, 1}, {"600000", 1, 1}});
    small->OnRankingData(reinterpret_cast<const BYTE*>(three.data()), static_cast<int>(three.size()));
    EXPECT_EQ(small->GetRowCount(), 3);
}

// Only the amount ranking draws its values in the value column's own
// colour; the others' values keep the colour of their sign.
TEST_F(RankingGridTest, OnlyTheAmountRankingDrawsItsValuesAsTheColumnDefines) {
    BuildColumnDefTable();
    ColumnDef* def = FindColumnDef(10067);
    ASSERT_NE(def, nullptr);
    const int savedColour = def->colorId;
    constexpr int kWhiteItem = 11;
    def->colorId = kWhiteItem;
    const COLORREF white = GetPublicData()->GetColorItem(kWhiteItem)->GetColor();
    for (const auto& [kind, columnColour] : {std::pair{WORD{0x001}, false}, std::pair{WORD{0x100}, true}}) {
        SCOPED_TRACE(kind);
        CZelGridTableSpe* grid = Make(200);
        grid->BindRanking(0, kind);
        const std::string part = Part(kind, {{"600001", 2100, 500}});
        grid->OnRankingData(reinterpret_cast<const BYTE*>(part.data()), static_cast<int>(part.size()));
        grid->SetItemText(1, grid->GetColumnIndexByField(10067), "+5.00");
        plat::RecordingDC dc(100, 30);
        ASSERT_EQ(grid->DrawCell(&dc, 1, grid->GetColumnIndexByField(10067), CRect(0, 0, 80, 19), TRUE,
                                 CKxGridCtrl::kCellPlain, grid->GetHeaderItem(grid->GetColumnIndexByField(10067))),
                  1);
        const auto texts = dc.RecordsOf(plat::DrawOp::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].color == white, columnColour);
    }
    def->colorId = savedColour;
}

// A block's title row reads in the colour of 报表标题条文本.
TEST_F(RankingGridTest, TheBlocksTitleReadsInTheReportTitleColour) {
    CZelGridTableSpe* grid = Make(200);
    grid->BindRanking(0, 0x001);
    const std::string title = CViewMulti::GetRankingTitle(0).str();
    ASSERT_FALSE(title.empty());
    plat::RecordingDC dc(300, 200);
    grid->SendMessage(WM_PRINTCLIENT, dc.m_hDC.value, PRF_CLIENT);
    const auto texts = dc.RecordsOf(plat::DrawOp::Text);
    const auto drawn = std::find_if(texts.begin(), texts.end(), [&](const auto& text) { return text.text == title; });
    ASSERT_NE(drawn, texts.end());
    EXPECT_EQ(drawn->color, GetPublicData()->GetColorItem(128)->GetColor());
}

// A page frame that keeps its focus view, as the ranking page's does.
class FocusPageFrame : public shelltest::StubPageFrame {
public:
    CWnd* GetFocusView() override { return focus; }
    void SetFocusView(CWnd* view) override { focus = view; }
    CWnd* focus = nullptr;
};

class RankingFocusTest : public RankingGridTest {
protected:
    void SetUp() override {
        RankingGridTest::SetUp();
        app_ = std::make_unique<CWinApp>();
        main_ = new CMDIFrameWnd;
        ASSERT_TRUE(main_->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
        app_->m_pMainWnd = main_;
        frame_ = new FocusPageFrame;
        ASSERT_TRUE(frame_->Create(nullptr, "page", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
        SetLastPageFrame(frame_);
    }
    void TearDown() override {
        SetLastPageFrame(nullptr);
        frame_->DestroyWindow();
        app_->m_pMainWnd = nullptr;
        main_->DestroyWindow();
        app_.reset();
        RankingGridTest::TearDown();
    }
    // A block of the kind showing the rows.
    CZelGridTableSpe* Block(WORD kind, int rows, int height = 300) {
        CZelGridTableSpe* grid = Make(height);
        grid->BindRanking(0, kind);
        grid->BuildRankingRequest(1, 0x1101);
        std::string part = Part(kind, {});
        for (int row = 0; row < rows; ++row) part += Part(kind, {{row % 2 ? "600001" : "600000", 1, 1}}).substr(24);
        Put(part, 18, static_cast<std::int16_t>(rows));
        grid->OnRankingData(reinterpret_cast<const BYTE*>(part.data()), static_cast<int>(part.size()));
        return grid;
    }
    std::unique_ptr<CWinApp> app_;
    CMDIFrameWnd* main_ = nullptr;
    FocusPageFrame* frame_ = nullptr;
};

// Up and Down leave a block only from its edge rows and land on the
// facing edge of the next; Tab keeps the row; a click takes the focus
// without choosing a row. The column stays.
TEST_F(RankingFocusTest, TheFocusLeavesABlockAtItsEdges) {
    CZelGridTableSpe* upper = Block(0x001, 3);
    CZelGridTableSpe* lower = Block(0x002, 2);
    ASSERT_EQ(upper->GetRowCount(), 4);
    const struct {
        UINT key;
        int fromRow;
        int moved;
        int toRow;
    } cases[] = {
        {VK_DOWN, 1, 0, -1}, {VK_DOWN, 3, 1, 1}, {VK_UP, 2, 0, -1}, {VK_UP, 1, 1, 2},
        {VK_TAB, 2, 1, 2},   {VK_TAB, 3, 1, 2},  {VK_RIGHT, 1, 1, 1}, {0, 2, 1, -1},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(testing::Message() << step.key << " from row " << step.fromRow);
        lower->SetFocusCell(-1, -1);
        upper->SetFocusCell(step.fromRow, 2);
        EXPECT_EQ(lower->TakePaneFocus(upper, step.key), step.moved);
        EXPECT_EQ(lower->GetFocusCell().row, step.toRow);
        if (step.toRow >= 0) { EXPECT_EQ(lower->GetFocusCell().column, 2); }
        EXPECT_EQ(upper->GetFocusCell().row, step.moved ? -1 : step.fromRow);
    }
    upper->SetFocusCell(-1, -1);
    EXPECT_EQ(lower->TakePaneFocus(upper, VK_TAB), 0) << "the old block had no focus cell";
    EXPECT_EQ(lower->TakePaneFocus(lower, VK_TAB), 0);
}

// F5 opens the focus row's stock as Enter does.
class OpeningBlock : public CZelGridTableSpe {
public:
    void OpenRowStock(UINT code, int x, int y) override { opened.push_back({code, x, y}); }
    struct Open {
        UINT code;
        int x;
        int y;
        bool operator==(const Open&) const = default;
    };
    std::vector<Open> opened;
};

TEST_F(RankingFocusTest, FFiveOpensTheFocusRowsStockAsEnterDoes) {
    auto* grid = new OpeningBlock;
    ASSERT_NE(grid->Create(CRect(0, 0, 300, 200), parent_, 0, WS_CHILD | WS_VISIBLE), 0);
    grid->SendMessage(WM_KEYDOWN, VK_F5, 0);
    const std::vector<OpeningBlock::Open> expected{{VK_RETURN, 0, 0}};
    EXPECT_EQ(grid->opened, expected);
}

// A row cut off by up to 4 pixels counts as shown, and pushes are wanted
// for every row, shown or not.
TEST_F(RankingFocusTest, ACutOffRowCountsAsShownAndEveryRowIsPushed) {
    CZelGridTableSpe* grid = Block(0x001, 5, 300);
    grid->MoveWindow(0, 0, 300, 102);
    EXPECT_EQ(grid->GetVisibleCellRange().maxRow, 4) << "21 + 3 x 21 = 84: the fourth row lacks 3 pixels";
    StockRecordList stocks;
    EXPECT_EQ(grid->CollectStocks(stocks, 2), 5);
}

}  // namespace
}  // namespace gridtest
