/*
 * Carries out one drag-data message for a page frame in two stages. OnCompileDragData asks
 * Classify whether the frame acts, the active view takes the record or the line-drawing tool bar
 * is wanted, then calls a frame-level handler or RunCommand, which works on the active content
 * view. Several handlers look up another frame and call that frame's RunCommand directly, so its
 * Classify is not asked. The record travels by pointer through these calls, and Classify may
 * rewrite its stock code on the way.
 */
#include "frame/FrameDragData.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/FixedText.h"
#include "comm/MarketType.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "disk/info/InfoRequestApi.h"
#include "formula/CZelMainLink.h"
#include "formula/DragDataRecord.h"
#include "formula/FavoriteEntryApi.h"
#include "foundation/CPublicData.h"
#include "foundation/DataTipHost.h"
#include "foundation/PageWord.h"
#include "frame/BrokerSeatChoice.h"
#include "frame/CKxChildFrame.h"
#include "frame/CommRequestApi.h"
#include "frame/FrameServices.h"
#include "frame/InfoMenuCommands.h"
#include "frame/KeyboardSpiritText.h"
#include "frame/NamedDialogApi.h"
#include "frame/PageLookupApi.h"
#include "frame/PageViewCommands.h"
#include "frame/SystemCommandIds.h"
#include "frame/TreeIniApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ShellApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxControlApp.h"
#include "shell/CKxDocManager.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/CPageRegistry.h"
#include "shell/PageEntry.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"

namespace {

constexpr int kDragStock = 0x1000;
constexpr int kDragFormula = 0x1002;
constexpr int kDragChartFormula = 0x1003;
constexpr int kDragChartFormulaAdd = 0x1004;
constexpr int kDragBlock = 0x1005;
constexpr int kDragPageName = 0x1008;
constexpr int kDragAddress = 0x1009;
constexpr int kDragFavourite = 0x1006;
// The typed number of the exchange's special information, and where it is
// looked up.
constexpr int kSpecialInfoNumber = 15;
constexpr char kSpecialInfoKeyFormat[] = "%s特色资讯路径";
constexpr char kSpecialInfoTreeFile[] = "InfoTree.ini";
constexpr int kDragViewTip = FrameDragData::kViewTipCode;
// Block pages of a block in use and of another block.
constexpr std::uint32_t kUserBlockFlags = 0x8300;
constexpr std::uint32_t kOtherBlockFlags = 0x8200;
constexpr int kDragBrokers = 0x100D;
constexpr int kDragIndexStock = 0x1010;
constexpr int kDragPageRecord = 0x1011;
constexpr int kDragPeriod = 0x1012;
constexpr int kDragIntroduction = 0x1013;

// The line-drawing tool bar, which its quick code asks for.
constexpr int kLineToolBarPage = syscmd::kLineToolBar;
constexpr WORD kBlockQuoteMarket = 0x1400;
// The multi-chart page's options (only it keeps any).
constexpr DWORD kMultiChartOptions = 0xE00;
// A record of this kind names a link for the desktop; of kind 3 nothing
// the information page shows; of kind 5 an address shown without the bar.
constexpr int kDesktopLinkKind = 2;
constexpr int kNoAddressKind = 3;
constexpr int kBareAddressKind = 5;

// Key data of a key the keyboard spirit hands on.
constexpr LPARAM kSpiritKeyData = 0x1000;
// The view message that a stock was dropped, with Ctrl's stock record.
constexpr UINT kDropStockMessage = 0x465;
constexpr WPARAM kDropStockCode = 0x20000;

// Analysis commands the periods switch to.
constexpr UINT kMultiPeriodCommand = 29852;
constexpr char kMultiPeriodSection[] = "多日线天数";
constexpr char kMultiPeriodKind[] = "多周期类型";
// Indexed by MultiPeriodKind, so the order must stay days, minutes, seconds.
constexpr const char* kMultiPeriodKeys[] = {"多日线天数", "多分钟", "多秒钟"};

// What a view is sent with the drop message: the key, the view, the stock.
struct DroppedStock {
    int kind;
    CWnd* view;
    CStockInfo* stock;
};

CString NameOf(const DragDataRecord& record) {
    // The name field has a fixed width, so the read is bounded by kNameLength and does not depend
    // on a terminating null.
    return CString(FixedTextView(record.name, DragDataRecord::kNameLength));
}

// GetKeyState sets the highest bit of its short result while the key is down, which makes the
// value negative.
bool IsHeld(int key) { return GetKeyState(key) < 0; }

PageViewCommands* DragPageViewOf(CWnd* view) { return dynamic_cast<PageViewCommands*>(view); }

bool IsLiveWindowOfRole(const CWnd* window, ClassRole role) { return CKxChildFrame::IsLiveWindowOfRole(window, role); }

CKxChildFrame* ChildFrameOf(PageFrame* page) {
    // A missing page and a page whose frame is of another class both give null, so callers need
    // one test for "no frame to hand the record to".
    return page != nullptr ? dynamic_cast<CKxChildFrame*>(page->GetFrameWnd()) : nullptr;
}

// A period command by its unit letter and number; 0 for a number the
// unit has no command for (a multi-period). The tick chart is ",M0".
UINT PeriodCommand(char unit, int number) {
    struct PeriodEntry {
        char unit;
        int number;
        UINT command;
    };
    // Unit and number must both match: 'D' with 7 gives 29850 and 'M' with 60 gives 29848, while
    // 'M' with 10 matches no row and gives 0. 'S' has no row, so seconds are always a
    // multi-period.
    static constexpr PeriodEntry kPeriods[] = {
        {'D', 1, 29849},  {'D', 7, 29850},  {'D', 30, 29851}, {'M', 0, 30038},  {'M', 1, 29844},
        {'M', 5, 29845}, {'M', 15, 29846}, {'M', 30, 29847}, {'M', 60, 29848},
    };
    for (const PeriodEntry& entry : kPeriods) {
        if (entry.unit == unit && entry.number == number) return entry.command;
    }
    return 0;
}

// The multi-period's kind (0 days, 1 minutes, 2 seconds), -1 for none.
int MultiPeriodKind(char unit) {
    switch (unit) {
    case 'D': return 0;
    case 'M': return 1;
    case 'S': return 2;
    default: return -1;
    }
}

}  // namespace

