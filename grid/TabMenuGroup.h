#pragma once
// The menu of a report strip's menu button: its entries, each a tab
// definition of the button's section, by caption; the one chosen is
// shown by the report container that owns it.

#include <memory>
#include <vector>

#include "platform/base/CPoint.h"

class CWnd;
class ReportTabItem;

class TabMenuGroup {
public:
    TabMenuGroup(CWnd* owner, const std::vector<std::unique_ptr<ReportTabItem>>& entries)
        : m_pOwner(owner), m_entries(entries) {}

    // The menu at the screen point, the owner frame's window; the choice
    // runs at once: its result, 0 without a choice, entries or owner.
    int TrackMenu(CPoint point);

private:
    CWnd* m_pOwner;
    const std::vector<std::unique_ptr<ReportTabItem>>& m_entries;
};
