#pragma once
// The framework's map from texts (GBK, exact bytes) to pointers, in insertion order.

#include "platform/core/CMap.h"

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    using CMap::CMap;
};
