/*
 * Keeps a rule's shade, colour, size and width in its HTML attributes, filling in defaults only on
 * reading.
 */
#include "info/htmledit/CHtmlHr.h"

namespace {

// Both tables are indexed by kColor, kSize and kWidth, so their order must follow those constants.
constexpr const char* kHrAttributes[] = {"color", "size", "width"};
constexpr const char* kHrDefaults[] = {"", "2", "100%"};

bool HrPropertyKnown(int which) { return which >= CHtmlHr::kColor && which <= CHtmlHr::kWidth; }

}  // namespace

BOOL CHtmlHr::SetShade(BOOL shade) const {
    // Shade means no noShade attribute, so one already missing counts as success.
    if (shade) return RemoveAttribute("noShade") || !m_pDom->Attribute(m_id, "noShade");
    return SetAttribute("noShade", "noshade");
}

BOOL CHtmlHr::GetShade() const { return m_pDom && !m_pDom->Attribute(m_id, "noShade"); }

BOOL CHtmlHr::SetProperty(int which, const CString& text) const {
    return HrPropertyKnown(which) && SetAttribute(kHrAttributes[which], text);
}

CString CHtmlHr::GetProperty(int which) const {
    if (!HrPropertyKnown(which)) return {};
    CString value = GetAttribute(kHrAttributes[which]);
    if (value.IsEmpty()) value = kHrDefaults[which];
    value.MakeUpper();
    return value;
}
