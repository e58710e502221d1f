/*
 * Serves stock lists from the market tables and block files, and settles which main data object a
 * caller gets. GetStocks reads the category bits of the request and either reads a block file,
 * walks a list of markets, splits a combination, or goes straight to CollectSubMarket. Lists and
 * combinations call GetStocks again for one market at a time, so each market passes the
 * restriction check by itself. The link objects share one registry, filled by the constructor and
 * emptied by the destructor, and GetZelMain falls back on its last entry. The remaining functions
 * look up the current stock, send the notice packet and fill the shared drag record.
 */
#include "formula/CZelMainLink.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "comm/BlockFileReaders.h"
#include "comm/CommDataManager.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketWriter.h"
#include "comm/RequestRoute.h"
#include "comm/StockLookup.h"
#include "comm/StockVisibility.h"
#include "formula/DragDataRecord.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CWnd.h"

namespace {

constexpr std::uint32_t kCategoryMask = 0xF00;
// Bounds the walk over the request's words when no zero or negative word ends the list earlier.
constexpr int kMaxListedMarkets = 12;
constexpr WORD kNoMarket = 0xFFFF;
constexpr WORD kCombinedBit = 0x40;

// The live link objects, the newest last: the newest is the fallback, and
// when it goes the one made before it takes over again.
std::vector<CZelMainLink*>& LiveMainLinks() {
    // Being local to the function, the registry is built on first use, so a link constructed
    // during static initialization already finds it.
    static std::vector<CZelMainLink*> links;
    return links;
}

CZelMainBase* FallbackMain() { return LiveMainLinks().empty() ? nullptr : LiveMainLinks().back(); }

// Read as signed, a word of 0x8000 or more turns negative (0xFFFF gives -1), so the callers' "> 0"
// test ends the list there just as it does at zero.
SHORT ListedMarket(const ViewParamBlock& request, int index) { return static_cast<SHORT>(request.words[index]); }

ViewParamBlock MarketRequest(WORD marketType, std::uint32_t category) {
    ViewParamBlock request;
    request.Clear();
    request.stockCode.marketType = marketType;
    request.secondWord = category;
    return request;
}

// The markets a Shanghai-Shenzhen combination collects, in order.
std::vector<WORD> CombinedMarkets(WORD marketType) {
    // Only the low four bits survive, which also drops the combined bit. 0x1142 gives 0x1102 and
    // 0x1202; 0x1141 gives 0x1101 and 0x1201, and then 0x1206 as well, because without the
    // combined bit it is 0x1101.
    const WORD low = marketType & 0xF;
    std::vector<WORD> markets{static_cast<WORD>(low | 0x1100), static_cast<WORD>(low | 0x1200)};
    if ((marketType & ~kCombinedBit) == 0x1101) markets.push_back(0x1206);
    return markets;
}

// The 1-based place among the records from first on of the first whose
// code is one of codes, when asked with -1.
void FindPosition(int* position, const std::vector<CStockInfo*>* list, std::size_t first,
                  const std::vector<StockCode>& codes) {
    if (position == nullptr || *position != -1 || list == nullptr) return;
    // Records the caller's list already held are not counted: with first = 5, a match at index 7
    // gives position 3. Without a match the position stays -1.
    for (std::size_t i = first; i < list->size(); ++i) {
        const CStockInfo* stock = (*list)[i];
        if (stock == nullptr) continue;
        if (std::ranges::any_of(codes, [stock](const StockCode& code) { return IsSameStockCode(stock->code, code); })) {
            *position = static_cast<int>(i - first + 1);
            return;
        }
    }
}

// The combined type no record carries: the asked code is looked for on
// each market the combination collects.
std::vector<StockCode> CodesOnMarkets(const StockCode& asked, const std::vector<WORD>& markets) {
    std::vector<StockCode> codes(markets.size(), asked);
    for (std::size_t i = 0; i < markets.size(); ++i) codes[i].marketType = markets[i];
    return codes;
}

}  // namespace

CZelMainLink::CZelMainLink() {
    self = this;
    LiveMainLinks().push_back(this);
}

CZelMainLink::~CZelMainLink() {
    self = nullptr;
    std::vector<CZelMainLink*>& links = LiveMainLinks();
    // Removed by value and not popped from the end, since links may go in any order; when an older
    // one goes, the newest stays the fallback.
    links.erase(std::remove(links.begin(), links.end(), this), links.end());
}

void CZelMainLink::CopyCurrentStock(CStockInfo* record, int) {
    CZelMainBase* main = GetZelMain();
    CZelMainBase* active = main ? main->GetActiveObject() : nullptr;
    const CStockInfo* current = active ? active->GetCurrentStockRecord() : nullptr;
    // Only the code, the two names and the two values below are copied; the other fields of the
    // record keep what they held.
    if (record == nullptr || current == nullptr) return;
    record->code = current->code;
    std::memcpy(record->name, current->name, sizeof record->name);
    std::memcpy(record->initials, current->initials, sizeof record->initials);
    record->referencePrice = current->referencePrice;
    record->extraValue = current->extraValue;
}