LRESULT FrameDragData::OnCompileDragData(WPARAM wParam, LPARAM lParam) {
    const int code = static_cast<int>(wParam);
    auto* record = reinterpret_cast<DragDataRecord*>(lParam);
    const int taken = Classify(code, record);
    // Tested first because the tool bar's value is neither 0 nor 1: left to the switch, a 0x1000
    // record would be opened as a stock.
    if (taken == kLineToolBarPage) {
        m_frame.SendMessage(WM_COMMAND, syscmd::kLineToolBar, 0);
        return 0;
    }
    // A period and an introduction stay with the frame even when Classify gives 0, because
    // RunCommand has no case for them and would drop them.
    if (taken == 0 && code != kDragPeriod && code != kDragIntroduction) return RunCommand(code, lParam);
    switch (code) {
    case kDragStock: return record != nullptr ? OpenDraggedStock(*record) : 0;
    case kDragChartFormula:
    case kDragChartFormulaAdd: return GiveChartFormula(code, lParam);
    case kDragBlock: return GiveReportBlock(lParam);
    case kDragPageName:
        if (record != nullptr) OpenDraggedPage(NameOf(*record));
        return 0;
    case kDragAddress:
    case kDragIntroduction:
        if (record != nullptr) OpenDraggedAddress(code, *record);
        return 0;
    case kDragPageRecord:
        if (record != nullptr) OpenDraggedPageRecord(record->page);
        return 0;
    case kDragPeriod:
        if (record != nullptr) SwitchToDraggedPeriod(NameOf(*record));
        return 0;
    // Reached by codes that Classify answers with 1 but that have no step of their own here, such
    // as 0x1002, which RunCommand then offers to the views.
    default: return RunCommand(code, lParam);
    }
}

