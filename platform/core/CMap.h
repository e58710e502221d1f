#pragma once
// The framework's hash map. Walks (GetStartPosition/GetNextAssoc) go in
// insertion order; the hash table size is kept for callers that ask for it
// but does not change the order.

#include "platform/core/CObject.h"
#include "platform/core/OrderedMap.h"

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    explicit CMap(INT_PTR blockSize = 10) { (void)blockSize; }
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_map.Size()); }
    INT_PTR GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_map.Empty(); }

    BOOL Lookup(ARG_KEY key, VALUE& value) const {
        const VALUE* found = m_map.Find(KEY(key));
        if (found == nullptr) return FALSE;
        value = *found;
        return TRUE;
    }
    VALUE& operator[](ARG_KEY key) { return m_map.FindOrAdd(KEY(key)); }
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    BOOL RemoveKey(ARG_KEY key) { return m_map.Remove(KEY(key)); }
    void RemoveAll() { m_map.Clear(); }

    POSITION GetStartPosition() const { return Map::ToPosition(m_map.First()); }
    // Gives the entry at pos and moves pos to the next one (null at the end).
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
        auto* node = Map::FromPosition(pos);
        key = node->key;
        value = node->value;
        pos = Map::ToPosition(node->next);
    }

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    void InitHashTable(UINT hashSize, BOOL allocNow = TRUE) {
        (void)allocNow;
        m_nHashTableSize = hashSize;
    }

private:
    using Map = plat::OrderedMap<KEY, VALUE>;
    Map m_map;
    UINT m_nHashTableSize = 17;
};
