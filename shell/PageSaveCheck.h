#pragma once
// A page view that may refuse to have its page saved into a page file.

#include "platform/base/WinTypes.h"

class PageSaveCheck {
public:
    virtual ~PageSaveCheck() = default;
    // Request 4, then 5 when 4 is refused: nonzero allows the save.
    virtual BOOL AllowPageSave(int request) = 0;
};
