/*
 * Shows companies with linked shares in a sortable list and fills it from quote answers. Opening
 * the dialog loads the triples and the columns, builds the list and sends one request; OnAnswer
 * passes the matching answer to the table and refills the list. Header clicks and column commands
 * change the sort state or the columns and then go through FillList as well. Each list item
 * carries its table row number, which lets a double click find the company whatever the sorting.
 */
#include "tools/analysis/CDlgUniteAnalysis.h"

#include <string>
#include <utility>

#include "chart/core/RequestDispatchApi.h"
#include "comm/CStockInfo.h"
#include "comm/CommAnswerEntries.h"
#include "comm/PacketTypes.h"
#include "comm/ServerDataFiles.h"
#include "formula/DragDataRecord.h"
#include "frame/CommRequestApi.h"
#include "frame/DialogKindApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/core/StringTable.h"
#include "platform/win/InputApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "tools/analysis/ExchangeRates.h"

IMPLEMENT_DYNCREATE(CDlgUniteAnalysis, CZelBaseDialog)
REGISTER_DIALOG_KIND(CDlgUniteAnalysis, {.id = 29809, .singleton = true});

BEGIN_MESSAGE_MAP(CDlgUniteAnalysis, CZelBaseDialog)
    ON_WM_SIZE()
    ON_NOTIFY(NM_DBLCLK, CDlgUniteAnalysis::kList, &CDlgUniteAnalysis::OnDoubleClick)
    ON_NOTIFY(LVN_COLUMNCLICK, CDlgUniteAnalysis::kList, &CDlgUniteAnalysis::OnColumnClick)
    ON_WM_CONTEXTMENU()
    ON_COMMAND_RANGE(CDlgUniteAnalysis::kFirstColumnCommand, CDlgUniteAnalysis::kLastColumnCommand,
                     &CDlgUniteAnalysis::OnColumnCommand)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgUniteAnalysis::OnCompileData)
    ON_COMM_ANSWER(&CDlgUniteAnalysis::OnAnswer)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kUniteListStyles = 0x120;  // full-row select, flat scroll bars
constexpr int kUniteColumnWidth = 70;
constexpr int kUniteHeaderValue = 0;
constexpr int kUniteMenuText = 64;
// Offered columns per menu column.
constexpr UINT kUniteMenuRows = 14;

CWnd* UniteFrameWindow() {
    PageFrame* frame = GetActiveChildFrame();
    return frame != nullptr ? frame->GetFrameWnd() : nullptr;
}

// The record lives on this stack frame, so it must go out with SendMessage, which returns after
// the receiver has handled it; a posted message would arrive with a dangling pointer.
void SendUniteShare(CWnd* frame, UINT message, WPARAM code, const CStockInfo* stock) {
    DragDataRecord record;
    record.SetStockCode(&stock->code);
    frame->SendMessage(message, code, reinterpret_cast<LPARAM>(&record));
}

}  // namespace

CDlgUniteAnalysis::CDlgUniteAnalysis() : CZelBaseDialog(IDD, nullptr) {}

CString CDlgUniteAnalysis::SettingsPath(const char* name) { return GetSettingsFilePath(name); }

void CDlgUniteAnalysis::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kList, m_list);
}

BOOL CDlgUniteAnalysis::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | kUniteListStyles);
    m_list.SubclassHeader(kUniteHeaderValue);
    const CString stockFile = SettingsPath(UniteAnalysisTable::kStockFile);
    // The dialog still opens after this message; if no triples are present, RequestQuotes sends
    // nothing.
    if (!m_table.LoadTriples(stockFile)) AfxMessageBox("文件" + stockFile + "不存在!");
    // The user's columns stay; the defaults only replace a missing or
    // damaged file.
    const CString columnFile = SettingsPath(UniteAnalysisTable::kColumnFile);
    if (!m_table.LoadColumns(columnFile)) {
        m_table.SetColumns(UniteAnalysisTable::DefaultColumns());
        m_table.SaveColumns(columnFile);
    }
    // Columns must exist before FillList sets texts in them, and the request goes last so that the
    // list is already built when quotes arrive.
    SetListColumns();
    FillList();
    RequestQuotes();
    return TRUE;
}

