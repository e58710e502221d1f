/*
 * Turns the text typed for sizes, numbers and colours into HTML attributes and joins them into the
 * markup of a new table. The attribute helpers answer empty text with an empty string, so the
 * table builder can append their results without testing them. Colour text goes through one
 * clean-up, which other code can call as well. No state is kept between calls.
 */
#include "info/htmledit/HyperPropertyText.h"

#include <cctype>
#include <cstdlib>

#include "info/htmledit/CHtmlTableRow.h"
#include "info/htmledit/CHyperTableProperties.h"

namespace {

constexpr int kColorDigits = 6;
constexpr int kMostTableLines = 100;
constexpr const char* kTableRulesTexts[] = {" rules=all", " rules=rows", " rules=cols", " rules=none"};

// The size text without blanks and "px".
CString TableSizeText(CString text) {
    text.Trim();
    text.Replace("px", "");
    return text;
}

// "WIDTH: 50%;" or "WIDTH: 300px;"; nothing for a one-character text.
CString TableSizeStyle(LPCTSTR name, const CString& text) {
    if (text.GetLength() < 2) return {};
    // strtoul stops at the first character that is no digit, so "50%" gives 50; "150%" gives 150
    // and is cut to 100 below.
    const unsigned value = static_cast<unsigned>(std::strtoul(text, nullptr, 10));
    CString style;
    if (text.Find('%') >= 0) {
        style.Format("%s: %u%%;", name, value > 100 ? 100u : value);
    } else {
        style.Format("%s: %upx;", name, value);
    }
    return style;
}

CString TableNumberAttribute(LPCTSTR format, const CString& text) {
    CString attribute;
    // Empty text leaves the attribute out altogether, while text without a leading number still
    // yields it with 0.
    if (!text.IsEmpty()) attribute.Format(format, static_cast<unsigned>(std::strtoul(text, nullptr, 10)));
    return attribute;
}

CString TableColorAttribute(LPCTSTR format, const CString& text) {
    const CString color = NormalizeColorText(text);
    CString attribute;
    if (!color.IsEmpty()) attribute.Format(format, static_cast<LPCTSTR>(color));
    return attribute;
}

}  // namespace

CString NormalizeColorText(const CString& text) {
    CString digits = text;
    digits.Remove('#');
    // The cut to six comes before the check of the characters: "#12G" becomes "12G", then "120",
    // and the padding makes "#120000".
    digits = digits.Left(kColorDigits);
    bool anyDigit = false;
    for (int i = 0; i < digits.GetLength(); ++i) {
        if (std::isxdigit(static_cast<unsigned char>(digits[i]))) {
            anyDigit = true;
        } else {
            digits.SetAt(i, '0');
        }
    }
    if (!anyDigit) return {};
    while (digits.GetLength() < kColorDigits) digits += '0';
    return "#" + digits;
}

CString TableInsertionHtml(const CHyperTableProperties& properties) {
    const int rows = std::atoi(properties.m_strRows);
    const int columns = std::atoi(properties.m_strColumns);
    if (rows < 1 || rows > kMostTableLines || columns < 1 || columns > kMostTableLines) return {};
    CString html = "<TABLE ";
    const CString style = " style=\"" + TableSizeStyle("WIDTH", TableSizeText(properties.m_strWidth)) +
                          TableSizeStyle("HEIGHT", TableSizeText(properties.m_strHeight)) + "\"";
    // Only a width or a height makes a style.
    if (style.Find(':', 5) >= 0) html += style;
    html += TableNumberAttribute(" cellSpacing=%u", properties.m_strCellSpacing);
    html += TableNumberAttribute(" cellPadding=%u", properties.m_strCellPadding);
    if (properties.m_nRules >= 0 && properties.m_nRules < 4) html += kTableRulesTexts[properties.m_nRules];
    html += TableNumberAttribute(" border=%u", properties.m_strBorder);
    html += TableColorAttribute(" borderColor=%s", properties.m_strBorderColor);
    html += TableColorAttribute(" bgColor=%s", properties.m_strBackground);
    html += ">";
    // All rows are alike, so the markup is built once and repeated.
    const CString row = CHtmlTableRow::NewRowHtml(columns);
    for (int r = 0; r < rows; ++r) html += row;
    return html + "</TABLE>";
}

CString ColorToHtml(COLORREF color) {
    CString text;
    // %2X pads with a blank, which the next line turns into a zero: 0x0005FF gives "#FF 5 0" and
    // then "#FF0500".
    text.Format("#%2X%2X%2X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    text.Replace(' ', '0');
    return text;
}
