// The keyboard spirit's choice, carried out by the Enter it hands on: a
// page shortcut number, the main-menu page, a function number, a listed
// block, a stock.
#include <cstdlib>

#include "chart/core/PageLayout.h"
#include "comm/CStockInfo.h"
#include "comm/MarketType.h"
#include "comm/StockLookup.h"
#include "foundation/CPublicData.h"
#include "formula/CZelMainLink.h"
#include "foundation/PageWord.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CFrameMainLink.h"
#include "frame/CKxChildFrame.h"
#include "frame/KeyboardSpiritText.h"
#include "frame/ShortcutPageSpec.h"
#include "messages/RegisteredMessages.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/CKxControlApp.h"
#include "shell/CKxSplitterWnd.h"
#include "shell/PageFrame.h"
#include "shell/PageTypeApi.h"
#include "views/CViewCutPage.h"

namespace {

// RunSpiritChoice's results.
constexpr int kSpiritReportShown = 6;
constexpr int kSpiritRankingShown = 66;
constexpr int kSpiritInfoWindowShown = 71;
constexpr int kSpiritInfoItemShown = 76;
constexpr int kSpiritMultiShown = 86;
constexpr int kSpiritPaneTookKey = 240;
constexpr int kSpiritTradeDetails = 241;
constexpr int kSpiritPriceTable = 242;
constexpr int kSpiritDone = 1024;
constexpr int kSpiritBrowserShown = static_cast<int>(pageword::kInfoBrowser);

// Two digits from 51 to 58 open the block pages of the first names of
// the system block list.
constexpr int kSpiritFirstListedBlock = 51;
constexpr int kSpiritLastListedBlock = 58;

constexpr std::uint32_t kSpiritTrendPeriod = 48;
constexpr std::uint32_t kSpiritUsedBlock = 0x8300;
constexpr std::uint32_t kSpiritOtherBlock = 0x8200;
constexpr WORD kSpiritBlockMarket = 0x1400;

// The page type that shows the code on an intraday page: its own kind,
// the intraday page for a code the major-index pages do not stand for.
std::uint32_t TrendTypeOf(const StockCode& code) {
    const auto type = static_cast<std::uint32_t>(GetIndexCodeKind(&code));
    return IsIndexPageWord(type) && !IsIndexCodeType(code.marketType) ? pageword::kTrend : type;
}

// The record that shows the code on the page of its kind.
PageInfo TrendRecordOf(const StockCode& code) {
    PageInfo record;
    record.pageWord = TrendTypeOf(code);
    if (record.pageWord == pageword::kTrend) record.secondWord = kSpiritTrendPeriod;
    record.stockCode = code;
    return record;
}

// The record becomes the block page of the name; its code is the given
// one with the market word one higher.
void MakeBlockPage(PageInfo& record, const CString& name, const StockCode& code) {
    record.pageWord = pageword::kQuoteTable;
    record.secondWord = GetPublicData()->IsBlockNameUsed(name) ? kSpiritUsedBlock : kSpiritOtherBlock;
    record.SetText(name);
    record.stockCode = code;
    ++record.stockCode.marketType;
}

}  // namespace

int CViewCutPage::RunSpiritChoice() {
    const CString text = GetKeyboardSpiritText();
    if (GetKeyState(VK_CONTROL) < 0) return 0;
    CKxChildFrame* frame = GetParentChildFrame();
    const PageInfo* current = frame != nullptr ? frame->MainLink().GetPageData() : nullptr;
    if (current == nullptr) return 0;
    const int number = std::atoi(text);
    int result = 0;
    if (text.GetLength() == 1) {
        result = number != 0 ? OpenShortcutRecord(number, kSpiritReportShown) : OpenMainMenuPage();
    } else if (text.GetLength() == 2 || text.GetLength() == 4) {
        result = RunSpiritNumber(number);
    } else {
        result = ShowSpiritStock(text, *current);
    }
    ForgetDragRecord();
    return result;
}

int CViewCutPage::OpenShortcutRecord(int number, int shown) {
    ShortcutPageSpec spec;
    if (!GetShortcutPageSpec(&spec, number)) return 0;
    PageInfo record;
    record.pageWord = spec.kind;
    record.secondWord = spec.parameter;
    record.stockCode.marketType = spec.marketType;
    if (shown == kSpiritMultiShown) {
        ShowStockSelection(record);
    } else if (shown == kSpiritInfoItemShown) {
        ShowInInfoWindow(record);
    } else {
        OpenRecordInReport(record, 0, TRUE);
    }
    return shown;
}

int CViewCutPage::OpenMainMenuPage() {
    PageFrame* page = FindOpenPageView(kPageTypeMainMenu, TRUE);
    CWnd* view = page != nullptr ? page->GetFrameWnd()->GetActiveView() : nullptr;
    if (view == nullptr) return 1;
    page->GetFrameWnd()->ActivateFrame(-1);
    view->SetFocus();
    return kPageTypeMainMenu;
}

