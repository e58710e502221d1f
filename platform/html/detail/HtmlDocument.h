#pragma once
// A parsed HTML page (libxml2's HTML parser): its title, links, text and
// serialisation, and a text selection that editing commands format.
// Texts in and out are GBK; the page's own bytes are decoded by the
// charset it declares (GBK when it declares none and is not UTF-8).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/html/HtmlControl.h"

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

namespace plat::detail {

// A piece of the page's text as drawn: GBK text, the index of the link it
// belongs to (-1: none), and whether it starts a new line.
struct HtmlTextRun {
    std::string text;
    int link = -1;
    bool newLine = false;
};

class HtmlDocument {
public:
    explicit HtmlDocument(std::string_view bytes);
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    std::string Title() const;
    std::vector<HtmlLink> Links() const;
    std::string Text() const;
    std::string Html() const;
    // The body's text in reading order, whitespace collapsed, blocks on
    // lines of their own.
    std::vector<HtmlTextRun> Runs() const;

    // Selects the first occurrence of the text in one text node.
    bool Select(std::string_view gbkText);
    bool Exec(std::string_view command, std::string_view gbkValue);

private:
    struct Selection {
        xmlNode* node = nullptr;  // the text node holding it
        std::size_t begin = 0;    // bytes of UTF-8 in the node
        std::size_t end = 0;
    };

    xmlNode* Root() const;
    xmlNode* Body() const;
    xmlNode* WrapSelection(const char* tag);
    xmlNode* ReplaceSelection(const char* tag);
    bool AlignBlock(const char* align);

    xmlDoc* doc_ = nullptr;
    Selection selection_;
};

// The encoding to decode a page with: its declared charset (GBK for the
// GB family), else UTF-8 when the bytes are valid UTF-8, else GBK.
std::string HtmlPageEncoding(std::string_view bytes);

}  // namespace plat::detail
