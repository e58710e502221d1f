#pragma once
// The buffer an information plug-in fills through its GetOutData entry:
// the data's size and address, whether the buffer frees the data itself,
// and the plug-in's optional allocator, called with the size and 0 for a
// block that free() releases (a zero-filled heap block without one). It
// lives on the caller's stack for one call.

#include "platform/base/WinTypes.h"

struct InfoOutData {
    using Allocator = void* (*)(int size, int flags);

    explicit InfoOutData(BOOL owned = TRUE) : owned(owned) {}
    InfoOutData(const InfoOutData&) = delete;
    InfoOutData& operator=(const InfoOutData&) = delete;
    ~InfoOutData() { Free(); }

    // Data present and a size above 0.
    BOOL IsValid() const { return data != nullptr && size > 0; }
    // A new block of the size in place of an owned one (the same size keeps
    // the block); a size of 0 or below frees an owned block. FALSE when no
    // block was had.
    BOOL Alloc(int newSize);
    // The text and its zero in a block of their size.
    BOOL SetText(LPCTSTR text);
    // An owned buffer frees its data; an unowned one keeps it.
    void Free();

    int size = 0;
    void* data = nullptr;
    BOOL owned;
    Allocator allocator = nullptr;
};
