/*
 * Shows the progress of work done elsewhere and passes on the user's wish to stop it. The
 * constructor creates the window, OnProgress feeds the log, status line and bar, and OnCancel
 * chooses by m_nStopMode whether to ask, call the installed stop function, hide or destroy.
 * Destruction passes through OnDestroy, which records the stop. The running flag and the stop
 * function are static, so the dialogs share them.
 */
#include "widgets/CDlgProgress.h"

#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/EditConstants.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"

namespace {

constexpr int kStatusText = 1003;
constexpr int kBar = 1000;
constexpr int kDetailsButton = 10321;
constexpr int kDetailLog = 10320;
// The ends of the window: below the details button when the log is
// closed, below the log when it is open.
constexpr int kClosedMargin = 10;
constexpr int kOpenMargin = 5;
// The stop mode that asks before it stops a running calculation.
constexpr int kAskBeforeStop = 4;

}  // namespace

std::atomic<BOOL> CDlgProgress::s_bCalculationRunning{FALSE};
void (*CDlgProgress::s_pfnStopCalculation)() = nullptr;

BEGIN_MESSAGE_MAP(CDlgProgress, CZelBaseDialog)
    ON_COMMAND(kDetailsButton, &CDlgProgress::OnDetails)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgProgress::CDlgProgress(int, CDlgProgress** ppSlot, CWnd* pParent, BOOL bShowDetails)
    : CZelBaseDialog(IDD, pParent), m_bShowDetails(bShowDetails) {
    if (ppSlot) SetOwnerSlot(ppSlot);
    // Create sends WM_INITDIALOG before it returns, so OnInitDialog runs inside this constructor.
    // The members it uses, such as m_bShowDetails, must be set by now, and overrides in a further
    // derived class are not reached yet.
    Create(IDD, pParent);
}

CDlgProgress::~CDlgProgress() { s_bCalculationRunning = FALSE; }

CDlgProgress* CDlgProgress::ShowInSlot(CDlgProgress*& slot, const char* text) {
    if (slot != nullptr && !::IsWindow(slot->m_hWnd)) slot = nullptr;
    if (slot == nullptr) slot = new CDlgProgress(0, &slot, nullptr, FALSE);
    slot->AddDetailText(text);
    slot->m_nStopMode = kAskBeforeStop;
    return slot;
}

void CDlgProgress::DoDataExchange(CDataExchange* pDX) {
    DDX_ControlEx(pDX, kStatusText, m_status);
    DDX_ControlEx(pDX, kBar, m_bar);
}

BOOL CDlgProgress::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    CWnd* details = GetDlgItem(kDetailsButton);
    details->ShowWindow(m_bShowDetails ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDCANCEL, "关闭");
    CRect button;
    details->GetWindowRect(&button);
    CRect window;
    GetWindowRect(&window);
    // Cuts the window off below the button, which leaves the log outside it: with the window's top
    // at 100 and the button's bottom at 300, the height becomes 210.
    SetWindowPos(nullptr, 0, 0, window.Width(), button.bottom + kClosedMargin - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CDlgProgress::OnDetails() {
    CRect log;
    GetDlgItem(kDetailLog)->GetWindowRect(&log);
    CRect window;
    GetWindowRect(&window);
    // The window's own height tells whether the log is open, so there is no flag to keep in step.
    // With the window's top at 100 and the log from 310 to 450, a bottom of 310 grows to 455
    // (height 355); the next press finds 455 past 450 and shrinks it to 305 (height 205).
    const int bottom = window.bottom < log.bottom ? log.bottom + kOpenMargin : log.top - kOpenMargin;
    SetWindowPos(nullptr, 0, 0, window.Width(), bottom - window.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CDlgProgress::SetPos(float fPos) {
    // The bar has no window until DoDataExchange has bound it.
    if (!m_bar.m_hWnd) return FALSE;
    m_bar.SetPos(fPos);
    return TRUE;
}

void CDlgProgress::AddDetailText(CString text) {
    if (!m_hWnd) return;
    m_status.SetWindowText(text);
    CWnd* log = GetDlgItem(kDetailLog);
    const int end = log->GetWindowTextLength();
    // An empty selection at the end makes EM_REPLACESEL append instead of overwriting the log.
    log->SendMessage(EM_SETSEL, end, end);
    const CString line = text + "\r\n";
    log->SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(line)));
    // Scrolling by the full line count is more than enough, and the edit control stops at its last
    // line.
    log->SendMessage(EM_LINESCROLL, 0, log->SendMessage(EM_GETLINECOUNT));
}

void CDlgProgress::EnableStop(BOOL bEnable) {
    m_bStopEnabled = bEnable;
    if (CWnd* stop = m_hWnd ? GetDlgItem(IDCANCEL) : nullptr) stop->ShowWindow(bEnable ? SW_SHOW : SW_HIDE);
}

BOOL CDlgProgress::IsStopClick(const MSG*) const { return FALSE; }

// With 30 of 120 done the bar goes to 0.25. An empty text leaves the status line and the log as
// they are.
BOOL CDlgProgress::OnProgress(UINT nDone, UINT nTotal, BOOL bFinished, CString text) {
    if (!text.IsEmpty()) AddDetailText(text);
    // Nothing to do counts as nothing done.
    SetPos(bFinished || nTotal == 0 ? 0.0f : static_cast<float>(nDone) / static_cast<float>(nTotal));
    return !m_bStopRequested;
}

void CDlgProgress::StopCalculation() {
    if (s_pfnStopCalculation) s_pfnStopCalculation();
}

void CDlgProgress::OnCancel() {
    if (!m_bStopEnabled) return;
    switch (m_nStopMode) {
    case 4:
        // Without a running calculation the window closes unasked. No is the default button, so a
        // stray Enter keeps the work going.
        if (s_bCalculationRunning) {
            CWnd* main = AfxGetMainWnd();
            if (::MessageBox(main ? main->m_hWnd : HWND(), "当前正在处理，是否终止？", "提示：",
                             MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
                return;
            }
            s_bCalculationRunning = FALSE;
        }
        break;
    case 6:
        if (!m_bNoConfirm && ::MessageBox(m_hWnd, "这将导致计算结果不完整甚至错误!\n确实要停止吗?", "提示",
                                          MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            return;
        }
        StopCalculation();
        break;
    case 3: StopCalculation(); break;
    // Returns before DestroyWindow, so the object and its creator's pointer stay usable.
    case 999: ShowWindow(SW_HIDE); return;
    default: break;
    }
    // A modeless dialog has to be destroyed, as EndDialog would merely hide it. This must stay the
    // last step, because the dialog deletes itself when its window goes.
    DestroyWindow();
}

void CDlgProgress::OnDestroy() {
    m_bStopRequested = TRUE;
    // Covers a window destroyed without passing through OnCancel, so that a mode 4 calculation is
    // still told to stop.
    if (m_nStopMode == kAskBeforeStop) s_bCalculationRunning = FALSE;
    CZelBaseDialog::OnDestroy();
}
