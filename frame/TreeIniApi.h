#pragma once
// Items of the tree files ("InfoTree.ini", "ServiceTree.ini") and of a
// section of a settings file, found by number or by key name. Numbers run
// from 0 in file order and count only keys whose value is not empty; a
// name finds the first non-empty key of that name, compared without
// regard to case. The files lie in the settings folder.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct TreeIniItem {
    CString value;
    CString key;
    CString section;

    bool IsEmpty() const { return value.IsEmpty(); }
};

// The n-th item over all sections of the file (keyName null), or the
// first item of that key name; empty when there is none.
TreeIniItem FindTreeIniItem(LPCTSTR fileName, int index, LPCTSTR keyName);
// The same within one section of the file.
TreeIniItem ReadIniSectionItem(LPCTSTR fileName, LPCTSTR section, int index, LPCTSTR keyName);
