#pragma once
// The element access of the WebKit view: each call runs a script in a
// world of its own beside the page's (the page's scripts never see its
// names) and waits for the result. Elements get ids there, from a random
// start per page, so an id of an earlier page names nothing.

#include <functional>
#include <optional>
#include <string>

#include "platform/html/HtmlDom.h"

namespace plat::detail {

class WebKitHtmlDom final : public HtmlDom {
public:
    // Runs a script (UTF-8 result of the last expression as GBK text;
    // nullopt when it failed).
    using Evaluator = std::function<std::optional<std::string>(const std::string& script)>;
    // A full address as the engine gives it, as the program names it.
    using AddressReader = std::function<std::string(const std::string& uri)>;

    WebKitHtmlDom(Evaluator evaluate, AddressReader address)
        : evaluate_(std::move(evaluate)), address_(std::move(address)) {}

    // A JavaScript string literal of GBK text.
    static std::string Literal(const std::string& gbk);
    // Runs the body of a function that sees the world's helper `J` (ids,
    // elements, attribute names); nullopt when it failed.
    std::optional<std::string> Run(const std::string& body) const;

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
    bool SetInnerHtml(HtmlElementId element, const CString& html) override;
    bool SetOuterHtml(HtmlElementId element, const CString& html) override;
    bool InsertAdjacentHtml(HtmlElementId element, HtmlAdjacent where, const CString& html) override;
    bool RemoveNode(HtmlElementId element, bool deep) override;
    HtmlElementId CreateElement(HtmlElementId parent, const CString& tag, HtmlElementId before = 0) override;

    CString StyleProperty(HtmlElementId element, const CString& property) override;
    bool SetStyleProperty(HtmlElementId element, const CString& property, const CString& value) override;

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
    // Runs `expression` on the element `e` (a missing one gives
    // `otherwise`).
    std::string OnElement(HtmlElementId element, const std::string& expression, const std::string& otherwise) const;
    bool Succeeds(const std::string& body) const;
    HtmlElementId IdResult(const std::string& body) const;
    std::vector<HtmlElementId> IdList(const std::string& body) const;
    std::vector<CString> TextList(const std::string& body) const;

    Evaluator evaluate_;
    AddressReader address_;
};

}  // namespace plat::detail
