#pragma once
// An information list fetched over HTTP: items ended by "<!--NewsEnd-->"
// and a line break, each "<yyyymmddhhmmss>;<title>;<content>".

#include <vector>

#include "disk/info/InfoIndexRecord.h"
#include "platform/base/CString.h"

struct DownloadedInfoItem {
    // The date, time and title (at most 63 bytes, cut at a whole
    // character); its last byte is the item's position in the list.
    InfoIndexRecord record;
    CString content;
};

// The items up to the first missing marker, or one at the text's start;
// at most 256, as a position must fit the record's last byte.
std::vector<DownloadedInfoItem> ParseDownloadedInfoList(const CString& text);
