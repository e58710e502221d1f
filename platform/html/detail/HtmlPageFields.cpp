/*
 * Reads a page as a host without a renderer needs it: as runs of text with line breaks, as a list
 * of links and form fields, and as the data a form would send. HtmlDocFieldKind decides what
 * counts as a field for all three, so the runs and the field list agree. The results hold pointers
 * to the page's nodes and are good only while those nodes live. SetHtmlFieldValue is the one
 * function that changes the page.
 */
#include "platform/html/detail/HtmlPageFields.h"

#include <libxml/tree.h>

#include <algorithm>

#include "platform/base/GbkText.h"
#include "platform/html/detail/HtmlDocument.h"
#include "platform/html/detail/HtmlXml.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/UrlEncodingApi.h"

namespace plat::detail {

namespace {

// Elements that put what follows on a new line. Table cells are not among them, so the cells of a
// row share a line.
bool HtmlDocIsBlock(const xmlNode* node) {
    static constexpr const char* kBlocks[] = {"p",  "div", "br", "li", "tr", "hr", "table", "ul",    "ol",
                                              "h1", "h2",  "h3", "h4", "h5", "h6", "pre",   "center"};
    return std::any_of(std::begin(kBlocks), std::end(kBlocks),
                       [node](const char* name) { return XmlNamed(node, name); });
}

// What kind of field an element is, if any.
std::optional<HtmlFieldKind> HtmlDocFieldKind(const xmlNode* node) {
    // An anchor without href is no field, the same test HtmlDocument::Links uses.
    if (XmlNamed(node, "a")) {
        return xmlHasProp(node, XmlChars("href")) ? std::optional(HtmlFieldKind::Link) : std::nullopt;
    }
    if (XmlNamed(node, "textarea")) return HtmlFieldKind::Text;
    // A missing type means submit for a button and text for an input. Other inputs, such as
    // checkboxes, are no fields here, though HtmlDocFormFields still sends them.
    const std::string type = XmlLower(XmlAttribute(node, "type"));
    if (XmlNamed(node, "button") && (type.empty() || type == "submit")) return HtmlFieldKind::Submit;
    if (!XmlNamed(node, "input")) return std::nullopt;
    if (type.empty() || type == "text" || type == "password" || type == "search") return HtmlFieldKind::Text;
    if (type == "submit") return HtmlFieldKind::Submit;
    return std::nullopt;
}

void HtmlDocCollectFields(xmlNode* node, std::vector<HtmlField>& fields, int& links) {
    for (; node; node = node->next) {
        const std::optional<HtmlFieldKind> kind = HtmlDocFieldKind(node);
        // Links are numbered from 0 in document order, so the number is also the link's place in
        // HtmlDocument::Links(). Other fields get -1.
        if (kind) fields.push_back({node, *kind, *kind == HtmlFieldKind::Link ? links++ : -1});
        HtmlDocCollectFields(node->children, fields, links);
    }
}

// The UTF-8 text a form field shows: a text field's value, a button's
// caption.
std::string HtmlDocFieldText(const xmlNode* node) {
    std::string text;
    if (XmlNamed(node, "input")) {
        text = XmlAttribute(node, "value");
        // A submit input without a value still shows a caption, so it gets a default one.
        if (text.empty() && HtmlDocFieldKind(node) == HtmlFieldKind::Submit) text = u8"提交";
    } else {
        XmlAppendText(node->children, text);
    }
    return text;
}

// Collects the runs of a subtree.
class HtmlDocRunWalker {
public:
    std::vector<HtmlTextRun> runs;

    // Walks the node and the siblings after it. currentField is the link around them, or null.
    void Walk(const xmlNode* node, const xmlNode* currentField) {
        for (; node; node = node->next) {
            if (node->type == XML_TEXT_NODE && node->content) {
                Append(reinterpret_cast<const char*>(node->content), currentField);
            } else if (node->type == XML_ELEMENT_NODE && !XmlNamed(node, "script") && !XmlNamed(node, "style")) {
                const std::optional<HtmlFieldKind> kind = HtmlDocFieldKind(node);
                if (kind && *kind != HtmlFieldKind::Link) {
                    AppendField(node);
                    // The field's run already holds its text, so walking its children would show a
                    // button's caption twice.
                    continue;
                }
                const bool block = HtmlDocIsBlock(node);
                // Only a flag, set on both sides of a block: nested or neighbouring blocks still
                // give a single break.
                if (block) lineBreak_ = true;
                Walk(node->children, kind ? node : currentField);
                if (block) lineBreak_ = true;
            }
        }
    }

private:
    // Folds white space as a browser does. At the start of a line "  a", a line feed and " b"
    // become "a b".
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
        // White space alone starts no run, so a pending break waits for the next real text.
        if (text.empty()) return;
        // Text continues the last run only on the same line and in the same link: "a" in a b
        // followed by a plain "b" gives one run, "ab".
        if (runs.empty() || lineBreak_ || runs.back().field != field) Start(field);
        runs.back().text += Utf8ToGbk(text);
    }

