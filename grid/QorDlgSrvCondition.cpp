/*
 * Takes the dialog from "condition.ini" to a priced result list: a tab change fills the
 * conditions, a selected condition sends its request, the selection answer fills the rows, and a
 * quote request for those rows follows at once. OnAnswer receives what comes back, matching
 * selections and quotes by m_key and code-list pushes by m_quoteIndex. m_resultStocks mirrors the
 * rows in order, and an index found there serves as a row number, so the two must stay in step.
 * The rows' item data holds CStockInfo pointers that the dialog uses but does not free.
 */
#include "grid/QorDlgSrvCondition.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "chart/core/PushPacketApi.h"
#include "chart/core/RequestDispatchApi.h"
#include "comm/CStockInfo.h"
#include "comm/CommAnswerEntries.h"
#include "comm/FixedText.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "comm/SelectionPacket.h"
#include "comm/StockLookup.h"
#include "disk/files/NowDataEnd.h"
#include "formula/DragDataRecord.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/ValueText.h"
#include "frame/ChildFrameApi.h"
#include "frame/CommRequestApi.h"
#include "frame/PushReceivers.h"
#include "grid/CKxGridTable.h"
#include "grid/GridPaintApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/controls/TabConstants.h"
#include "platform/controls/TabStructs.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxControlApp.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/CViewCutPage.h"
#include "views/PageParts.h"

IMPLEMENT_DYNCREATE(QorDlgSrvCondition, CZelBaseDialog)

BEGIN_MESSAGE_MAP(QorDlgSrvCondition, CZelBaseDialog)
    ON_WM_SIZE()
    ON_NOTIFY(TCN_SELCHANGE, QorDlgSrvCondition::kGroupTabs, &QorDlgSrvCondition::OnTabSelChange)
    ON_NOTIFY(LVN_ITEMCHANGED, QorDlgSrvCondition::kConditionList, &QorDlgSrvCondition::OnConditionItemChanged)
    ON_COMM_CURRENT_ANSWER(&QorDlgSrvCondition::OnAnswer)
    ON_MESSAGE(kListNotify, &QorDlgSrvCondition::OnListNotify)
    ON_COMMAND(QorDlgSrvCondition::kTrendButton, &QorDlgSrvCondition::OnOpenTrend)
    ON_COMMAND(QorDlgSrvCondition::kTechButton, &QorDlgSrvCondition::OnOpenTech)
    ON_COMMAND(QorDlgSrvCondition::kDescriptionButton, &QorDlgSrvCondition::OnToggleDescription)
END_MESSAGE_MAP()

namespace {

constexpr char kConditionFile[] = "condition.ini";
// The section that describes the file, not a group.
constexpr char kAboutSection[] = "说明";
constexpr std::size_t kSelectionLengthAt = selectionpacket::kBlockLengthAt;
constexpr std::size_t kSelectionCodesAt = selectionpacket::kCodesAt;
constexpr std::uint32_t kSelectionBlockHead = selectionpacket::kBlockHead;
// The quote records: the code and head, then the body of the market.
constexpr std::size_t kQuoteRecordsAt = kPayloadAt;
constexpr std::size_t kQuoteRecordHead = sizeof(QuoteRecordHead);
constexpr int kResultColumnWidth = 60;
constexpr const char* kResultColumns[] = {"代码", "名称", "现价", "开盘", "涨幅"};
// Values are column positions and must keep the order of kResultColumns, whose titles are inserted
// from 0 upwards.
enum ResultColumn { kCodeColumn, kNameColumn, kLastColumn, kOpenColumn, kChangeColumn };
constexpr BYTE kResultListType = 2;
constexpr DWORD kFullRowSelect = 0x20;
constexpr UINT kSelectedFocused = LVIS_SELECTED | LVIS_FOCUSED;
constexpr UINT kFrameRequestFlags = 1;
constexpr int kFrameServerKind = 1;
// At once: a later page refresh would replace a waiting send.
constexpr UINT kQuoteRequestFlags = kSendAlsoOffline | kRequestSendNow;
constexpr UINT kTrendPageCommand = 29858;
constexpr int kAnyChartPage = -1;
constexpr WPARAM kDragStockCode = 0x1000;
constexpr int kTabTextLength = 128;

CString ConditionFilePath() { return GetAppPath(kPathSetting) + kConditionFile; }

// The stock's price texts: the list shows no colours, so the sign slot
// that marks a price against the previous close goes.
CString PriceText(const CStockInfo& stock, std::int32_t price) {
    // The unit is raised to at least 1 before it is handed to the formatter.
    return gridpaint::StripSign(FormatIntText(price, stock.referencePrice, std::max(GetPriceUnit(&stock.code), 1),
                                   static_cast<short>(GetStockPriceDecimals(&stock)), 0));
}

CString ChangeText(const CStockInfo& stock, std::int32_t price) {
    // Without a traded price or a previous close there is no change to compute; this also keeps a
    // zero reference from becoming the unit below.
    if (price <= 0 || stock.referencePrice == 0) return PriceText(stock, 0);
    // The previous close serves as the unit: a close of 1000 and a price of 1050 give 50 x 100 =
    // 5000 over 1000, a change of 5 percent.
    return FormatIntText((price - stock.referencePrice) * 100, 0, stock.referencePrice, 2, kValueTextPercent);
}

}  // namespace

