#include "grid/CGridMassData.h"

#include <algorithm>

#include "chart/core/RequestDispatchApi.h"
#include "chart/core/RequestList.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "comm/TradingMinutes.h"
#include "foundation/ValueText.h"
#include "frame/PushReceivers.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/ByteWriter.h"
#include "platform/net/CommEvent.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/CViewCutPage.h"
#include "views/PanelRequestArgs.h"

IMPLEMENT_DYNCREATE(CGridMassData, CGridRightBase)

BEGIN_MESSAGE_MAP(CGridMassData, CGridRightBase)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

constexpr WORD kMassRequestCount = 18;
constexpr std::size_t kMassZeroBlockSize = 128;
constexpr std::int32_t kMassMarketCount = 1;
constexpr std::size_t kMassMarketTypeAt = 156;
// Records of a push: its code, an unread word, the minute, price and shares.
constexpr std::size_t kMassPushMinuteAt = 10;
constexpr std::size_t kMassPushPriceAt = 12;
constexpr std::size_t kMassPushVolumeAt = 16;
constexpr std::int32_t kMassMostTrades = 999998;
// Futures markets count in contracts.
constexpr WORD kMassFirstContractType = 0x4000;
constexpr WORD kMassLastContractType = 0x400F;

// Sub-markets 0, 3 and 4 are asked as sub-market 1.
WORD MassRequestMarketType(WORD type) {
    const WORD sub = type & 0x000F;
    return sub == 0 || sub == 3 || sub == 4 ? static_cast<WORD>((type & 0xFFF0) | 1) : type;
}

CString TradeCountText(std::int64_t value) {
    CString text;
    text.Format("%lld", static_cast<long long>(value));
    return text;
}

// Volumes in the signed form, marked as a rise ("+").
CString MarkedLots(long long lots) {
    CString text = FormatDoubleText(static_cast<double>(lots), 0, 1, 0, 0);
    if (!text.IsEmpty()) text.SetAt(0, '+');
    return text;
}

CStockInfo* MassStockOf(const StockCode& code) {
    if (code.CodeView().empty()) return FindStockByCode(&code, TRUE);
    return FindStockByCode(&code, FALSE);
}

}  // namespace

CGridMassData::CGridMassData() : m_levels(MassLevels::Load()) { RegisterPushReceiver(this); }

CGridMassData::~CGridMassData() { UnregisterPushReceiver(this); }

void CGridMassData::OnColumnsChanged(const CString& scheme) {
    DeleteColumnItems(-1, -1);
    // In this order: the name is no fixed column here.
    int position = 0;
    for (WORD field : {kTimeField, kNameField, kPriceField, kVolumeField, kTradesField}) InsertFieldColumn(field, position++);
    CGridRightBase::OnColumnsChanged(scheme);
}

CStockInfo* CGridMassData::RequestStock() const {
    PageFrame* frame = GetActiveChildFrame();
    auto* view = frame != nullptr ? dynamic_cast<CViewCutPage*>(frame->GetActivePageView()) : nullptr;
    return view != nullptr ? view->GetCurrentStockInfo() : nullptr;
}

std::string CGridMassData::BuildMassRequest(const CStockInfo* stock, BYTE requestIndex, bool force) {
    if (m_levels.lower == 0 || stock == nullptr) return std::string();
    if (!force && stock->code.marketType == m_marketType) return std::string();
    ClearTrades();
    Invalidate();
    m_marketType = stock->code.marketType;
    plat::ByteWriter out;
    out.U16(kPacketMassData);
    out.U8(requestIndex);
    out.U8(0);
    out.U32(GetRequestKey());
    out.Bytes(&stock->code, sizeof(StockCode));
    out.U16(kMassRequestCount);
    out.U16(0);
    out.I16(m_levels.lower);
    out.I16(m_levels.upper);
    out.Zeros(kMassZeroBlockSize);
    out.I32(kMassMarketCount);
    out.U16(MassRequestMarketType(stock->code.marketType));
    out.Zeros(kRequestSize - kMassMarketTypeAt - sizeof(WORD));
    return out.Take();
}

std::string CGridMassData::BuildPanelRequests(PanelRequestArgs& args) {
    std::string packet = BuildMassRequest(args.stock, args.requestIndex != nullptr ? *args.requestIndex : 0, false);
    if (args.length != nullptr) *args.length = static_cast<WORD>(packet.size());
    return packet;
}

