/*
 * Heap-allocated positions are indexed by text, with stock codes reduced to their text first. The
 * Add methods meet in the private Add and the lookups in Find, both of which need the map that
 * Create makes. Whether values are deleted depends on the sharing flag at the time of removal or
 * clearing, so it must be set before either.
 */
#include "comm/CCodeMapIndex.h"

#include "comm/CStockInfo.h"

// The map holds plain pointers, so its own destruction would not free the values.
CCodeMapIndex::~CCodeMapIndex() { Clear(); }

BOOL CCodeMapIndex::Create(int hashSize) {
    Clear();
    map_ = std::make_unique<Map>();
    // A count of zero or less only skips the reservation; the map still grows as needed.
    if (hashSize > 0) map_->reserve(static_cast<std::size_t>(hashSize));
    return TRUE;
}

BOOL CCodeMapIndex::AddText(const CString& key, std::int32_t* value) { return Add(key.str(), value); }

BOOL CCodeMapIndex::AddText(LPCTSTR key, std::int32_t* value) {
    return key ? Add(key, value) : FALSE;
}

BOOL CCodeMapIndex::AddStock(const CStockInfo* stock, std::int32_t* value) {
    return stock ? AddCode(&stock->code, value) : FALSE;
}

BOOL CCodeMapIndex::AddCode(const StockCode* code, std::int32_t* value) {
    return code ? Add(code->CodeView(), value) : FALSE;
}

BOOL CCodeMapIndex::Remove(const CString& key) {
    if (!map_) return FALSE;
    const auto found = map_->find(key.str());
    if (found == map_->end()) return FALSE;
    // Deleted before the erase, which invalidates the iterator.
    if (!sharedValues_) delete found->second;
    map_->erase(found);
    return TRUE;
}

void CCodeMapIndex::Clear() {
    if (map_ && !sharedValues_) {
        for (auto& entry : *map_) delete entry.second;
    }
    map_.reset();
}

std::int32_t* CCodeMapIndex::FindText(LPCTSTR text) const { return text ? Find(text) : nullptr; }

std::int32_t* CCodeMapIndex::FindText(const CString& text) const { return Find(text.str()); }

std::int32_t* CCodeMapIndex::FindCode(const StockCode* code) const {
    return code ? Find(code->CodeView()) : nullptr;
}

std::int32_t* CCodeMapIndex::FindByStock(const CStockInfo* stock) const {
    return stock ? FindCode(&stock->code) : nullptr;
}

std::int32_t* CCodeMapIndex::Find(std::string_view key) const {
    if (!map_) return nullptr;
    const auto found = map_->find(key);
    return found == map_->end() ? nullptr : found->second;
}

BOOL CCodeMapIndex::Add(std::string_view key, std::int32_t* value) {
    if (!map_) return FALSE;
    // On FALSE the index has not taken the value, which stays with the caller.
    return map_->try_emplace(std::string(key), value).second ? TRUE : FALSE;
}
