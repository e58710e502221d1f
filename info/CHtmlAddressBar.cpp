/*
 * Shows a bar with a label, a button and an address box, and sends the typed address to the view
 * that manages the pages. The button and the Enter key both end in NavigateToAddress, which reads
 * the box and calls the manager. The label and button come from a dialog template registered in
 * code, while the box is added in OnCreate and placed in OnSize.
 */
#include "info/CHtmlAddressBar.h"

#include "info/CKxHtmlManView.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/ControlBarStyles.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/DialogResources.h"
#include "platform/controls/StaticConstants.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowTreeApi.h"

namespace {

constexpr DWORD kAddressStyle = 0x50000042;  // child, visible, drop-down, automatic scrolling
constexpr DWORD kBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY;
constexpr int kAddressGap = 10;

// The bar's template, made once.
void RegisterAddressBarTemplate() {
    // A second bar finds the template already registered and uses it again.
    if (plat::DialogResources::Find(CHtmlAddressBar::IDD)) return;
    plat::DialogTemplate bar;
    bar.style = WS_CHILD | DS_SETFONT;
    bar.cx = 400;
    bar.cy = 16;
    bar.pointSize = 9;
    bar.faceName = "宋体";
    bar.items.push_back({SS_LEFT | WS_CHILD | WS_VISIBLE, 0, 2, 4, 26, 10, -1, "Static", "地址：", {}});
    bar.items.push_back({BS_PUSHBUTTON | WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 30, 1, 30, 14, CHtmlAddressBar::IDC_GO,
                         "Button", "转到", {}});
    plat::DialogResources::Register(CHtmlAddressBar::IDD, bar);
}

}  // namespace

IMPLEMENT_DYNAMIC(CHtmlAddressBar, CDialogBarBase)

BEGIN_MESSAGE_MAP(CHtmlAddressBar, CDialogBarBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_COMMAND(CHtmlAddressBar::IDC_GO, &CHtmlAddressBar::OnGo)
    ON_UPDATE_COMMAND_UI(CHtmlAddressBar::IDC_GO, &CHtmlAddressBar::OnUpdateGo)
END_MESSAGE_MAP()

BOOL CHtmlAddressBar::Create(CKxHtmlManView* manager) {
    m_pManager = manager;
    RegisterAddressBarTemplate();
    return CDialogBar::Create(manager, IDD, kBarStyle, IDD);
}

int CHtmlAddressBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDialogBarBase::OnCreate(lpCreateStruct) == -1) return -1;
    // The rectangle is provisional: OnSize moves the box beside the button.
    m_wndAddress.Create(kAddressStyle, CRect(0, 0, 10, 120), this, IDC_ADDRESS);
    return 0;
}

void CHtmlAddressBar::OnSize(UINT nType, int cx, int cy) {
    CDialogBarBase::OnSize(nType, cx, cy);
    CWnd* go = GetDlgItem(IDC_GO);
    // A size message can arrive during creation, before the button or the box exists.
    if (!go || !::IsWindow(m_wndAddress.m_hWnd)) return;
    CRect button;
    go->GetWindowRect(&button);
    ScreenToClient(&button);
    // With the button ending at 70 and a width of 400, the box starts at 80 and is 319 wide,
    // ending one pixel before the bar's edge.
    const int left = button.right + kAddressGap;
    m_wndAddress.MoveWindow(left, button.top, cx - 1 - left, button.Height());
}

void CHtmlAddressBar::OnGo() { NavigateToAddress(); }

// The frame has no handler for the button, so its idle update would grey it.
void CHtmlAddressBar::OnUpdateGo(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

BOOL CHtmlAddressBar::NavigateToAddress() {
    CString address;
    m_wndAddress.GetWindowText(address);
    if (address.IsEmpty() || !m_pManager) return FALSE;
    m_pManager->Navigate(address);
    return TRUE;
}

BOOL CHtmlAddressBar::PreTranslateMessage(MSG* pMsg) {
    // The focus may be in an edit field inside the box, hence the child test. NavigateToAddress
    // stands last so that it runs for Enter in the box alone; when it returns FALSE, as for an
    // empty address, the key goes on to the base class.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN &&
        (pMsg->hwnd == m_wndAddress.m_hWnd || ::IsChild(m_wndAddress.m_hWnd, pMsg->hwnd)) && NavigateToAddress()) {
        return TRUE;
    }
    return CDialogBarBase::PreTranslateMessage(pMsg);
}
