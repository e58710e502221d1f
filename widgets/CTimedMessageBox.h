#pragma once
// A standard message box that answers itself: a one-second thread timer
// counts down the seconds left in the box's text (when a countdown format
// is given) and, when the time is up, presses the given command in the
// box as if the user had.
//
// The box is known by its own handle, caught as the message box creates
// its window, so the command never reaches another window that happens to
// carry the same caption.

#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CTimedMessageBox {
public:
    // owner 0: the application's main window. countdownFormat is a printf
    // format of one integer (the seconds left) appended to the message.
    CTimedMessageBox(UINT type, const char* message, const char* caption, int timeoutMs, UINT command,
                     const char* countdownFormat, HWND owner);
    CTimedMessageBox(const CTimedMessageBox&) = delete;
    CTimedMessageBox& operator=(const CTimedMessageBox&) = delete;

    // Shows the box until it is answered or times out; the button pressed
    // or the command. answered (optional): TRUE when the user closed it.
    int DoModal(BOOL* answered);

private:
    static void OnTimerTick(HWND, UINT, UINT_PTR nIDEvent, DWORD);
    static LRESULT CatchBoxWindow(int code, WPARAM wParam, LPARAM lParam);
    void Tick();
    void FindTextControl();
    // The message with the seconds left appended by the format.
    CString TextWithCountdown(int seconds) const;

    HWND m_hOwner;
    HWND m_hBox;
    HWND m_hText;
    CString m_strMessage;
    CString m_strCountdownFormat;
    CString m_strCaption;
    CString m_strShown;
    UINT m_nType;
    // Milliseconds until the box closes, less one.
    int m_nTimeout;
    DWORD m_dwStart = 0;
    UINT_PTR m_nTimer = 0;
    BOOL m_bActive = FALSE;
    BOOL m_bTimedOut = FALSE;
    UINT m_nCommand;
};
