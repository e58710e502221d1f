/*
 * Keeps in memory what a display would have been asked to do. The notification overrides store the
 * latest title, icon, shape, grab, clip, cursor, caret, clipboard and native child, and the const
 * getters return copies of them. Synthetic input goes the other way, straight into InputRouter,
 * and touches neither that state nor its lock. One mutex, lock_, guards the stored members, so
 * each override and getter takes it before reading or writing them. Pixels come in through
 * Present, which copies the damaged part into a picture held here; PixelAt and Png read that
 * picture, not the surface.
 */
#include "platform/win/HeadlessBackend.h"

#include "platform/base/CRect.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/ImageFileApi.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/InputRouter.h"
#include "platform/win/SystemParametersApi.h"
#include "platform/win/WinMessages.h"

namespace plat {
namespace {

// The button-down message of a mouse button; the up message follows it.
UINT ButtonDownMessage(int button) {
    switch (button) {
    case VK_RBUTTON: return WM_RBUTTONDOWN;
    case VK_MBUTTON: return WM_MBUTTONDOWN;
    // Any value other than the right or middle button, not just VK_LBUTTON, counts as the left
    // button.
    default: return WM_LBUTTONDOWN;
    }
}

}  // namespace

HeadlessBackend::HeadlessBackend(SIZE screen) {
    SetScreenSize(screen.cx, screen.cy);
    // The rectangle is left, top, right, bottom, so with its origin at 0,0 the screen's width and
    // height serve as the right and bottom edges: the default screen gives {0, 0, 1024, 768}.
    SetWorkArea({0, 0, screen.cx, screen.cy});
}

void HeadlessBackend::MouseMove(POINT pt) { InputRouter::Mouse(WM_MOUSEMOVE, pt); }

void HeadlessBackend::MouseDown(POINT pt, int button) { InputRouter::Mouse(ButtonDownMessage(button), pt); }

// Win32 numbers each button-up message one above its button-down message, so WM_RBUTTONDOWN 0x0204
// becomes WM_RBUTTONUP 0x0205 without a second switch.
void HeadlessBackend::MouseUp(POINT pt, int button) { InputRouter::Mouse(ButtonDownMessage(button) + 1, pt); }

void HeadlessBackend::Click(POINT pt, int button) {
    MouseDown(pt, button);
    MouseUp(pt, button);
}

// The caller gives no position, so a zero point goes along with the delta.
void HeadlessBackend::Wheel(int delta) { InputRouter::Mouse(WM_MOUSEWHEEL, POINT{}, delta); }

void HeadlessBackend::KeyDown(int vk) { InputRouter::Key(vk, true); }

void HeadlessBackend::KeyUp(int vk) { InputRouter::Key(vk, false); }

void HeadlessBackend::PressKey(int vk) {
    KeyDown(vk);
    KeyUp(vk);
}

void HeadlessBackend::TypeText(std::string_view gbk) { InputRouter::Text(gbk); }

void HeadlessBackend::Compose(std::string_view gbk) { InputRouter::Composition(gbk); }

HWND HeadlessBackend::Grab() const {
    std::lock_guard guard(lock_);
    return grab_;
}

std::optional<RECT> HeadlessBackend::CursorClip() const {
    std::lock_guard guard(lock_);
    return clip_;
}

std::string HeadlessBackend::Title(HWND hwnd) const {
    std::lock_guard guard(lock_);
    auto it = titles_.find(hwnd);
    // An unknown window and one without a title both read as an empty string. The lookup uses find
    // because operator[] would add an entry, which a const method cannot do.
    return it == titles_.end() ? std::string() : it->second;
}

HICON HeadlessBackend::DesktopIcon(HWND hwnd) const {
    std::lock_guard guard(lock_);
    auto it = icons_.find(hwnd);
    return it == icons_.end() ? HICON() : it->second;
}

HWND HeadlessBackend::Activated() const {
    std::lock_guard guard(lock_);
    return activated_;
}

void HeadlessBackend::TopLevelCreated(HWND hwnd) {
    std::lock_guard guard(lock_);
    // Indexing alone adds an empty title when the window has none and leaves an existing title as
    // it is.
    titles_[hwnd];
}

// Drops what is kept per top-level window, so a later window with the same handle value starts
// without the old title, icon, picture or shape.
void HeadlessBackend::TopLevelDestroyed(HWND hwnd) {
    std::lock_guard guard(lock_);
    titles_.erase(hwnd);
    icons_.erase(hwnd);
    pictures_.erase(hwnd);
    shapes_.erase(hwnd);
}

void HeadlessBackend::TopLevelMoved(HWND, const RECT&) {}

void HeadlessBackend::TopLevelShown(HWND, bool) {}

void HeadlessBackend::TopLevelTitleChanged(HWND hwnd, std::string_view title) {
    std::lock_guard guard(lock_);
    titles_[hwnd] = std::string(title);
}

void HeadlessBackend::TopLevelIconChanged(HWND hwnd, HICON icon) {
    std::lock_guard guard(lock_);
    icons_[hwnd] = icon;
}

void HeadlessBackend::TopLevelActivated(HWND hwnd) {
    std::lock_guard guard(lock_);
    activated_ = hwnd;
}

void HeadlessBackend::TopLevelShaped(HWND hwnd, const RECT* visible) {
    std::lock_guard guard(lock_);
    // Null means the whole window shows. Erasing the entry, rather than storing a full-size
    // rectangle, makes Shape return nullopt and lets PixelAt skip its shape test.
    if (visible) {
        shapes_[hwnd] = *visible;
    } else {
        shapes_.erase(hwnd);
    }
}

std::optional<RECT> HeadlessBackend::Shape(HWND topLevel) const {
    std::lock_guard guard(lock_);
    auto it = shapes_.find(topLevel);
    return it == shapes_.end() ? std::nullopt : std::optional<RECT>(it->second);
}

void HeadlessBackend::CaptureChanged(HWND capture) {
    std::lock_guard guard(lock_);
    grab_ = capture;
}

void HeadlessBackend::CursorMoved(POINT) {}

void HeadlessBackend::CursorClipped(const RECT* clip) {
    std::lock_guard guard(lock_);
    // The rectangle is copied because the pointer belongs to the caller; null lifts the clip.
    clip_ = clip ? std::optional<RECT>(*clip) : std::nullopt;
}

HCURSOR HeadlessBackend::Cursor() const {
    std::lock_guard guard(lock_);
    return cursor_;
}

ClipboardContents HeadlessBackend::OfferedClipboard() const {
    std::lock_guard guard(lock_);
    return offered_;
}

std::optional<HeadlessBackend::NativePlacement> HeadlessBackend::NativeChild(HWND child) const {
    std::lock_guard guard(lock_);
    auto it = nativeChildren_.find(child);
    return it == nativeChildren_.end() ? std::nullopt : std::optional<NativePlacement>(it->second);
}

HWND HeadlessBackend::NativeFocus() const {
    std::lock_guard guard(lock_);
    return nativeFocus_;
}

std::optional<HeadlessBackend::CaretPlacement> HeadlessBackend::CaretPlace() const {
    std::lock_guard guard(lock_);
    return caret_;
}

COLORREF HeadlessBackend::PixelAt(HWND topLevel, POINT pt) const {
    std::lock_guard guard(lock_);
    auto it = pictures_.find(topLevel);
    if (it == pictures_.end()) return CLR_INVALID;
    const Picture& picture = it->second;
    // This test must come before the index below. PtInRect leaves out the right and bottom edges,
    // so a picture 10 wide and 5 high accepts x 0 to 9 and y 0 to 4.
    if (!CRect(0, 0, picture.width, picture.height).PtInRect(pt)) return CLR_INVALID;
    auto shape = shapes_.find(topLevel);
    // A window without a stored shape is not limited here; with one, a point must lie inside both
    // the picture and the shape.
    if (shape != shapes_.end() && !CRect(shape->second).PtInRect(pt)) return CLR_INVALID;
    // Rows lie one after another without gaps: in a picture 10 wide, point (3, 2) is element 2 *
    // 10 + 3 = 23. The cast widens y before the multiplication.
    return PixelToColor(picture.pixels[static_cast<std::size_t>(pt.y) * picture.width + pt.x]);
}

// Copies the picture under the lock and encodes it afterwards, so notifications and queries need
// not wait for the encoding. The stored shape is not applied: pixels outside it are in the PNG
// too.
std::optional<std::string> HeadlessBackend::Png(HWND topLevel) const {
    Picture picture;
    {
        std::lock_guard guard(lock_);
        auto it = pictures_.find(topLevel);
        if (it == pictures_.end()) return std::nullopt;
        picture = it->second;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    // A negative height makes the bitmap top-down, matching the picture, whose first row is the
    // top one. A positive height would turn the image upside down.
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a row always ends on the four-byte boundary that bitmap rows need, so there is no
    // padding and one copy can fill the whole bitmap.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    if (!bitmap) return std::nullopt;
    std::copy(picture.pixels.begin(), picture.pixels.end(), static_cast<Pixel*>(bits));
    auto png = EncodePng(bitmap);
    // The pixel memory belongs to the bitmap, so the bitmap must last until the encoding is done.
    DeleteObject(bitmap);
    return png;
}

void HeadlessBackend::CursorChanged(HCURSOR cursor) {
    std::lock_guard guard(lock_);
    cursor_ = cursor;
}

void HeadlessBackend::CaretMoved(HWND topLevel, const RECT& caret) {
    std::lock_guard guard(lock_);
    caret_ = CaretPlacement{topLevel, caret};
}

// Updates the kept picture from the damaged part alone; pixels outside the damage keep what
// earlier calls put there.
void HeadlessBackend::Present(HWND topLevel, const Surface& surface, const RECT& damage) {
    std::lock_guard guard(lock_);
    Picture& picture = pictures_[topLevel];
    // A first call or a changed size starts a fresh picture of value-initialised pixels. Old
    // content is dropped, not scaled or moved, so areas outside this call's damage stay blank
    // until they are presented.
    if (picture.width != surface.Width() || picture.height != surface.Height()) {
        picture = {surface.Width(), surface.Height(),
                   std::vector<Pixel>(static_cast<std::size_t>(surface.Width()) * surface.Height())};
    }
    const CRect bounds(surface.Bounds());
    CRect area;
    // Clipping keeps the row copies inside both buffers. Damage {-5, 2, 20, 8} on a surface 16
    // wide and 6 high becomes {0, 2, 16, 6}, so rows 2 to 5 are copied in full. Without overlap
    // the area is empty and the loop does not run.
    area.IntersectRect(&damage, &bounds);
    for (int y = area.top; y < area.bottom; ++y) {
        std::copy(surface.Row(y) + area.left, surface.Row(y) + area.right,
                  picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width + area.left);
    }
}

void HeadlessBackend::ClipboardChanged(const ClipboardContents& contents) {
    std::lock_guard guard(lock_);
    offered_ = contents;
}

void HeadlessBackend::NativeChildPlaced(HWND child, HWND topLevel, const RECT& rect, const std::vector<RECT>& shown) {
    std::lock_guard guard(lock_);
    // Replaces the child's whole entry. Visibility is derived: a child with no shown parts counts
    // as hidden, though its rectangle is still kept.
    nativeChildren_[child] = {topLevel, rect, !shown.empty(), shown};
}

void HeadlessBackend::NativeChildFocused(HWND child) {
    std::lock_guard guard(lock_);
    nativeFocus_ = child;
}

void HeadlessBackend::NativeChildDestroyed(HWND child) {
    std::lock_guard guard(lock_);
    nativeChildren_.erase(child);
}

}  // namespace plat
