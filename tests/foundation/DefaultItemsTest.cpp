/*
 * Compares every default colour, font and option item with tables kept as text. Rows splits a
 * table into cells, the small helpers turn cells into expected values, and each test walks the
 * rows beside the object's own lists. Row order matters, because a row's position among the listed
 * rows is also the expected position in the list. Each test ends by comparing sizes, which catches
 * an item that was registered but has no row. Adding, removing or moving a default item therefore
 * means changing its table and, where the number changes, the counts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/CPublicData.h"
#include "platform/gdi/SystemColorApi.h"

// Every registered item against the tables of colour, font and option
// items with their defaults, kept here as written down for the settings.

namespace default_items_test {

// ColourItems reads these columns by position. A member starting with C is looked up by its
// number, one starting with H by its order among the H rows. Colours are COLORREF values with red
// in the lowest byte, so 0x3C3CFF is red 255, green 60, blue 60. Listed says whether the item can
// be found by id. The raw string needs its own delimiter, because names such as "上涨线(阳线)" contain
// the two characters that would otherwise end it. The header must follow the opening directly,
// since Rows drops exactly two lines.
const char kColourTable[] = R"table(| id | member | name | default colour | listed | pen style | pen width |
|---|---|---|---|---|---|---|
| 2 | C9 | "栖梧菜单文本" | 0x00FFFF | no | none | 0 |
| 3 | C10 | "栖梧菜单标题文本" | 0xFFFF00 | no | none | 0 |
| 4 | C15 | "背景" | 0x000000 | yes | none | 0 |
| 5 | C36 | "固定文本" | 0xE5E5E5 | yes | none | 0 |
| 6 | C37 | "名称文本" | 0x00FFFF | yes | none | 0 |
| 7 | C38 | "代码文本" | 0x00FFFF | yes | none | 0 |
| 8 | C39 | "图元内顶部标题文本" | 0x00FFFF | no | none | 0 |
| 9 | C17 | "上涨" | 0x3C3CFF | yes | none | 0 |
| 10 | C18 | "下跌" | 0x00E600 | yes | none | 0 |
| 11 | C19 | "平盘" | 0xFFFFFF | yes | none | 0 |
| 12 | C21 | "总手;手数" | 0x00C4C4 | yes | none | 0 |
| 13 | C22 | "现手" | 0x00C4C4 | yes | none | 0 |
| 14 | C26 | "成交额" | 0x00C4C4 | yes | none | 0 |
| 15 | C27 | "日期/时间" | 0xFFFFFF | yes | none | 0 |
| 16 | C62 | "买卖差值" | 0xFF54FF | yes | none | 0 |
| 17 | C28 | "横线" | 0x000080 | yes | none | 0 |
| 18 | C29 | "竖线" | 0x000080 | yes | none | 0 |
| 19 | C70 | "分时图，网格横线" | 0x000080 | yes | 0 (solid) | 1 |
| 20 | C71 | "分时图，网格竖线" | 0x000080 | yes | none | 0 |
| 21 | C30 | "图形边框线" | 0x000080 | yes | 0 (solid) | 1 |
| 22 | C32 | "图形坐标刻度线" | 0x000080 | yes | 0 (solid) | 1 |
| 23 | C35 | "日线横坐标文本" | 0x0000A8 | yes | none | 0 |
| 24 | C33 | "日线纵坐标文本" | 0x0000A8 | yes | none | 0 |
| 25 | C42 | "成交量纵坐标文本" | 0x00CCCC | yes | none | 0 |
| 26 | C43 | "量比纵坐标文本" | 0x00CCCC | yes | none | 0 |
| 27 | C44 | "买卖力道纵坐标文本" | 0x00CCCC | yes | none | 0 |
| 28 | C45 | "ＡＤＬ纵坐标文本" | 0x00CCCC | yes | none | 0 |
| 29 | C46 | "多空纵坐标文本" | 0x00CCCC | yes | none | 0 |
| 30 | C52 | "分时图, 价格线" | 0xFFFFFF | yes | none | 0 |
| 31 | C54 | "分时图, 中间横线" | 0x000080 | yes | 0 (solid) | 2 |
| 32 | C53 | "均线" | 0x54FFFF | yes | none | 0 |
| 33 | C56 | "成交量跌" | 0xFFFF00 | yes | none | 0 |
| 34 | C57 | "成交量涨" | 0x54FFFF | yes | none | 0 |
| 35 | C55 | "量比指标" | 0xFFFFFF | yes | none | 0 |
| 36 | C58 | "ＡＤＬ指标线" | 0xFFFFFF | yes | 0 (solid) | 0 |
| 37 | C59 | "多空指标线" | 0xFFFFFF | yes | 0 (solid) | 0 |
| 38 | C60 | "买卖力道之买量" | 0xFFFFFF | yes | none | 0 |
| 39 | C61 | "买卖力道之卖量" | 0x54FFFF | yes | none | 0 |
| 40 | C69 | "日线顶部横线" | 0x0000A8 | yes | none | 0 |
| 41 | C63 | "上涨线(阳线)" | 0x3C3CFF | yes | none | 0 |
| 42 | C64 | "下跌线(阴线)" | 0xE6FF00 | yes | none | 0 |
| 43 | C65 | "上涨填充(阳线)" | 0x000000 | yes | none | 0 |
| 44 | C66 | "下跌填充(阴线)" | 0xE6FF00 | yes | none | 0 |
| 46 | C34 | "图形标题" | 0xC0C000 | no | none | 0 |
| 47 | C31 | "图形背景" | 0x00C000 | no | none | 0 |
| 48 | C76 | "Tab背景" | 0x000000 | yes | none | 0 |
| 49 | C77 | "Tab文本" | 0xE5E5E5 | yes | none | 0 |
| 50 | C78 | "Tab击活背景" | 0x000000 | yes | none | 0 |
| 51 | C79 | "Tab击活文本" | 0x3C3CFF | yes | none | 0 |
| 52 | C80 | "Tab边框" | 0x000080 | yes | 0 (solid) | 1 |
| 53 | C81 | "Tab左右滚动条" | 0x000080 | yes | none | 0 |
| 54 | C16 | "移动标记背景" | 0x6A240A | no | none | 0 |
| 55 | C40 | "移动光标线" | 0x808080 | yes | 0 (solid) | 1 |
| 56 | C85 | "参数修改背景" | 0xC0C0C0 | yes | none | 0 |
| 57 | C86 | "对话框背景" | system colour COLOR_BTNFACE | no | none | 0 |
| 58 | C87 | "对话框前景" | system colour COLOR_BTNTEXT | no | none | 0 |
| 59 | C88 | "对话框静态文本背景" | system colour COLOR_BTNFACE | no | none | 0 |
| 60 | C89 | "对话框静态文本前景" | system colour COLOR_BTNTEXT | no | none | 0 |
| 61 | C90 | "编辑框背景" | 0xFFFFFF | no | none | 0 |
| 62 | C91 | "编辑框前景" | system colour COLOR_BTNTEXT | no | none | 0 |
| 63 | C92 | "列表框背景" | 0xFFFFFF | no | none | 0 |
| 64 | C93 | "列表框前景" | system colour COLOR_BTNTEXT | no | none | 0 |
| 65 | C94 | "滚动条背景" | 0x000000 | yes | none | 0 |
| 66 | C95 | "滚动条前景" | 0x000080 | yes | none | 0 |
| 67 | C96 | "按钮背景" | 0xFFFFFF | no | none | 0 |
| 68 | C97 | "按钮前景" | system colour COLOR_BTNTEXT | no | none | 0 |
| 69 | C98 | "列表树背景" | 0xFFFFFF | no | none | 0 |
| 70 | C99 | "列表树前景" | system colour COLOR_BTNTEXT | no | none | 0 |
| 71 | C100 | "列表控件背景" | 0xFFFFFF | no | none | 0 |
| 72 | C101 | "列表控件前景" | system colour COLOR_BTNTEXT | no | none | 0 |
| 73 | C102 | "Tab菜单背景" | 0xFF0000 | yes | none | 0 |
| 74 | C103 | "Tab菜单前景" | 0xFFFFFF | yes | none | 0 |
| 75 | C6 | "状态条文本" | 0x000000 | yes | none | 0 |
| 76 | C7 | "进 度 条" | 0x0080FF | yes | none | 0 |
| 77 | C8 | "跑马灯文本" | 0xFF54FF | no | none | 0 |
| 78 | C74 | "报表横线" | 0x000080 | yes | 0 (solid) | 1 |
| 79 | C75 | "报表竖线" | 0x000080 | yes | 0 (solid) | 1 |
| 80 | C82 | "成本分布" | 0x202020 | yes | none | 0 |
| 81 | C83 | "火焰山" | 0x0000FF | yes | none | 0 |
| 82 | C84 | "活跃度" | 0xFF0000 | yes | none | 0 |
| 83 | C104 | "资讯背景颜色" | 0x000000 | yes | none | 0 |
| 84 | C105 | "资讯前景颜色" | 0x00FFFF | yes | none | 0 |
| 85 | C106 | "资讯标题背景颜色" | 0x008000 | no | none | 0 |
| 86 | C107 | "资讯标题前景颜色" | 0x00FF00 | no | none | 0 |
| 87 | C72 | "日线图，网格横线" | 0x0000A8 | yes | 2 (dotted) | 0 |
| 88 | C73 | "日线图，网格竖线" | 0x0000A8 | yes | 2 (dotted) | 0 |
| 89 | C108 | "加亮背景颜色" | 0x000000 | yes | 2 (dotted) | 0 |
| 90 | C109 | "加亮前景颜色" | 0x00FFFF | yes | 2 (dotted) | 0 |
| 91 | C128 | "主标题线条" | 0xC0C0C0 | yes | 2 (dotted) | 1 |
| 92 | C130 | "主标题文本填充" | 0xC8D0D4 | yes | none | 0 |
| 93 | C129 | "主标题条主文本" | 0x0000FF | yes | none | 0 |
| 94 | C131 | "主标题条副文本" | 0xFF0000 | yes | none | 0 |
| 95 | C110 | "报表降序加亮" | 0x000000 | yes | none | 0 |
| 96 | C111 | "报表升序加亮" | 0x000000 | yes | none | 0 |
| 97 | H0 | "缺省指标线1" | 0xFFFFFF | yes | 0 (solid) | 1 |
| 98 | H1 | "缺省指标线2" | 0x00EAEA | yes | 0 (solid) | 1 |
| 99 | H2 | "缺省指标线3" | 0xAE00AE | yes | 0 (solid) | 1 |
| 100 | H3 | "缺省指标线4" | 0xFFFF00 | yes | 0 (solid) | 1 |
| 101 | H4 | "缺省指标线5" | 0xFF0000 | yes | 0 (solid) | 1 |
| 102 | H5 | "缺省指标线6" | 0x00FF00 | yes | 0 (solid) | 1 |
| 103 | H6 | "缺省指标线7" | 0x808080 | yes | 0 (solid) | 1 |
| 104 | H7 | "缺省指标线8" | 0x008080 | yes | 0 (solid) | 1 |
| 105 | H8 | "缺省指标线9" | 0x000080 | yes | 0 (solid) | 1 |
| 106 | H9 | "缺省指标线10" | 0x808000 | yes | 0 (solid) | 1 |
| 107 | H10 | "缺省指标线11" | 0x800000 | yes | 0 (solid) | 1 |
| 108 | H11 | "缺省指标线12" | 0x008000 | yes | 0 (solid) | 1 |
| 109 | H12 | "缺省指标线13" | 0xFF0000 | yes | 0 (solid) | 1 |
| 110 | H13 | "缺省指标线14" | 0xC07B7B | yes | 0 (solid) | 1 |
| 111 | H14 | "缺省指标线15" | 0x666666 | yes | 0 (solid) | 1 |
| 112 | H15 | "缺省指标线16" | 0x0000FF | yes | 0 (solid) | 1 |
| 113 | H16 | "缺省指标线17" | 0x5BADFF | yes | 0 (solid) | 1 |
| 114 | H17 | "缺省指标线18" | 0x32CD32 | yes | 0 (solid) | 1 |
| 115 | H18 | "缺省指标线19" | 0x71B33C | yes | 0 (solid) | 1 |
| 116 | H19 | "缺省指标线20" | 0x00FFFF | yes | 0 (solid) | 1 |
| 117 | H20 | "缺省指标线21" | 0x00FF00 | yes | 0 (solid) | 1 |
| 118 | H21 | "缺省指标线22" | 0x8B8368 | yes | 0 (solid) | 1 |
| 119 | H22 | "缺省指标线23" | 0xFFFFFF | yes | 0 (solid) | 1 |
| 120 | C5 | "状态条背景" | system colour COLOR_BTNFACE | yes | none | 0 |
| 121 | C132 | "tip提示标题背景" | system colour COLOR_INFOBK | yes | none | 0 |
| 122 | C133 | "tip提示标题前景" | system colour COLOR_INFOTEXT | yes | none | 0 |
| 123 | C134 | "tip提示文本背景" | system colour COLOR_INFOBK | yes | none | 0 |
| 124 | C135 | "tip提示文本前景" | system colour COLOR_INFOTEXT | yes | none | 0 |
| 125 | C112 | "报表表头文本" | 0xFFFF00 | yes | none | 0 |
| 126 | C113 | "报表固定文本" | 0xE5E5E5 | yes | none | 0 |
| 127 | C114 | "报表动态文本" | 0xE5E5E5 | yes | none | 0 |
| 128 | C115 | "报表标题条文本" | 0x00FFFF | yes | none | 0 |
| 129 | C116 | "港股买盘标题背景" | 0x0000C0 | yes | none | 0 |
| 130 | C117 | "港股卖盘标题背景" | 0xFF8080 | yes | none | 0 |
| 131 | C118 | "港股相关证券标题背景" | 0xE18080 | yes | none | 0 |
| 132 | C119 | "港股相关证券标题前景" | 0xE10000 | yes | none | 0 |
| 133 | C120 | "可翻页箭头色" | 0x0000FF | yes | none | 0 |
| 134 | C121 | "不可翻页箭头色" | 0x767676 | yes | none | 0 |
| 135 | C122 | "拆分边框色" | 0x000080 | yes | 0 (solid) | 1 |
| 136 | C123 | "经纪名色一" | 0x000000 | yes | none | 0 |
| 137 | C124 | "经纪名色二" | 0xFF0000 | yes | none | 0 |
| 138 | C125 | "经纪名色三" | 0x0000FF | yes | none | 0 |
| 139 | C126 | "报表动态提示背景颜色" | 0x000000 | yes | none | 0 |
| 140 | C127 | "报表动态提示前景颜色" | 0x00FFFF | yes | none | 0 |
)table";

// The member column gives the number passed to FontMember, which is not in id order. The ids -1
// and 0 each occur twice, which is possible because those rows are not listed and so are not
// looked up by id. Face names are compared exactly, including case: some rows say System and
// others system. The order of the listed rows is the order of the default list, so 2001 stands
// after 2002 on purpose of position, not of id.
const char kFontTable[] = R"table(| id | member | name | face | pixel height | bold | listed |
|---|---|---|---|---|---|---|
| 2000 | F0 | "栖梧菜单体文本" | "楷体_GB2312" | 14 | yes | no |
| 2002 | F6 | "栖梧菜单标题文本" | "楷体_GB2312" | 35 | yes | no |
| 2001 | F2 | "指数条" | "宋体" | 12 | yes | yes |
| 2003 | F8 | "固定文本" | "宋体" | 16 | yes | yes |
| 2004 | F11 | "名称标题文本" | "宋体" | 16 | yes | yes |
| 2005 | F15 | "报表字段文本" | "宋体" | 16 | yes | yes |
| 2006 | F16 | "报表固定文本" | "宋体" | 16 | yes | yes |
| 2007 | F17 | "报表动态文本" | "System" | 16 | yes | yes |
| 2008 | F18 | "Tab标签文本" | "宋体" | 12 | no | yes |
| -1 | F20 | "F10资讯Tab标签文本" | "宋体" | 16 | no | no |
| -1 | F19 | "页面Tab标签文本" | "宋体" | 14 | no | no |
| 2009 | F21 | "资讯浏览" | "宋体" | 14 | no | yes |
| 2010 | F22 | "横向坐标" | "Arial" | 12 | no | yes |
| 2011 | F23 | "纵向坐标" | "Arial" | 12 | no | yes |
| 2012 | F24 | "放大倍数" | "Arial" | 12 | no | no |
| 2013 | F25 | "图元顶部标题" | "Arial" | 12 | no | yes |
| 2014 | F26 | "图元内文本" | "Arial" | 12 | no | yes |
| 2015 | F27 | "浮动小窗口文本" | "Arial" | 14 | no | no |
| 2016 | F28 | "打印标题文本" | "宋体" | 14 | no | yes |
| 2017 | F29 | "打印页脚文本" | "宋体" | 12 | no | yes |
| 2018 | F30 | "报表动态提示文本" | "Arial" | 14 | no | yes |
| 2019 | F34 | "报价代码字体" | "system" | 16 | yes | yes |
| 2020 | F35 | "标题代码字体" | "system" | 16 | yes | yes |
| 0 | F36 | "" | "宋体" | 16 | yes | no |
| 0 | F37 | "" | "宋体" | 14 | no | no |
| 2021 | F31 | "TIP提示标题字体" | "Arial" | 12 | yes | yes |
| 2022 | F32 | "TIP提示文本字体" | "Arial" | 12 | no | yes |
| 2023 | F38 | "右边小图表格字体" | "System" | 14 | yes | yes |
| 2024 | F33 | "表格大字报价字体" | "Courier New" | 19 | yes | no |
| 2025 | F9 | "成本分布云文本" | "System" | 16 | yes | yes |
| 2026 | F39 | "港股龙虎榜字体" | "System" | 16 | yes | yes |
| 2027 | F40 | "港股买卖盘字体" | "System" | 16 | yes | yes |
)table";

// OptionItems compares the first five cells with the item. Rows of kind 1 have a key with a single
// bit set, written in hexadecimal, and rows of kind 2 a plain decimal number; Number reads both.
// Keys must differ across the whole table, whatever the kind, because GetOptionByKey is given the
// key alone and must return this very item. A pair of quotes with nothing between them stands for
// an empty default value. Ids run from 4000 to 4051 without 4018, which gives 51 rows.
const char kOptionTable[] = R"table(| id | name | kind | key | default value | bound control |
|---|---|---|---|---|---|
| 4000 | "分时图, 横坐标" | 1 | 0x8 | "1" | - |
| 4001 | "分时图, 纵坐标" | 1 | 0x10 | "0" | - |
| 4002 | "日线图, 最大最小值加亮显示" | 1 | 0x1 | "0" | - |
| 4003 | "日线图, 横坐标" | 1 | 0x2 | "1" | - |
| 4004 | "日线图, 纵坐标" | 1 | 0x4 | "1" | - |
| 4005 | "日线图, 从右边开始缩放" | 1 | 0x20 | "1" | - |
| 4006 | "日线图, 纵向从底部开始缩放" | 1 | 0x40 | "1" | - |
| 4007 | "分时图, 纵坐标右边显示" | 1 | 0x800 | "0" | - |
| 4008 | "日线图, 曲线任意拖放" | 1 | 0x1000 | "" | - |
| 4009 | "日线图, 不同股票图形叠加" | 1 | 0x2000 | "" | - |
| 4010 | "日线图, 可删除副图" | 1 | 0x4000 | "" | - |
| 4011 | "日线图, 纵向年月日星期显示" | 1 | 0x8000 | "" | - |
| 4012 | "日线图, 当前点需要数据提示" | 1 | 0x10000 | "" | - |
| 4013 | "日线图, 显示除权详细文本" | 1 | 0x20000 | "" | - |
| 4014 | "日线图, 自动除权" | 1 | 0x40000 | "" | - |
| 4015 | "日线图, 向后除权" | 1 | 0x80000 | "" | - |
| 4016 | "日线图, 纵坐标右边显示" | 1 | 0x100000 | "0" | - |
| 4017 | "行情报价, 有行情更新时高亮显示" | 1 | 0x4000000 | "1" | - |
| 4019 | "自动换页时间" | 2 | 26165 | "1" | 294 edit; 296 edit |
| 4020 | "涨速比较时间" | 2 | 26166 | "" | none |
| 4021 | "公告新闻保存" | 2 | 26167 | "" | none |
| 4022 | "买入交易费率" | 2 | 26168 | "" | none |
| 4023 | "卖出交易费率" | 2 | 26169 | "" | none |
| 4024 | "多日线天数" | 2 | 26170 | "10" | 10102 edit |
| 4025 | "主力大单门限" | 2 | 26177 | "500" | 10102 edit |
| 4026 | "登陆获取最快站点" | 2 | 26178 | "2" | 10102 edit |
| 4027 | "预警时间间隔" | 2 | 26171 | "" | none |
| 4028 | "多分钟线5分钟数" | 2 | 26172 | "120" | 10102 edit |
| 4029 | "日线资料存储" | 2 | 26173 | "" | none |
| 4030 | "分笔成交存储" | 2 | 26174 | "" | none |
| 4031 | "默认主图" | 2 | 26186 | "K线" | none |
| 4032 | "多图组合" | 2 | 26187 | "2*2" | 294 combo box; 296 combo box |
| 4033 | "报价分析表格线" | 2 | 26188 | "4,无表格线" | 294 combo box; 296 combo box |
| 4034 | "报表分析表格线" | 2 | 26189 | "4,无表格线" | 294 combo box; 296 combo box |
| 4035 | "财务分析系列表格线" | 2 | 26190 | "1,横向表格线" | 294 combo box; 296 combo box |
| 4036 | "未完成的收益测试" | 2 | 26191 | "" | none |
| 4037 | "多分时组合" | 2 | 26192 | "10" | none |
| 4038 | "中价计算方法" | 2 | 26193 | "" | none |
| 4039 | "计算条件选股, 交易系统时权息校正" | 2 | 26207 | "" | none |
| 4040 | "权息校正时调整成交量成交额" | 2 | 26208 | "" | none |
| 4041 | "自动从本地盘读取数据" | 2 | 26209 | "1" | 10102 check box "自动从本地盘读取数据" |
| 4042 | "开机自动启动预警" | 2 | 26210 | "1" | none |
| 4043 | "关闭系统时候显示提示" | 2 | 26211 | "1" | 10102 check box "关闭系统时候显示提示" |
| 4044 | "系统登录连接后自动更新:系统板块/除权数据/财务数据" | 2 | 26212 | "1" | 10102 check box "系统登录连接后自动更新:系统板块/除权数据/财务数据" |
| 4045 | "快速隐藏时候显示提示" | 2 | 26213 | "1" | 294 check box "隐藏时候显示提示"; 296 check box "隐藏时候显示提示" |
| 4046 | "快速隐藏热键" | 2 | 26228 | "131194" | 294 hot-key control; 296 hot-key control |
| 4047 | "窗口风格" | 2 | 26194 | "1, 单窗口风格" | 294 combo box; 296 combo box |
| 4048 | "TIP提示文本显示最大行数" | 2 | 26175 | "10" | 294 edit; 296 edit |
| 4049 | "TIP提示自动激活等待时间" | 2 | 26176 | "800" | 294 edit; 296 edit |
| 4050 | "状态栏使用Windows标准风格" | 2 | 26214 | "0" | 10102 check box "状态栏使用Windows标准风格" |
| 4051 | "多分时组图中，不使用多图组合" | 2 | 26215 | "1" | 10102 check box "多分时组图中，不使用多图组合" |
)table";

// The cells of each data row of a table "| a | b |", without the header.
std::vector<std::vector<std::string>> Rows(const char* table) {
    std::vector<std::vector<std::string>> rows;
    std::string text = table;
    std::size_t start = 0;
    // A line counts only if it ends in a line break, so the last row of a table needs one before
    // the closing delimiter.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        std::vector<std::string> cells;
        // Starting at 1 skips the bar that opens the line, and each later bar closes a cell: "| 2
        // | C9 |" gives the cells 2 and C9. A bar inside a name would split it and shift the
        // columns after it.
        for (std::size_t at = 1, next; (next = line.find('|', at)) != std::string::npos; at = next + 1) {
            std::string cell = line.substr(at, next - at);
            // Spaces are trimmed from both ends. A cell of spaces alone becomes empty here, and
            // the next step then erases nothing: a search without a match returns npos, and npos +
            // 1 is 0.
            cell.erase(0, cell.find_first_not_of(' '));
            cell.erase(cell.find_last_not_of(' ') + 1);
            // One enclosing pair of quotes is removed, so "" becomes an empty text. A cell that
            // merely contains a quoted part, as some bound controls do, does not begin with a
            // quote and stays whole.
            if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') cell = cell.substr(1, cell.size() - 2);
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    // Drops the heading and the row of dashes. This requires a table of at least two lines.
    rows.erase(rows.begin(), rows.begin() + 2);
    return rows;
}

// Base 0 lets the prefix choose: 0x10 is 16 and 4000 is decimal, but a leading zero would mean
// octal. Reading stops at the first character that does not fit, so "0 (solid)" gives 0 and "2
// (dotted)" gives 2.
int Number(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 0)); }

COLORREF ExpectedColour(const std::string& cell) {
    const char* names[] = {"COLOR_BTNFACE", "COLOR_BTNTEXT", "COLOR_INFOBK", "COLOR_INFOTEXT"};
    // Runs parallel to names: the same position must mean the same colour in both. A further
    // system colour in the table needs an entry in each and a larger loop limit.
    const int indexes[] = {COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_INFOBK, COLOR_INFOTEXT};
    for (int i = 0; i < 4; ++i) {
        // Asked for at run time, so the expectation follows the system colours in force instead of
        // a fixed number.
        if (cell == std::string("system colour ") + names[i]) return GetSysColor(indexes[i]);
    }
    // A misspelt system colour ends up here as well and is read as the number 0, which is black.
    return static_cast<COLORREF>(Number(cell));
}

// An item without a pen has style -1, because 0 already means a solid line.
int ExpectedPenStyle(const std::string& cell) { return cell == "none" ? -1 : Number(cell); }

class DefaultItemsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the defaults are filled into a fresh
    // object and not into the one returned by GetPublicData.
    void SetUp() override { data.InitDefaultItems(); }
    CPublicData data;
};

}  // namespace default_items_test

using default_items_test::DefaultItemsTest;

TEST_F(DefaultItemsTest, ColourItems) {
    using namespace default_items_test;
    // Position among the listed rows only; rows that are not listed do not advance it.
    int listed = 0;
    int indicatorLine = 0;
    for (const auto& row : Rows(kColourTable)) {
        SCOPED_TRACE(row[0]);
        const int id = Number(row[0]);
        // The H members are fetched in row order, the first as 0, so their rows must stay in
        // sequence. For the others the digits after the letter are the number: C15 asks for member
        // 15.
        ColorItem* item = row[1][0] == 'H' ? data.GetIndicatorLineColor(indicatorLine++)
                                           : &data.ColorMember(Number(row[1].substr(1)));
        // Ends the test here on a null pointer, which the checks below would otherwise
        // dereference.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->id, id);
        EXPECT_EQ(item->name, CString(row[2].c_str()));
        EXPECT_EQ(item->colour, ExpectedColour(row[3]));
        EXPECT_EQ(item->penStyle, ExpectedPenStyle(row[5]));
        EXPECT_EQ(item->penWidth, Number(row[6]));
        const bool isListed = row[4] == "yes";
        // An item that is not listed exists as a member, yet looking up its id must give null.
        EXPECT_EQ(data.GetColorItem(id), isListed ? item : nullptr);
        if (!isListed) continue;
        // The default at the same position must carry the same values as the live item. The
        // counter advances only in the next statement, so both read the same index.
        const ColorItem& copy = *data.GetColorList().Defaults()[static_cast<std::size_t>(listed)];
        EXPECT_EQ(data.GetColorList().Items()[static_cast<std::size_t>(listed++)], item);
        EXPECT_EQ(copy.id, id);
        EXPECT_EQ(copy.colour, item->colour);
        EXPECT_EQ(copy.name, item->name);
    }
    // The table has 138 rows, of which 23 are not listed. Fixed numbers also catch a table that
    // was read only in part, which the loop alone would accept.
    EXPECT_EQ(listed, 115);
    EXPECT_EQ(indicatorLine, 23);
    EXPECT_EQ(data.GetColorList().GetSize(), 115);
    EXPECT_EQ(data.GetColorList().Defaults().size(), 115U);
}

TEST_F(DefaultItemsTest, FontItems) {
    using namespace default_items_test;
    int listed = 0;
    for (const auto& row : Rows(kFontTable)) {
        // The name is added to the trace because the ids -1 and 0 do not identify a single row.
        SCOPED_TRACE(row[0] + " " + row[2]);
        const int id = Number(row[0]);
        FontItem& item = data.FontMember(Number(row[1].substr(1)));
        EXPECT_EQ(item.id, id);
        EXPECT_EQ(item.name, CString(row[2].c_str()));
        // Unlisted items need a usable font too, so this check comes before the row is passed
        // over.
        ASSERT_NE(item.GetFont(), nullptr);
        LOGFONT font;
        ASSERT_NE(item.GetFont()->GetLogFont(&font), 0);
        EXPECT_STREQ(font.lfFaceName, row[3].c_str());
        // A negative height asks for the character height rather than the cell height, so 35 in
        // the table is -35 here.
        EXPECT_EQ(font.lfHeight, -Number(row[4]));
        // 700 is the Windows weight for bold and 400 the one for normal.
        EXPECT_EQ(font.lfWeight, row[5] == "yes" ? 700 : 400);
        if (row[6] != "yes") continue;
        EXPECT_EQ(data.GetFontItem(id), &item);
        const FontItem& copy = *data.GetFontList().Defaults()[static_cast<std::size_t>(listed++)];
        EXPECT_EQ(copy.id, id);
        ASSERT_NE(copy.GetFont(), nullptr);
        // The default must own a separate font object; if the two shared one, replacing or
        // deleting it through one item would affect the other.
        EXPECT_NE(copy.GetFont(), item.GetFont());
    }
    // Of the 32 rows, nine are not listed.
    EXPECT_EQ(listed, 23);
    EXPECT_EQ(data.GetFontList().GetSize(), 23);
    EXPECT_EQ(data.GetFontList().Defaults().size(), 23U);
}

TEST_F(DefaultItemsTest, OptionItems) {
    using namespace default_items_test;
    std::size_t index = 0;
    for (const auto& row : Rows(kOptionTable)) {
        SCOPED_TRACE(row[0]);
        const int id = Number(row[0]);
        OptionItem* option = data.GetOptionById(id);
        ASSERT_NE(option, nullptr);
        // Comparing pointers shows that the lookup by id returns the list's own item, not a copy,
        // and that the list keeps the order of the table.
        EXPECT_EQ(data.GetOptionList()[index].get(), option);
        EXPECT_EQ(option->name, CString(row[1].c_str()));
        EXPECT_EQ(option->kind, Number(row[2]));
        EXPECT_EQ(option->key, Number(row[3]));
        EXPECT_EQ(option->value, CString(row[4].c_str()));
        // Also proves the key unique: with a duplicate, the lookup could return only one of the
        // two items, and the other's row would fail.
        EXPECT_EQ(data.GetOptionByKey(option->key), option);
        // The index moves on only here, after the live list has used it for the same row.
        EXPECT_EQ(data.GetDefaultOptions()[index++]->value, option->value);
    }
    EXPECT_EQ(index, 51U);
    // Both sizes must equal the number of rows, so an option registered without a row makes the
    // test fail.
    EXPECT_EQ(data.GetOptionList().size(), 51U);
    EXPECT_EQ(data.GetDefaultOptions().size(), 51U);
}
