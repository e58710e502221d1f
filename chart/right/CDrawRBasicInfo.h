#pragma once
// The table of the basic-information page (page type 132): a right-hand
// table that puts itself on the view it is given.

#include "chart/right/CDrawRTable.h"

class CDrawRBasicInfo : public CDrawRTable {
    DECLARE_DYNCREATE(CDrawRBasicInfo)
public:
    CDrawRBasicInfo() = default;

    BOOL IsKindOfClass() const override;
    // Takes the view and joins its object list; 0 without a view.
    int AttachToView(CKxView* view, BOOL addSelf) override;
};
