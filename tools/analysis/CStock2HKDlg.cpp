/*
 * Compares pairs of A and H shares by price. Opening the dialog loads the pairs, gives each a list
 * row and starts a timer that fires once to send the quote requests. Answers and pushes enter
 * through OnAnswer, go price by price through SetPrice into the exchange rates or a pair, and end
 * in UpdateDifferences, which works out the rows again. The rows hold bare pointers to pairs owned
 * by m_pairs, so the rows have to go before the pairs do. The extra push stocks are a list shared
 * with the ticker requests, filled in BuildRequests and emptied when the window is destroyed.
 */
#include "tools/analysis/CStock2HKDlg.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "chart/core/RequestDispatchApi.h"
#include "comm/CommAnswerEntries.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/ServerDataFiles.h"
#include "comm/StockLookup.h"
#include "disk/offline/QuotePriceWalk.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/ValueText.h"
#include "frame/CommRequestApi.h"
#include "frame/FrameServices.h"
#include "frame/PushReceivers.h"
#include "frame/StatusIndexRequestApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/win/InputApi.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrameApi.h"

IMPLEMENT_DYNCREATE(CStock2HKDlg, CZelBaseDialog)
REGISTER_CLASS_ROLE(CStock2HKDlg, ClassRole::kStockToHkComparison);

BEGIN_MESSAGE_MAP(CStock2HKDlg, CZelBaseDialog)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(kListNotify, &CStock2HKDlg::OnListNotify)
    ON_COMM_CURRENT_ANSWER(&CStock2HKDlg::OnAnswer)
END_MESSAGE_MAP()

namespace {

struct PairColumn {
    const char* title;
};
// The order has to follow the Column enumeration, whose values are used as column numbers when
// cells are written.
constexpr PairColumn kPairColumns[] = {{"A股"},       {"H股"},        {"公司"},   {"H股(港元)"},
                                       {"A股(港元)"}, {"差價(港元)"}, {"差價(%)"}};
constexpr int kPairColumnWidth = 72;
constexpr DWORD kPairFullRowSelect = 0x20;
constexpr WORD kShareClassA = 0x1000;

CString PairNumber(double value) {
    CString text;
    text.Format("%.2f", value);
    return text;
}

}  // namespace

// The key is put into the dialog's own quote requests, and OnAnswer uses it to tell their answers
// from those to other requesters.
CStock2HKDlg::CStock2HKDlg() : CZelBaseDialog(IDD, nullptr), m_key(plat::ObjectIdTable::Instance().Add(this)) {}

CStock2HKDlg::~CStock2HKDlg() {
    // Deleted while its window lives, the dialog never sees WM_DESTROY as
    // itself: no push may reach it afterwards.
    UnregisterPushReceiver(this);
    plat::ObjectIdTable::Instance().Remove(m_key);
}

void CStock2HKDlg::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kList, m_list);
}

BOOL CStock2HKDlg::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    m_list.SetListType(kListType);
    m_list.SetExtendedStyle(kPairFullRowSelect);
    int at = 0;
    for (const PairColumn& column : kPairColumns) m_list.InsertColumn(at++, column.title, LVCFMT_RIGHT, kPairColumnWidth);
    m_pairs.LoadPairs(GetSettingsFilePath(HAPairTable::kPairFile));
    FillList();
    // Without pairs there is nothing to ask for, so no timer is started.
    if (!m_pairs.Pairs().empty()) SetTimer(TimerId(), kRequestDelay);
    CenterWindow();
    RegisterPushReceiver(this);
    return TRUE;
}

void CStock2HKDlg::FillList() {
    m_list.DeleteAllItems();
    for (const auto& pair : m_pairs.Pairs()) {
        // SetPrice writes straight to the row kept in pair->item, so any change that moves rows
        // has to refresh this number.
        pair->item = m_list.InsertItem(m_list.GetItemCount(), pair->aShare.code.GetCode());
        m_list.SetItemText(pair->item, kHCode, pair->hShare.code.GetCode());
        m_list.SetItemText(pair->item, kCompany, pair->aShare.GetName());
        // The row borrows the pair; m_pairs stays its owner.
        m_list.SetItemData(pair->item, reinterpret_cast<DWORD_PTR>(pair.get()));
    }
}

