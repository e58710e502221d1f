#pragma once
// What the tab strip asks of the window it sits in, the page views and
// report containers that hold it. A parent derives from its window class
// and from this interface and overrides what it is; the strip finds it
// among its parent's bases.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CArchive;

class CoolTabParent {
public:
    virtual ~CoolTabParent() = default;

    // A report container makes its page view the active view of its frame
    // before a press on its strip is handled.
    virtual void ActivateOwnerView() {}
    // A page view lays itself out again over its whole area.
    virtual void LayoutWholeArea() {}

    // A tab manager writes the content record of a tab whose data is one
    // of its page views; StoresTabContent says whether it is one.
    virtual bool StoresTabContent(void* /*tabData*/) { return false; }
    virtual void StoreTabContent(CArchive& /*ar*/, void* /*tabData*/) {}
    // Reads one tab's content record and rebuilds that tab; false when the
    // parent keeps no tab contents (the record cannot be read past).
    virtual bool LoadTabContent(CArchive& /*ar*/) { return false; }

    // A report container: its tabs come from definition lines ("name=
    // definition") that the user edits through the strip's settings.
    virtual bool IsReportContainer() const { return false; }
    // Whether its page lets the user edit its own list of lines.
    virtual bool AllowsTabSettings() { return false; }
    virtual std::vector<CString> TabDefinitionLines() { return {}; }
    // The report-tab file's section of the current tab ("1000").
    virtual CString CurrentTabCaptionKey() { return {}; }
    // Mode 1 loads the section of the key from the report-tab files; mode
    // 2 takes the lines, stores them as its section and shows the tab at
    // the index (-1: the current one).
    virtual void ReloadTabs(int /*mode*/, const CString& /*key*/, const std::vector<CString>* /*lines*/,
                            int /*selectedTab*/) {}
};
