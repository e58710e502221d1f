/*
 * Keeps, behind one mutex, the maker function of each resource id and the cursors and icons
 * already made. Registration fills the maker maps. A bitmap request then runs its maker afresh,
 * while a cursor or icon is made once and handed out again from the made maps.
 */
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
    std::map<UINT, plat::ImageResources::IconMaker> icons;
    std::map<UINT, HICON> madeIcons;
};

// Being a function-local static, the table is built on first use, so registrations during static
// initialisation find it ready whichever source file runs first.
ImageResourceTable& Resources() {
    static ImageResourceTable table;
    return table;
}

// The shared image of an id, made on first use; null when the id has none.
template <class Image, class Maker>
Image SharedImage(UINT id, std::map<UINT, Maker>& makers, std::map<UINT, Image>& made) {
    // The lock stays held while the maker runs, so two threads cannot make the same image twice. A
    // maker must therefore not call back into ImageResources, as std::mutex is not recursive.
    std::lock_guard guard(Resources().lock);
    auto existing = made.find(id);
    if (existing != made.end()) return existing->second;
    auto found = makers.find(id);
    if (found == makers.end()) return nullptr;
    const Image image = found->second();
    // A null result is not stored, so the next request runs the maker again.
    if (image) made.emplace(id, image);
    return image;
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
        // Only the lookup is locked; the maker runs after the lock is released and may use the
        // table itself.
        std::lock_guard guard(Resources().lock);
        auto found = Resources().bitmaps.find(id);
        if (found == Resources().bitmaps.end()) return nullptr;
        make = found->second;
    }
    return make();
}

void ImageResources::RegisterIcon(UINT id, IconMaker make) {
    std::lock_guard guard(Resources().lock);
    Resources().icons.try_emplace(id, make);
}

HCURSOR ImageResources::Cursor(UINT id) { return SharedImage(id, Resources().cursors, Resources().madeCursors); }

HICON ImageResources::Icon(UINT id) { return SharedImage(id, Resources().icons, Resources().madeIcons); }

}  // namespace plat

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    const auto id = reinterpret_cast<std::uintptr_t>(name);
    // MAKEINTRESOURCE ids fit in 16 bits, so a larger value is a pointer to a name, and names find
    // nothing here.
    if (!instance || id > 0xFFFF) return nullptr;
    return plat::ImageResources::MakeBitmap(static_cast<UINT>(id));
}
