/*
 * Runs the window side of the grid: creation and teardown, timers, the end of an in-place edit,
 * and the lookup of line style, colours and fonts in the settings. The constructor lays out rows
 * and columns before any window exists. Create then makes the window, during which OnCreate loads
 * the default sizes, and applies those sizes afterwards. A finished edit enters through OnNotify,
 * is stored by EndInPlaceEdit and reported through SendNotify. m_flags ties these together: it
 * holds the line style, the big-font bit, the modified mark and the switch for owner
 * notifications.
 */
#include "grid/CKxGridCtrl.h"

#include "foundation/ApplicationProfile.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/OptionItem.h"
#include "frame/CKxChildFrame.h"
#include "frame/FrameServices.h"
#include "grid/ColumnDefApi.h"
#include "grid/GridNotify.h"
#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/MessageMap.h"
#include "platform/core/CResourceException.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/sys/AppProfile.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WinMessages.h"
#include "views/CViewCutPage.h"
#include "views/PageParts.h"
#include "widgets/GridEditNotify.h"

// Dynamic creation constructs the grid without arguments, so every constructor parameter must keep
// its default.
IMPLEMENT_DYNCREATE(CKxGridCtrl, CWnd)
REGISTER_CLASS_ROLE(CKxGridCtrl, ClassRole::kGridControl);

BEGIN_MESSAGE_MAP(CKxGridCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_GETDLGCODE()
    ON_WM_TIMER()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETTINGCHANGE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_CAPTURECHANGED()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_COMMAND(ID_EDIT_SELECT_ALL, &CKxGridCtrl::SelectAllCells)
END_MESSAGE_MAP()

namespace {

// Profile section and key texts by string id.
constexpr UINT kSystemSection = 30549;
constexpr UINT kRowHeightKey = 30557;
constexpr UINT kColumnWidthKey = 30558;
constexpr UINT kHeaderHeightKey = 30559;
// The header rows are this much taller than the stored height.
constexpr int kHeaderHeightExtra = 4;

constexpr const char* kBigFontSection = "报价表大字体";
constexpr int kGridBackgroundColor = 4;
// The item type a grid's style option is written with.
constexpr int kStyleOptionItemType = 8;
constexpr int kFirstControlId = 1001;

// Grid-line bits by the first character of the style option.
unsigned GridLinesOfOption(const CString& value) {
    // An empty value is mapped to '\0' before indexing and so falls to the default, as "4" does.
    // For "3" the result is the separate bit 0x8, not kHorzLines | kVertLines (0x6), so a test for
    // either single bit does not match it.
    switch (value.IsEmpty() ? '\0' : value[0]) {
    case '1':
        return CKxGridCtrl::kHorzLines;
    case '2':
        return CKxGridCtrl::kVertLines;
    case '3':
        return CKxGridCtrl::kBothLines;
    default:
        return CKxGridCtrl::kNoLines;
    }
}

// Keys that, after closing an edit, are handed on to OnEditCell. Return, Tab and Escape are not
// among them.
bool IsEditEndingNavigationKey(UINT key) {
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}

}  // namespace

CKxGridCtrl::CKxGridCtrl(int rows, int columns, int fixedRows, int fixedColumns) {
    RegisterWindowClass();
    BuildColumnDefTable();
    // A query only: 0 leaves the process-wide option as it is. kNotifyOwner is not in the default
    // flags, so SendNotify stays silent until that bit is set.
    m_flags = kDefaultFlags | IsBigFontMode(0);
    m_rows.SetClient(this);
    SetRowCount(rows);
    SetColumnCount(columns);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(fixedColumns);
    m_selection.Clear();
}

BOOL CKxGridCtrl::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_editCommands.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CKxGridCtrl::~CKxGridCtrl() {
    DeleteAllItems(FALSE);
    // The object is going already: its window must not delete it again.
    m_bAutoDelete = FALSE;
    // Destroying the window runs OnDestroy and PostNcDestroy while this destructor is still
    // active, which is why the flag above has to be cleared first.
    if (m_hWnd) DestroyWindow();
}

int CKxGridCtrl::RegisterWindowClass() {
    WNDCLASS cls;
    // Every constructor comes through here, so a class that is already registered counts as
    // success.
    if (GetClassInfo(AfxGetInstanceHandle(), kClassName, &cls)) return 1;
    cls = WNDCLASS();
    // CS_DBLCLKS is required for the double-click handler in the message map: without it Windows
    // sends only plain button messages.
    cls.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    cls.lpfnWndProc = ::DefWindowProc;
    cls.hInstance = AfxGetInstanceHandle();
    cls.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    cls.lpszClassName = kClassName;
    if (!AfxRegisterClass(&cls)) AfxThrowResourceException();
    return 1;
}

unsigned CKxGridCtrl::IsBigFontMode(int newValue) {
    static int option = -1;
    const plat::AppProfile* profile = GetApplicationProfile();
    if (option == -1) {
        option = profile ? static_cast<int>(profile->GetProfileInt(kBigFontSection, kBigFontSection, 0)) : 0;
        // -1 marks the option as not yet read, so a stored -1 is turned into 0; otherwise each
        // call would read the profile again.
        if (option == -1) option = 0;
    } else if (newValue != 0) {
        option = newValue;
        if (profile) profile->WriteProfileInt(kBigFontSection, kBigFontSection, option);
    }
    // Only bit 0x100000 counts. A stored 1 gives 0 (big font off), and since 0 means "just ask",
    // switching off needs a non-zero value without that bit.
    return static_cast<unsigned>(option) & kBigFont;
}

int CKxGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style) {
    static UINT lastId = kFirstControlId;
    if (id == 0) id = ++lastId;
    // OnCreate runs inside this call and fills in the default sizes, so the loops below must come
    // after it; earlier they would apply the initial 0.
    if (!CWnd::Create(kClassName, nullptr, style, rect, parent, id)) return 0;
    for (int row = 0; row < m_rowCount; ++row) m_rowHeights[row] = m_defaultRowHeight;
    // Widths go through the virtual function, so a derived table can give each column its own
    // default.
    for (int column = 0; column < m_columnCount; ++column) m_columnWidths[column] = GetDefaultColumnWidth(column);
    return static_cast<int>(id);
}

int CKxGridCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Returning -1 makes Windows abandon the creation, and Create then returns 0.
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    m_defaultRowHeight = GetAppProfileIntById(kSystemSection, kRowHeightKey, 20);
    m_defaultColumnWidth = GetAppProfileIntById(kSystemSection, kColumnWidthKey, 49);
    // Without a stored value the header height is 23 + 4 = 27 pixels.
    m_headerRowHeight = GetAppProfileIntById(kSystemSection, kHeaderHeightKey, 23) + kHeaderHeightExtra;
    // Virtual call: a derived table's own style option already applies here, because construction
    // is complete by now.
    UpdateStyle(TRUE);
    return 0;
}

// TRUE tells Windows that the background is taken care of, which avoids flicker; painting
// therefore has to cover the whole client area itself.
BOOL CKxGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

UINT CKxGridCtrl::OnGetDlgCode() {
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // GetKeyState is negative while a key is down, so Tab is claimed only with Ctrl up; Ctrl+Tab
    // is left to the dialog handling.
    if ((m_flags & kWantTab) && GetKeyState(VK_CONTROL) >= 0) code |= DLGC_WANTTAB;
    return code;
}

void CKxGridCtrl::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kRowDeletionTimer) {
        // Windows timers repeat until killed; this one is meant to fire once per shrink.
        KillTimer(kRowDeletionTimer);
        m_rows.FreePending();
    } else if (nIDEvent == kDragScrollTimer) {
        OnDragScrollTimer();
    }
}

void CKxGridCtrl::OnDestroy() {
    // The rows go while the window handle is still valid, before the base class handles the
    // message.
    DeleteAllItems(FALSE);
    CWnd::OnDestroy();
}

void CKxGridCtrl::PostNcDestroy() {
    // Suits only grids made with new. A grid that is a member or a local must have m_bAutoDelete
    // cleared, and nothing may touch the object after this line.
    if (m_bAutoDelete) delete this;
}

BOOL CKxGridCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The code is checked through the common header first; only this code guarantees that lParam
    // points to the larger GridEditNotify.
    if (header->code != kGridEndLabelEdit) return CWnd::OnNotify(wParam, lParam, pResult);
    const auto* notify = reinterpret_cast<const GridEditNotify*>(lParam);
    // The item's lParam carries the key that ended the edit.
    EndInPlaceEdit(notify->item.row, notify->item.col, notify->item.strText, static_cast<UINT>(notify->item.lParam));
    *pResult = 0;
    return TRUE;
}

void CKxGridCtrl::EndInPlaceEdit(int row, int column, const CString& text, UINT key) {
    // The comparison has to precede SetItemText, after which old and new text would be equal.
    // Escape only keeps the modified mark from being set; the text passed in is stored either way.
    if (key != VK_ESCAPE && text != GetItemText(row, column)) m_flags |= kModified;
    SetItemText(row, column, text);
    InvalidateCellRect(row, column);
    // Sent after the text is stored, so an owner reading the cell in its handler gets the new
    // value.
    SendNotify(row, column, kGridEndEdit);
    // Uses the focus cell as it stands after the owner has answered, which need not be the cell
    // just edited.
    if (IsEditEndingNavigationKey(key)) OnEditCell(m_focusCell.row, m_focusCell.column, key);
}

