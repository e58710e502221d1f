// Opening pages by name from a page frame, and for a stock.
#include "comm/MarketTables.h"
#include "comm/StockCode.h"
#include "formula/CZelMainLink.h"
#include "foundation/RunLog.h"
#include "frame/CKxChildFrame.h"
#include "frame/FrameServices.h"
#include "frame/PageOpenApi.h"
#include "frame/PageViewCommands.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "shell/CKxControlApp.h"
#include "shell/CKxDocManager.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/CPageRegistry.h"
#include "shell/CZelDlgNewPage.h"
#include "shell/MainFrameApi.h"
#include "shell/PageBusyScope.h"
#include "shell/PageEntry.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTabGroups.h"
#include "shell/PageTypeApi.h"

namespace {

// The line value that goes with each open-page log entry from this module.
constexpr int kOpenPageLogLine = 7889;
constexpr char kLogSource[] = "KxChildFrame";
// Name given to the entry when a stock's page falls back on the report page that is already open.
constexpr char kReportPageName[] = "动态显示牌";
// Pages of this group follow the market of the stock they open for.
constexpr int kMarketGroup = 2;
// Sub-market commands run from 10000 to 10015, one for each value of a market type's low four
// bits.
constexpr UINT kMarketCommandBase = 10000;

// The template opens the entry's page file while the page is not idle.
PageFrame* OpenPageFileQuietly(CKxMultiDocTemplate* pageTemplate, const PageEntry& entry) {
    PageBusyScope busy;
    return pageTemplate->OpenPageFile(&entry);
}

// A page of the market group shows the sub-market of the stock.
void ShowStockMarket(PageFrame* frame, const StockCode& code) {
    // A market type without a market table sends no command, so the page keeps the sub-market it
    // opened with.
    if (GetMarketTable(code.marketType) == nullptr) return;
    // Market type 0x4501 keeps its low digit 1 and sends command 10001. SendMessage returns after
    // the frame has handled it, so the switch comes before the caller applies the entry.
    frame->GetFrameWnd()->SendMessage(WM_COMMAND, kMarketCommandBase + (code.marketType & 0x0F), 0);
}

}  // namespace

// The template is looked up here although OpenPageOfEntry looks it up again: a page type without a
// template must return null before the DeletePage below. Only an entry that had a template and
// still failed to open is deleted from the registry.
PageFrame* CKxChildFrame::OpenPage(LPCTSTR name, BOOL runAfterLoad) {
    CString description;
    description.Format("打开页面:%s", name);
    // Logged before the registry is read, so an attempt that fails leaves a line too.
    WriteErrorLine(kLogModuleMain, kLogSource, kOpenPageLogLine, description);
    PageEntry entry;
    if (GetPageRegistry()->ReadEntry(name, &entry) == 0) return nullptr;
    if (GetTemplateByPageType(entry.pageType) == nullptr) return nullptr;
    PageFrame* frame = OpenPageOfEntry(entry, runAfterLoad);
    if (frame == nullptr) GetPageRegistry()->DeletePage(&entry);
    return frame;
}

// Deletes nothing on failure; the caller decides what becomes of the entry. The entry is set on
// the frame before it is applied, and the after-load step runs last, on a page that already has
// its entry.
PageFrame* CKxChildFrame::OpenPageOfEntry(const PageEntry& entry, BOOL runAfterLoad) {
    CKxMultiDocTemplate* pageTemplate = GetTemplateByPageType(entry.pageType);
    PageFrame* frame = pageTemplate != nullptr ? OpenPageFileQuietly(pageTemplate, entry) : nullptr;
    if (frame == nullptr) return nullptr;
    frame->SetPageEntry(entry);
    frame->ApplyPageEntry(TRUE);
    if (runAfterLoad) AfterLoadOf(frame);
    return frame;
}

