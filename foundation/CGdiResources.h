#pragma once
// The brushes, colours and fonts that owner-drawn controls and frames draw
// with, made once for the whole program before any window exists. Widgets
// take them from here instead of making their own; the frame code puts the
// user's colour scheme into the eight colour slots. The object owns every
// brush and font it holds.

#include <array>

#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"

// The faces the fonts are chosen from: the first installed of the first
// two for a Western menu font, the third for vertical text.
extern const char kGdiFaceTahoma[];
extern const char kGdiFaceSansSerif[];
extern const char kGdiFaceVertical[];

class CGdiResources {
public:
    struct FaceColour {
        COLORREF colour = 0;
        COLORREF textColour = 0;
        CBrush brush;
    };
    struct ColourSlot {
        COLORREF colour = 0;
        COLORREF textColour = 0;
        WORD reserved = 0;
        CBrush brush;
    };

    CGdiResources();
    CGdiResources(const CGdiResources&) = delete;
    CGdiResources& operator=(const CGdiResources&) = delete;
    ~CGdiResources();

    // Rereads the system colours and rebuilds the brushes made from them
    // and from the colour slots.
    void UpdateSysColors();
    // Replaces the brush's object with a new solid brush of the colour.
    static void ResetSolidBrush(CBrush& brush, COLORREF colour);
    // The text heights of the regular and vertical fonts on the screen.
    void UpdateTextHeights();
    // The face of the regular fonts for the menu font: a Western menu font
    // (character set 0, 1 or 2) gives Tahoma when it is installed, else MS
    // Sans Serif; any other keeps its face.
    static CString RegularFace(const LOGFONT& menuFont, bool tahomaInstalled);

    HBRUSH btnHighlightBrushHandle;
    HBRUSH btnShadowBrushHandle;

    COLORREF btnFace = 0;
    COLORREF btnShadow = 0;
    COLORREF btnHighlight = 0;
    COLORREF btnText = 0;
    COLORREF windowFrame = 0;
    COLORREF darkShadow3d = 0;
    COLORREF light3d = 0;
    COLORREF grayText = 0;
    COLORREF highlight = 0;
    COLORREF highlightText = 0;

    FaceColour face;
    // Slot 0 starts as button face on button text, the others as white on
    // button text.
    std::array<ColourSlot, 8> slots;

    CBrush btnFaceBrush;
    CBrush highlightBrush;
    // A checkerboard of button face and highlight on screens of 8 bits per
    // pixel or fewer, else their midpoint colour.
    CBrush halftoneBrush;
    CBrush darkShadowBrush;
    // Set by the objects' users; deleted with this object.
    std::array<HGDIOBJ, 4> extraObjects{};

    CFont regularFont;
    CFont boldFont;
    CFont underlineFont;
    // Written downwards (escapement 270 degrees); the caption font upwards.
    CFont verticalFont;
    CFont verticalCaptionFont;

    // 1 on the NT platform before version 5.
    BOOL oldNt = FALSE;
    int bitsPerPixel = 0;
    DWORD flags = 0;
    // Each the font's height plus 2 pixels.
    int textHeight = 0;
    int verticalTextHeight = 0;

private:
    void MakeHalftoneBrush();
    void MakeFonts();
};

// The program's one instance.
CGdiResources& GetGdiResources();