// The page of the view that takes the record comes forward with the
// keyboard before the view asks for it, so its answer reaches it: the
// information page may be a named page (资料) that no look-up of its type
// finds, and a page found or opened by type would show nothing.
CKxView* CViewCutPage::ShowInInfoWindow(const PageInfo& record) {
    CKxView* info = OpenInfoPage(record);
    auto* view = dynamic_cast<CViewCutPage*>(info != nullptr ? info->GetWnd() : nullptr);
    if (view == nullptr) return info;
    if (CFrameWnd* frame = view->GetParentFrame()) frame->ActivateFrame(-1);
    view->Refresh();
    view->SetFocus();
    return info;
}

// Two or four digits: the listed blocks, the function numbers (F1 to F10
// as the hot keys), else the page shortcuts: rankings, information items,
// comprehensive rankings.
int CViewCutPage::RunSpiritNumber(int number) {
    if (number >= kSpiritFirstListedBlock && number <= kSpiritLastListedBlock) {
        return ShowListedBlock(number - kSpiritFirstListedBlock);
    }
    CView* none = nullptr;
    switch (number) {
    case 1: return kSpiritTradeDetails;
    case 2: return kSpiritPriceTable;
    case 3: return ShowShanghaiLead(none);
    case 4: return ShowShenzhenLead(none);
    case 5: return GiveSplitterKey(VK_F5) ? kSpiritPaneTookKey : ToggleDailyIntraday(none);
    case 6: return ShowMyBlock(none);
    case 7: return PreviousDailyPeriod(none, 0, 0);
    case 8: return GiveSplitterKey(VK_F8) ? kSpiritPaneTookKey : NextDailyPeriod(none, 0, 0);
    case 10: return ShowStockInfo(none);
    default: break;
    }
    if ((number >= 60 && number <= 69) || number == 31) return OpenShortcutRecord(number, kSpiritRankingShown);
    if (number >= 71 && number <= 76) return OpenShortcutRecord(number, kSpiritInfoItemShown);
    if ((number >= 80 && number <= 89) || (number / 100 >= 80 && number / 100 <= 89)) {
        return OpenShortcutRecord(number, kSpiritMultiShown);
    }
    ShortcutPageSpec spec;
    return GetShortcutPageSpec(&spec, number) ? 1 : 0;
}

int CViewCutPage::ShowListedBlock(int index) {
    CPublicData* data = GetPublicData();
    if (data->GetSystemBlockCount() == 0) return 0;
    const CString name = data->GetSystemBlockName(index);
    if (name.IsEmpty()) return 0;
    // A number names no stock: the block page's code is the empty one, as
    // on the report page, whatever stock the page shows.
    return ShowBlockPage(name, StockCode());
}

// A chart page's view shows no table: a block page opened in it would
// blank the chart and draw its grid over the report page.
int CViewCutPage::ShowBlockPage(const CString& name, const StockCode& code) {
    PageInfo& own = *CKxBaseView::GetPageInfo();
    if (HasOwnTableWindow()) {
        MakeBlockPage(own, name, code);
        return 1;
    }
    PageInfo record = own;
    MakeBlockPage(record, name, code);
    OpenRecordInReport(record, 0, TRUE);
    return kSpiritReportShown;
}

// A pane of a split page first offers the period keys to its splitter,
// which hands them to the page around it (a multi-chart page switches
// every cell).
bool CViewCutPage::GiveSplitterKey(UINT key) {
    auto* splitter = dynamic_cast<CKxSplitterWnd*>(GetParent());
    if (splitter == nullptr || !IsEmbeddedView()) return false;
    MSG record{};
    record.message = WM_KEYDOWN;
    record.wParam = key;
    return splitter->SendMessage(g_msgParent, static_cast<WPARAM>(m_hWnd.value), reinterpret_cast<LPARAM>(&record)) != 0;
}

// The stock of the choice, else the text as a code: this view's record
// shows it (a block code as its block page); 1 when the record changed.
// An information page shows it there (the browser in its page, else the
// information window).
int CViewCutPage::ShowSpiritStock(const CString& text, const PageInfo& current) {
    CStockInfo* stock = SpiritStock(text);
    if (stock == nullptr) return 0;
    const StockCode code = stock->code;
    const bool index = IsIndexCodeType(code.marketType);
    if ((code.marketType & 0xFFF0) == kSpiritBlockMarket) return ShowBlockPage(stock->GetName(), code);
    PageInfo& record = *CKxBaseView::GetPageInfo();
    if (current.pageWord == pageword::kQuoteTable) {
        PageInfo block = record;
        block.stockCode = code;
        OpenRecordInReport(block, 0, TRUE);
        return kSpiritReportShown;
    }
    if (current.pageWord == pageword::kCompanyInfo) {
        return current.secondWord == pageword::kInfoBrowser ? ShowStockOnBrowserPage(stock)
                                                           : ShowStockInInfoWindow(current, stock);
    }
    std::uint32_t type = current.pageWord;
    std::uint32_t parameter = current.secondWord;
    if (type == pageword::kIndexKLine) {
        type = index ? pageword::kIndexKLine : pageword::kStockKLine;
    } else if (type == pageword::kStockKLine) {
        if (index) type = pageword::kIndexKLine;
    } else if (type == pageword::kTrend) {
        if (index) type = static_cast<std::uint32_t>(GetIndexCodeKind(&code));
    } else if (type == pageword::kIndexTrend) {
        if (!index) {
            type = pageword::kTrend;
            parameter = kSpiritTrendPeriod;
        }
    } else {
        type = TrendTypeOf(code);
        if (type == pageword::kTrend) parameter = kSpiritTrendPeriod;
    }
    record.pageWord = type;
    record.secondWord = parameter;
    record.stockCode = code;
    return 1;
}

