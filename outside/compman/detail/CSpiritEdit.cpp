/*
 * Passes arrows, page keys, Enter and Esc to the spirit window and returns, so the edit control
 * never handles them; other keys get its default handling.
 */
#include "outside/compman/detail/CSpiritEdit.h"

#include "outside/compman/detail/CKeyboardSpiritWnd.h"
#include "platform/win/VirtualKeys.h"

BEGIN_MESSAGE_MAP(CSpiritEdit, CEdit)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CSpiritEdit::OnKeyDown(UINT nChar, UINT, UINT) {
    switch (nChar) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT: spirit_.MoveSelection(nChar); return;
        case VK_RETURN: spirit_.PickSelection(); return;
        case VK_ESCAPE: spirit_.Close(); return;
        default: Default();
    }
}
