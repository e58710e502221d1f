/*
 * Builds the headless screen on which the dialog tests run: an application object, an owner window
 * and a few small markets in the code tables. While a modal dialog idles, WM_ENTERIDLE reaches the
 * owner, whose handler runs the steps queued by Then; the item helpers then read or drive
 * whichever dialog is active at that moment. A modal request passes through the hook first, which
 * answers it or lets it run.
 */
#include "tests/tools/ToolsDialogTest.h"

#include <cstring>

#include "comm/CMarketTable.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "platform/afx/CListCtrl.h"
#include "platform/afx/CWnd.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/DialogItems.h"
#include "tests/support/ui/IdleScript.h"

namespace toolstest {
namespace {

struct FixtureStock {
    const char* code;
    const char* name;
};
// sub is the slot in the market's table, 0 to 15, while stockType is the full type given to the
// stocks, such as 0x1101 for slot 1 of market 0x1100.
struct FixtureSubMarket {
    int sub;
    const char* name;
    WORD stockType;
    std::vector<FixtureStock> stocks;
};

// A market of named sub-markets, their stocks one after another.
void AddFixtureMarket(WORD type, const std::vector<FixtureSubMarket>& subs) {
    auto table = std::make_unique<CMarketTable>(type);
    table->marketImage.header.marketType = type;
    table->marketImage.header.subMarketCount = 16;
    // Every slot gets its type, used or not. The slot is or-ed into the low four bits, so the
    // market type must have those clear: 0x1100 and slot 1 give 0x1101.
    for (int sub = 0; sub < 16; ++sub) {
        table->marketImage.subMarkets[sub].subMarketType = static_cast<WORD>(type | sub);
        table->marketImage.subMarkets[sub].priceUnit = 1000;
    }
    // Counted first because the table is sized once, before any record is fetched from it.
    int count = 0;
    for (const FixtureSubMarket& sub : subs) count += static_cast<int>(sub.stocks.size());
    table->ResizeStocks(static_cast<WORD>(count));
    int position = 0;
    for (const FixtureSubMarket& sub : subs) {
        SubMarketRecord& record = table->marketImage.subMarkets[sub.sub];
        std::strncpy(record.name, sub.name, sizeof record.name);
        // A sub-market is a run in the one stock array. In market 0x1100, slot 0 starts at 0 with
        // one stock and slot 1 starts at 1 with seven.
        record.firstIndex = static_cast<std::int16_t>(position);
        record.stockCount = static_cast<std::int16_t>(sub.stocks.size());
        for (const FixtureStock& stock : sub.stocks) {
            CStockInfo* info = table->GetStock(position);
            info->code = Code(sub.stockType, stock.code);
            info->SetName(stock.name);
            // The keys must carry the same index as the record filled above, so the position moves
            // on only here.
            table->AddStockKeys(stock.code, stock.name, "", position++);
        }
    }
    RemoveMarketTable(type);  // the empty special tables made at start
    // Ownership passes to the registry, which TearDown empties with DestroyAllMarketTables.
    RegisterMarketTable(std::move(table));
}

}  // namespace

StockCode Code(WORD type, const char* text) {
    StockCode code;
    code.marketType = type;
    code.SetCode(text);
    return code;
}

CStockInfo* Stock(WORD type, const char* text) {
    // A named local, since the lookup takes the code by pointer. The record found belongs to the
    // tables and must not be used after TearDown.
    const StockCode code = Code(type, text);
    return FindStockByCode(&code, FALSE);
}

void ToolsDialogTest::SetUp() {
    UiTest::SetUp();
    app_ = std::make_unique<CWinApp>();
    app_->m_pszProfileName = "C:\\JolenStar\\JolenStar.ini";
    main_ = std::make_unique<CZelMainLink>();
    owner_ = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 900, 700});
    Pump();
    // Set on the owner before a dialog can open, as the queued steps run only through this
    // message.
    Handle(owner_, WM_ENTERIDLE, testsupport::IdleScript::OnEnterIdle);
    testsupport::IdleScript::Reset([] { EndOpenDialog(); });
    hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::MessageBox) {
            boxes_.emplace_back(request.text.GetString());
            return IDOK;
        }
        // dialogAnswer_ is tested before the call because an empty std::function throws when
        // called. Without an answer the dialog runs, which the idle steps depend on.
        if (request.kind == plat::ModalKind::Dialog && dialogAnswer_) return dialogAnswer_(request);
        return std::nullopt;
    });
    AddFixtureMarket(0x1100, {{0, "上证指数", 0x1100, {{"1A0001", "上证指数"}}},
                              {1, "上证A股", 0x1101,
                               {{"600000", "浦发银行"}, {"600004", "白云机场"}, {"600006", "东风汽车"},
                                {"600007", "中国国贸"}, {"600008", "首创股份"}, {"600009", "上海机场"},
                                {"600010", "包钢股份"}}}});
    AddFixtureMarket(0x1200, {{0, "深证指数", 0x1200, {{"2A01", "深证成指"}}},
                              {1, "深证A股", 0x1201, {{"000001", "平安银行"}}}});
    // A code that is also a Shenzhen share's.
    AddFixtureMarket(0x8100, {{1, "外汇", 0x8101, {{"000001", "美元"}}}});
    AddFixtureMarket(0x1400, {{1, "板块指数", 0x1401, {{"880001", "板块一"}}}});
    // The lookups never search the former names (0xF000) themselves.
    AddFixtureMarket(0xF100, {{1, "其他", 0xF101, {{"F00001", "旧名"}}}});
}

