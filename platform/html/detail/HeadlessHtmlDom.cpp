/*
 * Answers element queries and edits on the parsed libxml2 tree that page_ holds. Callers work with
 * ids: a method turns an id into a node with ElementOf, reads or changes the tree there, and hands
 * back ids from IdOf; a node that is not found gives an empty, zero or false result. Markup edits
 * parse a fragment and link its nodes into place. Inline styles and sheet rules are not cached:
 * they are parsed from the tree for each call and written back as text after a change.
 */
#include "platform/html/detail/HeadlessHtmlDom.h"

#include <libxml/tree.h>

#include <algorithm>
#include <span>
#include <utility>

#include "platform/base/GbkText.h"
#include "platform/html/detail/CssDeclarations.h"
#include "platform/html/detail/HtmlAddress.h"
#include "platform/html/detail/HtmlCommands.h"
#include "platform/html/detail/HtmlDocument.h"
#include "platform/html/detail/HtmlXml.h"

namespace plat::detail {

namespace {

// Attribute names as the page keeps them; "className" names "class".
std::string HeadlessDomAttribute(const CString& name) {
    // The tree is searched for names in lower case, so "className" is lowered first and then
    // matched as "classname".
    const std::string lower = XmlLower(name.str());
    return lower == "classname" ? "class" : lower;
}

// Each node goes in front of the same `before`, which keeps their order: A and B before X give A,
// B, X. A null `before` appends to the parent.
void HeadlessDomInsert(xmlNode* parent, xmlNode* before, const std::vector<xmlNode*>& nodes) {
    for (xmlNode* node : nodes) XmlLink(parent, before, node);
}

// `rel` is searched for the word, not compared with it, so "alternate stylesheet" counts too.
bool HeadlessDomIsSheet(const xmlNode* node) {
    return XmlNamed(node, "style") ||
           (XmlNamed(node, "link") && XmlLower(XmlAttribute(node, "rel")).find("stylesheet") != std::string::npos);
}

// The first or last text node inside the element.
xmlNode* HeadlessDomTextIn(xmlNode* element, bool last) {
    // The walk is in document order at any depth. For the first text it stops at once; for the
    // last it runs to the end and keeps the latest one. Null means that the element holds no text
    // node.
    xmlNode* found = nullptr;
    for (xmlNode* node = element->children; node; node = XmlNextInside(node, element)) {
        if (node->type != XML_TEXT_NODE) continue;
        found = node;
        if (!last) break;
    }
    return found;
}

}  // namespace

// A zero root searches the whole page, its top element included. With a root given, only what lies
// inside it is searched, and the root itself is not in the result.
std::vector<HtmlElementId> HeadlessHtmlDom::ElementsByTagName(const CString& tag, HtmlElementId root) {
    xmlNode* top = root ? page_.ElementOf(root) : page_.Root();
    std::vector<HtmlElementId> found;
    if (!top) return found;
    const std::string name = tag.str();
    const auto matches = [&name](const xmlNode* node) {
        return XmlIsElement(node) && (name == "*" || XmlNamed(node, name.c_str()));
    };
    if (!root && matches(top)) found.push_back(page_.IdOf(top));
    for (xmlNode* node = top->children; node; node = XmlNextInside(node, top)) {
        if (matches(node)) found.push_back(page_.IdOf(node));
    }
    return found;
}

HtmlElementId HeadlessHtmlDom::DocumentElement() { return page_.Root() ? page_.IdOf(page_.Root()) : 0; }

CString HeadlessHtmlDom::TagName(HtmlElementId element) {
    const xmlNode* node = page_.ElementOf(element);
    if (!node) return {};
    std::string name = reinterpret_cast<const char*>(node->name);
    // Just ASCII letters are raised, whatever the locale: "h1" becomes "H1".
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return CString(std::move(name));
}

HtmlElementId HeadlessHtmlDom::Parent(HtmlElementId element) {
    const xmlNode* node = page_.ElementOf(element);
    return node ? page_.IdOf(node->parent) : 0;
}

HtmlElementId HeadlessHtmlDom::Sibling(HtmlElementId element, bool next) {
    const xmlNode* node = page_.ElementOf(element);
    if (!node) return 0;
    // Text and comments between elements are siblings in the tree too, so the walk goes on until
    // it meets an element.
    for (xmlNode* sibling = next ? node->next : node->prev; sibling; sibling = next ? sibling->next : sibling->prev) {
        if (XmlIsElement(sibling)) return page_.IdOf(sibling);
    }
    return 0;
}

HtmlElementId HeadlessHtmlDom::PreviousElement(HtmlElementId element) { return Sibling(element, false); }

HtmlElementId HeadlessHtmlDom::NextElement(HtmlElementId element) { return Sibling(element, true); }

std::vector<HtmlElementId> HeadlessHtmlDom::Children(HtmlElementId element) {
    std::vector<HtmlElementId> children;
    if (const xmlNode* node = page_.ElementOf(element)) {
        for (xmlNode* child = node->children; child; child = child->next) {
            if (XmlIsElement(child)) children.push_back(page_.IdOf(child));
        }
    }
    return children;
}

std::optional<CString> HeadlessHtmlDom::Attribute(HtmlElementId element, const CString& name) {
    const xmlNode* node = page_.ElementOf(element);
    const std::string attribute = HeadlessDomAttribute(name);
    // A missing attribute gives nullopt, one that is present without a value gives an empty
    // string; callers can tell them apart.
    if (!node || !xmlHasProp(node, XmlChars(attribute.c_str()))) return std::nullopt;
    return CString(Utf8ToGbk(XmlAttribute(node, attribute.c_str())));
}

bool HeadlessHtmlDom::SetAttribute(HtmlElementId element, const CString& name, const CString& value) {
    xmlNode* node = page_.ElementOf(element);
    const std::string attribute = HeadlessDomAttribute(name);
    // libxml2 keeps its strings in UTF-8, so the GBK value is converted on the way in, as
    // Attribute converts it on the way out. An existing attribute of that name is replaced.
    return node && !attribute.empty() &&
           xmlSetProp(node, XmlChars(attribute.c_str()), XmlChars(GbkToUtf8(value.str()).c_str())) != nullptr;
}

bool HeadlessHtmlDom::RemoveAttribute(HtmlElementId element, const CString& name) {
    xmlNode* node = page_.ElementOf(element);
    // xmlUnsetProp reports failure for an attribute that is not there, so removing a missing one
    // returns false.
    return node && xmlUnsetProp(node, XmlChars(HeadlessDomAttribute(name).c_str())) == 0;
}

std::vector<CString> HeadlessHtmlDom::AttributeNames(HtmlElementId element) {
    std::vector<CString> names;
    if (const xmlNode* node = page_.ElementOf(element)) {
        for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
            names.emplace_back(XmlLower(reinterpret_cast<const char*>(attribute->name)));
        }
    }
    return names;
}

