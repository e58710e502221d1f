/*
 * Maps handle numbers to shared GDI objects for the whole process and makes the stock objects when
 * they are first asked for. Add gives an object its handle and publishes it, Find hands out a
 * shared pointer, and Delete drops the table's own reference. Stock remembers one handle per index
 * and goes through AddStock and Add like other objects. lock_ guards the object map and stockLock_
 * the stock map; Stock takes stockLock_ first and then lock_ inside Add, so code holding lock_
 * must not call Stock.
 */
#include "platform/gdi/GdiObjectTable.h"

#include "platform/base/HandleCounter.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/gdi/detail/ColorTables.h"
#include "platform/gdi/detail/GdiBitmap.h"
#include "platform/gdi/detail/GdiBrush.h"
#include "platform/gdi/detail/GdiFont.h"
#include "platform/gdi/detail/GdiPalette.h"
#include "platform/gdi/detail/GdiPen.h"

namespace plat {

GdiObjectTable& GdiObjectTable::Instance() {
    static GdiObjectTable table;
    return table;
}

DWORD GdiObjectTable::Add(std::shared_ptr<GdiObjectBase> object) {
    if (!object) return 0;
    DWORD handle = HandleCounter::Next();
    if (handle == 0) return 0;
    // Set before the object enters the map, so a thread that finds it never sees a zero handle.
    object->handle_ = handle;
    std::lock_guard guard(lock_);
    objects_.emplace(handle, std::move(object));
    return handle;
}

std::shared_ptr<GdiObjectBase> GdiObjectTable::Find(DWORD handle) const {
    std::lock_guard guard(lock_);
    auto it = objects_.find(handle);
    // The pointer is copied while the lock is held; the caller's copy then outlives a Delete of
    // the same handle.
    return it == objects_.end() ? nullptr : it->second;
}

bool GdiObjectTable::Delete(DWORD handle) {
    std::lock_guard guard(lock_);
    auto it = objects_.find(handle);
    if (it == objects_.end()) return false;
    // Deleting a stock object counts as success but removes nothing, so the handles kept in stock_
    // stay valid. This comes before the selection test, so a selected stock object also gives
    // true.
    if (it->second->IsStock()) return true;
    if (it->second->IsSelected()) return false;
    // Drops just the table's reference; a caller still holding the result of Find keeps the
    // object.
    objects_.erase(it);
    return true;
}

DWORD GdiObjectTable::Stock(int index) {
    // Held while the object is made, so two threads asking for the same index get one object and
    // one handle.
    std::lock_guard guard(stockLock_);
    auto it = stock_.find(index);
    if (it != stock_.end()) return it->second;
    DWORD handle = AddStock(MakeStock(index));
    // A failure is not remembered, so the next request for that index tries again.
    if (handle != 0) stock_.emplace(index, handle);
    return handle;
}

DWORD GdiObjectTable::AddStock(std::shared_ptr<GdiObjectBase> object) {
    if (!object) return 0;
    // Marked before Add makes it visible; otherwise a Delete in between could erase it as an
    // ordinary object.
    object->stock_ = true;
    return Add(std::move(object));
}

std::shared_ptr<GdiObjectBase> GdiObjectTable::MakeStock(int index) const {
    auto pen = [](int style, COLORREF color) {
        return std::make_shared<detail::GdiPen>(LOGPEN{UINT(style), {0, 0}, color});
    };
    auto font = [](int height, std::string_view face, BYTE charSet) {
        LOGFONT description;
        description.lfHeight = height;
        description.lfWeight = FW_NORMAL;
        description.lfCharSet = charSet;
        detail::GdiFont::SetFace(description, face);
        return std::make_shared<detail::GdiFont>(description);
    };
    switch (index) {
        case WHITE_BRUSH: return detail::GdiBrush::Solid(RGB(255, 255, 255));
        case LTGRAY_BRUSH: return detail::GdiBrush::Solid(RGB(192, 192, 192));
        case GRAY_BRUSH: return detail::GdiBrush::Solid(RGB(128, 128, 128));
        case DKGRAY_BRUSH: return detail::GdiBrush::Solid(RGB(64, 64, 64));
        case BLACK_BRUSH: return detail::GdiBrush::Solid(RGB(0, 0, 0));
        case NULL_BRUSH: return detail::GdiBrush::Null();
        case WHITE_PEN: return pen(PS_SOLID, RGB(255, 255, 255));
        case BLACK_PEN: return pen(PS_SOLID, RGB(0, 0, 0));
        case NULL_PEN: return pen(PS_NULL, 0);
        case DEFAULT_PALETTE: return std::make_shared<detail::GdiPalette>(detail::DefaultPaletteEntries());
        // A positive height is that of the whole character cell, while the negative one of the GUI
        // font below measures the characters without internal leading.
        case SYSTEM_FONT: return font(16, "System", GB2312_CHARSET);
        case DEFAULT_GUI_FONT: return font(-12, "宋体", GB2312_CHARSET);
        case ANSI_VAR_FONT: return font(12, "MS Sans Serif", ANSI_CHARSET);
        case DEFAULT_BITMAP: return std::make_shared<detail::GdiBitmap>(Surface::Create(1, 1, true), 1);
        // An index without a case gives null, which AddStock turns into handle 0.
        default: return nullptr;
    }
}

}  // namespace plat
