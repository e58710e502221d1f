/*
 * Turns style text into name and value pairs and back, for a single declaration list or a list of
 * rules. Parsing strips comments, cuts the text at its separators and passes each pair through
 * Set, which holds the invariants: names are trimmed and in lower case, no name occurs twice and
 * no value is empty. Get and Text rely on these, and pairs stay in the order they were first
 * added.
 */
#include "platform/html/detail/CssDeclarations.h"

#include <algorithm>
#include <utility>

#include "platform/html/detail/HtmlXml.h"

namespace plat::detail {

namespace {

// isspace of the C locale the program keeps, without a library call.
bool CssIsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// As XmlLower lowers a character.
char CssLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view CssTrimmed(std::string_view text) {
    while (!text.empty() && CssIsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && CssIsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The text without /* comments */.
std::string CssWithoutComments(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t open = text.find("/*", i);
        plain.append(text.substr(i, open == std::string_view::npos ? text.size() - i : open - i));
        if (open == std::string_view::npos) break;
        const std::size_t end = text.find("*/", open + 2);
        i = end == std::string_view::npos ? text.size() : end + 2;
    }
    return plain;
}

}  // namespace

CssDeclarations::CssDeclarations(std::string_view text) {
    // Most styles have no comment to take out first.
    std::string plain;
    if (text.find("/*") != std::string_view::npos) {
        plain = CssWithoutComments(text);
        // The view now points into plain, which is declared outside this block so that it outlives
        // the loop below.
        text = plain;
    }
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(';'), rest.size());
        const std::string_view declaration = rest.substr(0, end);
        // The last declaration may lack its semicolon; end + 1 would then pass the end, so the cut
        // is capped at what is left.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) continue;
        Set(CssTrimmed(declaration.substr(0, colon)), CssTrimmed(declaration.substr(colon + 1)));
    }
}

std::string CssDeclarations::Get(std::string_view property) const {
    const std::string name = XmlLower(CssTrimmed(property));
    for (const auto& [key, value] : properties_) {
        if (key == name) return value;
    }
    return {};
}

void CssDeclarations::Set(std::string_view property, std::string_view value) {
    property = CssTrimmed(property);
    if (property.empty()) return;
    // The names kept are in lower case: the property is compared lowered.
    const auto it = std::find_if(properties_.begin(), properties_.end(), [property](const auto& entry) {
        return std::equal(entry.first.begin(), entry.first.end(), property.begin(), property.end(),
                          [](char kept, char given) { return kept == CssLower(given); });
    });
    value = CssTrimmed(value);
    // An empty value removes the property, so "color:red;color:" leaves nothing.
    if (value.empty()) {
        if (it != properties_.end()) properties_.erase(it);
    } else if (it != properties_.end()) {
        // A repeated name takes the newer value but keeps its first place in the order.
        it->second.assign(value);
    } else {
        // An element's style takes a handful of properties at a time.
        if (properties_.size() == properties_.capacity()) properties_.reserve(std::max<std::size_t>(8, 2 * properties_.size()));
        properties_.emplace_back(XmlLower(property), std::string(value));
    }
}

std::string CssDeclarations::Text() const {
    std::size_t size = 0;
    // Four characters a pair cover ": " and "; "; the first pair has no separator before it, so
    // the size is two more than needed.
    for (const auto& [name, value] : properties_) size += name.size() + value.size() + 4;
    std::string text;
    text.reserve(size);
    for (const auto& [name, value] : properties_) {
        if (!text.empty()) text += "; ";
        text.append(name).append(": ").append(value);
    }
    return text;
}

std::vector<CssRule> ParseCssRules(std::string_view text) {
    const std::string plain = CssWithoutComments(text);
    std::vector<CssRule> rules;
    std::size_t at = 0;
    while (at < plain.size()) {
        const std::size_t open = plain.find('{', at);
        if (open == std::string::npos) break;
        const std::size_t close = plain.find('}', open);
        const std::string_view selector = CssTrimmed(std::string_view(plain).substr(at, open - at));
        // Without a closing brace the body runs to the end of the text, and the loop stops after
        // this rule.
        const std::string_view body =
            std::string_view(plain).substr(open + 1, (close == std::string::npos ? plain.size() : close) - open - 1);
        // Blocks with no selector or one beginning with '@' are left out, so an index into the
        // result counts only the rules kept.
        if (!selector.empty() && selector.front() != '@')
            rules.push_back({std::string(selector), CssDeclarations(body)});
        if (close == std::string::npos) break;
        at = close + 1;
    }
    return rules;
}

std::string CssRulesText(const std::vector<CssRule>& rules) {
    std::string text;
    for (const CssRule& rule : rules) text += rule.selector + " { " + rule.declarations.Text() + " }\n";
    return text;
}

}  // namespace plat::detail
