/*
 * Implements the window-class calls on top of the shared WindowClassTable. Both registration calls
 * end in the table's one Register, the shorter record being widened first, and lookups turn a
 * stored class back into a record. The class-long calls start from a window instead: the window
 * table yields its class, then one accessor reads the datum and, when given a value, replaces it.
 * Class fields are touched here only inside callbacks run by the table's Read and Write.
 */
#include "platform/win/WindowClassApi.h"

#include <cstring>

#include "platform/win/WinErrors.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/ExtraBytes.h"
#include "platform/win/detail/WindowClassTable.h"

namespace plat {
namespace {

// Copies the shared pointer out, so the class outlives the read even if the window goes away
// meanwhile; null for an unknown window.
std::shared_ptr<detail::WindowClass> ClassOfWindow(HWND hwnd) {
    return WindowTable::Instance().Read(hwnd, std::shared_ptr<detail::WindowClass>(),
                                        [](const WindowObject& window) { return window.windowClass; });
}

// The two name pointers lead into the class's own strings, not to copies, so they hold only while
// the class lives.
WNDCLASSEX ClassRecord(const detail::WindowClass& c) {
    WNDCLASSEX record;
    record.style = c.style;
    record.lpfnWndProc = c.proc;
    record.cbClsExtra = static_cast<int>(c.classExtra.size());
    record.cbWndExtra = c.windowExtraBytes;
    record.hInstance = c.instance;
    record.hIcon = c.icon;
    record.hCursor = c.cursor;
    record.hbrBackground = c.background;
    // A menu given by number travels as a small integer in the pointer; a class with neither
    // number nor name reports null, not an empty string.
    record.lpszMenuName = c.menuNumber ? reinterpret_cast<LPCSTR>(c.menuNumber)
                                       : (c.menuName.empty() ? nullptr : c.menuName.c_str());
    record.lpszClassName = c.name.c_str();
    record.hIconSm = c.iconSmall;
    return record;
}

// The fields WNDCLASS and WNDCLASSEX share.
template <class To, class From>
void CopyClassFields(To& to, const From& from) {
    to.style = from.style;
    to.lpfnWndProc = from.lpfnWndProc;
    to.cbClsExtra = from.cbClsExtra;
    to.cbWndExtra = from.cbWndExtra;
    to.hInstance = from.hInstance;
    to.hIcon = from.hIcon;
    to.hCursor = from.hCursor;
    to.hbrBackground = from.hbrBackground;
    to.lpszMenuName = from.lpszMenuName;
    to.lpszClassName = from.lpszClassName;
}

// The class datum at index (extra bytes: size bytes), stored when value is
// set; false for an unknown index.
bool AccessClassData(detail::WindowClass& c, int index, std::size_t size, const LONG_PTR* value, LONG_PTR& old) {
    // Handles are rebuilt from a DWORD, so only the low 32 bits of a new value are kept:
    // 0x100000005 is stored as 5. The old value is taken first, because the setters return it.
    auto handleField = [&](auto& field) {
        old = static_cast<LONG_PTR>(field.value);
        if (value) field = std::remove_reference_t<decltype(field)>(static_cast<DWORD>(*value));
        return true;
    };
    switch (index) {
    case GCLP_HBRBACKGROUND: return handleField(c.background);
    case GCLP_HCURSOR: return handleField(c.cursor);
    case GCLP_HICON: return handleField(c.icon);
    case GCLP_HICONSM: return handleField(c.iconSmall);
    case GCLP_HMODULE: return handleField(c.instance);
    case GCL_STYLE:
        old = c.style;
        if (value) c.style = static_cast<UINT>(*value);
        return true;
    case GCLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(c.proc);
        if (value) c.proc = reinterpret_cast<WNDPROC>(*value);
        return true;
    // The two sizes and the atom can be read but not set: given a value, these cases still fill
    // old but return false, which ClassData reports as an invalid index.
    case GCL_CBWNDEXTRA: old = c.windowExtraBytes; return !value;
    case GCL_CBCLSEXTRA: old = static_cast<LONG_PTR>(c.classExtra.size()); return !value;
    case GCW_ATOM: old = c.atom; return !value;
    default:
        // Any other index is tried as an offset into the class's extra bytes; size tells the LONG
        // calls from the LONG_PTR ones.
        return value ? detail::WriteExtraBytes(c.classExtra, index, size, *value, old)
                     : detail::ReadExtraBytes(c.classExtra, index, size, old);
    }
}

ULONG_PTR ClassData(HWND hwnd, int index, std::size_t size, const LONG_PTR* value) {
    LONG_PTR old = 0;
    // Plain reads go through Write too, so that one accessor serves both directions.
    const bool known = detail::WindowClassTable::Instance().Write(ClassOfWindow(hwnd), false, [&](detail::WindowClass& c) {
        return AccessClassData(c, index, size, value, old);
    });
    // False can mean a dead window or a bad index; IsWindow tells which error to set.
    if (!known) SetLastError(IsWindow(hwnd) ? ERROR_INVALID_INDEX : ERROR_INVALID_WINDOW_HANDLE);
    return static_cast<ULONG_PTR>(old);
}

}  // namespace
}  // namespace plat

ATOM RegisterClass(const WNDCLASS* windowClass) {
    if (!windowClass) return 0;
    WNDCLASSEX record;
    plat::CopyClassFields(record, *windowClass);
    return plat::detail::WindowClassTable::Instance().Register(record);
}

ATOM RegisterClassEx(const WNDCLASSEX* windowClass) {
    return windowClass ? plat::detail::WindowClassTable::Instance().Register(*windowClass) : 0;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    // The instance is ignored: the name alone selects the class.
    return plat::detail::WindowClassTable::Instance().Unregister(className) ? TRUE : FALSE;
}

BOOL GetClassInfoEx(HINSTANCE, LPCSTR className, WNDCLASSEX* out) {
    auto& classes = plat::detail::WindowClassTable::Instance();
    auto cls = classes.Find(className);
    // A null out reports the same error as an unknown class.
    if (!cls || !out) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *out = classes.Read(cls, WNDCLASSEX{}, plat::ClassRecord);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* out) {
    WNDCLASSEX record;
    // Fills a full local record first, so out stays untouched on failure.
    if (!out || !GetClassInfoEx(instance, className, &record)) return FALSE;
    plat::CopyClassFields(*out, record);
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0) return 0;
    const std::string name = plat::detail::WindowClassTable::Instance().Read(
        plat::ClassOfWindow(hwnd), std::string(), [](const plat::detail::WindowClass& c) { return c.name; });
    // One byte is kept for the terminator: a 6-character name with bufferSize 4 copies 3
    // characters and returns 3.
    const std::size_t length = std::min(name.size(), static_cast<std::size_t>(bufferSize - 1));
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
    return plat::ClassData(hwnd, index, sizeof(LONG_PTR), nullptr);
}

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
    return plat::ClassData(hwnd, index, sizeof(LONG_PTR), &value);
}

DWORD GetClassLong(HWND hwnd, int index) {
    // The size matters only for extra bytes; named fields are read whole and then cut to a DWORD
    // here.
    return static_cast<DWORD>(plat::ClassData(hwnd, index, sizeof(LONG), nullptr));
}

DWORD SetClassLong(HWND hwnd, int index, LONG value) {
    const LONG_PTR wide = value;
    return static_cast<DWORD>(plat::ClassData(hwnd, index, sizeof(LONG), &wide));
}
