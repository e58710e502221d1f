// CHtmlDocument: the tag filter, paragraphs and headings, image addresses
// and the clipboard.
#include <algorithm>
#include <cctype>
#include <iterator>
#include <cstring>

#include "info/htmledit/CHtmlDocument.h"
#include "info/htmledit/CHtmlEditor.h"
#include "info/htmledit/CHtmlImage.h"
#include "info/htmledit/CHtmlStyle.h"
#include "info/htmledit/CHtmlTable.h"
#include "info/htmledit/HtmlEditText.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/html/HtmlControl.h"
#include "platform/net/UrlDownloadApi.h"
#include "platform/win/ClipboardApi.h"

namespace {

// Tags removed as whole elements; the filter does not descend into them, so nothing inside is
// reported separately.
constexpr char kFilterRemovedTags[] =
    "<COLGROUP><SCRIPT><NOSCRIPT><FRAMESET><IFRAME><LAYER><SELECT><OBJECT><APPLET><CAPTION><MAP>";
// Elements on this list keep their style attribute; on others RemoveAttributes drops it.
constexpr char kFilterStyleKeptTags[] = "<FONT><TABLE><IMG><P>";
constexpr char kFilterHeadingTags[] = "<H1><H2><H3><H4><H5><H6>";
constexpr char kFilterBlankRemovedTags[] = "<A><SPAN><FONT><EM><I><STRONG><B><U><NOBR><THEAD><TFOOT><TR><TITLE>";
// The last list asked. A name absent from here that no earlier branch took is treated as
// unsupported.
constexpr char kFilterKeptTags[] = "<HTML><BODY><HEAD><DIV><BR><TABLE><TBODY><TR><TD><OL><UL><LI><HR><IMG><WBR><P>";
constexpr char kFilterReportIntro[] = "The following tags have been removed as the Editor does not support them:\n";
// Address attributes whose script addresses go.
constexpr const char* kFilterAddressAttributes[] = {"href", "src"};

// item must carry its angle brackets: a bare "A" would be found inside "<TABLE>", while "<A>"
// matches only the whole entry.
bool FilterListHas(const char* list, const CString& item) { return std::strstr(list, item) != nullptr; }

// Whether the address runs a script ("java\tscript:" as well: browsers
// skip blanks and control characters in a scheme).
bool IsScriptAddress(const CString& value) {
    std::string scheme;
    for (const char c : value.str()) {
        // Compared as unsigned, because bytes of GBK text above 0x7F would be negative as plain
        // char and pass for blanks.
        if (static_cast<unsigned char>(c) <= ' ') continue;
        if (c == ':') break;
        scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // Without a colon the loop has gathered the whole text, not a scheme, so a relative file name
    // "vbscript" must not match.
    return value.Find(':') >= 0 && (scheme == "javascript" || scheme == "vbscript");
}

// The paragraph look the filter gives every P, in order.
struct ParagraphLook {
    int property;
    const char* value;
};

constexpr ParagraphLook kParagraphLook[] = {
    {CHtmlStyle::kMarginTop, "1"},   {CHtmlStyle::kMarginBottom, "1"}, {CHtmlStyle::kMarginLeft, "1"},
    {CHtmlStyle::kMarginRight, "1"}, {CHtmlStyle::kTextIndent, "20"},  {CHtmlStyle::kLineHeight, "1"},
    {CHtmlStyle::kLetterSpacing, "0"},
};

// Copies bytes into a zeroed global block of size bytes for the open clipboard. size may exceed
// bytes.size() but never fall below it; the extra bytes serve as terminating zeros.
bool PutClipboardFormat(UINT format, const std::string& bytes, std::size_t size, UINT flags) {
    const HGLOBAL memory = GlobalAlloc(flags, size);
    if (!memory) return false;
    auto* target = static_cast<char*>(GlobalLock(memory));
    std::memset(target, 0, size);
    std::memcpy(target, bytes.data(), bytes.size());
    GlobalUnlock(memory);
    SetClipboardData(format, memory);
    return true;
}

}  // namespace

void CHtmlDocument::FilterDocument() {
    // The result is not needed; the call makes sure the page has a BODY with some content before
    // it is walked.
    GetBody(TRUE);
    CString report;
    FilterElement(GetHtmlElement(), report);
    // Sent ahead of the modal message box, so the owner need not wait for the user to dismiss it.
    if (m_pOwner) m_pOwner->Notify(CHtmlEditor::kNotifyFiltered, FALSE);
    if (!report.IsEmpty()) {
        ::MessageBox(MessageParent(), kFilterReportIntro + report, "Unsupported Tags", MB_OK | MB_ICONWARNING);
    }
}

void CHtmlDocument::Report(CString& report, const CString& tag) {
    const CString item = "<" + tag + ">";
    // A tag is listed once however often it occurs: two SCRIPT elements and an IFRAME give "
    // <SCRIPT> <IFRAME>".
    if (report.Find(item) < 0 && tag.Left(1) != "/") report += " " + item;
}

void CHtmlDocument::RemoveAttributes(const CHtmlElement& element, BOOL style) const {
    for (const CString& name : element.GetDom()->AttributeNames(element.GetId())) {
        // Every event handler, not only those a page usually has.
        const bool handler = name.Left(2) == "on";
        const bool address = std::any_of(std::begin(kFilterAddressAttributes), std::end(kFilterAddressAttributes),
                                         [&name](const char* attribute) { return name == attribute; });
        // The style attribute depends on the caller's flag; class and names starting with "on" go
        // regardless, and href or src only with a script address.
        if ((style && name == "style") || name == "class" || handler ||
            (address && IsScriptAddress(element.GetAttribute(name)))) {
            element.GetDom()->RemoveAttribute(element.GetId(), name);
        }
    }
}

// Works from the leaves up: an element's own fate is decided after its children are filtered, so
// that the blank test and the heading conversion see the final content.
void CHtmlDocument::FilterElement(const CHtmlElement& element, CString& report) {
    const CString tag = element.GetTagName();
    if (tag.IsEmpty()) return;
    const CString item = "<" + tag + ">";
    if (FilterListHas(kFilterRemovedTags, item)) {
        // Returning at once matters here, since the element is no longer in the page to be given
        // attributes or children to filter.
        element.RemoveNode(TRUE);
        return Report(report, tag);
    }
    if (item == "<STYLE>") {
        element.RemoveNode(TRUE);
        return;
    }
    if (item == "<META>") {
        CString outer = element.GetOuterHtml();
        // Only a META that mentions a refresh in any letter case goes; the rest are left with
        // their attributes as they are.
        if (outer.MakeUpper().Find("REFRESH") > 0) element.RemoveNode(TRUE);
        return;
    }
    if (item == "<TH>") {
        const CHtmlElement parent = element.GetParentElement();
        // A header cell takes its whole row with it, but the report names TH, the tag that caused
        // the removal.
        if (parent.GetTagName() == "TR") parent.RemoveNode(TRUE);
        return Report(report, tag);
    }
    RemoveAttributes(element, !FilterListHas(kFilterStyleKeptTags, item));
    // Last child first: what a child's filtering changes lies behind the
    // children still to come.
    const std::vector<CHtmlElement> children = element.GetChildren();
    for (auto child = children.rbegin(); child != children.rend(); ++child) FilterElement(*child, report);
    if (FilterListHas(kFilterHeadingTags, item)) {
        ConvertHeading(item, element);
    } else if (item == "<P>") {
        NormalizeParagraph(element);
    } else if (item == "<TABLE>") {
        CHtmlTable::Normalize(element);
    } else if (FilterListHas(kFilterBlankRemovedTags, item)) {
        // Covers TR before the kept list is reached, so a row emptied by the filter does not stay
        // behind.
        if (element.IsContentEmpty()) element.RemoveNode(TRUE);
    } else if (!FilterListHas(kFilterKeptTags, item)) {
        element.RemoveNode(FALSE);
        Report(report, tag);
    }
}

BOOL CHtmlDocument::ConvertHeading(const CString& item, const CHtmlElement& element) const {
    // "<H2>" has length 4 and gives '2' - '0' = 2, hence font size 5. Other items, like "<HR>",
    // end up with size 2.
    const int level = item.GetLength() == 4 && item.Left(2) == "<H" ? item[2] - '0' : 0;
    const int size = level >= 1 && level <= 6 ? 7 - level : 2;
    CString html;
    html.Format("<P><FONT size=%d><B>%s</B></FONT></P>", size, static_cast<LPCTSTR>(element.GetInnerHtml()));
    // Inserting comes first, so that the heading's text is not lost when the insertion fails.
    if (!element.InsertAdjacentHtml(html, FALSE, FALSE)) return FALSE;
    return element.RemoveNode(TRUE);
}

BOOL CHtmlDocument::NormalizeParagraph(const CHtmlElement& element) const {
    const CHtmlElement paragraph = element.FindAncestor("P");
    const CHtmlStyle style = paragraph.GetStyle();
    for (const ParagraphLook& look : kParagraphLook) style.SetProperty(look.property, look.value);
    paragraph.SetAttribute("align", "left");
    return TRUE;
}

void CHtmlDocument::MakeImageSourcesAbsolute() const {
    // Relative sources cannot be resolved against about:blank, so they are left as written.
    if (GetUrl() == "about:blank") return;
    for (const CHtmlElement& element : GetElementsByTagName("IMG")) {
        const CHtmlImage image(element);
        image.SetSource(image.GetHref());
    }
}

HRESULT CHtmlDocument::CopyToClipboard() const {
    plat::HtmlDom* dom = Dom();
    if (!dom) return E_FAIL;
    const plat::HtmlSelection selection = dom->Selection();
    CString html;
    CString text;
    if (selection.kind == plat::HtmlSelectionKind::Element) {
        const CHtmlElement item(dom, selection.element);
        html = item.GetOuterHtml();
        text = item.GetInnerText();
    } else if (selection.kind == plat::HtmlSelectionKind::Text) {
        html = selection.html;
        text = selection.text;
    }
    if (html.IsEmpty() && text.IsEmpty()) return E_FAIL;
    static const UINT htmlFormat = RegisterClipboardFormat("HTML Format");
    // Both texts are complete before the clipboard is opened, which keeps the time it is held from
    // other programs short.
    const std::string built = HtmlClipboardText(EncodeCharRefs(html).str());
    if (!OpenClipboard(HWND())) return E_FAIL;
    EmptyClipboard();
    // The lengths differ from the text by 4 and 1 bytes, which PutClipboardFormat leaves as zeros
    // behind the content.
    PutClipboardFormat(htmlFormat, built, built.size() + 4, GMEM_MOVEABLE | GMEM_SHARE);
    PutClipboardFormat(CF_TEXT, text.str(), text.str().size() + 1, GMEM_MOVEABLE);
    CloseClipboard();
    return S_OK;
}
