#pragma once
// What the page commands ask of the split container that holds a page's
// active view (a unit of a split analysis page): the page layout commands
// and the view flags their menu items show. The unit view of the layers
// above derives from it.

#include "platform/base/WinTypes.h"

class SplitContainer {
public:
    virtual ~SplitContainer() = default;

    // A page layout command with its two values; 0 when not taken.
    virtual int RunContainerCommand(UINT id, WPARAM first, LPARAM second) = 0;
    virtual DWORD ContainerViewFlags() const = 0;
};
