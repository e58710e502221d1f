#pragma once
// The page frames' timers: the delayed update check (8), the delayed
// alarm start (9) and the periodic refresh of the information server's
// settings files (10). They live on a hidden window of their own that
// lasts to the end of the program, so closing the page that armed them
// stops none of them; the alarm start goes to the page active then.

#include <string>
#include <vector>

#include "platform/afx/CWnd.h"

class FrameTimerWindow : public CWnd {
public:
    // Made on first use; null when the window cannot be made.
    static FrameTimerWindow* Get();

    // The refresh's requests for "dynnews.ini" and "InfoPrompt.cfg" of the
    // settings folder, each routed to the information server; a file whose
    // request cannot be built is left out.
    static std::vector<std::string> BuildSettingsRequests(int requestIndex);

protected:
    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()
};
