/*
 * Takes a page view to other pages. The command handlers pass straight to the view, while
 * OpenOtherSystemPage swaps the trend and technical system pages for the same stock: it opens the
 * page by name, falls back on the technical template, then gives the new view the stock and after
 * it the stock list. It answers 0 when the key is not its concern and 1024 once it has taken it.
 */
#include "views/PageNavigationCommands.h"

#include "comm/CStockInfo.h"
#include "foundation/PageWord.h"
#include "frame/CKxChildFrame.h"
#include "frame/SystemCommandIds.h"
#include "platform/afx/MessageMap.h"
#include "shell/CKxControlApp.h"
#include "shell/PageEntry.h"
#include "views/CViewCutPage.h"
#include "views/SystemPageApi.h"

namespace {

constexpr int kNavigationKeyHandled = 1024;
// The technical-analysis page's template, which serves when the system
// page cannot be opened.
constexpr int kNavigationTechnicalTemplate = -1;

}  // namespace

BEGIN_MESSAGE_MAP(PageNavigationCommands, CCmdTarget)
    ON_COMMAND(syscmd::kTechnicalPage, &PageNavigationCommands::OnTechnicalPage)
    ON_COMMAND(syscmd::kTrendPage, &PageNavigationCommands::OnTrendPage)
    ON_COMMAND(syscmd::kTradeDetails, &PageNavigationCommands::OnTradeDetails)
    ON_COMMAND(syscmd::kPriceTable, &PageNavigationCommands::OnPriceTable)
    ON_COMMAND(syscmd::kGoBack, &PageNavigationCommands::OnBack)
    ON_COMMAND(syscmd::kAutoPageTurn, &PageNavigationCommands::OnAutoPageTurn)
END_MESSAGE_MAP()

void PageNavigationCommands::OnTechnicalPage() { m_view.SwitchToTechPage(nullptr); }

void PageNavigationCommands::OnTrendPage() { m_view.OpenStockTrendPage(); }

void PageNavigationCommands::OnTradeDetails() { m_view.ShowTradeDetails(&m_view, nullptr); }

void PageNavigationCommands::OnPriceTable() { m_view.ShowPriceVolumeTable(&m_view, nullptr); }

void PageNavigationCommands::OnBack() { m_view.OnEscape(1); }

void PageNavigationCommands::OnAutoPageTurn() { m_view.SetAutoPageTimer(!m_view.IsAutoPageTurning()); }

int PageNavigationCommands::OpenOtherSystemPage() {
    CKxChildFrame* frame = m_view.GetParentChildFrame();
    if (frame == nullptr || !frame->GetPageEntry().IsSystemPage()) return 0;
    // A copy, since opening a page below may change the view's own record.
    const PageInfo record = *m_view.CKxBaseView::GetPageInfo();
    // Either sign is enough to count as a trend page, the page word or the frame's group; from
    // anything else the swap leads to the trend page.
    const UINT command = record.pageWord == pageword::kTrend || frame->GetPageEntry().group == PageEntry::kTrendGroup
                             ? syscmd::kTechnicalPage
                             : syscmd::kTrendPage;
    CStockInfo* stock = m_view.GetCurrentStockInfo();
    // Without stock data the code comes from the page record, so the page can still be opened for
    // it.
    const StockCode code = stock != nullptr ? stock->code : record.stockCode;
    CString name;
    // The page name depends on the stock's market as well as the command; without a name the key
    // is left to others.
    if (!GetSystemPageName(&code.marketType, command, name)) return 0;
    PageFrame* opened = frame->OpenPageForStock(name, &code);
    if (opened == nullptr) opened = FindOpenPageView(kNavigationTechnicalTemplate, FALSE);
    if (opened == nullptr) opened = FindOpenPageView(kNavigationTechnicalTemplate, TRUE);
    // The frame the key came from does not count as opened, so the present view is not loaded over
    // itself.
    auto* view = opened != nullptr && opened != frame ? dynamic_cast<CViewCutPage*>(opened->GetActivePageView())
                                                      : nullptr;
    // The key still counts as handled here, although no other view was reached.
    if (view == nullptr) return kNavigationKeyHandled;
    // The page, opened afresh or left with another stock, shows this one
    // and asks for its data.
    if (stock != nullptr) {
        view->ShowPageStock(stock);
    } else {
        view->RequestPageAgain();
    }
    PageInfo shown = record;
    shown.stockCode = code;
    const auto* stocks = m_view.GetStockList();
    // The list goes along with a record that names the stock just shown, not the one in the old
    // record; an empty list is not passed on.
    if (stocks != nullptr && !stocks->empty()) view->SetStockList(&shown, stocks, -1);
    return kNavigationKeyHandled;
}
