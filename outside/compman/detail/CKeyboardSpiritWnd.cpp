#include "outside/compman/detail/CKeyboardSpiritWnd.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "comm/FixedText.h"
#include "formula/DragDataRecord.h"
#include "outside/compman/detail/CompManLibrary.h"
#include "platform/base/CRect.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/MdiApi.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/SystemParametersApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

namespace {

// Set by page windows: pages, shortcuts, periods and indicators are
// offered too; without it only securities are.
constexpr std::uint8_t kSpiritOffersCommands = 0x04;

// A cell's text margins, left and right together.
constexpr int kSpiritCellMargins = 12;
// The longest usual code and kind texts; the name column takes the rest.
constexpr char kWidestSpiritCode[] = "888888";
constexpr char kWidestSpiritKind[] = "港股主板";

// The pages' area of the main window for an owner inside it, so the
// spirit covers neither the frame's bars nor its status line; else the
// work area.
CRect SpiritBounds(HWND owner) {
    const HWND desktop = ::GetDesktopWindow();
    for (HWND window = owner; window && window != desktop; window = ::GetAncestor(window, GA_PARENT)) {
        char name[32] = {};
        ::GetClassName(window, name, sizeof name);
        if (std::strcmp(name, plat::MdiClientClass()) != 0) continue;
        CRect area;
        ::GetClientRect(window, &area);
        ::MapWindowPoints(window, HWND(), reinterpret_cast<POINT*>(&area), 2);
        return area;
    }
    return CRect(plat::WorkArea());
}

}  // namespace

BEGIN_MESSAGE_MAP(CKeyboardSpiritWnd, CCompManDialog)
    ON_CONTROL(EN_CHANGE, kEditId, &CKeyboardSpiritWnd::OnTextChanged)
    ON_NOTIFY(NM_DBLCLK, kListId, &CKeyboardSpiritWnd::OnListActivate)
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CKeyboardSpiritWnd::CKeyboardSpiritWnd(const compman::SpiritSearch& search) : search_(search) {}

BOOL CKeyboardSpiritWnd::OnInitDialog() {
    CCompManDialog::OnInitDialog();
    edit_.SubclassDlgItem(kEditId, this);
    list_.SubclassDlgItem(kListId, this);
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    InsertColumns();
    return FALSE;
}

// Room is left for the vertical scroll bar, so a long list never has to
// be scrolled sideways as well.
void CKeyboardSpiritWnd::InsertColumns() {
    CRect client;
    list_.GetClientRect(&client);
    const int code = list_.GetStringWidth(kWidestSpiritCode) + kSpiritCellMargins;
    const int kind = list_.GetStringWidth(kWidestSpiritKind) + kSpiritCellMargins;
    const int name = client.Width() - GetSystemMetrics(SM_CXVSCROLL) - code - kind;
    list_.InsertColumn(0, "代码", LVCFMT_LEFT, code);
    list_.InsertColumn(1, "名称", LVCFMT_LEFT, std::max(name, kind));
    list_.InsertColumn(2, "类别", LVCFMT_LEFT, kind);
}

void CKeyboardSpiritWnd::Open(const KeyboardSpiritInput& input, LPCSTR text) {
    owner_ = input.window;
    filter_.stocksOnly = (input.flags & kSpiritOffersCommands) == 0;
    std::copy(std::begin(input.classFilter), std::end(input.classFilter), filter_.classes.begin());
    Place(input.popup);
    ShowWindow(SW_SHOW);
    SetActiveWindow();
    edit_.SetWindowText("");
    edit_.SetFocus();
    std::string_view typed = text != nullptr ? std::string_view(text) : std::string_view();
    if (typed.empty()) typed = FixedTextView(input.code, sizeof input.code);
    for (char byte : typed) edit_.SendMessage(WM_CHAR, static_cast<BYTE>(byte), 1);
}