// The base handler is not called, so the window is hidden rather than destroyed and keeps its
// table and request index. Columns changed through the menu reach the file here, not at the moment
// of the change.
void CDlgUniteAnalysis::OnCancel() {
    m_table.SaveColumns(SettingsPath(UniteAnalysisTable::kColumnFile));
    AnimateShowWindow(SW_HIDE);
}

void CDlgUniteAnalysis::OnSize(UINT nType, int cx, int cy) {
    CZelBaseDialog::OnSize(nType, cx, cy);
    // A size message can arrive while the dialog is being created, before the list control is
    // attached.
    if (::IsWindow(m_list.m_hWnd)) m_list.MoveWindow(0, 0, cx, cy);
}

void CDlgUniteAnalysis::SetListColumns() {
    m_list.DeleteAllItems();
    // Deleting column 0 moves the others down; the call fails once none is left, which ends the
    // loop.
    while (m_list.DeleteColumn(0)) {}
    int at = 0;
    for (const UniteColumn& column : m_table.Columns()) {
        m_list.InsertColumn(at++, column.header, LVCFMT_CENTER, kUniteColumnWidth);
    }
}

void CDlgUniteAnalysis::FillList() {
    m_list.DeleteAllItems();
    // Without columns a row would have no texts[0] to insert.
    if (m_table.Columns().empty()) return;
    m_order = m_table.SortedRows(m_sortColumn, m_descending);
    const std::vector<UniteRow>& rows = m_table.Rows();
    for (int row : m_order) {
        const std::vector<CString>& texts = rows[static_cast<std::size_t>(row)].texts;
        const int item = m_list.InsertItem(m_list.GetItemCount(), texts[0]);
        // List position and table row differ once sorted: if table row 7 comes out on top, item 0
        // carries 7.
        m_list.SetItemData(item, static_cast<DWORD_PTR>(row));
        for (std::size_t column = 1; column < texts.size(); ++column) {
            m_list.SetItemText(item, static_cast<int>(column), texts[column]);
        }
    }
}

void CDlgUniteAnalysis::RequestQuotes() {
    if (m_table.Triples().empty()) return;
    RequestList list;
    list.requestIndex = NextRequestIndex(1);
    // Only the low byte is kept, and the packets are built with that same byte, so OnAnswer
    // compares like with like.
    m_requestIndex = static_cast<BYTE>(list.requestIndex);
    list.packets.push_back(m_table.QuoteRequest(m_requestIndex));
    // The exchange rates are asked for under the same index; an empty string means there is
    // nothing to ask.
    if (std::string rates = ExchangeRates::QuoteRequest(m_requestIndex, 0); !rates.empty()) {
        list.packets.push_back(std::move(rates));
    }
    list.flags = kRequestNoSubscription | kSendAlsoOffline;
    SendRequestPackets(list);
}

int CDlgUniteAnalysis::OnAnswer(const PacketReader& answer) {
    // The dialog matches its quotes' answer to the request index it sent with.
    if (answer.Type() != kPacketQuotes || answer.RequestIndex() != m_requestIndex) return 0;
    m_table.TakeQuotes(answer);
    // The table takes the quotes even without a list window; only the refill needs one.
    if (::IsWindow(m_list.m_hWnd)) FillList();
    return 1;
}

LRESULT CDlgUniteAnalysis::OnCompileData(WPARAM wParam, LPARAM lParam) {
    if (wParam == kCurrentColumnCode) m_currentColumn = static_cast<int>(lParam);
    return 0;
}

