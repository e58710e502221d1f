/*
 * Carries out an editor's work on a page through a borrowed HTML control and its DOM, both reached
 * through the pointer Attach stores. Loaded HTML is encoded and handed to the control, and after a
 * load or a paste the owner is told to start polling. FilterDocument then walks the tree from the
 * HTML element, removes or rewrites what the tag lists do not allow, and notifies the owner.
 * Commands arrive by number; some are handled here and the rest go to the control by name. The
 * body font size is cached until Attach or SetStyleRule resets it.
 */
#include "info/htmledit/CHtmlDocument.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "info/htmledit/CHtmlEditor.h"
#include "info/htmledit/CHtmlImage.h"
#include "info/htmledit/CHtmlStyle.h"
#include "info/htmledit/CHtmlTable.h"
#include "info/htmledit/CHtmlTableRow.h"
#include "info/htmledit/HtmlEditText.h"
#include "platform/afx/CFileDialog.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/html/HtmlControl.h"
#include "platform/net/UrlDownloadApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ClipboardApi.h"
#include "widgets/CDlgPublicInput.h"

namespace {

// FONT is left out on purpose: walks that skip these tags must stop at a FONT, where a size may be
// written.
constexpr char kFontSizeInlineTags[] = "<A><B><U><I><EM><STRONG><NOBR>";
// The pixels of the FONT sizes 1 to 7.
constexpr int kFontSizePixels[] = {10, 14, 16, 18, 24, 32, 48};
constexpr int kDefaultBodyFontSize = 16;
// Sizes below this count as unset, which also makes the -1 in m_nBodyFontSize read as "not
// computed".
constexpr int kSmallestFontSize = 4;
constexpr char kSaveAsProposedName[] = "DhtmlEdit.htm";
// Pairs of label and pattern separated by '|', with "||" closing the list as CFileDialog expects.
constexpr char kHtmlFileFilter[] = "HTML (*.htm;*.html)|*.htm;*.html||";
constexpr char kLinkAddressPrompt[] = "链接地址：";
constexpr char kImageAddressPrompt[] = "图片地址：";
constexpr char kAddressStart[] = "http://";

// Elements on this list are removed with RemoveNode(TRUE) and named in the report, before their
// children are looked at.
constexpr char kFilterRemovedTags[] =
    "<COLGROUP><SCRIPT><NOSCRIPT><FRAMESET><IFRAME><LAYER><SELECT><OBJECT><APPLET><CAPTION><MAP>";
constexpr char kFilterStyleKeptTags[] = "<FONT><TABLE><IMG><P>";
constexpr char kFilterHeadingTags[] = "<H1><H2><H3><H4><H5><H6>";
// These go only when blank once their children are filtered. TR is on the kept list too, but this
// list is tested first, so a blank row goes and a filled one stays.
constexpr char kFilterBlankRemovedTags[] = "<A><SPAN><FONT><EM><I><STRONG><B><U><NOBR><THEAD><TFOOT><TR><TITLE>";
// Consulted last: a tag that no earlier branch handles and that is missing here is removed and
// reported.
constexpr char kFilterKeptTags[] = "<HTML><BODY><HEAD><DIV><BR><TABLE><TBODY><TR><TD><OL><UL><LI><HR><IMG><WBR><P>";
constexpr char kFilterReportIntro[] = "The following tags have been removed as the Editor does not support them:\n";
// Address attributes whose script addresses go.
constexpr const char* kFilterAddressAttributes[] = {"href", "src"};

// The filter lists a tag is on, one bit a list.
enum FilterTagList : unsigned {
    kTagRemoved = 1,
    kTagStyleKept = 2,
    kTagHeading = 4,
    kTagBlankRemoved = 8,
    kTagKept = 16,
};

// Found once per element, without building "<TAG>" to search five lists.
unsigned FilterTagLists(const std::string& tag) {
    // Built on the first call and shared by later ones. A tag on several lists collects several
    // bits: FONT gets 2 | 8 = 10, TR gets 8 | 16 = 24.
    static const std::unordered_map<std::string, unsigned> lists = [] {
        std::unordered_map<std::string, unsigned> built;
        const std::pair<const char*, unsigned> named[] = {{kFilterRemovedTags, kTagRemoved},
                                                          {kFilterStyleKeptTags, kTagStyleKept},
                                                          {kFilterHeadingTags, kTagHeading},
                                                          {kFilterBlankRemovedTags, kTagBlankRemoved},
                                                          {kFilterKeptTags, kTagKept}};
        for (const auto& [list, bit] : named) {
            // Each round cuts the name between '<' and the next '>', then searches on from that
            // '>'. A list entry without its '>' would leave end null, so the lists must stay well
            // formed.
            for (const char* at = std::strchr(list, '<'); at; at = std::strchr(at, '<')) {
                const char* end = std::strchr(at, '>');
                built[std::string(at + 1, end)] |= bit;
                at = end;
            }
        }
        return built;
    }();
    const auto found = lists.find(tag);
    return found == lists.end() ? 0 : found->second;
}

// Whether the address runs a script ("java\tscript:" as well: browsers
// skip blanks and control characters in a scheme).
bool IsScriptAddress(const CString& value) {
    std::string scheme;
    for (const char c : value.str()) {
        // The cast keeps bytes above 0x7F, as in GBK text, from turning negative and being skipped
        // as control characters; tolower needs it as well.
        if (static_cast<unsigned char>(c) <= ' ') continue;
        if (c == ':') break;
        scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // The colon test is needed because the loop also ends at the end of the text: a relative
    // address "javascript" has no scheme, while " JavaScript:x" yields "javascript" and matches.
    return value.Find(':') >= 0 && (scheme == "javascript" || scheme == "vbscript");
}

// The paragraph look the filter gives every P, in order.
constexpr CHtmlStyle::Setting kParagraphLook[] = {
    {CHtmlStyle::kMarginTop, "1"},   {CHtmlStyle::kMarginBottom, "1"}, {CHtmlStyle::kMarginLeft, "1"},
    {CHtmlStyle::kMarginRight, "1"}, {CHtmlStyle::kTextIndent, "20"},  {CHtmlStyle::kLineHeight, "1"},
    {CHtmlStyle::kLetterSpacing, "0"},
};

// Puts one format on the clipboard, which the caller must have opened. size must be at least
// bytes.size(); the surplus stays zero and ends the text.
bool PutClipboardFormat(UINT format, const std::string& bytes, std::size_t size, UINT flags) {
    const HGLOBAL memory = GlobalAlloc(flags, size);
    if (!memory) return false;
    auto* target = static_cast<char*>(GlobalLock(memory));
    if (!target) {
        GlobalFree(memory);
        return false;
    }
    std::memset(target, 0, size);
    std::memcpy(target, bytes.data(), bytes.size());
    GlobalUnlock(memory);
    // The clipboard owns the memory only once it took it.
    if (!SetClipboardData(format, memory)) {
        GlobalFree(memory);
        return false;
    }
    // From here on the clipboard owns the memory, so it must not be freed.
    return true;
}

}  // namespace

void CHtmlDocument::Attach(plat::HtmlControl* control, CHtmlEditor* owner) {
    m_pOwner = owner;
    m_pControl = control;
    // The cached size belongs to the page of the previous control.
    m_nBodyFontSize = -1;
}

plat::HtmlDom* CHtmlDocument::Dom() const { return m_pControl ? &m_pControl->Dom() : nullptr; }

HWND CHtmlDocument::MessageParent() const {
    CWnd* parent = m_pOwner ? m_pOwner->GetMessageParent() : nullptr;
    return parent ? parent->GetSafeHwnd() : HWND();
}

void CHtmlDocument::ShowError(LPCTSTR text) const { ::MessageBox(MessageParent(), text, "Error", MB_OK | MB_ICONERROR); }

BOOL CHtmlDocument::SetDocumentHtml(const CString& html) {
    if (!m_pControl) return FALSE;
    // Encoding on the way in is paired with DecodeCharRefs in GetDocumentHtml, so callers see GBK
    // text on both sides.
    m_pControl->SetDocumentHtml(EncodeCharRefs(html));
    if (m_pOwner) m_pOwner->StartPolling();
    return TRUE;
}

CString CHtmlDocument::GetDocumentHtml() const { return DecodeCharRefs(GetHtmlElement().GetOuterHtml()); }

std::vector<CHtmlElement> CHtmlDocument::GetElementsByTagName(LPCTSTR tag) const {
    std::vector<CHtmlElement> elements;
    if (plat::HtmlDom* dom = Dom()) {
        for (const plat::HtmlElementId id : dom->ElementsByTagName(tag)) elements.emplace_back(dom, id);
    }
    return elements;
}

CHtmlElement CHtmlDocument::FirstOfTag(LPCTSTR tag) const {
    plat::HtmlDom* dom = Dom();
    if (!dom) return {};
    const std::vector<plat::HtmlElementId> found = dom->ElementsByTagName(tag);
    return found.empty() ? CHtmlElement() : CHtmlElement(dom, found.front());
}

CHtmlElement CHtmlDocument::GetHtmlElement() const {
    plat::HtmlDom* dom = Dom();
    const CHtmlElement root(dom, dom ? dom->DocumentElement() : 0);
    // The document element may be something other than HTML, in which case the page is searched by
    // tag. When detached, FirstOfTag supplies an invalid element.
    return root.GetTagName() == "HTML" ? root : FirstOfTag("HTML");
}

CHtmlElement CHtmlDocument::SectionOfPage(LPCTSTR tag) const {
    // HEAD and BODY are the root's children in a parsed page.
    for (const CHtmlElement& child : GetHtmlElement().GetChildren()) {
        // Looking at the root's children first avoids a search of the whole page; FirstOfTag
        // covers a section that sits elsewhere.
        if (child.GetTagName() == tag) return child;
    }
    return FirstOfTag(tag);
}

CHtmlElement CHtmlDocument::GetHeadElement() const { return SectionOfPage("HEAD"); }

CHtmlElement CHtmlDocument::GetBody(BOOL create) const {
    CHtmlElement body = SectionOfPage("BODY");
    if (!body.IsValid() && create) body = GetHtmlElement().CreateChild("BODY");
    // create governs only a missing BODY. A blank one is filled either way, so even GetBody(FALSE)
    // can change the page.
    if (body.IsValid() && body.IsContentEmpty()) body.SetInnerHtml("<P></P>");
    return body;
}

BOOL CHtmlDocument::IsDesignMode() const { return m_pControl && m_pControl->Editable(); }

void CHtmlDocument::SetDesignMode(BOOL design) const {
    if (m_pControl) m_pControl->SetEditable(design);
}

int CHtmlDocument::QueryCommandStatus(int cmd, int wanted) const {
    const HtmlCommandName* command = FindHtmlCommand(cmd);
    if (!command || !m_pControl) return 0;
    int status = kHtmlCmdSupported;
    if (cmd == kHtmlCmdBrowseMode || cmd == kHtmlCmdEditMode) {
        // The two modes are opposites, so exactly one is latched: in design mode edit gives true
        // == true, browse gives false == true.
        const bool latched = (cmd == kHtmlCmdEditMode) == (IsDesignMode() != FALSE);
        status |= kHtmlCmdEnabled | (latched ? kHtmlCmdLatched : 0);
    } else if (*command->name == '\0') {
        // An empty name marks a command the control does not know by name, so there is nothing to
        // ask it and the command counts as enabled.
        status |= kHtmlCmdEnabled;
    } else {
        if ((wanted & kHtmlCmdEnabled) && m_pControl->QueryCommandEnabled(command->name)) status |= kHtmlCmdEnabled;
        if ((wanted & kHtmlCmdLatched) && m_pControl->QueryCommandState(command->name)) status |= kHtmlCmdLatched;
    }
    // The supported bit was set without regard to wanted, so the mask drops it when the caller did
    // not ask for it.
    return status & wanted;
}

BOOL CHtmlDocument::ExecCommand(int cmd, const HtmlCommandArg& arg, BOOL showUI) {
    if (!m_pControl) return FALSE;
    // Handled before the table lookup, as this command needs a pixel number: an argument that does
    // not hold an int gives FALSE.
    if (cmd == kHtmlCmdPixelFontSize) {
        const int* px = std::get_if<int>(&arg);
        return px && SetFontSizeAtSelection(*px);
    }
    const HtmlCommandName* command = FindHtmlCommand(cmd);
    if (!command) return FALSE;
    switch (cmd) {
    case kHtmlCmdBrowseMode:
    case kHtmlCmdEditMode: SetDesignMode(cmd == kHtmlCmdEditMode); return TRUE;
    // Without UI the argument is the path to save to; with UI the argument is ignored and the
    // dialog supplies it.
    case kHtmlCmdSaveAs: return showUI ? SaveWithDialog() : m_pControl->SaveAs(VariantToText(arg));
    case kHtmlCmdOpen: return OpenWithDialog();
    default: break;
    }
    // A listed command with an empty name and no case above succeeds without doing anything.
    return *command->name == '\0' || ExecNamedCommand(*command, arg, showUI);
}

BOOL CHtmlDocument::ExecNamedCommand(const HtmlCommandName& command, const HtmlCommandArg& arg, BOOL showUI) {
    CString value = VariantToText(arg);
    // A link or an image without its address asks for one; a cancelled
    // question does nothing.
    const bool address = command.id == kHtmlCmdHyperlink || command.id == kHtmlCmdImage;
    // Without showUI an empty address is passed on to the control as it is. A cancelled question
    // returns TRUE, so the caller does not take it for a failure.
    if (address && value.IsEmpty() && showUI && !AskAddress(command.id, value)) return TRUE;
    const BOOL done = m_pControl->ExecCommand(command.name, value);
    // Pasted content is filtered as loaded content is.
    if (done && command.id == kHtmlCmdPaste && m_pOwner) m_pOwner->StartPolling();
    return done;
}

BOOL CHtmlDocument::SaveWithDialog() const {
    CFileDialog dialog(FALSE, "htm", kSaveAsProposedName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kHtmlFileFilter,
                       m_pOwner ? m_pOwner->GetMessageParent() : nullptr);
    // A cancelled dialog saves nothing and is no failure.
    if (dialog.DoModal() != IDOK) return TRUE;
    // Relies on ExecCommand having checked m_pControl; the same holds for ExecNamedCommand.
    return m_pControl->SaveAs(dialog.GetPathName());
}

BOOL CHtmlDocument::AskAddress(int cmd, CString& address) const {
    CDlgPublicInput input(m_pOwner ? m_pOwner->GetMessageParent() : nullptr);
    if (input.DoInput(nullptr, cmd == kHtmlCmdImage ? kImageAddressPrompt : kLinkAddressPrompt, kAddressStart, nullptr,
                      0) != IDOK) {
        return FALSE;
    }
    // Written only after OK, so a cancelled question leaves the caller's text as it was.
    address = input.m_strText;
    return TRUE;
}

BOOL CHtmlDocument::OpenWithDialog() {
    CFileDialog dialog(TRUE, "htm", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kHtmlFileFilter,
                       m_pOwner ? m_pOwner->GetMessageParent() : nullptr);
    if (dialog.DoModal() != IDOK) return TRUE;
    const std::optional<std::string> page = plat::ReadFileContents(dialog.GetPathName().str());
    // Tests whether there is a result, not whether it has text: an empty file still loads as an
    // empty page, and a missing result gives FALSE.
    return page && SetDocumentHtml(CString(*page));
}

BOOL CHtmlDocument::QueryCommandValue(int cmd, CString& out) {
    // Emptied first, so a caller that ignores the FALSE result does not read an old value.
    out.Empty();
    if (!m_pControl) return FALSE;
    if (cmd == kHtmlCmdPixelFontSize) {
        out.Format("%d", GetFontSizeAtSelection());
        return TRUE;
    }
    const HtmlCommandName* command = FindHtmlCommand(cmd);
    if (!command || *command->name == '\0') return FALSE;
    out = m_pControl->QueryCommandValue(command->name);
    return TRUE;
}

CString CHtmlDocument::GetUrl() const { return m_pControl ? m_pControl->Url() : CString(); }

CHtmlElement CHtmlDocument::GetSelectedElement(BOOL allowEmpty) const {
    plat::HtmlDom* dom = Dom();
    if (!dom) return {};
    const plat::HtmlSelection selection = dom->Selection();
    switch (selection.kind) {
    case plat::HtmlSelectionKind::Element: return CHtmlElement(dom, selection.element);
    case plat::HtmlSelectionKind::Text: return CHtmlElement(dom, selection.element);
    // A caret selects nothing, so callers that need a real selection pass FALSE and get an invalid
    // element, while those that work at the insertion point pass TRUE.
    case plat::HtmlSelectionKind::Caret: return allowEmpty ? CHtmlElement(dom, selection.element) : CHtmlElement();
    case plat::HtmlSelectionKind::None: break;
    }
    return {};
}

BOOL CHtmlDocument::InsertHtml(const CString& html) const {
    plat::HtmlDom* dom = Dom();
    if (!dom) return FALSE;
    plat::HtmlSelection selection = dom->Selection();
    if (selection.kind == plat::HtmlSelectionKind::Element) {
        // The caret goes where the element was.
        const plat::HtmlElementId before = dom->PreviousElement(selection.element);
        const plat::HtmlElementId parent = dom->Parent(selection.element);
        dom->RemoveNode(selection.element, true);
        // The preceding element is the first choice for the caret; the parent serves when the
        // removed element had none before it.
        if (before) {
            dom->PlaceCaret(before, true);
        } else if (parent) {
            dom->PlaceCaret(parent, false);
        }
        // The earlier copy still says Element, so the selection is read again before the test for
        // text or caret.
        selection = dom->Selection();
    }
    const bool text = selection.kind == plat::HtmlSelectionKind::Text || selection.kind == plat::HtmlSelectionKind::Caret;
    return text && dom->PasteHtml(html);
}

BOOL CHtmlDocument::WrapSelection(const CString& prefix, const CString& suffix) const {
    plat::HtmlDom* dom = Dom();
    if (!dom) return FALSE;
    const plat::HtmlSelection selection = dom->Selection();
    if (selection.kind != plat::HtmlSelectionKind::Text || selection.html.IsEmpty()) return FALSE;
    // The outer Div of the selected HTML is stripped so that prefix and suffix enclose the content
    // itself: with "<B>" and "</B>", a selected "x" wrapped in a Div is pasted as "<B>x</B>".
    return dom->PasteHtml(prefix + StripOuterTag(EncodeCharRefs(selection.html), "Div") + suffix);
}

// Appends at most one paragraph to list, the one EnsureParagraph finds or makes for the selection.
// Both the result and count give the whole length of list, including entries the caller had put
// there.
int CHtmlDocument::CollectSelectedParagraphs(std::vector<CHtmlElement>& list, int* count) const {
    plat::HtmlDom* dom = Dom();
    if (dom) {
        const plat::HtmlSelection selection = dom->Selection();
        const CHtmlElement holder(dom, selection.element);
        // A text selection gives the paragraph that holds it, as a caret
        // does, but never wraps a whole body that holds several.
        const CString container = holder.SkipAncestorsIn(CHtmlElement::kParagraphInlineTags).GetTagName();
        const bool wholeBody =
            selection.kind == plat::HtmlSelectionKind::Text && (container == "BODY" || container == "TBODY");
        if (selection.kind != plat::HtmlSelectionKind::None && !wholeBody) {
            const CHtmlElement paragraph = holder.EnsureParagraph();
            if (paragraph.IsValid()) list.push_back(paragraph);
        }
    }
    if (count) *count = static_cast<int>(list.size());
    return static_cast<int>(list.size());
}

CHtmlTableCell CHtmlDocument::GetCurrentCell() const {
    const CHtmlElement selected = GetSelectedElement(TRUE);
    const CString tag = selected.GetTagName();
    // A selection held by a row, a table body or a table is not inside one cell. The user is told
    // here, so callers only need to check IsValid.
    if (tag == "TR" || tag == "TBODY" || tag == "TABLE") {
        ShowError("A selection spanning over multiple cells is not allowed.");
        return {};
    }
    const CHtmlTableCell cell(selected.FindAncestor("TD"));
    if (!cell.IsValid()) ShowError("Please set the cursor into a table cell!");
    return cell;
}

BOOL CHtmlDocument::InsertTable(int rows, int columns) const {
    if (rows <= 0 || columns <= 0) return FALSE;
    // The rows are alike, so the HTML of one is built once and repeated: 2 rows of 3 columns give
    // that text twice between the TABLE tags.
    const CString row = CHtmlTableRow::NewRowHtml(columns);
    CString html = "<TABLE border=1 cellpadding=3>";
    for (int r = 0; r < rows; ++r) html += row;
    return InsertHtml(html + "</TABLE>");
}

void CHtmlDocument::InsertRowAtCell(BOOL after) const {
    const CHtmlTableCell cell = GetCurrentCell();
    if (!cell.IsValid()) return;
    const CHtmlTable table = cell.GetParentTable();
    table.InsertRow(cell.GetRowIndex() + (after ? 1 : 0), table.GetColumnCount());
}

void CHtmlDocument::InsertColumnAtCell(BOOL after) const {
    const CHtmlTableCell cell = GetCurrentCell();
    if (!cell.IsValid()) return;
    // A new column goes behind the full width of the cell: after a cell at column 1 with a span of
    // 2 the index is 1 + 2 = 3; before it, 1.
    cell.GetParentTable().InsertColumn(cell.GetColumnIndex() + (after ? cell.GetColSpan() : 0));
}

// Finds the first sheet with an empty entry in the DOM's list, which stands for one written in the
// page. When there is none, the first pass makes a STYLE in HEAD and the second reads the list
// again to find it. FilterElement removes STYLE elements, so rules set before the page is filtered
// do not outlast the filtering.
CHtmlStyleSheet CHtmlDocument::GetStyleSheet() const {
    plat::HtmlDom* dom = Dom();
    if (!dom) return {};
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<CString> sheets = dom->StyleSheets();
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            if (sheets[i].IsEmpty()) return CHtmlStyleSheet(dom, i);
        }
        const CHtmlElement head = GetHeadElement();
        if (!head.IsValid()) return {};
        head.CreateChild("STYLE");
    }
    return {};
}

