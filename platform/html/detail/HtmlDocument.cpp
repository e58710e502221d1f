#include "platform/html/detail/HtmlDocument.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/base/GbkText.h"

namespace plat::detail {

namespace {

const xmlChar* HtmlDocXml(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

bool HtmlDocNamed(const xmlNode* node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && node->name &&
           xmlStrcasecmp(node->name, HtmlDocXml(name)) == 0;
}

xmlNode* HtmlDocFindElement(xmlNode* node, const char* name) {
    for (; node; node = node->next) {
        if (HtmlDocNamed(node, name)) return node;
        if (xmlNode* found = HtmlDocFindElement(node->children, name)) return found;
    }
    return nullptr;
}

std::string HtmlDocOwned(xmlChar* text) {
    std::string result = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return result;
}

// The text of a subtree, without scripts and style sheets.
void HtmlDocAppendText(const xmlNode* node, std::string& out) {
    for (; node; node = node->next) {
        if (node->type == XML_TEXT_NODE && node->content) {
            out += reinterpret_cast<const char*>(node->content);
        } else if (node->type == XML_ELEMENT_NODE && !HtmlDocNamed(node, "script") && !HtmlDocNamed(node, "style")) {
            HtmlDocAppendText(node->children, out);
        }
    }
}

void HtmlDocCollectLinks(xmlNode* node, std::vector<HtmlLink>& links) {
    for (; node; node = node->next) {
        if (HtmlDocNamed(node, "a") && xmlHasProp(node, HtmlDocXml("href"))) {
            std::string text;
            HtmlDocAppendText(node->children, text);
            links.push_back({CString(Utf8ToGbk(HtmlDocOwned(xmlGetProp(node, HtmlDocXml("href"))))),
                             CString(Utf8ToGbk(text))});
        }
        HtmlDocCollectLinks(node->children, links);
    }
}

std::string HtmlDocLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool HtmlDocIsUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const std::size_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
        if (extra == 9 || i + extra >= bytes.size() + (extra == 0)) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) >> 6) != 2) return false;
        }
        i += extra + 1;
    }
    return true;
}

bool HtmlDocIsBlock(const xmlNode* node) {
    static constexpr const char* kBlocks[] = {"p",  "div", "br", "li", "tr", "hr", "table", "ul", "ol",
                                              "h1", "h2",  "h3", "h4", "h5", "h6", "pre",   "center"};
    return std::any_of(std::begin(kBlocks), std::end(kBlocks),
                       [node](const char* name) { return HtmlDocNamed(node, name); });
}

// Collects the runs of a subtree; `link` counts the links met so far, as
// HtmlDocCollectLinks numbers them.
class HtmlDocRunWalker {
public:
    std::vector<HtmlTextRun> runs;

    void Walk(const xmlNode* node, int currentLink) {
        for (; node; node = node->next) {
            if (node->type == XML_TEXT_NODE && node->content) {
                Append(reinterpret_cast<const char*>(node->content), currentLink);
            } else if (node->type == XML_ELEMENT_NODE && !HtmlDocNamed(node, "script") &&
                       !HtmlDocNamed(node, "style")) {
                const bool block = HtmlDocIsBlock(node);
                if (block) lineBreak_ = true;
                int childLink = currentLink;
                if (HtmlDocNamed(node, "a") && xmlHasProp(node, HtmlDocXml("href"))) childLink = links_++;
                Walk(node->children, childLink);
                if (block) lineBreak_ = true;
            }
        }
    }

private:
    void Append(std::string_view utf8, int link) {
        std::string text;
        for (const char c : utf8) {
            const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
            if (!space) {
                text += c;
                spacePending_ = false;
            } else if (!spacePending_ && !(text.empty() && (runs.empty() || lineBreak_))) {
                text += ' ';
                spacePending_ = true;
            }
        }
        if (text.empty()) return;
        if (runs.empty() || lineBreak_ || runs.back().link != link) {
            runs.push_back({{}, link, lineBreak_ && !runs.empty()});
            lineBreak_ = false;
        }
        runs.back().text += Utf8ToGbk(text);
    }

