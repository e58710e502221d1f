#pragma once
// One character format of the rich edit: what a CHARFORMAT says of a run
// of text, kept whole (every member meant), and the font and colour it
// draws with.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/RichEditConstants.h"
#include "platform/controls/RichEditStructs.h"
#include "platform/gdi/GdiStructs.h"

namespace plat::detail {

struct RichCharFormat {
    // CFE_ effects, CFE_AUTOCOLOR among them.
    DWORD effects = CFE_AUTOCOLOR;
    // Twips.
    LONG height = 180;
    LONG offset = 0;
    COLORREF color = 0;
    BYTE charset = 134;
    BYTE pitchAndFamily = 0;
    std::string face = "宋体";
    // A link that link detection found, shown and told as one.
    bool detectedLink = false;

    friend bool operator==(const RichCharFormat&, const RichCharFormat&) = default;

    // This format with the members cf's mask names taken from cf.
    RichCharFormat With(const CHARFORMAT& cf) const;
    // Every member into cf, with the mask CFM_ALL.
    void Fill(CHARFORMAT& cf) const;
    // The members of a font's description: face, size, weight, italic,
    // underline, strike-out and character set.
    RichCharFormat WithFont(const LOGFONT& font, int dpi) const;
    bool Link() const;
    // The font at a resolution (dots per inch); links are underlined.
    LOGFONT Font(int dpi) const;
    COLORREF TextColor() const;
    // The offset in device units at a resolution, upwards.
    int Raise(int dpi) const;
};

// A text with the format of each of its runs, as it streams in and out.
struct RichContent {
    struct Run {
        std::size_t length = 0;
        RichCharFormat format;
    };
    std::string text;
    std::vector<Run> runs;

    // Appends text in a format, joining it to the last run when the
    // formats agree.
    void Append(std::string_view more, const RichCharFormat& format);
};

}  // namespace plat::detail
