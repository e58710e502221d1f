#pragma once
// The record whose address is the lParam of the tab strip's notifications
// ("BCGM_ONCHANGE_ACTIVE_TAB", "BCGM_ONRBUP_ACTIVE_TAB"): why the strip
// sends it (a code, or the previous tab of a right press) and the strip.

class CZelCoolTab;

struct CoolTabNotify {
    // A click made the tab current.
    static constexpr int kClick = -1;
    static constexpr int kDoubleClick = -2;
    // A left press on a side item.
    static constexpr int kItemPress = -3;
    // A right press on a left item.
    static constexpr int kItemRightPress = -5;
    // The pointer is over a tab.
    static constexpr int kHover = -6;
    // A right press away from every tab.
    static constexpr int kNoTab = -7;
    // The button of the current tab (1203).
    static constexpr int kCurrentTabButton = -8;

    int code = 0;
    CZelCoolTab* strip = nullptr;
};
