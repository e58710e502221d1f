/*
 * Looks up the broker of a seat, shows its names and seats, asks the server for the queue places
 * of one seat or all of them, and sorts the answer into a buy and a sell list. A seat arrives
 * through SelectSeat, OnSearch or OnSeatChosen; once accepted, it leads to SendSeatRequest, and
 * the answer comes back later through OnAnswer, which stores it and has FillLists rebuild the
 * rows. The broker, the seat and the all-seats switch are shared by both halves, so FillLists
 * reads an answer by the choice in force when it arrives.
 */
#include "grid/CDlgBrokerList.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "comm/BrokerTable.h"
#include "comm/CStockInfo.h"
#include "comm/CommAnswerEntries.h"
#include "comm/FixedText.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/StockLookup.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/RunLog.h"
#include "frame/DialogKindApi.h"
#include "frame/PushReceivers.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

IMPLEMENT_DYNCREATE(CDlgBrokerList, CZelBaseDialog)
REGISTER_CLASS_ROLE(CDlgBrokerList, ClassRole::kBrokerList);
REGISTER_DIALOG_KIND(CDlgBrokerList, {.id = 29991, .singleton = true});

BEGIN_MESSAGE_MAP(CDlgBrokerList, CZelBaseDialog)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_COMMAND(CDlgBrokerList::kSearchButton, &CDlgBrokerList::OnSearch)
    ON_CONTROL(LBN_SELCHANGE, CDlgBrokerList::kSeatList, &CDlgBrokerList::OnSeatChosen)
    ON_COMM_ANSWER(&CDlgBrokerList::OnAnswer)
END_MESSAGE_MAP()

namespace {

struct BrokerColumn {
    const char* title;
    int width;
};
constexpr BrokerColumn kBrokerColumns[] = {{"代码", 60}, {"名称", 120}, {"档数", 40}, {"个数", 40}};
constexpr int kBrokerMargin = 10;
constexpr int kBrokerListGap = 15;
constexpr int kBrokerListSpare = 28;
constexpr char kBrokerLogModule[] = "Oriel";
constexpr char kBrokerLogSource[] = "DlgBrokerList";
constexpr char kBrokerAllocError[] = "Momery Alloc Error";
constexpr int kBrokerAllSeatsLine = 163;
constexpr int kBrokerOneSeatLine = 182;

CString BrokerNumber(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

}  // namespace

// The key from the object table goes into each request and is compared in OnAnswer, so the dialog
// takes only seat answers that carry its own key.
CDlgBrokerList::CDlgBrokerList() : CZelBaseDialog(IDD, nullptr), m_key(plat::ObjectIdTable::Instance().Add(this)) {}

CDlgBrokerList::~CDlgBrokerList() {
    // Undoes the registrations made in OnInitDialog and the constructor; an entry left behind
    // would outlast the dialog it stands for.
    UnregisterPushReceiver(this);
    plat::ObjectIdTable::Instance().Remove(m_key);
}

void CDlgBrokerList::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kBuyList, m_buyList);
    DDX_Control(pDX, kSellList, m_sellList);
    DDX_Control(pDX, kSeatList, m_seatList);
}

BOOL CDlgBrokerList::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    for (CListCtrl* list : {&m_buyList, &m_sellList}) {
        int at = 0;
        for (const BrokerColumn& column : kBrokerColumns) list->InsertColumn(at++, column.title, LVCFMT_LEFT, column.width);
    }
    RegisterPushReceiver(this);
    Layout();
    return TRUE;
}

void CDlgBrokerList::OnSize(UINT nType, int cx, int cy) {
    CZelBaseDialog::OnSize(nType, cx, cy);
    Layout();
}

