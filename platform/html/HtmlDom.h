#pragma once
// The document of an HTML view as elements its host reads and changes:
// the element tree, attributes, inline styles, the HTML of and around an
// element, the style sheets, and the selection. An element is named by an
// id that stays valid while the element is in the document and never
// names another element, even after another page loads; an operation on
// an id that names no element fails (false, empty text, id 0). Texts are
// GBK; tag names come back in upper case.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/base/CString.h"

namespace plat {

using HtmlElementId = std::uint64_t;

// Where InsertAdjacentHtml puts HTML: before the element, inside it first
// or last, or after it.
enum class HtmlAdjacent { BeforeBegin, AfterBegin, BeforeEnd, AfterEnd };

// Nothing, a caret, a stretch of text, or one element as a whole (an
// image, a rule, a table).
enum class HtmlSelectionKind { None, Caret, Text, Element };

struct HtmlSelection {
    HtmlSelectionKind kind = HtmlSelectionKind::None;
    // The element selected as a whole, else the one holding the caret or
    // the whole selected text.
    HtmlElementId element = 0;
    // The selected text as HTML and as plain text (empty for a caret).
    CString html{};
    CString text{};
};

class HtmlDom {
public:
    virtual ~HtmlDom() = default;

    // The elements of the tag (any case) below `root` (0: the whole
    // document), in document order.
    virtual std::vector<HtmlElementId> ElementsByTagName(const CString& tag, HtmlElementId root = 0) = 0;
    // The document's root element (HTML).
    virtual HtmlElementId DocumentElement() = 0;
    virtual CString TagName(HtmlElementId element) = 0;
    virtual HtmlElementId Parent(HtmlElementId element) = 0;
    // The nearest sibling that is an element (text and comments skipped).
    virtual HtmlElementId PreviousElement(HtmlElementId element) = 0;
    virtual HtmlElementId NextElement(HtmlElementId element) = 0;
    virtual std::vector<HtmlElementId> Children(HtmlElementId element) = 0;

    // Attributes by name in any case; "className" names "class". Nullopt
    // when the element has none of the name.
    virtual std::optional<CString> Attribute(HtmlElementId element, const CString& name) = 0;
    virtual bool SetAttribute(HtmlElementId element, const CString& name, const CString& value) = 0;
    virtual bool RemoveAttribute(HtmlElementId element, const CString& name) = 0;
    // The names of the element's attributes in lower case, in order.
    virtual std::vector<CString> AttributeNames(HtmlElementId element) = 0;
    // An address attribute (src, href) as a full address, resolved
    // against the page's; empty when the element has none.
    virtual CString FullAddress(HtmlElementId element, const CString& name) = 0;

    virtual CString InnerHtml(HtmlElementId element) = 0;
    virtual CString OuterHtml(HtmlElementId element) = 0;
    virtual CString InnerText(HtmlElementId element) = 0;
    // Whether the element holds no element and its HTML is blanks (spaces,
    // tabs, line ends) at most; a document may tell without writing it.
    virtual bool IsContentBlank(HtmlElementId element) {
        return Children(element).empty() && InnerHtml(element).Trim("\r\n \t").IsEmpty();
    }
    virtual bool SetInnerHtml(HtmlElementId element, const CString& html) = 0;
    // Replaces the element (its id then names nothing).
    virtual bool SetOuterHtml(HtmlElementId element, const CString& html) = 0;
    virtual bool InsertAdjacentHtml(HtmlElementId element, HtmlAdjacent where, const CString& html) = 0;
    // The element leaves the document with its content (deep), or alone,
    // its children staying in its place.
    virtual bool RemoveNode(HtmlElementId element, bool deep) = 0;
    // A new element of the tag inside `parent`: last, or before its child
    // `before`.
    virtual HtmlElementId CreateElement(HtmlElementId parent, const CString& tag, HtmlElementId before = 0) = 0;

    // One property of the element's inline style ("margin-top"); empty
    // when the style does not set it.
    virtual CString StyleProperty(HtmlElementId element, const CString& property) = 0;
    virtual bool SetStyleProperty(HtmlElementId element, const CString& property, const CString& value) = 0;
    // Several properties (name, value) set in order as SetStyleProperty
    // sets each; a document may read and write the style once for all.
    // False when any was not set.
    virtual bool SetStyleProperties(HtmlElementId element, std::span<const std::pair<CString, CString>> properties) {
        bool all = true;
        for (const auto& [name, value] : properties) all = SetStyleProperty(element, name, value) && all;
        return all;
    }

    // The page's style sheets in order: the address of a linked one,
    // empty for one written in a STYLE element. Rules by index.
    virtual std::vector<CString> StyleSheets() = 0;
    virtual std::vector<CString> RuleSelectors(std::size_t sheet) = 0;
    virtual CString RuleStyleProperty(std::size_t sheet, std::size_t rule, const CString& property) = 0;
    virtual bool SetRuleStyleProperty(std::size_t sheet, std::size_t rule, const CString& property,
                                      const CString& value) = 0;
    // Appends a rule: the selector and its declarations ("color:red").
    virtual bool AddRule(std::size_t sheet, const CString& selector, const CString& declarations) = 0;

    virtual HtmlSelection Selection() = 0;
    // Selects the element as a whole.
    virtual bool SelectElement(HtmlElementId element) = 0;
    // Puts the caret at the start or the end of the element's content.
    virtual bool PlaceCaret(HtmlElementId element, bool atEnd) = 0;
    // Replaces the selected text with the HTML, or inserts it at the
    // caret; false for any other selection.
    virtual bool PasteHtml(const CString& html) = 0;
};

}  // namespace plat