    // A field is a run of its own, a blank one when it shows nothing.
    void AppendField(const xmlNode* field) {
        Start(field);
        const std::string text = Utf8ToGbk(HtmlDocFieldText(field));
        runs.back().text = text.empty() ? "  " : text;
        // Opens an empty run after the field, which takes plain text that follows on the same
        // line. Clearing spacePending_ keeps a space between the two.
        Start(nullptr);
        spacePending_ = false;
    }

    void Start(const xmlNode* field) {
        // The first run never records a break, as no line comes before it, but the flag is used up
        // all the same.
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
        const std::string name = XmlAttribute(node, "name");
        const std::string type = XmlLower(XmlAttribute(node, "type"));
        // Stays empty for an element that sends nothing, which tells the end of the loop to look
        // among its children instead.
        std::optional<std::string> value;
        if (XmlNamed(node, "textarea")) {
            value = HtmlDocFieldText(node);
        } else if (XmlNamed(node, "select")) {
            const xmlNode* chosen = nullptr;
            for (const xmlNode* option = XmlFindElement(node->children, "option"); option; option = option->next) {
                if (!XmlNamed(option, "option")) continue;
                // The first option stands until a selected one is met, which ends the search: of
                // A, B and C with B selected, B is sent; with none selected, A.
                if (!chosen || xmlHasProp(option, XmlChars("selected"))) chosen = option;
                if (xmlHasProp(option, XmlChars("selected"))) break;
            }
            if (chosen) {
                std::string text;
                XmlAppendText(chosen->children, text);
                // An option's value attribute is sent even when empty; its text counts only when
                // the attribute is missing.
                value = xmlHasProp(chosen, XmlChars("value")) ? XmlAttribute(chosen, "value") : text;
            }
        } else if (XmlNamed(node, "input") || XmlNamed(node, "button")) {
            const bool button = type == "submit" || type == "button" || type == "reset" || type == "image" ||
                                (XmlNamed(node, "button") && type.empty());
            const bool unchecked = (type == "checkbox" || type == "radio") && !xmlHasProp(node, XmlChars("checked"));
            // Of the buttons only the one that submits is sent. Unchecked boxes and file inputs
            // are left out.
            if ((!button || node == submitter) && !unchecked && type != "file") {
                // A checked checkbox without a value sends "on".
                value = xmlHasProp(node, XmlChars("value")) || type != "checkbox" ? XmlAttribute(node, "value")
                                                                                  : std::string("on");
            }
        }
        // A field without a name is dropped, and its children are not searched either.
        if (value && !name.empty()) {
            fields.push_back({Utf8ToGbk(name), Utf8ToGbk(*value)});
        } else if (!value) {
            HtmlDocFormFields(node->children, submitter, fields);
        }
    }
}

}  // namespace

std::vector<HtmlTextRun> HtmlPageRuns(const HtmlDocument& page) {
    HtmlDocRunWalker walker;
    if (const xmlNode* body = page.Body()) walker.Walk(body->children, nullptr);
    // The move is needed because a member returned by name would be copied.
    return std::move(walker.runs);
}

std::vector<HtmlField> HtmlPageFields(const HtmlDocument& page) {
    std::vector<HtmlField> fields;
    int links = 0;
    HtmlDocCollectFields(page.Root(), fields, links);
    return fields;
}

std::string HtmlLinkTarget(const xmlNode* link) { return Utf8ToGbk(XmlAttribute(link, "target")); }

std::string HtmlFieldValue(const xmlNode* field) { return Utf8ToGbk(HtmlDocFieldText(field)); }

void SetHtmlFieldValue(HtmlDocument& page, xmlNode* field, std::string_view gbk) {
    const std::string utf8 = GbkToUtf8(gbk);
    if (XmlNamed(field, "input")) {
        xmlSetProp(field, XmlChars("value"), XmlChars(utf8.c_str()));
        return;
    }
    while (field->children) page.Free(field->children);
    XmlLink(field, nullptr, xmlNewDocText(page.Doc(), XmlChars(utf8.c_str())));
}

// Finds the nearest enclosing form; a field outside any form gives nullopt.
std::optional<HtmlFormSubmission> HtmlFormSubmissionOf(const xmlNode* field) {
    const xmlNode* form = field;
    while (form && !XmlNamed(form, "form")) form = form->parent;
    if (!form) return std::nullopt;
    // Enter in a text field sends the form as its first button would.
    const xmlNode* submitter = field;
    if (HtmlDocFieldKind(field) == HtmlFieldKind::Text) {
        std::vector<HtmlField> buttons;
        int links = 0;
        // Starts at the form's children, because the collector also follows siblings and would
        // otherwise take in fields after the form.
        HtmlDocCollectFields(form->children, buttons, links);
        const auto button = std::find_if(buttons.begin(), buttons.end(),
                                         [](const HtmlField& f) { return f.kind == HtmlFieldKind::Submit; });
        // Without a submit button the text field remains the submitter. Being no button, it adds
        // nothing, and no button's pair is sent.
        if (button != buttons.end()) submitter = button->node;
    }
    std::vector<HttpFormField> fields;
    HtmlDocFormFields(form->children, submitter, fields);
    return HtmlFormSubmission{Utf8ToGbk(XmlAttribute(form, "action")), Utf8ToGbk(XmlAttribute(form, "target")),
                              XmlLower(XmlAttribute(form, "method")) == "post", EncodeForm(fields)};
}

}  // namespace plat::detail
