/*
 * Hands each request by reference to whatever opener the services currently hold.
 */
#include "chart/core/ChartInfoBrowser.h"

#include "chart/core/ChartServices.h"

void ShowChartInfoBrowser(const ChartInfoRequest& request) {
    if (ChartInfoBrowser browser = GetChartServices().openInfoBrowser) browser(request);
}
