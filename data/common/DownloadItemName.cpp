#include "data/common/DownloadItemName.h"

const std::array<DownloadItemName, 6>& GetDownloadItemNames() {
    static constexpr std::array<DownloadItemName, 6> kNames{{
        {0, "午盘数据"},
        {1, "盘后数据"},
        {2, "每日资讯"},
        {3, "股本信息"},
        {4, "板块信息"},
        {5, "财务数据"},
    }};
    return kNames;
}