void CGridMassData::SendMassRequest(int force) {
    CStockInfo* stock = RequestStock();
    if (stock == nullptr) return;
    RequestList list;
    list.requestIndex = NextRequestIndex(1);
    std::string packet = BuildMassRequest(stock, static_cast<BYTE>(list.requestIndex), force != 0);
    if (packet.empty()) return;
    list.packets.push_back(std::move(packet));
    list.flags = 2;
    SendRequestPackets(list);
}

LRESULT CGridMassData::OnCommData(const CommEvent* event) {
    if (event == nullptr || event->eventCode != CommEvent::kAnswerData || event->state != CommEvent::kComplete) return 0;
    const PacketReader answer = PacketReader::Of(event);
    if (!answer.IsComplete()) return 0;
    if (answer.Type() == kPacketCodeList && answer.Key() == kPacketCodeList) {
        OnMassPush(answer);
    } else if (answer.Type() == kPacketMassData && answer.Key() == GetRequestKey()) {
        OnMassAnswer(answer);
    }
    return 0;
}

void CGridMassData::OnMassAnswer(const PacketReader& answer) {
    const std::int32_t count = answer.Get<std::int32_t>(kCountAt);
    if (count <= 0) return;
    ClearTrades();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t at = kRecordsAt + static_cast<std::size_t>(i) * kRecordSize;
        if (!answer.Holds(at, kRecordSize)) {
            answer.LogMalformed();
            break;
        }
        const std::int32_t lots = answer.Get<std::int32_t>(at + 16);
        CStockInfo* stock = m_levels.Holds(lots) ? MassStockOf(answer.CodeAt(at + 4)) : nullptr;
        if (stock == nullptr) continue;
        const std::int32_t trades = answer.Get<std::int32_t>(at + 20);
        Trade trade;
        trade.stock = std::make_unique<CStockInfo>();
        trade.stock->Copy(stock);
        trade.minute = answer.Get<std::int32_t>(at);
        trade.price = answer.Get<std::int32_t>(at + 12);
        trade.volume = MarkedLots(lots);
        if (trades >= 1 && trades <= kMassMostTrades) trade.trades = TradeCountText(trades);
        m_trades.push_back(std::move(trade));
    }
    ShowTrades();
}

void CGridMassData::OnMassPush(const PacketReader& push) {
    const int count = push.Count();
    if (count < 1) return;
    bool added = false;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = kPushRecordsAt + static_cast<std::size_t>(i) * kPushRecordSize;
        if (!push.Holds(at, kPushRecordSize)) break;
        const std::uint32_t shares = push.Get<std::uint32_t>(at + kMassPushVolumeAt);
        if (!m_levels.Holds(shares / 100)) continue;
        const StockCode code = push.CodeAt(at);
        CStockInfo* stock = FindStockByCode(&code, FALSE);
        if (stock == nullptr) continue;
        Trade trade;
        trade.stock = std::make_unique<CStockInfo>();
        trade.stock->Copy(stock);
        trade.minute = push.Get<std::int16_t>(at + kMassPushMinuteAt);
        trade.price = push.Get<std::int32_t>(at + kMassPushPriceAt);
        const WORD type = code.marketType;
        int lot = type >= kMassFirstContractType && type <= kMassLastContractType ? 1 : GetLotSize(&code, 0);
        if (lot == 0) lot = 100;
        trade.volume = FormatDoubleText(static_cast<double>(shares / static_cast<unsigned>(lot)), 0, 1, 0, 0);
        // The lots take the price's colour.
        const CString price = PriceText(*trade.stock, trade.price);
        if (!trade.volume.IsEmpty() && !price.IsEmpty()) trade.volume.SetAt(0, price[0]);
        m_trades.push_back(std::move(trade));
        added = true;
    }
    if (added && m_hWnd != nullptr && IsWindowVisible()) ShowTrades();
}

CString CGridMassData::TimeText(WORD marketType, int minute) const {
    if (GetSubMarketInfo(marketType) == nullptr) return CString();
    const int clock = MinuteIndexToClock(marketType, minute, nullptr);
    CString text;
    text.Format("%02d:%02d", clock / 60 % 24, clock % 60);
    return text;
}

