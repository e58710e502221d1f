#pragma once
// What the headless view draws of a page and what a user acts on in it:
// the text of the body in runs, the links and form fields, and the forms
// with what they send.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _xmlNode xmlNode;

namespace plat::detail {

class HtmlDocument;

enum class HtmlFieldKind { Link, Text, Submit };

struct HtmlField {
    xmlNode* node = nullptr;
    HtmlFieldKind kind = HtmlFieldKind::Link;
    int link = -1;  // a link's index in HtmlDocument::Links()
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

// The body's text in reading order, whitespace collapsed, blocks on
// lines of their own; a form field shows its value.
std::vector<HtmlTextRun> HtmlPageRuns(const HtmlDocument& page);
// Links and form fields in document order.
std::vector<HtmlField> HtmlPageFields(const HtmlDocument& page);
// A link's target frame as the page writes it (GBK).
std::string HtmlLinkTarget(const xmlNode* link);
// The value of a text field (GBK), and setting it.
std::string HtmlFieldValue(const xmlNode* field);
void SetHtmlFieldValue(HtmlDocument& page, xmlNode* field, std::string_view gbk);
// The form holding the field, sent as by that field; nullopt outside a
// form.
std::optional<HtmlFormSubmission> HtmlFormSubmissionOf(const xmlNode* field);

}  // namespace plat::detail
