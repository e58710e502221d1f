/*
 * Keeps a modal calculator in step with a TradeBook: the entry fields are read by UpdateData,
 * booked through BookTrade, and the list, the capital and the totals are drawn again from the
 * book. Prices come later than the request: SendQuoteRequest sends the codes, and OnAnswer puts
 * the quotes into the book and refreshes the rows concerned. Two index rules hold this together:
 * an entry number of the stock box is a position in m_offered, and a row number of the list is a
 * position in m_book.records. Code that changes one side must change the other with it.
 */
#include "tools/calculators/CDlgFloatProfitCalc.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "comm/CStockInfo.h"
#include "comm/CommAnswerEntries.h"
#include "frame/DialogKindApi.h"
#include "platform/controls/ButtonConstants.h"
#include "comm/StockLookup.h"
#include "formula/DragDataRecord.h"
#include "frame/CommRequestApi.h"
#include "frame/KeyboardSpiritApi.h"
#include "frame/PushReceivers.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CDataExchange.h"
#include "platform/afx/CFileDialog.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/InputApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "tools/calculators/CTaxDlg.h"

IMPLEMENT_DYNCREATE(CDlgFloatProfitCalc, CZelBaseDialog)
REGISTER_DIALOG_KIND(CDlgFloatProfitCalc, {.id = 30059});

