#pragma once
// A button at the right edge of the tab strip: a toolkit button with the
// width the strip gives it there. The tab-list buttons (1201, 1202) run
// the strip's command as soon as they are pressed; the page button (1204)
// shows a drop mark.

#include "platform/afx/CExtButton.h"
#include "platform/base/CSize.h"

class CZelCoolTabButton : public CExtButton {
    DECLARE_DYNAMIC(CZelCoolTabButton)
public:
    static constexpr UINT kListButton = 1201;
    static constexpr UINT kListButtonShown = 1202;
    static constexpr UINT kCurrentTabButton = 1203;
    static constexpr UINT kPageButton = 1204;
    static constexpr UINT kOrderButton = 1205;
    static constexpr UINT kConfiguredButton = 1206;
    static constexpr UINT kSettingsButton = 1208;

    CZelCoolTabButton() = default;

    BOOL HasDropDown() const override;

    // The size the strip places the button with.
    CSize m_sizePreferred;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    bool RunsAtPress() const;
};
