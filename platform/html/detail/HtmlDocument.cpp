/*
 * Owns a libxml2 HTML tree and the two things that point into it: the map from ids to elements and
 * the selection. Bytes are decoded by the encoding HtmlPageEncoding picks, and the tree is then
 * read by walking it or by dumping it as UTF-8 that is converted to GBK. Nodes have to leave
 * through Free or Unwrap, which drop the ids and the selection that would otherwise point at freed
 * memory. Load replaces the tree and clears both at once.
 */
#include "platform/html/detail/HtmlDocument.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/tree.h>

#include <atomic>
#include <cctype>
#include <cstdint>

#include "platform/base/GbkText.h"
#include "platform/html/detail/HtmlXml.h"

namespace plat::detail {

namespace {

// Damaged markup is repaired silently and nothing is fetched. IGNORE_ENC keeps the parser from
// following a charset inside the page, so the encoding passed to HtmlDocRead decides.
constexpr int kHtmlDocParseOptions =
    HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC;

// Ids of every headless page of the process, so none names an element of
// another page.
std::atomic<HtmlElementId>& HtmlDocNextId() {
    // Starts at 1 because 0 means no element. The counter is atomic, so two threads can't draw the
    // same id.
    static std::atomic<HtmlElementId> next{1};
    return next;
}

// Whether undeclared bytes read as UTF-8: valid UTF-8 whose characters
// are mostly of three bytes or more, as Chinese text is. Short GBK text
// is often valid UTF-8 too, but of two-byte characters.
bool HtmlDocLooksUtf8(std::string_view bytes) {
    std::size_t shortOnes = 0;
    std::size_t longOnes = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // The lead byte tells how many bytes follow: none for ASCII, one for 110xxxxx, two for
        // 1110xxxx, three for 11110xxx. The 9 marks a byte that can't start a character.
        const std::size_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
        // For a longer character this catches one cut off at the end of the bytes; the added 1
        // keeps the test from failing ASCII.
        if (extra == 9 || i + extra >= bytes.size() + (extra == 0)) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) >> 6) != 2) return false;
        }
        if (extra == 1) ++shortOnes;
        if (extra > 1) ++longOnes;
        i += extra + 1;
    }
    // Plain ASCII and empty input give 0 and 0 and so count as UTF-8. One three-byte character
    // against two of two bytes gives false.
    return longOnes >= shortOnes;
}

// The caller owns the document and frees it with xmlFreeDoc; null means the parser made none.
xmlDoc* HtmlDocRead(std::string_view bytes, const char* encoding) {
    return htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding, kHtmlDocParseOptions);
}

// libxml2 writes a non-breaking space as the character; pages and editors
// expect the reference.
std::string HtmlDocDump(xmlDoc* doc, const xmlNode* node) {
    xmlBuffer* buffer = xmlBufferCreate();
    xmlOutputBuffer* output = xmlOutputBufferCreateBuffer(buffer, nullptr);
    // Unformatted: no line breaks added between elements.
    htmlNodeDumpFormatOutput(output, doc, const_cast<xmlNode*>(node), "UTF-8", 0);
    // Closing flushes the output into the buffer, so it has to come before the content is read. It
    // doesn't free the buffer.
    xmlOutputBufferClose(output);
    std::string html(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return WithNbspReferences(std::move(html));
}

// A node counts as inside itself, so Free also ends a selection of the very element it removes.
bool HtmlDocInside(const xmlNode* node, const xmlNode* subtree) {
    for (; node; node = node->parent) {
        if (node == subtree) return true;
    }
    return false;
}

}  // namespace

// The GB family decodes as its widest member.
std::string HtmlDocCharsetName(const std::string& charset) {
    if (charset == "gb2312" || charset == "gbk" || charset == "gb18030" || charset == "x-gbk") return "GB18030";
    return charset;
}

