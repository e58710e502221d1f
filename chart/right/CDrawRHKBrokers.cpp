/*
 * Turns the data object's broker queue into a paged list of text entries for one side, and reads
 * those texts back when the user clicks. BuildList writes every entry as a group prefix, a space
 * and a code or name; BrokerText relies on that form to recover the broker for the tip and the
 * double click. The queue itself stays in the data object, so a changed name mode shows once
 * BuildRows and BuildList have run again. A press captures the mouse and shows the tip, and the
 * release undoes both.
 */
#include "chart/right/CDrawRHKBrokers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "chart/core/CKxView.h"
#include "chart/core/ChartPenSelection.h"
#include "chart/right/HkQuote.h"
#include "chart/right/RTableColours.h"
#include "chart/right/RightPanelData.h"
#include "comm/BrokerTable.h"
#include "comm/FixedText.h"
#include "comm/PacketTypes.h"
#include "foundation/DataTipHost.h"
#include "foundation/ValueText.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/WindowPosApi.h"

IMPLEMENT_DYNCREATE(CDrawRHKBrokers, CDrawRHKPageTable)

namespace {

constexpr DWORD kBrokerStyle = 0x4001000;
constexpr int kBrokerFontItem = 2026;  // "港股龙虎榜字体"
constexpr int kTallRows = 10;
constexpr int kShortRows = 7;
constexpr int kCodeColumns = 4;
constexpr int kNameColumns = 2;
constexpr int kBrokerTipFlags = 0x1010000;
constexpr std::size_t kCodeLength = 4;

// Shared by all broker tables; each constructor sets it again from the display style, and
// BuildRows reads it through RowsPerColumn.
int g_rowsPerColumn = kShortRows;

// A named constant with static lifetime, because the tables keep a pointer to the colour.
const COLORREF kBrokerHeaderBack = CDrawRHKBrokers::kHeaderBack;

CString NameOf(const char* field) { return CString(FixedTextView(field, BrokerRecord::kNameLength)); }

CString SeatOf(const std::array<char, BrokerRecord::kSeatLength>& seat) {
    return CString(FixedTextView(seat.data(), seat.size()));
}

// Whether a cell's text is a group header such as "` -1s".
bool IsGroupHeader(const CString& text) {
    // The final s and a sign are both required, so "a -2s" is a header and "a 1234" is not.
    return !text.IsEmpty() && text[text.GetLength() - 1] == 's' && (text.Find('+') >= 0 || text.Find('-') >= 0);
}

}  // namespace

CDrawRHKBrokers::CDrawRHKBrokers(int side) : m_nSide(side) {
    AddStyle(kBrokerStyle);
    m_pHeaderBack = &kBrokerHeaderBack;
    SetTitle("[港股-经纪龙虎榜]");
    g_rowsPerColumn = HkQuote::TallStyle() ? kTallRows : kShortRows;
}

BOOL CDrawRHKBrokers::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRHKBrokers)); }

int CDrawRHKBrokers::RowsPerColumn() { return g_rowsPerColumn; }

int CDrawRHKBrokers::BuildRows(CKxView* view, int nameMode) {
    SetNameMode(nameMode);
    // Names need wider cells, so they get two columns instead of four: at 7 rows a page holds 14
    // names or 28 codes.
    const int columns = nameMode == kCodes ? kCodeColumns : kNameColumns;
    std::vector<RTableLineDef> columnDefs(static_cast<std::size_t>(columns));
    for (RTableLineDef& column : columnDefs) {
        column.Set(0, "123456", RTableLineDef::kShown | RTableLineDef::kEqualShare, DT_LEFT, nullptr, nullptr);
    }
    RTableLineDef row;
    row.Set(0, "", RTableLineDef::kPercent, DT_RIGHT, nullptr, nullptr);
    const int rows = RowsPerColumn();
    SetListShape(rows, columns);
    // The table has one row more than the list shape, for example 8 for 7 entries in a column.
    Setup setup = PanelSetup(columns, rows + 1, 1, kBrokerFontItem);
    setup.styleBits = kKeepStyle;
    const int result = SetupTable(setup, columnDefs, {row}, view);
    m_nRowCount = rows + 1;
    return result;
}

std::string CDrawRHKBrokers::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    return StockRequest(kPacketBrokerQueue, requestIndex, stocks);
}

void CDrawRHKBrokers::SetStocks(const CStockInfo* records, int count, CKxView* view) {
    CDrawRHKPageTable::SetStocks(records, count, view);
    // Drops the previous stock's brokers, which would otherwise stay on view until the new queue
    // arrives.
    ClearList();
}

void CDrawRHKBrokers::BrokerQueueChanged(CKxView* view) {
    (void)view;
    BuildList();
}

void CDrawRHKBrokers::HkQuoteChanged(CKxView* view) {
    if (ShowsPanelStock() && IsVisible()) Invalidate(view != nullptr ? view : GetView());
}

CString CDrawRHKBrokers::EntryName(const char* code) const {
    const CString text(FixedTextView(code, kCodeLength));
    if (m_nNameMode == kCodes) return text;
    const BrokerRecord* broker = FindBroker(text);
    // A code missing from the broker table is shown as it is, so its entry does not vanish in the
    // name modes.
    if (broker == nullptr) return text;
    return NameOf(m_nNameMode == kChineseNames ? broker->chineseName : broker->secondName);
}

