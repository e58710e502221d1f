#pragma once
// Painting without flicker: a memory device context over a target DC
// (usually a CPaintDC) that draws into a bitmap of the area being painted,
// in the target's coordinates, and copies it to the target when it goes.
// A printing DC, or an empty area, is drawn into directly.
//
//   CPaintDC paint(this);
//   CMemDC dc(&paint);
//   dc.FillSolidRect(&client, colour);

#include "platform/base/CRect.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"

class CMemDC : public CDC {
public:
    // The area is the target's clip box unless pRect names one.
    explicit CMemDC(CDC* pDC, const RECT* pRect = nullptr);
    ~CMemDC() override;

    const CRect& GetArea() const { return m_rect; }

private:
    CDC* m_pDC;
    CRect m_rect;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    bool m_bOffscreen = false;
};
