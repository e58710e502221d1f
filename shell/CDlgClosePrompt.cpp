/*
 * Shows a prompt with the seconds left and confirms itself when they run out. Initialisation turns
 * the timeout into whole seconds and starts a one-second timer; its ticks count down and refresh
 * the text, and the one that reaches zero ends the dialog as OK. The timer id doubles as the
 * running state, so a second stop does nothing.
 */
#include "shell/CDlgClosePrompt.h"

#include "platform/afx/CWinApp.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/controls/StaticConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/WinMessages.h"

namespace {

constexpr int kPromptIcon = 10314;
constexpr int kPromptText = 10315;
constexpr int kNoMorePrompt = 10316;
constexpr UINT kPromptIconResource = 10155;
constexpr UINT_PTR kCountdownTimer = 1;
constexpr UINT kCountdownMs = 1000;
constexpr UINT_PTR kNoTimer = static_cast<UINT_PTR>(-1);

}  // namespace

BEGIN_MESSAGE_MAP(CDlgClosePrompt, CZelBaseDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_COMMAND(kNoMorePrompt, &CDlgClosePrompt::OnNoMorePrompt)
END_MESSAGE_MAP()

CDlgClosePrompt::CDlgClosePrompt(LPCTSTR prompt, int timeoutMs, int, CWnd* pParent)
    : CZelBaseDialog(IDD, pParent), m_strPrompt(prompt), m_timeoutMs(timeoutMs) {}

void CDlgClosePrompt::DoDataExchange(CDataExchange* pDX) {
    DDX_ControlEx(pDX, kPromptText, m_text);
    DDX_Check(pDX, kNoMorePrompt, m_bNoMorePrompt);
    DDX_Text(pDX, kPromptText, m_strPrompt);
}

BOOL CDlgClosePrompt::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    const HICON icon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kPromptIconResource));
    SendDlgItemMessage(kPromptIcon, STM_SETICON, icon.value);
    // The fraction is dropped: 5900 gives 5. A timeout of 500 gives 0, and the first tick then
    // goes to -1, past the zero test.
    m_secondsLeft = m_timeoutMs / 1000;
    ShowSecondsLeft();
    if (m_timer == kNoTimer) m_timer = SetTimer(kCountdownTimer, kCountdownMs);
    return TRUE;
}

void CDlgClosePrompt::ShowSecondsLeft() {
    if (!m_text.m_hWnd) return;
    CString text;
    text.Format("等待时间: %i 秒", m_secondsLeft);
    m_text.SetWindowText(m_strPrompt + text);
}

void CDlgClosePrompt::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kCountdownTimer) {
        CZelBaseDialog::OnTimer(nIDEvent);
        return;
    }
    if (--m_secondsLeft >= 0) ShowSecondsLeft();
    if (m_secondsLeft == 0) {
        // Stopped first, so that no further tick arrives while OnOK ends the dialog.
        StopTimer();
        OnOK();
    }
}

// Follows the check box on each click, without waiting for a data exchange.
void CDlgClosePrompt::OnNoMorePrompt() { m_bNoMorePrompt = !m_bNoMorePrompt; }

void CDlgClosePrompt::OnDestroy() {
    CZelBaseDialog::OnDestroy();
    StopTimer();
}

void CDlgClosePrompt::StopTimer() {
    if (m_timer == kNoTimer) return;
    KillTimer(m_timer);
    m_timer = kNoTimer;
}
