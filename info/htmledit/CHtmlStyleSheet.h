#pragma once
// The style sheet written in the edited page (a STYLE element): rules
// found by selector, changed or added.

#include <cstddef>

#include "info/htmledit/CHtmlStyle.h"

class CHtmlStyleSheet {
public:
    CHtmlStyleSheet() = default;
    CHtmlStyleSheet(plat::HtmlDom* dom, std::size_t sheet) : m_pDom(dom), m_sheet(sheet) {}

    BOOL IsValid() const { return m_pDom != nullptr; }
    // The style of the first rule of the selector (any case); invalid when
    // none.
    CHtmlStyle FindRuleStyle(const CString& selector) const;
    // Appends "selector { property: value }".
    BOOL AddRule(const CString& selector, int n, const CString& value) const;
    // Sets the property in the selector's rule, adding the rule when none.
    BOOL SetRuleProperty(const CString& selector, int n, const CString& value) const;

private:
    plat::HtmlDom* m_pDom = nullptr;
    std::size_t m_sheet = 0;
};
