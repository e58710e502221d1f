#pragma once
// The HTML view a window hosts: navigation with a host that may cancel
// each step, the loaded document's title, links, text and HTML, and the
// editing commands of an editable document. Local files are program paths
// (GBK, under the program folder) and load as HTML whatever their name;
// http and https load from the web; "res://" names the program's built-in
// pages (HtmlResources); other schemes are refused. One backend per
// process makes the views: WebKitGTK on a display, the headless one
// otherwise.
//
// The view's window takes every key (WM_GETDLGCODE) and the page gets a
// key or the right button only when the view's window procedure gets it,
// so a host's pre-translation sees them first and may eat or change them.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

namespace plat {

class HtmlDom;
class HtmlEvents;
struct HtmlNavigation;

struct HtmlLink {
    CString href;  // as the page writes it
    CString text;
};

class HtmlControl {
public:
    virtual ~HtmlControl() = default;

    // The child window showing the page (null when creation failed).
    virtual HWND Window() const = 0;

    // Navigates to a URL or a local file; false when the host cancelled
    // or the address was refused or could not be read (a web page loads
    // after the call returns).
    virtual bool Navigate(const HtmlNavigation& navigation) = 0;
    bool Navigate(const CString& url);
    // Shows the program's built-in page of that number.
    bool LoadFromResource(UINT id);
    // Shows the HTML text (GBK unless its charset says otherwise) as
    // "about:blank".
    virtual void LoadHtml(const CString& html) = 0;
    virtual bool GoBack() = 0;
    virtual bool GoForward() = 0;
    virtual bool CanGoBack() const = 0;
    virtual bool CanGoForward() const = 0;
    virtual void Refresh() = 0;
    virtual void Stop() = 0;
    // Whether a page is still loading.
    virtual bool Busy() const = 0;

    virtual CString Url() const = 0;
    virtual CString Title() const = 0;
    virtual std::vector<HtmlLink> Links() const = 0;
    // Follows the page's link as a click would.
    virtual bool ClickLink(std::size_t index) = 0;

    // The page's text, and whether it holds `text` (case-insensitive).
    virtual CString Text() const = 0;
    virtual bool FindText(const CString& text) const = 0;

    // Zoom levels 0 (smallest) to 4; others are clamped.
    virtual void SetZoom(int level) = 0;
    virtual int Zoom() const = 0;

    // The whole document as HTML, and replacing it.
    virtual CString DocumentHtml() const = 0;
    virtual void SetDocumentHtml(const CString& html) = 0;

    // The document's elements and selection.
    virtual HtmlDom& Dom() = 0;

    // Editing: design mode, then commands on the selection, named as a
    // page's script names them ("Bold", "Italic", "Underline",
    // "StrikeThrough", "ForeColor", "BackColor", "FontName", "FontSize",
    // "RemoveFormat", "CreateLink", "Unlink", "InsertImage",
    // "InsertHorizontalRule", "InsertOrderedList", "InsertUnorderedList",
    // "JustifyLeft"..., "InsertHTML", "Delete", "Undo", "Redo", "Cut",
    // "Copy", "Paste"). Only "Copy" works outside design mode. A command
    // the selection does not suit, or one that needs a value it did not
    // get, returns false.
    virtual void SetEditable(bool editable) = 0;
    virtual bool Editable() const = 0;
    virtual bool SelectText(const CString& text) = 0;
    virtual bool ExecCommand(const CString& command, const CString& value) = 0;
    // Whether the selection has the command's format (bold, centred, in
    // an ordered list...), whether the command may run now, and its value
    // at the selection (a font's name, size or colour).
    virtual bool QueryCommandState(const CString& command) = 0;
    virtual bool QueryCommandEnabled(const CString& command) = 0;
    virtual CString QueryCommandValue(const CString& command) = 0;

    virtual void Focus() = 0;
    // Whether the keyboard focus is in a text field of the page.
    virtual bool FocusInTextInput() const = 0;

    // Writes the page to an HTML file (a program path) in GBK, declaring
    // GBK; false when it could not be written.
    virtual bool SaveAs(const CString& path) = 0;
    // Prints the page into a PDF file (a program path) on the pages of the
    // printer; false without a file or when it could not be written.
    virtual bool Print(const CString& output) = 0;

    // Makes a view as a child of `parent` with the control id `id`.
    using Factory =
        std::function<std::unique_ptr<HtmlControl>(HWND parent, const RECT& rect, UINT id, HtmlEvents& events)>;
    static std::unique_ptr<HtmlControl> Create(HWND parent, const RECT& rect, UINT id, HtmlEvents& events);
    // Installs the backend's factory; an empty one restores the headless.
    static void InstallFactory(Factory factory);
};

}  // namespace plat
