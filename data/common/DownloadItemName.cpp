/*
 * Builds the fixed item list on the first call and hands out that same list afterwards.
 */
#include "data/common/DownloadItemName.h"

const std::vector<DownloadItemName>& DownloadItemNames() {
    static const std::vector<DownloadItemName> names = {
        {0, "午盘数据"}, {1, "盘后数据"}, {2, "每日资讯"}, {3, "股本信息"}, {4, "板块信息"}, {5, "财务数据"},
    };
    return names;
}
