/*
 * Walks, reads and edits libxml2 trees through their raw node links, and prepares text for HTML.
 * The searches and text collectors follow children and next pointers, while the step functions
 * climb through parent, so they need no stack and can resume from a bare node. Text is copied into
 * std::string, leaving callers nothing of libxml2's to free.
 */
#include "platform/html/detail/HtmlXml.h"

#include <libxml/tree.h>


namespace plat::detail {

bool XmlIsElement(const xmlNode* node) { return node && node->type == XML_ELEMENT_NODE && node->name; }

bool XmlNamed(const xmlNode* node, const char* name) {
    return XmlIsElement(node) && xmlStrcasecmp(node->name, XmlChars(name)) == 0;
}

// Recursion covers a node's whole subtree before the loop moves to its next sibling. The starting
// node's later siblings are searched too, but not its ancestors' siblings.
xmlNode* XmlFindElement(xmlNode* node, const char* name) {
    for (; node; node = node->next) {
        if (XmlNamed(node, name)) return node;
        if (xmlNode* found = XmlFindElement(node->children, name)) return found;
    }
    return nullptr;
}

xmlNode* XmlNextNode(xmlNode* node, bool intoChildren) {
    if (intoChildren && node->children) return node->children;
    while (node && !node->next) node = node->parent;
    return node ? node->next : nullptr;
}

xmlNode* XmlNextInside(xmlNode* node, const xmlNode* root) {
    if (node->children) return node->children;
    // The test against root comes before the look at next; otherwise the walk would slip out to
    // root's own sibling.
    for (; node && node != root; node = node->parent) {
        if (node->next) return node->next;
    }
    return nullptr;
}

std::string XmlOwned(xmlChar* text) {
    std::string result = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return result;
}

std::string XmlAttribute(const xmlNode* node, const char* name) { return XmlOwned(xmlGetProp(node, XmlChars(name))); }

// Takes the siblings after the node as well, so pass an element's children to get that element's
// text alone.
void XmlAppendText(const xmlNode* node, std::string& out) {
    for (; node; node = node->next) {
        if (node->type == XML_TEXT_NODE && node->content) {
            out += reinterpret_cast<const char*>(node->content);
        } else if (XmlIsElement(node) && !XmlNamed(node, "script") && !XmlNamed(node, "style")) {
            XmlAppendText(node->children, out);
        }
    }
}

void XmlLink(xmlNode* parent, xmlNode* before, xmlNode* node) {
    node->parent = parent;
    node->next = before;
    // The old neighbour must be read before the links below overwrite before->prev or
    // parent->last.
    node->prev = before ? before->prev : parent->last;
    if (node->prev) {
        node->prev->next = node;
    } else {
        parent->children = node;
    }
    if (before) {
        before->prev = node;
    } else {
        parent->last = node;
    }
}

std::string XmlRawText(const xmlNode* element) {
    std::string text;
    for (const xmlNode* node = element->children; node; node = node->next) {
        if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->content) {
            text += reinterpret_cast<const char*>(node->content);
        }
    }
    return text;
}

std::string HtmlEscaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string WithNbspReferences(std::string utf8) {
    // The search resumes at the replaced spot, which is fine because the inserted reference holds
    // no C2 A0 pair to be found again.
    for (std::size_t at = utf8.find("\xC2\xA0"); at != std::string::npos; at = utf8.find("\xC2\xA0", at)) {
        utf8.replace(at, 2, "&nbsp;");
    }
    return utf8;
}

std::string XmlLower(std::string_view text) {
    // ASCII only, as tolower in the C locale the program keeps, without
    // a library call a character.
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace plat::detail
