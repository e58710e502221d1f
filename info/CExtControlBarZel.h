#pragma once
// The program's docking bar on the toolkit's resizable bar, base of the
// left information bar and the order bar. Its creation and sizing go
// through hooks a bar overrides: the create hook answers WM_CREATE (the
// toolkit bar's creation by default), the size hook runs the toolkit's
// size handling and then the layout hook, which places the bar's windows
// in the content area (nothing by default). Its background is the colour
// "资讯背景颜色".

#include "platform/afx/CExtControlBar.h"
#include "platform/base/CRect.h"

class CFrameWnd;

class CExtControlBarZel : public CExtControlBar {
    DECLARE_DYNAMIC(CExtControlBarZel)
public:
    CExtControlBarZel() = default;

protected:
    // The colour item "资讯背景颜色".
    static constexpr int kInfoBackgroundItem = 83;

    // Makes the bar's window on the frame with the style, allows docking on
    // the sides and docks it on the dock bar (0: the first side allowed).
    // The bar must be on the heap: false, the bar deleted, when its window
    // cannot be made.
    bool CreateDocked(CFrameWnd* frame, UINT barId, DWORD style, DWORD sides, UINT dockBarId);
    // The colour item of the settings (CPublicData), else the fallback.
    static COLORREF InfoColour(int item, COLORREF fallback);

    // 0, or -1 when the bar cannot be made.
    virtual int OnCreateHook(LPCREATESTRUCT lpCreateStruct);
    virtual void OnSizeHook(UINT nType, int cx, int cy);
    virtual void OnLayoutHook() {}

    // The toolkit places no window itself: the area is kept for the
    // layout hook.
    void LayoutContent(const CRect& rect) override { m_rectContent = rect; }
    const CRect& ContentRect() const { return m_rectContent; }

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()

private:
    CRect m_rectContent;
};
