/*
 * Registers window classes and finds them by name or atom. Names are turned into atoms and the map
 * is keyed by atom alone, so both kinds of lookup meet in FindLocked. Classes are handed out as
 * shared pointers, and their fields are meant to be used through Read and Write, which take the
 * same lock as the map.
 */
#include "platform/win/detail/WindowClassTable.h"

#include "platform/win/WinErrors.h"

namespace plat::detail {
namespace {

constexpr int kMaxExtraBytes = 1024;

bool IsValidClassRecord(const WNDCLASSEX& record) {
    // The integer test has to come before the first character is read: a small number in place of
    // a name is not a readable address.
    return record.lpszClassName != nullptr && !IS_INTRESOURCE(record.lpszClassName) &&
           record.lpszClassName[0] != '\0' && record.cbClsExtra >= 0 && record.cbWndExtra >= 0 &&
           record.cbClsExtra <= kMaxExtraBytes && record.cbWndExtra <= kMaxExtraBytes;
}

std::shared_ptr<WindowClass> MakeWindowClass(const WNDCLASSEX& record, ATOM atom) {
    auto cls = std::make_shared<WindowClass>();
    cls->name = record.lpszClassName;
    cls->atom = atom;
    cls->style = record.style;
    cls->proc = record.lpfnWndProc;
    cls->instance = record.hInstance;
    cls->icon = record.hIcon;
    cls->iconSmall = record.hIconSm;
    cls->cursor = record.hCursor;
    cls->background = record.hbrBackground;
    // A null menu name counts as an integer resource too, so it becomes number 0 and no string is
    // built from null.
    if (IS_INTRESOURCE(record.lpszMenuName)) {
        cls->menuNumber = reinterpret_cast<ULONG_PTR>(record.lpszMenuName);
    } else {
        cls->menuName = record.lpszMenuName;
    }
    cls->windowExtraBytes = record.cbWndExtra;
    cls->classExtra.assign(static_cast<std::size_t>(record.cbClsExtra), 0);
    return cls;
}

}  // namespace

WindowClassTable& WindowClassTable::Instance() {
    // Never destroyed: windows may be torn down by threads ending at exit.
    static auto* table = new WindowClassTable;
    return *table;
}

ATOM WindowClassTable::Register(const WNDCLASSEX& record) {
    if (!IsValidClassRecord(record)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard guard(lock_);
    // Checked under the same lock as the insertion, so two threads cannot both register one name.
    if (FindLocked(record.lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    const ATOM atom = atoms_.Add(record.lpszClassName);
    if (atom == 0) {
        SetLastError(ERROR_NO_SYSTEM_RESOURCES);
        return 0;
    }
    classes_[atom] = MakeWindowClass(record, atom);
    return atom;
}

bool WindowClassTable::Unregister(LPCSTR nameOrAtom) {
    std::lock_guard guard(lock_);
    auto cls = FindLocked(nameOrAtom);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return false;
    }
    if (cls->windowCount > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return false;
    }
    // Only the table's reference goes; a caller still holding the pointer keeps the data.
    classes_.erase(cls->atom);
    return true;
}

std::shared_ptr<WindowClass> WindowClassTable::Find(LPCSTR nameOrAtom) const {
    std::lock_guard guard(lock_);
    return FindLocked(nameOrAtom);
}

// The caller holds lock_. It is not recursive, so Register and Unregister must use this and not
// Find.
std::shared_ptr<WindowClass> WindowClassTable::FindLocked(LPCSTR nameOrAtom) const {
    if (nameOrAtom == nullptr) return nullptr;
    const ATOM atom = IS_INTRESOURCE(nameOrAtom) ? static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom))
                                                 : atoms_.Find(nameOrAtom);
    // Register stores nothing under atom 0, so 0 finds no class.
    auto it = classes_.find(atom);
    return it == classes_.end() ? nullptr : it->second;
}

}  // namespace plat::detail
