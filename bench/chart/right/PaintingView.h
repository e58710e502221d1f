#pragma once
// The view of the right-hand table benchmarks: it paints an object's
// update rectangle at once on its recording DC and scrolls by a blit, as
// a window's view repaints and scrolls.

#include <memory>

#include "chart/core/CKxDrawObj.h"
#include "chart/core/CKxView.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/RecordingDC.h"

namespace rightbench {

class PaintingView : public CKxView {
public:
    int RepaintObject(CKxBase* object) override {
        if (auto* drawable = dynamic_cast<CKxDrawObj*>(object)) drawable->Draw(dc.get(), object->GetUpdateRect());
        return 1;
    }
    int ScrollObject(CKxBase*, const RECT& area, int dy) override {
        const CRect r(area);
        return dc->BitBlt(r.left, r.top, r.Width(), r.Height() + dy, dc.get(), r.left, r.top - dy, SRCCOPY);
    }
    // A fresh DC for a run.
    void NewDC() { dc = std::make_unique<plat::RecordingDC>(300, 800); }

    std::unique_ptr<plat::RecordingDC> dc = std::make_unique<plat::RecordingDC>(300, 800);
};

}  // namespace rightbench
