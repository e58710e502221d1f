/*
 * Runs a dialog from its first show to its deletion: its own modal loop, the animated show, the
 * shaded buttons and a help button painted in the caption. ShowDialog posts a registered message
 * that comes back to OnOpenDataTip and enters RunModalLoop, which enters the loop in a per-thread
 * list; EndModalLoop finds it there and stops it. A modeless dialog deletes itself in
 * PostNcDestroy, so code that may destroy the window must not touch members afterwards.
 */
#include "widgets/CZelBaseDialog.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "messages/RegisteredMessages.h"
#include "platform/afx/AcceleratorApi.h"
#include "platform/afx/CDataExchange.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CWindowDC.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/DialogConstants.h"
#include "platform/core/CNotSupportedException.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/sys/CException.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalLoop.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowTreeApi.h"
#include "widgets/BitmapLoading.h"
#include "widgets/CShadeButtonMap.h"
#include "widgets/CZelShadeButton.h"
#include "widgets/DataTipApi.h"
#include "widgets/DialogHelpKey.h"

IMPLEMENT_DYNAMIC(CZelBaseDialog, CDialog)

BEGIN_MESSAGE_MAP(CZelBaseDialog, CDialog)
    ON_WM_NCPAINT()
    ON_WM_NCACTIVATE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_HELPINFO()
    ON_COMMAND(IDHELP, &CZelBaseDialog::OnHelp)
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONDOWN()
    ON_REGISTERED_MESSAGE(g_msgOpenDataTip, &CZelBaseDialog::OnOpenDataTip)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kGrowMs = 100;
constexpr UINT kDialogIcon = 10111;
constexpr UINT kHelpButtonStrip = 28637;
constexpr COLORREF kHelpButtonMask = RGB(0, 128, 128);
// The last key message.
constexpr UINT kLastKeyMessage = 0x0109;

// The modal loops of this thread's dialogs, innermost last.
struct DialogLoop {
    HWND hwnd;
    plat::ModalLoop* loop;
};

std::vector<DialogLoop>& DialogLoops() {
    thread_local std::vector<DialogLoop> loops;
    return loops;
}

// Searches from the back, so a window with two nested loops yields the inner one; null when no
// loop of the window is listed.
plat::ModalLoop* RunningLoopOf(HWND hwnd) {
    auto& loops = DialogLoops();
    auto it = std::find_if(loops.rbegin(), loops.rend(), [hwnd](const DialogLoop& l) { return l.hwnd == hwnd; });
    return it == loops.rend() ? nullptr : it->loop;
}

// The caption help button's image, made at the first non-client paint
// of any dialog and kept for the program's life.
CImageList* HelpButtonImages() {
    static CImageList* const images = MakeResourceImageList(kHelpButtonStrip, 16, 16, kHelpButtonMask);
    return images;
}

}  // namespace

CZelBaseDialog::CZelBaseDialog(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_pButtonMap(new CShadeButtonMap) {}

CZelBaseDialog::~CZelBaseDialog() {
    if (m_hWnd) m_pButtonMap->UnskinAll(m_hWnd);
    delete m_pButtonMap;
}

// Blocks until the loop ends and returns the result stored by EndModalLoop, or -1 when the window
// or object went away meanwhile. The handle is copied first because the members may be gone after
// Run.
int CZelBaseDialog::RunModalLoop(DWORD dwFlags) {
    const HWND hwnd = m_hWnd;
    m_bContinueLoop = TRUE;
    plat::ModalLoop::Hooks hooks;
    hooks.pump = [](MSG& msg) { return plat::PumpThreadMessage(msg) != FALSE; };
    // The object is only asked while its window (and so the object) lives.
    hooks.continueModal = [this, hwnd] { return CWnd::FromHandlePermanent(hwnd) == this && ContinueModal(); };
    hooks.show = [this] { ShowFirst(); };
    plat::ModalLoop loop(hwnd, ::GetParent(hwnd), std::move(hooks));
    DialogLoops().push_back({hwnd, &loop});
    try {
        loop.Run(dwFlags);
    } catch (CException* exception) {
        exception->Delete();
    }
    auto& loops = DialogLoops();
    loops.erase(std::find_if(loops.begin(), loops.end(), [&loop](const DialogLoop& l) { return l.loop == &loop; }));
    // A modeless dialog may be gone with its window.
    if (CWnd::FromHandlePermanent(hwnd) != this) return -1;
    m_bContinueLoop = FALSE;
    return m_nModalResult;
}

BOOL CZelBaseDialog::ContinueModal() { return m_bContinueLoop; }

// The result is stored before the loop is told to end, because RunModalLoop returns
// m_nModalResult. With no listed loop, just the two fields change.
void CZelBaseDialog::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    m_bContinueLoop = FALSE;
    if (plat::ModalLoop* loop = RunningLoopOf(m_hWnd)) loop->End(nResult);
}

