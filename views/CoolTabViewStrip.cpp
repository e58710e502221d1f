/*
 * Answers a page view's questions about its tab strip from the cool tab it owns; the row height,
 * tab count and companion queries need a non-null strip.
 */
#include "views/CoolTabViewStrip.h"

#include "platform/win/WindowApi.h"
#include "views/CZelCoolTab.h"

CoolTabViewStrip::CoolTabViewStrip(CZelCoolTab* strip) : m_pStrip(strip) {}

CoolTabViewStrip::~CoolTabViewStrip() {
    // The window goes first, while its object still exists; the unique_ptr deletes the object
    // afterwards.
    if (m_pStrip && ::IsWindow(m_pStrip->m_hWnd)) m_pStrip->DestroyWindow();
}

CWnd* CoolTabViewStrip::StripWindow() { return m_pStrip.get(); }

int CoolTabViewStrip::RowHeight() { return m_pStrip->CalcRowHeight().cy; }

int CoolTabViewStrip::TabCount() { return m_pStrip->GetItemCount(); }

CWnd* CoolTabViewStrip::CompanionWindow() {
    return m_pStrip->IsLinkedStripVisible() ? m_pStrip->GetLinkedStrip() : nullptr;
}
