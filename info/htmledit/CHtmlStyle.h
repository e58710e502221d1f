#pragma once
// A style of the edited page by property number: an element's inline
// style, or a rule's style in a style sheet. Values travel as text.

#include <cstddef>
#include <span>

#include "info/htmledit/CHtmlElement.h"

class CHtmlStyle {
public:
    // The property numbers.
    static constexpr int kBackgroundColor = 0;
    static constexpr int kColor = 1;
    static constexpr int kBorder = 2;
    static constexpr int kBorderWidth = 3;
    static constexpr int kBorderStyle = 4;
    static constexpr int kFontSize = 5;
    static constexpr int kFontFamily = 6;
    static constexpr int kWidth = 7;
    static constexpr int kHeight = 8;
    static constexpr int kTextDecoration = 9;
    static constexpr int kBorderCollapse = 10;
    static constexpr int kMargin = 11;
    static constexpr int kMarginTop = 12;
    static constexpr int kMarginLeft = 13;
    static constexpr int kMarginBottom = 14;
    static constexpr int kMarginRight = 15;
    static constexpr int kTextIndent = 16;
    static constexpr int kLineHeight = 17;
    static constexpr int kLetterSpacing = 18;
    static constexpr int kTextAlign = 19;

    CHtmlStyle() = default;
    // The inline style of the element.
    explicit CHtmlStyle(const CHtmlElement& element) : m_element(element) {}
    // The style of rule `rule` of sheet `sheet`.
    CHtmlStyle(plat::HtmlDom* dom, std::size_t sheet, std::size_t rule) : m_pRuleDom(dom), m_sheet(sheet), m_rule(rule) {}

    // A property number and its value.
    struct Setting {
        int property;
        const char* value;
    };

    BOOL IsValid() const { return m_element.IsValid() || m_pRuleDom; }
    // FALSE without change for a number the style cannot carry.
    BOOL SetProperty(int n, const CString& text) const;
    // The settings in order, an inline style read and written once for
    // all; FALSE when any was not set (those the style cannot carry are
    // left out).
    BOOL SetProperties(std::span<const Setting> settings) const;
    // Empty for a number the style cannot carry.
    CString GetProperty(int n) const;

    // The CSS name of a property number; null outside the numbers.
    static const char* PropertyName(int n);

private:
    // The CSS name when a style of an element (else of a rule) can carry
    // the property, else null.
    static const char* Carried(int n, bool ofElement);

    CHtmlElement m_element;
    plat::HtmlDom* m_pRuleDom = nullptr;
    std::size_t m_sheet = 0;
    std::size_t m_rule = 0;
};
