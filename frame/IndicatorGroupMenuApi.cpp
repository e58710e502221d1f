/*
 * Fills a pop-up with the formulas of one indicator group and turns a chosen item's text back into
 * its formula name. The command picks the section of the settings file, and the tab put between
 * key and value is what IndicatorOfItemText later splits on.
 */
#include "frame/IndicatorGroupMenuApi.h"

#include <vector>

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "frame/MarketCategoryMenuApi.h"
#include "frame/SystemCommandIds.h"
#include "platform/afx/CMenu.h"

namespace {

constexpr char kIndicatorFile[] = "TechList.ini";
constexpr UINT kTrendGroupCommand = 28775;
constexpr UINT kSwingGroupCommand = 28776;

}  // namespace

CString IndicatorGroupSection(UINT command) {
    if (command == kTrendGroupCommand) return "趋势指标";
    if (command == kSwingGroupCommand) return "摆动指标";
    return "量仓指标";
}

int BuildIndicatorGroupMenu(CMenu* menu, UINT command) {
    if (command == syscmd::kHongKongCategories) {
        AppendMarketCategoryItems(menu);
        return 1;
    }
    const CString file = GetAppPath(kPathSetting) + kIndicatorFile;
    const CString section = IndicatorGroupSection(command);
    std::vector<CString> keys;
    IniReadSectionKeys(section, keys, file);
    UINT next = 1;
    for (const CString& key : keys) {
        CString value;
        if (!IniReadString(section, key, value, file)) continue;
        // The number advances only when an item is added: of three keys whose second is skipped,
        // the others get 1 and 2.
        menu->AppendMenu(MF_STRING, next++, key + "\t" + value);
    }
    return 1;
}

CString IndicatorOfItemText(const CString& text) {
    const int tab = text.Find('\t');
    return tab < 0 ? CString() : text.Mid(tab + 1);
}
