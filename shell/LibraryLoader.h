#pragma once
// The module of one library outside the program, loaded by name on
// request and freed when the loader goes. The loaders of the outside
// libraries hold one and look their entry points up through it; an entry
// point of a library that is not loaded, or that the library lacks, is
// null.

#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class LibraryLoader {
public:
    explicit LibraryLoader(LPCTSTR name) : m_name(name) {}
    ~LibraryLoader() { Free(); }
    LibraryLoader(const LibraryLoader&) = delete;
    LibraryLoader& operator=(const LibraryLoader&) = delete;

    // TRUE when the library is loaded, now or before.
    BOOL Load();
    BOOL IsLoaded() const { return m_module.value != 0; }
    void Free();
    const CString& Name() const { return m_name; }

    template <class Entry>
    Entry Find(LPCSTR entry) const {
        return reinterpret_cast<Entry>(FindEntry(entry));
    }

private:
    using AnyEntry = void (*)();
    AnyEntry FindEntry(LPCSTR entry) const;

    CString m_name;
    HMODULE m_module;
};
