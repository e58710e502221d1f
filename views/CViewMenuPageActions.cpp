// The main menu's action texts: "page type;parameter" opens a page for a
// stock the picker chose, for a market or list, or for a special index.

#include "chart/core/PageInfo.h"
#include "chart/core/PageLayout.h"
#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "foundation/PageWord.h"
#include "frame/CKxChildFrame.h"
#include "frame/FrameServices.h"
#include "platform/base/CRect.h"
#include "shell/CKxControlApp.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "views/CViewCutPage.h"
#include "views/CViewMenuPage.h"
#include "views/PageMenuItemsApi.h"
#include "views/SystemPageApi.h"

namespace {

constexpr WORD kPickStock = 0x0800;
constexpr WORD kPickList = 0x1000;
constexpr WORD kListMarket = 0x1101;
constexpr std::uint32_t kRankingOfMultiChart = 0x4A;
constexpr int kQuoteAnalysis = 114;

// What an action's page type does.
enum class ActionTarget { None, Technical, Report, MultiChart, Info };

struct MenuAction : PageActionText {
    PageInfo record;
};

MenuAction ParseAction(const CString& text) {
    MenuAction action;
    static_cast<PageActionText&>(action) = ParsePageActionText(text);
    action.record.Clear();
    // "报价分析" names its lists by 114: the report of the list, as 130.
    if (action.type == kQuoteAnalysis) action.type = pageword::kQuoteTable;
    action.record.pageWord = static_cast<std::uint32_t>(action.type);
    return action;
}

std::uint32_t ParameterOr(const MenuAction& action, std::uint32_t bits, std::uint32_t missing) {
    return action.hasParameter ? (action.parameter | bits) : missing;
}

// The active page view of the page of the template, found or opened.
CViewCutPage* PageViewOf(int pageType) {
    PageFrame* page = FindOpenPageView(pageType, TRUE);
    return page != nullptr ? dynamic_cast<CViewCutPage*>(page->GetActivePageView()) : nullptr;
}

// The record set up by the page type and the chosen stock or list; the
// target, None when the action opens nothing.
ActionTarget PrepareAction(MenuAction& action, CWnd* owner) {
    PageInfo& record = action.record;
    FrameServices& services = GetFrameServices();
    const int type = action.type;
    if (IsKLinePageWord(type) || type == pageword::kTrend) {
        if (type != pageword::kStockKLine) record.secondWord = action.hasParameter ? (action.parameter & 0xFFFF) : 48;
        return services.pickStock(owner, kPickStock, record) ? ActionTarget::Technical : ActionTarget::None;
    }
    if (type == pageword::kQuoteTable || type == pageword::kMultiChart || type == pageword::kRankingTable) {
        record.secondWord = type == pageword::kRankingTable ? ParameterOr(action, 0x0100, 0x0140) : ParameterOr(action, 0x8000, 0x8100);
        record.stockCode.marketType = kListMarket;
        if (!services.pickStock(owner, kPickList, record)) return ActionTarget::None;
        if (type == pageword::kMultiChart) {
            record.stockCode.SetCode("");
            return ActionTarget::MultiChart;
        }
        if (type == pageword::kRankingTable) return (record.secondWord & 0xFF) == kRankingOfMultiChart ? ActionTarget::MultiChart
                                                                                     : ActionTarget::Report;
        return ActionTarget::Report;
    }
    if (type == 132) {
        record.secondWord = ParameterOr(action, 0x0100, 0x0084);
        record.stockCode.marketType = kListMarket;
        return ActionTarget::MultiChart;
    }
    if (type == pageword::kCompanyInfo) {
        if (!action.hasParameter) return ActionTarget::None;
        record.secondWord = action.parameter;
        return ActionTarget::Info;
    }
    if (pageword::NamesItsIndex(static_cast<std::uint32_t>(type))) {
        CStockInfo* index = FindIndexStock(type);
        if (index == nullptr) return ActionTarget::None;
        record.stockCode = index->code;
        return ActionTarget::Technical;
    }
    return ActionTarget::None;
}

// The report of a list: the system page of the chosen market when the page
// style names one, else the report page.
CViewCutPage* ReportTarget(const PageInfo& record, CKxChildFrame* frame) {
    CString name;
    const WORD market = record.stockCode.marketType;
    if (frame != nullptr && GetSystemPageName(&market, kPageTypeReport, name)) {
        PageFrame* page = frame->OpenPageForStock(name, &record.stockCode);
        if (auto* view = page != nullptr ? dynamic_cast<CViewCutPage*>(page->GetActivePageView()) : nullptr) {
            return view;
        }
    }
    return PageViewOf(kPageTypeReport);
}

}  // namespace

int CViewMenuPage::OpenMenuAction(const CString& text) {
    PageFrame* active = GetActiveChildFrame();
    if (text.IsEmpty() || active == nullptr) return 0;
    MenuAction action = ParseAction(text);
    const ActionTarget target = PrepareAction(action, active->GetFrameWnd());
    CViewCutPage* view = nullptr;
    switch (target) {
    case ActionTarget::None: return 0;
    case ActionTarget::Report: view = ReportTarget(action.record, dynamic_cast<CKxChildFrame*>(active)); break;
    case ActionTarget::MultiChart:
    case ActionTarget::Info: {
        CViewCutPage* page = PageViewOf(target == ActionTarget::Info ? kPageTypeInfo : kPageTypeMulti);
        if (page == nullptr) return 0;
        view = target == ActionTarget::Info ? page : page->GetFramePageView();
        break;
    }
    case ActionTarget::Technical: break;
    }
    if (view == nullptr) view = PageViewOf(kPageTypeQuote);
    if (view == nullptr) return 0;
    view->OpenPage(action.record, TRUE, TRUE, 0, 0, FALSE);
    view->LayoutRegions(CRect(), -1);
    // The page's data is asked for (Refresh only repaints a chart page).
    if (action.type != pageword::kCompanyInfo) view->RequestPageAgain();
    view->SetContentFocus();
    return 1;
}
