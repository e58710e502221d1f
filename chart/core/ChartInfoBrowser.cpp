#include "chart/core/ChartInfoBrowser.h"

namespace {

ChartInfoBrowser& InstalledBrowser() {
    static ChartInfoBrowser browser = nullptr;
    return browser;
}

}  // namespace

void SetChartInfoBrowser(ChartInfoBrowser browser) { InstalledBrowser() = browser; }

void ShowChartInfoBrowser(const ChartInfoRequest& request) {
    if (ChartInfoBrowser browser = InstalledBrowser()) browser(request);
}
