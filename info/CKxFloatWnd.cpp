/*
 * Runs a floating window that lists commentary pushed by the servers. Make creates it and records
 * it in the slot behind Instance; Give hands packets to OnCommentaryAnswer, which checks them,
 * fills the list and sets the caption from the source. A click on an entry comes back as a message
 * and leads to OpenEntry, which uses that caption to find the favourites file. The top strip
 * reports itself as a caption, so its mouse input arrives in the non-client handlers, where ZoneAt
 * turns a point into a zone for RunZone.
 */
#include "info/CKxFloatWnd.h"

#include <vector>

#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "disk/info/InfoFavoritesApi.h"
#include "disk/info/InfoFolders.h"
#include "frame/CKxChildFrame.h"
#include "info/InfoBrowserApi.h"
#include "info/RealtimeInfoApi.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/net/CommEvent.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/MainFrameApi.h"
#include "shell/PageFrameApi.h"

namespace {

// The list's margins in the client area.
constexpr int kFloatListLeft = 6;
constexpr int kFloatListTop = 20;
// Measured to the window's top edge. With a height of 220 this leaves 30 pixels free below: pages
// ending at 800 put the window from 550 to 770.
constexpr int kFloatHeightFromBottom = 250;
constexpr UINT kFloatHandCursor = 28541;
// There is no LBS_SORT, so entries keep the order in which they were added. LBS_DISABLENOSCROLL
// keeps the scroll bar in place, disabled, while the list is short.
constexpr DWORD kFloatListStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_DISABLENOSCROLL | LBS_NOTIFY;

}  // namespace

BEGIN_MESSAGE_MAP(CKxFloatWnd, CZelBaseDialog)
    ON_WM_SIZE()
    ON_WM_NCMOUSEMOVE()
    ON_MESSAGE(CCommentaryList::kOpenEntryMessage, &CKxFloatWnd::OnOpenEntry)
END_MESSAGE_MAP()

CKxFloatWnd::CKxFloatWnd(UINT nIDTemplate, CWnd* pParent, CKxFloatWnd** ppSlot) : CZelBaseDialog(nIDTemplate, pParent) {
    if (ppSlot == nullptr) return;
    *ppSlot = this;
    SetOwnerSlot(ppSlot);
}

CKxFloatWnd::~CKxFloatWnd() = default;

// Returns a reference, so that Make can pass the slot's address to the constructor and the slot
// can be cleared through it.
CKxFloatWnd*& CKxFloatWnd::Instance() {
    static CKxFloatWnd* window = nullptr;
    return window;
}

HWND CKxFloatWnd::Window() {
    CKxFloatWnd* window = Instance();
    return window ? window->m_hWnd : HWND();
}

HWND CKxFloatWnd::Make(CWnd* frame) {
    CKxFloatWnd*& slot = Instance();
    if (slot) return slot->m_hWnd;
    auto* window = new CKxFloatWnd(IDD, frame, &slot);
    if (!window->Create(IDD, frame)) {
        // A window made and gone again took the dialog with it and cleared
        // the slot.
        if (slot) delete window;
        slot = nullptr;
        return HWND();
    }
    return window->m_hWnd;
}

int CKxFloatWnd::Give(const PacketReader& answer) {
    CKxFloatWnd* window = Instance();
    return window ? window->OnCommentaryAnswer(answer) : 0;
}

BOOL CKxFloatWnd::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    // At the bottom left of the pages: the right-hand panel's tick list
    // and the report's right columns stay in view, and so do the page's
    // bottom tabs and the status line.
    const CRect pages = GetPagesArea();
    MoveWindow(pages.left, pages.bottom - kFloatHeightFromBottom, kWidth, kHeight);
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(kFloatListLeft, kFloatListTop, 0, 0);
    if (m_list.Create(kFloatListStyle, client, this, kListId)) m_list.ModifyStyleEx(0, WS_EX_TRANSPARENT);
    SetWindowText("");
    return TRUE;
}

void CKxFloatWnd::OnSize(UINT nType, int cx, int cy) {
    CZelBaseDialog::OnSize(nType, cx, cy);
    PlaceList();
}

