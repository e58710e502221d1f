/*
 * Loads a library at most once at a time and looks up its entries; a zero module handle stands for
 * "not loaded".
 */
#include "shell/LibraryLoader.h"

#include "platform/core/LibraryApi.h"

BOOL LibraryLoader::Load() {
    if (!IsLoaded()) m_module = LoadLibrary(m_name);
    return IsLoaded();
}

void LibraryLoader::Free() {
    if (IsLoaded()) FreeLibrary(m_module);
    // Clearing the handle makes a second Free, such as the destructor's, do nothing.
    m_module = HMODULE();
}

LibraryLoader::AnyEntry LibraryLoader::FindEntry(LPCSTR entry) const {
    return IsLoaded() ? GetProcAddress(m_module, entry) : nullptr;
}