// The id from the object table is the key of this dialog's requests; an answer carrying another
// key is ignored.
QorDlgSrvCondition::QorDlgSrvCondition()
    : CZelBaseDialog(IDD, nullptr), m_key(plat::ObjectIdTable::Instance().Add(this)) {}

QorDlgSrvCondition::~QorDlgSrvCondition() {
    // Pushes must stop reaching the object before it is gone; OnInitDialog registered it.
    UnregisterPushReceiver(this);
    plat::ObjectIdTable::Instance().Remove(m_key);
}

std::string QorDlgSrvCondition::BuildSelectionRequest(const CString& name, BYTE requestIndex, DWORD key) {
    RequestHeader header;
    header.type = kPacketBlockFile;
    header.requestIndex = requestIndex;
    header.key = key;
    header.count = selectionpacket::kUnits;
    PacketWriter request(header);
    char field[selectionpacket::kNameBytes];
    CopyFixedText(field, sizeof field, std::string_view(name));
    request.Records(selectionpacket::kNameAt, std::span<const char>(field));
    // Pads the packet to its fixed size whatever the name's length: the name field ends at 24 + 32
    // = 56, so 8 zero bytes complete the 64.
    request.Zeros(selectionpacket::kRequestSize - request.Size());
    return request.Take();
}

void QorDlgSrvCondition::SendSelectionRequest(const CString& name, DWORD key) {
    PageFrame* frame = GetActiveChildFrame();
    if (frame == nullptr) return;
    // The index is not kept: OnAnswer recognises the selection by the key alone.
    const std::string request = BuildSelectionRequest(name, NextRequestIndex(1), key);
    frame->SendCommRequest(request.data(), static_cast<int>(request.size()), kFrameRequestFlags, kFrameServerKind);
}

void QorDlgSrvCondition::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kResultList, m_results);
    DDX_Control(pDX, kConditionList, m_conditions);
    DDX_Control(pDX, kGroupTabs, m_tabs);
    DDX_Text(pDX, kDescriptionEdit, m_description);
}

BOOL QorDlgSrvCondition::OnInitDialog() {
    // The base call comes first because it runs the data exchange that attaches the list and tab
    // members used below.
    CZelBaseDialog::OnInitDialog();
    RegisterPushReceiver(this);
    m_results.SetListType(kResultListType);
    m_results.SetExtendedStyle(m_results.GetExtendedStyle() | kFullRowSelect);
    int column = 0;
    for (const char* title : kResultColumns) m_results.InsertColumn(column++, title, LVCFMT_RIGHT, kResultColumnWidth);
    std::vector<CString> groups;
    // A null section asks for the names of the sections themselves, which become the tabs.
    GetPublicData()->ReadSectionKeys(nullptr, groups, ConditionFilePath());
    int tab = 0;
    for (const CString& group : groups) {
        // The counter moves only for an inserted tab, so the skipped section leaves no gap in the
        // positions.
        if (group != kAboutSection) m_tabs.InsertItem(tab++, group);
    }
    if (tab > 0) m_tabs.SetCurSel(0);
    // SetCurSel sends no TCN_SELCHANGE, so the first group's conditions have to be loaded by hand.
    OnTabChange();
    Layout();
    return TRUE;
}

// The text of a tab is also its section name in the file, so callers use it directly as the lookup
// key. Empty when no tab is selected or the control gives no text.
CString QorDlgSrvCondition::CurrentTabText() const {
    const int tab = m_tabs.GetCurSel();
    if (tab < 0) return CString();
    // Zeroed and one byte longer than the length told to the control, so the text is terminated
    // even when it fills the buffer.
    char text[kTabTextLength + 1] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = kTabTextLength;
    return m_tabs.GetItem(tab, &item) ? CString(text) : CString();
}