void CDlgUniteAnalysis::OnContextMenu(CWnd*, CPoint pos) {
    LVHITTESTINFO hit;
    hit.pt = pos;
    // The hit test wants client coordinates, while pos stays in screen coordinates for
    // TrackPopupMenu below.
    m_list.ScreenToClient(&hit.pt);
    m_list.SubItemHitTest(&hit);
    // Has to come before the menu, because OnColumnCommand acts on the column remembered here.
    SendMessage(g_msgCompileData, kCurrentColumnCode, hit.iSubItem);
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    for (UINT id = kFirstColumnCommand; id <= kLastOfferedColumn; ++id) {
        char text[kUniteMenuText] = {};
        LoadString(nullptr, id, text, sizeof text);
        // Every fourteenth entry starts a new menu column: 11237, 11251 and 11265 do, so the 48
        // offered fields stand as 14, 14, 14 and 6.
        const UINT breaks = id > kFirstColumnCommand && (id - kFirstColumnCommand) % kUniteMenuRows == 0 ? MF_MENUBARBREAK : 0;
        menu.AppendMenu(MF_STRING | breaks, id, text);
    }
    menu.AppendMenu(MF_SEPARATOR);
    char remove[kUniteMenuText] = {};
    LoadString(nullptr, kDeleteColumnCommand, remove, sizeof remove);
    menu.AppendMenu(MF_STRING, kDeleteColumnCommand, remove);
    // With TPM_RETURNCMD the choice is returned instead of sent as a command, so it is sent by
    // hand; 0 means the menu was dismissed.
    const UINT chosen = menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, pos.x, pos.y, this);
    if (chosen != 0) SendMessage(WM_COMMAND, chosen, 0);
}

void CDlgUniteAnalysis::OnColumnCommand(UINT nID) {
    if (nID == kDeleteColumnCommand) {
        // The remembered column starts at -1 and can go stale: after deleting the last of five, it
        // is still 4 while only 0 to 3 exist.
        if (m_currentColumn < 0 || m_currentColumn >= static_cast<int>(m_table.Columns().size())) return;
        m_table.DeleteColumn(m_currentColumn);
    } else {
        // A chosen column is headed by its field's name.
        char header[kUniteMenuText] = {};
        LoadString(nullptr, nID, header, sizeof header);
        m_table.PutColumn(m_currentColumn, static_cast<WORD>(nID), header);
    }
    // The old sort column may now show another field, so the sort returns to the value the member
    // starts with, and the next header click sorts descending.
    m_sortColumn = 255;
    SetListColumns();
    FillList();
}

void CDlgUniteAnalysis::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const int column = reinterpret_cast<const NMLISTVIEW*>(pNMHDR)->iSubItem;
    m_descending = column == m_sortColumn ? !m_descending : true;
    m_sortColumn = column;
    FillList();
}

void CDlgUniteAnalysis::OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    // A double click on empty space gives an item of -1.
    if (activate->iItem < 0 || activate->iItem >= m_list.GetItemCount()) return;
    if (activate->iSubItem < 0 || activate->iSubItem >= static_cast<int>(m_table.Columns().size())) return;
    const auto row = static_cast<std::size_t>(m_list.GetItemData(activate->iItem));
    if (row < m_table.Rows().size()) OpenCompany(m_table.Rows()[row].triple);
}

// Picks the A share first, else B, else H, and sends it as drag data; the remaining shares follow
// as open-share messages. With all three present the order is A, H, B; with B and H it is B, H.
void CDlgUniteAnalysis::OpenCompany(const UniteStockTriple& triple) {
    CWnd* frame = UniteFrameWindow();
    if (frame == nullptr) return;
    const CStockInfo* first = triple.a != nullptr ? triple.a : triple.b != nullptr ? triple.b : triple.h;
    if (first == nullptr) return;
    SendUniteShare(frame, g_msgCompileDragData, kDragStockCode, first);
    // A lone H share has just been sent, so going on would send it twice.
    if (first == triple.h) return;
    if (triple.h != nullptr) SendUniteShare(frame, g_msgCompileData, kOpenShareCode, triple.h);
    // B follows only when A led, since otherwise B was itself the first share.
    if (first == triple.a && triple.b != nullptr) SendUniteShare(frame, g_msgCompileData, kOpenShareCode, triple.b);
}