void CZelBaseDialog::EndDialogLoop(int) {
    m_bContinueLoop = FALSE;
    // The empty message wakes a loop that waits for input, so that it asks ContinueModal again and
    // sees the cleared flag.
    PostMessage(WM_NULL);
}

void CZelBaseDialog::ShowFirst() {
    if (m_nShowState == 2) {
        ShowWindow(SW_SHOWNORMAL);
    } else if (!m_hWnd) {
        return;
    } else if (IsIconic()) {
        ShowWindow(SW_RESTORE);
    } else if (IsZoomed()) {
        ShowWindow(SW_SHOWNORMAL);
    } else if (::AnimateWindow(m_hWnd, kGrowMs, AW_CENTER | AW_ACTIVATE)) {
        Invalidate();
    } else {
        ShowWindow(SW_SHOWNORMAL);
    }
    UpdateWindow();
}

BOOL CZelBaseDialog::AnimateShowWindow(int nCmdShow) {
    if (m_nShowState == 2 || nCmdShow == SW_HIDE || nCmdShow == SW_MINIMIZE) return ShowWindow(nCmdShow);
    if (!m_hWnd) return FALSE;
    if (IsIconic()) return ShowWindow(SW_RESTORE);
    if (!IsZoomed() && ::AnimateWindow(m_hWnd, kGrowMs, AW_CENTER | AW_ACTIVATE)) {
        Invalidate();
        return TRUE;
    }
    return ShowWindow(nCmdShow);
}

// For example, ShowDialog(5) shows an existing window and posts the loop message; a later
// ShowDialog(kShowDialogOk) sets the show state to 1 and ends the loop with IDOK; one more
// ShowDialog(5) then finds state 1 and destroys the window instead of showing it.
INT_PTR CZelBaseDialog::ShowDialog(int nCode) {
    if (!m_hWnd) return DoModal();
    if (nCode == kShowDialogCancel) {
        m_nShowState = 1;
        if (RunningLoopOf(m_hWnd)) {
            EndModalLoop(IDCANCEL);
        } else {
            CDialog::OnCancel();
        }
    } else if (nCode == kShowDialogOk) {
        m_nShowState = 1;
        EndModalLoop(IDOK);
    } else if (nCode == SW_HIDE || nCode == SW_MINIMIZE) {
        m_bContinueLoop = FALSE;
        AnimateShowWindow(nCode);
    } else if (nCode >= 1 && nCode <= 5) {
        if (m_nShowState == 1) {
            // A modeless dialog deletes itself inside this call, so the function returns without
            // touching a member.
            DestroyWindow();
            return 0;
        }
        try {
            m_nModalResult = -1;
            AnimateShowWindow(nCode);
            SetFocus();
            // The loop runs once this call has returned to its caller.
            PostMessage(g_msgOpenDataTip, g_msgOpenDataTip, MLF_SHOWONIDLE | MLF_NOIDLEMSG);
        } catch (CException* exception) {
            exception->Delete();
            DestroyWindow();
        }
    }
    return 0;
}

BOOL CZelBaseDialog::CreateModeless() { return FALSE; }

BOOL CZelBaseDialog::OnInitDialog() {
    // The base call comes first: its data exchange lets DDX_ControlEx attach the control objects
    // before the buttons are skinned below.
    CDialog::OnInitDialog();
    if (AfxGetApp()) {
        const HICON icon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kDialogIcon));
        SendMessage(WM_SETICON, ICON_BIG, icon.value);
        SendMessage(WM_SETICON, ICON_SMALL, icon.value);
    }
    m_pButtonMap->SkinChildButtons(m_hWnd);
    return TRUE;
}

