/*
 * Runs a standard message box with a thread timer beside it. DoModal enters the box in a shared
 * map under its timer, hooks the thread to learn the box's window handle and then blocks in
 * MessageBox. The message loop in there dispatches the timer, OnTimerTick finds the object by the
 * timer's number, and Tick either rewrites the seconds shown or posts the closing command, which
 * makes MessageBox return.
 */
#include "widgets/CTimedMessageBox.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/afx/CWinThread.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/sys/ProjectLock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/HookApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"

namespace {

constexpr UINT kCountdownTickMs = 1000;

// The open boxes by their timer, for boxes open on any thread.
struct OpenTimedBoxes {
    // Held around each insert, erase and lookup in boxes.
    plat::Mutex lock;
    std::map<UINT_PTR, CTimedMessageBox*> boxes;
};

OpenTimedBoxes& TimedBoxes() {
    static OpenTimedBoxes open;
    return open;
}

// The boxes of this thread still waiting for their window, innermost
// last, with the hook that catches it.
struct PendingTimedBoxes {
    // Each entry points at the m_hBox of a box now in DoModal; a null handle there means that its
    // window is yet to come.
    std::vector<HWND*> windows;
    HHOOK hook;
};

PendingTimedBoxes& PendingBoxes() {
    // One per thread, because the hook is set for a single thread and its procedure runs on that
    // thread.
    thread_local PendingTimedBoxes pending;
    return pending;
}

CString WindowTextOf(HWND hwnd) {
    char text[1024] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

}  // namespace

// The timeout is stored one less than given: 5000 becomes 4999, and 0 becomes -1, which Tick takes
// as already over. Null strings become empty ones.
CTimedMessageBox::CTimedMessageBox(UINT type, const char* message, const char* caption, int timeoutMs,
                                   UINT command, const char* countdownFormat, HWND owner)
    : m_hOwner(owner),
      m_strMessage(message ? message : ""),
      m_strCountdownFormat(countdownFormat ? countdownFormat : ""),
      m_strCaption(caption ? caption : ""),
      m_nType(type),
      m_nTimeout(timeoutMs - 1),
      m_nCommand(command) {
    if (!m_hOwner) {
        if (CWnd* main = AfxGetMainWnd()) m_hOwner = main->m_hWnd;
    }
}

// The first top-level window made while a box waits is that box's.
LRESULT CTimedMessageBox::CatchBoxWindow(int code, WPARAM wParam, LPARAM lParam) {
    PendingTimedBoxes& pending = PendingBoxes();
    // Once the handle is filled in, windows created later on the thread no longer match.
    if (code == HCBT_CREATEWND && !pending.windows.empty() && !*pending.windows.back()) {
        const auto* create = reinterpret_cast<const CBT_CREATEWND*>(lParam);
        if (!(create->lpcs->style & WS_CHILD)) *pending.windows.back() = HWND(static_cast<DWORD>(wParam));
    }
    return CallNextHookEx(pending.hook, code, wParam, lParam);
}

CString CTimedMessageBox::TextWithCountdown(int seconds) const {
    if (m_strCountdownFormat.IsEmpty()) return m_strMessage;
    CString countdown;
    countdown.Format(m_strCountdownFormat, seconds);
    CString text;
    text.Format("%s%s", m_strMessage.GetString(), countdown.GetString());
    return text;
}

int CTimedMessageBox::DoModal(BOOL* answered) {
    OpenTimedBoxes& open = TimedBoxes();
    {
        std::lock_guard guard(open.lock);
        // Without a window the timer gets a fresh number from the system, which serves as the map
        // key.
        m_nTimer = SetTimer(HWND(), 0, kCountdownTickMs, &CTimedMessageBox::OnTimerTick);
        open.boxes[m_nTimer] = this;
    }
    m_bActive = TRUE;
    m_dwStart = GetTickCount();
    m_strShown = TextWithCountdown((m_nTimeout + 1) / 1000);

    PendingTimedBoxes& pending = PendingBoxes();
    // The outermost box sets the hook for the thread; a box opened from inside another shares it,
    // and the last one out removes it.
    if (pending.windows.empty()) pending.hook = SetWindowsHookEx(WH_CBT, &CatchBoxWindow, HINSTANCE(), GetCurrentThreadId());
    pending.windows.push_back(&m_hBox);
    const int result = MessageBox(m_hOwner, m_strShown, m_strCaption, m_nType);
    pending.windows.pop_back();
    if (pending.windows.empty()) UnhookWindowsHookEx(pending.hook);

    m_bActive = FALSE;
    {
        std::lock_guard guard(open.lock);
        KillTimer(HWND(), m_nTimer);
        open.boxes.erase(m_nTimer);
    }
    if (answered) *answered = !m_bTimedOut;
    return result;
}

void CTimedMessageBox::OnTimerTick(HWND, UINT, UINT_PTR nIDEvent, DWORD) {
    CTimedMessageBox* box = nullptr;
    {
        OpenTimedBoxes& open = TimedBoxes();
        std::lock_guard guard(open.lock);
        auto it = open.boxes.find(nIDEvent);
        if (it != open.boxes.end()) box = it->second;
    }
    // The box lives while its timer runs: both end on this thread.
    if (box && box->m_bActive) box->Tick();
}

void CTimedMessageBox::FindTextControl() {
    for (HWND child = GetWindow(m_hBox, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[32] = {};
        GetClassName(child, className, sizeof className);
        // The control is recognised by the text now shown in it. Tick keeps the handle found,
        // since the text changes afterwards.
        if (CString(className).CompareNoCase("STATIC") == 0 && GetDlgCtrlID(child) > 9 &&
            WindowTextOf(child).CompareNoCase(m_strShown) == 0) {
            m_hText = child;
            return;
        }
    }
}

void CTimedMessageBox::Tick() {
    if (!m_hBox || !IsWindow(m_hBox)) return;
    if (!m_hText) FindTextControl();
    if (!m_hText) return;
    const DWORD now = GetTickCount();
    // Signed, so that a box given no time (a timeout of -1) closes at once.
    if (static_cast<long long>(now - m_dwStart) < m_nTimeout) {
        if (m_strCountdownFormat.IsEmpty()) return;
        // The extra 100 ms make up for late ticks. With 10000 ms given, a tick at 3015 ms yields
        // (9999 - 3015 + 100) / 1000 = 7, where 6 would show without them.
        m_strShown = TextWithCountdown(static_cast<int>((m_nTimeout + m_dwStart - now + 100) / 1000));
        SetWindowText(m_hText, m_strShown);
    } else {
        m_bTimedOut = TRUE;
        // Posted, not sent, so the box handles it after this callback has returned. The zero high
        // word makes it read as a button click.
        PostMessage(m_hBox, WM_COMMAND, m_nCommand, 0);
    }
}
