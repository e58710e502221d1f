#pragma once
// The region parts of the right-hand tables' layer: a region's data box is
// the cursor-value table drawn inside the region when its page has no
// floating data box to show the values (or when the program keeps an
// external data window, to which the table sends them); otherwise the
// link to the page's floating box. Installed while the program loads, in
// place of the K-line figures' parts.

#include "chart/kline/KLineFigureParts.h"

class RightRegionParts : public KLineFigureParts {
public:
    static RightRegionParts& Instance();

    std::unique_ptr<CKxDrawObj> MakeDataBox(CKxView* view, int kind) override;
    void FillDataBox(CKxDrawObj* box, int position, void* data) override;
};
