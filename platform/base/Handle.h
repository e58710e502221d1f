#pragma once
// Strong handle types. Every handle is a 32-bit value issued by us from
// 0x10000 up and never reused in a run, so a stale handle is detected
// rather than aliased. Values below 0x10000 and the top few are reserved
// for the special constants (NULL, HWND_BOTTOM, HWND_BROADCAST, -1...).

#include <cstddef>
#include <functional>

#include "platform/base/WinTypes.h"

template <class Tag>
struct Handle {
    DWORD value = 0;

    constexpr Handle() = default;
    constexpr Handle(std::nullptr_t) {}
    constexpr explicit Handle(DWORD v) : value(v) {}

    constexpr explicit operator bool() const { return value != 0; }
    friend constexpr bool operator==(Handle a, Handle b) { return a.value == b.value; }
    friend constexpr bool operator==(Handle a, std::nullptr_t) { return a.value == 0; }
    friend constexpr bool operator<(Handle a, Handle b) { return a.value < b.value; }
};

struct GdiObjectTag;
using HGDIOBJ = Handle<GdiObjectTag>;

// A GDI object handle converts to HGDIOBJ implicitly and back only
// explicitly, as SelectObject's callers cast its result.
template <class Tag>
struct GdiHandle : Handle<Tag> {
    using Handle<Tag>::Handle;
    constexpr explicit GdiHandle(HGDIOBJ h) : Handle<Tag>(h.value) {}
    constexpr operator HGDIOBJ() const { return HGDIOBJ(this->value); }
};

#define JS_DECLARE_HANDLE(name) \
    struct name##Tag;           \
    using name = Handle<name##Tag>
#define JS_DECLARE_GDI_HANDLE(name) \
    struct name##Tag;               \
    using name = GdiHandle<name##Tag>

JS_DECLARE_HANDLE(HWND);
JS_DECLARE_HANDLE(HMENU);
JS_DECLARE_HANDLE(HICON);
JS_DECLARE_HANDLE(HACCEL);
JS_DECLARE_HANDLE(HINSTANCE);
JS_DECLARE_HANDLE(HANDLE);
JS_DECLARE_HANDLE(HDC);
JS_DECLARE_HANDLE(HIMAGELIST);
JS_DECLARE_HANDLE(HHOOK);
JS_DECLARE_HANDLE(HGLOBAL);
JS_DECLARE_HANDLE(HKEY);
JS_DECLARE_HANDLE(HDWP);
JS_DECLARE_GDI_HANDLE(HPEN);
JS_DECLARE_GDI_HANDLE(HBRUSH);
JS_DECLARE_GDI_HANDLE(HFONT);
JS_DECLARE_GDI_HANDLE(HBITMAP);
JS_DECLARE_GDI_HANDLE(HRGN);
JS_DECLARE_GDI_HANDLE(HPALETTE);

#undef JS_DECLARE_HANDLE
#undef JS_DECLARE_GDI_HANDLE

using HCURSOR = HICON;
using HMODULE = HINSTANCE;

inline const HWND HWND_TOP{0u};
inline const HWND HWND_BOTTOM{1u};
inline const HWND HWND_BROADCAST{0xFFFFu};
inline const HWND HWND_TOPMOST{0xFFFFFFFFu};
inline const HWND HWND_NOTOPMOST{0xFFFFFFFEu};
inline const HWND HWND_MESSAGE{0xFFFFFFFDu};
inline const HANDLE INVALID_HANDLE_VALUE{0xFFFFFFFFu};

template <class Tag>
struct std::hash<Handle<Tag>> {
    std::size_t operator()(Handle<Tag> h) const noexcept { return h.value; }
};
template <class Tag>
struct std::hash<GdiHandle<Tag>> {
    std::size_t operator()(GdiHandle<Tag> h) const noexcept { return h.value; }
};
