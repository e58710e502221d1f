#pragma once
// The advance-decline line of an index, minute by minute, on the index
// indicator page (kinds 21 and 30): drawn as the long/short figure.

#include "chart/trend/CDrawTLongShort.h"

class CDrawTADL : public CDrawTLongShort {
public:
    CDrawTADL(const RECT& rect, const RECT& margins);
};
