#pragma once
// The framework's map from pointers to pointers, in insertion order.

#include "platform/core/CMap.h"

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    using CMap::CMap;
};
