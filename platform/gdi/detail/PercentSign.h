#pragma once
// A "%" of small unsmoothed text. Hinted into few pixels, the slash of a
// proportional face's "%" runs into the side of both rings: the upper ring
// reads as a "9" and the slash's top with the lower ring as a "b". It is
// drawn again with its slash a pixel clear of both rings.

#include <cstdint>

#include "platform/gdi/detail/GlyphMask.h"

typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace plat::detail {

// The face's "%" glyph drawn without anti-aliasing from its outline, the
// slash made steeper or moved by a fraction of a pixel until it stands
// apart from both rings, all of it inside the ink box of the glyph as the
// face draws it. An empty mask where its outline is not two rings and a
// slash, or its size leaves no room for that.
GlyphMask PercentWithSlashApart(cairo_scaled_font_t* font, std::uint32_t glyph);

}  // namespace plat::detail