void CDrawRHKBrokers::BuildList() {
    ClearList();
    if (!ShowsPanelStock() || m_pData->GetBrokerQueue().empty()) return;
    std::vector<CString> entries;
    int previousStep = 0;
    int group = 0;
    for (const RightPanelData::BrokerEntry& broker : m_pData->GetBrokerQueue()) {
        if (broker.side != m_nSide) continue;
        CString entry;
        // Since previousStep starts at 0, brokers at step 0 come first without a header, in group
        // 0. Steps 0, 0, 1, 1 give two entries, a header for step 1 and two more entries in group
        // 1. The queue has to be ordered by step, as each change of step opens a new group.
        if (broker.step != previousStep) {
            previousStep = broker.step;
            ++group;
            entry.Format("%c %s%ds", GroupPrefix(group), m_nSide == kBidSide ? " -" : " +", std::abs(broker.step));
            entries.push_back(entry);
        }
        // An entry without a code adds no broker line, but by now it may have opened its step's
        // header.
        if (broker.code[0] == '\0') continue;
        entry.Format("%c %s", GroupPrefix(group), EntryName(broker.code.data()).GetString());
        entries.push_back(entry);
    }
    // Taken before the move, because the order in which call arguments are evaluated is not fixed
    // and the size could be read from an emptied vector.
    const int entryCount = static_cast<int>(entries.size());
    SetList(std::move(entries), entryCount);
    ShowPage(-1);
}

void CDrawRHKBrokers::Draw(CDC* dc, const RECT& clip) {
    m_header = m_nSide == kBidSide ? "买入经纪" : "卖出经纪";
    CDrawRHKPageTable::Draw(dc, clip);
    // Declared before the selection, so the pen is destroyed after it and is never deleted while
    // still selected.
    CPen pen(PS_DOT, 1, *rtable::ColourOf(rtable::kRowLineItem));
    const ChartPenSelection selection(dc, &pen, nullptr);
    const CRect header = HeaderRect();
    // Starts at 1 because the dotted lines run between columns, at the left edge of each one after
    // the first.
    for (int column = 1; column < m_nColumns; ++column) {
        CRect cell;
        if (!GetCellRect(column, 0, &cell)) continue;
        dc->MoveTo(cell.left, header.bottom);
        dc->LineTo(cell.left, m_rect.bottom);
    }
}

CString CDrawRHKBrokers::BrokerText(const CString& cellText) {
    if (cellText.GetLength() < 4 || cellText == GetEmptyValueText() || IsGroupHeader(cellText)) return {};
    // Cuts off the group prefix and the space that BuildList put in front: "a 1234" gives "1234".
    return cellText.Mid(2);
}

CString CDrawRHKBrokers::BrokerTipText(const CString& cellText) {
    const CString text = BrokerText(cellText);
    if (text.IsEmpty()) return {};
    const BrokerRecord* broker = FindBroker(text);
    CString tip;
    // A broker that is not in the table still gets a tip, with the placeholder word for both names
    // and no codes.
    tip.Format("经纪名：%s\r\nName:%s\r\n代码：", broker != nullptr ? NameOf(broker->chineseName).GetString() : "无",
               broker != nullptr ? NameOf(broker->secondName).GetString() : "无");
    if (broker != nullptr) {
        for (const auto& seat : broker->seats) tip += SeatOf(seat) + " ";
    }
    return tip;
}

int CDrawRHKBrokers::OnLButtonDown(UINT, int x, int y) {
    const int hit = HitTestPage(x, y);
    if (hit == kNoHit) return 0;
    if (hit == kPageTurnHit) return 1;
    CString cell;
    GetCellText(hit - 1, cell);
    const CString tip = BrokerTipText(cell);
    if (tip.IsEmpty()) return 1;
    CPoint screen(x, y);
    if (m_pView != nullptr) {
        // Chart coordinates become client coordinates here and screen coordinates below, so the
        // order matters. The capture between them lets the view receive the button release even
        // outside its window, which is what hides the tip.
        m_pView->LPtoDP(&screen);
        ::SetCapture(m_pView->GetSafeHwnd());
        ::ClientToScreen(m_pView->GetSafeHwnd(), &screen);
    }
    ShowDialogTip(screen, CString("经纪信息"), tip, kBrokerTipFlags);
    return 1;
}

int CDrawRHKBrokers::OnLButtonUp(UINT, int, int) {
    HideDataTip();
    // Released only if the view holds it, so another window's capture is left alone.
    if (m_pView != nullptr && ::GetCapture() == m_pView->GetSafeHwnd()) ::ReleaseCapture();
    return 1;
}

int CDrawRHKBrokers::OnLButtonDblClk(UINT, int x, int y) {
    CString cell;
    const int hit = HitTestText(x, y, m_pView, nullptr);
    if (hit < 0) return 0;
    if (m_nNameMode != kCodes && hit == 1) return 1;
    GetCellText(hit, cell);
    const CString text = BrokerText(cell);
    const BrokerRecord* broker = text.IsEmpty() ? nullptr : FindBroker(text);
    if (broker == nullptr) return 0;
    // A name is no code: only a shown code opens its broker.
    const bool isCode = std::ranges::any_of(broker->seats, [&](const auto& seat) { return text == SeatOf(seat); });
    if (!isCode) return 0;
    // Static because PostMessage returns before the message is handled, when a local buffer would
    // be gone. At most four characters are copied, so the fifth byte stays zero and ends the text.
    static char message[kCodeLength + 1] = {};
    std::memset(message, 0, sizeof message);
    std::memcpy(message, text.GetString(), std::min<std::size_t>(kCodeLength, text.GetLength()));
    if (CWnd* main = AfxGetMainWnd()) {
        main->PostMessage(g_msgCompileDragData, kOpenBrokerCode, reinterpret_cast<LPARAM>(message));
    }
    return 1;
}