CStockInfo* CZelMainLink::GetStocks(const ViewParamBlock* request, int& count, std::vector<CStockInfo*>* list,
                                    int* position) {
    // Cleared before the first return, so a null request or a restricted market leaves the count
    // at 0.
    count = 0;
    if (request == nullptr) return nullptr;
    const WORD marketType = request->stockCode.marketType;
    // Nested requests come through here too: a restricted market inside a list or combination
    // sends its own notice and adds nothing, while the others are still collected.
    if (LookupMarketSetting(marketType)) {
        SendRestrictedNotice(&request->stockCode, kRestrictedMarketNotice);
        return nullptr;
    }
    const std::size_t first = list ? list->size() : 0;
    CStockInfo* found = nullptr;
    switch (request->secondWord & kCategoryMask) {
        case kStockListMarkets:
            // A list of markets needs an output list. Without one the words are ignored and the
            // request's own market type decides below.
            if (ListedMarket(*request, 0) > 0 && list != nullptr) {
                for (int i = 0; i < kMaxListedMarkets && ListedMarket(*request, i) > 0; ++i) {
                    // Category 0 leads the nested call to the default branch, so each listed type
                    // is taken as one sub-market and a combined type is not split here.
                    const ViewParamBlock market = MarketRequest(static_cast<WORD>(ListedMarket(*request, i)), 0);
                    GetStocks(&market, count, list, nullptr);
                    // The nested call sets count back to 0 and may leave it there, so it is taken
                    // from the list again. With 10 records held before, and markets adding 3 and
                    // 0, it ends at 13.
                    count = static_cast<int>(list->size());
                }
            } else if ((marketType & 0xF000) == 0x1000 && (marketType & kCombinedBit) != 0) {
                // A combination has no single first record to answer with, so without a list it
                // gives null and a count of 0.
                if (list == nullptr) return nullptr;
                const std::vector<WORD> markets = CombinedMarkets(marketType);
                CollectCombined(markets, count, *list);
                FindPosition(position, list, first, CodesOnMarkets(request->stockCode, markets));
                return nullptr;
            } else {
                found = CollectSubMarket(marketType, count, list);
            }
            break;
        case kStockListBlock:
        case kStockListUserBlock:
            if (list == nullptr) return nullptr;
            // The position is not filled for blocks; a caller's -1 comes back unchanged.
            count = ReadBlockFile(list, request->GetText(), FALSE, nullptr, nullptr);
            return nullptr;
        case kStockListNone: return nullptr;
        default: found = CollectSubMarket(marketType, count, list); break;
    }
    FindPosition(position, list, first, {request->stockCode});
    return found;
}

void CZelMainLink::CollectCombined(const std::vector<WORD>& markets, int& count, std::vector<CStockInfo*>& list) {
    for (WORD market : markets) {
        // The types made by CombinedMarkets lack the combined bit, so the nested call cannot split
        // them again and the recursion ends.
        const ViewParamBlock request = MarketRequest(market, kStockListMarkets);
        int added = 0;
        GetStocks(&request, added, &list, nullptr);
    }
    // The per-market counts are dropped; the total includes whatever the list held before the
    // call.
    count = static_cast<int>(list.size());
}

CStockInfo* CZelMainLink::CollectSubMarket(WORD marketType, int& count, std::vector<CStockInfo*>* list) {
    if (marketType == kNoMarket) return nullptr;
    // Held until the return, so that the table, the count and the first index all belong to the
    // same state of the market tables.
    const MarketTableLock lock = LockMarketTables();
    // A table covers a whole market, and the low four bits only choose the sub-market within it:
    // 0x1206 is looked up in the table of 0x1200.
    const CMarketTable* table = FindMarketTable(static_cast<WORD>(marketType & 0xFFF0));
    if (table == nullptr || !table->HasStockList()) return nullptr;
    count = GetSubMarketStockCount(marketType);
    const int start = GetSubMarketFirstIndex(marketType);
    if (start < 0) return nullptr;
    // The count still tells how many stocks the sub-market has, though only its first record is
    // returned.
    if (list == nullptr) return table->GetStock(start);
    for (int position = start; position < start + count; ++position) {
        // A position without a record is skipped, so fewer than count records may be added; the
        // count is therefore taken anew below.
        if (CStockInfo* stock = table->GetStock(position)) list->push_back(stock);
    }
    // A list that held records before gives its whole size.
    count = static_cast<int>(list->size());
    return nullptr;
}

CZelMainBase* GetZelMain(CZelMainBase* viewMain) {
    if (viewMain != nullptr) return viewMain;
    if (CWnd* main = AfxGetMainWnd()) {
        const LRESULT answer = main->SendMessage(g_msgGetZelMain, 0, 0);
        // The cast adjusts nothing, so the answering window must convert its object to
        // CZelMainBase* before turning it into the result.
        if (answer != 0) return reinterpret_cast<CZelMainBase*>(answer);
    }
    return FallbackMain();
}

StockCode& CurrentStockCode() {
    static StockCode code;
    return code;
}

CStockInfo* FindStockOrCurrent(const StockCode* code, BOOL orCurrent) {
    if (code != nullptr) return FindStockByCode(code, orCurrent);
    const StockCode& current = CurrentStockCode();
    if (current.CodeView().empty()) return nullptr;
    return FindStockByCode(&current, orCurrent);
}

void SendRestrictedNotice(const StockCode* code, std::int32_t noticeValue) {
    static BYTE sequence = 0;
    // Raised before use, so the first notice carries 1; as a byte it runs from 255 back to 0.
    ++sequence;
    StockCode asked;
    if (code != nullptr) {
        asked = *code;
    } else {
        asked.marketType = 0x1000;
    }
    RequestHeader header;
    header.type = kPacketNoticeRequest;
    header.requestIndex = sequence;
    header.code = asked;
    header.count = noticerequestlayout::kRequestUnits;
    PacketWriter out(header);
    out.Put(noticerequestlayout::kValueAt, noticeValue);
    out.PadTo(noticerequestlayout::kRequestSize);
    const std::string& packet = out.Data();
    RouteRequestPacket(GetCommDataManager(), packet.data(), static_cast<int>(packet.size()));
}

void SetDragData(const DragDataRecord* record) { GetSharedDragData().CopyFrom(record); }
