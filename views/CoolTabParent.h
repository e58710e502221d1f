#pragma once
// What the tab strip asks of the window it sits in, the page views and
// report containers that hold it. A parent derives from its window class
// and from this interface and overrides what it is; the strip finds it
// among its parent's bases.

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
};
