#pragma once
// The program's value memory: formula values, series, texts and chart
// lists are allocated and released through the foundation services' two
// hooks (FoundationServices.h), so a block allocated by one module can be
// released by another. The program wires AllocValueMemory and
// FreeValueMemory there; while a hook is empty, nothing is allocated or
// freed through it.

#include <cstddef>
#include <vector>

#include "platform/base/WinTypes.h"

enum ValueMemoryKind : int {
    kValueBlock = 0,       // arg: bytes; a zero-filled block
    kValueBlock256 = 1,    // arg: std::vector<void*>*; a 256-byte block appended to it
    kValueList = 2,        // arg: std::vector<void*>*; a ValueList appended to it
    kValueExtension = 3,   // arg: the extension to copy, or null
    kValueArray = 4,       // arg: element count; the count is kept before the first element
    kValueEmptyText = 5,   // arg: unused; an empty CString
    kValueTextCopy = 6,    // arg: const CString* to copy, or null
};

// The list object of kind 2.
struct ValueList {
    int word = 0;
    std::vector<void*> items;
    int tail = 0;
};

// How the formula layer's series elements and extensions (kinds 3 and 4)
// are built and destroyed in storage the value memory provides (the
// foundation services' valueTypes). Without them, those kinds allocate
// nothing.
struct ValueTypeOps {
    std::size_t elementSize;
    void (*constructElement)(void* at);
    void (*destroyElement)(void* at);
    std::size_t extensionSize;
    void (*copyExtension)(void* at, const void* source);  // source may be null
    void (*destroyExtension)(void* at);
};

using ValueAllocFunc = void* (*)(INT_PTR arg, int kind);
using ValueFreeFunc = void (*)(void* block, int kind);

// Null for an unknown kind, a size or count below 1, or a missing array.
void* AllocValueMemory(INT_PTR arg, int kind);
// Ignores null blocks and unknown kinds.
void FreeValueMemory(void* block, int kind);
// The element count of a kind 4 array.
int GetValueArrayCount(const void* firstElement);