CString HeadlessHtmlDom::FullAddress(HtmlElementId element, const CString& name) {
    const std::optional<CString> value = Attribute(element, name);
    // The page's address is asked for at each call, so a link resolves against the address the
    // page has at that moment.
    if (!value || value->IsEmpty()) return {};
    return CString(ResolveHtmlLink(url_(), value->str()));
}

CString HeadlessHtmlDom::InnerHtml(HtmlElementId element) {
    const xmlNode* node = page_.ElementOf(element);
    return node ? CString(page_.InnerHtml(node)) : CString();
}

CString HeadlessHtmlDom::OuterHtml(HtmlElementId element) {
    const xmlNode* node = page_.ElementOf(element);
    return node ? CString(page_.OuterHtml(node)) : CString();
}

bool HeadlessHtmlDom::IsContentBlank(HtmlElementId element) {
    const xmlNode* node = page_.ElementOf(element);
    // An element that is not found counts as blank.
    if (!node) return true;
    // Text is written as it stands (blanks need no escape); any other node
    // writes something.
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type != XML_TEXT_NODE) return false;
        // Up to the first other character, not the text's whole length.
        for (const xmlChar* c = child->content; c && *c; ++c) {
            // The bytes are UTF-8, so a no-break space (C2 A0) is none of these four and counts as
            // content.
            if (*c != '\r' && *c != '\n' && *c != ' ' && *c != '\t') return false;
        }
    }
    return true;
}

