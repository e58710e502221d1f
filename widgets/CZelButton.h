#pragma once
// A bitmap or icon button of the program's panels and pages: an image
// beside its text (or a cell of the shared small-image strip), an
// optional hover image, tool tip and cursor, and one of four borders.
// It is owner-drawn and never the default button. In the
// three-dimensional style it follows the pointer only while the left
// button is held; the other styles light up under the pointer.

#include "platform/afx/CButton.h"
#include "platform/afx/CToolTipCtrl.h"
#include "platform/base/CRect.h"
#include "platform/base/Handle.h"

class CFont;

class CZelButton : public CButton {
    DECLARE_DYNAMIC(CZelButton)
public:
    enum BorderStyle { kBorder3d = 0, kBorderFlat = 1, kBorderThin = 2, kBorderNone = 3 };

    CZelButton();
    ~CZelButton() override;

    // hNormal's size becomes the image size; bOwn hands both bitmaps over.
    void SetBitmaps(HBITMAP hNormal, BOOL bOwn, HBITMAP hHover = HBITMAP());
    // The bitmap resources, owned; the button hides when the normal one
    // cannot be loaded. nIDNormal 0 only drops the images.
    void LoadBitmaps(UINT nIDNormal, UINT nIDHover = 0);
    // A text makes (TTS_ALWAYSTIP) or updates the tool tip and turns it on;
    // none turns it off.
    void SetTooltipText(LPCTSTR lpszText);
    // The button paints with the colour the pointer points at.
    void SetBackgroundColor(COLORREF* pColor);

    virtual void ResetImages();
    // Image and text side by side with 10-pixel margins; resizes the
    // button to it unless bQueryOnly.
    virtual SIZE SizeToContent(SIZE* pOut, BOOL bQueryOnly);
    virtual void DrawFocus(CDC* pDC, RECT* pRect);
    virtual void DrawContent(CDC* pDC, RECT* pRect, UINT itemState);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;

    int m_nBorderStyle = kBorder3d;
    BOOL m_bImageOnRight = FALSE;
    HCURSOR m_hCursor;
    // How far the content moves while pressed.
    int m_nPressedOffsetX = 2;
    int m_nPressedOffsetY = 2;

protected:
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCancelMode();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()

    CFont* m_pFont;
    BOOL m_bPressed = FALSE;
    BOOL m_bHover = FALSE;
    BOOL m_bInside = FALSE;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    HICON m_hIcon;
    HBITMAP m_hBitmap;
    HICON m_hHoverIcon;
    HBITMAP m_hHoverBitmap;
    BOOL m_bOwnsImages = FALSE;
    // -1, or the cell of the shared small-image strip drawn as the image.
    int m_nImageIndex = -1;
    CToolTipCtrl m_toolTip;
    COLORREF* m_pBackColor;
    COLORREF* m_pTextColor;

private:
    void DrawBorder(CDC* pDC, CRect& rect, UINT itemState) const;
    void DrawImage(CDC* pDC, const CRect& column, UINT itemState) const;
    // Takes or lets go of the pointer and repaints at once.
    void Capture(BOOL bCapture);
};
