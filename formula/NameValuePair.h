#pragma once
// A text and an integer that travel together.

#include "platform/base/CString.h"

struct NameValuePair {
    CString name;
    int value = 0;
};
