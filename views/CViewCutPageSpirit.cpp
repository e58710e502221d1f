// The keyboard spirit's choice, carried out by the Enter it hands on: a
// page shortcut number, the main-menu page, a function number, a stock.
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
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/CKxControlApp.h"
#include "shell/PageFrame.h"
#include "shell/PageTypeApi.h"
#include "views/CViewCutPage.h"

namespace {

// RunSpiritChoice's results.
constexpr int kSpiritReportShown = 6;
constexpr int kSpiritRankingShown = 66;
constexpr int kSpiritMultiShown = 86;
constexpr int kSpiritTradeDetails = 241;
constexpr int kSpiritPriceTable = 242;
constexpr int kSpiritDone = 1024;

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

// Two or four digits: the function numbers (F1 to F10 as the hot keys),
// else the page shortcuts: rankings, comprehensive rankings.
int CViewCutPage::RunSpiritNumber(int number) {
    CView* none = nullptr;
    switch (number) {
    case 1: return kSpiritTradeDetails;
    case 2: return kSpiritPriceTable;
    case 3: return ShowShanghaiLead(none);
    case 4: return ShowShenzhenLead(none);
    case 5: return ToggleDailyIntraday(none);
    case 6: return ShowMyBlock(none);
    case 7: return PreviousDailyPeriod(none, 0, 0);
    case 8: return NextDailyPeriod(none, 0, 0);
    case 10: return ShowStockInfo(none);
    default: break;
    }
    if ((number >= 60 && number <= 69) || number == 31) return OpenShortcutRecord(number, kSpiritRankingShown);
    if ((number >= 80 && number <= 89) || (number / 100 >= 80 && number / 100 <= 89)) {
        return OpenShortcutRecord(number, kSpiritMultiShown);
    }
    ShortcutPageSpec spec;
    return GetShortcutPageSpec(&spec, number) ? 1 : 0;
}

// The stock of the choice, else the text as a code: this view's record
// shows it (a block code as its block page); 1 when the record changed.
int CViewCutPage::ShowSpiritStock(const CString& text, const PageInfo& current) {
    CStockInfo* stock = SpiritStock(text);
    if (stock == nullptr) return 0;
    const StockCode code = stock->code;
    const bool index = IsIndexCodeType(code.marketType);
    PageInfo& record = *CKxBaseView::GetPageInfo();
    if ((code.marketType & 0xFFF0) == kSpiritBlockMarket) {
        const CString name = stock->GetName();
        record.pageWord = pageword::kQuoteTable;
        record.secondWord = GetPublicData()->IsBlockNameUsed(name) ? kSpiritUsedBlock : kSpiritOtherBlock;
        record.SetText(name);
        record.stockCode = code;
        ++record.stockCode.marketType;
        return 1;
    }
    if (current.pageWord == pageword::kQuoteTable) {
        PageInfo block = record;
        block.stockCode = code;
        OpenRecordInReport(block, 0, TRUE);
        return kSpiritReportShown;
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

void CViewCutPage::TakeSpiritStock(const StockCode& code) {
    PageInfo record = *GetPageInfo();
    record.stockCode = code;
    SetPageInfo(record);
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
// other results at or above 1024 (and -1) are done; any other is the
// key's action result.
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
    case kSpiritMultiShown:
    case kSpiritDone:
    case kPageTypeMainMenu:
    case -1: return kSpiritDone;
    default: return result;
    }
}

BOOL CViewCutPage::IsEmbeddedView() {
    return TestViewFlags(viewflag::kNested | viewflag::kHosted) || IsSplitPane();
}
