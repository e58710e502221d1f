#pragma once
// A flat table of 32-bit slots that maps a stock code or a text to a
// value (a stock position) in constant time. Nothing is chained: a key
// whose slot is taken is not stored, and looking it up finds the value of
// the key that took the slot first.

#include <cstdint>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct StockCode;
class CStockInfo;

class CCodeHashIndex {
public:
    static constexpr std::int32_t kEmptySlot = -1;
    // Codes hash modulo this; a smaller table never holds codes whose slot
    // falls beyond it.
    static constexpr std::uint32_t kCodeHashModulus = 999999;

    CCodeHashIndex() = default;
    CCodeHashIndex(const CCodeHashIndex&) = delete;
    CCodeHashIndex& operator=(const CCodeHashIndex&) = delete;
    virtual ~CCodeHashIndex() = default;

    // Starts from an empty table; FALSE for a count below 1. When the
    // table cannot be allocated the index stays empty and still answers TRUE.
    virtual BOOL Create(int slotCount);
    // Stores *value into an empty slot in range.
    virtual BOOL SetAt(int slot, const std::int32_t* value);
    virtual BOOL AddText(const CString& key, const std::int32_t* value);
    virtual BOOL AddText(LPCTSTR key, const std::int32_t* value);
    virtual BOOL AddStock(const CStockInfo* stock, const std::int32_t* value);
    virtual BOOL AddCode(const StockCode* code, const std::int32_t* value);
    virtual void Clear();
    // The slot when it is in range and not empty, else null.
    virtual std::int32_t* GetAt(int slot);
    virtual std::int32_t* FindText(LPCTSTR text);
    virtual std::int32_t* FindText(const CString& text);
    virtual std::int32_t* FindCode(const StockCode* code);
    virtual std::int32_t* FindByStock(const CStockInfo* stock);

    int GetSlotCount() const { return slotCount_; }

    // The slot numbers of the two hashes (signed bytes, 33 as multiplier,
    // 32-bit wrap-around).
    static std::uint32_t CodeSlot(const StockCode& code);
    std::uint32_t TextSlot(LPCTSTR text) const;

private:
    // Slot numbers beyond the table or empty tables give null.
    std::int32_t* SlotAt(std::uint32_t slot);
    BOOL StoreAt(std::uint32_t slot, const std::int32_t* value);

    std::vector<std::int32_t> slots_;
    int slotCount_ = 0;
};