void ToolsDialogTest::TearDown() {
    // The hook goes first, as its lambda holds this fixture. The market tables, main_, app_ and
    // the base's window support follow.
    hook_.reset();
    DestroyAllMarketTables();
    main_.reset();
    app_.reset();
    UiTest::TearDown();
}

void ToolsDialogTest::Then(std::function<void()> step) { testsupport::IdleScript::Then(std::move(step)); }

HWND ToolsDialogTest::Item(int id) { return testsupport::ActiveDialogItem(id); }

CString ToolsDialogTest::ItemText(int id) { return testsupport::ActiveDialogItemText(id); }

void ToolsDialogTest::ClickItem(int id) {
    CRect client;
    GetClientRect(Item(id), &client);
    // The centre is in the item's own client coordinates, which is why the click goes to the item
    // and not to its dialog.
    Click(Item(id), client.CenterPoint());
}

std::vector<std::string> ToolsDialogTest::ListBoxRows(int id) { return testsupport::ActiveDialogListBoxRows(id); }

std::vector<std::string> ToolsDialogTest::ListRows(int id) {
    // The cast holds only for an item that is a list view; list boxes go through ListBoxRows. Only
    // the first column is read.
    auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(Item(id)));
    std::vector<std::string> rows;
    for (int i = 0; i < list->GetItemCount(); ++i) rows.emplace_back(list->GetItemText(i, 0).GetString());
    return rows;
}

std::vector<int> ToolsDialogTest::SelectedListRows(int id) {
    auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(Item(id)));
    std::vector<int> rows;
    // Starting from -1 lets row 0 be found, and -1 coming back ends the walk.
    for (int row = list->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list->GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

void ToolsDialogTest::SelectListRow(int id, int row, bool add) {
    auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(Item(id)));
    if (!add) {
        // SelectedListRows returns a finished copy, so clearing rows does not disturb the walk.
        // With add set this is skipped and the earlier selection stays, as with a Ctrl click.
        for (int selected : SelectedListRows(id)) list->SetItemState(selected, 0, LVIS_SELECTED);
    }
    // The focus moves with the selection, as it does when a user clicks a row.
    list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

}  // namespace toolstest
