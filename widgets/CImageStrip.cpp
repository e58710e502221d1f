/*
 * Keeps images side by side in one bitmap and draws them through two memory DCs shared by all
 * strips. PrepareDraw selects the strip and a fresh mask into those DCs and, when stretching or a
 * transparent colour is needed, sets up a compose bitmap. DrawImage then paints directly or by way
 * of that bitmap, and EndDraw undoes the selections. The strip's bitmap stays selected for the
 * whole pass, so it must not be loaded, appended to or remapped until EndDraw.
 */
#include "widgets/CImageStrip.h"

#include <cstdint>

#include "platform/afx/CWinApp.h"
#include "platform/core/CResourceException.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/ImageResources.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/PaintApi.h"
#include "widgets/BitmapColours.h"

namespace {

constexpr UINT kSmallImages = 16129;
constexpr int kSmallImageSide = 9;
constexpr COLORREF kSmallImageTransparent = RGB(255, 0, 255);
// Raster codes of the embossed and dithered looks.
constexpr DWORD kPaintWhereSourceBlack = 0xB8074A;
// Both codes keep the destination where the source has the other colour: 0xE2 yields the brush for
// a source bit of 1, 0xB8 for a bit of 0.
constexpr DWORD kPaintWhereSourceWhite = 0xE20746;

// The glyph and mask DCs every strip draws through.
struct StripDCs {
    CDC glyph;
    CDC mask;
};

// Made once and kept until the process ends. If creation throws, the static stays uninitialised
// and the next call tries again.
StripDCs& SharedStripDCs() {
    static StripDCs* dcs = [] {
        auto* made = new StripDCs;
        if (!made->glyph.CreateCompatibleDC(nullptr) || !made->mask.CreateCompatibleDC(nullptr)) {
            delete made;
            AfxThrowResourceException();
        }
        return made;
    }();
    return *dcs;
}

}  // namespace

// Creating the shared DCs here makes a lack of resources throw at construction instead of in the
// middle of drawing.
CImageStrip::CImageStrip() : m_crTransparent(CLR_NONE) { SharedStripDCs(); }

CImageStrip::~CImageStrip() = default;

// The id records go too, as their indexes refer to the deleted bitmap.
void CImageStrip::Clear() {
    m_bitmap.DeleteObject();
    m_ids.clear();
    m_firstImages.clear();
}

