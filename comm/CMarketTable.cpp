/*
 * Keeps a market's records in a list and finds them by text through positions: FindIndex turns a
 * text into a position and GetStock turns that into a record. The indexes hold plain numbers and
 * do not follow the list, so after records change places they have to be emptied and filled again
 * with AddStockKeys. To reorder, records are taken out with FindAndTakeStock and handed back in
 * the new order to ReplaceStocks, which moves only the pointers.
 */
#include "comm/CMarketTable.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "comm/CStockInfoEx.h"
#include "comm/FixedText.h"
#include "comm/MarketType.h"
#include "platform/sys/CFile.h"

namespace {

// How much of a text each index compares.
constexpr std::size_t kNameKeyWidth = 32;
// FindIndex cuts the searched text to this many bytes, so "abcdef" is looked up as "abcd".
constexpr std::size_t kInitialsKeyWidth = 4;

// No trail byte of a double-byte character is white space, so the last byte tells.
bool EndsInWhiteSpace(std::string_view text) {
    return !text.empty() && std::string_view(" \t\n\v\f\r").find(text.back()) != std::string_view::npos;
}

}  // namespace

CMarketTable::CMarketTable(WORD type) : marketType(type) {
    // The name and initials entries point at the values the code index owns.
    nameIndex_.SetSharedValues(true);
    initialsIndex_.SetSharedValues(true);
}

CMarketTable::~CMarketTable() { ClearIndexes(); }

// The bound is the list size, not stockCount_: after ResizeStocks(5) on a list of 8, position 7
// still gives a record.
CStockInfo* CMarketTable::GetStock(int position) const {
    if (!stocks_ || position < 0 || position >= static_cast<int>(stocks_->size())) return nullptr;
    return (*stocks_)[static_cast<std::size_t>(position)].get();
}

BOOL CMarketTable::ResizeStocks(WORD count) {
    if (count == 0) return FALSE;
    // The indexes are emptied even when the count stays the same, so the keys must be added again
    // after each successful call.
    codeIndex_.Create(count);
    nameIndex_.Create(count);
    initialsIndex_.Create(count);
    if (count == stockCount_ && stocks_) return TRUE;
    auto& list = StockList();
    if (list.size() < count) AppendRecords(count - list.size());
    stockCount_ = count;
    return TRUE;
}

int CMarketTable::GrowStocks(int count) {
    if (stockCount_ >= count) return 0;
    AppendRecords(static_cast<std::size_t>(count - stockCount_));
    stockCount_ = count;
    return count;
}

void CMarketTable::SetStockCount(int count) {
    if (count < 0) count = 0;
    if (GrowStocks(count) != 0) return;
    if (stocks_) {
        auto& list = *stocks_;
        // Going from the back keeps the positions still to be erased valid: from 10 to 7 it erases
        // 9, 8 and 7. A position beyond the list is skipped, since FindAndTakeStock shortens the
        // list without lowering the count.
        for (int position = stockCount_ - 1; position >= count; --position) {
            if (position < static_cast<int>(list.size())) list.erase(list.begin() + position);
        }
    }
    stockCount_ = count;
}

void CMarketTable::ClearStocks() {
    stockCount_ = 0;
    stocks_.reset();
    ClearIndexes();
    trendMap.clear();
}

void CMarketTable::ClearIndexes() {
    // The owner of the values goes last, so the two sharing indexes never point at deleted values.
    initialsIndex_.Clear();
    nameIndex_.Clear();
    codeIndex_.Clear();
}

std::unique_ptr<CStockInfo> CMarketTable::FindAndTakeStock(const StockCode& code) {
    if (!stocks_) return nullptr;
    auto& list = *stocks_;
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& record) { return record->code == code; });
    if (found == list.end()) {
        const auto unused = std::find_if(list.rbegin(), list.rend(),
                                         [](const auto& record) { return record->code.marketType == 0; });
        if (unused == list.rend()) return nullptr;
        // base() of a reverse iterator lies one past the element it stands for, hence the step
        // back.
        found = std::prev(unused.base());
    }
    std::unique_ptr<CStockInfo> record = std::move(*found);
    // The emptied slot must go at once: the searches above dereference each element and would meet
    // a null pointer.
    list.erase(found);
    return record;
}