CString HeadlessHtmlDom::InnerText(HtmlElementId element) {
    const xmlNode* node = page_.ElementOf(element);
    return node ? CString(page_.InnerText(node)) : CString();
}

bool HeadlessHtmlDom::SetInnerHtml(HtmlElementId element, const CString& html) {
    xmlNode* node = page_.ElementOf(element);
    if (!node) return false;
    while (node->children) page_.Free(node->children);
    // The old children are gone by now, so appending puts the parsed nodes in as the whole
    // content, in their order.
    HeadlessDomInsert(node, nullptr, page_.ParseFragment(html.str()));
    return true;
}

bool HeadlessHtmlDom::SetOuterHtml(HtmlElementId element, const CString& html) {
    xmlNode* node = page_.ElementOf(element);
    // The root has no parent element to take the replacement, so it is refused.
    if (!node || node == page_.Root()) return false;
    // The old node marks the place for the new ones, so it may be freed only after they are linked
    // in.
    HeadlessDomInsert(node->parent, node, page_.ParseFragment(html.str()));
    page_.Free(node);
    return true;
}

bool HeadlessHtmlDom::InsertAdjacentHtml(HtmlElementId element, HtmlAdjacent where, const CString& html) {
    xmlNode* node = page_.ElementOf(element);
    const bool outside = where == HtmlAdjacent::BeforeBegin || where == HtmlAdjacent::AfterEnd;
    // Refusals come before the parse, so no parsed nodes are left without a place in the tree.
    // Only the two outside positions need a parent; inserting inside the root is allowed.
    if (!node || (outside && node == page_.Root())) return false;
    const std::vector<xmlNode*> nodes = page_.ParseFragment(html.str());
    switch (where) {
    case HtmlAdjacent::BeforeBegin: HeadlessDomInsert(node->parent, node, nodes); break;
    // The first child is read once, before the insertion, so all the nodes land ahead of the old
    // content. In an empty element it is null and they are appended.
    case HtmlAdjacent::AfterBegin: HeadlessDomInsert(node, node->children, nodes); break;
    case HtmlAdjacent::BeforeEnd: HeadlessDomInsert(node, nullptr, nodes); break;
    // For a last child `next` is null, which appends to the parent.
    case HtmlAdjacent::AfterEnd: HeadlessDomInsert(node->parent, node->next, nodes); break;
    }
    return true;
}

bool HeadlessHtmlDom::RemoveNode(HtmlElementId element, bool deep) {
    xmlNode* node = page_.ElementOf(element);
    if (!node || node == page_.Root()) return false;
    if (deep) {
        page_.Free(node);
    } else {
        page_.Unwrap(node);
    }
    return true;
}

HtmlElementId HeadlessHtmlDom::CreateElement(HtmlElementId parent, const CString& tag, HtmlElementId before) {
    xmlNode* node = page_.ElementOf(parent);
    xmlNode* next = before ? page_.ElementOf(before) : nullptr;
    const std::string name = XmlLower(tag.str());
    // `before` must be a direct child of the parent. One that is given but not found is a failure,
    // not a request to append.
    if (!node || name.empty() || (before && (!next || next->parent != node))) return 0;
    // The new element belongs to no parent until it is linked in the next step; its id is asked
    // for after that.
    xmlNode* element = xmlNewDocNode(page_.Doc(), nullptr, XmlChars(name.c_str()), nullptr);
    HeadlessDomInsert(node, next, {element});
    return page_.IdOf(element);
}

