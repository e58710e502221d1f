/*
 * Draws one string in a rectangle with a font and colour kept elsewhere, then puts the device
 * context back as it was. SetText stores the new text and the area to repaint before it asks the
 * view to repaint.
 */
#include "chart/core/CDrawTitle.h"

#include "chart/core/CKxView.h"
#include "foundation/CPublicData.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNCREATE(CDrawTitle, CKxDrawObj)

CDrawTitle::CDrawTitle(const RECT& rect, const CString& text, COLORREF* colour, UINT format)
    : CKxDrawObj(rect), m_strText(text), m_pColour(colour), m_nFormat(format) {}

CDrawTitle::~CDrawTitle() = default;

BOOL CDrawTitle::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawTitle)); }

void CDrawTitle::SetText(const CString& text, CKxView* view) {
    m_strText = text;
    m_rcUpdate = m_rect;
    if (view != nullptr) view->RepaintObject(this);
}

void CDrawTitle::Draw(CDC* dc, const RECT& clip) {
    (void)clip;
    if (m_strText.IsEmpty()) return;
    FontItem* item = GetPublicData()->GetFontItem(kTitleFontItem);
    CFont* oldFont = item != nullptr && item->GetFont() != nullptr ? dc->SelectObject(item->GetFont()) : nullptr;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // The colour is read through the pointer at each draw, so what it points to must outlive the
    // title. With a null pointer the current text colour is set again.
    const COLORREF oldColour = dc->SetTextColor(m_pColour != nullptr ? *m_pColour : dc->GetTextColor());
    CRect rect = m_rect;
    dc->DrawText(m_strText, &rect, m_nFormat);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    if (oldFont != nullptr) dc->SelectObject(oldFont);
}
