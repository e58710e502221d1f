/*
 * Guards one process-wide map of hits with a mutex that each of the three functions takes before
 * touching it. The map is made by the first registration, and a lookup gives the same answer for a
 * missing map as for a missing code.
 */
#include "formula/SelectionHitMap.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

struct StockHitMap {
    std::mutex lock;
    std::unique_ptr<std::map<std::string, SelectionHitList>> hits;
};

StockHitMap& TheStockHitMap() {
    static StockHitMap map;
    return map;
}

}  // namespace

void RegisterStockHits(const CString& code, SelectionHitList hits) {
    StockHitMap& map = TheStockHitMap();
    const std::lock_guard guard(map.lock);
    if (map.hits == nullptr) map.hits = std::make_unique<std::map<std::string, SelectionHitList>>();
    // Leaves an existing entry as it is, so the first registration of a code wins until the map is
    // cleared.
    map.hits->try_emplace(code.str(), std::move(hits));
}

std::optional<SelectionHitList> FindStockHits(const CString& code) {
    StockHitMap& map = TheStockHitMap();
    const std::lock_guard guard(map.lock);
    if (map.hits == nullptr) return std::nullopt;
    const auto found = map.hits->find(code.str());
    if (found == map.hits->end()) return std::nullopt;
    // The copy is made while the lock is still held.
    return found->second;
}

void ClearStockHits(bool deleteMap) {
    StockHitMap& map = TheStockHitMap();
    const std::lock_guard guard(map.lock);
    if (deleteMap) {
        map.hits.reset();
    } else if (map.hits != nullptr) {
        map.hits->clear();
    }
}
