#pragma once
// The numbered items of the data download as the program names them at
// start-up.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct DownloadItemName {
    DownloadItemName(WORD id, const CString& text) : id(id), text(text) {}

    WORD id;
    CString text;
};

// The six items in id order: 0 "午盘数据", 1 "盘后数据", 2 "每日资讯",
// 3 "股本信息", 4 "板块信息", 5 "财务数据".
const std::vector<DownloadItemName>& DownloadItemNames();
