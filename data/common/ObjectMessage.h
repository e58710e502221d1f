#pragma once
// A message handed to chart objects, views and grids: a kind the sender
// chooses (0x1000000, ...), four texts and a value. It owns its texts.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct ObjectMessage {
    DWORD kind = 0;
    CString text1;
    CString text2;
    CString text3;
    CString text4;
    int value = 0;
};