// Takes one of two routes to a frame, an open page found by type or a page file named in the
// registry, then applies the entry and hands over the stock. An empty name, or a page that turns
// out to be this frame, returns this without applying either.
PageFrame* CKxChildFrame::OpenPageForStock(LPCTSTR name, const StockCode* stock) {
    if (name == nullptr || *name == '\0') return this;
    PageEntry entry;
    PageFrame* frame = nullptr;
    // The entry is still as constructed, so this asks whether the name stands for the default page
    // type. Such a page is looked for among the open views and never read from the registry.
    if (PageTypeIdFromName(name) == entry.pageType) {
        entry.name = name;
        frame = FindOpenPageView(entry.pageType, TRUE);
        if (frame == this) return this;
        if (frame != nullptr) frame->RunPageCommand(PageFrame::kReportStartCommand);
    } else {
        // Only a result of 1 counts as read here, while OpenPage accepts any result but 0.
        if (GetPageRegistry()->ReadEntry(name, &entry) != 1) {
            CString text;
            text.Format(" 抱歉！ \"%s\" 页面不存在或已经损坏,请重新建立。", name);
            AfxMessageBox(text);
            return nullptr;
        }
        CKxMultiDocTemplate* pageTemplate = GetTemplateByPageType(entry.pageType);
        if (pageTemplate == nullptr) return nullptr;
        frame = OpenPageFileQuietly(pageTemplate, entry);
        if (frame == nullptr) {
            GetPageRegistry()->DeletePage(&entry);
            return nullptr;
        }
        if (frame == this) return this;
        if (entry.group == kMarketGroup && stock != nullptr) ShowStockMarket(frame, *stock);
    }
    // Only the first route gets here with null, since the registry route has returned by then. The
    // entry is rewritten for the report page, so that the frame found is not given the requested
    // name.
    if (frame == nullptr) {
        entry.name = kReportPageName;
        entry.pageType = kPageTypeReport;
        frame = FindOpenPageView(kPageTypeReport, TRUE);
        if (frame == nullptr) return nullptr;
        frame->RunPageCommand(PageFrame::kReportStartCommand);
    }
    frame->SetPageEntry(entry);
    frame->ApplyPageEntry(TRUE);
    ShowStockOrLoad(frame, stock);
    return frame;
}

void CKxChildFrame::AfterLoadOf(PageFrame* frame) {
    if (auto* page = dynamic_cast<CKxChildFrame*>(frame)) page->MainLink().OnAfterLoad();
}

// With both a stock and a page view, the stock is shown and the after-load step is skipped, even
// when no stock record is found. Lacking either one, the page runs its after-load step instead.
void CKxChildFrame::ShowStockOrLoad(PageFrame* frame, const StockCode* stock) {
    CWnd* first = frame->GetFrameWnd()->GetWindow(GW_CHILD);
    auto* view = IsLiveWindowOfRole(first, ClassRole::kPageView) ? dynamic_cast<PageViewCommands*>(first) : nullptr;
    if (stock != nullptr && view != nullptr) {
        if (CStockInfo* found = FindStockOrCurrent(stock, TRUE)) view->ShowPageStock(found);
        return;
    }
    AfterLoadOf(frame);
}

// The tab groups stay suspended until the method returns, through the dialog and the adding of the
// new page to the current group.
void CKxChildFrame::NewPage() {
    const PageTabGroupsSuspended suspended;
    CZelDlgNewPage dialog(this);
    dialog.m_mode = CZelDlgNewPage::kNewPage;
    if (dialog.DoModal() != IDOK) return;
    const PageEntry entry = dialog.m_entry;
    CKxMultiDocTemplate* pageTemplate = GetTemplateByPageType(entry.pageType);
    if (pageTemplate == nullptr) return;
    // Asked once a template is known to exist and before anything opens, so a refusal leaves the
    // existing page as it was.
    if (GetPageRegistry()->PageExists(&entry) != 0 && !AskOverwritePage(entry.name)) return;
    CDocument* document = nullptr;
    PageFrame* frame = pageTemplate->OpenNewPage(document);
    if (frame == nullptr) return;
    frame->SetPageEntry(entry);
    frame->ApplyPageEntry(TRUE);
    AddPageToCurrentTabGroup(entry);
}

// The shown stock is fetched before any frame closes, because the active view may belong to one of
// those frames. The default page of the style is then opened for that stock, and the second
// closing keeps only the opened frame.
PageFrame* CKxChildFrame::ApplyPageStyle() {
    auto* view = dynamic_cast<PageViewCommands*>(GetActivePageView());
    CStockInfo* shown = view != nullptr ? view->GetCurrentStockInfo() : nullptr;
    CStockInfo* stock = FindStockOrCurrent(shown != nullptr ? &shown->code : nullptr, TRUE);
    CloseOtherFrames(this);
    CString name = GetStyleDefaultPageName();
    PageEntry entry;
    PageEntry forStock;
    // The default page's entry is the basis for finding the page that suits the stock. If either
    // lookup answers 0, the default name stands.
    if (stock != nullptr && GetPageRegistry()->ReadEntry(name, &entry) != 0 &&
        GetPageRegistry()->FindPageForStock(stock, &forStock, &entry) != 0) {
        name = forStock.name;
    }
    PageFrame* opened = OpenPageForStock(name, stock != nullptr ? &stock->code : nullptr);
    if (opened == nullptr) return nullptr;
    // This can close the calling frame when the page opened in another one, so no member is used
    // from here on.
    CloseOtherFrames(opened->GetFrameWnd());
    GetFrameServices().loadKeyboardLayout();
    return opened;
}
