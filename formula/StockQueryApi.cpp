/*
 * Turns a category, a block name or a stock code into stock pointers; categories and blocks go to
 * the main data object as a filled-in page record. The caller's base record is copied, so a query
 * leaves it unchanged. The range collector runs one lookup per entry and merges the answers into
 * the process-wide list.
 */
#include "formula/StockQueryApi.h"

#include <map>

#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "formula/CZelMainLink.h"
#include "formula/ViewParamBlock.h"

namespace {

constexpr std::uint32_t kCategoryStocksRequest = 0x8100;
constexpr std::uint32_t kListCategoryMask = 0xF00;

std::vector<CStockInfo*> AskMainObject(const ViewParamBlock& request) {
    std::vector<CStockInfo*> stocks;
    int count = 0;
    if (CZelMainBase* main = GetZelMain()) main->GetStocks(&request, count, &stocks, nullptr);
    return stocks;
}

ViewParamBlock QueryBase(const ViewParamBlock* base) {
    ViewParamBlock request;
    if (base != nullptr) request = *base;
    // Keeps a list category of the base record from carrying over into the new query: 0xF34
    // becomes 0x034.
    request.secondWord &= ~kListCategoryMask;
    return request;
}

std::vector<CStockInfo*> RangeEntryStocks(const NameValuePair& entry, const ViewParamBlock* base) {
    if (entry.value == kRangeStockEntry) {
        CStockInfo* stock = FindStock(entry.name, 0, kFindByCode | kFindNoCurrent, FALSE);
        return stock != nullptr ? std::vector<CStockInfo*>{stock} : std::vector<CStockInfo*>{};
    }
    if (entry.value == kRangeBlockEntry) return QueryBlockStocks(entry.name, base);
    // Any value but the two negative markers is a sub-market kind, of which the low 16 bits count.
    return QueryCategoryStocks(static_cast<WORD>(entry.value), base);
}

}  // namespace

std::vector<CStockInfo*> QueryCategoryStocks(WORD kind, const ViewParamBlock* base) {
    ViewParamBlock request = QueryBase(base);
    request.pageWord = kCategoryStocksRequest;
    request.stockCode.marketType = kind;
    return AskMainObject(request);
}

std::vector<CStockInfo*> QueryBlockStocks(const CString& name, const ViewParamBlock* base) {
    ViewParamBlock request = QueryBase(base);
    request.secondWord |= kStockListBlock;
    request.SetText(name);
    return AskMainObject(request);
}

std::vector<CStockInfo*>& CalcStockList() {
    static std::vector<CStockInfo*> stocks;
    return stocks;
}

void CollectRangeStocks(const std::vector<NameValuePair>& entries, const ViewParamBlock* base) {
    // Keyed by code, so a stock found through two entries is listed once, with the pointer found
    // first.
    std::map<StockCode, CStockInfo*, StockCodeLess> distinct;
    for (const NameValuePair& entry : entries) {
        for (CStockInfo* stock : RangeEntryStocks(entry, base)) distinct.emplace(stock->code, stock);
    }
    std::vector<CStockInfo*>& list = CalcStockList();
    list.clear();
    for (const auto& [code, stock] : distinct) list.push_back(stock);
}
