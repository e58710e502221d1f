#pragma once
// The pinyin table the program ships (resources/settings/pyjc.dat, made by
// scripts/make-pinyin-table): every Chinese character of GBK under the
// initial of each of its readings, as the text of "pyjc.dat" in GBK.

#include <string_view>

std::string_view ShippedPinyinTable();
