#pragma once
// What a tip over a chart object shows.

#include "platform/base/CString.h"

struct ChartTip {
    CString title;
    CString text;
    CString dateText;
};
