#pragma once
// The region parts of the minute figures: their painters' flags and
// selection, their figure flags, whether a figure is a minute or a K-line
// figure, and the regions' hint boxes and data boxes. Installed while the program loads
// unless a higher layer installed parts derived from these first.

#include "chart/core/RegionParts.h"

class MinuteFigureParts : public RegionParts {
public:
    static MinuteFigureParts& Instance();

    std::unique_ptr<CKxDrawObj> MakeHintBox() override;
    // The link to the page's floating data box (PageDataBoxLink); filled
    // with the region's texts (a std::vector<CString>).
    std::unique_ptr<CKxDrawObj> MakeDataBox(CKxView* view, int kind) override;
    void FillDataBox(CKxDrawObj* box, int position, void* data) override;

    // Through the figure's ChartPainterOwner side: kSetFlags adds the
    // bits, kClearFlags removes them, kUpdateFlags makes them the flags.
    void ChangePainterFlags(CKxBase* figure, int operation, DWORD bits) override;
    BOOL IsMinuteFigure(CKxBase* figure) override;
    BOOL IsKLineFigure(CKxBase* figure) override;
    void ClearSelectRect(CKxBase* figure) override;
    void ToggleFigureFlags(CKxBase* figure, WORD bits) override;
};