CString CGridMassData::PriceText(const CStockInfo& stock, std::int32_t price) const {
    return FormatIntText(price, stock.referencePrice, GetPriceUnit(&stock.code),
                         static_cast<short>(GetPriceDecimals(&stock.code)), 0);
}

void CGridMassData::ShowTrades() {
    std::stable_sort(m_trades.begin(), m_trades.end(),
                     [](const Trade& a, const Trade& b) { return a.minute < b.minute; });
    const GridCellId focus = GetFocusCell();
    DeleteNonFixedRows();
    const int name = FindColumnByField(kNameField);
    for (const Trade& trade : m_trades) {
        const int row = InsertRow("");
        if (row < 0) break;
        SetCellText(row, kTimeField, TimeText(trade.stock->code.marketType, trade.minute), kByField, nullptr);
        SetCellText(row, kNameField, trade.stock->GetName(), kByField, nullptr);
        if (name >= 0) SetItemData(row, name, reinterpret_cast<LPARAM>(trade.stock.get()));
        SetCellText(row, kPriceField, PriceText(*trade.stock, trade.price), kByField, nullptr);
        SetCellText(row, kVolumeField, trade.volume, kByField, nullptr);
        SetCellText(row, kTradesField, trade.trades, kByField, nullptr);
    }
    if (focus.row >= GetRowCount() && GetRowCount() > GetFixedRowCount()) {
        SetFocusCell(GetRowCount() - 1, std::max(focus.column, GetFixedColumnCount()));
    }
    Invalidate();
}

void CGridMassData::ClearTrades() {
    DeleteNonFixedRows();
    m_trades.clear();
}

CStockInfo* CGridMassData::GetRowStock(int row) const {
    const int index = row - GetFixedRowCount();
    return index >= 0 && index < GetTradeCount() ? m_trades[static_cast<std::size_t>(index)].stock.get() : nullptr;
}

void CGridMassData::OpenRowStock(UINT code, int x, int y) {
    int row = GetFocusCell().row;
    if (code != VK_RETURN) {
        const GridCellId cell = HitTest(CPoint(x, y), TRUE);
        if (!IsValidCell(cell.row, cell.column) || cell.row < GetFixedRowCount()) return;
        row = cell.row;
    }
    CStockInfo* stock = GetRowStock(row);
    if (stock == nullptr) return;
    PageFrame* frame = GetActiveChildFrame();
    OpenStockInPage(stock, this, frame != nullptr ? dynamic_cast<CViewCutPage*>(frame->GetActivePageView()) : nullptr);
}

int CGridMassData::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CKxGridTable::OnCreate(lpCreateStruct) == -1) return -1;
    m_timer = SetTimer(kRefreshTimer, kRefreshDelay, nullptr);
    return 0;
}

void CGridMassData::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kRefreshTimer) {
        CKxGridTable::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kRefreshTimer);
    m_timer = 0;
    PageFrame* owner = OwningFrame();
    if (IsWindowVisible() && (owner == nullptr || owner == GetActiveChildFrame())) SendMassRequest(1);
}

void CGridMassData::OnDestroy() {
    if (m_timer != 0) KillTimer(kRefreshTimer);
    m_timer = 0;
    CGridRightBase::OnDestroy();
}

PageFrame* CGridMassData::OwningFrame() const {
    for (CWnd* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
        if (PageFrame* frame = AsPageFrame(parent)) return frame;
    }
    return nullptr;
}

void CGridMassData::OnRightRelease(UINT nFlags, CPoint point) {
    const GridCellId cell = HitTest(point, TRUE);
    if (IsValidCell(cell.row, cell.column) && cell.row < GetFixedRowCount()) {
        CKxGridTable::OnRightRelease(nFlags, point);
        return;
    }
    // The control's own handling, which ends in the context menu.
    CKxGridCtrl::OnRightRelease(nFlags, point);
}

void CGridMassData::OnContextMenu(CWnd* pWnd, CPoint point) {
    (void)pWnd;
    if (point.x == -1 && point.y == -1) ::GetCursorPos(&point);
    ScreenToClient(&point);
    ShowPanelMenu(point);
}

void CGridMassData::ShowPanelMenu(CPoint client) {
    CMenu menu;
    if (!menu.LoadMenu(kPanelMenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    PageFrame* frame = GetActiveChildFrame();
    if (popup == nullptr || frame == nullptr) return;
    ClientToScreen(&client);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, client.x, client.y, frame->GetFrameWnd());
}
