#pragma once
// The main bar (bar 4098) on the left of a frame: a column of tool
// buttons for the page's main commands.

#include "shell/CDlgToolBarBase.h"
#include "widgets/CToolBarCtrlEx.h"

class CDlgToolBarMain : public CDlgToolBarBase {
    DECLARE_DYNAMIC(CDlgToolBarMain)
public:
    static constexpr UINT kStyle = 0x1400;
    static constexpr int kSize = 30;
    // The strip's id and its picture strip.
    static constexpr UINT kStripId = 28598;

    // The bar's buttons: a command goes to the active page when the strip
    // does not sit on a control bar, else to the main window.
    class Strip : public CToolBarCtrlEx {
    public:
        LRESULT SendCommand(UINT nCommand, LPARAM lParam) override;
    };

    CDlgToolBarMain();

    Strip& GetStrip() { return m_strip; }

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnDestroyContent() override;
    void LayoutContent() override;
    SIZE* GetDefaultSize(SIZE* out) override;

private:
    Strip m_strip;
};
