#pragma once
// The framework's map from 16-bit keys to pointers, in insertion order.

#include "platform/core/CMap.h"

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    using CMap::CMap;
};
