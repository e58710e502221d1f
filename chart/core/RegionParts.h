#pragma once
// What a region needs of objects that lie above the chart core: its two
// cursor-following hint boxes, its floating data box and the chart
// painters of its figures. Each figure library's parts derive from the
// parts of the library below; the program's wiring sets the highest
// library's as the charts' services entry (ChartServices.h). Without
// them, and for what no library has built, a region makes no boxes and
// its figures have no painter flags or marks.

#include <memory>

#include "platform/base/WinTypes.h"

class CExpression;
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
    virtual std::unique_ptr<CKxDrawObj> MakeHintBox();
    // A value table with an empty rectangle, set up for the view and kind.
    virtual std::unique_ptr<CKxDrawObj> MakeDataBox(CKxView* view, int kind);
    // Fills the data box's rows from the values at the position.
    virtual void FillDataBox(CKxDrawObj* box, int position, void* data) { (void)box, (void)position, (void)data; }
    // Sets, clears or updates bits of the figure's chart painter flags;
    // nothing for an object without a painter.
    virtual void ChangePainterFlags(CKxBase* figure, int operation, DWORD bits) {
        (void)figure, (void)operation, (void)bits;
    }
    // Whether the figure shows a highlighted bar or a status mark.
    virtual BOOL HasFigureMarks(CKxBase* figure) {
        (void)figure;
        return FALSE;
    }
    // Forgets the figure's highlighted bar and status marks.
    virtual void ClearFigureMarks(CKxBase* figure) { (void)figure; }

    // The kinds of figure a figure group treats apart: the base of the
    // K-line and intraday figures, and the K-line figure.
    virtual BOOL IsMinuteFigure(CKxBase* figure) {
        (void)figure;
        return FALSE;
    }
    virtual BOOL IsKLineFigure(CKxBase* figure) {
        (void)figure;
        return FALSE;
    }
    // Of a K-line figure: whether it is an overlay, its notice operation,
    // the expression and kind byte of its analysis object, and its
    // painter's highlighted interval.
    virtual BOOL IsOverlayFigure(CKxBase* figure) {
        (void)figure;
        return FALSE;
    }
    virtual void NotifyFigure(CKxBase* figure, void* target, int value, const BYTE* notice) {
        (void)figure, (void)target, (void)value, (void)notice;
    }
    virtual const CExpression* GetFigureExpression(CKxBase* figure) {
        (void)figure;
        return nullptr;
    }
    virtual BYTE GetFigureKind(CKxBase* figure) {
        (void)figure;
        return 0;
    }
    virtual void ClearSelectRect(CKxBase* figure) { (void)figure; }
    // Toggles bits of a minute figure's 16-bit figure flags.
    virtual void ToggleFigureFlags(CKxBase* figure, WORD bits) { (void)figure, (void)bits; }
};

// The charts' services entry, or null.
RegionParts* GetRegionParts();