// The order of the tests matters. Codes whose parameter is plain text or a TipTexts return before
// NameOf runs, since reading their pointer as a DragDataRecord would read foreign memory. The null
// test also comes before the first use of the record.
int FrameDragData::Classify(int code, DragDataRecord* record) {
    if (code == kDragPageName || code == kDragAddress || code == kDragPageRecord) return 1;
    // These carry no drag record: a name, a tip, a broker seat.
    if (code == kDragFavourite || code == kDragViewTip || code == kDragBrokers) return 0;
    if (record == nullptr || code == kDragFormula || code == kDragChartFormula || code == kDragChartFormulaAdd) return 1;
    const int pageType = PageTypeOfQuickCode(NameOf(*record), code);
    if (pageType == kLineToolBarPage) return kLineToolBarPage;
    CWnd* view = m_frame.GetActiveContentView();
    if (view == nullptr) return 1;
    PageViewCommands* page = DragPageViewOf(view);
    if (pageType == kPageTypeDetail || pageType == kPageTypeInfo || pageType == kQuickCodePageBefore) {
        // The view's current stock overwrites the code in the caller's own record, so RunCommand
        // later works with that stock. Without a page interface or a current stock the record
        // keeps the code it came with; the answer is 0 either way.
        if (CStockInfo* stock = page != nullptr ? page->GetCurrentStockInfo() : nullptr) record->stockCode = stock->code;
        return 0;
    }
    if (IsLiveWindowOfRole(view, ClassRole::kCompareView)) return 0;
    // Past this test the view is a page view other than a menu page; for anything else the frame
    // does the work.
    if (IsLiveWindowOfRole(view, ClassRole::kMenuPageView) || !IsLiveWindowOfRole(view, ClassRole::kPageView)) return 1;
    if (page != nullptr && page->HasChartPageOption(kMultiChartOptions)) return 0;
    if (IsLiveWindowOfRole(view, ClassRole::kDetailView) || IsLiveWindowOfRole(view, ClassRole::kInfoView) ||
        IsLiveWindowOfRole(view, ClassRole::kFinanceGraphView)) {
        return 0;
    }
    const bool report = IsLiveWindowOfRole(view, ClassRole::kReportView);
    if ((pageType == kQuickCodeRankingReport && report) || IsLiveWindowOfRole(view, ClassRole::kTabManagerView)) return 0;
    // From here on only a split pane can still take the record; a page that fills its frame leaves
    // the stock to the frame.
    if (page == nullptr || !page->IsChartSplitPane()) return 1;
    // The mask drops the lowest four bits, so the types 0x1400 to 0x140F all count as this market.
    const bool blockQuote = (record->stockCode.marketType & 0xFFF0) == kBlockQuoteMarket;
    if (report) {
        if (pageType == kPageTypeReport || blockQuote) return 0;
        // A report alone on its split page is the page's report: the stock
        // picked there opens on its own page rather than moving a row.
        return pageType == kPageTypeQuote && page->SharesPageWithViews() ? 0 : 1;
    }
    // The reverse of the report branch: what a report pane takes itself, a pane of another kind
    // leaves to the frame.
    if (pageType == kPageTypeReport || blockQuote) return 1;
    // The pane takes the stock when the frame uses its push view list or when the stock is no
    // index. An index in a frame without that list gives 1.
    return m_frame.UsesPushViewList() || !IsIndexCodeType(record->stockCode.marketType) ? 0 : 1;
}

LRESULT FrameDragData::OpenDraggedStock(const DragDataRecord& record) {
    // Remembered before any hand-over, because the Enter a view gets later carries out the
    // remembered choice.
    RememberDragRecord(record);
    const LPARAM data = reinterpret_cast<LPARAM>(&record);
    // A name such as "05" gives 5 and stays with this frame's active view, as does any stock while
    // Ctrl is down. Text without a leading number gives 0 and goes on to the search for a page.
    if (std::atoi(NameOf(record)) > 0 || IsHeld(VK_CONTROL)) return RunCommand(kDragStock, data);
    // The lookup gets a copy, so the caller's const record cannot change.
    StockCode code = record.stockCode;
    CStockInfo* stock = FindStockOrCurrent(&code, FALSE);
    if (stock != nullptr) {
        CKxChildFrame* shown = ChildFrameOf(GetFrameServices().openStockInPage(stock));
        // The other frame gets the record through its own RunCommand, so the stock lands in that
        // frame's active view and not in this one's.
        if (shown != nullptr && shown != &m_frame) return shown->DragData().RunCommand(kDragStock, data);
        if (shown == &m_frame) return RunCommand(kDragStock, data);
    }
    // Reached when no frame came back for the stock. One of the 0x1400 market ends here with 0;
    // any other falls back to this frame's active view.
    if ((record.stockCode.marketType & 0xFFF0) == kBlockQuoteMarket) return 0;
    return RunCommand(kDragStock, data);
}

