#pragma once
// What the two tools of the Gann analysis page share: a title bar across
// the top, a drawing area below it that zooms (50 % to 200 %) and pans
// with the mouse and the keys, the colours of the display settings taken
// once, the cell font, and the double click (title bar: the parameters;
// elsewhere: select at the point).

#include <memory>

#include "chart/core/CKxDrawObj.h"
#include "platform/gdi/CFont.h"

class CDrawGannBase : public CKxDrawObj {
    DECLARE_DYNAMIC(CDrawGannBase)
public:
    static constexpr int kTitleHeight = 20;
    static constexpr int kZoomDefault = 10;
    static constexpr int kZoomMin = 5;
    static constexpr int kZoomMax = 20;

    CDrawGannBase();
    ~CDrawGannBase() override;

    CRect GetPosRect() const override { return m_rect; }
    CRect GetClientRect() const override { return m_rect; }
    CRect GetUpdateRect() const override { return m_rect; }
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonDblClk(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT flags, int x, int y) override;
    int OnMouseMove(UINT flags, int x, int y) override;
    // An empty title and "江恩分析公具".
    int GetTipText(ChartTip* tip, int value, CPoint point) override;
    // Lays out and recalculates only; the tools draw.
    void Draw(CDC* dc, const RECT& clip) override;

    // 1 when the parameters changed; 0 here.
    virtual int EditParams() { return 0; }
    // What a double click outside the title bar does; 0 here.
    virtual int SelectAt(int flag, CPoint point);
    virtual CString GetTitleText() const;
    // The offset every drawn cell or point is moved by.
    virtual CPoint GetOrigin() const { return m_ptPan; }
    // The recalculation test: 1 when nothing is to be done (computed, or
    // an empty drawing area), else computed is set and 0 answered. The
    // tools rebuild on 0.
    virtual int Recalc();
    virtual void DrawTitleBar(CDC* dc);

    // The area; the top 20 pixels are the title bar, the rest the drawing
    // area.
    void SetLayout(const RECT& area);
    // The drawing area grown or shrunk from its top-left corner by the
    // zoom.
    CRect GetScaledArea() const;
    // Moves by the delta, or back to no offset; resetZoom brings a zoom
    // other than 100 % back. 1.
    int Pan(CPoint delta, BOOL reset, BOOL resetZoom);
    // One step in (up to 200 %) or out (down to 50 %).
    void Zoom(BOOL in);

    int GetZoom() const { return m_nZoom; }
    CPoint GetPan() const { return m_ptPan; }
    double GetStep() const { return m_fStep; }
    double GetStartPrice() const { return m_fStartPrice; }
    int GetDate() const { return m_nDate; }
    CRect GetTitleRect() const { return m_rcTitle; }
    BOOL IsComputed() const { return m_bComputed != 0; }
    // The region sets the stock's price and decimals, and asks for a
    // rebuild.
    void SetStartPrice(float price) { m_fStartPrice = price; }
    void SetPriceDecimals(int decimals) { m_nPriceDecimals = static_cast<short>(decimals); }
    void ClearComputed() { m_bComputed = 0; }

protected:
    // The current colour of a colour item of the display settings.
    static COLORREF ColourOf(int item);
    // The description of font item 2010 "横向坐标", the cells' font.
    static LOGFONT CellFontDescription();
    // The description made 12 pixels high and 4 wide.
    static void ShrinkCellFont(LOGFONT* font);
    // The view repaints the tool; nothing without a view.
    void RepaintTool();
    // The area filled with the background colour.
    void FillBackground(CDC* dc);
    // The start-price format of the title: "%.<decimals>f".
    CString PriceFormat() const;

    int m_nZoom = kZoomDefault;
    CPoint m_ptPan;
    float m_fStep = 0.1f;
    float m_fStartPrice = 0.0f;
    short m_nPriceDecimals = 0;
    int m_bComputed = 0;
    int m_nDate = 0;
    int m_bDragging = 0;
    CPoint m_ptLast;
    CRect m_rcTitle;
    std::unique_ptr<CFont> m_pCellFont;
    COLORREF m_crText = 0;
    COLORREF m_crBackground = 0;
    COLORREF m_crGrid = 0;
    COLORREF m_crCross = 0;
    COLORREF m_crDiagonal = 0;
    COLORREF m_crCentre = 0;
    COLORREF m_crSelection = 0;
};
