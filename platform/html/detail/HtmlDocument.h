#pragma once
// A parsed HTML page (libxml2's HTML parser) for the headless view: its
// title, links, text and serialisation, ids for its elements, HTML
// fragments parsed into it, and the selection editing works on. Texts in
// and out are GBK; the page's own bytes are decoded by the charset it
// declares (GBK when it declares none and is not UTF-8).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/html/HtmlControl.h"
#include "platform/html/HtmlDom.h"

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

namespace plat::detail {

// A text node and a stretch of its UTF-8 bytes (a caret when empty), or
// an element selected as a whole.
struct HtmlDocSelection {
    xmlNode* node = nullptr;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool whole = false;
};

class HtmlDocument {
public:
    // `encoding` names the charset the server declared (empty: none).
    explicit HtmlDocument(std::string_view bytes = {}, const std::string& encoding = {});
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    // Replaces the page; every id names nothing afterwards.
    void Load(std::string_view bytes, const std::string& encoding = {});
    // The page as UTF-8 HTML, and the page again from it (undo).
    std::string Snapshot() const;
    void Restore(const std::string& snapshot);

    std::string Title() const;
    std::vector<HtmlLink> Links() const;
    std::string Text() const;
    std::string Html() const;
    // The page in GBK, declaring GBK, as a saved file holds it.
    std::string SavedHtml() const;

    xmlDoc* Doc() const { return doc_; }
    xmlNode* Root() const;
    xmlNode* Body() const;
    xmlNode* Head() const;

    // An element's id (0 for anything else), and the element of an id.
    HtmlElementId IdOf(xmlNode* element);
    xmlNode* ElementOf(HtmlElementId id) const;
    // Nodes parsed from GBK HTML as a BODY holds them, not yet in the
    // page.
    std::vector<xmlNode*> ParseFragment(std::string_view gbk);
    // Takes the node out of the page and frees it: its ids name nothing
    // and a selection inside it ends.
    void Free(xmlNode* node);
    // A node leaves the page alone (its children stay in its place).
    void Unwrap(xmlNode* node);

    std::string OuterHtml(const xmlNode* node) const;
    std::string InnerHtml(const xmlNode* node) const;
    std::string InnerText(const xmlNode* node) const;

    const HtmlDocSelection& Selection() const { return selection_; }
    void Select(const HtmlDocSelection& selection) { selection_ = selection; }
    // Selects the first occurrence of the text in one text node.
    bool SelectText(std::string_view gbkText);

private:
    void Parse(std::string_view bytes, const std::string& encoding);
    void Forget(xmlNode* node);

    xmlDoc* doc_ = nullptr;
    std::unordered_map<HtmlElementId, xmlNode*> elements_;
    HtmlDocSelection selection_;
};

// The encoding to decode a page with: the charset it declares, else the
// one its server declared, else UTF-8 when the bytes read as UTF-8 text,
// else GBK (GB18030 stands for the whole GB family).
std::string HtmlPageEncoding(std::string_view bytes, const std::string& declared = {});

}  // namespace plat::detail
