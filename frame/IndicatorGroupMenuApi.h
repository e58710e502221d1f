#pragma once
// The indicator groups of "TechList.ini" (settings folder): sections
// "趋势指标", "摆动指标" and "量仓指标", each key a menu text and its value
// a formula name.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CMenu;

// The section of the command: "趋势指标" for 28775, "摆动指标" for 28776,
// "量仓指标" for any other.
CString IndicatorGroupSection(UINT command);
// For 30049 the Hong Kong categories (AppendMarketCategoryItems); else one
// item "key\tvalue" per key of the command's group whose value is not
// empty, numbered 1, 2, ... in file order (for a pop-up tracked with
// TPM_RETURNCMD). 1.
int BuildIndicatorGroupMenu(CMenu* menu, UINT command);
// The formula name of an item's text ("key\tvalue"); empty without a tab.
CString IndicatorOfItemText(const CString& text);