namespace {

constexpr int kLoadButton = 1000;
constexpr int kSaveButton = 1001;
constexpr int kSaveAsButton = 1002;
constexpr int kAmountEdit = 1003;
constexpr int kAppendButton = 1004;
constexpr int kCalculateButton = 1012;
constexpr int kTakeBackButton = 1017;
constexpr int kClearButton = 1018;
constexpr int kStockCombo = 1020;
constexpr int kPriceEdit = 1027;
constexpr int kBuyRadio = 1028;
constexpr int kTotalText = 1031;
constexpr int kRemainingText = 1032;
constexpr int kTaxText = 1033;
constexpr int kQuantityEdit = 1034;
constexpr int kResultText = 1036;
constexpr int kSpiritButton = 10003;
constexpr int kAddButton = 10009;
constexpr int kQuitButton = 10081;
constexpr int kTradeList = 10158;
constexpr int kTaxButton = 10349;
// Enter clicks these when they have the focus.
constexpr int kEnterButtons[] = {1000, 1001, 1002, 1004, 1012, 1017, 1018, 10003, 10009, 10081, 10349};
// Nine digits give at most 999999999, which still fits an int, so the atoi in OnAppendCapital
// cannot overflow.
constexpr int kAmountChars = 9;

struct TradeColumn {
    const char* title;
    int width;
};
// WriteRow fills the columns by position, so a change of order here needs the same change there.
// The first "数量" belongs to the buys and the second to the sells.
constexpr TradeColumn kTradeColumns[] = {{"代码", 60}, {"名称", 60},  {"买入价", 60}, {"数量", 60},    {"卖出价", 60},
                                         {"数量", 60}, {"时间", 80}, {"盈亏", 60},   {"浮动盈亏", 60}};

constexpr char kCaption[] = "浮动盈亏计算器";
constexpr char kTaxSection[] = "浮动盈亏计算器";
constexpr char kTaxKey[] = "税率";
constexpr char kDefaultTax[] = "10";
constexpr char kFileFilter[] = "计算历史文件 (*.ykh)|*.ykh||";
constexpr char kFileExtension[] = "ykh";
constexpr char kNoStockText[] = "请选择证券代码！";
constexpr char kNoPriceText[] = "请输入价格！";
constexpr char kNoQuantityText[] = "请输入数字！";
constexpr char kNoTradeDataText[] = "不存在交易数据！";
constexpr char kBuysShortText[] = "请正确填写交易数据，买入数量不足卖出！";
constexpr char kOpenFailedText[] = "打开文档有误!";
constexpr char kSaveFailedText[] = "保存文档有误!";

CString Formatted(const char* format, double value) {
    CString text;
    text.Format(format, value);
    return text;
}

CString Whole(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

// The code comes first, then a space and the name. OnStockChange shows this same text in the
// caption.
CString EntryText(const CStockInfo& stock) {
    return stock.code.GetCode() + " " + CString(stock.NameView());
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgFloatProfitCalc, CZelBaseDialog)
    ON_WM_DESTROY()
    ON_COMM_ANSWER(&CDlgFloatProfitCalc::OnAnswer)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDlgFloatProfitCalc::OnCompileDragData)
    ON_CONTROL(BN_CLICKED, kAddButton, &CDlgFloatProfitCalc::OnAdd)
    ON_CONTROL(BN_CLICKED, kTakeBackButton, &CDlgFloatProfitCalc::OnTakeBack)
    ON_CONTROL(BN_CLICKED, kCalculateButton, &CDlgFloatProfitCalc::OnCalculate)
    ON_CONTROL(BN_CLICKED, kAppendButton, &CDlgFloatProfitCalc::OnAppendCapital)
    ON_CONTROL(BN_CLICKED, kTaxButton, &CDlgFloatProfitCalc::OnTaxRate)
    ON_CONTROL(BN_CLICKED, kClearButton, &CDlgFloatProfitCalc::OnClear)
    ON_CONTROL(BN_CLICKED, kSaveButton, &CDlgFloatProfitCalc::OnSave)
    ON_CONTROL(BN_CLICKED, kSaveAsButton, &CDlgFloatProfitCalc::OnSaveAs)
    ON_CONTROL(BN_CLICKED, kLoadButton, &CDlgFloatProfitCalc::OnLoad)
    ON_CONTROL(BN_CLICKED, kQuitButton, &CDlgFloatProfitCalc::OnQuit)
    ON_CONTROL(BN_CLICKED, kSpiritButton, &CDlgFloatProfitCalc::OnSpirit)
    ON_CONTROL(CBN_SELCHANGE, kStockCombo, &CDlgFloatProfitCalc::OnStockChange)
    ON_NOTIFY(LVN_ITEMCHANGED, kTradeList, &CDlgFloatProfitCalc::OnRowChanged)
END_MESSAGE_MAP()

CDlgFloatProfitCalc::CDlgFloatProfitCalc() : CZelBaseDialog(IDD, nullptr) {}

BOOL CDlgFloatProfitCalc::OnInitDialog() {
    // The base call comes first because its data exchange binds m_list and m_stocks to their
    // controls, and the column setup below needs the bound list.
    CZelBaseDialog::OnInitDialog();
    if (CWinApp* app = AfxGetApp()) {
        CString tax = app->GetProfileString(kTaxSection, kTaxKey, "");
        // On a first run there is no stored rate, so the default is written back and used at once.
        if (tax.IsEmpty()) {
            tax = kDefaultTax;
            app->WriteProfileString(kTaxSection, kTaxKey, tax);
        }
        m_book.taxRate = static_cast<float>(std::atof(tax.GetString()));
    }
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    int column = 0;
    for (const TradeColumn& title : kTradeColumns) m_list.InsertColumn(column++, title.title, LVCFMT_LEFT, title.width);
    if (CWnd* amount = GetDlgItem(kAmountEdit)) amount->SendMessage(EM_LIMITTEXT, kAmountChars, 0);
    // From here on answers can reach OnAnswer, so the list already has its columns. OnDestroy
    // undoes the registration.
    RegisterPushReceiver(this);
    ShowValues();
    return TRUE;
}

void CDlgFloatProfitCalc::OnDestroy() {
    // Taken off the receivers before the window goes, so that no late answer is handed to a dialog
    // whose controls no longer exist.
    UnregisterPushReceiver(this);
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString(kTaxSection, kTaxKey, Formatted("%f", m_book.taxRate));
    CZelBaseDialog::OnDestroy();
}

void CDlgFloatProfitCalc::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kStockCombo, m_stocks);
    DDX_Control(pDX, kTradeList, m_list);
    DDX_Text(pDX, kPriceEdit, m_price);
    DDX_Text(pDX, kQuantityEdit, m_quantity);
    // The first button of the group gives 0, which BookTrade takes as a buy; the next one gives 1,
    // a sell.
    DDX_Radio(pDX, kBuyRadio, m_side);
    DDX_Text(pDX, kAmountEdit, m_amount);
    DDV_MaxChars(pDX, m_amount, kAmountChars);
}

