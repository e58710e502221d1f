#pragma once
// The left information bar, bar 4101 of the main frame, as the shell and
// the page frames see it: the information layer's bar implements it and
// makes it through the docking-bar maker it installs (FrameDialogBarApi.h).
// Command 28508 ("资讯树\tCtrl+F1") and the top title bar's button of that
// command open it here. Main thread only.

#include "platform/base/WinTypes.h"

class CControlBar;

class InfoTreeBar {
public:
    static constexpr UINT kBarId = 4101;
    static constexpr UINT kToggleCommand = 28508;
    // The page of the information tree.
    static constexpr int kInfoPage = 1;

    virtual ~InfoTreeBar() = default;
    // Shows the page whose tab carries the id.
    virtual void ShowPage(int pageId) = 0;
    // Colours and fonts changed program-wide.
    virtual void ApplyDisplaySettings() = 0;
};

// The main frame's bar while its window lives, else null.
CControlBar* FindInfoTreeBar();
// 1 while the bar is shown, 0 while hidden, -1 without a bar.
int InfoTreeBarState();
// Made when missing and shown when hidden; then its information page is
// selected and its refresh ("ZEL Info Tree Refresh") posted. TRUE when the
// bar existed before.
BOOL OpenInfoTreeBar();
// Made and shown when missing, else shown or hidden; when it ends up
// visible its information page is selected and the refresh sent.
void ToggleInfoTreeBar();
