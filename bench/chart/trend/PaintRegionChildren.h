#pragma once
// Draws a region's visible figures and splitter bars into the DC, as the
// view draws them.

#include "chart/core/CKxBase.h"
#include "chart/core/CKxDrawObj.h"

namespace trendbench {

inline void PaintRegionChildren(const CKxBase& region, CDC* dc, const RECT& all) {
    for (CKxBase* child : region.m_arrChildren) {
        auto* drawable = dynamic_cast<CKxDrawObj*>(child);
        if (drawable != nullptr && drawable->IsVisible()) drawable->Draw(dc, all);
    }
}

}  // namespace trendbench