// Works in two ways. With recompute, one existing record is worked out again and its single row
// rewritten, and the stock, price and quantity checks are skipped. Otherwise the entry fields form
// a lot that goes to the book. Both ways first read the fields, so a number that cannot be read
// ends the call with false before the book is touched.
bool CDlgFloatProfitCalc::BookTrade(bool add, bool recompute, int index) {
    if (!UpdateData(TRUE)) return false;
    if (recompute) {
        if (index < 0 || index >= static_cast<int>(m_book.records.size())) return false;
        m_book.Recompute(index);
        const TradeRecord& record = m_book.records[static_cast<std::size_t>(index)];
        SendQuoteRequest({record.stock});
        WriteRow(index, record);
        ShowValues();
        return true;
    }
    const int entry = m_stocks.GetCurSel();
    // The first missing entry decides the message, in the order stock, price, quantity. With a
    // stock selected and both price and quantity 0, just the price is asked for.
    const char* refusal = entry < 0 ? kNoStockText : m_price <= 0 ? kNoPriceText : m_quantity <= 0 ? kNoQuantityText
                                                                                                    : nullptr;
    if (refusal != nullptr) {
        AfxMessageBox(refusal);
        return false;
    }
    CString entryText;
    m_stocks.GetLBText(entry, entryText);
    // Relies on the box keeping its entries in the order they were added. A sorting box would pair
    // an entry with the wrong code.
    const StockCode code = m_offered[static_cast<std::size_t>(entry)];
    const CStockInfo* stock = FindStockByCode(&code, FALSE);
    TradeStock trade{code, code.GetCode(), stock != nullptr ? CString(stock->NameView()) : CString()};
    const BookOutcome outcome =
        m_book.Book(trade, m_side == 0 ? TradeSide::Buy : TradeSide::Sell, add, TradeLot{m_price, m_quantity});
    if (outcome == BookOutcome::NoTradeData) AfxMessageBox(kNoTradeDataText);
    if (outcome == BookOutcome::BuysShort) AfxMessageBox(kBuysShortText);
    // A refused booking ends here, so no quote is requested and the list stays as it was.
    if (outcome != BookOutcome::Booked) return false;
    SendQuoteRequest({code});
    // Book reports an outcome but no row number, so the whole list is drawn again rather than one
    // row.
    RebuildList();
    ShowValues();
    return true;
}

void CDlgFloatProfitCalc::SendQuoteRequest(const std::vector<StockCode>& codes) {
    if (codes.empty()) return;
    // The bytes live in a member rather than a local, so they outlast this call; the next request
    // replaces them. The length is passed along because the data is not treated as a terminated
    // string.
    m_request = TradeBook::QuoteRequest(codes);
    SendCommRequest(m_request.data(), static_cast<int>(m_request.size()), 0, 1);
}

int CDlgFloatProfitCalc::OnAnswer(const PacketReader& answer) {
    // Answers to other requests can arrive here too. Both the type and the sequence number must
    // match, and an answer without entries is passed over, before the book reads anything from it.
    if (answer.Type() != TradeBook::kQuoteType || answer.RequestIndex() != TradeBook::kQuoteSequence ||
        answer.Count() <= 0)
        return 0;
    // The book returns the positions of the records it changed. They serve directly as list rows,
    // so quotes never force a full rebuild.
    for (int row : m_book.TakeQuotes(answer)) WriteRow(row, m_book.records[static_cast<std::size_t>(row)]);
    ShowTotals();
    return 1;
}

// A stock whose code is already offered is selected again instead of being added twice. Null does
// nothing, so callers can hand over the result of a failed lookup directly.
void CDlgFloatProfitCalc::OfferStock(const CStockInfo* stock) {
    if (stock == nullptr) return;
    int entry = OfferedEntry(stock->code.GetCode());
    if (entry < 0) {
        entry = m_stocks.AddString(EntryText(*stock));
        // Must follow each AddString, or the later entries would no longer line up with their
        // codes.
        m_offered.push_back(stock->code);
    }
    SelectEntry(entry);
}

int CDlgFloatProfitCalc::OfferedEntry(const CString& code) const {
    const auto found = std::find_if(m_offered.begin(), m_offered.end(),
                                    [&code](const StockCode& offered) { return offered.GetCode() == code; });
    return found == m_offered.end() ? -1 : static_cast<int>(found - m_offered.begin());
}