void QorDlgSrvCondition::OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult) {
    (void)pNMHDR;
    OnTabChange();
    *pResult = 0;
}

void QorDlgSrvCondition::OnTabChange() {
    // Emptied before the tab is checked, so that no conditions remain when there is no current
    // tab.
    m_conditions.DeleteAllItems();
    if (m_tabs.GetCurSel() < 0) return;
    std::vector<CString> names;
    GetPublicData()->ReadSectionKeys(CurrentTabText(), names, ConditionFilePath());
    int item = 0;
    for (const CString& name : names) m_conditions.InsertItem(item++, name);
    // Selecting the first condition sends its request.
    if (item > 0) m_conditions.SetItemState(0, kSelectedFocused, kSelectedFocused);
}

void QorDlgSrvCondition::OnConditionItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // One click raises several notifications, among them one for the item that loses the
    // selection. Requiring both bits picks the newly chosen item: with selected = 2 and focused =
    // 1, a new state of 3 passes, while 0, 1 and 2 do not.
    if ((change->uNewState & kSelectedFocused) == kSelectedFocused) OnConditionChange(change->iItem);
    *pResult = 0;
}

void QorDlgSrvCondition::OnConditionChange(int item) {
    if (item < 0 || item >= m_conditions.GetItemCount() || GetParent() == nullptr) return;
    // Rows and stocks go together: a push for the previous condition that arrives before the new
    // selection then finds no row to write to.
    m_results.DeleteAllItems();
    m_resultStocks.clear();
    if (m_tabs.GetCurSel() < 0) return;
    const CString name = m_conditions.GetItemText(item, 0);
    const CString group = CurrentTabText();
    // Stands in for the description when the file has none: group "A" and condition "B" show as
    // "A-B".
    m_description = group + "-" + name;
    CString value;
    // An empty description counts as none: no request then.
    if (GetPublicData()->ReadIniString(group, name, value, ConditionFilePath()) == 0) {
        UpdateData(FALSE);
        return;
    }
    m_description = value;
    SendSelectionRequest(name, m_key);
    // Copies m_description into the edit control, which otherwise keeps the previous condition's
    // text.
    UpdateData(FALSE);
}

int QorDlgSrvCondition::OnAnswer(const PacketReader& answer) {
    switch (answer.Type()) {
    case kPacketIndexTickers: OnPushedPrices(answer); break;
    case kPacketCodeList:
        // The pushes of the subscription the quote request made; large-order
        // pushes hold trades.
        if (answer.RequestIndex() == static_cast<BYTE>(m_quoteIndex) && !IsLargeOrderPush(answer)) {
            OnQuoteAnswer(answer, true);
        }
        break;
    case kPacketBlockFile:
        if (answer.Key() == m_key) OnSelectionAnswer(answer);
        break;
    case kPacketQuotes:
        if (answer.Key() == m_key) OnQuoteAnswer(answer, false);
        break;
    default: break;
    }
    return 1;
}

void QorDlgSrvCondition::OnSelectionAnswer(const PacketReader& answer) {
    if (GetActiveChildFrame() == nullptr) return;
    m_results.DeleteAllItems();
    const std::uint32_t length = answer.Get<std::uint32_t>(kSelectionLengthAt);
    // The block length counts its own head. A length below the head would wrap around in the
    // unsigned subtraction, hence the 0; a head plus three codes gives 3, and a trailing partial
    // code is dropped by the division.
    const std::size_t count = length < kSelectionBlockHead ? 0 : (length - kSelectionBlockHead) / sizeof(StockCode);
    // The announced count is not relied on alone: the walk also stops at the first code the packet
    // does not hold in full.
    for (std::size_t i = 0; i < count && answer.Holds(kSelectionCodesAt + i * sizeof(StockCode), sizeof(StockCode)); ++i) {
        const StockCode code = answer.CodeAt(kSelectionCodesAt + i * sizeof(StockCode));
        CStockInfo* stock = FindStockByCode(&code, FALSE);
        if (stock == nullptr) continue;
        // Appending at the current count keeps the rows contiguous when unknown codes are skipped.
        const int row = m_results.GetItemCount();
        m_results.InsertItem(row, CString(std::string(code.CodeView()).c_str()));
        // The name is a fixed field that may have no terminator, so its length is bounded by the
        // field's size.
        m_results.SetItemText(row, kNameColumn, CString(stock->name, static_cast<int>(strnlen(stock->name, sizeof stock->name))).Trim());
        // RequestQuotes and SelectedStock cast this back to the stock, so item data must not be
        // given another meaning.
        m_results.SetItemData(row, reinterpret_cast<DWORD_PTR>(stock));
    }
    RequestQuotes();
}

