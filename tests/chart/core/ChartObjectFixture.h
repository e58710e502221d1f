#pragma once
// A view object for chart-object tests: its window is whatever the test
// gives, it scales logical units to pixels by a factor, and it records
// every repaint request with the update rectangle the object had then.

#include <string>
#include <vector>

#include "chart/core/CKxBase.h"
#include "chart/core/CKxView.h"
#include "platform/base/CRect.h"
#include "platform/net/CommEvent.h"

namespace charttest {

// The report of a whole answer as a connection's owner gets it; the
// packet must outlive it.
inline CommEvent CompleteAnswer(const std::string& packet) {
    CommEvent event;
    event.eventCode = CommEvent::kAnswerData;
    event.state = CommEvent::kComplete;
    event.totalLength = static_cast<LONG>(packet.size());
    event.receivedLength = event.totalLength;
    event.packet = reinterpret_cast<const BYTE*>(packet.data());
    return event;
}

struct Repaint {
    CKxBase* object;
    CRect update;
};

class RecordingView : public CKxView {
public:
    explicit RecordingView(HWND window = HWND(), int scale = 1) : window_(window), scale_(scale) {}

    void LPtoDP(POINT* point) override { point->x *= scale_, point->y *= scale_; }
    void LPtoDP(RECT* rect) override {
        *rect = CRect(rect->left * scale_, rect->top * scale_, rect->right * scale_, rect->bottom * scale_);
    }
    void DPtoLP(RECT* rect) override {
        *rect = CRect(rect->left / scale_, rect->top / scale_, rect->right / scale_, rect->bottom / scale_);
    }
    void DPtoLP(POINT* point) override { point->x /= scale_, point->y /= scale_; }
    // None stands for the whole view.
    int RepaintObject(CKxBase* object) override {
        repaints.push_back({object, object != nullptr ? object->GetUpdateRect() : CRect()});
        return 1;
    }
    CDocument* GetDocument() override { return document; }
    CKxBase* GetRightPanelObject(UINT command) override { return command == 40008 ? costPanel : nullptr; }
    HWND GetSafeHwnd() override { return window_; }

    std::vector<CRect> UpdatesOf(const CKxBase* object) const {
        std::vector<CRect> updates;
        for (const Repaint& repaint : repaints) {
            if (repaint.object == object) updates.push_back(repaint.update);
        }
        return updates;
    }

    std::vector<Repaint> repaints;
    CDocument* document = nullptr;
    // The right-hand pane's cost figure.
    CKxBase* costPanel = nullptr;

private:
    HWND window_;
    int scale_;
};

}  // namespace charttest
