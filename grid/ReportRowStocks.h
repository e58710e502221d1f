#pragma once
// The stocks of a report table's rows, the table's own data: entry k is
// the stock of list row k, the header rows at the front holding none.
// The table fills it from the market tables, blocks and sorted answers
// and reads it by index when it draws, asks for quotes or saves a block;
// nothing else keeps a pointer into it.

#include <algorithm>
#include <utility>
#include <vector>

class CStockInfo;

class ReportRowStocks {
public:
    using List = std::vector<CStockInfo*>;

    int Count() const { return static_cast<int>(m_stocks.size()); }
    bool IsEmpty() const { return m_stocks.empty(); }
    // Null outside the list.
    CStockInfo* At(int index) const {
        return index >= 0 && index < Count() ? m_stocks[static_cast<std::size_t>(index)] : nullptr;
    }
    const List& Stocks() const { return m_stocks; }

    // Empty but for the header rows' entries.
    void Reset(int headerRows) { m_stocks.assign(static_cast<std::size_t>(std::max(headerRows, 0)), nullptr); }
    // Empty, its memory freed.
    void Clear() { List().swap(m_stocks); }
    void Assign(List stocks) { m_stocks = std::move(stocks); }
    void Append(CStockInfo* stock) { m_stocks.push_back(stock); }
    // New entries hold none.
    void Resize(int count) { m_stocks.resize(static_cast<std::size_t>(std::max(count, 0)), nullptr); }
    // The entry at from goes before the entry at to; false for the same
    // index or one outside the list.
    bool Move(int from, int to);
    // The stock's first entry taken out; false when it has none.
    bool Remove(const CStockInfo* stock);
    // Every entry whose stock matches taken out.
    template <class Pred>
    void RemoveIf(Pred matches) {
        std::erase_if(m_stocks, matches);
    }

private:
    List m_stocks;
};