void CDlgFloatProfitCalc::SelectEntry(int entry) {
    if (entry < 0) return;
    m_stocks.SetCurSel(entry);
    // SetCurSel sends no CBN_SELCHANGE, so the handler is called by hand; without it the caption
    // would keep naming the previous stock.
    OnStockChange();
}

void CDlgFloatProfitCalc::OnStockChange() {
    const int entry = m_stocks.GetCurSel();
    if (entry < 0) return;
    CString text;
    m_stocks.GetLBText(entry, text);
    SetWindowText(CString(kCaption) + " [ " + text + " ]");
}

void CDlgFloatProfitCalc::OnRowChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    *pResult = 0;
    // The list also reports lost selections and focus changes. Just the step from unselected to
    // selected counts, so one click switches the stock once.
    if (change->iItem < 0 || (change->uNewState & LVIS_SELECTED) == 0 || (change->uOldState & LVIS_SELECTED) != 0)
        return;
    // Column 0 holds the code text that WriteRow put there. A code that is not offered gives -1,
    // which SelectEntry ignores.
    SelectEntry(OfferedEntry(m_list.GetItemText(change->iItem, 0)));
}

LRESULT CDlgFloatProfitCalc::OnCompileDragData(WPARAM wParam, LPARAM lParam) {
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    if (record == nullptr || !CarriesDragRecord(wParam)) return 0;
    OfferStock(FindStockByCode(&record->stockCode, TRUE));
    // With the focus on the stock box, the next key typed can open the keyboard spirit through
    // PreTranslateMessage.
    m_stocks.SetFocus();
    return 0;
}

void CDlgFloatProfitCalc::OnAdd() { BookTrade(true, false, -1); }

void CDlgFloatProfitCalc::OnTakeBack() { BookTrade(false, false, -1); }

// Requests the prices of all records in one go and shows the totals already at hand. They are
// shown again with the new prices when OnAnswer takes the reply.
void CDlgFloatProfitCalc::OnCalculate() {
    std::vector<StockCode> codes;
    for (const TradeRecord& record : m_book.records) codes.push_back(record.stock);
    SendQuoteRequest(codes);
    ShowTotals();
}

void CDlgFloatProfitCalc::OnAppendCapital() {
    // Reads this one field directly rather than through UpdateData, so an unreadable price or
    // quantity does not block adding capital. The length limit is therefore checked here again.
    GetDlgItemText(kAmountEdit, m_amount);
    if (m_amount.GetLength() > kAmountChars) return;
    const int amount = std::atoi(m_amount.GetString());
    m_book.totalCapital += amount;
    m_book.remainingCapital += amount;
    ShowValues();
}

void CDlgFloatProfitCalc::OnTaxRate() {
    CTaxDlg dialog(this);
    dialog.m_rate = m_book.taxRate;
    if (dialog.DoModal() != IDOK) return;
    // The new rate goes into the book before the loop, so each record is recomputed with it in
    // place. Each pass also requests that stock's price again.
    m_book.taxRate = dialog.m_rate;
    ShowValues();
    for (int index = 0; index < static_cast<int>(m_book.records.size()); ++index) BookTrade(false, true, index);
}

// Empties the records and the list together, which keeps rows and records aligned. The stock box
// and m_offered are both left alone, so the stocks stay selectable.
void CDlgFloatProfitCalc::OnClear() {
    m_book.records.clear();
    m_list.DeleteAllItems();
    m_amount.Empty();
    m_price = 0;
    m_quantity = 0;
    UpdateData(FALSE);
    SetDlgItemText(kResultText, "");
}

void CDlgFloatProfitCalc::OnSave() {
    // Without a file name yet, the user is asked for one. After a load or an earlier save the same
    // file is written again without a question.
    if (m_fileName.IsEmpty()) {
        OnSaveAs();
        return;
    }
    SaveTo(m_fileName);
}

void CDlgFloatProfitCalc::OnSaveAs() {
    CFileDialog dialog(FALSE, kFileExtension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFileFilter, this);
    if (dialog.DoModal() != IDOK) return;
    m_fileName = dialog.GetPathName();
    SaveTo(m_fileName);
}

