#pragma once
// A strip of equally sized images loaded from bitmap resources (16 x 15
// unless set otherwise), drawn plain, embossed when disabled, dithered
// around the glyph when checked, and through a transparent colour or
// stretched when asked. Drawing goes in passes:
//
//   CImageStrip::DrawState state;
//   strip.PrepareDraw(state, 0, 0);
//   strip.DrawImage(pDC, x, y, index, FALSE, FALSE, FALSE);
//   strip.EndDraw(state);

#include <map>
#include <vector>

#include "platform/base/CSize.h"
#include "platform/base/Handle.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"

class CImageStrip {
public:
    // What a drawing pass changed, for EndDraw to put back.
    struct DrawState {
        CBitmap* pOldGlyph = nullptr;
        CBitmap* pOldMask = nullptr;
        CBitmap mask;
    };

    CImageStrip();
    ~CImageStrip();
    CImageStrip(const CImageStrip&) = delete;
    CImageStrip& operator=(const CImageStrip&) = delete;

    void SetImageSize(CSize size) { m_sizeImage = size; }
    CSize GetImageSize() const { return m_sizeImage; }
    // CLR_NONE for none.
    void SetTransparentColor(COLORREF crTransparent) { m_crTransparent = crTransparent; }

    // The bitmap resource (3D colours mapped) becomes the strip, or with
    // bAppend goes after it once per id. FALSE when it cannot be loaded.
    BOOL LoadBitmap(UINT nIDResource, HINSTANCE hInstance = HINSTANCE(), BOOL bAppend = FALSE);
    // The bitmap after the strip's images; the last image's index, -1 on
    // failure (the strip unchanged).
    int AppendBitmap(HBITMAP hBitmap);
    // The index of the first image of an appended bitmap id, -1 for none.
    int FirstImageOf(UINT nIDResource) const;
    int GetImageCount() const;
    // Black, RGB(128,128,128), RGB(192,192,192) and white become the
    // system's button text, shadow, face and highlight colours.
    BOOL RemapSysColors();

    // cx or cy not positive: images are drawn at their own size.
    BOOL PrepareDraw(DrawState& state, int cx, int cy);
    // FALSE for an index outside the strip.
    BOOL DrawImage(CDC* pDC, int x, int y, int nIndex, BOOL bChecked, BOOL bDisabled, BOOL bIndeterminate);
    void EndDraw(DrawState& state);

    // Copies w x h of the source at (xs, ys) to (x, y), stretched to
    // destW x destH when given (not -1), leaving the destination where the
    // source has the transparent colour.
    static void DrawTransparent(CDC* pDest, int x, int y, int w, int h, CDC* pSrc, int xs, int ys,
                                COLORREF crTransparent, int destW = -1, int destH = -1);

private:
    void Clear();
    // Draws the image at the strip's size into pDC at (x, y).
    void DrawGlyph(CDC* pDC, int x, int y, int nIndex, BOOL bChecked, BOOL bDisabled, BOOL bIndeterminate);
    // The mask DC holds 1 where the image shows the button face or
    // highlight.
    void MakeFaceMask(int nIndex);

    CSize m_sizeImage{16, 15};
    CSize m_sizeTarget{16, 15};
    CBitmap m_bitmap;
    std::vector<UINT> m_ids;
    std::map<UINT, int> m_firstImages;
    CDC m_dcCompose;
    CBitmap m_bmCompose;
    CBitmap* m_pOldCompose = nullptr;
    COLORREF m_crTransparent;
};

// The shared strip of 9 x 9 small images of the buttons (bitmap 16129,
// magenta transparent, system colours remapped), made on first use.
CImageStrip& GetSmallImageStrip();
