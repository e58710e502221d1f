#pragma once
// The tool bar of the information browser dialog in the flat "XP" look:
// it paints its buttons itself (a light ground, a highlight box under the
// pointer or when checked, drop-down arrows, lifted icons), no texts, and
// shows the controls on its separators only while it lies horizontally.

#include "widgets/CGripperToolBar.h"

class CToolBarExXP : public CGripperToolBar {
public:
    CToolBarExXP();

    // LoadToolBarEx without borders, with drop-down arrows as the only
    // extended style.
    BOOL LoadToolBar(UINT nIDResource);
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;

protected:
    // While a dynamic layout runs, controls on separators are hidden for
    // a vertical dock and shown otherwise.
    TBBUTTON LayoutButton(int nIndex) const override;

    void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    void PaintButton(CDC* pDC, int nIndex, const TBBUTTON& button, const CRect& client, CPoint cursor);

    // 0 outside a dynamic layout, 1 laying out for a vertical dock, 2
    // otherwise.
    BYTE m_nLayoutMode = 0;
};
