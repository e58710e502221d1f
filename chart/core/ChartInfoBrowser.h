#pragma once
// How a chart opens the information browser, which lives in a layer above
// the charts: the program's wiring sets its opener as the charts' services
// entry (ChartServices.h). Without one, nothing opens.

#include "disk/info/InfoDateGroup.h"
#include "disk/info/InfoIndexRecord.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CStockInfo;

// A stock's information of one kind: the key pattern of its path entry
// in the path file ("%s盘后资讯路径" in "infopath.ini"), the item to
// select, the stock's information marks by day.
struct ChartInfoRequest {
    HWND window;
    CString keyPattern;
    const InfoIndexRecord* item = nullptr;
    const CStockInfo* stock = nullptr;
    InfoDateGroupList* dayGroups = nullptr;
    CString pathFile;
};

using ChartInfoBrowser = void (*)(const ChartInfoRequest& request);

void ShowChartInfoBrowser(const ChartInfoRequest& request);
