#pragma once
// Glyph masks ready to draw: rasterised once by the FontEngine, turned for
// vertical text, and kept while they are used. Safe from any thread: each
// thread looks in a small table of its own first, so the glyphs of a
// screen of text are found without a lock or a reference count.

#include <cstdint>
#include <memory>

#include "platform/gdi/detail/GlyphMask.h"
#include "platform/gdi/detail/RecentCache.h"

namespace plat::detail {

class GlyphCache {
public:
    static GlyphCache& Instance();

    // The mask of a glyph of a FontEngine face, turned by quarter turns
    // counter-clockwise; null when the glyph has no ink. Valid until the
    // calling thread's next Find.
    const GlyphMask* Find(int face, std::uint32_t glyph, int quarterTurns);

private:
    struct Key {
        int face;
        std::uint32_t glyph;
        int quarterTurns;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return (static_cast<std::size_t>(k.face) * 1000003u + k.glyph) * 4u +
                   static_cast<std::size_t>(k.quarterTurns);
        }
    };

    std::shared_ptr<const GlyphMask> Shared(const Key& key);

    RecentCache<Key, std::shared_ptr<const GlyphMask>, KeyHash> masks_{8192};
};

}  // namespace plat::detail
