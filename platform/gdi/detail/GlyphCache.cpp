#include "platform/gdi/detail/GlyphCache.h"

#include <array>

#include "platform/gdi/detail/FontEngine.h"

namespace plat::detail {

namespace {

// The size of a thread's own table: a screen of text uses a few hundred
// glyphs.
constexpr std::size_t kThreadSlots = 1024;

}  // namespace

GlyphCache& GlyphCache::Instance() {
    static GlyphCache cache;
    return cache;
}

const GlyphMask* GlyphCache::Find(int face, std::uint32_t glyph, int quarterTurns) {
    struct Slot {
        Key key{-1, 0, 0};
        std::shared_ptr<const GlyphMask> mask;
    };
    // One table for every cache: there is only the one instance.
    thread_local std::array<Slot, kThreadSlots> slots;
    const Key key{face, glyph, quarterTurns};
    Slot& slot = slots[KeyHash()(key) % kThreadSlots];
    if (!(slot.key == key)) {
        slot.mask = Shared(key);
        slot.key = key;
    }
    return slot.mask.get();
}

std::shared_ptr<const GlyphMask> GlyphCache::Shared(const Key& key) {
    if (auto hit = masks_.Find(key)) return *hit;
    std::shared_ptr<const GlyphMask> mask;
    if (auto upright = FontEngine::Instance().Rasterise(key.face, key.glyph)) {
        GlyphMask drawn = upright->Turned(key.quarterTurns);
        drawn.FindRuns();
        mask = std::make_shared<const GlyphMask>(std::move(drawn));
    }
    masks_.Insert(key, mask);
    return mask;
}

}  // namespace plat::detail
