#include "platform/html/detail/HtmlDocument.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include "platform/base/GbkText.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/UrlEncodingApi.h"

namespace plat::detail {

namespace {

const xmlChar* HtmlDocXml(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

bool HtmlDocNamed(const xmlNode* node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && node->name && xmlStrcasecmp(node->name, HtmlDocXml(name)) == 0;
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
            links.push_back(
                {CString(Utf8ToGbk(HtmlDocOwned(xmlGetProp(node, HtmlDocXml("href"))))), CString(Utf8ToGbk(text))});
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
    static constexpr const char* kBlocks[] = {"p",  "div", "br", "li", "tr", "hr", "table", "ul",    "ol",
                                              "h1", "h2",  "h3", "h4", "h5", "h6", "pre",   "center"};
    return std::any_of(std::begin(kBlocks), std::end(kBlocks),
                       [node](const char* name) { return HtmlDocNamed(node, name); });
}

// A UTF-8 attribute of an element; empty when it has none.
std::string HtmlDocAttr(const xmlNode* node, const char* name) {
    return HtmlDocOwned(xmlGetProp(node, HtmlDocXml(name)));
}

// What kind of field an element is, if any.
std::optional<HtmlFieldKind> HtmlDocFieldKind(const xmlNode* node) {
    if (HtmlDocNamed(node, "a")) {
        return xmlHasProp(node, HtmlDocXml("href")) ? std::optional(HtmlFieldKind::Link) : std::nullopt;
    }
    if (HtmlDocNamed(node, "textarea")) return HtmlFieldKind::Text;
    const std::string type = HtmlDocLower(HtmlDocAttr(node, "type"));
    if (HtmlDocNamed(node, "button") && (type.empty() || type == "submit")) return HtmlFieldKind::Submit;
    if (!HtmlDocNamed(node, "input")) return std::nullopt;
    if (type.empty() || type == "text" || type == "password" || type == "search") return HtmlFieldKind::Text;
    if (type == "submit") return HtmlFieldKind::Submit;
    return std::nullopt;
}

void HtmlDocCollectFields(xmlNode* node, std::vector<HtmlField>& fields, int& links) {
    for (; node; node = node->next) {
        const std::optional<HtmlFieldKind> kind = HtmlDocFieldKind(node);
        if (kind) fields.push_back({node, *kind, *kind == HtmlFieldKind::Link ? links++ : -1});
        HtmlDocCollectFields(node->children, fields, links);
    }
}

// The UTF-8 text a form field shows: a text field's value, a button's
// caption.
std::string HtmlDocFieldText(const xmlNode* node) {
    std::string text;
    if (HtmlDocNamed(node, "input")) {
        text = HtmlDocAttr(node, "value");
        if (text.empty() && HtmlDocFieldKind(node) == HtmlFieldKind::Submit) text = u8"提交";
    } else {
        HtmlDocAppendText(node->children, text);
    }
    return text;
}

// Collects the runs of a subtree.
class HtmlDocRunWalker {
public:
    std::vector<HtmlTextRun> runs;

    void Walk(const xmlNode* node, const xmlNode* currentField) {
        for (; node; node = node->next) {
            if (node->type == XML_TEXT_NODE && node->content) {
                Append(reinterpret_cast<const char*>(node->content), currentField);
            } else if (node->type == XML_ELEMENT_NODE && !HtmlDocNamed(node, "script") &&
                       !HtmlDocNamed(node, "style")) {
                const std::optional<HtmlFieldKind> kind = HtmlDocFieldKind(node);
                if (kind && *kind != HtmlFieldKind::Link) {
                    AppendField(node);
                    continue;
                }
                const bool block = HtmlDocIsBlock(node);
                if (block) lineBreak_ = true;
                Walk(node->children, kind ? node : currentField);
                if (block) lineBreak_ = true;
            }
        }
    }

private:
    void Append(std::string_view utf8, const xmlNode* field) {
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
        if (runs.empty() || lineBreak_ || runs.back().field != field) Start(field);
        runs.back().text += Utf8ToGbk(text);
    }

    // A field is a run of its own, a blank one when it shows nothing.
    void AppendField(const xmlNode* field) {
        Start(field);
        const std::string text = Utf8ToGbk(HtmlDocFieldText(field));
        runs.back().text = text.empty() ? "  " : text;
        Start(nullptr);
        spacePending_ = false;
    }

    void Start(const xmlNode* field) {
        runs.push_back({{}, field, lineBreak_ && !runs.empty()});
        lineBreak_ = false;
    }

    bool lineBreak_ = false;
    bool spacePending_ = false;
};

// The name=value pairs a form sends when `submitter` sends it.
void HtmlDocFormFields(const xmlNode* node, const xmlNode* submitter, std::vector<HttpFormField>& fields) {
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        const std::string name = HtmlDocAttr(node, "name");
        const std::string type = HtmlDocLower(HtmlDocAttr(node, "type"));
        std::optional<std::string> value;
        if (HtmlDocNamed(node, "textarea")) {
            value = HtmlDocFieldText(node);
        } else if (HtmlDocNamed(node, "select")) {
            const xmlNode* chosen = nullptr;
            for (const xmlNode* option = HtmlDocFindElement(node->children, "option"); option; option = option->next) {
                if (!HtmlDocNamed(option, "option")) continue;
                if (!chosen || xmlHasProp(option, HtmlDocXml("selected"))) chosen = option;
                if (xmlHasProp(option, HtmlDocXml("selected"))) break;
            }
            if (chosen) {
                std::string text;
                HtmlDocAppendText(chosen->children, text);
                value = xmlHasProp(chosen, HtmlDocXml("value")) ? HtmlDocAttr(chosen, "value") : text;
            }
        } else if (HtmlDocNamed(node, "input") || HtmlDocNamed(node, "button")) {
            const bool button = type == "submit" || type == "button" || type == "reset" || type == "image" ||
                                (HtmlDocNamed(node, "button") && type.empty());
            const bool unchecked = (type == "checkbox" || type == "radio") && !xmlHasProp(node, HtmlDocXml("checked"));
            if ((!button || node == submitter) && !unchecked && type != "file") {
                value = xmlHasProp(node, HtmlDocXml("value")) || type != "checkbox" ? HtmlDocAttr(node, "value")
                                                                                    : std::string("on");
            }
        }
        if (value && !name.empty()) {
            fields.push_back({Utf8ToGbk(name), Utf8ToGbk(*value)});
        } else if (!value) {
            HtmlDocFormFields(node->children, submitter, fields);
        }
    }
}

// Formatting commands that wrap the selection in an element, with the
// attribute their value goes to.
struct HtmlDocWrapCommand {
    const char* command;
    const char* tag;
    const char* attribute;
};

constexpr HtmlDocWrapCommand kHtmlDocWrapCommands[] = {
    {"bold", "b", nullptr},          {"italic", "i", nullptr},
    {"underline", "u", nullptr},     {"strikethrough", "strike", nullptr},
    {"superscript", "sup", nullptr}, {"subscript", "sub", nullptr},
    {"forecolor", "font", "color"},  {"fontname", "font", "face"},
    {"fontsize", "font", "size"},    {"createlink", "a", "href"},
};

struct HtmlDocAlignCommand {
    const char* command;
    const char* align;
};

constexpr HtmlDocAlignCommand kHtmlDocAlignCommands[] = {
    {"justifyleft", "left"},
    {"justifycenter", "center"},
    {"justifyright", "right"},
    {"justifyfull", "justify"},
};

}  // namespace

// The GB family decodes as its widest member.
std::string HtmlDocCharsetName(const std::string& charset) {
    if (charset == "gb2312" || charset == "gbk" || charset == "gb18030" || charset == "x-gbk") return "GB18030";
    return charset;
}

std::string HtmlPageEncoding(std::string_view bytes, const std::string& declared) {
    const std::string head = HtmlDocLower(bytes.substr(0, 2048));
    const std::size_t at = head.find("charset=");
    if (at != std::string::npos) {
        std::size_t begin = at + 8;
        while (begin < head.size() && (head[begin] == '"' || head[begin] == '\'')) ++begin;
        std::size_t end = begin;
        while (end < head.size() &&
               (std::isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' || head[end] == '_')) {
            ++end;
        }
        const std::string charset = head.substr(begin, end - begin);
        if (!charset.empty()) return HtmlDocCharsetName(charset);
    }
    if (!declared.empty()) return HtmlDocCharsetName(HtmlDocLower(declared));
    return HtmlDocIsUtf8(bytes) ? "UTF-8" : "GB18030";
}

HtmlDocument::HtmlDocument(std::string_view bytes, const std::string& declared) {
    const std::string encoding = HtmlPageEncoding(bytes, declared);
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
    if (const xmlNode* body = Body()) walker.Walk(body->children, nullptr);
    return std::move(walker.runs);
}

std::vector<HtmlField> HtmlDocument::Fields() const {
    std::vector<HtmlField> fields;
    int links = 0;
    HtmlDocCollectFields(Root(), fields, links);
    return fields;
}

std::string HtmlDocument::Target(const xmlNode* field) const { return Utf8ToGbk(HtmlDocAttr(field, "target")); }

std::string HtmlDocument::FieldValue(const xmlNode* field) const { return Utf8ToGbk(HtmlDocFieldText(field)); }

void HtmlDocument::SetFieldValue(xmlNode* field, std::string_view gbk) {
    const std::string utf8 = GbkToUtf8(gbk);
    if (HtmlDocNamed(field, "input")) {
        xmlSetProp(field, HtmlDocXml("value"), HtmlDocXml(utf8.c_str()));
        return;
    }
    while (field->children) {
        xmlNode* child = field->children;
        xmlUnlinkNode(child);
        xmlFreeNode(child);
    }
    xmlAddChild(field, xmlNewDocText(doc_, HtmlDocXml(utf8.c_str())));
}

std::optional<HtmlFormSubmission> HtmlDocument::Submission(const xmlNode* field) const {
    const xmlNode* form = field;
    while (form && !HtmlDocNamed(form, "form")) form = form->parent;
    if (!form) return std::nullopt;
    // Enter in a text field sends the form as its first button would.
    const xmlNode* submitter = field;
    if (HtmlDocFieldKind(field) == HtmlFieldKind::Text) {
        std::vector<HtmlField> buttons;
        int links = 0;
        HtmlDocCollectFields(form->children, buttons, links);
        const auto button = std::find_if(buttons.begin(), buttons.end(),
                                         [](const HtmlField& f) { return f.kind == HtmlFieldKind::Submit; });
        if (button != buttons.end()) submitter = button->node;
    }
    std::vector<HttpFormField> fields;
    HtmlDocFormFields(form->children, submitter, fields);
    return HtmlFormSubmission{Utf8ToGbk(HtmlDocAttr(form, "action")), Utf8ToGbk(HtmlDocAttr(form, "target")),
                              HtmlDocLower(HtmlDocAttr(form, "method")) == "post", EncodeForm(fields)};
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
