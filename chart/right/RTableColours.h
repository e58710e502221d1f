#pragma once
// The colour and font items of the global settings that the right-hand
// tables point at, so that a change of the settings shows at once.

#include "platform/base/WinTypes.h"

class FontItem;

namespace rtable {

// Colour items the tables use.
inline constexpr int kBackgroundItem = 4;     // "背景"
inline constexpr int kFixedTextItem = 5;      // "固定文本"
inline constexpr int kNameTextItem = 6;       // "名称文本"
inline constexpr int kCodeTextItem = 7;       // "代码文本"
inline constexpr int kRiseItem = 9;           // "上涨"
inline constexpr int kFallItem = 10;          // "下跌"
inline constexpr int kUnchangedItem = 11;     // "平盘"
inline constexpr int kTotalVolumeItem = 12;   // "总手;手数"
inline constexpr int kCurrentVolumeItem = 13; // "现手"
inline constexpr int kTurnoverItem = 14;      // "成交额"
inline constexpr int kTimeItem = 15;          // "日期/时间"
inline constexpr int kRowLineItem = 17;       // "横线"
inline constexpr int kColumnLineItem = 18;    // "竖线"
inline constexpr int kVolumeRatioItem = 35;   // "量比指标"
inline constexpr int kBrokerItemOne = 136;    // "经纪名色一"
inline constexpr int kBrokerItemTwo = 137;    // "经纪名色二"
inline constexpr int kBrokerItemThree = 138;  // "经纪名色三"
// Font items.
inline constexpr int kTableFontItem = 2003;   // "固定文本"
inline constexpr int kNameFontItem = 2004;    // "名称标题文本"
inline constexpr int kAxisFontItem = 2011;    // "纵向坐标"
inline constexpr int kCodeFontItem = 2020;    // "标题代码字体"

// The shared black every line colour starts at.
const COLORREF* SharedBlack();
// The colour of the item, listed in the settings or not; the shared black
// when the item is missing.
const COLORREF* ColourOf(int itemId);
// The value of a colour pointer; black for none.
COLORREF ColourValue(const COLORREF* colour);
// The item of the id, or null.
FontItem* FontOf(int itemId);
// The colour a cell's first character chooses: '+' rise, '-' fall, '~',
// '`' and '^' the broker colours (a broker colour equal to the background
// takes the fixed text's), anything else unchanged.
COLORREF PrefixColour(char prefix);

}  // namespace rtable
