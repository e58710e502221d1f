#pragma once
// The information split bar (bar 4097) at the bottom of a page: it hosts
// the information split view (the class of its role) over
// its whole content area, sets the view's font when colours and fonts
// change, and passes server answers on to it. Once made, the view fills
// its tabs.

#include "shell/CDlgToolBarBase.h"

class CDialogBarBaseEx : public CDlgToolBarBase {
    DECLARE_DYNAMIC(CDialogBarBaseEx)
public:
    static constexpr UINT kStyle = 0x8208;
    static constexpr int kSize = 200;

    // What the bar asks of its view right after making it.
    class Content {
    public:
        virtual ~Content() = default;
        virtual void FillTabs() = 0;
    };

    CDialogBarBaseEx();

    CWnd* GetView() const;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    LRESULT OnSettingsChanged(WPARAM wParam, LPARAM lParam) override;
    void OnDestroyContent() override;
    HCURSOR GetEdgeRect(RECT* rect, int margin, int kind) override;
    void LayoutContent() override;
    SIZE* GetDefaultSize(SIZE* out) override;

protected:
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    HWND m_hView;
};
