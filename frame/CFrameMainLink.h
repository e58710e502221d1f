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
    // The stock after (before) the code in its sub-market's table,
    // wrapping round and skipping records without a code; null when there
    // is no other.
    CStockInfo* NextStock(const StockCode* code) const;
    CStockInfo* PreviousStock(const StockCode* code) const;
    // As a form request of the frame to the information site
    // (InfoCommandApi.h).
    void ZelInfoCommand(const BYTE* packet, int length) override;
    // The frame's link command (LinkCommandApi.h).
    int OnChartCommand(UINT id, const void* data) override;

private:
    CKxChildFrame& frame_;
};