void QorDlgSrvCondition::RequestQuotes() {
    if (m_results.GetItemCount() == 0 || GetActiveChildFrame() == nullptr) return;
    RequestList list;
    list.requestIndex = NextRequestIndex(1);
    // The index and the stocks are recorded before anything is sent, so that the answers can be
    // matched when they arrive. The quote answer is recognised by m_key, the later pushes by this
    // index.
    m_quoteIndex = list.requestIndex;
    m_resultStocks.clear();
    StockRecordList stocks;
    for (int row = 0; row < m_results.GetItemCount(); ++row) {
        auto* stock = reinterpret_cast<CStockInfo*>(m_results.GetItemData(row));
        // Read back from the rows in order, which is what makes an index in m_resultStocks a row
        // number.
        m_resultStocks.push_back(stock);
        stocks.push_back(stock);
    }
    std::string packet = CKxGridTable::BuildQuoteRequest(stocks, list.requestIndex, m_key, nullptr);
    if (packet.empty()) return;
    list.packets.push_back(std::move(packet));
    // The rows' prices are pushed while this is the latest subscription.
    list.codes = stocks;
    list.flags = kQuoteRequestFlags;
    SendRequestPackets(list);
}

// Linear search that returns the first match, so a stock listed twice would have only its first
// row updated.
int QorDlgSrvCondition::FindResultRow(const StockCode& code) const {
    for (std::size_t row = 0; row < m_resultStocks.size(); ++row) {
        if (m_resultStocks[row] != nullptr && m_resultStocks[row]->code == code) return static_cast<int>(row);
    }
    return -1;
}

void QorDlgSrvCondition::OnQuoteAnswer(const PacketReader& answer, bool pushed) {
    const int count = answer.Count();
    std::size_t at = kQuoteRecordsAt;
    // Records differ in size by market, so each start follows from the sizes before it: after
    // bodies of 80 and 120 bytes the third record lies two heads and 200 bytes past the first. The
    // head is checked first because the code in it decides the body's size.
    for (int i = 0; i < count && answer.Holds(at, kQuoteRecordHead); ++i) {
        const StockCode code = answer.CodeAt(at);
        CStockInfo* stock = FindStockByCode(&code, FALSE);
        // An unknown code has no known body size either and ends the walk just like a market
        // without one.
        const int body = stock != nullptr ? GetNowDataEnd(&stock->code) : 0;
        // A record of a market without a body ends the walk: the next
        // record's place is unknown.
        if (body == 0 || !answer.Holds(at, kQuoteRecordHead + static_cast<std::size_t>(body))) break;
        const int row = FindResultRow(code);
        if (row >= 0 && code.marketType != 0 && code.code[0] != 0) {
            const auto last = answer.Get<std::int32_t>(at + quotelayout::kLastAt);
            m_results.SetItemText(row, kLastColumn, PriceText(*stock, last));
            // Only a full quote answer sets the opening price; a push leaves that cell as it is.
            if (!pushed) m_results.SetItemText(row, kOpenColumn, PriceText(*stock, answer.Get<std::int32_t>(at + quotelayout::kOpenAt)));
            m_results.SetItemText(row, kChangeColumn, ChangeText(*stock, last));
        }
        // Reached for stocks without a row too: their records must still be stepped over.
        at += kQuoteRecordHead + static_cast<std::size_t>(body);
    }
}

void QorDlgSrvCondition::OnPushedPrices(const PacketReader& answer) {
    if (m_resultStocks.empty()) return;
    const int count = answer.Count();
    for (int i = 0; i < count; ++i) {
        // These records have one fixed size, so a code that is not listed is simply skipped and
        // the walk goes on, unlike in OnQuoteAnswer.
        const std::size_t at =
            indextickerlayout::kRecordsAt + sizeof(IndexTickerRecord) * static_cast<std::size_t>(i);
        if (!answer.Holds(at, sizeof(IndexTickerRecord))) break;
        const auto ticker = answer.Get<IndexTickerRecord>(at);
        const StockCode code = ticker.code;
        const int row = FindResultRow(code);
        if (row < 0 || code.marketType == 0 || code.code[0] == 0) continue;
        // FindResultRow passes over null entries, so a row it returns has a stock.
        const CStockInfo& stock = *m_resultStocks[static_cast<std::size_t>(row)];
        const std::int32_t last = ticker.last;
        m_results.SetItemText(row, kLastColumn, PriceText(stock, last));
        m_results.SetItemText(row, kChangeColumn, ChangeText(stock, last));
    }
}

