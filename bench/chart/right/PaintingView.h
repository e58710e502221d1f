#pragma once
// The view of the right-hand table benchmarks: it paints an object's
// update rectangle at once and scrolls by a blit, as a window's view
// repaints and scrolls; on a recording DC, or into the bitmap of a memory
// DC as a window's view paints into its buffer; for the page's own work
// apart from drawing, not at all; or, for drawing apart from its pixels,
// on a DC that measures its texts and draws nothing.

#include <memory>
#include <vector>

#include "chart/core/CKxDrawObj.h"
#include "chart/core/CKxView.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/MeasuringDC.h"
#include "platform/gdi/RecordingDC.h"

namespace rightbench {

class PaintingView : public CKxView {
public:
    enum class Target { kRecording, kBuffer, kNone, kMeasuring };

    explicit PaintingView(Target target = Target::kRecording) : target_(target) { NewDC(); }

    int RepaintObject(CKxBase* object) override {
        if (target_ == Target::kNone) return 1;
        if (auto* drawable = dynamic_cast<CKxDrawObj*>(object)) drawable->Draw(dc.get(), object->GetUpdateRect());
        return 1;
    }
    int ScrollObject(CKxBase*, const RECT& area, int dy) override {
        if (target_ == Target::kNone || target_ == Target::kMeasuring) return 1;
        const CRect r(area);
        return dc->BitBlt(r.left, r.top, r.Width(), r.Height() + dy, dc.get(), r.left, r.top - dy, SRCCOPY);
    }
    // A fresh DC for a run.
    void NewDC() {
        if (target_ == Target::kMeasuring) {
            dc = std::make_unique<plat::MeasuringDC>(kWidth, kHeight);
            return;
        }
        if (target_ != Target::kBuffer) {
            dc = std::make_unique<plat::RecordingDC>(kWidth, kHeight);
            return;
        }
        dc = std::make_unique<CDC>();
        bitmap_ = std::make_unique<CBitmap>();
        dc->CreateCompatibleDC(nullptr);
        bitmap_->CreateCompatibleBitmap(dc.get(), kWidth, kHeight);
        dc->SelectObject(bitmap_.get());
    }

    // What the recording DC caught since NewDC; nothing on other targets.
    std::vector<plat::DrawRecord> Drawn() const {
        const auto* recording = dynamic_cast<const plat::RecordingDC*>(dc.get());
        return recording != nullptr ? recording->Records() : std::vector<plat::DrawRecord>{};
    }

    static constexpr int kWidth = 300;
    static constexpr int kHeight = 800;
    std::unique_ptr<CDC> dc;

private:
    Target target_;
    std::unique_ptr<CBitmap> bitmap_;
};

}  // namespace rightbench
