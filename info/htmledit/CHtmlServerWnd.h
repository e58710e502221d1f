#pragma once
// The window of an HTML editor's control, subclassed: the editor's
// keyboard shortcuts in edit mode (pre-translated before the page sees
// them), the loss of the focus, pastes and selection changes.

#include "platform/afx/CWnd.h"

class CHtmlEditor;

class CHtmlServerWnd : public CWnd {
public:
    // Consumes the shortcut keys of edit mode and Space (a "&nbsp;").
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CHtmlEditor* m_pEditor = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Ctrl with a key in edit mode; TRUE when it was one of the shortcuts.
    BOOL RunShortcut(WPARAM key) const;
};
