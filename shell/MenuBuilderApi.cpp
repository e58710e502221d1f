/*
 * Forwards both menu-building calls unchanged to the entries of ShellServices, so the shell needs
 * no link to the layer above. The entries are called without a test and must therefore be
 * callable.
 */
#include "shell/MenuBuilderApi.h"

#include "shell/ShellServices.h"

bool CallSubMarketMenuBuilder(CMenu* menu, WORD marketType, WORD marked, const std::vector<DWORD>* exclude) {
    return GetShellServices().buildSubMarketMenu(menu, marketType, marked, exclude);
}

int CallBlockMenuBuilder(ViewParamBlock* record, CMenu* menu, int baseCommand,
                         std::vector<std::unique_ptr<CMenu>>* subMenus, int listKind, BOOL alternate,
                         LPCTSTR checkName, LPCTSTR category, LPCTSTR fileName) {
    return GetShellServices().buildBlockMenu(record, menu, baseCommand, subMenus, listKind, alternate, checkName,
                                             category, fileName);
}
