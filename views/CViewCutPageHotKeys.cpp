// The hot-key actions that open other pages: the detail tables (F1, F2),
// the leading-indicator pages (F3, F4) and the stock's information (F10);
// the index page commands the lead pages run.
#include "chart/core/CKxDrawObj.h"
#include "comm/CStockInfo.h"
#include "foundation/CPublicData.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "formula/DragDataRecord.h"
#include "foundation/PageWord.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "frame/LinkKindApi.h"
#include "frame/SystemCommandIds.h"
#include "frame/TopLevelHostApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/CKxControlApp.h"
#include "shell/CKxDocManager.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "views/CViewCutPage.h"
#include "views/DetailTableKindApi.h"
#include "views/StockInfoLinkApi.h"
#include "views/SystemPageApi.h"

namespace {

constexpr int kHotKeyHandled = 1024;
// The display flag that opens index pages in their own page.
constexpr int kIndexPagesApartFlag = 4;
// The index page commands with a page, and the page type of a command.
constexpr UINT kFirstTypedIndexPage = 28465;
constexpr UINT kLastTypedIndexPage = 28483;
constexpr UINT kIndexPageTypeOffset = 28449;
constexpr UINT kShanghaiLeadCommand = 28467;
constexpr UINT kShenzhenLeadCommand = 28476;
constexpr DWORD kStockInfoParameter = 96;
constexpr WPARAM kShowLinkCode = 0x1013;
constexpr char kLinkKey[] = "URL";

// The stock's information link of "AdvanceFile.cfg" goes to the active
// frame, which shows it; false when the market has none.
bool ShowInfoLink(const StockCode& code) {
    CString section;
    section.Format("%hx-F10", static_cast<unsigned short>(code.marketType & 0xF000));
    CString value;
    if (!IniReadString(section, kLinkKey, value, GetAdvanceFileCfgPath())) return false;
    CString kind;
    CString link = value;
    if (const int bar = value.Find('|'); bar >= 0) {
        kind = value.Left(bar);
        link = value.Mid(bar + 1);
        if (const int next = link.Find('|'); next >= 0) link = link.Left(next);
    }
    DragDataRecord record;
    record.SetName(FillStockInfoLink(link, StockInfoLinkKey(code)));
    record.type = ParseLinkKind(kind);
    if (PageFrame* frame = GetActiveChildFrame()) {
        frame->GetFrameWnd()->SendMessage(g_msgCompileDragData, kShowLinkCode, reinterpret_cast<LPARAM>(&record));
    }
    return true;
}

}  // namespace

int CViewCutPage::ShowDetailTable(ViewParamBlock* page, int key) {
    PageInfo record;
    if (page != nullptr) {
        record = *page;
    } else if (CViewCutPage* active = ActivePageViewOfFrame()) {
        record = *active->CKxBaseView::GetPageInfo();
        if (CStockInfo* stock = active->GetCurrentStockInfo()) record.stockCode = stock->code;
    }
    if (SelectDetailTableKind(&record, key) != 0) {
        if (key == kDetailKeyTicks) {
            OpenRecordInReport(record, kPageTypeDetail, TRUE);
        } else {
            OpenRecordInPage(record, kPageTypeDetail, TRUE);
        }
    }
    return kHotKeyHandled;
}

int CViewCutPage::ShowTradeDetails(CView*, ViewParamBlock* page) { return ShowDetailTable(page, kDetailKeyTicks); }

int CViewCutPage::ShowPriceVolumeTable(CView*, ViewParamBlock* page) { return ShowDetailTable(page, kDetailKeyPrices); }

int CViewCutPage::ShowLeadPage(UINT key, UINT command) {
    if (TestViewFlags(viewflag::kNested | viewflag::kHosted)) {
        PageFrame* page = FindOpenPageView(-1, TRUE);
        CWnd* active = page != nullptr ? page->GetActivePageView() : nullptr;
        if (active != nullptr && active != this) {
            active->SendMessage(WM_KEYDOWN, key, 0);
            return kHotKeyHandled;
        }
    }
    if (CKxBaseView::GetPageInfo()->pageWord == 1) return 0;
    OnIndexPageCommand(command);
    return kHotKeyHandled;
}

