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

namespace {

constexpr UINT kSmallImages = 16129;
constexpr int kSmallImageSide = 9;
constexpr COLORREF kSmallImageTransparent = RGB(255, 0, 255);
// Raster codes of the embossed and dithered looks.
constexpr DWORD kPaintWhereSourceBlack = 0xB8074A;
constexpr DWORD kPaintWhereSourceWhite = 0xE20746;

// The glyph and mask DCs every strip draws through.
struct StripDCs {
    CDC glyph;
    CDC mask;
};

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

CSize BitmapSizeOf(HBITMAP bitmap) {
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

BITMAPINFO TopDown32(CSize size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The pixels as 0x00RRGGBB, rows top-down.
std::vector<std::uint32_t> PixelsOf(HBITMAP bitmap, CSize size) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
    BITMAPINFO info = TopDown32(size);
    if (pixels.empty() ||
        !GetDIBits(HDC(), bitmap, 0, static_cast<UINT>(size.cy), pixels.data(), &info, DIB_RGB_COLORS)) {
        pixels.clear();
    }
    return pixels;
}

HBITMAP BitmapOf(const std::vector<std::uint32_t>& pixels, CSize size) {
    BITMAPINFO info = TopDown32(size);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    if (bitmap && bits) std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t*>(bits));
    return bitmap;
}

std::uint32_t PixelOf(COLORREF colour) {
    return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

struct ColourSwap {
    COLORREF from;
    int sysColour;
};

// A new bitmap of the pixels with each `from` colour replaced.
HBITMAP SwappedCopy(HBITMAP bitmap, std::initializer_list<ColourSwap> swaps) {
    const CSize size = BitmapSizeOf(bitmap);
    std::vector<std::uint32_t> pixels = PixelsOf(bitmap, size);
    if (pixels.empty()) return HBITMAP();
    for (std::uint32_t& pixel : pixels) {
        for (const ColourSwap& swap : swaps) {
            if ((pixel & 0xFFFFFF) == PixelOf(swap.from)) {
                pixel = PixelOf(GetSysColor(swap.sysColour));
                break;
            }
        }
    }
    return BitmapOf(pixels, size);
}

}  // namespace

CImageStrip::CImageStrip() : m_crTransparent(CLR_NONE) { SharedStripDCs(); }

CImageStrip::~CImageStrip() = default;

void CImageStrip::Clear() {
    m_bitmap.DeleteObject();
    m_ids.clear();
    m_firstImages.clear();
}

BOOL CImageStrip::LoadBitmap(UINT nIDResource, HINSTANCE hInstance, BOOL bAppend) {
    if (bAppend && m_firstImages.count(nIDResource)) return TRUE;
    const HBITMAP loaded = ::LoadBitmap(hInstance ? hInstance : AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
    if (!loaded) return FALSE;
    const HBITMAP mapped = SwappedCopy(loaded, {{RGB(128, 128, 128), COLOR_3DSHADOW},
                                                {RGB(192, 192, 192), COLOR_3DFACE},
                                                {RGB(223, 223, 223), COLOR_3DLIGHT}});
    DeleteObject(loaded);
    if (!mapped) return FALSE;
    if (!bAppend) {
        Clear();
        m_bitmap.Attach(mapped);
        return TRUE;
    }
    const int first = GetImageCount();
    const int last = AppendBitmap(mapped);
    DeleteObject(mapped);
    if (last < 0) return FALSE;
    m_firstImages[nIDResource] = first;
    m_ids.push_back(nIDResource);
    return TRUE;
}

int CImageStrip::AppendBitmap(HBITMAP hBitmap) {
    const CSize added = BitmapSizeOf(hBitmap);
    const CSize old = m_bitmap.m_hObject ? BitmapSizeOf(HBITMAP(m_bitmap.m_hObject)) : CSize(0, added.cy);
    const CSize size(old.cx + added.cx, old.cy);
    const std::vector<std::uint32_t> addedPixels = PixelsOf(hBitmap, added);
    const std::vector<std::uint32_t> oldPixels =
        m_bitmap.m_hObject ? PixelsOf(HBITMAP(m_bitmap.m_hObject), old) : std::vector<std::uint32_t>();
    if (addedPixels.empty() || (m_bitmap.m_hObject && oldPixels.empty()) || size.cy <= 0) return -1;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < old.cx; ++x) pixels[y * size.cx + x] = oldPixels[y * old.cx + x];
        for (int x = 0; x < added.cx && y < added.cy; ++x) {
            pixels[y * size.cx + old.cx + x] = addedPixels[y * added.cx + x];
        }
    }
    const HBITMAP strip = BitmapOf(pixels, size);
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
    return BitmapSizeOf(HBITMAP(m_bitmap.m_hObject)).cx / m_sizeImage.cx;
}

