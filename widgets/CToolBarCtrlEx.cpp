/*
 * Fills a tool bar from a list of command ids and keeps a copy of each button, so that the
 * customise dialog can be answered from the copies after buttons have left the bar. Creation runs
 * in a fixed order: the window, the image and button sizes, the bitmap, then one button per
 * command. A press is turned back into a command by testing the point against the buttons'
 * rectangles. The handlers for the start of customising and for Reset share one registry value,
 * which the first writes and the second reads back.
 */
#include "widgets/CToolBarCtrlEx.h"

#include <cstring>

#include "platform/afx/CWinApp.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/ToolTipConstants.h"
#include "platform/controls/ToolTipStructs.h"
#include "platform/core/StringTable.h"
#include "platform/gdi/ImageResources.h"
#include "platform/sys/RegistryApi.h"

BEGIN_MESSAGE_MAP(CToolBarCtrlEx, CToolBarCtrl)
    ON_WM_LBUTTONDOWN()
    ON_NOTIFY_REFLECT(TBN_CUSTHELP, &CToolBarCtrlEx::OnCustomizeHelp)
    ON_NOTIFY_REFLECT(TBN_TOOLBARCHANGE, &CToolBarCtrlEx::OnAdjustEvent)
    ON_NOTIFY_REFLECT(TBN_ENDADJUST, &CToolBarCtrlEx::OnAdjustEvent)
    ON_NOTIFY_REFLECT(TBN_ENDDRAG, &CToolBarCtrlEx::OnAdjustEvent)
    ON_NOTIFY_REFLECT(TBN_QUERYDELETE, &CToolBarCtrlEx::OnQueryChange)
    ON_NOTIFY_REFLECT(TBN_QUERYINSERT, &CToolBarCtrlEx::OnQueryChange)
    ON_NOTIFY_REFLECT(TBN_RESET, &CToolBarCtrlEx::OnReset)
    ON_NOTIFY_REFLECT(TBN_BEGINADJUST, &CToolBarCtrlEx::OnBeginAdjust)
    ON_NOTIFY_REFLECT_EX(TBN_BEGINDRAG, &CToolBarCtrlEx::OnBeginDrag)
    ON_NOTIFY_REFLECT(TBN_GETBUTTONINFO, &CToolBarCtrlEx::OnGetButtonInfo)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, &CToolBarCtrlEx::OnToolTipText)
END_MESSAGE_MAP()

namespace {

// Key and value are shared by OnBeginAdjust and OnReset; changing them in one place alone would
// make Reset read something other than what was saved.
constexpr char kSavedStateKey[] = "Software\\Microsoft\\VC40\\Samples\\CtrlDemo";
constexpr char kSavedStateValue[] = "Standard Tool Bar";

}  // namespace

CToolBarCtrlEx::CToolBarCtrlEx() = default;

CToolBarCtrlEx::~CToolBarCtrlEx() {
    // The window goes first, while the members its messages may use still exist.
    DestroyWindow();
    m_buttons.clear();
    m_commands.clear();
}

BOOL CToolBarCtrlEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, UINT nBitmapID,
                            int nImageWidth, int nImageHeight, int nButtonWidth, int nButtonHeight) {
    // On FALSE from BuildButtons the window already exists; it is left to the destructor or the
    // caller to destroy.
    if (!CToolBarCtrl::Create(dwStyle, rect, pParentWnd, nID)) return FALSE;
    return BuildButtons(nBitmapID, nImageWidth, nImageHeight, nButtonWidth, nButtonHeight);
}

BOOL CToolBarCtrlEx::BuildButtons(UINT nBitmapID, int nImageWidth, int nImageHeight, int nButtonWidth,
                                  int nButtonHeight) {
    SetBitmapSize(CSize(nImageWidth, nImageHeight));
    SetButtonSize(CSize(nButtonWidth, nButtonHeight));
    m_bitmap.DeleteObject();
    // The bitmap stays in a member because the control draws from it for as long as it has the
    // buttons.
    m_bitmap.Attach(LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nBitmapID)));
    const int count = static_cast<int>(m_commands.size());
    // The strip is declared to hold one image per command, so with three commands the buttons use
    // images 0, 1 and 2.
    if (!m_bitmap.m_hObject || AddBitmap(count, &m_bitmap) < 0) return FALSE;
    m_buttons.clear();
    for (int index = 0; index < count; ++index) {
        TBBUTTON button;
        button.iBitmap = index;
        button.idCommand = static_cast<int>(m_commands[static_cast<std::size_t>(index)]);
        button.fsState = TBSTATE_ENABLED;
        button.iString = 0;
        m_buttons.push_back(button);
        AddButtons(1, &m_buttons.back());
        // The hook runs after the control has its button, so a change made there to the passed
        // entry alters the stored copy and not the bar.
        OnButtonAdded(nBitmapID, index, m_buttons.back());
    }
    return TRUE;
}