// The browser page shows the stock itself; a page that does not takes it
// to the technical-analysis page.
int CViewCutPage::ShowStockOnBrowserPage(CStockInfo* stock) {
    CViewCutPage* active = ActivePageViewOfFrame();
    if (active != nullptr && active->ShowStock(stock, 1) != 0) return kSpiritBrowserShown;
    PageFrame* page = FindOpenPageView(kPageTypeQuote, TRUE);
    if (auto* view = page != nullptr ? dynamic_cast<CViewCutPage*>(page->GetActivePageView()) : nullptr) {
        view->ShowRecord(TrendRecordOf(stock->code), TRUE);
    }
    return kSpiritBrowserShown;
}

// The information window takes the page's information for the stock (as
// an intraday record: an information view goes by the second word); the
// linked windows follow the stock.
int CViewCutPage::ShowStockInInfoWindow(const PageInfo& current, CStockInfo* stock) {
    PageInfo record = current;
    record.pageWord = pageword::kTrend;
    record.stockCode = stock->code;
    ShowInInfoWindow(record);
    NotifyLinkedWindows(stock);
    return kSpiritInfoWindowShown;
}

void CViewCutPage::TakeSpiritStock(const StockCode& code) {
    // A pick without a stock (a number) leaves a chart page its stock.
    if (!code.CodeView().empty()) {
        PageInfo record = *GetPageInfo();
        record.stockCode = code;
        SetPageInfo(record);
    }
    SendMessage(WM_KEYDOWN, VK_RETURN, kSpiritKeyRepeat);
}

int CViewCutPage::OnSpiritStock(int kind, const CStockInfo* stock) {
    if (kind != kSpiritStockKind || stock == nullptr) return 0;
    TakeSpiritStock(stock->code);
    return 1;
}

int CViewCutPage::EnterSpiritStock(int kind, const CStockInfo* stock) {
    if (kind != kSpiritStockKind || stock == nullptr) return 0;
    if (!IsViewStockMarketClass(this, stock)) return kSpiritStockKind;
    return OnViewKeyDown(VK_RETURN, kSpiritKeyRepeat, 0);
}

bool CViewCutPage::IsViewStockMarketClass(CKxView* view, const CStockInfo* stock) {
    const CStockInfo* current = view->GetCurrentStockInfo();
    return current != nullptr && stock != nullptr && IsSameMarketClass(current->code.marketType, stock->code.marketType);
}

CStockInfo* CViewCutPage::SpiritStock(const CString& typed) {
    if (CStockInfo* stock = FindStockOrCurrent(nullptr, TRUE)) return stock;
    if (typed.IsEmpty()) return nullptr;
    if (CStockInfo* stock = FindStock(typed, 0, kFindByInitials, FALSE)) return stock;
    return FindStock(typed, 0, kFindByName, FALSE);
}

// 241 and 242 are F1 and F2; 6 and 66 bring the report page forward; the
// other results at or above 71 (and -1) are done, the information window
// that took a record came forward already; any other is the key's action
// result.
int CViewCutPage::TakeSpiritResult(int result, UINT nRepCnt, UINT nFlags) {
    switch (result) {
    case kSpiritTradeDetails:
    case kSpiritPriceTable:
        OnViewKeyDown(result == kSpiritTradeDetails ? VK_F1 : VK_F2, nRepCnt, nFlags);
        return kSpiritDone;
    case kSpiritReportShown:
    case kSpiritRankingShown:
        if (!(IsEmbeddedView() && IsViewOfClass("CViewReport")) && GetPublicData()->TestDisplayFlags(1)) {
            PageFrame* page = FindOpenPageView(kPageTypeReport, TRUE);
            auto* report = page != nullptr ? dynamic_cast<CViewCutPage*>(page->GetActivePageView()) : nullptr;
            if (report != nullptr) {
                report->UpdateFrameTitle();
                report->ActivateContent();
            }
        }
        return kSpiritDone;
    case kSpiritInfoWindowShown:
    case kSpiritInfoItemShown:
    case kSpiritMultiShown:
    case kSpiritPaneTookKey:
    case kSpiritDone:
    case kSpiritBrowserShown:
    case kPageTypeMainMenu:
    case -1: return kSpiritDone;
    default: return result;
    }
}

BOOL CViewCutPage::IsEmbeddedView() {
    return TestViewFlags(viewflag::kNested | viewflag::kHosted) || IsSplitPane();
}
