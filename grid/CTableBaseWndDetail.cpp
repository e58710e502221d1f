/*
 * Serves detail pages with one table at a time, picked by the low 16 bits of the page word.
 * SwitchToTab replaces those bits with the kind that OpenedKind settles on before the base class
 * looks for the tab. GetTabDisplayName names the tab through the same OpenedKind, so tab and grid
 * agree on the kind. CreateGrid then maps the kind to a grid class and rebuilds m_title, which
 * GetTitleText returns until the next grid is made.
 */
#include "grid/CTableBaseWndDetail.h"

#include <cstdint>
#include <iterator>
#include <memory>

#include "comm/CStockInfo.h"
#include "comm/MarketCategoryNames.h"
#include "comm/StockCode.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/PageWord.h"
#include "grid/CGridHisBuySellOrder.h"
#include "grid/CGridMajorIndexDetail.h"
#include "grid/CGridSpread.h"
#include "grid/CGridTechDetail.h"
#include "grid/CGridTrendDetail.h"
#include "platform/core/CRuntimeClass.h"
#include "shell/CSuperTitle.h"
#include "views/CViewCutPage.h"
#include "views/DetailTableKindApi.h"

IMPLEMENT_DYNCREATE(CTableBaseWndDetail, CTableBaseWnd)
REGISTER_CLASS_ROLE(CTableBaseWndDetail, ClassRole::kDetailTable);

namespace {

// Markets whose bar detail shows their ticks.
constexpr WORD kTickOnlyMarkets[] = {0x5900, 0x5C00};

// Indexed by the kind's distance from kTickDetail, so the order must follow the kinds. The empty
// fourth entry holds the place of a kind without a caption and keeps the later ones aligned.
constexpr const char* kKindCaptions[] = {"成交明细",     "分价表",         "一分钟成交明细",   "",
                                         "日线成交明细", "大盘一分钟成交明细", "大盘五分钟成交明细", "买卖盘明细"};

std::uint32_t KindOf(const ViewParamBlock& params) { return params.pageWord & 0xFFFF; }

}  // namespace

CString CTableBaseWndDetail::KindCaption(int kind) {
    // A kind three above kTickDetail gives index 3, the empty caption; one eight above is past the
    // eight entries and also yields an empty string.
    const auto index = static_cast<std::size_t>(kind - static_cast<int>(pageword::kTickDetail));
    if (kind < static_cast<int>(pageword::kTickDetail) || index >= std::size(kKindCaptions)) return CString();
    return kKindCaptions[index];
}

int CTableBaseWndDetail::OpenedKind(const ViewParamBlock& params) {
    // Works on a copy, because SelectDetailTableKind is handed the page by pointer and the
    // caller's page must keep its own kind.
    PageInfo page = params;
    if (KindOf(page) != pageword::kBlockReport) SelectDetailTableKind(&page, 0);
    std::uint32_t kind = KindOf(page);
    for (WORD market : kTickOnlyMarkets) {
        if (kind == pageword::kBarDetail && page.stockCode.marketType == market) kind = pageword::kTickDetail;
    }
    return static_cast<int>(kind);
}

BOOL CTableBaseWndDetail::CreateTable(const PageInfo& page, const RECT& rect, CWnd* parent, UINT id) {
    if (!CTableBaseWnd::CreateTable(page, rect, parent, id)) return FALSE;
    // One table at a time: the strip gets no room.
    ShowTabs(FALSE);
    m_dwMarketTabFlags = 0;
    return TRUE;
}

void CTableBaseWndDetail::GetTabDisplayName(CString& name, const ViewParamBlock& params, CString& marketName, int) {
    marketName.Empty();
    name = KindCaption(OpenedKind(params));
}

ReportTabItem* CTableBaseWndDetail::FindOrAddTabByName(const CString& name, const ViewParamBlock& params, int* index) {
    // With the old tabs gone the base class finds no tab of that name and falls back to the spare
    // item, which keeps the strip at one tab.
    ClearTabs(false);
    return CTableBaseWnd::FindOrAddTabByName(name, params, index);
}

BOOL CTableBaseWndDetail::SwitchToTab(const ViewParamBlock* params, int arg, BOOL reloadAllowed) {
    if (params == nullptr) return FALSE;
    // The grid is chosen by the kind the page shows.
    PageInfo page = *params;
    // Only the kind is exchanged; the flags in the upper 16 bits stay, so 0x10064 keeps its
    // 0x10000.
    page.pageWord = (page.pageWord & ~0xFFFFu) | static_cast<std::uint32_t>(OpenedKind(*params));
    return CTableBaseWnd::SwitchToTab(&page, arg, reloadAllowed);
}

CKxGridTable* CTableBaseWndDetail::CreateGrid(const CString& text, const ViewParamBlock& params, ReportTabItem* item,
                                              UINT id, const CString& columnText) {
    std::unique_ptr<CKxGridTable> grid;
    // Unlike the base class, this never reuses the active grid. A kind without a case leaves the
    // pointer null, and InstallGrid then still removes the old grid and returns none.
    switch (KindOf(params)) {
    case pageword::kTickDetail:
    case pageword::kMinuteTickDetail:
        grid = std::make_unique<CGridTrendDetail>(this);
        break;
    case pageword::kPriceDetail:
        grid = std::make_unique<CGridSpread>(this);
        break;
    case pageword::kBarDetail:
        grid = std::make_unique<CGridTechDetail>(this);
        break;
    case pageword::kIndexMinuteDetail:
    case pageword::kIndexFiveMinuteDetail:
        grid = std::make_unique<CGridMajorIndexDetail>(this);
        break;
    case pageword::kOrderDetail:
        grid = std::make_unique<CGridHisBuySellOrder>(this);
        break;
    default:
        break;
    }
    CKxGridTable* made = InstallGrid(std::move(grid), text, params, item, id);
    m_title = made != nullptr ? columnText : CString();
    if (made != nullptr && !m_title.IsEmpty()) {
        // The stock can be asked for only now, since InstallGrid is what gives the grid its page.
        if (const CStockInfo* stock = made->GetCurrentStock()) m_title += " " + CString(GetStockCodeText(&stock->code));
    }
    if (CViewCutPage* view = GetParentPageView()) {
        // The title bar is updated even when no grid was made, from the arguments and not from
        // m_title.
        if (auto* title = dynamic_cast<CSuperTitle*>(view->GetTitleBar())) {
            title->SetTitle(columnText, &params.stockCode);
            title->Invalidate();
        }
        view->UpdateFrameTitle();
    }
    return made;
}

CString CTableBaseWndDetail::GetTitleText() { return m_title.IsEmpty() ? CString(" ") : m_title; }
