#pragma once
// The bars a K-line figure is given: the vector they live in (a data
// block's working bars, an intraday region's bar records) and how many of
// them hold data. The owner of the vector may resize it at any time; a
// figure keeps the view, never a pointer into the vector, and reads the
// bars only while the vector holds them.

#include "disk/files/KLineRecord.h"

class KLineBarView {
public:
    KLineBarView() = default;
    KLineBarView(const KLineArray* bars, int count) : m_pBars(bars), m_nCount(count) {}

    int Count() const { return m_nCount; }
    // The first count bars, or null when the vector holds fewer or none.
    const KLineRecord* First(int count) const {
        if (m_pBars == nullptr || m_pBars->empty() || static_cast<int>(m_pBars->size()) < count) return nullptr;
        return m_pBars->data();
    }
    // The bars of the count; null as First.
    const KLineRecord* Held() const { return First(m_nCount); }

private:
    const KLineArray* m_pBars = nullptr;
    int m_nCount = 0;
};
