/*
 * Builds a dialog template from pixel rectangles. The constructor reads the base units, and every
 * size and position is converted with them: a dialog unit is a quarter of the base width across
 * and an eighth of the base height down. The public adders differ in class and style and go
 * through AddItem.
 */
#include "widgets/CMsgBoxTemplate.h"

#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogApi.h"
#include "platform/controls/StaticConstants.h"
#include "platform/win/WinStyles.h"

CMsgBoxTemplate::CMsgBoxTemplate(DWORD dwStyle, const CString& caption) {
    const LONG units = GetDialogBaseUnits();
    m_baseUnits = {LOWORD(units), HIWORD(units)};
    m_template.style = dwStyle;
    m_template.caption = caption.GetString();
}

void CMsgBoxTemplate::SetSize(SIZE pixels) {
    // With base units of 8 by 16, 200 by 90 pixels become 100 by 45; remainders are dropped.
    m_template.cx = static_cast<short>(pixels.cx * 4 / m_baseUnits.cx);
    m_template.cy = static_cast<short>(pixels.cy * 8 / m_baseUnits.cy);
}

BOOL CMsgBoxTemplate::AddItem(DWORD dwStyle, int nID, LPCSTR className, LPCTSTR text, const RECT& pixels) {
    if (m_template.items.size() >= kMaxItems) return FALSE;
    plat::DialogItemTemplate item;
    item.style = WS_CHILD | WS_VISIBLE | dwStyle;
    item.id = nID;
    item.className = className;
    item.text = CString(text).Left(kMaxTextBytes).GetString();
    item.x = static_cast<short>(pixels.left * 4 / m_baseUnits.cx);
    item.y = static_cast<short>(pixels.top * 8 / m_baseUnits.cy);
    // The size comes from the pixel difference and not from the converted corners, so items
    // equally wide in pixels stay equally wide in units wherever they stand.
    item.cx = static_cast<short>((pixels.right - pixels.left) * 4 / m_baseUnits.cx);
    item.cy = static_cast<short>((pixels.bottom - pixels.top) * 8 / m_baseUnits.cy);
    m_template.items.push_back(std::move(item));
    return TRUE;
}

BOOL CMsgBoxTemplate::AddPushButton(int nID, LPCTSTR text, const RECT& pixels, BOOL bDefault) {
    // BS_DEFPUSHBUTTON marks the button that Enter presses.
    return AddItem(WS_TABSTOP | (bDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), nID, WC_BUTTON, text, pixels);
}

BOOL CMsgBoxTemplate::AddCheckBox(int nID, LPCTSTR text, const RECT& pixels) {
    return AddItem(WS_TABSTOP | BS_AUTOCHECKBOX, nID, WC_BUTTON, text, pixels);
}

BOOL CMsgBoxTemplate::AddStatic(int nID, LPCTSTR text, const RECT& pixels) {
    // Without WS_TABSTOP the Tab key passes over the text.
    return AddItem(0, nID, WC_STATIC, text, pixels);
}