void CDlgFloatProfitCalc::SaveTo(const CString& path) {
    if (!m_book.SaveFile(path)) AfxMessageBox(kSaveFailedText);
}

void CDlgFloatProfitCalc::OnLoad() {
    CFileDialog dialog(TRUE, kFileExtension, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFileFilter, this);
    if (dialog.DoModal() != IDOK) return;
    m_fileName = dialog.GetPathName();
    if (!m_book.LoadFile(m_fileName)) AfxMessageBox(kOpenFailedText);
    // The box and m_offered are emptied as a pair and refilled from the records. OfferStock
    // selects each stock in turn, so the last one found ends up selected; a record whose stock is
    // not found gets a row but no entry.
    m_stocks.ResetContent();
    m_offered.clear();
    for (const TradeRecord& record : m_book.records) OfferStock(FindStockByCode(&record.stock, TRUE));
    ShowValues();
    RebuildList();
}

void CDlgFloatProfitCalc::OnQuit() { OnCancel(); }

void CDlgFloatProfitCalc::OnSpirit() { OpenKeyboardSpiritForChar(this, 0); }

// Enter arrives here and the base version is not called, so the dialog stays open. With the focus
// in the price field (1027), which is not in the table, a trade is added; with the focus on button
// 1018, that button is clicked instead.
void CDlgFloatProfitCalc::OnOK() {
    const int focus = ::GetDlgCtrlID(::GetFocus());
    if (std::find(std::begin(kEnterButtons), std::end(kEnterButtons), focus) != std::end(kEnterButtons)) {
        // Sends the message a real click would send, so the message map leads to the same handler.
        SendMessage(WM_COMMAND, MAKEWPARAM(focus, BN_CLICKED), static_cast<LPARAM>(::GetDlgItem(m_hWnd, focus).value));
        return;
    }
    OnAdd();
}

BOOL CDlgFloatProfitCalc::PreTranslateMessage(MSG* pMsg) {
    // The key is caught before the stock box sees it, since the box would otherwise use letters
    // and digits for its own search.
    if (pMsg->message == WM_KEYDOWN && ::GetFocus() == ::GetDlgItem(m_hWnd, kStockCombo) &&
        TriggerKeyboardSpirit(this, pMsg))
        return TRUE;
    return CZelBaseDialog::PreTranslateMessage(pMsg);
}

void CDlgFloatProfitCalc::ShowValues() {
    SetDlgItemText(kTotalText, Formatted("%.2f", m_book.totalCapital));
    SetDlgItemText(kRemainingText, Formatted("%.2f", m_book.remainingCapital));
    // The rate is shown per thousand: the default 10 appears as "千分之10.0", which is one percent.
    SetDlgItemText(kTaxText, CString("千分之") + Formatted("%.1f", m_book.taxRate));
}

void CDlgFloatProfitCalc::ShowTotals() {
    CString text;
    // Realised profit stands before the slash and floating profit after it, for example
    // "120.00/-35.50".
    text.Format("%.2f/%.2f", static_cast<double>(m_book.TotalRealised()), static_cast<double>(m_book.TotalFloating()));
    SetDlgItemText(kResultText, text);
}

void CDlgFloatProfitCalc::RebuildList() {
    m_list.DeleteAllItems();
    for (std::size_t row = 0; row < m_book.records.size(); ++row) {
        // The row has to exist before WriteRow can set its texts. WriteRow then writes column 0
        // once more, because it also serves to refresh rows that already exist.
        m_list.InsertItem(static_cast<int>(row), m_book.records[row].code);
        WriteRow(static_cast<int>(row), m_book.records[row]);
    }
}

void CDlgFloatProfitCalc::WriteRow(int row, const TradeRecord& record) {
    const CString texts[] = {record.code,
                             record.name,
                             Formatted("%.2f", record.buyAverage),
                             Whole(record.buyQuantity),
                             Formatted("%.2f", record.sellAverage),
                             Whole(record.sellQuantity),
                             record.date,
                             Formatted("%.2f", record.realised),
                             Formatted("%.2f", record.floating)};
    int column = 0;
    for (const CString& text : texts) m_list.SetItemText(row, column++, text);
}
