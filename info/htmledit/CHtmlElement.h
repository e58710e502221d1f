#pragma once
// An element of the edited page: its tag, attributes and HTML, its place
// among its relatives, its inline style. Texts are GBK; HTML and text read
// back carry the characters above 126 as "&#x%04X;" references. Calls on
// an invalid element do nothing and give empty results.

#include <vector>

#include "info/htmledit/CHtmlNode.h"
#include "platform/base/CString.h"

class CHtmlStyle;

class CHtmlElement : public CHtmlNode {
public:
    using CHtmlNode::CHtmlNode;

    // The inline elements EnsureParagraph climbs over.
    static constexpr char kParagraphInlineTags[] = "<FONT><A><B><U><I><EM><STRONG><NOBR><DIV>";

    // Upper case ("TABLE"); empty for an invalid element.
    CString GetTagName() const;
    CString GetAttribute(LPCTSTR name) const;
    BOOL SetAttribute(LPCTSTR name, const CString& value) const;
    BOOL RemoveAttribute(LPCTSTR name) const;
    CString GetInnerHtml() const;
    CString GetOuterHtml() const;
    CString GetInnerText() const;
    BOOL SetInnerHtml(const CString& html) const;
    // Replaces the element: this object then names nothing.
    BOOL SetOuterHtml(const CString& html) const;
    // Inside at the start or end, or outside before or after.
    BOOL InsertAdjacentHtml(const CString& html, BOOL atStart, BOOL inside) const;
    // The content becomes one paragraph holding the text.
    BOOL SetParagraphText(const CString& text) const;
    // Whether the inner HTML is only blanks and line ends.
    BOOL IsContentEmpty() const;
    // Deep: with the content; else the children stay in its place.
    BOOL RemoveNode(BOOL deep) const;

    CHtmlElement GetParentElement() const;
    CHtmlElement GetPreviousElement() const;
    CHtmlElement GetNextElement() const;
    std::vector<CHtmlElement> GetChildren() const;
    // The element itself or its nearest ancestor of the tag (exact case).
    CHtmlElement FindAncestor(LPCTSTR tag) const;
    // Climbs from the element while "<TAG>" is in the list; the first
    // element not listed.
    CHtmlElement SkipAncestorsIn(LPCTSTR tags) const;
    // A new element of the tag as the last child.
    CHtmlElement CreateChild(LPCTSTR tag) const;
    CHtmlStyle GetStyle() const;

    // The paragraph the element is in: a P above it (over inline
    // elements), else its container's content wrapped in one. Returns the
    // P, the container, or invalid for BODY and TBODY.
    CHtmlElement EnsureParagraph() const;
    // Every FONT with a Size at or below the element loses it for the
    // font-size in its style.
    void ReplaceFontSizes(const CString& size) const;

protected:
    // An element of the same document.
    CHtmlElement Relative(plat::HtmlElementId id) const { return CHtmlElement(m_pDom, id); }
};
