/*
 * Turns each DOM request of the host into a small script, runs it in the page and converts the
 * text that comes back into ids, strings, lists or flags. Elements are known to the host only by
 * numbers, which the helper object J maps to nodes; J stays on the page's window, so an id given
 * by one call works in later ones. J holds nodes through weak references and resolves only those
 * still attached to the document, so the id of a removed element acts as no element. Requests pass
 * through Run, mostly by way of OnElement, Succeeds, IdResult, IdList or TextList, which reduce a
 * failed script to an empty, zero or false result.
 */
#include "platform/html/webkit/detail/WebKitHtmlDom.h"

#include <cstdlib>

#include "platform/base/GbkText.h"

namespace plat::detail {

namespace {

// The world's helper: element ids (from a random start per page) and the
// names the host gives attributes.
constexpr const char* kWebKitDomHelper =
    "const J = window.__jsDom || (window.__jsDom = (() => {"
    " const ids = new WeakMap(), nodes = new Map();"
    " let next = Math.floor(Math.random() * 1e12) * 1000 + 1;"
    " const one = ['IMG', 'HR', 'TABLE', 'INPUT', 'TEXTAREA', 'SELECT', 'BUTTON', 'OBJECT'];"
    " return {"
    "  id(n) { if (!n || n.nodeType !== 1) return 0; let i = ids.get(n);"
    "   if (!i) { i = next++; ids.set(n, i); nodes.set(i, new WeakRef(n)); } return i; },"
    "  el(i) { const r = nodes.get(i); const n = r && r.deref(); return n && n.isConnected ? n : null; },"
    "  attr(a) { const l = a.toLowerCase(); return l === 'classname' ? 'class' : l; },"
    "  list(items) { return items.length + '\\u0001' + items.join('\\u0001'); },"
    "  whole(r) { if (r.startContainer !== r.endContainer || r.endOffset !== r.startOffset + 1) return null;"
    "   const n = r.startContainer.childNodes && r.startContainer.childNodes[r.startOffset];"
    "   return n && n.nodeType === 1 && one.includes(n.tagName) ? n : null; },"
    " }; })());";

// Indexed by the numeric value of HtmlAdjacent in InsertAdjacentHtml, so the order here must match
// the order of that enum.
constexpr const char* kWebKitAdjacent[] = {"beforebegin", "afterbegin", "beforeend", "afterend"};

// Empty or non-numeric text parses as 0, the id that stands for no element, so a failed script
// needs no check of its own.
HtmlElementId WebKitDomId(const std::string& text) {
    return static_cast<HtmlElementId>(std::strtoull(text.c_str(), nullptr, 10));
}

// Fields of a J.list result: the count, then the items.
std::vector<std::string> WebKitDomFields(const std::string& text) {
    // The count keeps an empty list apart from a list of one empty string: "0\x01" gives no
    // fields, "1\x01" gives one empty field, and "2\x01a\x01b" gives "a" and "b". Text with no
    // separator, such as the empty result of a failed script, also gives no fields.
    std::vector<std::string> fields;
    const std::size_t first = text.find('\x01');
    if (first == std::string::npos) return fields;
    const std::size_t count = std::strtoul(text.c_str(), nullptr, 10);
    std::size_t begin = first + 1;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t end = text.find('\x01', begin);
        // The last item has no separator after it, so it runs to the end of the text.
        if (end == std::string::npos) end = text.size();
        fields.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return fields;
}

std::string WebKitDomNumber(std::size_t number) { return std::to_string(number); }

}  // namespace

// Builds a single-quoted script literal, so host text can be placed in a script without ending the
// string early. For example, it's becomes 'it\'s'. Escaping is done after the conversion to UTF-8,
// because the second byte of a GBK character can have the value of a backslash.
std::string WebKitHtmlDom::Literal(const std::string& gbk) {
    std::string quoted = "'";
    for (const char c : GbkToUtf8(gbk)) {
        if (c == '\\' || c == '\'') quoted += '\\';
        // A raw line break inside a quoted literal is a syntax error, which would stop the whole
        // script from running, so both kinds are written as escapes.
        if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\r') {
            quoted += "\\r";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// The body is a function body and must return its value. The inner function lets it declare its
// own constants beside J, and the catch turns anything it throws into an empty string. Null and
// undefined become empty too, so callers see nullopt only when the evaluation itself fails.
std::optional<std::string> WebKitHtmlDom::Run(const std::string& body) const {
    return evaluate_(std::string("(() => { ") + kWebKitDomHelper + " try { const v = (() => { " + body +
                     " })(); return v === null || v === undefined ? '' : v; } catch (e) { return ''; } })()");
}

// The expression sees the element as e and is evaluated only if the id still resolves; otherwise
// the fallback is the result. An expression that throws gives an empty string, not the fallback,
// so callers must handle both.
std::string WebKitHtmlDom::OnElement(HtmlElementId element, const std::string& expression,
                                     const std::string& otherwise) const {
    // Both parts land inside a conditional expression, so one that uses the comma operator must
    // bring its own parentheses.
    return Run("const e = J.el(" + WebKitDomNumber(element) + "); return e ? " + expression + " : " + otherwise + ";")
        .value_or(std::string());
}

// Only a returned true counts, so an exception or a failed evaluation reads as false.
bool WebKitHtmlDom::Succeeds(const std::string& body) const { return Run(body).value_or("") == "true"; }

HtmlElementId WebKitHtmlDom::IdResult(const std::string& body) const { return WebKitDomId(Run(body).value_or("0")); }

std::vector<HtmlElementId> WebKitHtmlDom::IdList(const std::string& body) const {
    std::vector<HtmlElementId> ids;
    for (const std::string& field : WebKitDomFields(Run(body).value_or(""))) ids.push_back(WebKitDomId(field));
    return ids;
}

std::vector<CString> WebKitHtmlDom::TextList(const std::string& body) const {
    std::vector<CString> texts;
    for (const std::string& field : WebKitDomFields(Run(body).value_or(""))) texts.emplace_back(field);
    return texts;
}

// A root of 0 searches the whole document, while a root that no longer resolves gives an empty
// list.
std::vector<HtmlElementId> WebKitHtmlDom::ElementsByTagName(const CString& tag, HtmlElementId root) {
    return IdList("const r = " + (root ? "J.el(" + WebKitDomNumber(root) + ")" : std::string("document")) +
                  "; return r ? J.list([...r.getElementsByTagName(" + Literal(tag.str()) +
                  ")].map(e => J.id(e))) : '';");
}

CString WebKitHtmlDom::TagName(HtmlElementId element) { return CString(OnElement(element, "e.tagName", "''")); }

HtmlElementId WebKitHtmlDom::DocumentElement() { return WebKitDomId(Run("return J.id(document.documentElement);").value_or("0")); }

// The root element has no parent element; J.id turns that null into 0. The sibling methods end the
// same way at the first and last element.
HtmlElementId WebKitHtmlDom::Parent(HtmlElementId element) {
    return WebKitDomId(OnElement(element, "J.id(e.parentElement)", "0"));
}

HtmlElementId WebKitHtmlDom::PreviousElement(HtmlElementId element) {
    return WebKitDomId(OnElement(element, "J.id(e.previousElementSibling)", "0"));
}

HtmlElementId WebKitHtmlDom::NextElement(HtmlElementId element) {
    return WebKitDomId(OnElement(element, "J.id(e.nextElementSibling)", "0"));
}

// Only child elements are listed; text and comment nodes have no ids and are skipped.
std::vector<HtmlElementId> WebKitHtmlDom::Children(HtmlElementId element) {
    return IdList("const e = J.el(" + WebKitDomNumber(element) +
                  "); return e ? J.list([...e.children].map(c => J.id(c))) : '';");
}

// The script puts a 1 before the value of a present attribute and returns 0 for an absent one, so
// an attribute with an empty value ("1") differs from none at all ("0"). J.attr lower-cases the
// name and maps className to class.
std::optional<CString> WebKitHtmlDom::Attribute(HtmlElementId element, const CString& name) {
    const std::string a = "J.attr(" + Literal(name.str()) + ")";
    const std::string value =
        OnElement(element, "(e.hasAttribute(" + a + ") ? '1' + e.getAttribute(" + a + ") : '0')", "'0'");
    if (value.empty() || value[0] != '1') return std::nullopt;
    return CString(value.substr(1));
}

bool WebKitHtmlDom::SetAttribute(HtmlElementId element, const CString& name, const CString& value) {
    // setAttribute returns nothing, so the comma expression supplies the true; a name the DOM
    // rejects throws and gives false.
    return OnElement(element,
                     "(e.setAttribute(J.attr(" + Literal(name.str()) + "), " + Literal(value.str()) + "), true)",
                     "false") == "true";
}

// Returns false when the attribute was not there, not only when the element is gone.
bool WebKitHtmlDom::RemoveAttribute(HtmlElementId element, const CString& name) {
    const std::string a = "J.attr(" + Literal(name.str()) + ")";
    return OnElement(element, "(e.hasAttribute(" + a + ") && (e.removeAttribute(" + a + "), true))", "false") == "true";
}

std::vector<CString> WebKitHtmlDom::AttributeNames(HtmlElementId element) {
    return TextList("const e = J.el(" + WebKitDomNumber(element) +
                    "); return e ? J.list([...e.attributes].map(a => a.name.toLowerCase())) : '';");
}

CString WebKitHtmlDom::FullAddress(HtmlElementId element, const CString& name) {
    const std::string a = "J.attr(" + Literal(name.str()) + ")";
    const std::string uri = OnElement(
        element, "(e.getAttribute(" + a + ") ? new URL(e.getAttribute(" + a + "), document.baseURI).href : '')", "''");
    return uri.empty() ? CString() : CString(address_(uri));
}

CString WebKitHtmlDom::InnerHtml(HtmlElementId element) { return CString(OnElement(element, "e.innerHTML", "''")); }

CString WebKitHtmlDom::OuterHtml(HtmlElementId element) { return CString(OnElement(element, "e.outerHTML", "''")); }

CString WebKitHtmlDom::InnerText(HtmlElementId element) { return CString(OnElement(element, "e.innerText", "''")); }

// The element keeps its id, but the ids of its former descendants stop resolving, since those
// nodes leave the document.
bool WebKitHtmlDom::SetInnerHtml(HtmlElementId element, const CString& html) {
    return OnElement(element, "(e.innerHTML = " + Literal(html.str()) + ", true)", "false") == "true";
}

// An element without a parent element, such as the root, is refused. After success the old id no
// longer resolves, because new nodes have taken the element's place.
bool WebKitHtmlDom::SetOuterHtml(HtmlElementId element, const CString& html) {
    return OnElement(element, "(e.parentElement !== null && (e.outerHTML = " + Literal(html.str()) + ", true))",
                     "false") == "true";
}

bool WebKitHtmlDom::InsertAdjacentHtml(HtmlElementId element, HtmlAdjacent where, const CString& html) {
    return OnElement(element,
                     std::string("(e.insertAdjacentHTML('") + kWebKitAdjacent[static_cast<int>(where)] + "', " +
                         Literal(html.str()) + "), true)",
                     "false") == "true";
}

// A deep removal takes the whole subtree; otherwise the children move up into the element's place,
// so removing b from <b>x<i>y</i></b> leaves x<i>y</i>. The root element is refused in both cases.
bool WebKitHtmlDom::RemoveNode(HtmlElementId element, bool deep) {
    return OnElement(element,
                     std::string("(e.parentElement !== null && (") +
                         (deep ? "e.remove()" : "e.replaceWith(...e.childNodes)") + ", true))",
                     "false") == "true";
}

// A before of 0 becomes null, which makes insertBefore append. A non-zero before must still
// resolve and be a direct child of the parent, or nothing is created and the result is 0.
HtmlElementId WebKitHtmlDom::CreateElement(HtmlElementId parent, const CString& tag, HtmlElementId before) {
    return IdResult("const p = J.el(" + WebKitDomNumber(parent) +
                    "); const b = " + (before ? "J.el(" + WebKitDomNumber(before) + ")" : std::string("null")) +
                    "; if (!p || (" + (before ? "true" : "false") +
                    " && (!b || b.parentNode !== p))) return 0;"
                    " const n = document.createElement(" +
                    Literal(tag.str()) + "); p.insertBefore(n, b); return J.id(n);");
}

// Reads the element's inline style only, not what style sheets give it.
CString WebKitHtmlDom::StyleProperty(HtmlElementId element, const CString& property) {
    return CString(OnElement(element, "e.style.getPropertyValue(" + Literal(property.str()) + ")", "''"));
}

// An empty value is a falsy literal in the script and so removes the property. True means the
// element was found and the call didn't throw.
bool WebKitHtmlDom::SetStyleProperty(HtmlElementId element, const CString& property, const CString& value) {
    const std::string p = Literal(property.str());
    const std::string v = Literal(value.str());
    return OnElement(
               element,
               "((" + v + " ? e.style.setProperty(" + p + ", " + v + ") : e.style.removeProperty(" + p + ")), true)",
               "false") == "true";
}

// Sheets without an address are listed as empty strings, so a position in this list is the sheet
// index the rule methods take.
std::vector<CString> WebKitHtmlDom::StyleSheets() {
    return TextList("return J.list([...document.styleSheets].map(s => s.href || ''));");
}

// Rules without a selector, such as @media, keep their place as empty strings, so positions match
// the rule index of the two methods below.
std::vector<CString> WebKitHtmlDom::RuleSelectors(std::size_t sheet) {
    return TextList("const s = document.styleSheets[" + WebKitDomNumber(sheet) +
                    "]; return s ? J.list([...s.cssRules].map(r => r.selectorText || '')) : '';");
}

// Indexes aren't checked beforehand: one out of range throws in the script, which Run turns into
// an empty string.
CString WebKitHtmlDom::RuleStyleProperty(std::size_t sheet, std::size_t rule, const CString& property) {
    return CString(Run("return document.styleSheets[" + WebKitDomNumber(sheet) + "].cssRules[" + WebKitDomNumber(rule) +
                       "].style.getPropertyValue(" + Literal(property.str()) + ");")
                       .value_or(std::string()));
}

bool WebKitHtmlDom::SetRuleStyleProperty(std::size_t sheet, std::size_t rule, const CString& property,
                                         const CString& value) {
    return Succeeds("document.styleSheets[" + WebKitDomNumber(sheet) + "].cssRules[" + WebKitDomNumber(rule) +
                    "].style.setProperty(" + Literal(property.str()) + ", " + Literal(value.str()) + "); return true;");
}

// The new rule goes at the end, so the indexes of existing rules stay valid. Selector p with
// color:red is inserted as p{color:red}.
bool WebKitHtmlDom::AddRule(std::size_t sheet, const CString& selector, const CString& declarations) {
    return Succeeds("const s = document.styleSheets[" + WebKitDomNumber(sheet) + "]; s.insertRule(" +
                    Literal(selector.str()) + " + '{' + " + Literal(declarations.str()) +
                    " + '}', s.cssRules.length); return true;");
}

// Answers with kind 0 for no selection, 1 for a caret, 2 for a range and 3 for a single object
// such as an image. For a range, the loop descends while exactly one child holds selected content
// and that child is an element. With <p>a<b>bc</b></p> selected from just after a to the end, the
// text node a adds no characters and is dropped, so the result is b, not p.
HtmlSelection WebKitHtmlDom::Selection() {
    const std::string text =
        Run("const s = getSelection(); if (!s || !s.rangeCount) return '0\\u0001';"
            " const r = s.getRangeAt(0); const w = J.whole(r); if (w) return J.list(['3', J.id(w)]);"
            " let c = r.commonAncestorContainer; if (c.nodeType !== 1) c = c.parentElement;"
            " if (r.collapsed) return J.list(['1', J.id(c)]);"
            // The deepest element holding all the selected text: an editing
            // command leaves the range around the element it made.
            " const part = n => { if (n.nodeType === 1) return true; const q = document.createRange();"
            " q.selectNodeContents(n); if (r.compareBoundaryPoints(Range.START_TO_START, q) > 0)"
            " q.setStart(r.startContainer, r.startOffset); if (r.compareBoundaryPoints(Range.END_TO_END, q) < 0)"
            " q.setEnd(r.endContainer, r.endOffset); return q.toString().length > 0; };"
            " for (;;) { const k = [...c.childNodes].filter(n => r.intersectsNode(n) && part(n));"
            " if (k.length !== 1 || k[0].nodeType !== 1) break; c = k[0]; }"
            " const d = document.createElement('div'); d.appendChild(r.cloneContents());"
            " return J.list(['2', J.id(c), d.innerHTML, r.toString()]);")
            .value_or("");
    const std::vector<std::string> fields = WebKitDomFields(text);
    // No selection arrives as a count of 0 and a failed script as empty text; both leave no fields
    // and give a default selection.
    if (fields.size() < 2) return {};
    // The number from the script is cast directly, so the values of HtmlSelectionKind must agree
    // with the digits in the script.
    const auto kind = static_cast<HtmlSelectionKind>(std::strtoul(fields[0].c_str(), nullptr, 10));
    HtmlSelection selection{kind, WebKitDomId(fields[1])};
    // Only a range sends four fields; a caret or an object has just its kind and id.
    if (fields.size() == 4) {
        selection.html = CString(fields[2]);
        selection.text = CString(fields[3]);
    }
    return selection;
}

// The range is set around the element from its parent, the form J.whole looks for, so an image
// selected here comes back from Selection as kind 3. Old ranges are cleared first because addRange
// has no effect while one exists.
bool WebKitHtmlDom::SelectElement(HtmlElementId element) {
    return OnElement(element,
                     "(() => { const r = document.createRange(); r.selectNode(e); const s = getSelection();"
                     " s.removeAllRanges(); s.addRange(r); return true; })()",
                     "false") == "true";
}

bool WebKitHtmlDom::PlaceCaret(HtmlElementId element, bool atEnd) {
    return OnElement(element,
                     std::string("(() => { const r = document.createRange(); r.selectNodeContents(e); r.collapse(") +
                         (atEnd ? "false" : "true") +
                         "); const s = getSelection(); s.removeAllRanges(); s.addRange(r); return true; })()",
                     "false") == "true";
}

// Replaces the selected content and leaves the caret after what was inserted. It returns false
// when nothing is selected or when a single object is. The last node is noted before insertNode,
// which empties the fragment. Empty HTML still deletes the selected content but has no last node,
// so the caret isn't moved.
bool WebKitHtmlDom::PasteHtml(const CString& html) {
    return Succeeds(
        "const s = getSelection(); if (!s.rangeCount) return false; const r = s.getRangeAt(0);"
        " if (J.whole(r)) return false; r.deleteContents();"
        " const f = r.createContextualFragment(" +
        Literal(html.str()) +
        "); const last = f.lastChild;"
        " r.insertNode(f); if (last) { r.setStartAfter(last); r.collapse(true); s.removeAllRanges();"
        " s.addRange(r); } return true;");
}

}  // namespace plat::detail
