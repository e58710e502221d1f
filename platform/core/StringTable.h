#pragma once
// The program's string table: GBK texts by id. The resources library
// registers the compiled table at static initialisation (so this layer
// does not depend on it); LoadString and StringTable::Load read it.

#include <cstddef>

#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

namespace plat {

class StringTable {
public:
    struct Entry {
        UINT id;
        const char* text;  // GBK, static storage
    };

    // Adds entries; an id already present keeps its first text.
    static void Register(const Entry* entries, std::size_t count);
    // The text of the id; null when the table has none.
    static const char* Find(UINT id);
    // CString::LoadString: FALSE (text untouched) when the id is missing.
    static BOOL Load(UINT id, CString& text);

    class Registrar {
    public:
        Registrar(const Entry* entries, std::size_t count) { Register(entries, count); }
        template <std::size_t N>
        explicit Registrar(const Entry (&entries)[N]) {
            Register(entries, N);
        }
    };
};

}  // namespace plat

// Copies the text of the id into the buffer, cut to at most bufferMax - 1
// bytes on a character boundary and terminated; returns the bytes copied,
// 0 when the id is missing. The module is not consulted: the program has
// one table.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);
