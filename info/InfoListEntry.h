#pragma once
// What a combo box shows for a numeric key (a star bit, a department or
// rank number): the entry's position in the box and its display name. The
// second number and text belong to the entry's other users.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct InfoListEntry {
    LONG position = 0;
    CString name;
    LONG extra = 0;
    CString extraText;
};
