/*
 * Looks a panel kind up in a fixed table whose rows let several kinds share one long title and one
 * tab text.
 */
#include "views/PanelTitleApi.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

struct PanelTitle {
    // Unused places are 0.
    std::array<int, 5> kinds;
    const char* title;
    const char* tab;
};

// A kind should stand in one row only, since the search stops at the first match.
const PanelTitle kPanelTitles[] = {
    {{{40000, 40012, 40021, 40026, 40027}}, "报价", "报"},
    {{{40001, 40010, 40025}}, "分笔明细", "笔"},
    {{{40002}}, "分价表", "价"},
    {{{40003}}, "走势", "势"},
    {{{40004}}, "指数", "指"},
    {{{40007}}, "网", "网"},
    {{{40008}}, "成本分布", "成"},
    {{{40013, 40031}}, "买卖盘", "盘"},
    {{{40014}}, "买-号", "买"},
    {{{40015}}, "卖-号", "卖"},
    {{{40016}}, "买-名", "买"},
    {{{40017}}, "卖-名", "卖"},
    {{{40018}}, "相关证券", "关"},
    {{{40019, 40022}}, "静态数据", "静"},
    {{{40020, 40023, 40024, 40034}}, "值", "值"},
    {{{40028}}, "多空统计表", "多"},
    {{{40030}}, "财务指标", "财"},
    {{{40032}}, "配股", "配"},
    {{{40033}}, "大单", "单"},
    {{{40039}}, "ETF", "ETF"},
    {{{40040}}, "标题", "标题"},
    {{{40041}}, "庄", "庄"},
};

}  // namespace

CString GetPanelTitle(int kind, bool shortForm) {
    // The kind 0 is excluded because it would match the zero padding of the first row with unused
    // places.
    const auto found = std::find_if(std::begin(kPanelTitles), std::end(kPanelTitles), [kind](const PanelTitle& row) {
        return kind != 0 && std::find(row.kinds.begin(), row.kinds.end(), kind) != row.kinds.end();
    });
    if (found == std::end(kPanelTitles)) return CString();
    // For example, 40012 is found in the first row and gives "报" in short form, otherwise "报价";
    // 40005 is in no row and gives an empty string.
    return shortForm ? found->tab : found->title;
}