CKxChildFrame* CKxGridCtrl::GetParentChildFrame() const {
    // The search starts at the parent and climbs the chain, so the nearest child frame wins and
    // the grid itself is not considered.
    for (CWnd* wnd = GetParent(); wnd; wnd = wnd->GetParent()) {
        if (wnd->IsKindOf(RUNTIME_CLASS(CKxChildFrame))) return static_cast<CKxChildFrame*>(wnd);
    }
    return nullptr;
}

CViewCutPage* CKxGridCtrl::GetParentPageView() const {
    for (CWnd* wnd = GetParent(); wnd; wnd = wnd->GetParent()) {
        if (PageParts* page = PageOfWindow(wnd)) return page->View();
    }
    return nullptr;
}

int CKxGridCtrl::ActivateInFrame(CWnd* window) {
    CKxChildFrame* frame = GetParentChildFrame();
    if (!frame) return 0;
    CKxChildFrame::SwitchFocusView(frame, window);
    return 1;
}

LRESULT CKxGridCtrl::SendNotify(int row, int column, int code) {
    if (!(m_flags & kNotifyOwner) || !m_hWnd) return 0;
    // Lives on the stack, which works because SendMessage returns only after the handler has
    // finished; a receiver must copy what it wants to keep.
    GridNotify notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notify.hdr.code = static_cast<UINT>(code);
    notify.row = row;
    notify.column = column;
    CWnd* target = GetOwner();
    if (!target) target = GetParent();
    if (!target) return 0;
    return target->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&notify));
}

void CKxGridCtrl::ModifyGridFlags(unsigned bits, BOOL redraw) {
    // Bits are only added here; passing 0 with redraw just repaints.
    m_flags |= bits;
    if (redraw) InvalidateGrid();
}

void CKxGridCtrl::InvalidateGrid() {
    if (m_hWnd) Invalidate();
}

// A DC obtained here must be given back with ReleaseDC; the result is null before the window
// exists.
CDC* CKxGridCtrl::GetGridDC() { return m_hWnd ? GetDC() : nullptr; }

COLORREF CKxGridCtrl::GetGridBackgroundColor() const {
    const ColorItem* item = GetPublicData()->GetColorItem(kGridBackgroundColor);
    // A missing colour item yields 0, which is black.
    return item ? item->GetColor() : 0;
}

unsigned CKxGridCtrl::LoadCellStyle() {
    // Rows shown in several side-by-side blocks have no grid lines, whatever the option says.
    if (m_rowBlocks > 1) return kNoLines;
    const OptionItem* option = GetPublicData()->GetOptionByKey(GetStyleOptionId());
    return option ? GridLinesOfOption(option->value) : kNoLines;
}

void CKxGridCtrl::SaveCellStyle(LPCTSTR text) {
    // Without a matching option nothing is written. m_flags is not touched here; the bits follow
    // at the next UpdateStyle with reload.
    if (OptionItem* option = GetPublicData()->GetOptionByKey(GetStyleOptionId())) {
        GetFrameServices().writeOptionToScheme(*option, kStyleOptionItemType, text);
    }
}

void CKxGridCtrl::UpdateStyle(BOOL reload) {
    if (!reload) return;
    // Clears the old style before adding the new, so two line styles cannot remain set together.
    // With horizontal lines the default 0x27FC1 becomes 0x23FC2: kFlatFixedCells is cleared too
    // and returns only if an overriding LoadCellStyle supplies it.
    m_flags = (m_flags & ~kStyleBits) | LoadCellStyle();
}

CFont* CKxGridCtrl::GetFixedFont(int kind) const {
    // Order of precedence: a derived table's override, then the big quote font for every kind,
    // then the listed font items.
    if (CFont* font = GetFontOverride()) return font;
    // The big quote font is not among the listed font items.
    if (m_flags & kBigFont) return GetPublicData()->FontMember(kBigQuoteFontMember).GetFont();
    // Any kind other than 0 or 1 gets the body font; the result is null when the settings lack the
    // item.
    int fontId = m_bodyFontItem;
    if (kind == 0) {
        fontId = 2005;
    } else if (kind == 1) {
        fontId = 2006;
    }
    const FontItem* item = GetPublicData()->GetFontItem(fontId);
    return item ? item->GetFont() : nullptr;
}

// Does nothing in the base grid; tables that allow editing override it to open the editor, with
// the key that led there.
void CKxGridCtrl::OnEditCell(int, int, UINT) {}

int CKxGridCtrl::GetHeaderRowHeight(int) const { return m_headerRowHeight; }

int CKxGridCtrl::GetDefaultColumnWidth(int) const { return m_defaultColumnWidth; }

int CKxGridCtrl::GetDefaultRowHeight(int) const { return m_defaultRowHeight; }