BOOL CHtmlDocument::SetStyleRule(const CString& selector, int n, const CString& value) {
    // Cleared before the write, since the rule may set the BODY font size that GetBodyFontSize has
    // cached.
    m_nBodyFontSize = -1;
    const CHtmlStyleSheet sheet = GetStyleSheet();
    return sheet.IsValid() && sheet.SetRuleProperty(selector, n, value);
}

int CHtmlDocument::GetBodyFontSize() {
    if (m_nBodyFontSize >= kSmallestFontSize) return m_nBodyFontSize;
    // GetStyleSheet may add a STYLE element, so even reading the size can change the page.
    const CHtmlStyle rule = GetStyleSheet().FindRuleStyle("BODY");
    const int px = rule.IsValid() ? CssLengthToPixels(rule.GetProperty(CHtmlStyle::kFontSize)) : 0;
    // A missing BODY rule gives 0 and so the default of 16; a rule of 12 pixels gives 12, and one
    // of 3 falls back to 16.
    m_nBodyFontSize = px < kSmallestFontSize ? kDefaultBodyFontSize : px;
    return m_nBodyFontSize;
}

// Walks outward from the selection to the nearest FONT that states a size. Within one FONT the
// inline style wins over the Size attribute; a FONT with neither, such as one that only sets a
// colour, passes the search to its parent. The walk ends at the first element that is neither FONT
// nor a skipped inline tag.
int CHtmlDocument::GetFontSizeAtSelection() {
    CHtmlElement e = GetSelectedElement(TRUE);
    for (;;) {
        e = e.SkipAncestorsIn(kFontSizeInlineTags);
        if (e.GetTagName() != "FONT") break;
        const int px = CssLengthToPixels(e.GetStyle().GetProperty(CHtmlStyle::kFontSize));
        if (px != 0) return px;
        const int size = std::atoi(e.GetAttribute("Size"));
        // Size 5 reads index 4 and gives 24; the range check keeps 0 from unreadable text, and
        // relative sizes such as "-1", out of the table.
        if (size >= 1 && size <= 7) return kFontSizePixels[size - 1];
        e = e.GetParentElement();
    }
    return GetBodyFontSize();
}

