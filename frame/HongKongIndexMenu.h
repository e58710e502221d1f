#pragma once
// The "港股指数" list of the main menu (placeholder 40822, items 40831
// up): the named instruments of the Hong Kong index market (0x2300) from
// its sub-market's first index on; choosing one offers its code to the
// page as a picked stock. The menu and the command count the instruments
// the same way.

#include <vector>

#include "platform/base/WinTypes.h"

class CCmdUI;
class CKxChildFrame;
class CStockInfo;

class HongKongIndexMenu {
public:
    static constexpr UINT kPlaceholder = 40822;
    static constexpr UINT kFirstIndex = 40831;
    static constexpr UINT kLastIndex = 40930;

    // Only for a menu item: the instruments in place of the popup's items,
    // "无" alone when the sub-market holds none. Nothing without the
    // market or with a first index marked 0x8000.
    static void Build(CCmdUI* pCmdUI);
    // The instrument of the item to the frame ("Compile Drag Data" 0x1000).
    static void Open(CKxChildFrame& frame, UINT id);

private:
    // The listed instruments, in order; false when the list does not apply.
    static bool ListedIndexes(std::vector<const CStockInfo*>& indexes);
};
