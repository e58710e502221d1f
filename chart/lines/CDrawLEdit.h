#pragma once
// The one-line edit laid over the chart in which a text note is typed.
// Losing the focus, Enter and Esc end the edit (Esc keeps the typed text
// like Enter); Enter, Esc, Delete and keys with Ctrl, Shift or Tab held go
// straight to the edit, never to the frame's accelerators and keys.

#include "platform/afx/CEdit.h"

class CDrawLineText;

class CDrawLEdit : public CEdit {
    DECLARE_DYNAMIC(CDrawLEdit)
public:
    explicit CDrawLEdit(CDrawLineText* owner = nullptr) : m_pOwner(owner) {}

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Hands the text to the owner and hides the edit; nothing while
    // hidden.
    void FinishEdit();

protected:
    void OnKillFocus(CWnd* pNewWnd);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);

    DECLARE_MESSAGE_MAP()

private:
    CDrawLineText* m_pOwner;
};