void CMarketTable::ReplaceStocks(std::vector<std::unique_ptr<CStockInfo>> records) {
    auto& list = StockList();
    // The leftovers are moved over before the list is overwritten, which would delete them. With 3
    // records given and 2 left, the count becomes 5.
    for (auto& left : list) records.push_back(std::move(left));
    list = std::move(records);
    stockCount_ = static_cast<int>(list.size());
}

BOOL CMarketTable::AddStockKeys(const CString& code, const CString& name, const CString& initials,
                                int position) {
    // The value passes through a signed 16-bit number: 40000 is kept as -25536, and the mask in
    // FindIndex turns it back into 40000. Position 65535 would read as kStockNotFound.
    auto value = std::make_unique<std::int32_t>(static_cast<SHORT>(position));
    CString key = code;
    // On a duplicate code the unique_ptr still owns the value and frees it; once the code index
    // has taken it, it is released. A name or initials that cannot be added loses nothing, as the
    // code index keeps the value.
    if (!codeIndex_.AddText(key.MakeLower(), value.get())) return TRUE;
    std::int32_t* shared = value.release();
    key = name;
    nameIndex_.AddText(key.MakeLower(), shared);
    key = initials;
    initialsIndex_.AddText(key.MakeLower(), shared);
    return TRUE;
}

WORD CMarketTable::FindIndex(LPCTSTR text, WORD, int flags) const {
    if (!stocks_ || marketType == kMarketFormerNames || text == nullptr || *text == '\0') {
        return kStockNotFound;
    }
    const CCodeMapIndex* index = nullptr;
    std::size_t width = 0;
    if (flags & kFindByCode) {
        index = &codeIndex_;
        width = StockCode::kCodeLength;
    }
    if (flags & kFindByName) {
        index = &nameIndex_;
        width = kNameKeyWidth;
    }
    if (flags & kFindByInitials) {
        index = &initialsIndex_;
        width = kInitialsKeyWidth;
    }
    if (index == nullptr) return kStockNotFound;

    // Each further try is made only when it changes the key.
    CString key(std::string_view(text, strnlen(text, width)));
    const std::int32_t* value = index->Find(key.MakeLower().str());
    if (value == nullptr && EndsInWhiteSpace(key.str())) value = index->Find(key.TrimRight().str());
    if (value == nullptr) {
        CString upper = key;
        if (upper.MakeUpper() != key) value = index->Find(upper.str());
    }
    return value ? static_cast<WORD>(*value & 0xFFFF) : kStockNotFound;
}

void CMarketTable::DescribeSingleSubMarket(WORD subMarketType, int count, std::string_view name) {
    // The other records keep their contents, but with a count of 1 GetClampedSubMarket no longer
    // reaches them.
    marketImage.header.subMarketCount = 1;
    SubMarketRecord& first = marketImage.subMarkets[0];
    first.subMarketType = subMarketType;
    first.stockCount = static_cast<std::int16_t>(count);
    first.firstIndex = 0;
    CopyFixedText(marketImage.subMarketNames[0], kSubMarketNameLength, name);
}

int CMarketTable::GetSubMarketCount() const {
    const int count = marketImage.header.subMarketCount;
    return count < 0 ? 0 : (count > kMaxSubMarkets ? kMaxSubMarkets : count);
}

const SubMarketRecord& CMarketTable::GetClampedSubMarket(WORD type) const {
    const int sub = SubMarketOf(type);
    // With 3 sub-markets described, 2 gives record 2 and 3 gives record 0; record 0 is also the
    // answer when none is described.
    return marketImage.subMarkets[sub < GetSubMarketCount() ? sub : 0];
}

std::unique_ptr<CStockInfo> CMarketTable::NewRecord() const {
    // The market type picks the class at creation only, so it must be set before the list grows;
    // existing records are not converted.
    if (marketType == kMarketBlockQuotes) return std::make_unique<CStockInfoEx>();
    return std::make_unique<CStockInfo>();
}

void CMarketTable::AppendRecords(std::size_t count) {
    auto& list = StockList();
    list.reserve(list.size() + count);
    for (std::size_t i = 0; i < count; ++i) list.push_back(NewRecord());
}

std::vector<std::unique_ptr<CStockInfo>>& CMarketTable::StockList() {
    // A call creates the list and so makes HasStockList true; read-only methods test stocks_
    // instead.
    if (!stocks_) stocks_.emplace();
    return *stocks_;
}