BOOL CImageStrip::RemapSysColors() {
    if (!m_bitmap.m_hObject) return FALSE;
    const HBITMAP remapped = SwappedCopy(HBITMAP(m_bitmap.m_hObject), {{RGB(0, 0, 0), COLOR_BTNTEXT},
                                                                        {RGB(128, 128, 128), COLOR_BTNSHADOW},
                                                                        {RGB(192, 192, 192), COLOR_BTNFACE},
                                                                        {RGB(255, 255, 255), COLOR_BTNHIGHLIGHT}});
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
    if (m_sizeTarget == m_sizeImage && m_crTransparent == CLR_NONE) return TRUE;
    CDC screen;
    screen.Attach(::GetDC(HWND()));
    const bool made = m_dcCompose.CreateCompatibleDC(&screen) &&
                      m_bmCompose.CreateCompatibleBitmap(&screen, m_sizeImage.cx + 2, m_sizeImage.cy + 2);
    ::ReleaseDC(HWND(), screen.Detach());
    if (made) m_pOldCompose = m_dcCompose.SelectObject(&m_bmCompose);
    return made ? TRUE : FALSE;
}

void CImageStrip::EndDraw(DrawState& state) {
    StripDCs& dcs = SharedStripDCs();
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
    if (!bDisabled && !bChecked && !bIndeterminate) return;
    MakeFaceMask(nIndex);
    const COLORREF oldText = pDC->SetTextColor(RGB(0, 0, 0));
    const COLORREF oldBk = pDC->SetBkColor(RGB(255, 255, 255));
    if (bDisabled) {
        pDC->FillSolidRect(x, y, w, h, GetSysColor(COLOR_BTNFACE));
        CBrush* old = pDC->SelectObject(CBrush::FromHandle(GetSysColorBrush(COLOR_BTNHIGHLIGHT)));
        pDC->BitBlt(x + 1, y + 1, w, h, &dcs.mask, 0, 0, kPaintWhereSourceBlack);
        pDC->SelectObject(CBrush::FromHandle(GetSysColorBrush(COLOR_BTNSHADOW)));
        pDC->BitBlt(x, y, w, h, &dcs.mask, 0, 0, kPaintWhereSourceBlack);
        pDC->SelectObject(old);
    }
    if (bChecked || bIndeterminate) {
        CBrush* old = pDC->SelectObject(CDC::GetHalftoneBrush());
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
        copy.StretchBlt(0, 0, outW, outH, pSrc, xs, ys, w, h, SRCCOPY);
    } else {
        copy.BitBlt(0, 0, w, h, pSrc, xs, ys, SRCCOPY);
    }
    copy.SetBkColor(crTransparent);
    mask.BitBlt(0, 0, outW, outH, &copy, 0, 0, SRCCOPY);
    copy.SetBkColor(RGB(0, 0, 0));
    copy.SetTextColor(RGB(255, 255, 255));
    copy.BitBlt(0, 0, outW, outH, &mask, 0, 0, SRCAND);
    const COLORREF oldBk = pDest->SetBkColor(RGB(255, 255, 255));
    const COLORREF oldText = pDest->SetTextColor(RGB(0, 0, 0));
    pDest->BitBlt(x, y, outW, outH, &mask, 0, 0, SRCAND);
    pDest->BitBlt(x, y, outW, outH, &copy, 0, 0, SRCPAINT);
    pDest->SetBkColor(oldBk);
    pDest->SetTextColor(oldText);
    copy.SelectObject(oldCopy);
    mask.SelectObject(oldMask);
}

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
