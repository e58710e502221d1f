/*
 * Tests a quote report grid, first alone on a bare top-level window and then inside its table
 * container with tabs, shared scroll bars and a hosting page view. A typical test writes its
 * settings files, builds a window through its fixture, gives it a page record and reads back
 * columns, return codes, pixels or saved files. The fixtures build on each other: one makes a
 * grid, the next a container, the last a page view around that container. Settings are written
 * before the window or the load that reads them, and the page record goes in before the column
 * set-up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/FixedText.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/ColorItem.h"
#include "foundation/IniFile.h"
#include "grid/CGridTableReport.h"
#include "grid/CTableBaseWnd.h"
#include "grid/ColumnDefApi.h"
#include "grid/RankingMenuItem.h"
#include "formula/PublicFormulaObjects.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/base/GbkText.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WinMessages.h"
#include "tests/grid/GridFixture.h"
#include "tests/support/ui/PdfPages.h"
#include "views/CQorTabManageSet.h"
#include "views/CViewCutPage.h"
#include "views/CZelCoolTab.h"
#include "views/CoolTabItem.h"
#include "views/NestedPageView.h"

namespace reportgrid_test {

using Fields = std::vector<WORD>;

// Owns the stock records whose plain pointers the tests hand to a grid, and offers the steps for
// making a grid, showing a report in it and reading its columns back.
class ReportGridTest : public gridtest::GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        BuildColumnDefTable();
    }

    // Replaces the whole file of that name in the settings directory. Binary mode keeps the line
    // ends as they are in the string, and HostPath turns the program's path into one the stream
    // can open.
    static void WriteSettings(const char* file, const std::string& text) {
        std::ofstream out(plat::HostPath((GetAppPath(kPathSetting) + file).GetString()), std::ios::binary);
        out << text;
    }

    // Takes the same three numbers as a tab line in ReportTab.ini: "82;100;8101" there is
    // Report(0x82, 0x100, 0x8101) here. The text matters for block reports, which are told apart
    // by it and not by a market.
    static PageInfo Report(DWORD pageType, DWORD flags, WORD market, const char* text = "") {
        PageInfo page;
        page.pageWord = pageType;
        page.secondWord = flags;
        page.stockCode.marketType = market;
        page.SetText(text);
        return page;
    }

    // Creates the grid 10 by 10 and then moves it to 900 by 400, so it gets its working size after
    // creation. It checks with EXPECT because the fatal ASSERT macros cannot be used in a function
    // that returns a value. A second call replaces parent_ but leaves the earlier grid's window
    // standing.
    CGridTableReport* MakeGrid() {
        parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 1000, 600}));
        auto* grid = new CGridTableReport;
        EXPECT_NE(grid->Create(CRect(0, 0, 10, 10), parent_, 0, WS_CHILD | WS_VISIBLE), 0);
        grid->MoveWindow(0, 0, 900, 400);
        return grid;
    }

    // The grid shows the report with its default columns.
    static void Show(CGridTableReport& grid, const PageInfo& record) {
        // The record is set first, so the column set-up already runs with the report's type and
        // market in place.
        grid.SetStockRecord(record);
        grid.SetupGrid(CTableBaseWnd::GridSetupFor(record, "缺省"));
    }

    // Reads the item list as the grid holds it, while ShownFields goes through the columns by
    // position.
    static Fields ColumnFields(CGridTableReport& grid) {
        Fields fields;
        for (const auto& item : grid.GetColumnItems()) fields.push_back(item->fieldId);
        return fields;
    }

    // Each stock is allocated on its own, so its address stays the same when records_ grows and
    // pointers already given to a grid remain valid.
    CStockInfo* Stock(WORD market, const char* code) {
        auto& stock = records_.emplace_back(std::make_unique<CStockInfo>());
        stock->code.marketType = market;
        stock->code.SetCode(code);
        return stock.get();
    }

    // The fields of the columns in the order they show.
    static Fields ShownFields(CGridTableReport& grid) {
        Fields fields;
        for (int column = 0; column < grid.GetColumnCount(); ++column) {
            // A column without an item is passed over, so the result can be shorter than the
            // column count.
            if (const GridItem* item = grid.GetColumnItem(column)) fields.push_back(item->fieldId);
        }
        return fields;
    }

    // Destroyed with the fixture object, after TearDown has run, so the stocks outlast the test
    // body and its clean-up.
    std::vector<std::unique_ptr<CStockInfo>> records_;
};

// A line of the section names a market in hex and the code prefixes hidden there. The market
// passed to RemoveHiddenRows picks the prefixes, not the market of the stock: the 0x1201 stocks
// stay in a 0x1101 list.
TEST_F(ReportGridTest, HiddenCodesLeaveOnlyTheirMarketsLists) {
    std::string section = "[DelCode]\n1201=300,002\n";
    // Adds 4101 to 4110 after the 1201 line, eleven lines together. The list is expected to end at
    // 0x4109, the tenth, so the last line is not taken.
    for (int k = 1; k <= 10; ++k) section += "41" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "=9\n";
    WriteSettings("FilterMenu.cfg", section);
    CGridTableReport* grid = MakeGrid();
    EXPECT_EQ(grid->HiddenCodes().front().marketType, 0x1201);
    EXPECT_EQ(grid->HiddenCodes().back().marketType, 0x4109);

    // Besides ordinary codes the list has a null entry, a stock with market 0 and one with an
    // empty code. The latter two are missing from the kept codes of both cases, whatever the
    // prefixes say.
    const std::vector<CStockInfo*> stocks = {nullptr,
                                             Stock(0x1201, "300001"),
                                             Stock(0x1201, "002001"),
                                             Stock(0x1201, "000001"),
                                             Stock(0, "000002"),
                                             Stock(0x1201, "")};
    struct Case {
        WORD market;
        std::vector<std::string> kept;
    };
    for (const Case& c : {Case{0x1201, {"000001"}}, Case{0x1101, {"300001", "002001", "000001"}}}) {
        // The removal shortens the grid's list, so each case starts again from the full one.
        grid->LoadRowStocks(stocks);
        grid->RemoveHiddenRows(c.market);
        std::vector<std::string> kept;
        for (const CStockInfo* stock : grid->GetRowStocks()) {
            if (stock != nullptr) kept.push_back(stock->code.GetCode().str());
        }
        EXPECT_EQ(kept, c.kept) << std::hex << c.market;
    }
}

// The most exact section wins: 0x1101 also fits 110* and 1***, yet takes [1101], while 0x1102
// falls back to 110* and 0x1205 to 1***. Block reports are matched by their text without regard to
// case, so "abde" fits *B*. "ADE" and "AE" get no entry; neither ends in A or begins with E.
TEST_F(ReportGridTest, HeaderTextsComeFromTheClosestMarketOrBlockSection) {
    WriteSettings("TableColMap.cfg",
                  "[1***]\n10049=三星\n[110*]\n10049=一星\n[1101]\n10049=精确\n10050=\n[4101,4102]\n10049=两市\n"
                  "[X,*B*]\n10049=块B\n[*A,E*]\n10049=块AE\n");
    CGridTableReport* grid = MakeGrid();
    struct Case {
        PageInfo record;
        const char* text;  // empty: no entry
    };
    for (const Case& c : {Case{Report(0x82, 0x100, 0x1101), "精确"}, Case{Report(0x82, 0x100, 0x1102), "一星"},
                          Case{Report(0x82, 0x100, 0x1205), "三星"}, Case{Report(0x82, 0x100, 0x4102), "两市"},
                          Case{Report(0x82, 0x200, 0, "abde"), "块B"}, Case{Report(0x82, 0x300, 0, "ADE"), ""},
                          Case{Report(0x82, 0x300, 0, "AE"), ""}}) {
        grid->LoadColumnTitleMap(&c.record);
        const auto& texts = grid->GetHeaderTexts();
        const auto found = texts.find(10049);
        EXPECT_EQ(found != texts.end() ? found->second.str() : std::string(), c.text) << c.record.GetText().str();
        // The [1101] section has the key 10050 with nothing after it, and an empty title must not
        // become an entry, not even for the 0x1101 case.
        EXPECT_EQ(texts.count(10050), 0u);
    }
    // A null record empties the map, so titles from the previous report do not linger.
    grid->LoadColumnTitleMap(nullptr);
    EXPECT_TRUE(grid->GetHeaderTexts().empty());
}

// Checks the default columns first without a sort and then for a report of type 272, whose set-up
// picks a server sort field and places that field directly behind the fixed columns.
TEST_F(ReportGridTest, TheDefaultColumnsKeepTheRankingFieldAfterTheFixedOnes) {
    CGridTableReport* grid = MakeGrid();
    grid->OnColumnsChanged("缺省");
    const Fields defaults = ColumnFields(*grid);
    ASSERT_GE(defaults.size(), 19u);
    EXPECT_NE(std::find(defaults.begin(), defaults.end(), 10122), defaults.end());

    // A linked report sorts by 涨幅% at once.
    Show(*grid, Report(272, 0x100, 0x1101));
    EXPECT_EQ(grid->GetServerSortField(), 10057);
    EXPECT_EQ(grid->GetSortOrder(), 0);
    const Fields sorted = ColumnFields(*grid);
    const int fixed = grid->GetFixedColumnCount();
    ASSERT_GT(static_cast<int>(sorted.size()), fixed);
    // The fixed columns take the indexes 0 to fixed - 1, so index fixed is the first column that
    // scrolls.
    EXPECT_EQ(sorted[static_cast<std::size_t>(fixed)], 10057);
}

// The multiply key steps forward from 10057 to 10071 and the divide key takes that step back.
// VK_OEM_2, the slash of the main keyboard on a US layout, leads from 10057 to 10070 and so does
// not go the way of multiply.
TEST_F(ReportGridTest, RankingKeysStepThroughTheLinkedCycle) {
    CGridTableReport* grid = MakeGrid();
    Show(*grid, Report(272, 0x100, 0x1101));
    grid->SendMessage(WM_KEYDOWN, VK_MULTIPLY, 0);
    EXPECT_EQ(grid->GetServerSortField(), 10071);
    grid->SendMessage(WM_KEYDOWN, VK_DIVIDE, 0);
    EXPECT_EQ(grid->GetServerSortField(), 10057);
    grid->SendMessage(WM_KEYDOWN, VK_OEM_2, 0);
    EXPECT_EQ(grid->GetServerSortField(), 10070);

    // Without a ranking sort the keys are the table's.
    Show(*grid, Report(0x82, 0x100, 0x1101));
    grid->SendMessage(WM_KEYDOWN, VK_MULTIPLY, 0);
    // The value -1 stands for no server sort. The new record has also dropped the 10070 left by
    // the keys before.
    EXPECT_EQ(grid->GetServerSortField(), -1);
}

// The menu items are stored in the profile before the grid is made. An item has two commands for
// one field, the first sorting with order 0 and the second with order 1.
TEST_F(ReportGridTest, RankingOrdersSortByTheirFieldsAndStepInKeyOrder) {
    const int fields[] = {10057, 10051, 10067};
    for (int k = 0; k < 3; ++k) {
        RankingMenuItem item;
        item.fieldId = fields[k];
        // Gives the commands 3000 and 3001 to 10057, 3002 and 3003 to 10051, and 3004 and 3005 to
        // 10067.
        item.commandA = 3000 + 2 * k;
        item.commandB = 3001 + 2 * k;
        WriteIniStruct("排名菜单项目", ("项" + std::to_string(k)).c_str(), &item, sizeof item, GetDefaultProfileFile());
    }
    CGridTableReport* grid = MakeGrid();
    Show(*grid, Report(0x82, 0x100, 0x1101));
    grid->OnRankingCommand(3003);
    EXPECT_EQ(grid->GetServerSortField(), 10051);
    EXPECT_EQ(grid->GetSortOrder(), 1);
    grid->OnRankingCommand(3002);
    EXPECT_EQ(grid->GetSortOrder(), 0);
    // A command that belongs to no item leaves the sort as it was.
    grid->OnRankingCommand(4000);
    EXPECT_EQ(grid->GetServerSortField(), 10051);

    // From 10051, the middle item, 0 asks for the field before and 1 for the field after. The call
    // just answers; the sort field itself changes through the command below.
    EXPECT_EQ(grid->NextRankingField(0), 10057);
    EXPECT_EQ(grid->NextRankingField(1), 10067);
    grid->OnRankingCommand(3004);
    EXPECT_EQ(grid->GetServerSortField(), 10067);
    // Stepping forward from the last item wraps round to the first.
    EXPECT_EQ(grid->NextRankingField(1), 10057);
}

// ApplyPageInfo answers 1 when it takes the record and kUnchanged when the market report is the
// one already shown. A block report, flag 0x200, is taken again even when it is identical, since
// its list has to be loaded anew.
TEST_F(ReportGridTest, TheSameMarketReportIsKeptAndListsAreReloaded) {
    CGridTableReport* grid = MakeGrid();
    const PageInfo market = Report(0x82, 0x100, 0x1101);
    // Without a page frame the record is only kept.
    EXPECT_EQ(grid->ApplyPageInfo(market, 0), 1);
    EXPECT_EQ(grid->GetStockRecord().stockCode.marketType, 0x1101);
    EXPECT_EQ(grid->GetTitle(), "上海Ａ股报价表");
    // Gives the grid rows first, so the repeated record meets a grid that already has a list.
    grid->SetRowCount(5);
    EXPECT_EQ(grid->ApplyPageInfo(market, 0), CGridTableReport::kUnchanged);
    EXPECT_EQ(grid->ApplyPageInfo(Report(0x82, 0x200, 0x1101, "板块"), 0), 1);
    EXPECT_EQ(grid->ApplyPageInfo(Report(0x82, 0x200, 0x1101, "板块"), 0), 1);
    // The title follows the record as soon as it is set, without ApplyPageInfo: 0x4101 gets the
    // plain title in place of the one for 0x1101.
    grid->SetStockRecord(Report(0x82, 0x100, 0x4101));
    EXPECT_EQ(grid->GetTitle(), "报价表");
}

// On a paged list the grid holds just part of the sorted market, so a header click must not
// reorder the rows it has. It changes the sort column and order, and the next request asks for the
// same page position in the newly sorted list.
TEST_F(ReportGridTest, AHeaderClickOnALaterPageAsksForThatPageOfTheSortedList) {
    CGridTableReport* grid = MakeGrid();
    Show(*grid, Report(0x82, 0x100, 0x1101));
    // The null entry takes the place of the header row, which is why 200 stocks make a row count
    // of 201 below.
    std::vector<CStockInfo*> stocks = {nullptr};
    for (int k = 0; k < 200; ++k) stocks.push_back(Stock(0x1101, std::to_string(600000 + k).c_str()));
    grid->LoadRowStocks(stocks);
    grid->SetPaged(TRUE);
    ASSERT_TRUE(grid->SetPagedRowCount(201, 150, 0));
    const CKxGridCtrl::PageEntry* page = grid->GetCurrentPageRange();
    ASSERT_NE(page, nullptr);
    // Makes sure the current page is not the first one; there the expected start would be 0 and
    // the check at the end would prove little.
    ASSERT_GT(page->first, grid->GetFixedRowCount());
    const int column = grid->FindColumnByField(10057);
    ASSERT_GE(column, 0);
    std::vector<std::string> shown;
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row) {
        // Every row gets a different value, so any reordering among them would show in the
        // comparison after the click.
        shown.push_back("+" + std::to_string(row) + ".00");
        grid->SetItemText(row, column, shown.back().c_str());
    }

    grid->OnHeaderClick(GridCellId{0, column}, -1);
    EXPECT_EQ(grid->GetSortColumn(), column);
    EXPECT_EQ(grid->GetSortOrder(), 1);
    std::vector<std::string> after;
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row) {
        after.push_back(grid->GetItemText(row, column).str());
    }
    EXPECT_EQ(after, shown) << "the old page's rows sorted among themselves";
    // The request the click sends: this page of the whole market sorted.
    const std::string request = grid->BuildRequests(5, -1, nullptr, nullptr);
    // Guards the reads below, which reach up to byte 23 of the request.
    ASSERT_GE(request.size(), 30u);
    EXPECT_EQ(request[0], 0x03);
    std::int16_t first = 0;
    // Copies the two bytes out, since a 16-bit number inside a string's buffer need not be aligned
    // for a direct read.
    std::memcpy(&first, request.data() + 22, sizeof first);
    // The request counts data rows from 0 while the page counts grid rows with the header. With
    // one fixed row, a page starting at grid row 41 would be asked for as 40.
    EXPECT_EQ(first, page->first - grid->GetFixedRowCount());
}

// A column dragged along the header keeps its new place in the report's
// column scheme: a grid showing the scheme afterwards has it there.
TEST_F(ReportGridTest, ADraggedColumnStaysInTheSchemeItWasMovedIn) {
    WriteSettings("TableColGroup.cfg", "[方案]\n0=10058\n1=10047\n2=10049\n3=10053\n4=10057\n");
    const PageInfo record = Report(0x82, 0x100, 0x1101);
    // Used for both the dragged grid and the one made afterwards, so they share the report key,
    // record and scheme and differ just in when they read the scheme.
    const auto show = [&](CGridTableReport& grid) {
        grid.SetReportKey("上海A股");
        grid.SetStockRecord(record);
        grid.SetupGrid(CTableBaseWnd::GridSetupFor(record, "方案"));
        grid.SetRowCount(3);
        Pump();
    };
    CGridTableReport* grid = MakeGrid();
    show(*grid);
    ASSERT_EQ(ShownFields(*grid), (Fields{10058, 10047, 10049, 10053, 10057}));
    // 现价 dragged until its image starts at 涨幅%'s left border goes
    // before 涨幅%.
    CRect price;
    CRect change;
    ASSERT_TRUE(grid->GetCellRect(0, 2, price));
    ASSERT_TRUE(grid->GetCellRect(0, 4, change));
    // The grip is 7 pixels inside the price column and the drop 9 pixels inside the change column,
    // so the dragged image ends with its left edge 2 pixels past that column's border.
    Drag(grid->m_hWnd, {price.left + 7, 10}, {change.left + 9, 12});
    // 10049 leaves position 2, 10053 moves up into it, and 10049 comes to stand at 3, in front of
    // 10057.
    const Fields moved{10058, 10047, 10053, 10049, 10057};
    ASSERT_EQ(ShownFields(*grid), moved);
    EXPECT_EQ(CKxGridTable::SavedSchemeFields("方案"), (std::vector<WORD>(moved.begin(), moved.end())));

    // A second grid has none of the first one's state, so the new order can reach it only through
    // the saved scheme.
    CGridTableReport* reloaded = MakeGrid();
    show(*reloaded);
    EXPECT_EQ(ShownFields(*reloaded), moved);

    // The default columns belong to no scheme section: a move there
    // writes none.
    CGridTableReport* defaults = MakeGrid();
    defaults->SetReportKey("深圳A股");
    defaults->SetStockRecord(record);
    defaults->SetupGrid(CTableBaseWnd::GridSetupFor(record, "缺省"));
    ASSERT_EQ(defaults->MoveColumn(4, 6), 1);
    EXPECT_TRUE(CKxGridTable::SavedSchemeFields("缺省").empty());
    std::vector<CString> sections;
    // With a null section name the call lists the section names of the file, so the comparison
    // shows that the move of the default columns added none.
    IniReadSectionKeys(nullptr, sections, GetAppPath(kPathSetting) + "TableColGroup.cfg");
    EXPECT_EQ(sections, std::vector<CString>{"方案"});
}

// The 序 header cell shows image 9 of the settings' images, 16 by 16 in
// its middle, in place of its title.
TEST_F(ReportGridTest, TheSerialHeaderShowsTheMarkImage) {
    // The image list belongs to these shared objects and has to exist before the grid paints its
    // header.
    GetPublicFormulaObjects().InitSharedObjects(*GetPublicData(), {});
    CImageList* images = GetPublicFormulaObjects().GetImageList();
    ASSERT_NE(images, nullptr);
    ASSERT_GT(images->GetImageCount(), 9);
    WriteSettings("TableColGroup.cfg", "[序号]\n0=10073\n1=10058\n2=10047\n3=10049\n");
    CGridTableReport* grid = MakeGrid();
    const PageInfo record = Report(0x82, 0x100, 0x1101);
    grid->SetReportKey("上海A股");
    grid->SetStockRecord(record);
    grid->SetupGrid(CTableBaseWnd::GridSetupFor(record, "序号"));
    grid->SetRowCount(3);
    ASSERT_EQ(grid->FindColumnByField(10073), 0);
    Pump();

    // The image on magenta: its own pixels are the ones not magenta.
    constexpr COLORREF kMagenta = RGB(255, 0, 255);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(16, 16, 1, 32, nullptr));
    CBitmap* previous = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 16, 16, kMagenta);
    ImageList_DrawEx(*images, 9, dc.GetSafeHdc(), 0, 0, 16, 16, CLR_NONE, CLR_DEFAULT, ILD_TRANSPARENT);
    CRect cell;
    ASSERT_TRUE(grid->GetCellRect(0, 0, cell));
    // Integer division rounds the margin down: a cell 49 wide leaves 33 pixels over and puts the
    // image 16 from the left.
    const CPoint corner(cell.left + (cell.Width() - 16) / 2, cell.top + (cell.Height() - 16) / 2);
    int compared = 0;
    int differing = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const COLORREF expected = dc.GetPixel(x, y);
            // Where the transparent image left the fill showing there is nothing to compare, as
            // the header has its own background there.
            if (expected == kMagenta) continue;
            ++compared;
            if (ScreenPixel(grid->m_hWnd, {corner.x + x, corner.y + y}) != expected) ++differing;
        }
    }
    // The bitmap is declared after the device context and so destroyed before it; it must not
    // still be selected at that moment.
    dc.SelectObject(previous);
    // Without this an empty image would pass, with no pixel compared and none differing.
    EXPECT_GT(compared, 20);
    EXPECT_EQ(differing, 0);
}

// A report grid that keeps the changed values it is asked to paint.
class ChangedValueGrid : public CGridTableReport {
public:
    // Notes the text and then lets the base grid paint as usual, so the pixel checks at the end of
    // the test see the real painting.
    int DrawChangedValue(int row, int column, const CString& text, const GridCellStyle& style) override {
        painted.push_back(text.str());
        return CGridTableReport::DrawChangedValue(row, column, text, style);
    }
    std::vector<std::string> painted;
};

// A pushed value whose text changed is painted before the cell takes it,
// right-aligned on the style's colour; an unchanged text, a write without
// the flag or without a style paint nothing.
TEST_F(ReportGridTest, AChangedPushedValueIsPaintedBeforeTheCellTakesIt) {
    // Builds the window by hand because MakeGrid always makes a plain CGridTableReport.
    parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 1000, 600}));
    auto* grid = new ChangedValueGrid;
    ASSERT_NE(grid->Create(CRect(0, 0, 900, 400), parent_, 0, WS_CHILD | WS_VISIBLE), 0);
    Show(*grid, Report(0x82, 0x100, 0x1101));
    grid->SetRowCount(3);
    const int column = grid->GetFixedColumnCount();
    const ColorItem red(RGB(255, 0, 0), -1, 0);
    // The style keeps the address of the colour item, so the item has to live as long as the style
    // is used.
    const GridCellStyle style{&red, nullptr};
    struct Case {
        const char* text;
        UINT flags;
        const GridCellStyle* style;
    };
    const UINT write = CKxGridTable::kByIndex | CKxGridTable::kChangedValue;
    // The cases run one after another on the same cell. The first lacks the changed-value flag and
    // the second a style; the third differs from the "1.50" left by the second and is painted; the
    // fourth equals what the cell already holds.
    for (const Case& c : {Case{"1.00", CKxGridTable::kByIndex, &style}, Case{"1.50", write, nullptr},
                          Case{"+2.00", write, &style}, Case{"+2.00", write, &style}}) {
        grid->SetCellText(1, column, c.text, c.flags, c.style);
    }
    EXPECT_EQ(grid->painted, std::vector<std::string>{"+2.00"});
    EXPECT_EQ(grid->GetItemText(1, column), "+2.00");

    // The paint: the cell's right part as wide as the text without signs.
    CRect cell;
    ASSERT_TRUE(grid->GetCellRect(2, column, cell));
    // Called directly this time. The width is measured on "1", without the sign, so the red strip
    // is narrow: it reaches the cell's right edge and leaves the left edge alone.
    grid->DrawChangedValue(2, column, "-1", style);
    EXPECT_EQ(ScreenPixel(grid->m_hWnd, {cell.right - 1, cell.top + 1}), RGB(255, 0, 0));
    EXPECT_NE(ScreenPixel(grid->m_hWnd, {cell.left + 1, cell.top + 1}), RGB(255, 0, 0));
}

// Adds the table container, 600 by 400, directly on a top-level window without a page view around
// it. Tests write ReportTab.ini before calling MakeTable.
class ReportTableGridTest : public ReportGridTest {
protected:
    CTableBaseWnd& MakeTable() {
        parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 600, 400}));
        table_ = std::make_unique<CTableBaseWnd>();
        const ViewParamBlock page = Report(0x82, 0x100, 0x8101);
        EXPECT_TRUE(table_->Create(&page, CRect(0, 0, 600, 400), parent_, 101));
        return *table_;
    }

    std::unique_ptr<CTableBaseWnd> table_;
};

// Both tabs come from the [8000] section, which serves the 0x81xx markets. The page for 0x8100
// matches neither tab line, and the container settles on tab 0 for it.
TEST_F(ReportTableGridTest, OpeningAPageMakesTheQuoteGridAndAForexPageEndsOnTheFirstTab) {
    WriteSettings("ReportTab.ini", "[8000]\n美元=82;100;8101\n欧元=82;100;8102\n");
    CTableBaseWnd& table = MakeTable();
    const PageInfo euro = Report(0x82, 0x100, 0x8102);
    EXPECT_EQ(table.OpenTablePage(euro, 0, TRUE), 1);
    auto* grid = dynamic_cast<CGridTableReport*>(table.GetActiveGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(table.GetTitleText(), "报价表");
    // Without a page frame a click does not switch tabs; the 0x8100 rule
    // still selects the first.
    const PageInfo forex = Report(0x82, 0x100, 0x8100);
    EXPECT_EQ(table.OpenTablePage(forex, 0, TRUE), 1);
    EXPECT_EQ(table.GetTabStrip()->GetCurSel(), 0);
    // The second opening reuses the grid that the first one made.
    EXPECT_EQ(table.GetActiveGrid(), grid);

    // The grid goes with the tabs.
    table.ClearTabs(true);
    EXPECT_EQ(table.GetActiveGrid(), nullptr);
}

// The header name of a tab starts as the market's own and becomes the name of the column scheme
// once one has been selected on the grid.
TEST_F(ReportTableGridTest, TheGridOfATabKeepsTheFieldGroupItShows) {
    WriteSettings("ReportTab.ini", "[8000]\n美元=82;100;8101\n");
    WriteSettings("TableColGroup.cfg", "[我的字段]\n0=10058\n1=10047\n2=10049\n");
    CTableBaseWnd& table = MakeTable();
    ASSERT_EQ(table.OpenTablePage(Report(0x82, 0x100, 0x8101), 0, TRUE), 1);
    auto* grid = dynamic_cast<CGridTableReport*>(table.GetActiveGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->GetReportKey().IsEmpty()) << "keyed by its tab";
    EXPECT_EQ(grid->GetDefaultTabHeader(), "外汇") << "the market's own before any group is chosen";
    ASSERT_EQ(grid->SelectColumnScheme("我的字段"), 1);
    EXPECT_EQ(grid->GetDefaultTabHeader(), "我的字段");
}

// Dragging the sash to the right narrows the bar and dragging it to the left widens it. The bar's
// height serves as the height of a tab row, so the lower limit is twice that height.
TEST_F(ReportTableGridTest, TheSashKeepsTheBarBetweenTwoTabRowsAndTheClientLessFifty) {
    WriteSettings("ReportTab.ini", "[8000]\n美元=82;100;8101\n");
    CTableBaseWnd& table = MakeTable();
    table.OpenTablePage(Report(0x82, 0x100, 0x8101), 0, TRUE);
    table.RecalcLayout();
    CRect bar;
    table.GetViewScrollBar(0, nullptr)->GetWindowRect(&bar);
    const int rowHeight = bar.Height();
    ASSERT_GT(rowHeight, 0);
    EXPECT_EQ(bar.Width(), 120);
    // The sash stands left of the bar.
    const CPoint sash(600 - 120 - 3, 400 - 2);
    Press(table.m_hWnd, sash);
    // The target x of 977 lies far outside the 600 wide window, so the lower limit decides the
    // width and not the mouse.
    Move(table.m_hWnd, {sash.x + 500, sash.y});
    table.GetViewScrollBar(0, nullptr)->GetWindowRect(&bar);
    EXPECT_EQ(bar.Width(), 2 * rowHeight);
    // Still the same drag, as the button is not released until the end. Now the upper limit
    // applies: 600 - 50 = 550.
    Move(table.m_hWnd, {-1000, sash.y});
    table.GetViewScrollBar(0, nullptr)->GetWindowRect(&bar);
    EXPECT_EQ(bar.Width(), 600 - 50);
    Release(table.m_hWnd, {-1000, sash.y});
}

TEST_F(ReportTableGridTest, TheGridScrollsOnTheContainersBarsAndShowsNoneOfItsOwn) {
    WriteSettings("ReportTab.ini", "[8000]\n美元=82;100;8101\n");
    CTableBaseWnd& table = MakeTable();
    table.OpenTablePage(Report(0x82, 0x100, 0x8101), 0, TRUE);
    auto* grid = dynamic_cast<CGridTableReport*>(table.GetActiveGrid());
    ASSERT_NE(grid, nullptr);
    grid->OnColumnsChanged("缺省");
    grid->SetupGrid(CTableBaseWnd::GridSetupFor(grid->GetStockRecord(), "缺省"));
    table.RecalcLayout();
    grid->SetPaged(TRUE);
    ASSERT_TRUE(grid->SetPagedRowCount(200, -1, 0));
    grid->UpdateHorzScrollBar();

    // Reads the limits from the scroll bar control itself, so the checks do not depend on what the
    // grid believes it has set.
    const auto range = [](HWND bar) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        ::GetScrollInfo(bar, SB_CTL, &info);
        return std::pair(info.nMax, static_cast<int>(info.nPage));
    };
    // In paged mode the vertical bar counts pages, not rows: its maximum is the page count and its
    // thumb stands for one page.
    EXPECT_EQ(range(table.GetViewScrollBar(1, grid)->m_hWnd), std::pair(grid->GetPageCount(), 1));
    EXPECT_GT(range(table.GetViewScrollBar(0, grid)->m_hWnd).first, 0);
    EXPECT_EQ(::GetWindowLong(grid->m_hWnd, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);

    // The position is set through the grid but lands on the container's horizontal bar, and the
    // grid reads it back from there.
    grid->SetScrollPos32(SB_HORZ, 30);
    EXPECT_EQ(grid->GetScrollPos32(SB_HORZ), 30);
    EXPECT_EQ(table.GetViewScrollBar(0, grid)->GetScrollPos(), 30);
}

// A page view that is its frame's focus view, or not.
class FocusedPage : public CViewCutPage {
public:
    explicit FocusedPage(bool focused) : focused_(focused) {}
    BOOL IsFocusView() override { return focused_; }

private:
    bool focused_;
};

// A page view hosting the container on a test window.
class HostedTableTest : public ReportTableGridTest {
protected:
    // Can be called again within a test. The old page view is detached first, because it holds a
    // plain pointer to the container that is deleted when table_ is replaced. The page view is
    // created before the container, whose parent window it is.
    CTableBaseWnd& MakeHostedTable(WORD market, bool focused = true, int width = 600) {
        if (host_ != nullptr) host_->SetTableWindow(nullptr);
        parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, width, 400}));
        host_ = new FocusedPage(focused);
        EXPECT_TRUE(host_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 400), parent_, 1, nullptr));
        table_ = std::make_unique<CTableBaseWnd>();
        const ViewParamBlock page = Report(0x82, 0x100, market);
        EXPECT_TRUE(table_->Create(&page, CRect(0, 0, width, 400), host_, 101));
        host_->SetTableWindow(table_.get());
        return *table_;
    }
    // The page view lets go of the container before that is deleted, and both happen before the
    // base fixture clears up. Left to the fixture's members, the container would be deleted after
    // that clean-up.
    void TearDown() override {
        if (host_ != nullptr) host_->SetTableWindow(nullptr);
        table_.reset();
        ReportTableGridTest::TearDown();
    }
    // The dollar quotes on a page of the width, in the default columns,
    // with three rows; none when the page does not open.
    CGridTableReport* OpenDollarReport(int width) {
        WriteSettings("ReportTab.ini", "[8000]\n美元=82;100;8101\n");
        CTableBaseWnd& table = MakeHostedTable(0x8101, true, width);
        if (table.OpenTablePage(Report(0x82, 0x100, 0x8101), 0, TRUE) != 1) return nullptr;
        auto* grid = dynamic_cast<CGridTableReport*>(table.GetActiveGrid());
        if (grid == nullptr) return nullptr;
        grid->OnColumnsChanged("缺省");
        grid->SetupGrid(CTableBaseWnd::GridSetupFor(grid->GetStockRecord(), "缺省"));
        grid->SetRowCount(3);
        // The layout comes last, when the columns and rows it has to fit are in place.
        table.RecalcLayout();
        return grid;
    }

    // Null until MakeHostedTable has run, which TearDown allows for. The fixture does not delete
    // it.
    CViewCutPage* host_ = nullptr;
};

TEST_F(HostedTableTest, FilePrintAndExportOfTheReportPageGoToItsGrid) {
    CGridTableReport* grid = OpenDollarReport(600);
    ASSERT_NE(grid, nullptr);
    CTableBaseWnd& table = *table_;
    // Answers OK to every modal request while the scope lives, so printing does not stop to wait
    // for a user.
    plat::ModalHook::Scope hook([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDOK; });
    // The page view gets a text of its own, yet the file below is named after the grid's title.
    host_->SetWindowText("报价打印");
    host_->OnFilePrint();
    // The grid's pages: its title and their numbers.
    testsupport::PdfPages pdf("C:\\JolenStar\\Print\\报价表.pdf");
    ASSERT_GE(pdf.Count(), 1);
    const std::string text = pdf.Text(0);
    EXPECT_NE(text.find("报价表"), std::string::npos) << plat::GbkToUtf8(text);
    EXPECT_NE(text.find("第 1 页"), std::string::npos) << plat::GbkToUtf8(text);

    // Saved as text: a line per row, each cell followed by a tab.
    grid->SetItemText(1, 0, "甲行");
    const CString path = GetAppPath(kPathSetting) + "report.txt";
    EXPECT_EQ(table.ExportTable(path, 0, nullptr), 1);
    const std::optional<std::string> saved = plat::ReadFileContents(path.str());
    ASSERT_TRUE(saved.has_value());
    // The line break in front shows that row 1 starts a new line after the header row, and the tab
    // closes its first cell.
    EXPECT_NE(saved->find("\r\n甲行\t"), std::string::npos);
    table.ClearTabs(true);
    EXPECT_EQ(table.ExportTable(path, 0, nullptr), 0) << "no grid, nothing saved";
}

// A report as wide as a screen prints every column it shows, heading and
// values alike, into a file named after its title, and says where.
TEST_F(HostedTableTest, APrintedReportHoldsEveryColumnShownInAFileNamedAfterItsTitle) {
    CGridTableReport* grid = OpenDollarReport(1500);
    ASSERT_NE(grid, nullptr);
    const GridCellRange visible = grid->GetVisibleCellRange();
    // Makes sure the window really shows many columns, as a narrow report would fit the paper
    // without any effort.
    ASSERT_GT(visible.maxColumn, 12) << "a screen's width of columns";
    const int last = visible.maxColumn;
    // Marks the last visible column, the first to be lost if the print were cut off at the right.
    grid->SetItemText(1, last, "9.87");
    std::vector<CString> boxes;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        // Message boxes are collected and other requests, such as a print dialog, are just
        // answered with OK.
        if (request.kind == plat::ModalKind::MessageBox) boxes.push_back(request.text);
        return IDOK;
    });
    host_->OnFilePrint();
    const char* file = "C:\\JolenStar\\Print\\报价表.pdf";
    testsupport::PdfPages pdf(file);
    ASSERT_EQ(pdf.Count(), 1);
    const std::string text = pdf.Text(0);
    EXPECT_NE(text.find(grid->GetItemText(0, last).str()), std::string::npos) << plat::GbkToUtf8(text);
    EXPECT_NE(text.find("9.87"), std::string::npos) << plat::GbkToUtf8(text);
    // The message names the file by its host path, converted to GBK like the other texts of the
    // program.
    const std::string place = plat::Utf8ToGbk(plat::HostPath(file).string());
    EXPECT_EQ(boxes, std::vector<CString>{CString(("已打印到文件：\n" + place).c_str())});
}

// The hypertext quote view, a test view under the program's class name.
class CKxHtmlView : public CWnd, public NestedPageView {
    DECLARE_DYNCREATE(CKxHtmlView)
public:
    // Keeps the file name in place of loading the page. The window starts with an empty rectangle,
    // so the size checked in the test comes from the container's layout.
    BOOL NestInto(CWnd* host, UINT id, const CString& pageFile) override {
        shownFile = pageFile;
        return CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(), host, id);
    }
    // The view frees itself once its window is gone, so it must be allocated with new and a
    // pointer to it is dead after the container's window is destroyed.
    void PostNcDestroy() override { delete this; }
    CString shownFile;
};
// The run-time class allows the view to be created without naming its type, and the registration
// files it under the role kHtmlView.
IMPLEMENT_DYNCREATE(CKxHtmlView, CWnd)
REGISTER_CLASS_ROLE(CKxHtmlView, ClassRole::kHtmlView);

// Runs with the option off and then on. Off, no view exists and the grid reaches past x 300; on,
// the grid ends at 300 or before and the view takes the rest of the 600 pixels.
TEST_F(HostedTableTest, TheHypertextOptionPutsTheQuoteViewInTheRightHalf) {
    WriteSettings("ReportTab.ini", "[8000]\n美元=82;100;8101\n");
    for (const bool on : {false, true}) {
        IniWriteString("选项", "报价是否使用超文本", on ? "1" : "0", GetOptionsFilePath());
        IniWriteString("选项", "报价htm", on ? "quote.htm" : "", GetOptionsFilePath());
        // The option holds while the report's page is not the active one.
        CTableBaseWnd& table = MakeHostedTable(0x8101, false);
        ASSERT_EQ(table.OpenTablePage(Report(0x82, 0x100, 0x8101), 0, TRUE), 1);
        table.RecalcLayout();
        CRect grid;
        table.GetActiveGrid()->GetWindowRect(&grid);
        auto* view = dynamic_cast<CKxHtmlView*>(table.GetHypertextView());
        EXPECT_EQ(view != nullptr, on);
        EXPECT_EQ(grid.right <= 300, on) << grid.right;
        if (view == nullptr) continue;
        EXPECT_EQ(view->GetDlgCtrlID(), 10163);
        EXPECT_EQ(view->shownFile, GetAppPath(kPathSelfDir) + "报价htm\\quote.htm");
        CRect right;
        view->GetWindowRect(&right);
        // Window rectangles are in screen coordinates. They equal client ones here because the
        // borderless top-level window stands at 0, 0.
        EXPECT_EQ(right, CRect(300, 0, 600, 400));
        table.DestroyWindow();
        EXPECT_EQ(table.GetHypertextView(), nullptr);
    }
}

// No page is opened, so the container has tabs from the [1000] section but no grid, and a click on
// its empty area brings up the set-up dialog.
TEST_F(HostedTableTest, AClickOnAReportWithoutAGridOpensTheTabSetUp) {
    WriteSettings("ReportTab.ini", "[1000]\n沪A=82;100;1101\n");
    CTableBaseWnd& table = MakeHostedTable(0x1101);
    ASSERT_EQ(table.GetActiveGrid(), nullptr);
    std::vector<UINT> dialogs;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        // Requests other than dialogs get no answer from the hook. An unexpected dialog is
        // cancelled but still recorded, so the count below would show it.
        if (request.kind != plat::ModalKind::Dialog) return std::nullopt;
        dialogs.push_back(request.templateId);
        auto* setup = dynamic_cast<CQorTabManageSet*>(request.object);
        if (setup == nullptr) return IDCANCEL;
        EXPECT_EQ(setup->m_definitionLines, std::vector<CString>{"沪A=82;100;1101"});
        // Plays the user adding a tab. With IDOK the container takes the changed lines over and
        // makes its tabs from them.
        setup->m_definitionLines.push_back("深A=82;100;1201");
        return IDOK;
    });
    Press(table.m_hWnd, {100, 100});
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(table.GetTabStrip()->GetItemCount(), 2);
    EXPECT_EQ(table.TabDefinitionLines(), (std::vector<CString>{"沪A=82;100;1101", "深A=82;100;1201"}));
}

}  // namespace reportgrid_test
