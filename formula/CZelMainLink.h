#pragma once
// The chart library's way to the application's main data object, and its
// own fallback object whose stock lists come straight from the market
// tables and block files. The current stock, the notice asked of the
// server when a restricted market is wanted, and the kind bits of an
// information record belong here too. Main thread only.

#include "comm/PacketTypes.h"
#include "comm/StockCode.h"
#include "formula/CZelMainBase.h"
#include "formula/ViewParamBlock.h"

class CStockInfo;
struct DragDataRecord;

// List categories of a request (bits 8-11 of its second word).
inline constexpr std::uint32_t kStockListMarkets = 0x100;
inline constexpr std::uint32_t kStockListBlock = 0x200;
inline constexpr std::uint32_t kStockListUserBlock = 0x300;
inline constexpr std::uint32_t kStockListNone = 0x700;
// The notice value sent when a restricted market is asked for.
inline constexpr std::int32_t kRestrictedMarketNotice = 8;

class CZelMainLink : public CZelMainBase {
public:
    // Becomes the fallback object until it goes, when the newest link
    // still alive takes over.
    CZelMainLink();
    ~CZelMainLink() override;

    // Copies the current record of the main data object's active object
    // into the record (the comm services' fillCurrentStock); nothing
    // without one.
    static void CopyCurrentStock(CStockInfo* record, int reserved);

    CZelMainBase* GetActiveObject() override { return activeObject; }
    void SetActiveObject(CZelMainBase* object) override { activeObject = object; }
    const StockCode* GetLinkStock() override { return &currentCode; }
    // The stocks of a list of markets, of a Shanghai-Shenzhen combination,
    // of a block or of one sub-market, appended to list; count is how
    // many. Without a list, the sub-market's first record. A restricted
    // market sends the server one notice and gives nothing. A position of
    // -1 becomes the 1-based place of the request's stock among those
    // appended; a combination finds it on either exchange.
    CStockInfo* GetStocks(const ViewParamBlock* request, int& count, std::vector<CStockInfo*>* list,
                          int* position) override;

    StockCode currentCode;
    CZelMainBase* activeObject = nullptr;
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;

private:
    void CollectCombined(const std::vector<WORD>& markets, int& count, std::vector<CStockInfo*>& list);
    CStockInfo* CollectSubMarket(WORD marketType, int& count, std::vector<CStockInfo*>* list);
};

// The view's own main object when given; else what the main window of
// this thread answers to "ZEL_GET_ZELMAIN"; else the fallback object.
CZelMainBase* GetZelMain(CZelMainBase* viewMain = nullptr);
// The stock shown now, written by the child frame.
StockCode& CurrentStockCode();
// The record of the code, or of the current stock code when none is
// given (null while that is empty).
CStockInfo* FindStockOrCurrent(const StockCode* code, BOOL orCurrent);
// Asks the server for the notice of the code (market type 0x1000 alone
// when none is given).
void SendRestrictedNotice(const StockCode* code, std::int32_t noticeValue);
// Copies the record (null: clears) into the program's shared drag record.
void SetDragData(const DragDataRecord* record);
// The top four bits of the third word of an information record.
inline DWORD GetInfoKindBits(const DWORD* record) { return record ? record[2] & 0xF0000000u : 0; }
