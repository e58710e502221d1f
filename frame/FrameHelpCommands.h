#pragma once
// The page frame's help commands: the help file (or its download), the
// online help and the service site, the context-help mode and the
// program files' version list.

#include "platform/afx/CCmdTarget.h"

class CCmdUI;
class CKxChildFrame;

class FrameHelpCommands : public CCmdTarget {
public:
    explicit FrameHelpCommands(CKxChildFrame& frame) : m_frame(frame) {}

protected:
    // 30448: "help.chm" of the settings folder, or, when the user wants it
    // and a channel is connected, its download with a progress window.
    void OnHelpTopics();
    // 30449: the online help item ("网上帮助" of "InfoTree.ini", else the
    // item of the name "JolenStar.ini" gives it, else the maker's page)
    // run as an information tree item; its menu text is that name.
    void OnOnlineHelp();
    void OnUpdateOnlineHelp(CCmdUI* pCmdUI);
    // 30450: the service site ("枫渚论坛" of "InfoTree.ini", else the
    // maker's site) opened by the shell.
    void OnServiceCentre();
    // 26106: the program files' version list written again (its message
    // said).
    void OnBuildVersionFile();
    // 57669: the context-help mode of the chart flags toggled; with Shift
    // held and the mode on, the active page view answers for the point
    // under the cursor.
    void OnContextHelp();

    DECLARE_MESSAGE_MAP()

private:
    CKxChildFrame& m_frame;
};
