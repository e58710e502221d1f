/*
 * Carries out operations on one element by passing its id to the page's DOM, so nothing is cached
 * and const methods still change the page. Without a DOM, readers give empty results and writers
 * FALSE. Moves to relatives go through Relative, where id 0 stands for no element, and the
 * climbing and paragraph methods are built on those moves.
 */
#include "info/htmledit/CHtmlElement.h"

#include "info/htmledit/CHtmlStyle.h"
#include "info/htmledit/HtmlEditText.h"

CString CHtmlElement::GetTagName() const { return m_pDom && m_id ? m_pDom->TagName(m_id) : CString(); }

// A missing attribute and an empty one both come back as an empty string.
CString CHtmlElement::GetAttribute(LPCTSTR name) const {
    if (!m_pDom) return {};
    return m_pDom->Attribute(m_id, name).value_or(CString());
}

BOOL CHtmlElement::SetAttribute(LPCTSTR name, const CString& value) const {
    return m_pDom && m_pDom->SetAttribute(m_id, name, value);
}

// FALSE also when the attribute was not there; callers who only want it gone must check for that,
// as CHtmlParagraph::SetAlign does.
BOOL CHtmlElement::RemoveAttribute(LPCTSTR name) const {
    return m_pDom && m_pDom->Attribute(m_id, name) && m_pDom->RemoveAttribute(m_id, name);
}

CString CHtmlElement::GetInnerHtml() const { return m_pDom ? EncodeCharRefs(m_pDom->InnerHtml(m_id)) : CString(); }

CString CHtmlElement::GetOuterHtml() const { return m_pDom ? EncodeCharRefs(m_pDom->OuterHtml(m_id)) : CString(); }

CString CHtmlElement::GetInnerText() const { return m_pDom ? EncodeCharRefs(m_pDom->InnerText(m_id)) : CString(); }

BOOL CHtmlElement::SetInnerHtml(const CString& html) const { return m_pDom && m_pDom->SetInnerHtml(m_id, html); }

BOOL CHtmlElement::SetOuterHtml(const CString& html) const { return m_pDom && m_pDom->SetOuterHtml(m_id, html); }

BOOL CHtmlElement::InsertAdjacentHtml(const CString& html, BOOL atStart, BOOL inside) const {
    if (!m_pDom) return FALSE;
    using plat::HtmlAdjacent;
    // Inside and not at the start, for example, gives BeforeEnd: the HTML becomes the last content
    // of the element.
    const HtmlAdjacent where = inside ? (atStart ? HtmlAdjacent::AfterBegin : HtmlAdjacent::BeforeEnd)
                                      : (atStart ? HtmlAdjacent::BeforeBegin : HtmlAdjacent::AfterEnd);
    return m_pDom->InsertAdjacentHtml(m_id, where, html);
}

BOOL CHtmlElement::SetParagraphText(const CString& text) const { return SetInnerHtml("<P>" + text + "</P>"); }

// Without a DOM the content counts as empty.
BOOL CHtmlElement::IsContentEmpty() const { return !m_pDom || m_pDom->IsContentBlank(m_id); }

BOOL CHtmlElement::RemoveNode(BOOL deep) const { return m_pDom && m_pDom->RemoveNode(m_id, deep); }

CHtmlElement CHtmlElement::GetParentElement() const { return Relative(m_pDom ? m_pDom->Parent(m_id) : 0); }

CHtmlElement CHtmlElement::GetPreviousElement() const {
    return Relative(m_pDom ? m_pDom->PreviousElement(m_id) : 0);
}

CHtmlElement CHtmlElement::GetNextElement() const { return Relative(m_pDom ? m_pDom->NextElement(m_id) : 0); }

std::vector<CHtmlElement> CHtmlElement::GetChildren() const {
    std::vector<CHtmlElement> children;
    if (!m_pDom) return children;
    for (const plat::HtmlElementId child : m_pDom->Children(m_id)) children.push_back(Relative(child));
    return children;
}

CHtmlElement CHtmlElement::FindAncestor(LPCTSTR tag) const {
    if (!m_pDom) return {};
    // Starts at the element itself and ends when Parent gives 0.
    for (plat::HtmlElementId id = m_id; id; id = m_pDom->Parent(id)) {
        if (m_pDom->TagName(id) == tag) return Relative(id);
    }
    return {};
}

CHtmlElement CHtmlElement::SkipAncestorsIn(LPCTSTR tags) const {
    // The angle brackets make whole names match: "B" is not found in "<NOBR>".
    const CString list = tags;
    CHtmlElement e = *this;
    while (e.IsValid() && list.Find("<" + e.GetTagName() + ">") >= 0) e = e.GetParentElement();
    return e.IsValid() ? e : CHtmlElement();
}

CHtmlElement CHtmlElement::CreateChild(LPCTSTR tag) const {
    return Relative(m_pDom ? m_pDom->CreateElement(m_id, tag) : 0);
}

CHtmlStyle CHtmlElement::GetStyle() const { return CHtmlStyle(*this); }

// In a TD holding "x" the content becomes "<P>x</P>" and the TD is returned, not the new P.
CHtmlElement CHtmlElement::EnsureParagraph() const {
    const CHtmlElement e = SkipAncestorsIn(kParagraphInlineTags);
    if (!e.IsValid()) return {};
    const CString tag = e.GetTagName();
    if (tag == "P") return e;
    // Takes the HTML straight from the DOM, as GetInnerHtml would turn characters into references
    // and write those back.
    e.SetParagraphText(m_pDom->InnerHtml(e.m_id));
    // The content of BODY and TBODY has been wrapped by now too; only the result is invalid.
    return tag == "BODY" || tag == "TBODY" ? CHtmlElement() : e;
}

// Goes down the whole subtree. A FONT whose Size is missing or empty keeps its style as it is.
void CHtmlElement::ReplaceFontSizes(const CString& size) const {
    if (GetTagName() == "FONT" && !GetAttribute("Size").IsEmpty()) {
        RemoveAttribute("Size");
        GetStyle().SetProperty(CHtmlStyle::kFontSize, size);
    }
    for (const CHtmlElement& child : GetChildren()) child.ReplaceFontSizes(size);
}
