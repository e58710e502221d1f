/*
 * Allocates, fills and releases a plug-in's output buffer, keeping size and data in step.
 */
#include "disk/info/InfoOutData.h"

#include <cstdlib>
#include <cstring>

BOOL InfoOutData::Alloc(int newSize) {
    if (newSize <= 0) {
        Free();
        return FALSE;
    }
    // A block kept for an equal size is not cleared and still holds its former bytes.
    if (newSize == size && data != nullptr) return TRUE;
    Free();
    data = allocator != nullptr ? allocator(newSize, 0) : std::calloc(static_cast<std::size_t>(newSize), 1);
    size = data != nullptr ? newSize : 0;
    return data != nullptr;
}

BOOL InfoOutData::SetText(LPCTSTR text) {
    // A null text counts as empty and yields a one-byte block.
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    if (!Alloc(static_cast<int>(length + 1))) return FALSE;
    if (length > 0) std::memcpy(data, text, length);
    static_cast<char*>(data)[length] = '\0';
    return TRUE;
}

void InfoOutData::Free() {
    if (!owned) return;
    std::free(data);
    data = nullptr;
    size = 0;
}