void CKxFloatWnd::PlaceList() {
    // WM_SIZE can arrive before the list exists, for instance from the MoveWindow in OnInitDialog.
    if (!m_list.m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    // Only the left and top have margins: a client area of 200 by 220 gives a list from (6, 20) to
    // (200, 220).
    client.DeflateRect(kFloatListLeft, kFloatListTop, 0, 0);
    m_list.MoveWindow(client);
    if (!m_list.IsWindowVisible()) m_list.ShowWindow(SW_SHOW);
}

int CKxFloatWnd::OnCommentaryAnswer(const PacketReader& answer) {
    if (answer.Type() != kPacketCommentary) return 1;
    if (answer.Option() < 1) return 0;
    // In this packet the count field carries the number of the source, not how many items follow.
    const auto source = static_cast<WORD>(answer.Count());
    if (!IsRealtimeInfoSource(source, FALSE)) return 0;
    const std::optional<std::vector<CommentaryItem>> items = ReadCommentaryItems(answer);
    if (!items || items->empty()) return 0;
    m_list.AddEntries(*items);
    // The source's name of the server settings, whatever connection
    // brought the answer.
    const CString caption = ReadServerSettingSections(source, nullptr, nullptr);
    // The caption is more than decoration: OpenEntry reads it back to build the name of the
    // favourites file.
    SetWindowText(caption.IsEmpty() ? CString(kDefaultCaption) : caption);
    Invalidate();
    return 1;
}

LRESULT CKxFloatWnd::OnOpenEntry(WPARAM, LPARAM lParam) {
    if (const auto* entry = reinterpret_cast<const CommentaryEntry*>(lParam)) OpenEntry(*entry);
    return 0;
}

// The caption is empty until the first accepted answer sets it, and the file is then "none.fav".
// With no records nothing opens.
void CKxFloatWnd::OpenEntry(const CommentaryEntry& entry) {
    CString caption;
    GetWindowText(caption);
    const CString file = GetFavoritesFolder(kDefaultCaption) + (caption.IsEmpty() ? CString("none") : caption) + ".fav";
    int count = 0;
    const std::vector<InfoFavRecord> records = ReadWholeRecordFile(&count, file);
    if (records.empty()) return;
    InfoBrowseParams params;
    for (const InfoFavRecord& record : records) {
        // Entries are matched by date and time, and the first match wins. Without a match the
        // browser still opens, with selectRecord left at its default. The pointers in params refer
        // into records, which must therefore stay alive and unchanged through the call.
        if (record.record.Date() == entry.date && record.record.Time() == entry.time) {
            params.selectRecord = &record.record;
            break;
        }
    }
    params.caption = caption;
    params.path = caption;
    params.favourites = records.data();
    params.favouriteCount = static_cast<int>(records.size());
    OpenInfoBrowseDialog(this, params);
}

// Zones are measured from the right edge, so they follow the window's width. Distances 1 to 26
// close, 33 to 58 are the settings and 65 to 90 the whole list; the gaps between give kNone. In a
// client area 200 wide these are x 174 to 199, 142 to 167 and 110 to 135.
CKxFloatWnd::Zone CKxFloatWnd::ZoneAt(CPoint client) const {
    CRect area;
    GetClientRect(&area);
    if (client.y < 0 || client.y >= kZoneBand) return Zone::kNone;
    const int fromRight = area.right - client.x;
    if (fromRight <= 0) return Zone::kNone;
    if (fromRight <= kZoneWidth) return Zone::kClose;
    if (fromRight <= 2 * kZoneWidth + kZoneGap && fromRight > kZoneWidth + kZoneGap) return Zone::kSettings;
    if (fromRight <= 3 * kZoneWidth + 2 * kZoneGap && fromRight > 2 * (kZoneWidth + kZoneGap)) return Zone::kMore;
    return Zone::kNone;
}

LRESULT CKxFloatWnd::OnNcHitTest(CPoint point) {
    CPoint client = point;
    ScreenToClient(&client);
    CRect area;
    GetClientRect(&area);
    // HTCAPTION lets the user drag the window by this strip. It also turns clicks there into
    // non-client messages, which OnNcLButtonDown relies on.
    if (area.PtInRect(client) && client.y < kCaptionHeight) return HTCAPTION;
    return CZelBaseDialog::OnNcHitTest(point);
}

void CKxFloatWnd::OnNcMouseMove(UINT nHitTest, CPoint point) {
    CPoint client = point;
    ScreenToClient(&client);
    if (ZoneAt(client) != Zone::kNone) {
        ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kFloatHandCursor)));
        return;
    }
    CZelBaseDialog::OnNcMouseMove(nHitTest, point);
}

void CKxFloatWnd::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    CPoint client = point;
    ScreenToClient(&client);
    // A click in a zone is not passed to the base, since the default handling of a press on the
    // caption would start moving the window.
    const Zone zone = nHitTest == HTCAPTION ? ZoneAt(client) : Zone::kNone;
    if (zone == Zone::kNone) {
        CZelBaseDialog::OnNcLButtonDown(nHitTest, point);
        return;
    }
    ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kFloatHandCursor)));
    RunZone(zone);
}

void CKxFloatWnd::RunZone(Zone zone) {
    auto* frame = dynamic_cast<CKxChildFrame*>(GetActiveChildFrame());
    switch (zone) {
    // Posted, not sent, so the mouse handler returns before the window is destroyed.
    case Zone::kClose: PostMessage(WM_CLOSE, 0, 0); break;
    case Zone::kSettings:
        // Without an active frame of this class the click does nothing; the same holds for kMore.
        if (frame) frame->ShowSystemSettings(kSettingsPage);
        break;
    case Zone::kMore:
        if (frame) frame->SendMessage(WM_COMMAND, kMoreCommand, 0);
        break;
    case Zone::kNone: break;
    }
}
