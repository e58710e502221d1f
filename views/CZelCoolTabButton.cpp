#include "views/CZelCoolTabButton.h"

#include <cstdlib>
#include <vector>

#include "foundation/TextSplit.h"
#include "frame/ExternalProgramApi.h"
#include "frame/FrameServices.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/win/InputApi.h"
#include "platform/win/ShellApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxControlApp.h"
#include "shell/PageFrame.h"
#include "shell/PageTypeApi.h"

IMPLEMENT_DYNAMIC(CZelCoolTabButton, CExtButton)

BEGIN_MESSAGE_MAP(CZelCoolTabButton, CExtButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr int kAddressWithBar = 1;

}  // namespace

CZelCoolTabButton::CZelCoolTabButton(int configKey) : m_nKey(configKey) {
    if (m_nKey != 0) LoadConfig();
}

void CZelCoolTabButton::LoadConfig() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return;
    CString key;
    key.Format("%d", m_nKey);
    std::vector<CString> fields;
    if (SplitString(app->GetProfileString(kConfigSection, key, ""), ";", fields) <= 2) return;
    m_strCaption = fields[0];
    m_strCommand = fields[1];
    m_nKind = std::atoi(fields[2].GetString());
}

// An empty command starts nothing: there is no program to name.
void CZelCoolTabButton::RunConfiguredAction() {
    if (m_strCommand.IsEmpty()) return;
    switch (m_nKind) {
    case kShowAddress:
        ShowAddressInInfoPage();
        break;
    case kExternalProgram:
        LaunchExternalProgram(m_strCommand, CString(), CString(), CString());
        break;
    case kMainCommand:
        if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, static_cast<WPARAM>(std::atoi(m_strCommand.GetString())), 0);
        break;
    default:
        StartProgramLine();
        break;
    }
}

void CZelCoolTabButton::ShowAddressInInfoPage() const {
    PageFrame* page = FindOpenPageView(kPageTypeBrowser, TRUE);
    CWnd* frame = page != nullptr ? page->GetFrameWnd() : nullptr;
    if (frame == nullptr) return;
    GetFrameServices().showInfoAddress(frame->GetWindow(GW_CHILD), m_strCommand, kAddressWithBar);
}

// The program up to the first blank, the rest its parameters.
void CZelCoolTabButton::StartProgramLine() const {
    CString line = m_strCommand;
    line.Trim();
    const int blank = line.Find(' ');
    const CString program = blank < 0 ? line : line.Left(blank);
    const CString parameters = blank < 0 ? CString() : line.Mid(blank + 1);
    ShellExecute(HWND(), "open", program, parameters.IsEmpty() ? nullptr : parameters.GetString(), nullptr, SW_SHOWNORMAL);
}

BOOL CZelCoolTabButton::HasDropDown() const { return GetDlgCtrlID() == static_cast<int>(kPageButton); }

bool CZelCoolTabButton::RunsAtPress() const {
    const int id = GetDlgCtrlID();
    return id == static_cast<int>(kListButton) || id == static_cast<int>(kListButtonShown);
}

// The press runs the command and holds the pointer for the repeat; a
// repeated press away from the button waits for the pointer to come back.
void CZelCoolTabButton::OnLButtonDown(UINT nFlags, CPoint point) {
    const bool held = m_bRepeating && ::GetCapture() == m_hWnd;
    CRect client;
    GetClientRect(&client);
    if (!RunsAtPress() || (!held && !client.PtInRect(point))) {
        CExtButton::OnLButtonDown(nFlags, point);
        return;
    }
    SetCapture();
    SetTimer(kRepeatTimer, held ? kRepeatIntervalMs : kRepeatDelayMs);
    m_bRepeating = true;
    if (!client.PtInRect(point)) return;
    if (CWnd* strip = GetParent()) strip->SendMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), 0);
    // A menu the command showed took the release.
    if (::GetKeyState(VK_LBUTTON) >= 0) StopRepeat();
}

// A quick second press opens the list again.
void CZelCoolTabButton::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (RunsAtPress()) {
        OnLButtonDown(nFlags, point);
        return;
    }
    CExtButton::OnLButtonDblClk(nFlags, point);
}

void CZelCoolTabButton::OnLButtonUp(UINT nFlags, CPoint point) {
    if (!RunsAtPress()) {
        CExtButton::OnLButtonUp(nFlags, point);
        return;
    }
    StopRepeat();
}

void CZelCoolTabButton::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kRepeatTimer) {
        CExtButton::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kRepeatTimer);
    if (!m_bRepeating || ::GetCapture() != m_hWnd || ::GetKeyState(VK_LBUTTON) >= 0) {
        StopRepeat();
        return;
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(cursor.x), static_cast<WORD>(cursor.y)));
}

void CZelCoolTabButton::StopRepeat() {
    m_bRepeating = false;
    KillTimer(kRepeatTimer);
    if (::GetCapture() == m_hWnd) ReleaseCapture();
}
