#pragma once
// A page the keyboard spirit opens by its keyboard code: typing the code
// offers the page, and picking it hands the page name to the owner.

#include "platform/base/CString.h"

struct PageKeyRecord {
    CString keyboardCode;
    CString pageName;
    int number = 0;
};
