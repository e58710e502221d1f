#pragma once
// CSS as the headless view keeps it: the declarations of an inline style
// or a rule ("margin-top: 1; color: red"), and the rules of a style sheet
// written in a STYLE element, read and written back as text.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat::detail {

class CssDeclarations {
public:
    CssDeclarations() = default;
    explicit CssDeclarations(std::string_view text);

    // A property by name in any case; empty when not set.
    std::string Get(std::string_view property) const;
    // Replaces or appends the property; an empty value removes it.
    void Set(std::string_view property, std::string_view value);
    std::string Text() const;

private:
    std::vector<std::pair<std::string, std::string>> properties_;  // names in lower case
};

struct CssRule {
    std::string selector;
    CssDeclarations declarations;
};

// "selector { declarations }" after "selector { declarations }"; comments
// and at-rules are dropped.
std::vector<CssRule> ParseCssRules(std::string_view text);
std::string CssRulesText(const std::vector<CssRule>& rules);

}  // namespace plat::detail
