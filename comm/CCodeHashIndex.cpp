/*
 * Stock positions are kept in one flat vector and reached by hashing a code or a text to a slot
 * number. The Add methods and SetAt end in StoreAt, the lookups in SlotAt, and these two check
 * range and occupancy. Texts hash modulo the slot count and codes modulo a fixed number, so a key
 * must be looked up the same way it was added. Create has to come before any store.
 */
#include "comm/CCodeHashIndex.h"

#include <new>

#include "comm/CStockInfo.h"

namespace {

std::uint32_t CodeHashStep(std::uint32_t hash, char c) {
    // The cast through signed char gives bytes above 127 the same hash whatever the platform's
    // plain char is. "60" gives 54, then 54 * 33 + 48 = 1830.
    return hash * 33u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
}

}  // namespace

BOOL CCodeHashIndex::Create(int slotCount) {
    Clear();
    if (slotCount < 1) return FALSE;
    slotCount_ = slotCount;
    try {
        slots_.assign(static_cast<std::size_t>(slotCount), kEmptySlot);
    } catch (const std::bad_alloc&) {
        slots_.clear();
    }
    return TRUE;
}

BOOL CCodeHashIndex::SetAt(int slot, const std::int32_t* value) {
    if (slot < 0) return FALSE;
    return StoreAt(static_cast<std::uint32_t>(slot), value);
}

BOOL CCodeHashIndex::AddText(const CString& key, const std::int32_t* value) {
    return AddText(key.GetString(), value);
}

BOOL CCodeHashIndex::AddText(LPCTSTR key, const std::int32_t* value) {
    // Also keeps TextSlot from dividing by zero, since the slot count is 0 until Create and after
    // Clear.
    if (key == nullptr || slots_.empty()) return FALSE;
    return StoreAt(TextSlot(key), value);
}

BOOL CCodeHashIndex::AddStock(const CStockInfo* stock, const std::int32_t* value) {
    return stock ? AddCode(&stock->code, value) : FALSE;
}

BOOL CCodeHashIndex::AddCode(const StockCode* code, const std::int32_t* value) {
    return code ? StoreAt(CodeSlot(*code), value) : FALSE;
}

void CCodeHashIndex::Clear() {
    slots_.clear();
    // Clearing alone would keep the vector's capacity.
    slots_.shrink_to_fit();
    slotCount_ = 0;
}

std::int32_t* CCodeHashIndex::GetAt(int slot) {
    return slot < 0 ? nullptr : SlotAt(static_cast<std::uint32_t>(slot));
}

std::int32_t* CCodeHashIndex::FindText(LPCTSTR text) {
    if (text == nullptr || slots_.empty()) return nullptr;
    return SlotAt(TextSlot(text));
}

std::int32_t* CCodeHashIndex::FindText(const CString& text) { return FindText(text.GetString()); }

std::int32_t* CCodeHashIndex::FindCode(const StockCode* code) {
    return code ? SlotAt(CodeSlot(*code)) : nullptr;
}

std::int32_t* CCodeHashIndex::FindByStock(const CStockInfo* stock) {
    return stock ? FindCode(&stock->code) : nullptr;
}

std::uint32_t CCodeHashIndex::CodeSlot(const StockCode& code) {
    std::uint32_t hash = CodeHashStep(0, code.code[0]);
    // Runs over the full code length without stopping at a zero byte, which still multiplies the
    // hash by 33; TextSlot stops at the terminator.
    for (int i = 1; i < StockCode::kCodeLength; ++i) hash = CodeHashStep(hash, code.code[i]);
    return hash % kCodeHashModulus;
}

std::uint32_t CCodeHashIndex::TextSlot(LPCTSTR text) const {
    std::uint32_t hash = 0;
    for (; *text != '\0'; ++text) hash = CodeHashStep(hash, *text);
    return hash % static_cast<std::uint32_t>(slotCount_);
}

std::int32_t* CCodeHashIndex::SlotAt(std::uint32_t slot) {
    if (slot >= slots_.size() || slots_[slot] == kEmptySlot) return nullptr;
    // This is the slot itself: writing through it changes the table, and Create or Clear
    // invalidates it.
    return &slots_[slot];
}

BOOL CCodeHashIndex::StoreAt(std::uint32_t slot, const std::int32_t* value) {
    if (value == nullptr || slot >= slots_.size() || slots_[slot] != kEmptySlot) return FALSE;
    slots_[slot] = *value;
    return TRUE;
}
