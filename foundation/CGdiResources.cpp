/*
 * Builds and holds the colours, brushes, fonts and text heights that drawing code shares through
 * one instance. The constructor measures the screen, then derives brushes from the system colours
 * and fonts from the menu font, and last measures those fonts. UpdateSysColors can run again to
 * reread the colours and remake the brushes, while the fonts stay as they are. Some brushes are
 * raw handles that this code deletes itself; the others belong to wrapper objects.
 */
#include "foundation/CGdiResources.h"

#include <cstring>

#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/VersionApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/SystemParametersApi.h"

const char kGdiFaceTahoma[] = "Tahoma";
const char kGdiFaceSansSerif[] = "MS Sans Serif";
const char kGdiFaceVertical[] = "Arial";

namespace {

constexpr int kTextHeightMargin = 2;
// Font angles are in tenths of a degree, counterclockwise from the horizontal: 900 makes text run
// upwards, 2700 downwards.
constexpr LONG kUpright = 900;
constexpr LONG kDownward = 2700;

// The screen's DC for the lifetime of the object.
class ScreenDC {
public:
    ScreenDC() : hdc_(GetDC(HWND())) { dc_.Attach(hdc_); }
    ~ScreenDC() {
        // The wrapper must let go of the handle first, because a DC obtained with GetDC is to be
        // released, not deleted.
        dc_.Detach();
        ReleaseDC(HWND(), hdc_);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;

    CDC& Dc() { return dc_; }

private:
    HDC hdc_;
    CDC dc_;
};

int NoteFaceFound(const LOGFONT*, const TEXTMETRIC*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration; one match is enough to know that the face exists.
    return 0;
}

bool IsFaceInstalled(const char* face) {
    ScreenDC screen;
    bool found = false;
    EnumFontFamilies(screen.Dc(), face, NoteFaceFound, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The difference is taken as int, so it may be negative: 240 to 255 gives 247, and 255 to 240
// gives 248.
BYTE Midpoint(BYTE from, BYTE to) { return static_cast<BYTE>(from + (to - from) / 2); }

COLORREF MidpointColour(COLORREF from, COLORREF to) {
    return RGB(Midpoint(GetRValue(from), GetRValue(to)), Midpoint(GetGValue(from), GetGValue(to)),
               Midpoint(GetBValue(from), GetBValue(to)));
}

// An 8 x 8 one-bit DIB with rows alternating 0x55 and 0xAA, colour 0
// `zero` and colour 1 `one`, made into a bitmap of the screen.
HBITMAP CheckerboardBitmap(COLORREF zero, COLORREF one) {
    struct OneBitInfo {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info;
    info.header.biSize = sizeof info.header;
    info.header.biWidth = 8;
    info.header.biHeight = 8;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    // RGBQUAD stores blue first, the reverse of COLORREF's order.
    const auto quad = [](COLORREF c) { return RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0}; };
    info.colours[0] = quad(zero);
    info.colours[1] = quad(one);
    // DIB rows are padded to four bytes, hence a DWORD for each row of 8 pixels. The pixels sit in
    // the low byte, which comes first in memory; 0x55 is 01010101, so even rows start with colour
    // 0 and odd rows with colour 1.
    DWORD rows[8];
    for (int y = 0; y < 8; ++y) rows[y] = (y % 2 == 0) ? 0x55 : 0xAA;
    ScreenDC screen;
    return CreateDIBitmap(screen.Dc(), &info.header, CBM_INIT, rows, reinterpret_cast<const BITMAPINFO*>(&info),
                          DIB_RGB_COLORS);
}

HBRUSH RemakeSolidBrush(HBRUSH old, COLORREF colour) {
    // The old brush is destroyed, so a copy of the handle taken before a colour update must not be
    // used afterwards.
    if (old) DeleteObject(old);
    return CreateSolidBrush(colour);
}

int FontHeight(CDC& dc, CFont& font) {
    // A font that was never created measures 0, without the margin.
    if (!font.GetSafeHandle()) return 0;
    CFont* old = dc.SelectObject(&font);
    TEXTMETRIC metrics;
    dc.GetTextMetrics(&metrics);
    // Puts the previous font back so that the measured one does not stay selected in the DC.
    dc.SelectObject(old);
    return metrics.tmHeight + kTextHeightMargin;
}

}  // namespace

CGdiResources::CGdiResources() {
    {
        ScreenDC screen;
        // Must be known before UpdateSysColors, whose halftone brush depends on the colour depth.
        bitsPerPixel = screen.Dc().GetDeviceCaps(BITSPIXEL);
    }
    slots[0].colour = GetSysColor(COLOR_BTNFACE);
    // The slot colours are set before UpdateSysColors too, since it makes each slot's brush from
    // them.
    for (std::size_t i = 1; i < slots.size(); ++i) slots[i].colour = RGB(255, 255, 255);
    for (ColourSlot& slot : slots) slot.textColour = GetSysColor(COLOR_BTNTEXT);
    UpdateSysColors();
    MakeFonts();
    // Needs the fonts made just before; without them both heights would be 0.
    UpdateTextHeights();
    const DWORD version = GetVersion();
    // A clear top bit in the version marks the NT family, and the low byte is the major version,
    // so NT 4 gives true and 5.0 gives false.
    oldNt = (version & 0x80000000u) == 0 && LOBYTE(version) < 5;
}

CGdiResources::~CGdiResources() {
    // Only the raw handles need deleting here, including whatever was put into extraObjects, which
    // this object therefore owns.
    if (btnHighlightBrushHandle) DeleteObject(btnHighlightBrushHandle);
    if (btnShadowBrushHandle) DeleteObject(btnShadowBrushHandle);
    for (const HGDIOBJ object : extraObjects) {
        if (object) DeleteObject(object);
    }
}

void CGdiResources::UpdateSysColors() {
    btnFace = GetSysColor(COLOR_BTNFACE);
    btnShadow = GetSysColor(COLOR_BTNSHADOW);
    btnHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    btnText = GetSysColor(COLOR_BTNTEXT);
    windowFrame = GetSysColor(COLOR_WINDOWFRAME);
    darkShadow3d = GetSysColor(COLOR_3DDKSHADOW);
    light3d = GetSysColor(COLOR_3DLIGHT);
    grayText = GetSysColor(COLOR_GRAYTEXT);
    highlight = GetSysColor(COLOR_HIGHLIGHT);
    highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);

    btnHighlightBrushHandle = RemakeSolidBrush(btnHighlightBrushHandle, btnHighlight);
    btnShadowBrushHandle = RemakeSolidBrush(btnShadowBrushHandle, btnShadow);
    face.colour = btnFace;
    face.textColour = btnText;
    ResetSolidBrush(face.brush, face.colour);
    // The slots keep their stored colours; only their brushes are made anew.
    for (ColourSlot& slot : slots) ResetSolidBrush(slot.brush, slot.colour);
    ResetSolidBrush(btnFaceBrush, btnFace);
    ResetSolidBrush(highlightBrush, highlight);
    ResetSolidBrush(darkShadowBrush, darkShadow3d);
    MakeHalftoneBrush();
}

void CGdiResources::ResetSolidBrush(CBrush& brush, COLORREF colour) {
    // The wrapper has to be emptied before it can take a new brush.
    if (brush.GetSafeHandle()) brush.DeleteObject();
    brush.CreateSolidBrush(colour);
}

void CGdiResources::UpdateTextHeights() {
    ScreenDC screen;
    textHeight = FontHeight(screen.Dc(), regularFont);
    verticalTextHeight = FontHeight(screen.Dc(), verticalFont);
}

CString CGdiResources::RegularFace(const LOGFONT& menuFont, bool tahomaInstalled) {
    // Character sets 0 to 2 (ANSI, default, symbol) get one of the two fixed faces; a higher one,
    // such as GB2312 with 134, keeps the menu font's own face, which can show its characters.
    if (menuFont.lfCharSet > SYMBOL_CHARSET) return CString(menuFont.lfFaceName);
    return CString(tahomaInstalled ? kGdiFaceTahoma : kGdiFaceSansSerif);
}

void CGdiResources::MakeHalftoneBrush() {
    if (halftoneBrush.GetSafeHandle()) halftoneBrush.DeleteObject();
    // Above 8 bits per pixel the exact middle colour can be shown; at lower depths a checkerboard
    // of the two colours imitates it.
    if (bitsPerPixel > 8) {
        halftoneBrush.CreateSolidBrush(MidpointColour(btnFace, btnHighlight));
        return;
    }
    CBitmap pattern;
    pattern.Attach(CheckerboardBitmap(btnFace, btnHighlight));
    // GDI keeps its own copy of the pattern, so the bitmap may go when this function ends.
    halftoneBrush.CreatePatternBrush(&pattern);
}

void CGdiResources::MakeFonts() {
    const LOGFONT menu = plat::NonClientMetrics().lfMenuFont;
    const CString faceName = RegularFace(menu, IsFaceInstalled(kGdiFaceTahoma));
    LOGFONT regular;
    regular.lfHeight = menu.lfHeight;
    regular.lfWeight = menu.lfWeight;
    regular.lfItalic = menu.lfItalic;
    regular.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(regular.lfFaceName, faceName, LF_FACESIZE - 1);
    regularFont.CreateFontIndirect(&regular);
    // Each variant starts from the regular font and differs in one attribute; copying afresh keeps
    // the underline out of the bold font.
    LOGFONT variant = regular;
    variant.lfUnderline = 1;
    underlineFont.CreateFontIndirect(&variant);
    variant = regular;
    variant.lfWeight = FW_BOLD;
    boldFont.CreateFontIndirect(&variant);

    LOGFONT vertical;
    CFont guiFont;
    // On this early return both vertical fonts stay without a handle, and verticalTextHeight
    // becomes 0.
    if (!guiFont.CreateStockObject(DEFAULT_GUI_FONT) || !guiFont.GetLogFont(&vertical)) return;
    vertical.lfHeight = menu.lfHeight;
    vertical.lfWeight = menu.lfWeight;
    vertical.lfItalic = menu.lfItalic;
    std::strcpy(vertical.lfFaceName, kGdiFaceVertical);
    vertical.lfOrientation = kUpright;
    vertical.lfEscapement = kDownward;
    verticalFont.CreateFontIndirect(&vertical);
    // The caption font differs from the vertical font only in its direction: it runs upwards.
    vertical.lfEscapement = kUpright;
    verticalCaptionFont.CreateFontIndirect(&vertical);
}

CGdiResources& GetGdiResources() {
    // Built on the first call, so the screen and system colours are first read then.
    static CGdiResources resources;
    return resources;
}