// GetKeyState is negative while the key is down. The accelerator table is tried for messages from
// WM_KEYFIRST (0x0100) to 0x0109, and a key it translates goes no further.
BOOL CZelBaseDialog::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYF1) return GetKeyState(VK_SHIFT) < 0 ? CDialog::PreTranslateMessage(pMsg) : TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= kLastKeyMessage && m_hAccel &&
        TranslateAccelerator(m_hWnd, m_hAccel, pMsg)) {
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CZelBaseDialog::OnOK() {
    if (IsModeless()) {
        DestroyWindow();
    } else {
        CDialog::OnOK();
    }
}

void CZelBaseDialog::OnCancel() {
    OnCancelHook();
    if (IsModeless()) {
        DestroyWindow();
    } else {
        CDialog::OnCancel();
    }
}

// The hook runs while the object is still whole. The owner's pointer is nulled before the delete,
// so the slot is not left pointing at a deleted dialog. IsModeless reads that pointer, so an owner
// that has nulled it already must delete the dialog itself.
void CZelBaseDialog::PostNcDestroy() {
    OnPostNcDestroyHook();
    if (!IsModeless()) return;
    m_ownerSlot.clear(m_ownerSlot.slot);
    delete this;
}

void CZelBaseDialog::OnPostNcDestroyHook() {}

void CZelBaseDialog::OnCancelHook() {}

BOOL CZelBaseDialog::OnHelpInfo(HELPINFO*) { return TRUE; }

void CZelBaseDialog::OnHelp() {}

LRESULT CZelBaseDialog::OnNcHitTest(CPoint) { return Default(); }

LRESULT CZelBaseDialog::OnOpenDataTip(WPARAM wParam, LPARAM lParam) {
    if (wParam == g_msgOpenDataTip) {
        RunModalLoop(static_cast<DWORD>(lParam));
        return 0;
    }
    if (lParam == 0) return 0;
    *reinterpret_cast<CString*>(lParam) = GetDialogHelpKey(m_nIDHelp);
    return lParam;
}

// Windows shows no help button of its own beside minimise and maximise boxes, so one is drawn four
// caption-button widths from the right edge. With a window 400 wide and SM_CXSIZE 18, x is 400 -
// 72 - 3 = 325, counted from the window's corner, frame included.
void CZelBaseDialog::PaintHelpButton() {
    CImageList* images = HelpButtonImages();
    const DWORD style = GetStyle();
    const DWORD wanted = WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_SYSMENU;
    if (!images->GetSafeHandle() || (style & wanted) != wanted || !(GetExStyle() & WS_EX_CONTEXTHELP)) return;
    CRect window;
    GetWindowRect(&window);
    const POINT at{window.Width() - 4 * GetSystemMetrics(SM_CXSIZE) - 3,
                   GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYSIZE)};
    CWindowDC dc(this);
    images->Draw(&dc, 0, at, ILD_TRANSPARENT);
}

void CZelBaseDialog::OnNcPaint() {
    HelpButtonImages();
    // The default painting covers the caption, so the button has to follow it.
    Default();
    PaintHelpButton();
}

BOOL CZelBaseDialog::OnNcActivate(BOOL) {
    Default();
    PaintHelpButton();
    return TRUE;
}

// The inner block ends the CPaintDC, which validates the client area; without it WM_PAINT would
// keep coming.
void CZelBaseDialog::OnPaint() {
    { CPaintDC dc(this); }
    PaintHelpButton();
}

bool CZelBaseDialog::IsHelpClick(UINT nHitTest, CPoint point) const {
    if (nHitTest == HTHELP) return true;
    return (GetExStyle() & WS_EX_CONTEXTHELP) && IsInHelpBand(m_hWnd, point);
}

// A help click does not reach Default, so it starts no caption drag. The key is asked for by
// message: lParam points to the local string, which is filled before SendMessage returns. An empty
// key shows nothing.
void CZelBaseDialog::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    if (!IsHelpClick(nHitTest, point)) {
        Default();
        return;
    }
    CString key;
    SendMessage(g_msgOpenDataTip, 0, reinterpret_cast<LPARAM>(&key));
    if (!key.IsEmpty()) ShowHelpText(point, key, CString());
}

void CZelBaseDialog::OnDestroy() {
    // WM_DESTROY arrives before the child windows are destroyed, so the skinned buttons still
    // exist here.
    m_pButtonMap->UnskinAll(m_hWnd);
    ShowDataTip(0, 0, CString(), CString(), 0, nullptr, TRUE);
    CDialog::OnDestroy();
}

// An object that already has a window is left alone, so repeated data exchanges do not attach it
// twice. The control is looked up first because PrepareCtrl throws for a missing one; here such a
// control is skipped.
void DDX_ControlEx(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_hWnd) return;
    const HWND control = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC);
    if (!control) return;
    pDX->PrepareCtrl(nIDC);
    auto* shade = dynamic_cast<CZelShadeButton*>(&rControl);
    const BOOL taken = shade ? shade->SubclassButton(control) : rControl.SubclassWindow(control);
    if (!taken) AfxThrowNotSupportedException();
}
