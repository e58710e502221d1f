#pragma once
// The docking toolkit's push button: a button control drawn in the
// toolkit's look instead of its own, flat until the pointer is over it
// (then a framed, lit face; pushed, a darker one), with an optional icon
// left of its caption and, when HasDropDown answers TRUE, a drop mark at
// its right. Clicks are the button control's (BN_CLICKED to the parent).
//
// A program may draw the captions itself (SetCaptionPainter): the
// painter gets the face (the button less its drop mark) after the
// background, border and icon are drawn; when it answers true the caption
// is not drawn.

#include <functional>

#include "platform/afx/CButton.h"

class CDC;

class CExtButton : public CButton {
    DECLARE_DYNAMIC(CExtButton)
public:
    // bTransparent: the button leaves its face unfilled.
    using CaptionPainter = std::function<bool(CDC& dc, const CRect& face, const CString& caption, BOOL bTransparent)>;

    CExtButton() = default;

    // The face is not filled: what lies under the button shows, only the
    // frame of a lit button is drawn.
    BOOL m_bTransparent = FALSE;

    // The icon drawn left of the caption (centred without one); the
    // button does not own it.
    void SetIcon(HICON hIcon);
    HICON GetIcon() const { return m_hIcon; }
    // Whether the button drops a menu: a drop mark at its right.
    virtual BOOL HasDropDown() const { return FALSE; }

    // The painter for every toolkit button of the program; an empty one
    // removes it.
    static void SetCaptionPainter(CaptionPainter painter);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    // The face lights while the pointer is over the button.
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();

    DECLARE_MESSAGE_MAP()

private:
    // text: the face right of the icon, where the caption goes.
    void PaintCaption(CDC& dc, const CRect& face, const CRect& text) const;

    HICON m_hIcon;
    bool m_bHot = false;
};
