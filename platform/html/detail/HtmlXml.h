#pragma once
// Small helpers over libxml2's tree for the headless view: names,
// attributes and text of nodes (UTF-8, as libxml2 keeps them).

#include <string>
#include <string_view>

typedef struct _xmlNode xmlNode;
typedef unsigned char xmlChar;

namespace plat::detail {

inline const xmlChar* XmlChars(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// An element of the name, compared without regard to case.
bool XmlNamed(const xmlNode* node, const char* name);
bool XmlIsElement(const xmlNode* node);
// The first element of the name in document order from `node` on.
xmlNode* XmlFindElement(xmlNode* node, const char* name);
// The node after `node` in document order: its first child (unless
// `intoChildren` is false), else the next sibling of it or of its
// nearest ancestor that has one; null at the end.
xmlNode* XmlNextNode(xmlNode* node, bool intoChildren = true);
// XmlNextNode within the subtree of `root`: null once the walk leaves it.
xmlNode* XmlNextInside(xmlNode* node, const xmlNode* root);
// Takes libxml2's text and frees it; empty for null.
std::string XmlOwned(xmlChar* text);
// An attribute's value; empty when the element has none.
std::string XmlAttribute(const xmlNode* node, const char* name);
// The text of the nodes from `node` on and their descendants, without
// scripts and style sheets.
void XmlAppendText(const xmlNode* node, std::string& out);
// Puts the node (not in a tree) into `parent` before its child `before`
// (null: last). Unlike libxml2's own calls it never merges text nodes, so
// a text node that is pointed at stays.
void XmlLink(xmlNode* parent, xmlNode* before, xmlNode* node);
// The text an element holds as it stands (a STYLE's rules).
std::string XmlRawText(const xmlNode* element);
// Text as HTML: &, <, > and " as references (byte by byte, so GBK text
// stays whole: no trail byte is one of them).
std::string HtmlEscaped(std::string_view text);
// UTF-8 HTML with each non-breaking space as "&nbsp;", as pages and
// editors expect to read it.
std::string WithNbspReferences(std::string utf8);
// ASCII letters in lower case.
std::string XmlLower(std::string_view text);

}  // namespace plat::detail
