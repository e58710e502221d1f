#include "platform/gdi/detail/GlyphCache.h"

#include "platform/gdi/detail/FontEngine.h"

namespace plat::detail {

GlyphCache& GlyphCache::Instance() {
    static GlyphCache cache;
    return cache;
}

std::shared_ptr<const GlyphMask> GlyphCache::Find(int face, std::uint32_t glyph, int quarterTurns) {
    Key key{face, glyph, quarterTurns};
    if (auto hit = masks_.Find(key)) return *hit;
    std::shared_ptr<const GlyphMask> mask;
    if (auto upright = FontEngine::Instance().Rasterise(face, glyph)) {
        GlyphMask drawn = upright->Turned(quarterTurns);
        drawn.FindRuns();
        mask = std::make_shared<const GlyphMask>(std::move(drawn));
    }
    masks_.Insert(key, mask);
    return mask;
}

}  // namespace plat::detail
