/*
 * Maps property numbers to CSS names and reads or writes them on one of two targets: an element's
 * inline style while that element is valid, else a rule addressed by sheet and rule index. Reads
 * and writes pass the same filter, which decides what the target can carry. With neither target,
 * writes return FALSE and reads give an empty string.
 */
#include "info/htmledit/CHtmlStyle.h"

#include <utility>
#include <vector>

namespace {

// Indexed by the header's property constants, so a new name must keep both the order and
// kStylePropertyCount in step.
constexpr const char* kStylePropertyNames[] = {
    "background-color", "color",      "border",      "border-width", "border-style", "font-size",   "font-family",
    "width",            "height",     "text-decoration", "border-collapse", "margin",  "margin-top",  "margin-left",
    "margin-bottom",    "margin-right", "text-indent", "line-height", "letter-spacing", "text-align",
};
constexpr int kStylePropertyCount = 20;
// Inline styles carry every property but border-collapse, rule styles the
// first ten.
constexpr int kRuleStylePropertyCount = 10;

}  // namespace

const char* CHtmlStyle::PropertyName(int n) {
    return n >= 0 && n < kStylePropertyCount ? kStylePropertyNames[n] : nullptr;
}

const char* CHtmlStyle::Carried(int n, bool ofElement) {
    // Refused for both targets, though PropertyName still gives its name.
    if (n == kBorderCollapse) return nullptr;
    if (!ofElement && n >= kRuleStylePropertyCount) return nullptr;
    return PropertyName(n);
}

BOOL CHtmlStyle::SetProperty(int n, const CString& text) const {
    const Setting one{n, text.GetString()};
    return SetProperties(std::span(&one, 1));
}

BOOL CHtmlStyle::SetProperties(std::span<const Setting> settings) const {
    // Asked once: whether the element is valid is a read of its tag.
    const bool ofElement = m_element.IsValid();
    std::vector<std::pair<CString, CString>> named;
    named.reserve(settings.size());
    for (const Setting& setting : settings) {
        if (const char* name = Carried(setting.property, ofElement)) named.emplace_back(name, setting.value);
    }
    if (named.empty()) return FALSE;
    // A setting left out makes the result FALSE, yet the others are written: three settings with
    // one refused write two.
    bool all = named.size() == settings.size();
    if (ofElement) return m_element.GetDom()->SetStyleProperties(m_element.GetId(), named) && all;
    if (!m_pRuleDom) return FALSE;
    // The call stands before && so that one failure does not stop the later properties.
    for (const auto& [name, value] : named) all = m_pRuleDom->SetRuleStyleProperty(m_sheet, m_rule, name, value) && all;
    return all;
}

CString CHtmlStyle::GetProperty(int n) const {
    const bool ofElement = m_element.IsValid();
    const char* name = Carried(n, ofElement);
    if (!name) return {};
    if (ofElement) return m_element.GetDom()->StyleProperty(m_element.GetId(), name);
    return m_pRuleDom ? m_pRuleDom->RuleStyleProperty(m_sheet, m_rule, name) : CString();
}
