#pragma once
// What the bar editors check of a bar the user typed before they use it:
// every value within its field and not negative, the open and the close
// within the low and the high; the date is not 0.

#include "disk/files/KLineRecord.h"

// Told when a typed bar is refused.
inline constexpr char kBadBarText[] = "数据有误：日期不能为0，数值不能为负或过大，最低价不能高于开盘、收盘和最高价！";

// A typed value lies within [0, high] (a finite number).
bool FitsBarField(double value, double high);
// The open and the close lie within the low and the high.
bool IsOrderedBar(const KLineRecord& bar);
