#pragma once
// A frame's dialog bars by bar id (4096 right-hand bar, 4097 information
// split bar, 4098 main bar, 4099 and 4100 status bars, 4102 page-tab
// bar). A bar leaves its table when its window is destroyed, by whatever
// path, so the table never holds a bar that has deleted itself; bars
// still in a table when it goes forget it.
//
// The docking bars of the toolkit (4101 the left information bar, 4103
// the order bar) are kept apart by window: an entry whose window went is
// dropped when it is looked up.

#include <map>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CControlBar;
class CDlgToolBarBase;

class FrameBarTable {
public:
    FrameBarTable() = default;
    FrameBarTable(const FrameBarTable&) = delete;
    FrameBarTable& operator=(const FrameBarTable&) = delete;
    ~FrameBarTable();

    // The bar under the id, or null.
    CDlgToolBarBase* Find(UINT id) const;
    // Stores the bar under the id in place of any other.
    void Add(UINT id, CDlgToolBarBase* bar);
    // Takes the id out of the table.
    void Remove(UINT id);
    // Takes the bar out wherever it is (its window is going).
    void Forget(const CDlgToolBarBase* bar);
    // The ids in ascending order.
    std::vector<UINT> Ids() const;
    bool IsEmpty() const { return bars_.empty(); }

    // The docking bar under the id while its window lives, else null.
    CControlBar* FindDockingBar(UINT id);
    void AddDockingBar(UINT id, CControlBar* bar);

private:
    std::map<UINT, CDlgToolBarBase*> bars_;
    std::map<UINT, HWND> dockingBars_;
};
