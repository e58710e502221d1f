#pragma once
// The window `--snapshot FILE --window rtables` draws: the right-hand
// quote tables of a sample-market share and of the Shanghai composite,
// filled by the offline provider's answers to the tables' own requests:
// the name line, the stock table and its tick list on the left, the
// index's name line, table and list of sibling indices on the right.

#include <memory>
#include <vector>

#include "chart/right/RightPanelData.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CDrawRTable;
class CKxView;
class CZelMainLink;
class OfflineProviderTarget;

class SnapshotRightTables {
public:
    SnapshotRightTables();
    ~SnapshotRightTables();
    SnapshotRightTables(const SnapshotRightTables&) = delete;
    SnapshotRightTables& operator=(const SnapshotRightTables&) = delete;

    // The window; null when it could not be made.
    HWND Window() const { return window_; }

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    void Ask(CDrawRTable& table, BYTE requestIndex);
    // The tick request the panel sends for the share's list.
    void AskTicks(CDrawRTable& list, BYTE requestIndex);

    // The main data object the tables' view reaches (stock lists, orders).
    std::unique_ptr<CZelMainLink> main_;
    HWND window_{};
    std::unique_ptr<CKxView> view_;
    // What the share's and the index's quote tables draw.
    RightPanelData shareData_;
    RightPanelData indexData_;
    std::vector<std::unique_ptr<CDrawRTable>> tables_;
    std::unique_ptr<OfflineProviderTarget> provider_;
};
