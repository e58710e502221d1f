/*
 * Serves system colours from a fixed table and makes a solid brush for an index the first time it
 * is asked for. Both calls check the index with Known before touching an array, and the brush
 * handles sit in a cache shared by all threads.
 */
#include "platform/gdi/SystemColorApi.h"

#include <array>
#include <mutex>

#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/detail/GdiBrush.h"

namespace plat {
namespace detail {

constexpr int kCount = 31;

constexpr std::array<COLORREF, kCount> kScheme = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(0, 0, 0),       RGB(0, 0, 128),     RGB(166, 202, 240), RGB(192, 192, 192), RGB(10, 36, 106),
    RGB(212, 208, 200)};

// Index 25 has no COLOR_ constant; its table entry only keeps 26 to 30 in their places.
bool Known(int index) { return index >= 0 && index < kCount && index != 25; }

}  // namespace detail
}  // namespace plat

DWORD GetSysColor(int index) {
    return plat::detail::Known(index) ? plat::detail::kScheme[index] : 0;
}

HBRUSH GetSysColorBrush(int index) {
    using plat::detail::kCount;
    if (!plat::detail::Known(index)) return nullptr;
    static std::mutex lock;
    static std::array<DWORD, kCount> handles{};
    // Held over both the test and the creation, so two threads asking at once get the same brush;
    // 0 marks one not made yet.
    std::lock_guard guard(lock);
    if (handles[index] == 0) {
        handles[index] = plat::GdiObjectTable::Instance().AddStock(plat::detail::GdiBrush::Solid(GetSysColor(index)));
    }
    return HBRUSH(handles[index]);
}
