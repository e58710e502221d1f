/*
 * Shifts a colour's lightness and saturation by percentages while keeping its hue. HLSTransform
 * converts to hue, lightness and saturation, each scaled to 0 to 255, moves the last two, and
 * converts back; fractions are cut off on the way.
 */
#include "widgets/ColorTransformApi.h"

#include <algorithm>

#include "platform/base/WinTypes.h"

namespace {

struct HlsBytes {
    int hue;
    int lightness;
    int saturation;
};

HlsBytes RgbToHls(COLORREF color) {
    const double r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    const double lightness = (high + low) / 510.0;
    // Greys have no hue, and leaving here also avoids dividing by a zero delta.
    if (high == low) return {0, static_cast<int>(lightness * 255), 0};
    const double delta = high - low;
    const double saturation = lightness <= 0.5 ? delta / (high + low) : delta / (510.0 - high - low);
    double hue;
    if (b == high) {
        hue = 4 + (r - g) / delta;
    } else if (g == high) {
        hue = 2 + (b - r) / delta;
    } else {
        // The 6 keeps hues just below red from going negative; sums past 360 degrees are wrapped
        // below, while pure red stays at 360 and is stored as 255.
        hue = 6 + (g - b) / delta;
    }
    hue *= 60;
    if (hue > 360) hue -= 360;
    return {static_cast<int>(hue * 255 / 360), static_cast<int>(lightness * 255), static_cast<int>(saturation * 255)};
}

int MoveByPercent(int value, int percent) {
    // Goes a share of the way to 255, or below to 0: 100 moved by 50 gives 177, by -50 gives 50.
    if (percent > 0) return value + (255 - value) * percent / 100;
    if (percent < 0) return value * (100 + percent) / 100;
    return value;
}

double HlsChannel(double m1, double m2, double hue) {
    // Hues come in from -120 to 480, so one turn either way is enough.
    if (hue < 0) hue += 360;
    if (hue >= 360) hue -= 360;
    if (hue < 60) return m1 + (m2 - m1) * hue / 60;
    if (hue < 180) return m2;
    if (hue < 240) return m1 + (m2 - m1) * (240 - hue) / 60;
    return m1;
}

COLORREF HlsToRgb(const HlsBytes& hls) {
    if (hls.saturation == 0) {
        const auto grey = static_cast<BYTE>(hls.lightness);
        return RGB(grey, grey, grey);
    }
    const double hue = hls.hue * 360.0 / 255, l = hls.lightness / 255.0, s = hls.saturation / 255.0;
    const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    const auto channel = [&](double h) { return static_cast<BYTE>(HlsChannel(m1, m2, h) * 255); };
    return RGB(channel(hue + 120), channel(hue), channel(hue - 120));
}

}  // namespace

COLORREF HLSTransform(COLORREF color, int lightness, int saturation) {
    HlsBytes hls = RgbToHls(color);
    hls.lightness = MoveByPercent(hls.lightness, lightness);
    hls.saturation = MoveByPercent(hls.saturation, saturation);
    return HlsToRgb(hls);
}