CStockInfo* QorDlgSrvCondition::SelectedStock() const {
    const int row = m_results.GetSelectionMark();
    // The selection mark is -1 when nothing is marked, and it is checked against the count before
    // it is used as a row.
    if (row < 0 || row >= m_results.GetItemCount()) return nullptr;
    return reinterpret_cast<CStockInfo*>(m_results.GetItemData(row));
}

LRESULT QorDlgSrvCondition::OnListNotify(WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    if (wParam != kListDoubleClick) return 0;
    CStockInfo* stock = SelectedStock();
    if (stock == nullptr) return 0;
    PageFrame* page = FindOpenPageView(kAnyChartPage, TRUE);
    // Opening the page may only answer on the second asking.
    if (page == nullptr) page = FindOpenPageView(kAnyChartPage, TRUE);
    CWnd* view = page != nullptr ? page->GetActivePageView() : nullptr;
    if (view == nullptr || !::IsWindow(view->m_hWnd)) return 0;
    DragDataRecord record;
    record.SetStockCode(&stock->code);
    // The record lives on the stack; that works because SendMessage returns only after the view
    // has handled it. A posted message would outlive it.
    view->SendMessage(g_msgCompileDragData, kDragStockCode, reinterpret_cast<LPARAM>(&record));
    return 1;
}

void QorDlgSrvCondition::OpenSelected(bool trend) {
    CStockInfo* stock = SelectedStock();
    PageFrame* frame = GetActiveChildFrame();
    if (stock == nullptr || frame == nullptr) return;
    CViewCutPage* view = ViewOfPage(ActivePage(frame));
    if (view == nullptr) return;
    if (trend) {
        view->SwitchToTrendPage(stock, kTrendPageCommand, nullptr);
    } else {
        view->SwitchToTechPage(stock);
    }
}

void QorDlgSrvCondition::OnOpenTrend() { OpenSelected(true); }

void QorDlgSrvCondition::OnOpenTech() { OpenSelected(false); }

void QorDlgSrvCondition::OnToggleDescription() {
    m_descriptionMode = m_descriptionMode == 0 ? 1 : 0;
    // Layout does the switch: the description and the results share one rectangle and the mode
    // decides which is visible.
    Layout();
}

// An empty size skips the base class but still reaches Layout, which returns by itself while the
// controls have no window yet.
void QorDlgSrvCondition::OnSize(UINT nType, int cx, int cy) {
    if (cx != 0 || cy != 0) CZelBaseDialog::OnSize(nType, cx, cy);
    Layout();
}

void QorDlgSrvCondition::Layout() {
    if (!::IsWindow(m_tabs.m_hWnd)) return;
    // The close button's height and the condition list's width, as the
    // template first gave them.
    static const CSize kept = [this] {
        CRect button;
        CRect list;
        if (CWnd* close = GetDlgItem(IDCANCEL)) close->GetWindowRect(&button);
        m_conditions.GetWindowRect(&list);
        return CSize(list.Width(), button.Height());
    }();
    CRect client;
    GetClientRect(&client);
    CRect firstTab;
    m_tabs.GetItemRect(0, &firstTab);
    const int tabHeight = firstTab.Height();
    const int top = tabHeight + 8;
    // With a client of 600 x 400, a kept size of 120 x 24 and tabs 20 high, top is 28 and height
    // 400 - 24 - 20 - 16 = 340. The lists end at 368, leaving 32 for the button row.
    const int height = client.Height() - kept.cy - tabHeight - 16;
    m_tabs.MoveWindow(4, 2, client.Width() - 4, kept.cy - 3);
    m_conditions.MoveWindow(6, top, kept.cx, height);
    // In the same example the right pane runs from 130 to 594, a margin of 6 at the client's right
    // edge.
    const CRect right(kept.cx + 10, top, kept.cx + 10 + client.Width() - kept.cx - 16, top + height);
    m_results.MoveWindow(&right);
    CWnd* edit = GetDlgItem(kDescriptionEdit);
    if (edit != nullptr) {
        edit->MoveWindow(&right);
        edit->ShowWindow(m_descriptionMode != 0 ? SW_SHOW : SW_HIDE);
    }
    m_results.ShowWindow(m_descriptionMode != 0 ? SW_HIDE : SW_SHOW);
}
