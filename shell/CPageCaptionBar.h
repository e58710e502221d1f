#pragma once
// The caption bar at the top of a page frame (template 30877), shown
// when the main frame's options ask for it: pressing it drags the page
// frame as by its caption, a double click makes the page fill the
// workspace or go back to its own place. It paints nothing and no
// command handler enables or disables its controls.

#include "widgets/CDialogBarBase.h"

class CPageCaptionBar : public CDialogBarBase {
public:
    static constexpr UINT kTemplate = 30877;
    // Top, border bottom, tool tips and fly-by.
    static constexpr UINT kStyle = 0x2830;

    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnPaint();
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnCaptionCommand() {}

    DECLARE_MESSAGE_MAP()
};
