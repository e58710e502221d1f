#pragma once
// A tab strip that draws its tabs itself as trapezoids, wider at the top,
// the selected one on top of its neighbours and merged with the area
// above. A subclass gives the colours, border pen, font and images
// through the hooks below; without colours the strip paints as a plain
// tab control.

#include "widgets/CZelTabCtrl.h"

class CFont;
class CImageList;
class CPen;
struct TCITEM;

class CZelDrawTabCtrl : public CZelTabCtrl {
    DECLARE_DYNCREATE(CZelDrawTabCtrl)
public:
    CZelDrawTabCtrl();
    ~CZelDrawTabCtrl() override;

    // Draws one tab whose rectangle reaches up to the top of the strip.
    virtual void DrawTab(CDC* pDC, TCITEM* pItem, RECT* pRect);

    // The colours; none here.
    virtual COLORREF* GetTextColor();
    virtual COLORREF* GetTabColor();
    virtual COLORREF* GetBkColor();
    virtual COLORREF* GetSelTextColor();
    virtual COLORREF* GetSelTabColor();
    // Makes the pen of the border lines; left empty here.
    virtual void GetBorderPen(CPen* pPen);
    // The tabs' font and images; none here (the window's font).
    virtual CFont* GetTabFont();
    virtual CImageList* GetImageList();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    virtual void OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    void PaintTabs(CDC* pDC, const CRect& client);
    // The line down the strip's left edge beside tab 0.
    void DrawLeftEdge(CDC* pDC, const CRect& client, const CRect& firstTab);
    void PlaceScroller();
};
