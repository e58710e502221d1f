/*
 * Lets a window read the pre-edit text held in its thread's input state. The context is just the
 * window's handle value under another type, so nothing is allocated and releasing frees nothing.
 */
#include "platform/win/ImeApi.h"

#include <cstring>

#include "platform/base/GbkText.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WindowTable.h"

namespace plat {
namespace {

constexpr LONG kImmErrorGeneral = -1;

bool OwnedByCallingThread(HWND hwnd) {
    return WindowTable::Instance().Read(hwnd, false, [](const WindowObject& window) {
        return window.threadId == GetCurrentThreadId();
    });
}

// The bytes of whole characters of `text` that fit in `size`.
std::size_t WholeCharacters(std::string_view text, std::size_t size) {
    std::size_t end = 0;
    // Steps by whole characters and stops before one that would pass the limit: three double-byte
    // characters with size 5 give 4, not 5.
    while (end < text.size()) {
        const std::size_t next = end + GbkCharLength(text, end);
        if (next > size) break;
        end = next;
    }
    return end;
}

}  // namespace
}  // namespace plat

// A window's context is named by the window.
HIMC ImmGetContext(HWND hwnd) { return plat::OwnedByCallingThread(hwnd) ? HIMC(hwnd.value) : HIMC(); }

BOOL ImmReleaseContext(HWND, HIMC context) { return context ? TRUE : FALSE; }

LONG ImmGetCompositionString(HIMC context, DWORD index, LPVOID buffer, DWORD size) {
    // The context turns back into a window handle, and ownership is checked again on each call,
    // because the text below comes from the calling thread's queue.
    if (!context || index != GCS_COMPSTR || !plat::OwnedByCallingThread(HWND(context.value))) {
        return plat::kImmErrorGeneral;
    }
    const std::string& text = plat::ThreadQueue::Current().Input().composition;
    // A null buffer is treated like size 0: both return the full length and copy nothing.
    if (size == 0 || buffer == nullptr) return static_cast<LONG>(text.size());
    const std::size_t copied = plat::WholeCharacters(text, size);
    std::memcpy(buffer, text.data(), copied);
    return static_cast<LONG>(copied);
}