// Only appended ids are recorded: after a plain load FirstImageOf answers -1 for that id. The
// resource and its mapped copy are freed here, except when the copy itself becomes the strip.
BOOL CImageStrip::LoadBitmap(UINT nIDResource, HINSTANCE hInstance, BOOL bAppend) {
    if (bAppend && m_firstImages.count(nIDResource)) return TRUE;
    const HBITMAP loaded = ::LoadBitmap(hInstance ? hInstance : AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
    if (!loaded) return FALSE;
    const HBITMAP mapped = CopyWith3DColours(loaded);
    DeleteObject(loaded);
    if (!mapped) return FALSE;
    if (!bAppend) {
        Clear();
        m_bitmap.Attach(mapped);
        return TRUE;
    }
    // Counted before the join: appending 3 images to 4 gives first 4 and last 6.
    const int first = GetImageCount();
    const int last = AppendBitmap(mapped);
    DeleteObject(mapped);
    if (last < 0) return FALSE;
    m_firstImages[nIDResource] = first;
    m_ids.push_back(nIDResource);
    return TRUE;
}

int CImageStrip::AppendBitmap(HBITMAP hBitmap) {
    // The old strip is deleted only once the joined one exists, so a failure leaves it intact. The
    // caller still owns hBitmap.
    const HBITMAP strip = JoinBitmaps(HBITMAP(m_bitmap.m_hObject), hBitmap);
    if (!strip) return -1;
    m_bitmap.DeleteObject();
    m_bitmap.Attach(strip);
    return GetImageCount() - 1;
}

int CImageStrip::FirstImageOf(UINT nIDResource) const {
    const auto found = m_firstImages.find(nIDResource);
    return found == m_firstImages.end() ? -1 : found->second;
}

int CImageStrip::GetImageCount() const {
    if (!m_bitmap.m_hObject || m_sizeImage.cx <= 0) return 0;
    // A partial image at the end isn't counted: 40 pixels at width 16 make 2 images.
    return SizeOfBitmap(HBITMAP(m_bitmap.m_hObject)).cx / m_sizeImage.cx;
}

BOOL CImageStrip::RemapSysColors() {
    if (!m_bitmap.m_hObject) return FALSE;
    const HBITMAP remapped = CopyWithButtonColours(HBITMAP(m_bitmap.m_hObject));
    if (!remapped) return FALSE;
    m_bitmap.DeleteObject();
    m_bitmap.Attach(remapped);
    return TRUE;
}

BOOL CImageStrip::PrepareDraw(DrawState& state, int cx, int cy) {
    StripDCs& dcs = SharedStripDCs();
    state.pOldGlyph = dcs.glyph.SelectObject(&m_bitmap);
    state.mask.CreateBitmap(m_sizeImage.cx + 2, m_sizeImage.cy + 2, 1, 1, nullptr);
    state.pOldMask = dcs.mask.SelectObject(&state.mask);
    m_sizeTarget = (cx > 0 && cy > 0) ? CSize(cx, cy) : m_sizeImage;
    // Without a compose DC, DrawImage paints straight onto the target.
    if (m_sizeTarget == m_sizeImage && m_crTransparent == CLR_NONE) return TRUE;
    CDC screen;
    screen.Attach(::GetDC(HWND()));
    // The extra 2 pixels leave room for the embossed highlight, which DrawGlyph draws one pixel
    // right and down.
    const bool made = m_dcCompose.CreateCompatibleDC(&screen) &&
                      m_bmCompose.CreateCompatibleBitmap(&screen, m_sizeImage.cx + 2, m_sizeImage.cy + 2);
    ::ReleaseDC(HWND(), screen.Detach());
    if (made) m_pOldCompose = m_dcCompose.SelectObject(&m_bmCompose);
    return made ? TRUE : FALSE;
}

void CImageStrip::EndDraw(DrawState& state) {
    StripDCs& dcs = SharedStripDCs();
    // Bitmaps are deselected before they are deleted, since GDI doesn't delete a selected one.
    // Deleting the compose DC also clears the handle by which DrawImage picks its path.
    dcs.glyph.SelectObject(state.pOldGlyph);
    dcs.mask.SelectObject(state.pOldMask);
    state.mask.DeleteObject();
    if (m_dcCompose.m_hDC) {
        m_dcCompose.SelectObject(m_pOldCompose);
        m_dcCompose.DeleteDC();
        m_bmCompose.DeleteObject();
        m_pOldCompose = nullptr;
    }
}

BOOL CImageStrip::DrawImage(CDC* pDC, int x, int y, int nIndex, BOOL bChecked, BOOL bDisabled, BOOL bIndeterminate) {
    if (nIndex < 0 || nIndex >= GetImageCount()) return FALSE;
    if (!m_dcCompose.m_hDC) {
        DrawGlyph(pDC, x, y, nIndex, bChecked, bDisabled, bIndeterminate);
        return TRUE;
    }
    DrawGlyph(&m_dcCompose, 0, 0, nIndex, bChecked, bDisabled, bIndeterminate);
    if (m_crTransparent != CLR_NONE) {
        DrawTransparent(pDC, x, y, m_sizeImage.cx, m_sizeImage.cy, &m_dcCompose, 0, 0, m_crTransparent,
                        m_sizeTarget.cx, m_sizeTarget.cy);
    } else {
        pDC->StretchBlt(x, y, m_sizeTarget.cx, m_sizeTarget.cy, &m_dcCompose, 0, 0, m_sizeImage.cx, m_sizeImage.cy,
                        SRCCOPY);
    }
    return TRUE;
}

// Copying colour to monochrome sets a bit where the source pixel equals the source DC's background
// colour. The first copy marks the face colour and the second ORs in the highlight, so the glyph's
// own pixels stay 0.
void CImageStrip::MakeFaceMask(int nIndex) {
    StripDCs& dcs = SharedStripDCs();
    dcs.mask.PatBlt(0, 0, m_sizeImage.cx + 2, m_sizeImage.cy + 2, WHITENESS);
    const COLORREF oldBk = dcs.glyph.SetBkColor(GetSysColor(COLOR_BTNFACE));
    dcs.mask.BitBlt(0, 0, m_sizeImage.cx, m_sizeImage.cy, &dcs.glyph, nIndex * m_sizeImage.cx, 0, SRCCOPY);
    dcs.glyph.SetBkColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    dcs.mask.BitBlt(0, 0, m_sizeImage.cx, m_sizeImage.cy, &dcs.glyph, nIndex * m_sizeImage.cx, 0, SRCPAINT);
    dcs.glyph.SetBkColor(oldBk);
}

void CImageStrip::DrawGlyph(CDC* pDC, int x, int y, int nIndex, BOOL bChecked, BOOL bDisabled, BOOL bIndeterminate) {
    StripDCs& dcs = SharedStripDCs();
    const int w = m_sizeImage.cx;
    const int h = m_sizeImage.cy;
    if (!bDisabled) pDC->BitBlt(x, y, w, h, &dcs.glyph, nIndex * w, 0, SRCCOPY);
    // A plain image is finished here and needs no mask.
    if (!bDisabled && !bChecked && !bIndeterminate) return;
    MakeFaceMask(nIndex);
    // A monochrome source is expanded with the target's text colour for 0 and background colour
    // for 1. The raster codes need pure black and white there.
    const COLORREF oldText = pDC->SetTextColor(RGB(0, 0, 0));
    const COLORREF oldBk = pDC->SetBkColor(RGB(255, 255, 255));
    if (bDisabled) {
        pDC->FillSolidRect(x, y, w, h, GetSysColor(COLOR_BTNFACE));
        CBrush* old = pDC->SelectObject(CBrush::FromHandle(GetSysColorBrush(COLOR_BTNHIGHLIGHT)));
        // The highlight goes down first, shifted by one pixel; the shadow then covers it except
        // along the lower right edges.
        pDC->BitBlt(x + 1, y + 1, w, h, &dcs.mask, 0, 0, kPaintWhereSourceBlack);
        pDC->SelectObject(CBrush::FromHandle(GetSysColorBrush(COLOR_BTNSHADOW)));
        pDC->BitBlt(x, y, w, h, &dcs.mask, 0, 0, kPaintWhereSourceBlack);
        pDC->SelectObject(old);
    }
    if (bChecked || bIndeterminate) {
        CBrush* old = pDC->SelectObject(CDC::GetHalftoneBrush());
        // The halftone brush fills the face and highlight pixels, leaving the glyph as copied
        // above.
        pDC->BitBlt(x, y, w, h, &dcs.mask, 0, 0, kPaintWhereSourceWhite);
        pDC->SelectObject(old);
    }
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBk);
}

