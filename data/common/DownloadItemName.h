#pragma once
// A kind of data the program downloads at start, with its name.

#include <array>

#include "platform/base/WinTypes.h"

struct DownloadItemName {
    WORD id = 0;
    const char* text = "";
};

// The six kinds in id order: 午盘数据, 盘后数据, 每日资讯, 股本信息, 板块信息, 财务数据.
const std::array<DownloadItemName, 6>& GetDownloadItemNames();