CString HeadlessHtmlDom::StyleProperty(HtmlElementId element, const CString& property) {
    const xmlNode* node = page_.ElementOf(element);
    if (!node) return {};
    return CString(Utf8ToGbk(CssDeclarations(XmlAttribute(node, "style")).Get(property.str())));
}

bool HeadlessHtmlDom::SetStyleProperty(HtmlElementId element, const CString& property, const CString& value) {
    const std::pair<CString, CString> one{property, value};
    // The span points at the local pair, which lives until the call returns.
    return SetStyleProperties(element, std::span(&one, 1));
}

bool HeadlessHtmlDom::SetStyleProperties(HtmlElementId element,
                                         std::span<const std::pair<CString, CString>> properties) {
    xmlNode* node = page_.ElementOf(element);
    const auto unnamed = [](const auto& property) { return property.first.IsEmpty(); };
    // Names are checked before anything is written, so one empty name leaves the whole style as it
    // was.
    if (!node || std::any_of(properties.begin(), properties.end(), unnamed)) return false;
    CssDeclarations style(XmlAttribute(node, "style"));
    // Applied in order: a later entry for the same property wins, and an empty value removes it.
    for (const auto& [name, value] : properties) style.Set(name.str(), GbkToUtf8(value.str()));
    const std::string text = style.Text();
    // When the last property goes, the attribute goes with it instead of staying as an empty
    // style.
    if (text.empty()) {
        xmlUnsetProp(node, XmlChars("style"));
    } else {
        xmlSetProp(node, XmlChars("style"), XmlChars(text.c_str()));
    }
    return true;
}

// The order here defines the sheet numbers used by the other methods: STYLE and stylesheet LINK
// elements are counted together in document order. With a LINK followed by a STYLE, the STYLE is
// sheet 1. Adding or removing such an element shifts the numbers after it.
std::vector<xmlNode*> HeadlessHtmlDom::Sheets() const {
    std::vector<xmlNode*> sheets;
    for (xmlNode* node = page_.Root(); node; node = XmlNextNode(node)) {
        if (HeadlessDomIsSheet(node)) sheets.push_back(node);
    }
    return sheets;
}

xmlNode* HeadlessHtmlDom::Sheet(std::size_t sheet) const {
    const std::vector<xmlNode*> sheets = Sheets();
    return sheet < sheets.size() ? sheets[sheet] : nullptr;
}

std::vector<CString> HeadlessHtmlDom::StyleSheets() {
    std::vector<CString> sheets;
    for (const xmlNode* node : Sheets()) {
        // A STYLE element gets an empty entry instead of being left out, so that positions in the
        // list match the sheet numbers.
        sheets.emplace_back(XmlNamed(node, "link") ? Utf8ToGbk(XmlAttribute(node, "href")) : std::string());
    }
    return sheets;
}

std::vector<CString> HeadlessHtmlDom::RuleSelectors(std::size_t sheet) {
    std::vector<CString> selectors;
    const xmlNode* node = Sheet(sheet);
    // Sheet gives null for a number out of range, so this relies on XmlNamed answering false for
    // null. Linked sheets end here as well, with no rules.
    if (!XmlNamed(node, "style")) return selectors;
    for (const CssRule& rule : ParseCssRules(XmlRawText(node))) selectors.emplace_back(Utf8ToGbk(rule.selector));
    return selectors;
}

CString HeadlessHtmlDom::RuleStyleProperty(std::size_t sheet, std::size_t rule, const CString& property) {
    const xmlNode* node = Sheet(sheet);
    if (!XmlNamed(node, "style")) return {};
    const std::vector<CssRule> rules = ParseCssRules(XmlRawText(node));
    // Rule numbers count the parsed rules only. An at-rule is dropped by the parser and takes no
    // number, so in "@import ...; p {...} b {...}" the rule for b is 1.
    return rule < rules.size() ? CString(Utf8ToGbk(rules[rule].declarations.Get(property.str()))) : CString();
}

