#include "platform/gdi/ImageResources.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace {

struct ImageResourceTable {
    std::mutex lock;
    std::map<UINT, plat::ImageResources::BitmapMaker> bitmaps;
    std::map<UINT, plat::ImageResources::CursorMaker> cursors;
    std::map<UINT, HCURSOR> madeCursors;
};

ImageResourceTable& Resources() {
    static ImageResourceTable table;
    return table;
}

}  // namespace

namespace plat {

void ImageResources::RegisterBitmap(UINT id, BitmapMaker make) {
    std::lock_guard guard(Resources().lock);
    Resources().bitmaps.try_emplace(id, make);
}

void ImageResources::RegisterCursor(UINT id, CursorMaker make) {
    std::lock_guard guard(Resources().lock);
    Resources().cursors.try_emplace(id, make);
}

HBITMAP ImageResources::MakeBitmap(UINT id) {
    BitmapMaker make = nullptr;
    {
        std::lock_guard guard(Resources().lock);
        auto found = Resources().bitmaps.find(id);
        if (found == Resources().bitmaps.end()) return nullptr;
        make = found->second;
    }
    return make();
}

HCURSOR ImageResources::Cursor(UINT id) {
    ImageResourceTable& table = Resources();
    std::lock_guard guard(table.lock);
    auto made = table.madeCursors.find(id);
    if (made != table.madeCursors.end()) return made->second;
    auto found = table.cursors.find(id);
    if (found == table.cursors.end()) return nullptr;
    const HCURSOR cursor = found->second();
    if (cursor) table.madeCursors.emplace(id, cursor);
    return cursor;
}

}  // namespace plat

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    const auto id = reinterpret_cast<std::uintptr_t>(name);
    if (!instance || id > 0xFFFF) return nullptr;
    return plat::ImageResources::MakeBitmap(static_cast<UINT>(id));
}
