#pragma once
// The right-hand tables' drawing done by hand, for the benchmarks' plain
// loops: each shown value that changed drawn in its place in its colour
// (the first two with a mark), and a trade where the day's volume grew
// drawn as a new bottom row of a list moved up a row by a blit.

#include <cstdint>
#include <cstdio>
#include <memory>

#include "foundation/CPublicData.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/gdi/TextConstants.h"

namespace rightbench {

// A value a table shows: a price in hundredths, or a count.
struct ShownValue {
    std::int32_t value = 0;
    bool price = false;
};

class PlainDrawing {
public:
    static constexpr int kMaxValues = 32;

    // A fresh DC in the font for a run.
    void Start(CFont* font) {
        dc = std::make_unique<plat::RecordingDC>(300, 800);
        if (font != nullptr) dc->SelectObject(font);
        dc->SetBkMode(TRANSPARENT);
    }

    // The values shown in places first, first + 1, ...
    void DrawValues(const ShownValue* values, int count, std::int32_t reference, int first = 0) {
        for (int k = first; k < first + count && k < kMaxValues; ++k) {
            const ShownValue& value = values[k - first];
            if (value.value == shown_[k]) continue;
            shown_[k] = value.value;
            const int row = k % 16;
            const int left = k < 16 ? 40 : 160;
            const CRect place(left, 24 + row * kRowHeight, left + 80, 24 + (row + 1) * kRowHeight);
            Text(place, value, value.value >= reference ? kRise : kFall);
            if (k < 2) Mark(place.left - 8, place.top + 4, value.value >= (k == 0 ? reference : 0));
        }
    }

    void DrawTrade(int minute, int second, std::int32_t last, std::uint32_t totalVolume) {
        const bool traded = totalVolume > tradeVolume_;
        const auto volume = static_cast<std::int32_t>(totalVolume - tradeVolume_);
        tradeVolume_ = totalVolume;
        if (!traded) return;
        const CRect trades(0, 430, 240, 430 + kTradeRows * kRowHeight);
        dc->BitBlt(trades.left, trades.top, trades.Width(), trades.Height() - kRowHeight, dc.get(), trades.left,
                   trades.top + kRowHeight, SRCCOPY);
        const int top = trades.bottom - kRowHeight;
        dc->FillSolidRect(CRect(trades.left, top, trades.right, trades.bottom), 0);
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", minute / 60 % 100, minute % 60, second % 100);
        CRect at(0, top, 80, top + kRowHeight);
        dc->DrawText(time, -1, &at, DT_LEFT | DT_SINGLELINE);
        Text(CRect(80, top, 160, top + kRowHeight), {last, true}, kRise);
        Text(CRect(160, top, 230, top + kRowHeight), {volume, false}, kVolume);
        Mark(230, top + 4, true);
    }

    std::unique_ptr<plat::RecordingDC> dc;

private:
    static constexpr int kRowHeight = 16;
    static constexpr int kTradeRows = 16;
    static constexpr COLORREF kRise = 0x0000FF;
    static constexpr COLORREF kFall = 0x00FF00;
    static constexpr COLORREF kVolume = 0x00FFFF;

    void Text(CRect place, ShownValue shown, COLORREF colour) {
        char text[24];
        if (shown.price) {
            std::snprintf(text, sizeof text, "%.2f", shown.value / 100.0);
        } else {
            std::snprintf(text, sizeof text, "%d", shown.value);
        }
        dc->SetTextColor(colour);
        dc->DrawText(text, -1, &place, DT_RIGHT | DT_SINGLELINE);
    }
    void Mark(int x, int y, bool up) { CPublicData::DrawMarkGlyph(dc.get(), CRect(x, y, x + 8, y + 8), kRise, up ? 1 : 0); }

    std::int32_t shown_[kMaxValues] = {};
    std::uint32_t tradeVolume_ = 0;
};

}  // namespace rightbench
