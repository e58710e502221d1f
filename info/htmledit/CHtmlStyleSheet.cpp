/*
 * Finds a rule by its selector and changes one property in it, or appends a rule when there is
 * none. A found style holds the rule's position, so it fits only while the sheet's rules keep
 * their order.
 */
#include "info/htmledit/CHtmlStyleSheet.h"

#include <vector>

CHtmlStyle CHtmlStyleSheet::FindRuleStyle(const CString& selector) const {
    if (!m_pDom) return {};
    const std::vector<CString> selectors = m_pDom->RuleSelectors(m_sheet);
    for (std::size_t rule = 0; rule < selectors.size(); ++rule) {
        if (selectors[rule].CompareNoCase(selector) == 0) return CHtmlStyle(m_pDom, m_sheet, rule);
    }
    return {};
}

BOOL CHtmlStyleSheet::AddRule(const CString& selector, int n, const CString& value) const {
    const char* name = CHtmlStyle::PropertyName(n);
    return m_pDom && name && m_pDom->AddRule(m_sheet, selector, CString(name) + ":" + value);
}

BOOL CHtmlStyleSheet::SetRuleProperty(const CString& selector, int n, const CString& value) const {
    const CHtmlStyle style = FindRuleStyle(selector);
    // With duplicate selectors only the first rule is written.
    return style.IsValid() ? style.SetProperty(n, value) : AddRule(selector, n, value);
}
