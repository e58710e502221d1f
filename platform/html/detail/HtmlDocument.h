#pragma once
// A parsed HTML page (libxml2's HTML parser): its title, links, text and
// serialisation, and a text selection that editing commands format.
// Texts in and out are GBK; the page's own bytes are decoded by the
// charset it declares (GBK when it declares none and is not UTF-8).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/html/HtmlControl.h"

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

namespace plat::detail {

// What a user can tab to and act on: links and form fields.
enum class HtmlFieldKind { Link, Text, Submit };

struct HtmlField {
    xmlNode* node = nullptr;
    HtmlFieldKind kind = HtmlFieldKind::Link;
    int link = -1;  // a link's index in Links()
};

// A piece of the page's text as drawn: GBK text, the link or form field
// it shows (null: none), and whether it starts a new line.
struct HtmlTextRun {
    std::string text;
    const xmlNode* field = nullptr;
    bool newLine = false;
};

// What a form sends: the action as the page writes it (empty: the page
// itself), the form's target, and its fields encoded as a form body.
struct HtmlFormSubmission {
    std::string action;
    std::string target;
    bool post = false;
    std::string data;
};

class HtmlDocument {
public:
    // `encoding` names the charset the server declared (empty: none).
    explicit HtmlDocument(std::string_view bytes, const std::string& encoding = {});
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    std::string Title() const;
    std::vector<HtmlLink> Links() const;
    std::string Text() const;
    std::string Html() const;
    // The body's text in reading order, whitespace collapsed, blocks on
    // lines of their own; a form field shows its value.
    std::vector<HtmlTextRun> Runs() const;

    // Links and form fields in document order.
    std::vector<HtmlField> Fields() const;
    // A link's target or frame name as the page writes it (GBK).
    std::string Target(const xmlNode* field) const;
    // The value of a text field (GBK), and setting it.
    std::string FieldValue(const xmlNode* field) const;
    void SetFieldValue(xmlNode* field, std::string_view gbk);
    // The form holding the field, sent as by that field; nullopt outside
    // a form.
    std::optional<HtmlFormSubmission> Submission(const xmlNode* field) const;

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

// The encoding to decode a page with: the charset it declares, else the
// one its server declared, else UTF-8 when the bytes are valid UTF-8,
// else GBK (GB18030 stands for the whole GB family).
std::string HtmlPageEncoding(std::string_view bytes, const std::string& declared = {});

}  // namespace plat::detail