std::string HtmlPageEncoding(std::string_view bytes, const std::string& declared) {
    // Only the first 2048 bytes are searched, in lower case, which is also the form
    // HtmlDocCharsetName compares with.
    const std::string head = XmlLower(bytes.substr(0, 2048));
    const std::size_t at = head.find("charset=");
    if (at != std::string::npos) {
        // Skips the eight characters of "charset=" and any quotes. From charset="gb2312" the name
        // gb2312 is cut out, and GB18030 is returned.
        std::size_t begin = at + 8;
        while (begin < head.size() && (head[begin] == '"' || head[begin] == '\'')) ++begin;
        std::size_t end = begin;
        while (end < head.size() &&
               (std::isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' || head[end] == '_')) {
            ++end;
        }
        const std::string charset = head.substr(begin, end - begin);
        // An empty name falls through to the server's charset and then to the guess from the
        // bytes.
        if (!charset.empty()) return HtmlDocCharsetName(charset);
    }
    if (!declared.empty()) return HtmlDocCharsetName(XmlLower(declared));
    return HtmlDocLooksUtf8(bytes) ? "UTF-8" : "GB18030";
}

HtmlDocument::HtmlDocument(std::string_view bytes, const std::string& encoding) { Parse(bytes, encoding); }

HtmlDocument::~HtmlDocument() { xmlFreeDoc(doc_); }

void HtmlDocument::Load(std::string_view bytes, const std::string& encoding) {
    xmlFreeDoc(doc_);
    // The ids and the selection point at nodes of the document just freed, so both go before the
    // new page is parsed.
    elements_.clear();
    selection_ = {};
    Parse(bytes, encoding);
}

void HtmlDocument::Parse(std::string_view bytes, const std::string& declared) {
    doc_ = HtmlDocRead(bytes, HtmlPageEncoding(bytes, declared).c_str());
    // Each step runs only if the one before left no document, and a missing root element is added
    // at the end, because the other methods start from Root().
    if (!doc_) doc_ = HtmlDocRead(bytes, "GB18030");
    if (!doc_) doc_ = htmlNewDoc(nullptr, nullptr);
    if (!Root()) xmlDocSetRootElement(doc_, xmlNewDocNode(doc_, nullptr, XmlChars("html"), nullptr));
}

std::string HtmlDocument::Snapshot() const { return HtmlDocDump(doc_, Root()); }

void HtmlDocument::Restore(const std::string& snapshot) { Load(snapshot, "UTF-8"); }

xmlNode* HtmlDocument::Root() const { return xmlDocGetRootElement(doc_); }

xmlNode* HtmlDocument::Body() const { return XmlFindElement(Root(), "body"); }

xmlNode* HtmlDocument::Head() const { return XmlFindElement(Root(), "head"); }

std::string HtmlDocument::Title() const {
    const xmlNode* title = XmlFindElement(Root(), "title");
    std::string text;
    if (title) XmlAppendText(title->children, text);
    return Utf8ToGbk(text);
}

std::vector<HtmlLink> HtmlDocument::Links() const {
    std::vector<HtmlLink> links;
    // Document order: a node, then its children, then its next sibling.
    for (xmlNode* node = Root(); node;) {
        if (XmlNamed(node, "a") && xmlHasProp(node, XmlChars("href"))) {
            std::string text;
            XmlAppendText(node->children, text);
            links.push_back({CString(Utf8ToGbk(XmlAttribute(node, "href"))), CString(Utf8ToGbk(text))});
        }
        node = XmlNextNode(node);
    }
    return links;
}

std::string HtmlDocument::Text() const {
    std::string text;
    if (const xmlNode* body = Body()) XmlAppendText(body->children, text);
    return Utf8ToGbk(text);
}

std::string HtmlDocument::Html() const { return Utf8ToGbk(Snapshot()); }

std::string HtmlDocument::SavedHtml() const {
    // A deep copy, so that removing and adding declarations leaves the open page as it is.
    xmlDoc* copy = xmlCopyDoc(doc_, 1);
    if (!copy) return Html();
    // The page's own charset declarations give way to the one of the file.
    for (xmlNode* node = xmlDocGetRootElement(copy); node;) {
        xmlNode* next = XmlNextNode(node);
        const bool declares = XmlNamed(node, "meta") && (xmlHasProp(node, XmlChars("charset")) ||
                                                         XmlLower(XmlAttribute(node, "http-equiv")) == "content-type");
        if (declares) {
            // The next node is found before the meta is freed, and without going down into it,
            // since its children are freed too.
            next = XmlNextNode(node, false);
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        }
        node = next;
    }
    // Called after the old declarations are gone, so that GBK is the one charset the copy names,
    // matching the conversion below.
    htmlSetMetaEncoding(copy, XmlChars("GBK"));
    std::string html = Utf8ToGbk(HtmlDocDump(copy, xmlDocGetRootElement(copy)));
    xmlFreeDoc(copy);
    return html;
}

HtmlElementId HtmlDocument::IdOf(xmlNode* element) {
    if (!XmlIsElement(element)) return 0;
    // libxml2 leaves _private to the application. It holds the id itself as a number, not a
    // pointer, so asking again returns the same id.
    auto id = static_cast<HtmlElementId>(reinterpret_cast<std::uintptr_t>(element->_private));
    if (!id) {
        id = HtmlDocNextId()++;
        element->_private = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        elements_[id] = element;
    }
    return id;
}

// An id that was forgotten, or belongs to another page, gives null and not a stale pointer.
xmlNode* HtmlDocument::ElementOf(HtmlElementId id) const {
    const auto it = elements_.find(id);
    return it == elements_.end() ? nullptr : it->second;
}

// Returns nodes that belong to the page's document but have no parent, so the caller must link or
// free them. It is empty when parsing fails.
std::vector<xmlNode*> HtmlDocument::ParseFragment(std::string_view gbk) {
    const std::string page = "<html><body>" + GbkToUtf8(gbk) + "</body></html>";
    // Passes UTF-8 directly and not through HtmlPageEncoding, so a charset named in the fragment
    // has no effect.
    xmlDoc* parsed = HtmlDocRead(page, "UTF-8");
    std::vector<xmlNode*> nodes;
    if (!parsed) return nodes;
    if (xmlNode* body = XmlFindElement(xmlDocGetRootElement(parsed), "body")) {
        for (xmlNode* child = body->children; child; child = child->next) {
            // Copied into doc_, because the parsed nodes die with their own document below.
            if (xmlNode* copy = xmlDocCopyNode(child, doc_, 1)) nodes.push_back(copy);
        }
    }
    xmlFreeDoc(parsed);
    return nodes;
}

// Drops the ids of a node, of the siblings after it and of the elements below them. Because it
// follows siblings, Free hands it the children and erases the node's own id itself.
void HtmlDocument::Forget(xmlNode* node) {
    for (; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE && node->_private) {
            elements_.erase(static_cast<HtmlElementId>(reinterpret_cast<std::uintptr_t>(node->_private)));
            node->_private = nullptr;
        }
        if (node->type == XML_ELEMENT_NODE) Forget(node->children);
    }
}

