#pragma once
// A text-keyed index of stock positions: the first value stored under a
// key stays. The values are heap-allocated positions; an index that owns
// them deletes them when it is cleared or an entry removed, one marked as
// sharing them (because another index owns the same values) never does.
// The map exists from Create to Clear; without it nothing is stored or
// found.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct StockCode;
class CStockInfo;

class CCodeMapIndex {
public:
    CCodeMapIndex() = default;
    CCodeMapIndex(const CCodeMapIndex&) = delete;
    CCodeMapIndex& operator=(const CCodeMapIndex&) = delete;
    virtual ~CCodeMapIndex();

    // Empties the index and sizes a fresh map for about hashSize keys.
    virtual BOOL Create(int hashSize);
    // FALSE when there is no map or the key is present (left unchanged).
    virtual BOOL AddText(const CString& key, std::int32_t* value);
    virtual BOOL AddText(LPCTSTR key, std::int32_t* value);
    virtual BOOL AddStock(const CStockInfo* stock, std::int32_t* value);
    virtual BOOL AddCode(const StockCode* code, std::int32_t* value);
    virtual BOOL Remove(const CString& key);
    virtual void Clear();
    virtual std::int32_t* FindText(LPCTSTR text) const;
    virtual std::int32_t* FindText(const CString& text) const;
    virtual std::int32_t* FindCode(const StockCode* code) const;
    virtual std::int32_t* FindByStock(const CStockInfo* stock) const;

    // The lookup behind FindText, for keys that are not terminated.
    std::int32_t* Find(std::string_view key) const;
    void SetSharedValues(bool shared) { sharedValues_ = shared; }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };
    using Map = std::unordered_map<std::string, std::int32_t*, KeyHash, std::equal_to<>>;

    BOOL Add(std::string_view key, std::int32_t* value);

    std::unique_ptr<Map> map_;
    bool sharedValues_ = false;
};
