/*
 * Drives a CCutGannAnalysis region from outside, through page info, stock, keys, mouse, tips and
 * requests, and checks the effects on the tool it currently holds. The fixture joins the region to
 * a GannView and to a registered market of one share, and Open then passes the page key before the
 * stock. State such as zoom, pan and selection sits in the tool, so the tests read it there after
 * acting on the region. Market tables are global and have to be dropped between registrations.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/core/CKxDrawObj.h"
#include "chart/core/RegionKindApi.h"
#include "chart/core/RightPanelRegion.h"
#include "chart/special/CCutGannAnalysis.h"
#include "chart/special/CDrawGannHexagon.h"
#include "chart/special/CDrawGannSquare.h"
#include "comm/CMarketTable.h"
#include "comm/MarketTables.h"
#include "formula/CZelMainLink.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "tests/chart/special/GannFixture.h"

namespace ganntest {
namespace {

// A right-hand panel that hands one quote request.
class QuotePanel : public CKxDrawObj, public RightPanelRegion {
public:
    void SetPanelMode(int) override {}
    int GetPanelMode() override { return -1; }
    void SwitchPanel(int) override {}
    CStockInfo* GetBottomStock() override { return nullptr; }
    CKxBase* GetPanelCommandTarget(UINT) override { return nullptr; }
    // Leaves the stock list untouched, so a test can tell the panel's packet from anything the
    // region adds itself.
    void AppendQuoteRequests(int requestIndex, std::vector<std::string>* packets,
                             std::vector<const CStockInfo*>*) override {
        packets->push_back("quote " + std::to_string(requestIndex));
    }
};

constexpr WORD kGannMarket = 0x1100;
// This is the type that goes into a stock code's marketType; the table itself is registered under
// the market value above.
constexpr WORD kGannShares = 0x1101;

class GannRegionTest : public ::testing::Test {
protected:
    void SetUp() override {
        view_.SetMainData(&main_);
        region_.SetUpRegion({.rect = CRect(0, 0, 450, 470), .view = &view_, .stock = nullptr});
    }
    void TearDown() override { DestroyAllMarketTables(); }

    // A market of one share at 12340 stored price units, the market's unit
    // as given.
    CStockInfo* RegisterShare(std::int16_t priceUnit) {
        auto table = std::make_unique<CMarketTable>(kGannMarket);
        table->marketImage.header.marketType = kGannMarket;
        table->marketImage.header.subMarketCount = 2;
        // The shares take entry 1 of two and entry 0 keeps its default contents. The stockCount
        // below has to agree with ResizeStocks(1).
        SubMarketRecord& shares = table->marketImage.subMarkets[1];
        shares.subMarketType = kGannShares;
        shares.stockCount = 1;
        shares.priceUnit = priceUnit;
        shares.priceDecimals = 3;
        table->ResizeStocks(1);
        CStockInfo* stock = table->GetStock(0);
        stock->code.marketType = kGannShares;
        stock->code.SetCode("600050");
        stock->referencePrice = 12340;
        // Ownership of the table moves to the registry, but the table stays where it is, so the
        // stock pointer remains good until DestroyAllMarketTables.
        RegisterMarketTable(std::move(table));
        return stock;
    }
    // Opens the page with the tool key.
    void Open(char key, CStockInfo* stock) {
        PageInfo page{};
        page.pageWord = 116;
        // The tool is chosen by a character carried as a number: 'p' gives the square, 'q' the
        // hexagon.
        page.secondWord = static_cast<std::uint32_t>(key);
        region_.SetPageInfo(page);
        region_.SetStock(stock);
    }

    CZelMainLink main_;
    GannView view_;
    // Declared last and therefore destroyed first, while the view it was given still exists.
    CCutGannAnalysis region_;
};

TEST_F(GannRegionTest, TheRegionIsMadeForItsKind) { EXPECT_STREQ(RegionClassOf(RegionKind::kGann), "CCutGannAnalysis"); }

TEST_F(GannRegionTest, ThePageKeyPicksTheToolAndTheStockGivesItsPrice) {
    // The unit 0 must give the same price as 1000: 12340 / 1000 = 12.34. A plain division by the
    // stored unit would fail on the second pass.
    for (const std::int16_t unit : {std::int16_t{1000}, std::int16_t{0}}) {
        DestroyAllMarketTables();
        CStockInfo* stock = RegisterShare(unit);
        Open('p', stock);
        auto* square = dynamic_cast<CDrawGannSquare*>(region_.GetTool());
        ASSERT_NE(square, nullptr);
        EXPECT_FLOAT_EQ(static_cast<float>(square->GetStartPrice()), 12.34f) << "unit " << unit;
        // Left counts bytes, two for each Chinese character: 8 + 3 + 8 + 1 + 6 + 3 = 29, up to the
        // gap after the price.
        EXPECT_EQ(square->GetTitleText().Left(29), "江恩正方   起始价格:12.340   ");
        EXPECT_EQ(region_.GetTitle(), "[江恩正方]");
        EXPECT_EQ(square->GetParent(), &region_);
        EXPECT_TRUE(std::ranges::find(*view_.GetObjectList(), square) != view_.GetObjectList()->end());
    }
}

TEST_F(GannRegionTest, SwitchingToolsKeepsEachOnesStateButTheStartPrice) {
    CStockInfo* stock = RegisterShare(1000);
    Open('p', stock);
    auto* square = dynamic_cast<CDrawGannSquare*>(region_.GetTool());
    ASSERT_NE(square, nullptr);
    square->SetCellCount(25);
    // A price unlike the stock's, so that finding 12.34 at the end shows it was read again.
    square->SetStartPrice(99.0f);
    square->SetLayout(CRect(0, 0, 450, 470));
    // The double click below needs cells to hit, and nothing is drawn here that would compute
    // them.
    square->Recalc();
    // One step from zoom 10 to 11, then a pan of 2 pixels to the right: the 11 and (2, 0) expected
    // after the return.
    region_.OnKeyDown(VK_NEXT, 1, 0);
    region_.OnKeyDown(VK_RIGHT, 1, 0);
    region_.OnLButtonDblClk(0, 100, 100);
    const int selected = square->GetSelectedNumber();
    EXPECT_GT(selected, 0);

    Open('q', stock);
    auto* hexagon = dynamic_cast<CDrawGannHexagon*>(region_.GetTool());
    ASSERT_NE(hexagon, nullptr);
    EXPECT_FALSE(square->IsVisible());
    EXPECT_EQ(region_.GetTitle(), "[江恩六角]");
    EXPECT_EQ(region_.GetContextMenuId(0, 0), 26090);

    Open('p', stock);
    // The same object comes back, not a new square with equal settings.
    EXPECT_EQ(region_.GetTool(), square);
    EXPECT_TRUE(square->IsVisible());
    EXPECT_FALSE(hexagon->IsVisible());
    EXPECT_EQ(square->GetCellCount(), 25);
    EXPECT_EQ(square->GetZoom(), 11);
    EXPECT_EQ(square->GetPan(), CPoint(2, 0));
    EXPECT_EQ(square->GetSelectedNumber(), selected);
    EXPECT_FLOAT_EQ(static_cast<float>(square->GetStartPrice()), 12.34f) << "taken from the stock again";
    EXPECT_FALSE(square->IsComputed());
    // One child for each tool used; the third Open added none.
    EXPECT_EQ(region_.m_arrChildren.size(), 2u);
}

TEST_F(GannRegionTest, KeysZoomAndPanAndAreAllTaken) {
    Open('p', RegisterShare(1000));
    CDrawGannBase* tool = region_.GetTool();
    struct KeyCase {
        UINT key;
        int zoom;
        CPoint pan;
    };
    // Each case starts from the state the one before left, so their order matters. VK_UP takes y
    // from 0 to -2, and the two VK_DOWN cases bring it to 0 and then 2. End restores zoom 10 and
    // keeps the offset, Home does the reverse, and 'A' and F5 change nothing yet still return 1.
    for (const KeyCase& c : {KeyCase{VK_NEXT, 11, {0, 0}}, {VK_LEFT, 11, {-2, 0}}, {VK_UP, 11, {-2, -2}},
                             {VK_RIGHT, 11, {0, -2}}, {VK_DOWN, 11, {0, 0}}, {VK_DOWN, 11, {0, 2}},
                             {VK_PRIOR, 10, {0, 2}}, {VK_PRIOR, 9, {0, 2}}, {VK_END, 10, {0, 2}},
                             {VK_HOME, 10, {0, 0}}, {'A', 10, {0, 0}}, {VK_F5, 10, {0, 0}}}) {
        EXPECT_EQ(region_.OnKeyDown(c.key, 1, 0), 1) << c.key;
        EXPECT_EQ(tool->GetZoom(), c.zoom) << c.key;
        EXPECT_EQ(tool->GetPan(), c.pan) << c.key;
    }
    // The page offers its keys this way; Esc stays the page's.
    EXPECT_EQ(region_.OnCursorKey(VK_NEXT, 1, 0, &view_), 1);
    EXPECT_EQ(tool->GetZoom(), 11);
    EXPECT_EQ(region_.OnCursorKey(VK_ESCAPE, 1, 0, &view_), 0);
}

TEST_F(GannRegionTest, AnUnknownKeyLeavesTheRegionWithoutATool) {
    Open('x', RegisterShare(1000));
    EXPECT_EQ(region_.GetTool(), nullptr);
    EXPECT_EQ(region_.OnKeyDown(VK_NEXT, 1, 0), 0);
    // Without a tool a mouse move is still answered with 1, unlike keys and clicks, which return
    // 0.
    EXPECT_EQ(region_.OnMouseMove(0, 1, 1), 1);
    EXPECT_EQ(region_.OnLButtonDown(0, 1, 1), 0);
    EXPECT_EQ(region_.GetContextMenuId(1, 1), -1);
    EXPECT_EQ(region_.EditParams(), 0);
    EXPECT_EQ(region_.GetTitle(), "");
}

TEST_F(GannRegionTest, TipsDragsAndRequestsGoThroughTheTool) {
    CStockInfo* stock = RegisterShare(1000);
    Open('p', stock);
    CDrawGannBase* tool = region_.GetTool();
    tool->SetLayout(CRect(0, 0, 450, 470));
    tool->Recalc();
    // The centre of the drawing area: 450 / 2 = 225 across and 20 + 450 / 2 = 245 down, where the
    // spiral has cell 1.
    EXPECT_EQ(region_.LoadInfoMines(CPoint(225, 245)), 1);
    ASSERT_EQ(view_.tips.size(), 1u);
    EXPECT_EQ(view_.tips[0].title, "江恩工具");
    EXPECT_EQ(view_.tips[0].text, "编号：1\r\n数据：12.340\r\n度数：0.00\r\n百分比：0.00%");
    EXPECT_EQ(region_.LoadInfoMines(CPoint(5, 5)), 0) << "no cell in the title";

    EXPECT_EQ(region_.OnLButtonDown(0, 100, 100), 1);
    EXPECT_EQ(region_.OnMouseMove(MK_LBUTTON, 110, 95), 1);
    EXPECT_EQ(region_.OnLButtonUp(0, 110, 95), 1);
    EXPECT_EQ(region_.OnMouseMove(0, 150, 150), 1);
    // The drag went from (100, 100) to (110, 95), which gives (10, -5); the move to (150, 150)
    // came after the button was released.
    EXPECT_EQ(tool->GetPan(), CPoint(10, -5)) << "moves only while dragging";

    std::vector<const CStockInfo*> stocks;
    // The region sends no packet of its own for the stock, but still reports it in the list.
    EXPECT_TRUE(region_.BuildRequests(1, &stocks).empty());
    EXPECT_EQ(stocks, std::vector<const CStockInfo*>{region_.GetStockInfo()});
    EXPECT_EQ(region_.GetStockInfo()->code.GetCode(), "600050");
}

// Nothing else on the page asks for the stock's quote: the region adds
// the right-hand panel's quote request to the page's requests.
TEST_F(GannRegionTest, ThePageAsksThePanelsQuote) {
    std::vector<std::string> packets;
    std::vector<const CStockInfo*> stocks;
    region_.AppendMoreRequests(3, &packets, &stocks);
    EXPECT_TRUE(packets.empty()) << "no panel";
    QuotePanel panel;
    view_.panel = &panel;
    region_.AppendMoreRequests(3, &packets, &stocks);
    EXPECT_EQ(packets, std::vector<std::string>{"quote 3"});
    // The panel is a local and goes before the view does, so the view must let go of it here.
    view_.panel = nullptr;
}

}  // namespace
}  // namespace ganntest
