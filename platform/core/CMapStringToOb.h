#pragma once
// The framework's map from texts (GBK, exact bytes) to objects (not owned), in insertion order.

#include "platform/core/CMap.h"

class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {
    DECLARE_DYNAMIC(CMapStringToOb)
public:
    using CMap::CMap;
};