LRESULT FrameDragData::GiveChartFormula(int code, LPARAM record) {
    CWnd* view = m_frame.GetActivePageView();
    PageViewCommands* page = DragPageViewOf(view);
    const int kind = page != nullptr ? page->GetPageKind() : 0;
    // The chart pages that take a formula for their chart.
    if (kind == viewkind::kTrend || kind == viewkind::kStockKLine || kind == viewkind::kIndexKLine) {
        // The code goes along unchanged, so the view can tell 0x1003 from 0x1004.
        view->SendMessage(g_msgCompileDragData, static_cast<WPARAM>(code), record);
        return 0;
    }
    // RunCommand has no case for these two codes and returns 0, so on other kinds of page the
    // formula has no effect.
    return RunCommand(code, record);
}

LRESULT FrameDragData::GiveReportBlock(LPARAM record) {
    CKxChildFrame* report = ChildFrameOf(FindOpenPageView(kPageTypeReport, TRUE, &GetSharedDragData()));
    // Without a report frame the block goes to this frame's own active view.
    if (report == nullptr) return RunCommand(kDragBlock, record);
    return report->DragData().RunCommand(kDragBlock, record);
}

// A page the registry does not know, or that cannot be opened, changes
// nothing.
void FrameDragData::OpenDraggedPage(const CString& name) {
    PageEntry entry;
    if (GetPageRegistry()->ReadEntry(name, &entry) == 0) return;
    m_frame.OpenPageOfEntry(entry, TRUE);
}

void FrameDragData::OpenDraggedAddress(int code, const DragDataRecord& record) {
    const CString name = NameOf(record);
    // Handled before the browser page is asked for, so a desktop link goes to the shell and does
    // not touch the program's pages.
    if (record.type == kDesktopLinkKind) {
        CWnd* main = AfxGetMainWnd();
        ShellExecute(main != nullptr ? main->m_hWnd : HWND(), "open", name, nullptr, nullptr, SW_SHOWNORMAL);
        return;
    }
    // The page is asked for before the kind is tested, so a record of kind 3 still makes this call
    // and only its address is left out.
    PageFrame* page = FindOpenPageView(kPageTypeBrowser, TRUE);
    if (page == nullptr || record.type == kNoAddressKind) return;
    // GW_CHILD gives the frame's child at the top of the Z order, which is taken as the view.
    CWnd* view = page->GetFrameWnd()->GetWindow(GW_CHILD);
    // A 0x1009 record of kind 1 gives 1; kind 5, or a 0x1013 record of whatever kind, gives 0.
    const int barMode = record.type == kBareAddressKind || code == kDragIntroduction ? 0 : 1;
    GetFrameServices().showInfoAddress(view, name, barMode);
}

void FrameDragData::OpenDraggedPageRecord(const ViewParamBlock& record) {
    const int pageType = PageTypeOfPageInfo(&record);
    PageViewCommands* page = DragPageViewOf(m_frame.GetActivePageView());
    if (pageType == -1 || page == nullptr) return;
    if (pageType == kPageTypeMulti) {
        page->OpenMultiStockRecord(record);
    } else {
        page->OpenPageRecord(record);
    }
}

