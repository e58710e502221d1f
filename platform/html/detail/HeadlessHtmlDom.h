#pragma once
// The element access of the headless view, on its parsed page. Style
// sheets are the STYLE elements (their rules read from and written back
// to their text) and the linked ones (LINK rel=stylesheet, no rules).

#include <functional>
#include <string>

#include "platform/html/HtmlDom.h"
#include "platform/html/detail/CssDeclarations.h"

typedef struct _xmlNode xmlNode;

namespace plat::detail {

class HtmlDocument;

class HeadlessHtmlDom final : public HtmlDom {
public:
    // `url` gives the page's address, for FullAddress.
    HeadlessHtmlDom(HtmlDocument& page, std::function<std::string()> url) : page_(page), url_(std::move(url)) {}

    std::vector<HtmlElementId> ElementsByTagName(const CString& tag, HtmlElementId root = 0) override;
    HtmlElementId DocumentElement() override;
    CString TagName(HtmlElementId element) override;
    HtmlElementId Parent(HtmlElementId element) override;
    HtmlElementId PreviousElement(HtmlElementId element) override;
    HtmlElementId NextElement(HtmlElementId element) override;
    std::vector<HtmlElementId> Children(HtmlElementId element) override;

    std::optional<CString> Attribute(HtmlElementId element, const CString& name) override;
    bool SetAttribute(HtmlElementId element, const CString& name, const CString& value) override;
    bool RemoveAttribute(HtmlElementId element, const CString& name) override;
    std::vector<CString> AttributeNames(HtmlElementId element) override;
    CString FullAddress(HtmlElementId element, const CString& name) override;

    CString InnerHtml(HtmlElementId element) override;
    CString OuterHtml(HtmlElementId element) override;
    CString InnerText(HtmlElementId element) override;
    bool IsContentBlank(HtmlElementId element) override;
    bool SetInnerHtml(HtmlElementId element, const CString& html) override;
    bool SetOuterHtml(HtmlElementId element, const CString& html) override;
    bool InsertAdjacentHtml(HtmlElementId element, HtmlAdjacent where, const CString& html) override;
    bool RemoveNode(HtmlElementId element, bool deep) override;
    HtmlElementId CreateElement(HtmlElementId parent, const CString& tag, HtmlElementId before = 0) override;

    CString StyleProperty(HtmlElementId element, const CString& property) override;
    bool SetStyleProperty(HtmlElementId element, const CString& property, const CString& value) override;
    bool SetStyleProperties(HtmlElementId element, std::span<const std::pair<CString, CString>> properties) override;

    std::vector<CString> StyleSheets() override;
    std::vector<CString> RuleSelectors(std::size_t sheet) override;
    CString RuleStyleProperty(std::size_t sheet, std::size_t rule, const CString& property) override;
    bool SetRuleStyleProperty(std::size_t sheet, std::size_t rule, const CString& property,
                              const CString& value) override;
    bool AddRule(std::size_t sheet, const CString& selector, const CString& declarations) override;

    HtmlSelection Selection() override;
    bool SelectElement(HtmlElementId element) override;
    bool PlaceCaret(HtmlElementId element, bool atEnd) override;
    bool PasteHtml(const CString& html) override;

private:
    // The STYLE or LINK element of a sheet; null when there is none.
    xmlNode* Sheet(std::size_t sheet) const;
    std::vector<xmlNode*> Sheets() const;
    HtmlElementId Sibling(HtmlElementId element, bool next);
    // Writes the rules back as the STYLE element's text.
    void WriteRules(xmlNode* style, const std::vector<CssRule>& rules);

    HtmlDocument& page_;
    std::function<std::string()> url_;
};

}  // namespace plat::detail
