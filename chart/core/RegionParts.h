#pragma once
// What a region needs of objects that lie above the chart core: its two
// cursor-following hint boxes, its floating data box and the chart
// painters of its figures. The layer that builds them installs one
// implementation while the program loads; until then a region makes no
// boxes and its figures have no painter flags or marks.

#include <memory>

#include "platform/base/WinTypes.h"

class CKxBase;
class CKxDrawObj;
class CKxView;

class RegionParts {
public:
    // Operations on a painter's flags.
    static constexpr int kSetFlags = 1;
    static constexpr int kClearFlags = -1;
    static constexpr int kUpdateFlags = 2;

    RegionParts() = default;
    RegionParts(const RegionParts&) = delete;
    RegionParts& operator=(const RegionParts&) = delete;
    virtual ~RegionParts() = default;

    // A hint box with an empty rectangle.
    virtual std::unique_ptr<CKxDrawObj> MakeHintBox() = 0;
    // A value table with an empty rectangle, set up for the view and kind.
    virtual std::unique_ptr<CKxDrawObj> MakeDataBox(CKxView* view, int kind) = 0;
    // Fills the data box's rows from the values at the position.
    virtual void FillDataBox(CKxDrawObj* box, int position, void* data) = 0;
    // Sets, clears or updates bits of the figure's chart painter flags;
    // nothing for an object without a painter.
    virtual void ChangePainterFlags(CKxBase* figure, int operation, DWORD bits) = 0;
    // Whether the figure shows a highlighted bar or a status mark.
    virtual BOOL HasFigureMarks(CKxBase* figure) = 0;
    // Forgets the figure's highlighted bar and status marks.
    virtual void ClearFigureMarks(CKxBase* figure) = 0;
};

// Null takes the parts back; the caller keeps ownership.
void SetRegionParts(RegionParts* parts);
// The installed parts, or null.
RegionParts* GetRegionParts();