// Below the rectangle, right-aligned with it when it is wide enough;
// above it when there is no room below.
void CKeyboardSpiritWnd::Place(const RECT& ownerRect) {
    CRect window;
    GetWindowRect(&window);
    const int width = window.Width();
    const int height = window.Height();
    const CRect bounds = SpiritBounds(owner_);
    int x = ownerRect.right - ownerRect.left >= width ? ownerRect.right - width : ownerRect.left;
    int y = ownerRect.bottom;
    if (y + height > bounds.bottom && ownerRect.top - height >= bounds.top) y = ownerRect.top - height;
    x = std::clamp(x, static_cast<int>(bounds.left), std::max<int>(bounds.left, bounds.right - width));
    y = std::clamp(y, static_cast<int>(bounds.top), std::max<int>(bounds.top, bounds.bottom - height));
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKeyboardSpiritWnd::OnTextChanged() {
    CString text;
    edit_.GetWindowText(text);
    matches_ = search_.Find(text, filter_);
    // Filled with redraw off, so the list lays out and paints once, not per row.
    list_.SetRedraw(FALSE);
    list_.DeleteAllItems();
    for (int i = 0; i < static_cast<int>(matches_.size()); ++i) {
        const compman::SpiritMatch& match = matches_[static_cast<std::size_t>(i)];
        list_.InsertItem(i, match.key);
        list_.SetItemText(i, 1, match.caption);
        list_.SetItemText(i, 2, match.category);
    }
    Select(0);
    list_.SetRedraw(TRUE);
}

int CKeyboardSpiritWnd::Selection() const { return list_.GetNextItem(-1, LVNI_SELECTED); }

void CKeyboardSpiritWnd::Select(int index) {
    if (index < 0 || index >= static_cast<int>(matches_.size())) return;
    const UINT state = LVIS_SELECTED | LVIS_FOCUSED;
    list_.SetItemState(index, state, state);
    list_.EnsureVisible(index, FALSE);
}

void CKeyboardSpiritWnd::MoveSelection(UINT key) {
    const int count = static_cast<int>(matches_.size());
    if (count == 0) return;
    const int page = std::max(1, list_.GetCountPerPage());
    const int current = Selection();
    int next = current;
    switch (key) {
        case VK_UP: next = current - 1; break;
        case VK_DOWN: next = current + 1; break;
        case VK_PRIOR: next = current - page; break;
        case VK_NEXT: next = current + page; break;
        default: return;
    }
    Select(std::clamp(next, 0, count - 1));
}

void CKeyboardSpiritWnd::PickSelection() { Pick(Selection()); }

void CKeyboardSpiritWnd::OnListActivate(NMHDR* header, LRESULT* result) {
    *result = 0;
    Pick(reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
}

// Closes first, so the owner has the focus when it opens what was picked.
// An indicator goes over as the formula itself, everything else as a
// record that lives for the send.
void CKeyboardSpiritWnd::Pick(int index) {
    if (index < 0 || index >= static_cast<int>(matches_.size())) return;
    const compman::SpiritMatch match = matches_[static_cast<std::size_t>(index)];
    const HWND owner = owner_;
    Close();
    if (!::IsWindow(owner)) return;
    if (match.dragCode == compman::kDragIndicator) {
        if (CExpression* formula = CompManLibrary::Instance().Store().Find(match.dragName, match.dragType)) {
            ::SendMessage(owner, g_msgCompileDragData, match.dragCode, reinterpret_cast<LPARAM>(formula));
        }
        return;
    }
    DragDataRecord record;
    if (match.dragName.IsEmpty()) {
        record.SetStockCode(&match.stock);
    } else {
        record.SetName(match.dragName);
    }
    ::SendMessage(owner, g_msgCompileDragData, match.dragCode, reinterpret_cast<LPARAM>(&record));
}

void CKeyboardSpiritWnd::Close() {
    const HWND owner = owner_;
    owner_ = HWND();
    if (IsWindowVisible()) ShowWindow(SW_HIDE);
    if (::IsWindow(owner)) ::SetFocus(owner);
}

void CKeyboardSpiritWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CCompManDialog::OnActivate(nState, pWndOther, bMinimized);
    if (nState == WA_INACTIVE && IsWindowVisible()) {
        owner_ = HWND();
        ShowWindow(SW_HIDE);
    }
}
