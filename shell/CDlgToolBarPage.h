#pragma once
// The page-tab bar (bar 4102) at the bottom of a page: a tab strip (the
// class of its role) over its content area.

#include "shell/CDlgToolBarBase.h"

class CDlgToolBarPage : public CDlgToolBarBase {
    DECLARE_DYNAMIC(CDlgToolBarPage)
public:
    static constexpr UINT kStyle = 0x8200;
    static constexpr int kSize = 20;

    CDlgToolBarPage();

    // The tab strip, made when there is none yet; null when it cannot be.
    CWnd* CreateTabStrip();
    CWnd* GetTabStrip() const;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnDestroyContent() override;
    void LayoutContent() override;
    SIZE* GetDefaultSize(SIZE* out) override;

private:
    HWND m_hTabStrip;
};
