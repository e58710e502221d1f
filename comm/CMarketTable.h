#pragma once
// One market: its image (header and sub-markets), its securities in server
// order, and three indexes from the lower-cased code, name and initials
// to the stock position. The records are held at stable addresses: they
// move between positions but are only deleted when the list shrinks or is
// cleared.
//
// A table does no locking of its own; code that changes or walks tables
// holds LockMarketTables() (MarketTables.h).

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "comm/CCodeMapIndex.h"
#include "comm/CStockInfo.h"
#include "comm/MarketImage.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CFile;

// Flags of the text lookups: which index to search (the last one set
// wins), and whether a failed lookup may not fall back to the current stock.
inline constexpr int kFindByCode = 0x1;
inline constexpr int kFindByName = 0x2;
inline constexpr int kFindByInitials = 0x4;
inline constexpr int kFindNoCurrent = 0x10;
// The position of a text that is not found.
inline constexpr WORD kStockNotFound = 0xFFFF;
// The most securities a table can index: positions and sub-market counts
// are kept as signed 16-bit values.
inline constexpr int kMaxStockPositions = 0x7FFF;

class CMarketTable {
public:
    explicit CMarketTable(WORD type = 0);
    CMarketTable(const CMarketTable&) = delete;
    CMarketTable& operator=(const CMarketTable&) = delete;
    // Deletes the records it still holds.
    ~CMarketTable();

    // Positions counted as the market's (normally the list size).
    int GetStockCount() const { return stockCount_; }
    bool HasStockList() const { return stocks_.has_value(); }
    int GetStockListSize() const { return stocks_ ? static_cast<int>(stocks_->size()) : 0; }
    // Null outside the list.
    CStockInfo* GetStock(int position) const;

    // Empties the indexes and makes the list hold at least count records
    // (it never shrinks here); count 0 does nothing and answers FALSE.
    BOOL ResizeStocks(WORD count);
    // Appends a record per position missing below count; the new count or 0.
    int GrowStocks(int count);
    // Grows, or deletes the records from the last counted position down to count.
    void SetStockCount(int count);
    // Deletes every record and the list, empties the indexes and the
    // intraday cache; the image stays.
    void ClearStocks();
    void ClearIndexes();

    // Takes out of the list the record of the code (all eight bytes
    // equal), else the last record of market type 0 (an empty one); null
    // when there is neither. Its position is gone until ReplaceStocks.
    std::unique_ptr<CStockInfo> FindAndTakeStock(const StockCode& code);
    // The list becomes the records in the order given, followed by the
    // records left in it (securities that disappeared and unused records,
    // which no index holds); the count becomes its size.
    void ReplaceStocks(std::vector<std::unique_ptr<CStockInfo>> records);

    // Indexes a security at position under its lower-cased code, name and
    // initials; when the code is present already nothing is added. TRUE.
    BOOL AddStockKeys(const CString& code, const CString& name, const CString& initials, int position);
    // The position of a text in the index the flags choose, or
    // kStockNotFound. Tries the text lower-cased, then without trailing
    // white space, then upper-cased.
    WORD FindIndex(LPCTSTR text, WORD type, int flags) const;

    // Makes the image describe one sub-market of the type with count
    // securities from position 0, under the name.
    void DescribeSingleSubMarket(WORD subMarketType, int count, std::string_view name);
    // The sub-markets the header describes, within the image's 60.
    int GetSubMarketCount() const;
    // The record of the type's sub-market bits; record 0 when the header
    // does not describe that many.
    const SubMarketRecord& GetClampedSubMarket(WORD type) const;

    MarketImage marketImage{};
    WORD marketType = 0;
    // The intraday cache of the local data files: its file object and its
    // entries by code, released with the stocks.
    std::unique_ptr<CFile> trendFile;
    std::unordered_map<std::string, std::shared_ptr<void>> trendMap;

private:
    std::unique_ptr<CStockInfo> NewRecord() const;
    void AppendRecords(std::size_t count);
    std::vector<std::unique_ptr<CStockInfo>>& StockList();

    std::optional<std::vector<std::unique_ptr<CStockInfo>>> stocks_;
    int stockCount_ = 0;
    CCodeMapIndex codeIndex_;      // owns the position values
    CCodeMapIndex nameIndex_;      // shares them
    CCodeMapIndex initialsIndex_;  // shares them
};
