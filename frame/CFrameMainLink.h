#pragma once
// The page frame's main data object: the chart library's link object,
// whose main-data operations the frame answers.

#include "formula/CZelMainLink.h"

class CKxChildFrame;

class CFrameMainLink : public CZelMainLink {
public:
    explicit CFrameMainLink(CKxChildFrame& frame) : frame_(frame) {}

    CKxChildFrame& Frame() const { return frame_; }

    // The frame's answer (CKxChildFrame::IsOfflineAnswer).
    BOOL IsOfflineAnswer(const CommEvent* event) override;
    // Outside a page file's opening, the active page view asks for its
    // page's data again (RequestPageAgain).
    void OnAfterLoad() override;
    // As a form request of the frame to the information site
    // (InfoCommandApi.h).
    void ZelInfoCommand(const BYTE* packet, int length) override;
    // The frame's link command (LinkCommandApi.h).
    int OnChartCommand(UINT id, const void* data) override;

private:
    CKxChildFrame& frame_;
};
