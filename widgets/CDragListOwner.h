#pragma once
// The dialog that owns a CDragListBoxEx: what the list asks of it.

#include "platform/base/CString.h"

class CDragListBoxEx;

class CDragListOwner {
public:
    virtual ~CDragListOwner() = default;

    // A list of kind 2: a click moves the selection off row nIndex, whose
    // record takes the dialog's fields first.
    virtual void CommitRow(int nIndex);
    // A list of kind 1 or 3: its selected row was double-clicked.
    virtual void OnDragListDoubleClick(CDragListBoxEx* pList, const CString& strText);
};
