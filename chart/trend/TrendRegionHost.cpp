/*
 * Tests at run time whether a figure's parent is also a trend region; a null parent gives null.
 */
#include "chart/trend/TrendRegionHost.h"

#include "chart/core/CKxBase.h"

const TrendRegionHost* TrendRegionHost::Of(const CKxBase* parent) { return dynamic_cast<const TrendRegionHost*>(parent); }
