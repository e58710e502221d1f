#pragma once
// The keyboard spirit's input line: an edit control whose navigation
// keys (arrows, pages, Enter, Esc) move the spirit's list and pick or
// close instead of editing.

#include "platform/afx/CEdit.h"

class CKeyboardSpiritWnd;

class CSpiritEdit : public CEdit {
public:
    explicit CSpiritEdit(CKeyboardSpiritWnd& spirit) : spirit_(spirit) {}

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

    DECLARE_MESSAGE_MAP()

private:
    CKeyboardSpiritWnd& spirit_;
};
