/*
 * Checks the right-hand panels that show an index: how they divide their rectangle, which clicks
 * open the multi-stock page, and whose quote their tables draw. A panel is made by class name
 * through Make or comes from a CCutRMainManager or CCutRBottom, and is then driven with mouse
 * calls, stock changes and packets. Results are read back from the child objects' rectangles and
 * texts, from the cursor, and from main_.commands, where sent commands gather. Those commands stay
 * for the rest of a test, so a check that no page was opened has to come before the click that
 * opens it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chart/core/CDrawTitle.h"
#include "chart/core/RegionKindApi.h"
#include "chart/right/CCutRBottom.h"
#include "chart/right/CCutRIndexDetail.h"
#include "chart/right/CCutRIndexDetail2.h"
#include "chart/right/CCutRIndexTrend.h"
#include "chart/right/CCutRMainManager.h"
#include "chart/right/CDrawRBasicInfo.h"
#include "chart/right/CDrawRIndexInfo.h"
#include "chart/right/CDrawRNameCode.h"
#include "chart/right/CDrawRTickDetail.h"
#include "chart/trend/CCutStockTrend.h"
#include "frame/SystemCommandIds.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/VirtualKeys.h"
#include "tests/chart/right/RightTableFixture.h"

namespace righttest {
namespace {

constexpr CRect kIndexPanel(0, 0, 240, 600);

// Adds panel creation and one command check to the table fixture, whose view_ the panels share and
// whose main_ records the commands they send.
class IndexPanelsTest : public RightTableTest {
protected:
    // A panel made by its class name, as the panel manager makes it.
    template <class Panel>
    std::unique_ptr<Panel> Make(const char* className, const CStockInfo* stock) {
        // The object comes back through a base pointer, so the cast also proves that the class
        // registered under this name is a Panel.
        auto* panel = dynamic_cast<Panel*>(CRuntimeClass::CreateObject(className));
        EXPECT_NE(panel, nullptr) << className;
        PageRegionArgs args;
        args.view = &view_;
        args.stock = const_cast<CStockInfo*>(stock);
        // The stock goes in with the region arguments before the rectangle is set. The checks on
        // the children's positions rely on both calls having been made.
        panel->SetView(&view_);
        panel->SetUpRegion(args);
        panel->SetRect(kIndexPanel, &view_);
        // The created object is a bare pointer until here; from now on the caller owns it.
        return std::unique_ptr<Panel>(panel);
    }

    bool OpenedMultiStockPage() const {
        // Looks through the whole record, so it answers whether the page was opened at some time
        // in this test, not whether the last click did it.
        return std::ranges::any_of(main_.commands, [](const CommandMain::Command& c) { return c.id == syscmd::kMultiStockPage; });
    }
};

TEST_F(IndexPanelsTest, APanelWithoutAStockHoldsNothingAndAnswersDefaults) {
    // A null stock is a legal state for both panels: they create no child objects, and the calls
    // below must cope with the missing children.
    auto trend = Make<CCutRIndexTrend>("CCutRIndexTrend", nullptr);
    auto detail = Make<CCutRIndexDetail>("CCutRIndexDetail", nullptr);
    EXPECT_EQ(trend->GetTrend(), nullptr);
    EXPECT_EQ(trend->GetNameCode(), nullptr);
    EXPECT_EQ(detail->GetList(), nullptr);
    EXPECT_EQ(detail->GetCaption(), nullptr);
    // The two panels have different types, so both are cast to CCutBase to run the same checks on
    // its interface.
    for (CCutBase* panel : {static_cast<CCutBase*>(trend.get()), static_cast<CCutBase*>(detail.get())}) {
        EXPECT_EQ(panel->Layout(kIndexPanel, &view_, 0), 0);
        EXPECT_TRUE(panel->BuildRequests(1, nullptr).empty());
        EXPECT_EQ(panel->OnLButtonDblClk(0, 10, 10), 0);
        EXPECT_EQ(panel->OnKeyDown(VK_DOWN, 1, 0), 0);
        EXPECT_EQ(panel->GetTitle(), CString("[大盘-右小图基本信息]"));
    }
    EXPECT_EQ(trend->OnLButtonDown(0, 10, 5), 0);
    EXPECT_FALSE(OpenedMultiStockPage());
}

TEST_F(IndexPanelsTest, TheTrendPanelSplitsUnderTheNameLineAndADoubleClickTogglesTheTable) {
    auto panel = Make<CCutRIndexTrend>("CCutRIndexTrend", Stock(kIndexes, "1A0001"));
    ASSERT_NE(panel->GetTrend(), nullptr);
    // The children's rectangles are read once here and serve as the expected values after the zoom
    // has been switched on and off again.
    const CRect name = panel->GetNameCode()->GetPosRect();
    const CRect table = panel->GetIndexTable()->GetPosRect();
    EXPECT_EQ(name.top, 0);
    EXPECT_EQ(table.top, name.bottom);
    EXPECT_LE(table.Height(), (600 - name.Height()) / 2);
    // The trend starts 10 pixels under the table and ends 3 pixels above the panel's bottom, 600 -
    // 3 = 597.
    EXPECT_EQ(panel->GetTrend()->GetRect(), CRect(0, table.bottom + 10, 240, 597));
    EXPECT_TRUE(panel->GetTrend()->HasStyle(CCutRIndexTrend::kTrendStyle));

    panel->OnLButtonDblClk(0, 100, 400);
    EXPECT_TRUE(panel->IsTrendZoomed());
    EXPECT_FALSE(panel->GetIndexTable()->IsVisible());
    // Zoomed, the trend takes over the hidden table's space and the gap of 10 pixels too, so it
    // starts directly at the name line's bottom.
    EXPECT_EQ(panel->GetTrend()->GetRect(), CRect(0, name.bottom, 240, 597));
    panel->OnLButtonDblClk(0, 100, 400);
    EXPECT_TRUE(panel->GetIndexTable()->IsVisible());
    EXPECT_EQ(panel->GetTrend()->GetRect(), CRect(0, table.bottom + 10, 240, 597));

    // The name line (and 10 pixels left of it) opens the multi-stock page.
    EXPECT_EQ(panel->OnLButtonDown(0, name.left + 5, name.CenterPoint().y), 1);
    EXPECT_TRUE(OpenedMultiStockPage());
    // The panel asks for no data beyond its trend's: with the same first argument both give the
    // same request list.
    EXPECT_EQ(panel->BuildRequests(3, nullptr), panel->GetTrend()->BuildRequests(3, nullptr));
}

TEST_F(IndexPanelsTest, OnlyTheSecondDetailPanelsCaptionOpensTheMultiStockPage) {
    auto detail = Make<CCutRIndexDetail>("CCutRIndexDetail", Stock(kIndexes, "1A0001"));
    auto second = Make<CCutRIndexDetail2>("CCutRIndexDetail2", Stock(kIndexes, "1A0001"));
    // The second panel derives from the first, so one loop over base pointers checks the caption,
    // table and list that they stack in the same way from top to bottom.
    for (CCutRIndexDetail* panel : {detail.get(), static_cast<CCutRIndexDetail*>(second.get())}) {
        ASSERT_NE(panel->GetCaption(), nullptr);
        EXPECT_EQ(panel->GetCaption()->GetText(), CString("上证指数"));
        EXPECT_EQ(panel->GetCaption()->GetPosRect(), CRect(0, 0, 240, panel->GetTitleHeight()));
        EXPECT_EQ(panel->GetIndexTable()->GetPosRect().top, panel->GetTitleHeight());
        EXPECT_EQ(panel->GetList()->GetPosRect().top, panel->GetIndexTable()->GetPosRect().bottom);
        EXPECT_EQ(panel->GetList()->GetLayout(), CDrawRTickDetail::kLayoutIndexList);
    }
    // Both panels have the same rectangle and the caption checked above at the same place, so one
    // point serves for both clicks.
    const CPoint caption = detail->GetCaption()->GetPosRect().CenterPoint();
    // The panel that ignores the click goes first. After the second panel's click the command
    // stays recorded and this check could no longer tell them apart.
    EXPECT_EQ(detail->OnLButtonDown(0, caption.x, caption.y), 0);
    EXPECT_FALSE(OpenedMultiStockPage());
    EXPECT_EQ(second->OnLButtonDown(0, caption.x, caption.y), 1);
    EXPECT_TRUE(OpenedMultiStockPage());

    // A new stock renames the caption, even the same stock refreshes.
    detail->SetStock(const_cast<CStockInfo*>(Stock(kIndexes, "1A0002")));
    // The new name must arrive without another SetRect or SetUpRegion; the list below has to
    // follow the same change.
    EXPECT_EQ(detail->GetCaption()->GetText(), CString("Ａ股指数"));
    EXPECT_EQ(detail->GetList()->GetStockInfo()->code.GetCode(), CString("1A0002"));
}

// The name line of a stock's panel and of an index K-line's panel, and the
// caption of an index trend's panel, open the multi-stock page: the mouse
// shows a hand there, and the arrow again beside them.
TEST_F(IndexPanelsTest, TheNameLinesAndCaptionsThatOpenAPageShowAHand) {
    struct Case {
        int kind;
        const CStockInfo* stock;
    };
    // Without an instance handle LoadCursor gives the system's shared cursors, so the same handle
    // comes back each time and comparing handles is enough.
    const HCURSOR hand = LoadCursor(HINSTANCE(), IDC_HAND);
    const HCURSOR arrow = LoadCursor(HINSTANCE(), IDC_ARROW);
    for (const Case& c : {Case{viewkind::kTrend, Stock(kShares, "600000")},
                          Case{viewkind::kIndexKLine, Stock(kIndexes, "1A0001")},
                          Case{viewkind::kIndexTrend, Stock(kIndexes, "1A0001")}}) {
        // A fresh manager for each kind picks the panel itself, so the test also covers the choice
        // of panel, which Make leaves out.
        CCutRMainManager manager(c.kind, const_cast<CStockInfo*>(c.stock), &view_);
        manager.AttachToView(&view_, TRUE);
        manager.SetRect(kIndexPanel, &view_);
        // The page view hands every mouse move to the panel manager.
        ::SetCursor(arrow);
        // The point (5, 5) lies in the strip at the top that holds the name line or caption; (100,
        // 400) further down lies well below it.
        manager.OnSetCursor(0, 5, 5);
        EXPECT_EQ(::GetCursor(), hand) << c.kind;
        ::SetCursor(arrow);
        manager.OnSetCursor(0, 100, 400);
        EXPECT_EQ(::GetCursor(), arrow) << c.kind;
    }
}

// The page's stock reaches the panel shown before the switch to an index
// page: the index panel takes it.
TEST_F(IndexPanelsTest, TheIndexPanelSwitchedToShowsThePagesStock) {
    // Starts with a share on a share page, so the index given next reaches a panel that is about
    // to be replaced.
    CCutRMainManager manager(viewkind::kTrend, const_cast<CStockInfo*>(Stock(kShares, "600000")), &view_);
    manager.AttachToView(&view_, TRUE);
    manager.SetStock(const_cast<CStockInfo*>(Stock(kIndexes, "1A0002")));
    manager.SwitchPanel(viewkind::kIndexTrend);
    // The cast accepts CCutRIndexDetail and classes derived from it; what matters here is the
    // caption it carries.
    auto* detail = dynamic_cast<CCutRIndexDetail*>(manager.GetCurrentPanel());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->GetCaption()->GetText(), CString("Ａ股指数"));
}

// Each panel's index table draws the quote its panel's data reads, for
// the stock the panel shows.
TEST_F(IndexPanelsTest, TheIndexTablesDrawTheQuoteOfTheirPanelsStock) {
    auto trend = Make<CCutRIndexTrend>("CCutRIndexTrend", Stock(kIndexes, "1A0001"));
    auto detail = Make<CCutRIndexDetail>("CCutRIndexDetail", Stock(kIndexes, "1A0001"));
    const CStockInfo* other = Stock(kIndexes, "1A0002");
    // The panels were built for 1A0001 and change their stock afterwards, so tables and data must
    // both have moved to 1A0002 for the checks below.
    trend->SetStock(const_cast<CStockInfo*>(other));
    detail->SetStock(const_cast<CStockInfo*>(other));
    for (CDrawRIndexInfo* table : {trend->GetIndexTable(), detail->GetIndexTable()}) {
        Deliver(*table, Answer(kPacketCodeList, nullptr, 1, IndexRecord(Stock(kIndexes, "1A0001"), 3010000)));
        // The quote is still empty after the change of stock, so a last price of 0 shows that the
        // record for 1A0001 was passed over.
        EXPECT_EQ(table->GetQuote().last, 0) << "the earlier stock's push";
        Deliver(*table, Answer(kPacketCodeList, nullptr, 1, IndexRecord(other, 3030000)));
        EXPECT_EQ(table->GetQuote().last, 3030000);
        // Row 19 holds the number of advancing stocks, which the index record carries as 500.
        EXPECT_EQ(Cell(*table, 19), " 500");
    }
    // The panel beside share pages shows its index table for an index.
    CCutRBottom bottom(CRect(), other, &view_);
    // The panel is constructed with an empty rectangle and gets its real one here, before the mode
    // decides which tables it shows.
    bottom.SetRect(kIndexPanel, &view_);
    bottom.SetBottomMode(CCutRBottom::kModeTicks);
    CDrawRTable* top = bottom.GetTopTable();
    ASSERT_TRUE(top != nullptr && top->IsKindOf(RUNTIME_CLASS(CDrawRIndexInfo)));
    const std::string push = Answer(kPacketCodeList, nullptr, 1, IndexRecord(other, 3030000));
    const CommEvent event = charttest::CompleteAnswer(push);
    // The event goes in through the panel itself and not straight to the table, so the way from
    // panel to table is tested as well.
    bottom.ReceiveAnswer(&event, &view_);
    EXPECT_EQ(Cell(*top, 19), " 500");
}

TEST_F(IndexPanelsTest, TheBasicInformationTableJoinsTheViewItIsGiven) {
    // The unique_ptr owns the object through its base class; table is a second, non-owning pointer
    // to it.
    std::unique_ptr<CObject> object(CRuntimeClass::CreateObject(RegionClassOf(RegionKind::kRightBasicInfo)));
    auto* table = dynamic_cast<CDrawRBasicInfo*>(object.get());
    ASSERT_NE(table, nullptr);
    // Without a view there is nothing to join and the call reports 0. With one it reports 1 and
    // enters the table in the view's object list, even when the second argument is FALSE.
    EXPECT_EQ(table->AttachToView(nullptr, TRUE), 0);
    EXPECT_EQ(table->AttachToView(&view_, FALSE), 1);
    EXPECT_EQ(table->GetView(), &view_);
    EXPECT_NE(std::ranges::find(*view_.GetObjectList(), table), view_.GetObjectList()->end());
    // The table is deleted at the end of this body while view_ lives on in the fixture, so it must
    // leave the object list first.
    view_.RemoveObject(table);
}

}  // namespace
}  // namespace righttest
