/*
 * Turns a market type into text by a linear search of a constant table, with the low four bits
 * cleared for the comparison. A type the table lacks gives its own hexadecimal digits, so the
 * result is never empty.
 */
#include "disk/files/MarketDisplayName.h"

namespace marketnames {

struct MarketNameEntry {
    WORD type;
    const char* name;
};

// Each type ends in a zero digit, because the lookup clears those bits; an entry with them set
// would never match. The texts also name folders on disk, so changing one leaves the files stored
// before under the old name.
constexpr MarketNameEntry kMarketNames[] = {
    {0x1100, "国内股票-上证证券"}, {0x1200, "国内股票-深证证券"}, {0x2100, "港股-主板市场"},
    {0x2200, "港股-创业板市场"},   {0x2300, "港股-指数市场"},     {0x4100, "期货-大连期货"},
    {0x4200, "期货-上海期货"},     {0x4300, "期货-郑州期货"},     {0x4400, "期货-黄金期货"},
    {0x4500, "期货-股指期货"},     {0x4600, "期货-自定义"},       {0x4610, "期货-大宗钢铁"},
    {0x4620, "期货-大连套利"},     {0x4630, "期货-有色金属"},     {0x5110, "国际指数-澳洲"},
    {0x5120, "国际指数-欧洲"},     {0x5130, "国际指数-美洲"},     {0x5140, "国际指数-泰国"},
    {0x5150, "国际指数-印尼"},     {0x5160, "国际指数-日韩"},     {0x5170, "国际指数-新加坡"},
    {0x5180, "国际指数-菲律宾"},   {0x5190, "国际指数-中国大陆"}, {0x51A0, "国际指数-中国台湾"},
    {0x51B0, "国际指数-马来西亚"}, {0x5210, "外盘-场内铜"},       {0x5220, "外盘-场内铝"},
    {0x5230, "外盘-场内镍"},       {0x5240, "外盘-场内铅"},       {0x5250, "外盘-场内锌"},
    {0x5260, "外盘-场外铝"},       {0x5270, "外盘-场外"},         {0x5300, "外盘-CBOT"},
    {0x5400, "外盘-NYMEX"},        {0x5500, "外盘-COMEX"},        {0x5600, "外盘-TOCOM"},
    {0x5700, "外盘-IPE"},          {0x5800, "外盘-NYBOT"},        {0x5900, "外盘-贵金属"},
    {0x5A00, "外盘-期指"},         {0x5B00, "外盘-SICOM"},        {0x5C00, "外盘-LIBOR"},
    {0x5F10, "外盘-黄金期货"},     {0x5F20, "外盘-金凯讯"},       {0x5F30, "外盘-新加坡"},
    {0x8100, "外汇-基本汇率"},     {0x8200, "外汇-交叉汇率"},     {0x8300, "外汇-期汇"},
};

}  // namespace marketnames

CString GetMarketDisplayName(WORD marketType) {
    // For example, 0x4613 becomes 0x4610 and finds that entry, not the one for 0x4600.
    const WORD key = static_cast<WORD>(marketType & 0xFFF0);
    for (const marketnames::MarketNameEntry& entry : marketnames::kMarketNames) {
        if (entry.type == key) return CString(entry.name);
    }
    CString hex;
    // Formats the whole type, not key, so two unnamed sub-markets of one market stay distinct.
    hex.Format("%hx", marketType);
    return hex;
}
