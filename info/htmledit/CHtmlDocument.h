#pragma once
// The page an HTML editor edits, reached through its HTML control: loading
// and reading it back, its elements and selection, the editing commands by
// number, the tag filter that keeps the page to what the editor supports,
// table editing at the caret, the page's style sheet and font sizes in
// pixels, and copying the selection to the clipboard.

#include <vector>

#include "info/htmledit/CHtmlElement.h"
#include "info/htmledit/CHtmlStyleSheet.h"
#include "info/htmledit/CHtmlTableCell.h"
#include "info/htmledit/HtmlEditCommand.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"

class CHtmlEditor;

namespace plat {
class HtmlControl;
}

class CHtmlDocument {
public:
    // The control's page, for the editor (null: detached).
    void Attach(plat::HtmlControl* control, CHtmlEditor* owner);
    BOOL IsValid() const { return m_pControl != nullptr; }
    plat::HtmlControl* GetControl() const { return m_pControl; }

    // Loads the HTML (GBK) and has the editor filter it once loaded.
    BOOL SetDocumentHtml(const CString& html);
    // The whole page as the control writes it, GBK.
    CString GetDocumentHtml() const;

    std::vector<CHtmlElement> GetElementsByTagName(LPCTSTR tag) const;
    CHtmlElement GetHtmlElement() const;
    CHtmlElement GetHeadElement() const;
    // The BODY (made when missing and create is set); a blank body gets
    // an empty paragraph.
    CHtmlElement GetBody(BOOL create) const;

    BOOL IsDesignMode() const;
    void SetDesignMode(BOOL design) const;
    // kHtmlCmdSupported, kHtmlCmdEnabled and kHtmlCmdLatched of a command
    // number, of those wanted (asking the control only for them); 0 for an
    // unknown one.
    int QueryCommandStatus(int cmd, int wanted = kHtmlCmdAllStatus) const;
    BOOL ExecCommand(int cmd, const HtmlCommandArg& arg, BOOL showUI);
    BOOL QueryCommandValue(int cmd, CString& out);
    CString GetUrl() const;

    // The element selected as a whole, else the one holding the text or
    // the caret (a caret only with allowEmpty).
    CHtmlElement GetSelectedElement(BOOL allowEmpty) const;
    // Replaces the selection (an element selected as a whole goes).
    BOOL InsertHtml(const CString& html) const;
    // Puts the selected text between prefix and suffix.
    BOOL WrapSelection(const CString& prefix, const CString& suffix) const;
    // The paragraphs of the selection, made where missing; their count.
    int CollectSelectedParagraphs(std::vector<CHtmlElement>& list, int* count) const;

    // The tag filter over the whole page; reports what it removed.
    void FilterDocument();
    void FilterElement(const CHtmlElement& element, CString& report);
    BOOL ConvertHeading(const CString& item, const CHtmlElement& element) const;
    BOOL NormalizeParagraph(const CHtmlElement& element) const;
    void MakeImageSourcesAbsolute() const;
    // S_OK after writing "HTML Format" and text; E_FAIL with nothing
    // selected or no clipboard.
    HRESULT CopyToClipboard() const;

    // The cell at the caret; invalid after a message when there is none.
    CHtmlTableCell GetCurrentCell() const;
    BOOL InsertTable(int rows, int columns) const;
    void InsertRowAtCell(BOOL after) const;
    void InsertColumnAtCell(BOOL after) const;

    // The sheet written in the page, made in HEAD when there is none.
    CHtmlStyleSheet GetStyleSheet() const;
    BOOL SetStyleRule(const CString& selector, int n, const CString& value);
    int GetBodyFontSize();
    int GetFontSizeAtSelection();
    BOOL SetFontSizeAtSelection(int px);

private:
    plat::HtmlDom* Dom() const;
    CHtmlElement FirstOfTag(LPCTSTR tag) const;
    // HEAD or BODY.
    CHtmlElement SectionOfPage(LPCTSTR tag) const;
    // The editor's parent for message boxes (none when detached).
    HWND MessageParent() const;
    void ShowError(LPCTSTR text) const;
    // A command the control carries out by name.
    BOOL ExecNamedCommand(const HtmlCommandName& command, const HtmlCommandArg& arg, BOOL showUI);
    BOOL SaveWithDialog() const;
    // Loads a page the user picks.
    BOOL OpenWithDialog();
    // The address of a new link or image; FALSE when the user cancelled.
    BOOL AskAddress(int cmd, CString& address) const;
    // Adds the tag to the report once.
    static void Report(CString& report, const CString& tag);
    // Class names, event handlers, script addresses and (with style) the
    // inline style.
    void RemoveAttributes(const CHtmlElement& element, BOOL style) const;

    CHtmlEditor* m_pOwner = nullptr;
    plat::HtmlControl* m_pControl = nullptr;
    int m_nBodyFontSize = -1;  // pixels; -1 until computed
};