BOOL CHtmlDocument::SetFontSizeAtSelection(int px) {
    // The control's command takes only the sizes 1 to 7, not pixels. It is run first to mark the
    // selection with FONT elements, whose size ReplaceFontSizes then turns into the pixel text,
    // such as "20px".
    if (!m_pControl || !m_pControl->ExecCommand("FontSize", "7")) return FALSE;
    const CHtmlElement e = GetSelectedElement(TRUE).SkipAncestorsIn(kFontSizeInlineTags);
    if (!e.IsValid()) return FALSE;
    CString size;
    size.Format("%upx", static_cast<unsigned>(px));
    e.ReplaceFontSizes(size);
    return TRUE;
}

void CHtmlDocument::FilterDocument() {
    // Called for its side effect: a missing BODY is made and a blank one gets a paragraph before
    // the walk starts.
    GetBody(TRUE);
    CString report;
    FilterElement(GetHtmlElement(), report);
    // The owner hears of the finished filtering before the message box, which would otherwise hold
    // the notice back until the user closes it.
    if (m_pOwner) m_pOwner->Notify(CHtmlEditor::kNotifyFiltered, FALSE);
    if (!report.IsEmpty()) {
        ::MessageBox(MessageParent(), kFilterReportIntro + report, "Unsupported Tags", MB_OK | MB_ICONWARNING);
    }
}