void CStock2HKDlg::OnCancel() { DestroyWindow(); }

void CStock2HKDlg::OnDestroy() {
    // The timer and the pushes stop first, so that neither works on the list or the pairs while
    // they are taken down.
    KillTimer(TimerId());
    UnregisterPushReceiver(this);
    // This list outlives the dialog, so the dialog's entries have to be taken out here.
    ExtraPushStocks().clear();
    // The rows are removed before the pairs their item data points to.
    m_list.DeleteAllItems();
    m_pairs.Clear();
    CZelBaseDialog::OnDestroy();
}

void CStock2HKDlg::OnSize(UINT nType, int cx, int cy) {
    CZelBaseDialog::OnSize(nType, cx, cy);
    // WM_SIZE can come before the list control is bound to its member.
    if (::IsWindow(m_list.m_hWnd)) m_list.MoveWindow(0, 0, cx, cy);
}

void CStock2HKDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != TimerId()) {
        CZelBaseDialog::OnTimer(nIDEvent);
        return;
    }
    // A window timer repeats until it is killed; ending it here makes the request a single one.
    KillTimer(nIDEvent);
    RequestQuotes();
}

std::vector<std::string> CStock2HKDlg::BuildRequests(BYTE requestIndex) {
    std::vector<std::string> packets;
    packets.push_back(m_pairs.QuoteRequest(false, requestIndex, m_key));
    packets.push_back(m_pairs.QuoteRequest(true, requestIndex, m_key));
    // An empty request text means there are no rates to ask for, and no packet is added.
    if (std::string rates = ExchangeRates::QuoteRequest(requestIndex, m_key); !rates.empty()) {
        packets.push_back(std::move(rates));
    }
    StockRecordList& extra = ExtraPushStocks();
    // Starting from an empty list keeps a repeated call from entering the same stocks twice.
    extra.clear();
    for (const auto& pair : m_pairs.Pairs()) {
        for (const CStockInfo* share : {&pair->hShare, &pair->aShare}) {
            // The tables' own records: the list outlives no table reading.
            if (const CStockInfo* listed = FindStockByCode(&share->code, FALSE)) extra.push_back(listed);
        }
    }
    const std::vector<const CStockInfo*> rates = ExchangeRates::RateStocks();
    extra.insert(extra.end(), rates.begin(), rates.end());
    // This has to come after the extra list is complete, since the ticker requests appended here
    // carry its stocks.
    MakeStatusIndexRequests(packets);
    return packets;
}

void CStock2HKDlg::RequestQuotes() {
    if (GetActiveChildFrame() == nullptr) return;
    RequestList list;
    list.requestIndex = NextRequestIndex(1);
    list.packets = BuildRequests(static_cast<BYTE>(list.requestIndex));
    list.flags = kRequestNoSubscription | kSendAlsoOffline;
    SendRequestPackets(list);
}

int CStock2HKDlg::OnAnswer(const PacketReader& answer) {
    if (answer.Type() == kPacketIndexTickers) {
        const int count = answer.Count();
        // The count comes from the packet, so it is checked against the packet's size before any
        // record is read. A count that does not fit rejects the whole answer, and no price is
        // changed.
        if (count < 0 || !answer.HoldsEntries(indextickerlayout::kRecordsAt, count, sizeof(IndexTickerRecord))) {
            answer.LogMalformed();
            return 0;
        }
        for (int i = 0; i < count; ++i) {
            const auto ticker = answer.Get<IndexTickerRecord>(
                indextickerlayout::kRecordsAt + sizeof(IndexTickerRecord) * static_cast<std::size_t>(i));
            SetPrice(ticker.code, ticker.last);
        }
    } else if (answer.Type() == kPacketQuotes && answer.Key() == m_key) {
        // Quote answers are taken only with the dialog's own key, whereas tickers above are taken
        // without one, as they are pushed for all listeners.
        const StockCode own = answer.Code();
        ForEachQuotePrice(answer, &own, [this](const StockCode& code, std::int32_t price) { SetPrice(code, price); });
    } else {
        return 0;
    }
    // Runs once after all prices of the packet are in. A new exchange rate affects many pairs, so
    // all rows are worked out again.
    UpdateDifferences();
    return 1;
}