    int links_ = 0;
    bool lineBreak_ = false;
    bool spacePending_ = false;
};

// Formatting commands that wrap the selection in an element, with the
// attribute their value goes to.
struct HtmlDocWrapCommand {
    const char* command;
    const char* tag;
    const char* attribute;
};

constexpr HtmlDocWrapCommand kHtmlDocWrapCommands[] = {
    {"bold", "b", nullptr},           {"italic", "i", nullptr},          {"underline", "u", nullptr},
    {"strikethrough", "strike", nullptr}, {"superscript", "sup", nullptr}, {"subscript", "sub", nullptr},
    {"forecolor", "font", "color"},   {"fontname", "font", "face"},      {"fontsize", "font", "size"},
    {"createlink", "a", "href"},
};

struct HtmlDocAlignCommand {
    const char* command;
    const char* align;
};

constexpr HtmlDocAlignCommand kHtmlDocAlignCommands[] = {
    {"justifyleft", "left"}, {"justifycenter", "center"}, {"justifyright", "right"}, {"justifyfull", "justify"},
};

}  // namespace

std::string HtmlPageEncoding(std::string_view bytes) {
    const std::string head = HtmlDocLower(bytes.substr(0, 2048));
    const std::size_t at = head.find("charset=");
    if (at != std::string::npos) {
        std::size_t begin = at + 8;
        while (begin < head.size() && (head[begin] == '"' || head[begin] == '\'')) ++begin;
        std::size_t end = begin;
        while (end < head.size() && (std::isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' ||
                                     head[end] == '_')) {
            ++end;
        }
        const std::string charset = head.substr(begin, end - begin);
        if (charset == "gb2312" || charset == "gbk" || charset == "gb18030" || charset == "x-gbk") return "GB18030";
        if (!charset.empty()) return charset;
    }
    return HtmlDocIsUtf8(bytes) ? "UTF-8" : "GB18030";
}

HtmlDocument::HtmlDocument(std::string_view bytes) {
    const std::string encoding = HtmlPageEncoding(bytes);
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
    doc_ = htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding.c_str(), options);
    if (!doc_) doc_ = htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, "GB18030", options);
    if (!doc_) doc_ = htmlNewDoc(nullptr, nullptr);
    if (!Root()) {
        xmlNode* html = xmlNewDocNode(doc_, nullptr, HtmlDocXml("html"), nullptr);
        xmlDocSetRootElement(doc_, html);
    }
}

HtmlDocument::~HtmlDocument() { xmlFreeDoc(doc_); }

xmlNode* HtmlDocument::Root() const { return xmlDocGetRootElement(doc_); }

xmlNode* HtmlDocument::Body() const { return HtmlDocFindElement(Root(), "body"); }

std::string HtmlDocument::Title() const {
    const xmlNode* title = HtmlDocFindElement(Root(), "title");
    std::string text;
    if (title) HtmlDocAppendText(title->children, text);
    return Utf8ToGbk(text);
}

std::vector<HtmlLink> HtmlDocument::Links() const {
    std::vector<HtmlLink> links;
    HtmlDocCollectLinks(Root(), links);
    return links;
}

std::string HtmlDocument::Text() const {
    std::string text;
    if (const xmlNode* body = Body()) HtmlDocAppendText(body->children, text);
    return Utf8ToGbk(text);
}