void CViewCutPage::OnIndexPageCommand(UINT id) {
    if (!IsSplitPane() || IsViewOfClass(kReportViewClass) || GetPublicData()->TestDisplayFlags(kIndexPagesApartFlag)) {
        // The search activates the page it finds: a page of another frame
        // than this view's shows the index, not this view.
        PageFrame* page = FindOpenPageView(-1, TRUE, nullptr, &id);
        CFrameWnd* frame = page ? page->GetFrameWnd() : nullptr;
        if (frame != nullptr && frame != GetOwnerFrame()) {
            frame->SendMessage(WM_COMMAND, id, 0);
            return;
        }
    }
    if (id >= kFirstTypedIndexPage && id <= kLastTypedIndexPage) ShowIndexPage(id - kIndexPageTypeOffset);
}

void CViewCutPage::ShowIndexPage(std::uint32_t pageType) {
    SelectIndexStock(pageType);
    OpenPage(*CKxBaseView::GetPageInfo(), TRUE, TRUE, 0, 0, FALSE);
    LayoutRegions(CRect(), -1);
    Refresh();
    // The index page's region asks for its data, and the linked panel
    // for its own.
    if (CKxDrawObj* region = MainRegion()) RequestPageData(kRequestWithoutShowing, region->GetStockInfo(), nullptr);
}

int CViewCutPage::ShowShanghaiLead(CView*) { return ShowLeadPage(VK_F3, kShanghaiLeadCommand); }

int CViewCutPage::ShowShenzhenLead(CView*) { return ShowLeadPage(VK_F4, kShenzhenLeadCommand); }

int CViewCutPage::ShowStockInfo(CView*) {
    CViewCutPage* active = ActivePageViewOfFrame();
    CStockInfo* stock = active != nullptr ? active->GetCurrentStockInfo() : nullptr;
    if (stock == nullptr || ShowInfoLink(stock->code)) return kHotKeyHandled;
    CString name;
    if (GetSystemPageName(&stock->code.marketType, syscmd::kStockFile, name)) {
        if (CKxChildFrame* frame = GetParentChildFrame()) frame->OpenPageForStock(name, &stock->code);
        return kHotKeyHandled;
    }
    PageInfo record;
    record.pageWord = pageword::kCompanyInfo;
    record.secondWord = kStockInfoParameter;
    record.stockCode = stock->code;
    if (!CanOpenPage(record)) {
        if (CWnd* host = GetTopLevelHostWindow(this)) host->SendMessage(WM_KEYDOWN, VK_F10, 0);
        return kHotKeyHandled;
    }
    CKxView* info = OpenInfoPage(record);
    if (CWnd* window = info != nullptr ? info->GetWnd() : nullptr) {
        window->ShowWindow(SW_SHOW);
        if (auto* page = dynamic_cast<CViewCutPage*>(window)) page->Refresh();
    }
    return kHotKeyHandled;
}

void CViewCutPage::OpenFundamentalAnalysis(BOOL show) {
    if (show) {
        ShowStockInfo(nullptr);
        return;
    }
    // The frame switched this page to a chart: an information page in
    // front of it steps back.
    PageFrame* active = GetActiveChildFrame();
    CFrameWnd* own = GetParentFrame();
    if (active == nullptr || own == nullptr || active->GetFrameWnd() == own) return;
    auto* view = dynamic_cast<CView*>(active->GetActivePageView());
    CDocument* document = view != nullptr ? view->GetDocument() : nullptr;
    if (document != nullptr &&
        document->GetDocTemplate() == static_cast<CDocTemplate*>(GetTemplateByPageType(kPageTypeInfo))) {
        own->ActivateFrame(-1);
    }
}