void CStock2HKDlg::SetPrice(const StockCode& code, std::int32_t price) {
    // A code that is one of the exchange rates ends here and is not looked up among the pairs.
    if (m_rates.Take(code, price)) return;
    HAPair* pair = m_pairs.FindPair(code);
    if (pair == nullptr) return;
    // The top four bits of the market type tell the side: 0x1100 gives 0x1000 and means the A
    // share, and any other class is treated as the H share.
    const bool aShare = (code.marketType & 0xF000) == kShareClassA;
    const CStockInfo& share = aShare ? pair->aShare : pair->hShare;
    if (share.code.marketType == 0 || share.code.code[0] == '\0') return;
    const CString text = FormatIntText(price, share.referencePrice, GetPriceUnit(&share.code),
                                       static_cast<short>(GetRecordPriceDecimals(&share)), 0);
    // The text starts with its sign against the previous close; a price
    // is shown and kept without it.
    const CString number = text.GetLength() > 1 ? text.Mid(1) : CString();
    // An empty text converts to 0, which UpdateDifferences reads as no price yet.
    const float value = static_cast<float>(std::atof(number));
    m_list.SetItemText(pair->item, aShare ? kAPrice : kHPrice, number);
    (aShare ? pair->aPrice : pair->hPrice) = value;
}

// The A price in Hong Kong dollars where the rates are known, else as
// quoted, against the H price.
void CStock2HKDlg::UpdateDifferences() {
    for (int item = 0; item < m_list.GetItemCount(); ++item) {
        const auto* pair = reinterpret_cast<const HAPair*>(m_list.GetItemData(item));
        // A price of 0 stands for unknown. Skipping it also keeps the percentage below from
        // dividing by zero.
        if (pair == nullptr || pair->aPrice == 0) continue;
        // The conversion works on a local copy. The pair keeps the price as quoted, so a later
        // pass does not convert it a second time.
        double aPrice = pair->aPrice;
        if (const std::optional<double> converted = m_rates.InHongKongDollars(aPrice, pair->aShare.code)) {
            aPrice = *converted;
            CString text;
            // The converted price takes the H share's decimals, held between 0 and 4.
            text.Format("%.*f", std::clamp(GetRecordPriceDecimals(&pair->hShare), 0, 4), aPrice);
            m_list.SetItemText(item, kAPrice, text);
        }
        if (pair->hPrice == 0) continue;
        // The H price minus the A price, with the percentage based on the A price: H 8.00 against
        // A 10.00 gives -2.00 and -20.00.
        const double difference = static_cast<double>(pair->hPrice) - aPrice;
        m_list.SetItemText(item, kDifference, PairNumber(difference));
        m_list.SetItemText(item, kDifferencePercent, PairNumber(difference / aPrice * 100));
    }
}

LRESULT CStock2HKDlg::OnListNotify(WPARAM wParam, LPARAM) {
    if (wParam == kListPressNotice) return 0;
    const int item = m_list.GetSelectionMark();
    if (item < 0) return 0;
    LVHITTESTINFO hit;
    ::GetCursorPos(&hit.pt);
    m_list.ScreenToClient(&hit.pt);
    m_list.SubItemHitTest(&hit);
    const auto* pair = reinterpret_cast<const HAPair*>(m_list.GetItemData(item));
    // The click counts only on the marked row and in the first two columns, those of the codes. A
    // click below the last row hits item -1 and is dropped here.
    if (pair == nullptr || hit.iItem != item || hit.iSubItem > kHCode || hit.iSubItem < kACode) return 0;
    const CStockInfo& share = hit.iSubItem == kACode ? pair->aShare : pair->hShare;
    // The pair holds its own stock records, so the page is given the record found in the market
    // tables; nothing opens if the code is not found there.
    if (CStockInfo* listed = FindStockByCode(&share.code, FALSE)) GetFrameServices().openStockInPage(listed);
    return 0;
}