std::string HtmlDocument::Html() const {
    xmlBuffer* buffer = xmlBufferCreate();
    htmlNodeDump(buffer, doc_, Root());
    std::string html(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return Utf8ToGbk(html);
}

std::vector<HtmlTextRun> HtmlDocument::Runs() const {
    HtmlDocRunWalker walker;
    if (const xmlNode* body = Body()) walker.Walk(body->children, -1);
    return std::move(walker.runs);
}

bool HtmlDocument::Select(std::string_view gbkText) {
    const std::string wanted = GbkToUtf8(gbkText);
    selection_ = {};
    if (wanted.empty()) return false;
    std::vector<xmlNode*> pending{Root()};
    while (!pending.empty()) {
        xmlNode* node = pending.back();
        pending.pop_back();
        for (; node; node = node->next) {
            if (node->type == XML_TEXT_NODE && node->content) {
                const std::string_view content = reinterpret_cast<const char*>(node->content);
                const std::size_t at = content.find(wanted);
                if (at != std::string_view::npos) {
                    selection_ = {node, at, at + wanted.size()};
                    return true;
                }
            }
            if (node->children && !HtmlDocNamed(node, "script") && !HtmlDocNamed(node, "style")) {
                pending.push_back(node->children);
            }
        }
    }
    return false;
}

// Splits the selected text node around the selection and puts `element`
// in the selection's place; returns the selected text as a node of its own.
xmlNode* HtmlDocument::WrapSelection(const char* tag) {
    xmlNode* text = selection_.node;
    const std::string content = reinterpret_cast<const char*>(text->content);
    xmlNode* element = xmlNewDocNode(doc_, nullptr, HtmlDocXml(tag), nullptr);
    const std::string middle = content.substr(selection_.begin, selection_.end - selection_.begin);
    xmlNode* selected = xmlNewDocText(doc_, HtmlDocXml(middle.c_str()));
    xmlAddChild(element, selected);
    xmlNodeSetContent(text, HtmlDocXml(content.substr(0, selection_.begin).c_str()));
    xmlAddNextSibling(text, element);
    const std::string after = content.substr(selection_.end);
    if (!after.empty()) xmlAddNextSibling(element, xmlNewDocText(doc_, HtmlDocXml(after.c_str())));
    selection_ = {selected, 0, middle.size()};
    return element;
}

xmlNode* HtmlDocument::ReplaceSelection(const char* tag) {
    xmlNode* element = WrapSelection(tag);
    xmlNode* selected = element->children;
    xmlUnlinkNode(selected);
    xmlFreeNode(selected);
    selection_ = {};
    return element;
}

bool HtmlDocument::AlignBlock(const char* align) {
    static constexpr const char* kBlocks[] = {"p", "div", "td", "th", "li", "h1", "h2", "h3", "h4", "h5", "h6", "body"};
    for (xmlNode* node = selection_.node; node; node = node->parent) {
        const bool block = std::any_of(std::begin(kBlocks), std::end(kBlocks),
                                       [node](const char* name) { return HtmlDocNamed(node, name); });
        if (block) {
            xmlSetProp(node, HtmlDocXml("align"), HtmlDocXml(align));
            return true;
        }
    }
    return false;
}

bool HtmlDocument::Exec(std::string_view command, std::string_view gbkValue) {
    if (!selection_.node) return false;
    const std::string name = HtmlDocLower(command);
    for (const auto& wrap : kHtmlDocWrapCommands) {
        if (name != wrap.command) continue;
        if (wrap.attribute && gbkValue.empty()) return false;
        xmlNode* element = WrapSelection(wrap.tag);
        if (wrap.attribute) {
            xmlSetProp(element, HtmlDocXml(wrap.attribute), HtmlDocXml(GbkToUtf8(gbkValue).c_str()));
        }
        return true;
    }
    for (const auto& align : kHtmlDocAlignCommands) {
        if (name == align.command) return AlignBlock(align.align);
    }
    if (name == "inserthorizontalrule") return ReplaceSelection("hr") != nullptr;
    if (name == "insertorderedlist" || name == "insertunorderedlist") {
        xmlNode* item = WrapSelection("li");
        xmlNode* list = xmlNewDocNode(doc_, nullptr, HtmlDocXml(name == "insertorderedlist" ? "ol" : "ul"), nullptr);
        xmlAddPrevSibling(item, list);
        xmlUnlinkNode(item);
        xmlAddChild(list, item);
        return true;
    }
    if (name == "delete") {
        xmlNode* emptied = ReplaceSelection("span");
        xmlUnlinkNode(emptied);
        xmlFreeNode(emptied);
        return true;
    }
    return false;
}

}  // namespace plat::detail