void CHtmlDocument::Report(CString& report, const CString& tag) {
    const CString item = "<" + tag + ">";
    // The brackets keep a short name from matching inside a longer one: "<A>" is not found in
    // "<APPLET>".
    if (report.Find(item) < 0 && tag.Left(1) != "/") report += " " + item;
}

void CHtmlDocument::RemoveAttributes(const CHtmlElement& element, BOOL style) const {
    for (const CString& name : element.GetDom()->AttributeNames(element.GetId())) {
        const std::string_view text = name.str();
        // Every event handler, not only those a page usually has.
        const bool handler = text.starts_with("on");
        const bool address = std::any_of(std::begin(kFilterAddressAttributes), std::end(kFilterAddressAttributes),
                                         [text](std::string_view attribute) { return text == attribute; });
        // The names are compared in lower case, as the DOM is expected to give them. An href or
        // src goes only when its value is a script address; an ordinary link keeps it.
        if ((style && text == "style") || text == "class" || handler ||
            (address && IsScriptAddress(element.GetAttribute(name)))) {
            element.GetDom()->RemoveAttribute(element.GetId(), name);
        }
    }
}

// Filters one element and, through recursion, what lies below it. The order matters: removed tags
// go first, then attributes are cut, then the children are filtered, and only then is the element
// itself judged by what is left in it.
void CHtmlDocument::FilterElement(const CHtmlElement& element, CString& report) {
    const CString tag = element.GetTagName();
    if (tag.IsEmpty()) return;
    const std::string_view name = tag.str();
    const unsigned lists = FilterTagLists(tag.str());
    if (lists & kTagRemoved) {
        element.RemoveNode(TRUE);
        return Report(report, tag);
    }
    if (name == "STYLE") {
        element.RemoveNode(TRUE);
        return;
    }
    if (name == "META") {
        CString outer = element.GetOuterHtml();
        // The upper-case copy makes the search ignore case. The text begins with '<', so a match
        // is at index 1 or later. Other META elements stay untouched.
        if (outer.MakeUpper().Find("REFRESH") > 0) element.RemoveNode(TRUE);
        return;
    }
    if (name == "TH") {
        const CHtmlElement parent = element.GetParentElement();
        if (parent.GetTagName() == "TR") parent.RemoveNode(TRUE);
        return Report(report, tag);
    }
    RemoveAttributes(element, !(lists & kTagStyleKept));
    // Last child first: what a child's filtering changes lies behind the
    // children still to come.
    plat::HtmlDom* dom = element.GetDom();
    // The list is taken before the children change, so elements inserted meanwhile, such as the
    // paragraph made from a heading, are not visited in this walk.
    const std::vector<plat::HtmlElementId> children = dom->Children(element.GetId());
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        FilterElement(CHtmlElement(dom, *child), report);
    }
    if (lists & kTagHeading) {
        ConvertHeading("<" + tag + ">", element);
    } else if (name == "P") {
        NormalizeParagraph(element);
    } else if (name == "TABLE") {
        CHtmlTable::Normalize(element);
    } else if (lists & kTagBlankRemoved) {
        // As the children are done already, an A that held only a blank SPAN is itself blank by
        // now and goes too.
        if (element.IsContentEmpty()) element.RemoveNode(TRUE);
    } else if (!(lists & kTagKept)) {
        // FALSE, unlike the calls above, asks for the element alone to be removed; its children
        // have been filtered by then.
        element.RemoveNode(FALSE);
        Report(report, tag);
    }
}

