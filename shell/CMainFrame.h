#pragma once
// The program's one top-level window: the MDI frame that holds the page
// frames, made from resource 128 (its menu, accelerators and title) in
// the window class "CKxMainFrame".

#include "platform/afx/CMDIFrameWnd.h"

inline constexpr UINT kMainFrameResource = 128;
inline constexpr LPCTSTR kMainFrameClass = "CKxMainFrame";

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    // Registers the window class once per process; a failure throws the
    // framework's resource exception.
    CMainFrame();

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};

// Set once the user confirmed closing the program; work that only matters
// while it runs is skipped from then on.
BOOL IsProgramClosing();
void SetProgramClosing(BOOL closing);
