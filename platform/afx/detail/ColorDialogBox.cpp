/*
 * Lays out the colour dialog, converts between RGB and hue, luminance and saturation, and keeps
 * the fields, swatches and sample on one colour. The starting colour, a clicked swatch and a typed
 * number all go through SetColor, which stores color_, fills the fields and repaints;
 * settingFields_ stops those writes from coming back through OnField. Added custom colours go
 * straight into the caller's array and outlast a cancel, whereas rgbResult is written only by
 * OnOK.
 */
#include "platform/afx/detail/ColorDialogBox.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/StaticConstants.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/FrameControlApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"

// One range serves both swatch groups because their ids are adjacent: 0x2D0 + 48 is 0x300, the
// first custom id. SwatchColor and the loops over the swatches rely on this too.
BEGIN_MESSAGE_MAP(plat::detail::ColorDialogBox, CommonDialogBox)
    ON_CONTROL_RANGE(BN_CLICKED, kFirstBasic, kFirstCustom + kCustomCount - 1, &ColorDialogBox::OnSwatch)
    ON_CONTROL_RANGE(EN_CHANGE, kFirstField, kFirstField + 5, &ColorDialogBox::OnField)
    ON_COMMAND(kDefineCustom, &ColorDialogBox::OnDefineCustom)
    ON_COMMAND(kAddCustom, &ColorDialogBox::OnAddCustom)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace plat::detail {
namespace {

// Hue, luminance and saturation run 0-240, channels 0-255; a grey has the
// hue 160.
constexpr int kHlsMax = 240;
constexpr int kRgbMax = 255;

// Luminance comes before saturation here, the reverse of the fields' order, so OnField passes
// values[0], values[2], values[1].
struct Hls {
    int hue = 0;
    int luminance = 0;
    int saturation = 0;
};

// Works in integers and rounds by adding half the divisor. Pure red has high 255 and low 0:
// luminance 61455 / 510 = 120, saturation 61327 / 255 = 240, and both deltas are 40, so the hue is
// 0.
Hls RgbToHls(COLORREF color) {
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    const int high = std::max({r, g, b}), low = std::min({r, g, b});
    Hls hls;
    hls.luminance = ((high + low) * kHlsMax + kRgbMax) / (2 * kRgbMax);
    if (high == low) {
        hls.hue = kHlsMax * 2 / 3;
        return hls;
    }
    const int range = high - low;
    // The divisor cannot be zero in either branch, since high is above low here: their sum is at
    // least 1 and at most 509.
    hls.saturation = hls.luminance <= kHlsMax / 2 ? (range * kHlsMax + (high + low) / 2) / (high + low)
                                                  : (range * kHlsMax + (2 * kRgbMax - high - low) / 2) /
                                                        (2 * kRgbMax - high - low);
    const auto delta = [&](int channel) { return ((high - channel) * (kHlsMax / 6) + range / 2) / range; };
    if (r == high) {
        hls.hue = delta(b) - delta(g);
    } else if (g == high) {
        hls.hue = kHlsMax / 3 + delta(r) - delta(b);
    } else {
        hls.hue = 2 * kHlsMax / 3 + delta(g) - delta(r);
    }
    // Reds that lean to blue come out negative and wrap round: for (255, 0, 128) the deltas are 20
    // and 40, so -20 becomes 220.
    if (hls.hue < 0) hls.hue += kHlsMax;
    if (hls.hue >= kHlsMax) hls.hue -= kHlsMax;
    return hls;
}

// One channel's curve over the hue circle: rising from low to high over 0-40, high up to 120,
// falling until 160, then low. It wraps by a single turn, which is enough because callers pass a
// hue of 0-239 shifted by at most 80.
int HueToChannel(int low, int high, int hue) {
    if (hue < 0) hue += kHlsMax;
    if (hue > kHlsMax) hue -= kHlsMax;
    if (hue < kHlsMax / 6) return low + ((high - low) * hue + kHlsMax / 12) / (kHlsMax / 6);
    if (hue < kHlsMax / 2) return high;
    if (hue < kHlsMax * 2 / 3) return low + ((high - low) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
    return low;
}

// The three channels read the same curve a third of a circle apart. Hue 0, luminance 120,
// saturation 240 gives high 240 and low 0; red looks at 80 and gets 255, green at 0 and blue at
// 160 both get 0.
COLORREF HlsToRgb(const Hls& hls) {
    if (hls.saturation == 0) {
        const int grey = hls.luminance * kRgbMax / kHlsMax;
        return RGB(grey, grey, grey);
    }
    const int high = hls.luminance <= kHlsMax / 2
                         ? (hls.luminance * (kHlsMax + hls.saturation) + kHlsMax / 2) / kHlsMax
                         : hls.luminance + hls.saturation - (hls.luminance * hls.saturation + kHlsMax / 2) / kHlsMax;
    const int low = 2 * hls.luminance - high;
    const auto channel = [&](int hue) {
        return std::clamp((HueToChannel(low, high, hue) * kRgbMax + kHlsMax / 2) / kHlsMax, 0, kRgbMax);
    };
    return RGB(channel(hls.hue + kHlsMax / 3), channel(hls.hue), channel(hls.hue - kHlsMax / 3));
}

// Six rows of eight: light, full, dark and darker tones, then greys.
constexpr std::array<COLORREF, ColorDialogBox::kBasicCount> kBasicColors{
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(130, 130, 130), RGB(255, 255, 255),
};

// The full form starts at this x (dialog units); the short form ends there.
constexpr short kShortWidth = 150;
constexpr short kFullWidth = 300;
constexpr int kSwatchWidth = 14;
constexpr int kSwatchHeight = 11;

}  // namespace

// at() throws on an index outside 0-47 instead of reading past the table.
COLORREF ColorDialogBox::BasicColor(int index) { return kBasicColors.at(static_cast<std::size_t>(index)); }

// The template has the full form's width. ShowFullForm tells the two parts apart only by an item's
// left edge, so an item of the full form must start at x 150 or beyond and one of the short form
// before it.
ColorDialogBox::ColorDialogBox(CHOOSECOLOR& cc) : CommonDialogBox("颜色", kFullWidth, 186), cc_(cc) {
    const auto addSwatches = [this](int firstId, int count, int top) {
        for (int i = 0; i < count; ++i) {
            // Eight swatches to a row: index 9 falls in the second row and column, at x 23 and 14
            // below top.
            const int left = 6 + (i % 8) * 17, y = top + (i / 8) * 14;
            // Only the first swatch of a block has the group and tab stop styles, so Tab enters
            // the block once and the arrow keys move inside it.
            AddItem(WC_BUTTON, firstId + i, "", BS_OWNERDRAW | (i == 0 ? WS_GROUP | WS_TABSTOP : 0),
                    {left, y, left + kSwatchWidth, y + kSwatchHeight});
        }
    };
    AddItem(WC_STATIC, -1, "基本颜色(&B):", SS_LEFT, {6, 5, 140, 14});
    addSwatches(kFirstBasic, kBasicCount, 16);
    AddItem(WC_STATIC, -1, "自定义颜色(&C):", SS_LEFT, {6, 103, 140, 112});
    addSwatches(kFirstCustom, kCustomCount, 114);
    AddItem(WC_BUTTON, kDefineCustom, "规定自定义颜色(&D) >>", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, {6, 146, 142, 160});
    AddItem(WC_BUTTON, IDOK, "确定", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, {6, 166, 50, 180});
    AddItem(WC_BUTTON, IDCANCEL, "取消", BS_PUSHBUTTON | WS_TABSTOP, {56, 166, 100, 180});

    // The sample is a disabled button: it is still painted through OnDrawItem but takes no clicks
    // or focus.
    AddItem(WC_BUTTON, kSample, "", BS_OWNERDRAW | WS_DISABLED, {156, 6, 292, 60});
    // The order must match the values arrays in SetColor and OnField, which address the fields by
    // index.
    const char* labels[] = {"色调(&E):", "饱和度(&S):", "亮度(&L):", "红(&R):", "绿(&G):", "蓝(&U):"};
    for (int i = 0; i < 6; ++i) {
        const int left = i < 3 ? 156 : 230, y = 70 + (i % 3) * 16;
        AddItem(WC_STATIC, -1, labels[i], SS_RIGHT, {left, y + 2, left + 34, y + 11});
        AddItem(WC_EDIT, kFirstField + i, "", ES_NUMBER | WS_BORDER | WS_TABSTOP | (i == 0 ? WS_GROUP : 0),
                {left + 36, y, left + 60, y + 12});
    }
    AddItem(WC_BUTTON, kAddCustom, "添加到自定义颜色(&A)", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, {156, 146, 292, 160});
}

BOOL ColorDialogBox::OnInitDialog() {
    CommonDialogBox::OnInitDialog();
    // Three digits are enough for 240 and 255; larger numbers up to 999 can still be typed, and
    // OnField limits them.
    for (int i = 0; i < 6; ++i) SendDlgItemMessage(kFirstField + i, EM_LIMITTEXT, 3, 0);
    if (cc_.Flags & CC_PREVENTFULLOPEN) GetDlgItem(kDefineCustom)->EnableWindow(FALSE);
    ShowFullForm((cc_.Flags & CC_FULLOPEN) && !(cc_.Flags & CC_PREVENTFULLOPEN));
    const COLORREF start = (cc_.Flags & CC_RGBINIT) ? cc_.rgbResult : RGB(0, 0, 0);
    // The first match wins, basic colours before custom ones. Zero means no swatch is chosen,
    // which works because swatch ids start at 0x2D0.
    for (int id = kFirstBasic; id < kFirstCustom + kCustomCount && !chosenSwatch_; ++id) {
        if (SwatchColor(id) == start) chosenSwatch_ = id;
    }
    SetColor(start);
    return TRUE;
}

COLORREF ColorDialogBox::SwatchColor(int id) const {
    // Without a custom array from the caller the custom swatches show white.
    if (id >= kFirstCustom) return cc_.lpCustColors ? cc_.lpCustColors[id - kFirstCustom] : RGB(255, 255, 255);
    return BasicColor(id - kFirstBasic);
}

// The short form hides the full form's items and narrows the window.
void ColorDialogBox::ShowFullForm(bool full) {
    full_ = full;
    RECT edge{kShortWidth, 0, kFullWidth, 0};
    // The boundary is turned from dialog units into pixels so that it can be compared with the
    // children's client positions.
    MapDialogRect(&edge);
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        CRect rect;
        child->GetWindowRect(&rect);
        ScreenToClient(&rect);
        if (rect.left >= edge.left) child->ShowWindow(full ? SW_SHOW : SW_HIDE);
    }
    CRect window;
    GetWindowRect(&window);
    const int width = window.Width() + (full ? 1 : -1) * (edge.right - edge.left);
    if ((full && window.Width() < width) || (!full && window.Width() > width)) {
        SetWindowPos(nullptr, 0, 0, width, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Nothing returns to the short form once the full one is open, so the button has no more work.
    if (full) GetDlgItem(kDefineCustom)->EnableWindow(FALSE);
}

void ColorDialogBox::SetColor(COLORREF color, int except) {
    color_ = color;
    const Hls hls = RgbToHls(color);
    const int values[] = {hls.hue, hls.saturation, hls.luminance, GetRValue(color), GetGValue(color), GetBValue(color)};
    // SetDlgItemInt makes an edit send EN_CHANGE before it returns, so the flag has to cover the
    // whole loop; otherwise each write would start a new conversion from half-updated fields.
    settingFields_ = true;
    for (int i = 0; i < 6; ++i) {
        // The field being typed in is left alone, as rewriting it would disturb the user's text
        // and caret.
        if (kFirstField + i != except) SetDlgItemInt(kFirstField + i, static_cast<UINT>(values[i]), FALSE);
    }
    settingFields_ = false;
    GetDlgItem(kSample)->Invalidate();
    // All swatches are repainted, because the frame must vanish from the old choice as well as
    // appear on the new one.
    for (int id = kFirstBasic; id < kFirstCustom + kCustomCount; ++id) GetDlgItem(id)->Invalidate();
}

void ColorDialogBox::OnSwatch(UINT id) {
    chosenSwatch_ = static_cast<int>(id);
    SetColor(SwatchColor(chosenSwatch_));
}

// A number typed in one field makes the colour: the three of its kind
// give it, the other three follow.
void ColorDialogBox::OnField(UINT id) {
    if (settingFields_) return;
    int values[6];
    for (int i = 0; i < 6; ++i) {
        BOOL read = FALSE;
        // An empty field reads as 0, so clearing one changes the colour at once.
        values[i] = static_cast<int>(GetDlgItemInt(kFirstField + i, &read, FALSE));
    }
    const bool hls = static_cast<int>(id) < kFirstField + 3;
    // Numbers beyond the range are cut to it: 300 typed for red gives 255, though the field keeps
    // showing 300. The hue stops at 239 because 240 is the same point of the circle as 0.
    const COLORREF color = hls ? HlsToRgb({std::min(values[0], kHlsMax - 1), std::min(values[2], kHlsMax),
                                           std::min(values[1], kHlsMax)})
                               : RGB(std::min(values[3], kRgbMax), std::min(values[4], kRgbMax), std::min(values[5], kRgbMax));
    // A typed colour marks no swatch, even when one has the same colour.
    chosenSwatch_ = 0;
    SetColor(color, static_cast<int>(id));
}

void ColorDialogBox::OnDefineCustom() {
    ShowFullForm(true);
    GotoDlgCtrl(GetDlgItem(kFirstField + 3));
}

// Custom colours are filled in turn, starting over after the last.
void ColorDialogBox::OnAddCustom() {
    // Without the caller's array there is nowhere to keep a custom colour, so the button does
    // nothing.
    if (!cc_.lpCustColors) return;
    cc_.lpCustColors[nextCustom_] = color_;
    GetDlgItem(kFirstCustom + nextCustom_)->Invalidate();
    // After index 15 the next colour replaces index 0. The count starts at 0 in each dialog,
    // whatever the array already holds.
    nextCustom_ = (nextCustom_ + 1) % kCustomCount;
}

void ColorDialogBox::OnOK() {
    cc_.rgbResult = color_;
    EndDialog(IDOK);
}

// A swatch is its colour in a sunken edge, framed when chosen; the sample
// is the colour.
void ColorDialogBox::OnDrawItem(int id, LPDRAWITEMSTRUCT draw) {
    RECT rect = draw->rcItem;
    const COLORREF color = id == kSample ? color_ : SwatchColor(id);
    if (id != kSample) {
        if (id == chosenSwatch_) {
            FrameRect(draw->hDC, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
        rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
        // BF_ADJUST shrinks rect to the inside of the edge, so the fill below does not paint over
        // it.
        DrawEdge(draw->hDC, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    }
    const HBRUSH brush = CreateSolidBrush(color);
    FillRect(draw->hDC, &rect, brush);
    DeleteObject(brush);
    // The focus mark uses the whole item rectangle, not the shrunken one, and comes last so that
    // the fill cannot cover it.
    if (draw->itemState & ODS_FOCUS) DrawFocusRect(draw->hDC, &draw->rcItem);
}

}  // namespace plat::detail
