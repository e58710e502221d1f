#pragma once
// The DC's font in bold (weight 700) or regular (400) for the scope: a
// copy of the selected font with that weight, made only when the weight
// differs; the DC gets its own font back at the end.

#include "platform/base/Handle.h"
#include "platform/gdi/CFont.h"

class CDC;

class CFontSelector {
public:
    CFontSelector(CDC& dc, bool bold);
    ~CFontSelector();
    CFontSelector(const CFontSelector&) = delete;
    CFontSelector& operator=(const CFontSelector&) = delete;

private:
    CDC& m_dc;
    CFont m_font;
    HGDIOBJ m_hOld;
};