// ",D7", ",M15", ",S30", ",M0": the unit and the number; a number the
// unit has no command for is a multi-period of that length, a number
// below 1 none; a text that is no number nothing.
void FrameDragData::SwitchToDraggedPeriod(const CString& period) {
    // The active frame switches its period, which need not be the frame this object serves.
    PageFrame* active = GetActiveChildFrame();
    CWnd* frame = active != nullptr ? active->GetFrameWnd() : nullptr;
    if (frame == nullptr) return;
    // Sent before the text is checked, so a malformed period still asks for the analysis page.
    // SendMessage returns only after the command was handled, so the period command below comes
    // after the switch.
    frame->SendMessage(WM_COMMAND, syscmd::kTechnicalPage, 0);
    // Comma, unit and at least one more character make three, so digits is not empty when its
    // first character is read below.
    if (period.GetLength() < 3 || period[0] != ',') return;
    const char unit = period[1];
    const int kind = MultiPeriodKind(unit);
    const std::string digits = period.Mid(2).str();
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars stops without an error at the first character that is no digit, so the end has to
    // be compared: "15x" would otherwise pass as 15. It accepts a minus sign, which is refused
    // here by hand, while a leading plus sign or space and a number too large for an int already
    // come back as errors.
    if (kind < 0 || digits[0] == '-' || error != std::errc() || end != digits.data() + digits.size()) return;
    // ",D7" finds 29850 and ends here. ",M10" finds nothing and goes on as a multi-period of kind
    // 1 and length 10; ",D0" finds nothing either and stops at the test for numbers below 1.
    if (const UINT command = PeriodCommand(unit, number)) {
        frame->SendMessage(WM_COMMAND, command, 0);
        return;
    }
    if (number < 1) return;
    if (CWinApp* app = AfxGetApp()) {
        // Kind and length are stored before the command goes out, since values written afterwards
        // would come too late for a handler that reads them.
        app->WriteProfileInt(kMultiPeriodSection, kMultiPeriodKind, kind);
        app->WriteProfileInt(kMultiPeriodSection, kMultiPeriodKeys[kind], number);
    }
    // The asking flag is static and so shared by all frames. It is off only while this one command
    // runs and then gets its former value back, which may already have been false.
    const bool asking = CKxChildFrame::IsAskingMultiPeriod();
    CKxChildFrame::SetAskMultiPeriod(false);
    frame->SendMessage(WM_COMMAND, kMultiPeriodCommand, 0);
    CKxChildFrame::SetAskMultiPeriod(asking);
}

int FrameDragData::RunCommand(int code, LPARAM record) {
    CWnd* active = m_frame.GetActiveContentView();
    // This test covers every code, even those whose handler does not use the view: without an
    // active view no tip is shown either.
    if (active == nullptr || IsLiveWindowOfRole(active, ClassRole::kTabManagerView)) return 0;
    // The cast alone reads nothing. Only the cases that expect a drag record use this pointer; the
    // favourite, broker and tip cases read the same parameter as text or as TipTexts.
    auto* drag = reinterpret_cast<DragDataRecord*>(record);
    switch (code) {
    case kDragStock: return drag != nullptr ? GiveViewStock(active, *drag) : 0;
    case kDragFormula: return OfferFormula(active, record);
    case kDragBlock: return drag != nullptr ? OpenBlockPage(active, NameOf(*drag)) : 0;
    case kDragIndexStock: return OpenIndexStock(drag);
    case kDragFavourite: return ShowFavourite(active, reinterpret_cast<const char*>(record));
    case kDragBrokers: return ShowBrokerSeat(reinterpret_cast<const char*>(record));
    case kDragViewTip: return ShowViewTip(reinterpret_cast<const TipTexts*>(record));
    default: return 0;
    }
}

int FrameDragData::ShowViewTip(const TipTexts* tip) {
    if (tip == nullptr || tip->text == nullptr || *tip->text == '\0') return 0;
    POINT pointer{};
    GetCursorPos(&pointer);
    ShowDialogTip(pointer, tip->title != nullptr ? tip->title : "", tip->text, 0);
    return 0;
}