void CToolBarCtrlEx::OnButtonAdded(UINT, int, TBBUTTON&) {}

int CToolBarCtrlEx::HitTest(CPoint point) {
    for (int index = 0; index < GetButtonCount(); ++index) {
        CRect rect;
        TBBUTTON button;
        // All three tests must succeed, so a button whose rectangle or data can't be had is passed
        // over and the search goes on.
        if (GetItemRect(index, &rect) && rect.PtInRect(point) && GetButton(index, &button)) return button.idCommand;
    }
    return -1;
}

LRESULT CToolBarCtrlEx::SendCommand(UINT nCommand, LPARAM lParam) {
    CWnd* main = AfxGetMainWnd();
    return main ? main->SendMessage(WM_COMMAND, nCommand, lParam) : 0;
}

void CToolBarCtrlEx::OnLButtonDown(UINT nFlags, CPoint point) {
    // The base class handles the press before the command goes out, so the command's handler runs
    // after the control's own tracking.
    CToolBarCtrl::OnLButtonDown(nFlags, point);
    const int command = HitTest(point);
    if (command != -1) SendCommand(static_cast<UINT>(command), 0);
}

void CToolBarCtrlEx::OnCustomizeHelp(NMHDR*, LRESULT* pResult) {
    ::MessageBox(m_hWnd, "Help not implemented!", nullptr, MB_OK);
    *pResult = 0;
}

void CToolBarCtrlEx::OnAdjustEvent(NMHDR*, LRESULT* pResult) { *pResult = 0; }

// TRUE allows the change; this one handler serves both the insert and the delete question.
void CToolBarCtrlEx::OnQueryChange(NMHDR*, LRESULT* pResult) { *pResult = TRUE; }

void CToolBarCtrlEx::OnReset(NMHDR*, LRESULT* pResult) {
    RestoreState(HKEY_CURRENT_USER, kSavedStateKey, kSavedStateValue);
    *pResult = TRUE;
}

void CToolBarCtrlEx::OnBeginAdjust(NMHDR*, LRESULT* pResult) {
    SaveState(HKEY_CURRENT_USER, kSavedStateKey, kSavedStateValue);
    *pResult = 0;
}

BOOL CToolBarCtrlEx::OnBeginDrag(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // FALSE from an extended reflect handler lets the notice go on to the parent window.
    return FALSE;
}

void CToolBarCtrlEx::OnGetButtonInfo(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* info = reinterpret_cast<NMTOOLBAR*>(pNMHDR);
    // The customise dialog asks for entries 0, 1, 2 and so on until it hears FALSE, so the range
    // test is also what ends its list.
    if (info->iItem < 0 || info->iItem >= static_cast<int>(m_buttons.size())) {
        *pResult = FALSE;
        return;
    }
    info->tbButton = m_buttons[static_cast<std::size_t>(info->iItem)];
    if (info->pszText && info->cchText > 0) {
        // Emptied first, so a command without a string gives an empty text and not leftover bytes.
        info->pszText[0] = '\0';
        LoadString(AfxGetResourceHandle(), static_cast<UINT>(info->tbButton.idCommand), info->pszText, info->cchText);
    }
    *pResult = TRUE;
}

BOOL CToolBarCtrlEx::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    auto* tip = reinterpret_cast<NMTTDISPINFO*>(pNMHDR);
    tip->szText[0] = '\0';
    LoadString(AfxGetResourceHandle(), static_cast<UINT>(pNMHDR->idFrom), tip->szText, sizeof tip->szText);
    // Cuts at the first line break: "Open\nOpen a file" shows as "Open".
    if (char* lineBreak = std::strchr(tip->szText, '\n')) *lineBreak = '\0';
    tip->lpszText = tip->szText;
    *pResult = 0;
    return TRUE;
}