void HtmlDocument::Free(xmlNode* node) {
    if (!node) return;
    // Has to happen before xmlFreeNode, while the parent links from the selected node can still be
    // climbed.
    if (HtmlDocInside(selection_.node, node)) selection_ = {};
    xmlUnlinkNode(node);
    if (node->type == XML_ELEMENT_NODE && node->_private) {
        elements_.erase(static_cast<HtmlElementId>(reinterpret_cast<std::uintptr_t>(node->_private)));
    }
    if (node->type == XML_ELEMENT_NODE) Forget(node->children);
    xmlFreeNode(node);
}

void HtmlDocument::Unwrap(xmlNode* node) {
    while (xmlNode* child = node->children) {
        xmlUnlinkNode(child);
        // Each child goes in directly before the node, which keeps their order. The node is empty
        // when it is freed, so ids and a selection inside the children stay valid. The node must
        // have a parent.
        XmlLink(node->parent, node, child);
    }
    Free(node);
}

std::string HtmlDocument::OuterHtml(const xmlNode* node) const { return Utf8ToGbk(HtmlDocDump(doc_, node)); }

std::string HtmlDocument::InnerHtml(const xmlNode* node) const {
    std::string html;
    for (const xmlNode* child = node->children; child; child = child->next) html += HtmlDocDump(doc_, child);
    return Utf8ToGbk(html);
}

std::string HtmlDocument::InnerText(const xmlNode* node) const {
    std::string text;
    XmlAppendText(node->children, text);
    return Utf8ToGbk(text);
}

// The text has to lie within one text node: words split by a tag are not found. An earlier
// selection is dropped even when nothing matches.
bool HtmlDocument::SelectText(std::string_view gbkText) {
    const std::string wanted = GbkToUtf8(gbkText);
    selection_ = {};
    if (wanted.empty()) return false;
    for (xmlNode* node = Root(); node;) {
        if (node->type == XML_TEXT_NODE && node->content) {
            const std::string_view content = reinterpret_cast<const char*>(node->content);
            const std::size_t at = content.find(wanted);
            if (at != std::string_view::npos) {
                // The offsets are UTF-8 bytes: two Chinese characters after one letter give 1 to
                // 7.
                selection_ = {node, at, at + wanted.size()};
                return true;
            }
        }
        // The contents of script and style elements are not searched.
        node = XmlNextNode(node, !XmlNamed(node, "script") && !XmlNamed(node, "style"));
    }
    return false;
}

}  // namespace plat::detail
