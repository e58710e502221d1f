/*
 * Gives the default parts, which make no boxes, and reads the parts from the charts' services.
 */
#include "chart/core/RegionParts.h"

#include "chart/core/CKxDrawObj.h"
#include "chart/core/ChartServices.h"

std::unique_ptr<CKxDrawObj> RegionParts::MakeHintBox() { return nullptr; }

std::unique_ptr<CKxDrawObj> RegionParts::MakeDataBox(CKxView*, int) { return nullptr; }

RegionParts* GetRegionParts() { return GetChartServices().regionParts; }