bool HeadlessHtmlDom::SetRuleStyleProperty(std::size_t sheet, std::size_t rule, const CString& property,
                                           const CString& value) {
    xmlNode* node = Sheet(sheet);
    if (!XmlNamed(node, "style") || property.IsEmpty()) return false;
    std::vector<CssRule> rules = ParseCssRules(XmlRawText(node));
    if (rule >= rules.size()) return false;
    rules[rule].declarations.Set(property.str(), GbkToUtf8(value.str()));
    // The whole text is replaced, so comments and at-rules, which the parser drops, do not survive
    // a change to any rule.
    WriteRules(node, rules);
    return true;
}

bool HeadlessHtmlDom::AddRule(std::size_t sheet, const CString& selector, const CString& declarations) {
    xmlNode* node = Sheet(sheet);
    if (!XmlNamed(node, "style") || selector.IsEmpty()) return false;
    std::vector<CssRule> rules = ParseCssRules(XmlRawText(node));
    // The new rule goes last, so the numbers of the existing rules stay as they are.
    rules.push_back({GbkToUtf8(selector.str()), CssDeclarations(GbkToUtf8(declarations.str()))});
    WriteRules(node, rules);
    return true;
}

// Replaces the style element's children by one text node. The loop depends on Free taking the
// child out of its parent; otherwise it would not end.
void HeadlessHtmlDom::WriteRules(xmlNode* style, const std::vector<CssRule>& rules) {
    while (style->children) page_.Free(style->children);
    XmlLink(style, nullptr, xmlNewDocText(page_.Doc(), XmlChars(CssRulesText(rules).c_str())));
}

// Reports three cases: a whole node is an Element selection, equal offsets are a Caret, and
// differing ones are Text. For the last two the selected node lies inside an element, so the id
// given is its parent's. Offsets 3 and 3 give a caret, 3 and 7 a text selection with its HTML and
// plain text.
HtmlSelection HeadlessHtmlDom::Selection() {
    const HtmlDocSelection& selected = page_.Selection();
    if (!selected.node) return {};
    if (selected.whole) return {HtmlSelectionKind::Element, page_.IdOf(selected.node)};
    const HtmlElementId parent = page_.IdOf(selected.node->parent);
    if (selected.begin == selected.end) return {HtmlSelectionKind::Caret, parent};
    return {HtmlSelectionKind::Text, parent, CString(SelectedHtml(page_)), CString(SelectedText(page_))};
}

bool HeadlessHtmlDom::SelectElement(HtmlElementId element) {
    xmlNode* node = page_.ElementOf(element);
    if (!node) return false;
    // With the last member set, the node is selected as a whole and Selection does not look at the
    // offsets.
    page_.Select({node, 0, 0, true});
    return true;
}

bool HeadlessHtmlDom::PlaceCaret(HtmlElementId element, bool atEnd) {
    xmlNode* node = page_.ElementOf(element);
    if (!node) return false;
    xmlNode* text = HeadlessDomTextIn(node, atEnd);
    // A caret is kept as a text node and an offset, so an element without text gets an empty text
    // node to hold it.
    if (!text) {
        text = xmlNewDocText(page_.Doc(), XmlChars(""));
        XmlLink(node, nullptr, text);
    }
    // Offsets count UTF-8 bytes, not characters: the end of a text of one Chinese character is
    // usually 3.
    const std::size_t offset = atEnd ? static_cast<std::size_t>(xmlStrlen(text->content)) : 0;
    page_.Select({text, offset, offset});
    return true;
}

// Works on the selection kept in the page, the same one that SelectElement and PlaceCaret set.
bool HeadlessHtmlDom::PasteHtml(const CString& html) { return PasteHtmlAtSelection(page_, html.str()); }

}  // namespace plat::detail
