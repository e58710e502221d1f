#pragma once
// The help box of the screen capture: a read-only text on picture 139,
// without caret, that jumps between the top-left and the top-right corner
// of the screen whenever the mouse moves over it, so it never hides what
// the user selects.

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "widgets/CZelEdit.h"

class CCatchHelpEdit : public CZelEdit {
    DECLARE_DYNAMIC(CCatchHelpEdit)
public:
    static constexpr int kCornerMargin = 10;
    // How far from the screen's right edge the box's left edge stands there.
    static constexpr int kRightCornerOffset = 180;

    CCatchHelpEdit();

    bool IsAtRight() const { return m_atRight; }

protected:
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    void OnSetFocus(CWnd* pOldWnd);
    void OnMouseMove(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    CBitmap m_picture;
    CBrush m_background;
    bool m_atRight = false;
};