void CImageStrip::DrawTransparent(CDC* pDest, int x, int y, int w, int h, CDC* pSrc, int xs, int ys,
                                  COLORREF crTransparent, int destW, int destH) {
    const int outW = (destW != -1 && destW != w) ? destW : w;
    const int outH = (destH != -1 && destH != h) ? destH : h;
    CDC copy;
    CDC mask;
    CBitmap copyBitmap;
    CBitmap maskBitmap;
    if (!copy.CreateCompatibleDC(pDest) || !mask.CreateCompatibleDC(pDest) ||
        !copyBitmap.CreateCompatibleBitmap(pDest, outW, outH) || !maskBitmap.CreateBitmap(outW, outH, 1, 1, nullptr)) {
        return;
    }
    CBitmap* oldCopy = copy.SelectObject(&copyBitmap);
    CBitmap* oldMask = mask.SelectObject(&maskBitmap);
    if (outW != w || outH != h) {
        // Stretching comes before the mask is made, so the mask fits the pixels as they will be
        // shown.
        copy.StretchBlt(0, 0, outW, outH, pSrc, xs, ys, w, h, SRCCOPY);
    } else {
        copy.BitBlt(0, 0, w, h, pSrc, xs, ys, SRCCOPY);
    }
    // The mask gets 1 where the pixel has the transparent colour.
    copy.SetBkColor(crTransparent);
    mask.BitBlt(0, 0, outW, outH, &copy, 0, 0, SRCCOPY);
    copy.SetBkColor(RGB(0, 0, 0));
    copy.SetTextColor(RGB(255, 255, 255));
    // Blackens the transparent pixels of the copy, so that ORing them later adds nothing.
    copy.BitBlt(0, 0, outW, outH, &mask, 0, 0, SRCAND);
    const COLORREF oldBk = pDest->SetBkColor(RGB(255, 255, 255));
    const COLORREF oldText = pDest->SetTextColor(RGB(0, 0, 0));
    // At a transparent pixel the mask is 1 and the copy 0, so the destination survives. At an
    // opaque one the mask clears the destination and the OR puts the copy's colour there.
    pDest->BitBlt(x, y, outW, outH, &mask, 0, 0, SRCAND);
    pDest->BitBlt(x, y, outW, outH, &copy, 0, 0, SRCPAINT);
    pDest->SetBkColor(oldBk);
    pDest->SetTextColor(oldText);
    copy.SelectObject(oldCopy);
    mask.SelectObject(oldMask);
}

// The bitmap must be loaded before RemapSysColors, which fails on an empty strip. A failed load
// isn't reported here; the strip then has no images and DrawImage answers FALSE.
CImageStrip& GetSmallImageStrip() {
    static CImageStrip* strip = [] {
        auto* made = new CImageStrip;
        made->SetImageSize(CSize(kSmallImageSide, kSmallImageSide));
        made->LoadBitmap(kSmallImages);
        made->SetTransparentColor(kSmallImageTransparent);
        made->RemapSysColors();
        return made;
    }();
    return *strip;
}
