#pragma once
// What an information browser is asked to list: the titles of one
// information node, of a favourites file or of one stock's information
// marks, or a list downloaded from an address. The callers keep the arrays
// for the call; the browser copies what it lists.

#include <vector>

#include "comm/StockCode.h"
#include "disk/info/InfoDateGroup.h"
#include "disk/info/InfoFavRecord.h"
#include "disk/info/InfoIndexRecord.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct InfoBrowseParams {
    // Load kinds besides the normal ones.
    static constexpr BYTE kDownload = 0xFF;
    static constexpr BYTE kDownloaded = 0xFE;
    static constexpr BYTE kClearOnly = 2;

    // The key format of the path entry ("%s特色资讯路径"...); for
    // kDownload the address of the list.
    CString name;
    // The item to select after the load.
    const InfoIndexRecord* selectRecord = nullptr;
    const StockCode* stock = nullptr;
    // A stock's information marks by day; sorted newest first in place.
    InfoDateGroupList* dayGroups = nullptr;
    const std::vector<InfoIndexRecord>* records = nullptr;
    // The window caption; empty gives "<stock name>-信息地雷".
    CString caption;
    // The rest of the path entry; for kDownloaded the provider is the
    // downloaded text.
    CString path;
    CString provider;
    CString ini;
    const InfoFavRecord* favourites = nullptr;
    int favouriteCount = 0;
    // Any kind but 0 moves the focus to the title list.
    BYTE kind = 0;
};
