/*
 * Moves or takes out single entries of the row list; only pointers shift, the stocks themselves
 * are neither copied nor deleted.
 */
#include "grid/ReportRowStocks.h"

bool ReportRowStocks::Move(int from, int to) {
    const int count = Count();
    if (from == to || from < 0 || to < 0 || from >= count || to >= count) return false;
    CStockInfo* moved = m_stocks[static_cast<std::size_t>(from)];
    m_stocks.erase(m_stocks.begin() + from);
    // The erase shifts later entries down by one, hence to - 1 for a downward move: in A B C D, 0
    // to 2 gives B A C D.
    m_stocks.insert(m_stocks.begin() + (to > from ? to - 1 : to), moved);
    return true;
}

bool ReportRowStocks::Remove(const CStockInfo* stock) {
    const auto found = std::find(m_stocks.begin(), m_stocks.end(), stock);
    if (found == m_stocks.end()) return false;
    m_stocks.erase(found);
    return true;
}