void CDlgBrokerList::Layout() {
    // A size message can come while the dialog is being made, before the data exchange has
    // attached the lists.
    if (!::IsWindow(m_seatList.m_hWnd) || !::IsWindow(m_buyList.m_hWnd) || !::IsWindow(m_sellList.m_hWnd)) return;
    CRect client;
    GetClientRect(&client);
    CRect seats;
    m_seatList.GetWindowRect(&seats);
    ScreenToClient(&seats);
    // In a very short window the bottom would rise above the top; the maximum holds the height at
    // zero.
    seats.bottom = std::max(client.bottom - kBrokerMargin, seats.top);
    m_seatList.MoveWindow(&seats);
    CRect buy;
    m_buyList.GetWindowRect(&buy);
    ScreenToClient(&buy);
    const int left = seats.right + kBrokerListGap;
    // The spare width covers the gap between the lists and the right margin. With a client width
    // of 800 and seats.right at 100, left is 115, width is (800 - 115 - 28) / 2 = 328, and the
    // sell list runs from 458 to 786.
    const int width = std::max((client.right - left - kBrokerListSpare) / 2, 0);
    const int bottom = std::max(client.bottom - kBrokerMargin, buy.top);
    m_buyList.MoveWindow(left, buy.top, width, bottom - buy.top);
    m_sellList.MoveWindow(left + width + kBrokerListGap, buy.top, width, bottom - buy.top);
    if (CWnd* label = GetDlgItem(kSellLabel)) {
        CRect text;
        label->GetWindowRect(&text);
        ScreenToClient(&text);
        label->MoveWindow(left + width + kBrokerListGap, text.top, text.Width(), text.Height());
    }
}

void CDlgBrokerList::OnClose() { DestroyWindow(); }

bool CDlgBrokerList::SeatIs(const char* seat) const { return std::memcmp(seat, m_seat.data(), kSeatLength) == 0; }

int CDlgBrokerList::SelectSeat(const char* seat, BOOL report) {
    if (seat == nullptr) return 0;
    // Clearing first leaves zeros behind a short seat; SeatIs compares the whole fixed length, so
    // stale characters there would spoil the match.
    m_seat.fill('\0');
    std::memcpy(m_seat.data(), seat, strnlen(seat, kSeatLength));
    const BrokerRecord* broker = FindBroker(SeatText());
    if (broker == nullptr) {
        if (report) ::MessageBox(m_hWnd, kUnknownSeat, kPromptCaption, MB_OK | MB_ICONWARNING);
        return 0;
    }
    // Another seat of the same broker leaves the names and the seat list as they are, and the old
    // rows stay until the answer comes.
    if (broker != m_broker) ShowBroker(broker);
    SendSeatRequest();
    return 1;
}

