#pragma once
// The edit a grid puts over a cell being edited. It starts from the key
// that began the editing (1 for a mouse click), grows to the right as the
// user types, ends on Enter, Tab, Esc (which restores the text), on the
// page and arrow keys (unless a click began it: then they move the caret;
// with Ctrl they always end it) or when it loses the focus; then it tells
// its owner (the grid) with WM_NOTIFY kGridEndLabelEdit, closes and
// deletes itself.
//
//   new CGridInPlaceEdit(this, cellRect, ES_LEFT, IDC_INPLACE, row, col, text, key);

#include "platform/base/CString.h"
#include "widgets/CZelEdit.h"

class CGridInPlaceEdit : public CZelEdit {
public:
    // The first key of a mouse click.
    static constexpr UINT kMouseStart = 1;

    CGridInPlaceEdit(CWnd* pParent, const RECT& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                     CString strInitText, UINT nFirstChar);
    ~CGridInPlaceEdit() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKillFocus(CWnd* pNewWnd);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    void ApplyFirstKey(UINT nFirstChar);
    // Hands the focus back to the grid, which ends the editing.
    void EndEdit(UINT nKey);
    void GrowToText();

    int m_nRow;
    int m_nColumn;
    CString m_strInitText;
    UINT m_nLastChar = 0;
    BOOL m_bExitOnArrows;
    BOOL m_bNotified = FALSE;
};