BOOL CHtmlDocument::ConvertHeading(const CString& item, const CHtmlElement& element) const {
    const int level = item.GetLength() == 4 && item.Left(2) == "<H" ? item[2] - '0' : 0;
    // Level 1 gives size 6 and level 6 gives size 1. An item that is no heading falls to size 2.
    const int size = level >= 1 && level <= 6 ? 7 - level : 2;
    CString html;
    html.Format("<P><FONT size=%d><B>%s</B></FONT></P>", size, static_cast<LPCTSTR>(element.GetInnerHtml()));
    // The replacement goes in before the heading is removed, so a failed insertion leaves the
    // heading in place.
    if (!element.InsertAdjacentHtml(html, FALSE, FALSE)) return FALSE;
    return element.RemoveNode(TRUE);
}

BOOL CHtmlDocument::NormalizeParagraph(const CHtmlElement& element) const {
    const CHtmlElement paragraph = element.FindAncestor("P");
    const CHtmlStyle style = paragraph.GetStyle();
    style.SetProperties(kParagraphLook);
    paragraph.SetAttribute("align", "left");
    return TRUE;
}

void CHtmlDocument::MakeImageSourcesAbsolute() const {
    // A page at about:blank has no address of its own to complete a relative source with.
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
    // A caret or no selection leaves both texts empty and stops here, before the clipboard is
    // touched.
    if (html.IsEmpty() && text.IsEmpty()) return E_FAIL;
    static const UINT htmlFormat = RegisterClipboardFormat("HTML Format");
    const std::string built = HtmlClipboardText(EncodeCharRefs(html).str());
    // Opened only after both texts are built, so the early returns above need no CloseClipboard.
    if (!OpenClipboard(HWND())) return E_FAIL;
    EmptyClipboard();
    // The spare bytes are the closing zeros. Text is put only if the HTML went in, and a failure
    // of either still reaches CloseClipboard.
    const bool put = PutClipboardFormat(htmlFormat, built, built.size() + 4, GMEM_MOVEABLE | GMEM_SHARE) &&
                     PutClipboardFormat(CF_TEXT, text.str(), text.str().size() + 1, GMEM_MOVEABLE);
    CloseClipboard();
    return put ? S_OK : E_FAIL;
}