void FrameDragData::RequestSpecialInfo(CWnd* active) {
    PageViewCommands* page = DragPageViewOf(active);
    const CStockInfo* stock = page != nullptr ? page->GetCurrentStockInfo() : nullptr;
    if (stock == nullptr) return;
    const WORD market = stock->code.marketType;
    // The top four bits must be 1; the next four then choose the name. 0x1101 gives "上证信息", 0x1201
    // gives "深证信息", and 0x2101 gives no name, which skips the tree lookup and leaves a default
    // item for the request.
    const char* name = (market & 0xF000) != 0x1000 ? "" : (market & 0x0F00) == 0x0100 ? "上证信息" : "深证信息";
    const TreeIniItem item = *name != '\0' ? FindTreeIniItem(kSpecialInfoTreeFile, -1, name) : TreeIniItem();
    int length = 0;
    // Window handles have 32 significant bits, so the narrowing to a DWORD loses nothing.
    const auto frame = static_cast<DWORD>(m_frame.m_hWnd.value);
    const std::string request = BuildInfoRequest(&stock->code, NextRequestIndex(1), &length, kPacketInfoIndex,
                                                 kSpecialInfoKeyFormat, frame, nullptr, item.section, item.key,
                                                 kSpecialInfoTreeFile);
    if (!request.empty() && length > 0) SendRequest(request.data(), length, 1, 0);
}

int FrameDragData::ShowFavourite(CWnd* active, const char* name) {
    PageViewCommands* page = IsLiveWindowOfRole(active, ClassRole::kPageView) ? DragPageViewOf(active) : nullptr;
    std::vector<FavoriteGroup> groups;
    // A negative answer leaves the chart as it is, while an empty list of groups is still passed
    // to the page.
    if (page != nullptr && name != nullptr && ReadFavoriteGroups(name, groups) >= 0) page->ShowFavouriteGroups(groups);
    return 1;
}

int FrameDragData::ShowBrokerSeat(const char* seat) {
    // The window is asked for before the seat is tested, so a null seat still makes this call and
    // then gives -1.
    auto* choice = dynamic_cast<BrokerSeatChoice*>(ShowNamedSingleton(ClassRole::kBrokerList, &m_frame));
    if (choice == nullptr || seat == nullptr) return -1;
    return choice->SelectSeat(seat, TRUE) != 0 ? 1 : -1;
}

int FrameDragData::OfferFormula(CWnd* active, LPARAM record) {
    if (!IsLiveWindowOfRole(active, ClassRole::kPageView) || m_frame.PageViews().empty()) return 0;
    // A copy of the list, because a view may open or close windows while it handles the message,
    // which would change the frame's own list under the loop.
    const std::vector<HWND> views = m_frame.PageViews();
    for (HWND view : views) {
        // The active view is skipped here because it is asked last, after all others have
        // declined. IsWindow drops handles whose windows have gone since the copy was made.
        if (view == active->m_hWnd || !::IsWindow(view)) continue;
        if (::SendMessage(view, g_msgCompileDragData, kDragFormula, record) != 0) return 1;
    }
    return active->SendMessage(g_msgCompileDragData, kDragFormula, record) != 0 ? 1 : 0;
}

int FrameDragData::OpenBlockPage(CWnd* active, const CString& name) {
    PageViewCommands* page = IsLiveWindowOfRole(active, ClassRole::kPageView) ? DragPageViewOf(active) : nullptr;
    if (page == nullptr) return 1;
    ViewParamBlock record;
    record.SetText(name);
    record.pageWord = pageword::kQuoteTable;
    // The two values differ only in the bit 0x0100, which is set when the block's name is in use.
    record.secondWord = GetPublicData()->IsBlockNameUsed(name) ? kUserBlockFlags : kOtherBlockFlags;
    page->OpenPageRecord(record);
    return 1;
}