void CDlgBrokerList::OnSearch() {
    CString text;
    GetDlgItemText(kSeatEdit, text);
    // Cut to the seat length here, so that the copy into m_seat below stays within the array.
    const CString seat = text.Left(static_cast<int>(kSeatLength));
    const BrokerRecord* broker = FindBroker(seat);
    if (broker == nullptr) {
        ::MessageBox(m_hWnd, kUnknownSeat, kPromptCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    if (broker != m_broker) ShowBroker(broker);
    m_seat.fill('\0');
    std::memcpy(m_seat.data(), seat.GetString(), static_cast<std::size_t>(seat.GetLength()));
    SendSeatRequest();
}

void CDlgBrokerList::ShowBroker(const BrokerRecord* broker) {
    m_broker = broker;
    m_buyList.DeleteAllItems();
    m_sellList.DeleteAllItems();
    SetDlgItemText(kBrokerName, broker != nullptr ? CString(FixedTextView(broker->chineseName, BrokerRecord::kNameLength)) : CString());
    SetDlgItemText(kBrokerCode, broker != nullptr ? CString(FixedTextView(broker->secondName, BrokerRecord::kNameLength)) : CString());
    m_seatList.ResetContent();
    m_seatList.AddString(kAllSeats);
    // With no broker both names are emptied and the seat list keeps only its first entry.
    if (broker == nullptr) return;
    for (const auto& seat : broker->seats) m_seatList.AddString(CString(seat.data(), static_cast<int>(kSeatLength)));
    m_seatList.SetCurSel(m_seatList.FindStringExact(-1, SeatText()));
}

void CDlgBrokerList::OnSeatChosen() {
    const int index = m_seatList.GetCurSel();
    // Entry 0 is "All", so entry n of the list is seats[n - 1] and an index equal to the count is
    // valid: with three seats, index 3 is seats[2].
    if (index < 0 || m_broker == nullptr || index > static_cast<int>(m_broker->seats.size())) return;
    m_allSeats = index == 0 ? 1 : 0;
    if (index > 0) m_seat = m_broker->seats[static_cast<std::size_t>(index - 1)];
    m_buyList.DeleteAllItems();
    m_sellList.DeleteAllItems();
    SendSeatRequest();
}

std::string CDlgBrokerList::BuildSeatRequest() {
    if (m_broker == nullptr) return std::string();
    const bool all = m_allSeats != 0;
    const std::size_t count = all ? m_broker->seats.size() : 1;
    RequestHeader header;
    header.type = kPacketBrokerSeats;
    // Goes up with each request built; as a BYTE it runs from 255 back to 0.
    header.requestIndex = ++m_requestIndex;
    header.key = m_key;
    header.count = static_cast<std::int16_t>(count);
    PacketWriter out(header);
    if (all) {
        // Seats go out at their fixed length with nothing between them; header.count tells how
        // many there are.
        for (const auto& seat : m_broker->seats) out.Bytes(std::string_view(seat.data(), kSeatLength));
    } else {
        out.Bytes(std::string_view(m_seat.data(), kSeatLength));
    }
    return out.Take();
}

void CDlgBrokerList::SendSeatRequest() {
    if (m_broker == nullptr) return;
    const bool all = m_allSeats != 0;
    std::string packet;
    try {
        packet = BuildSeatRequest();
    } catch (const std::bad_alloc&) {
        WriteErrorLine(kBrokerLogModule, kBrokerLogSource, all ? kBrokerAllSeatsLine : kBrokerOneSeatLine, kBrokerAllocError);
        return;
    }
    if (PageFrame* frame = GetActiveChildFrame()) {
        frame->SendCommRequest(packet.data(), static_cast<int>(packet.size()), 2, kServerKind);
    }
}

int CDlgBrokerList::OnAnswer(const PacketReader& answer) {
    if (answer.Type() == kPacketBrokerQueue) return 1;
    if (answer.Type() != kPacketBrokerSeats || answer.Key() != m_key) return 0;
    m_answer.assign(reinterpret_cast<const char*>(answer.Data()), answer.Length());
    FillLists();
    return 1;
}

void CDlgBrokerList::FillLists() {
    m_buyList.DeleteAllItems();
    m_sellList.DeleteAllItems();
    if (m_answer.empty() || m_broker == nullptr) return;
    const PacketReader answer(m_answer.data(), static_cast<int>(m_answer.size()));
    const std::int32_t blocks = answer.Get<std::int32_t>(brokerseatlayout::kBlockCountAt);
    std::size_t at = brokerseatlayout::kBlocksAt;
    // Stops at the stated number of blocks or once the data left cannot hold another head,
    // whichever comes first.
    for (std::int32_t b = 0; b < blocks && answer.Holds(at, sizeof(BrokerSeatHead)); ++b) {
        const auto head = answer.Get<BrokerSeatHead>(at);
        // With one seat chosen, blocks of other seats add no rows, as can happen when the answer
        // to an earlier choice comes late.
        const bool counted = m_allSeats != 0 || SeatIs(head.seat);
        const auto places = answer.Records<BrokerSeatPlace>(at + sizeof head, head.count);
        // A bad count makes the position of the blocks after it unknown, so the filling ends here;
        // rows of earlier blocks stay.
        if (head.count < 0 || !places.Whole()) {
            answer.LogMalformed();
            return;
        }
        for (const BrokerSeatPlace& place : places) {
            // Leaves only the inner loop, so that the step past this block's places below still
            // happens.
            if (!counted) break;
            if (place.code.code[0] == '\0') continue;
            CListCtrl& list = place.buying != 0 ? m_buyList : m_sellList;
            const int row = list.InsertItem(list.GetItemCount(), place.code.GetCode());
            CStockInfo* stock = FindStockByCode(&place.code, TRUE);
            list.SetItemText(row, 1, stock != nullptr ? stock->GetName() : CString());
            list.SetItemText(row, 2, BrokerNumber(place.steps));
            list.SetItemText(row, 3, BrokerNumber(place.number));
        }
        at += sizeof head + sizeof(BrokerSeatPlace) * static_cast<std::size_t>(head.count);
    }
}
