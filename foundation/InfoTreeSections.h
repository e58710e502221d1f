#pragma once
// The online stock pages of the information tree: the sections of
// "InfoTree.ini" (settings folder) whose names contain "网上个股资料".

#include <vector>

#include "platform/base/CString.h"

// Replaces names by the online stock page sections; their count.
int ListOnlineInfoSections(std::vector<CString>& names);
// Appends the keys of each named section of "InfoTree.ini" in order; the
// number appended.
int CollectSectionKeys(const std::vector<CString>& sections, std::vector<CString>& keys);
// 1 when an online stock page section holds a key, else 0.
int HasOnlineStockInfo();