// The codes 71 to 76 run the named information items. Else the view
// takes the stock into its page record and gets the Enter of the
// keyboard spirit, which carries the remembered choice out (with Ctrl: the
// stock dropped on it); an information view takes its keys by the text.
int FrameDragData::GiveViewStock(CWnd* active, const DragDataRecord& record) {
    RememberDragRecord(record);
    const CString text = NameOf(record);
    const int number = std::atoi(text);
    // The sign is turned, so the name "-71" runs item 71, while a plain "71" does not match and
    // goes on as a stock's text.
    if (-number >= InfoMenuCommands::kFirstNamedItem && -number <= InfoMenuCommands::kLastNamedItem) {
        m_frame.InfoMenu().Run(-number);
        return 1;
    }
    if (number == kSpecialInfoNumber) {
        RequestSpecialInfo(active);
        return 1;
    }
    // Only the texts in SendInfoViewKey's table end here; with other texts an information view
    // goes on to the stock path below.
    if (IsLiveWindowOfRole(active, ClassRole::kInfoView) && SendInfoViewKey(active, text)) return 1;
    PageViewCommands* page = DragPageViewOf(active);
    const ViewParamBlock* current = page != nullptr ? page->GetChartPageRecord() : nullptr;
    const int frameHandle = static_cast<int>(m_frame.m_hWnd.value);
    // Past this line page is not null either, since current can only have come from it.
    if (current == nullptr) return frameHandle;
    if (IsHeld(VK_CONTROL)) {
        // The view's record is reached through a const pointer, so a copy gets the new stock code
        // and is set as a whole, which keeps the other fields.
        ViewParamBlock copy = *current;
        copy.stockCode = record.stockCode;
        page->SetChartPageRecord(copy);
        // This lives on the stack, so the view may use the pointer only until SendMessage returns.
        DroppedStock dropped{VK_RETURN, active, FindStockOrCurrent(nullptr, TRUE)};
        active->SendMessage(kDropStockMessage, kDropStockCode, reinterpret_cast<LPARAM>(&dropped));
        return 0;
    }
    StockCode code = record.stockCode;
    CStockInfo* stock = FindStockOrCurrent(&code, FALSE);
    // The code itself as the answer means the view did not take the stock; any other answer ends
    // the work here.
    if (stock != nullptr && page->OnSpiritStock(kDragStock, stock) != kDragStock) return frameHandle;
    // A stock the view does not take opens on its own market's page; with
    // no other page for it the view takes it after all.
    CKxChildFrame* shown = stock != nullptr ? ChildFrameOf(GetFrameServices().openStockInPage(stock)) : nullptr;
    // This frame itself, or no frame at all, must fall through to TakeSpiritStock. Calling
    // RunCommand on this frame again would lead back to this point and could repeat without end.
    if (shown != nullptr && shown != &m_frame) {
        shown->DragData().RunCommand(kDragStock, reinterpret_cast<LPARAM>(&record));
        return frameHandle;
    }
    page->TakeSpiritStock(record.stockCode);
    return frameHandle;
}

bool FrameDragData::SendInfoViewKey(CWnd* view, const CString& text) {
    struct InfoKey {
        const char* text;
        WPARAM key;
        LPARAM data;
    };
    static constexpr InfoKey kInfoKeys[] = {
        {"", VK_RETURN, kSpiritKeyData}, {"03", VK_F3, 0}, {"04", VK_F4, 0}, {"05", VK_F5, 0}};
    for (const InfoKey& entry : kInfoKeys) {
        // Compared as text and not as a number: "03" sends F3, while "3" matches no row and
        // returns false.
        if (text != entry.text) continue;
        view->SendMessage(WM_KEYDOWN, entry.key, entry.data);
        return true;
    }
    return false;
}

// An index opens on the page its (empty) quick code asks for, which takes
// the record; any other stock goes the way of a picked stock.
int FrameDragData::OpenIndexStock(DragDataRecord* record) {
    if (record == nullptr || record->IsEmpty() || record->HasName()) return -1;
    if (!IsIndexCodeType(record->stockCode.marketType)) {
        // Goes through the whole message path, Classify included, as if 0x1000 had arrived. Its
        // result is dropped and -1 returned.
        OnCompileDragData(kDragStock, reinterpret_cast<LPARAM>(record));
        return -1;
    }
    CKxChildFrame* page = ChildFrameOf(FindOpenPageView(PageTypeOfQuickCode(CString(), kDragStock), TRUE));
    // RunCommand is called on the found frame directly, so the stock page search of
    // OpenDraggedStock is passed over and the index goes to that frame's active view.
    return page != nullptr ? page->DragData().RunCommand(kDragStock, reinterpret_cast<LPARAM>(record)) : 0;
}
