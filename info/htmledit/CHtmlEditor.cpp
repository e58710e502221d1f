/*
 * Runs one HTML editor made of two windows over the same rectangle, a browser view and a raw
 * source view, of which at most one is shown. CreateEditor makes both and navigates to a blank
 * page; when that completes, OnNavigateComplete2 attaches the document, sets up the first page and
 * starts a timer. Each tick runs Poll, which waits until the browser is idle and a body exists,
 * then stops the timer, tells the owner and runs a pending filter. StartPolling begins the same
 * wait again for new content. SetViewMode carries the HTML between the document and the source
 * view.
 */
#include "info/htmledit/CHtmlEditor.h"

#include <cstring>

#include "platform/afx/FrameworkMessages.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/base/CRect.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/RegistryApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"

namespace {

// Every editor of the process takes the next number, made or not.
int g_nextHtmlEditorInstance = 0;

// The %s takes "yes" or "no" from NewPage.
constexpr char kNewPageFormat[] =
    "<HTML><HEAD><META http-equiv=MSThemeCompatible content=%s></HEAD><BODY><P></P></BODY></HTML>";
constexpr char kSaveAsDefaultPath[] = "C:\\DhtmlEdit.htm";

// A REG_DWORD entry uses number; any other type is written as REG_SZ from text, which must then
// not be null.
struct BrowserDisplaySetting {
    const char* key;
    const char* value;
    DWORD type;
    DWORD number;
    const char* text;
};

constexpr BrowserDisplaySetting kBrowserDisplaySettings[] = {
    {"Software\\Microsoft\\Internet Explorer\\Styles", "Use My Stylesheet", REG_DWORD, 0, nullptr},
    {"Software\\Microsoft\\Internet Explorer\\Settings", "Always Use My Colors", REG_DWORD, 0, nullptr},
    {"Software\\Microsoft\\Internet Explorer\\Settings", "Always Use My Font Face", REG_DWORD, 0, nullptr},
    {"Software\\Microsoft\\Internet Explorer\\Settings", "Always Use My Font Size", REG_DWORD, 0, nullptr},
    {"Software\\Microsoft\\Internet Explorer\\Main", "Display Inline Images", REG_SZ, 0, "yes"},
};

// Every "<BR>" in any case gets a line end before it.
CString BreakLinesAtBr(const CString& html) {
    // Positions found in the upper-case copy are used in the original, which relies on
    // upper-casing keeping the length. "a<br>b" is found at 1 and comes out as "a", a line end,
    // then "<br>b".
    CString upper = html;
    upper.MakeUpper();
    CString out;
    int from = 0;
    for (int at = upper.Find("<BR>"); at >= 0; at = upper.Find("<BR>", at + 4)) {
        out += html.Mid(from, at - from) + "\r\n";
        // The next piece starts at the tag itself, so the tag is copied with the text after it.
        from = at;
    }
    return out + html.Mid(from);
}

}  // namespace

IMPLEMENT_DYNCREATE(CHtmlEditor, CHtmlView)

CHtmlEditor::CHtmlEditor() = default;

// The order matters: the document is detached and the browser's window unsubclassed while that
// window still exists, and only then is the view destroyed. PostNcDestroy is empty, so destroying
// the window here does not delete the object a second time.
CHtmlEditor::~CHtmlEditor() {
    if (m_sourceView.GetSafeHwnd()) m_sourceView.DestroyWindow();
    m_document.Attach(nullptr, nullptr);
    if (m_serverWnd.GetSafeHwnd()) m_serverWnd.UnsubclassWindow();
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CHtmlEditor::CreateEditor(CWnd* placeholder, CWnd* notifyWnd, CWnd* parentWnd, BOOL bodyOnly,
                               BOOL themeCompatible, BOOL designMode) {
    m_pNotifyWnd = notifyWnd;
    m_pPlaceholder = placeholder;
    m_bBodyOnly = bodyOnly;
    m_bThemeCompatible = themeCompatible;
    m_bInitialDesignMode = designMode;
    // With these cleared, the next completed navigation does the first-time setup and the next
    // finished poll announces readiness.
    m_bReady = m_bLoadPending = m_bInitialised = FALSE;
    CRect rect;
    placeholder->GetWindowRect(&rect);
    m_pMessageParent = parentWnd;
    placeholder->ShowWindow(SW_HIDE);
    // The placeholder's rectangle is in screen coordinates, but both views are children of
    // parentWnd and need its client coordinates.
    parentWnd->ScreenToClient(&rect);
    // The number fixes the control ids and the timer id: editor 0 gets the ids 55553 and 55554,
    // editor 1 gets 55555 and 55556.
    m_nInstance = g_nextHtmlEditorInstance++;
    if (!m_sourceView.Create(rect, parentWnd, kSourceViewIdBase + kIdsPerEditor * m_nInstance)) return FALSE;
    if (!m_font.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体")) {
        return FALSE;
    }
    ApplyBrowserDisplaySettings();
    if (!Create(nullptr, "DHtmlEditor", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parentWnd,
                kEditorViewIdBase + kIdsPerEditor * m_nInstance)) {
        return FALSE;
    }
    SendMessage(WM_SETFONT, m_font.GetSafeHandle().value, TRUE);
    m_sourceView.SendMessage(WM_SETFONT, m_font.GetSafeHandle().value, TRUE);
    // The rest of the setup happens in OnNavigateComplete2, so TRUE means that the windows exist,
    // not that the page is ready; kNotifyReady tells that.
    Navigate("about:blank");
    return TRUE;
}

// Writes the table under HKEY_CURRENT_USER, so the values belong to the user and not to this one
// editor. A key that cannot be opened is skipped and the others are still written.
void CHtmlEditor::ApplyBrowserDisplaySettings() {
    for (const BrowserDisplaySetting& setting : kBrowserDisplaySettings) {
        HKEY key;
        if (RegCreateKeyEx(HKEY_CURRENT_USER, setting.key, 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY, nullptr, &key,
                           nullptr) != ERROR_SUCCESS) {
            continue;
        }
        if (setting.type == REG_DWORD) {
            RegSetValueEx(key, setting.value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&setting.number),
                          sizeof setting.number);
        } else {
            // The length counts the terminating null, as REG_SZ data should: "yes" is written as 4
            // bytes.
            RegSetValueEx(key, setting.value, 0, REG_SZ, reinterpret_cast<const BYTE*>(setting.text),
                          static_cast<DWORD>(std::strlen(setting.text) + 1));
        }
        RegCloseKey(key);
    }
}

void CHtmlEditor::OnNavigateComplete2(LPCTSTR) {
    m_document.Attach(GetBrowser(), this);
    // Later navigations only attach the document again and restart the timer; the page, the
    // options and the subclassing are set up once.
    if (!m_bInitialised) {
        m_bInitialised = TRUE;
        m_document.SetDesignMode(m_bInitialDesignMode);
        NewPage();
        ExecCommand(kHtmlCmdKeepSelection, true, TRUE);
        ExecCommand(kHtmlCmdAutoUrlDetect, true, TRUE);
        m_serverWnd.m_pEditor = this;
        m_serverWnd.SubclassWindow(GetBrowser()->Window());
    }
    SetTimer(PollTimerId(), kPollMs, nullptr);
}

void CHtmlEditor::OnBeforeNavigate2(LPCTSTR, DWORD, LPCTSTR, const std::string&, LPCTSTR, BOOL*) {}

bool CHtmlEditor::ShowContextMenu(POINT) { return m_bSourceMode || !m_document.IsDesignMode(); }

LRESULT CHtmlEditor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == PollTimerId()) {
        Poll();
        return 0;
    }
    return CHtmlView::WindowProc(message, wParam, lParam);
}

// An early return leaves the timer running, so the check is repeated every kPollMs until the page
// is there.
void CHtmlEditor::Poll() {
    plat::HtmlControl* control = GetBrowser();
    if (!control || control->Busy() || !m_document.GetBody(FALSE).IsValid()) return;
    // Stopped before the owner is told, so that a timer started by StartPolling from inside a sent
    // notification survives.
    KillTimer(PollTimerId());
    if (!m_bReady) {
        m_bReady = TRUE;
        Notify(kNotifyReady, FALSE);
        Notify(kNotifyFiltered, FALSE);
    }
    if (m_bLoadPending) {
        m_bLoadPending = FALSE;
        m_document.FilterDocument();
    }
    // Posted, so the owner handles it after this poll has returned.
    Notify(kNotifyPolled, TRUE);
}

// A sent code is handled by the owner before this returns, a posted one later from its message
// queue. Without a notification window the code is dropped.
void CHtmlEditor::Notify(WPARAM code, BOOL post) const {
    if (!m_pNotifyWnd || !m_pNotifyWnd->GetSafeHwnd()) return;
    if (post) {
        m_pNotifyWnd->PostMessage(WM_IDLEUPDATECMDUI, code, 0);
    } else {
        m_pNotifyWnd->SendMessage(WM_IDLEUPDATECMDUI, code, 0);
    }
}

void CHtmlEditor::OnUpdateUI() { Notify(kNotifyUpdateUi, TRUE); }

// Calling this while the timer runs only restarts its interval, since the id is the same. Without
// a window just the flag is set, and the next finished poll does the filtering.
void CHtmlEditor::StartPolling() {
    m_bLoadPending = TRUE;
    if (GetSafeHwnd()) SetTimer(PollTimerId(), kPollMs, nullptr);
}

// Looks at the windows and the document, not at m_bReady, so it can be TRUE before the first poll
// has finished.
BOOL CHtmlEditor::IsEditorReady() {
    return m_serverWnd.GetSafeHwnd() && m_document.IsValid() && m_sourceView.GetSafeHwnd();
}

void CHtmlEditor::MoveEditor(int x, int y, int cx, int cy, UINT flags) {
    if (!m_bReady) return;
    flags |= SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(nullptr, x, y, cx, cy, flags);
    m_sourceView.SetWindowPos(nullptr, x, y, cx, cy, flags);
    if (m_pPlaceholder) m_pPlaceholder->SetWindowPos(nullptr, x, y, cx, cy, flags);
    // The browser's window lies inside the view, so it goes to 0, 0 there and takes only the new
    // size.
    if (plat::HtmlControl* control = GetBrowser()) {
        ::SetWindowPos(control->Window(), HWND(), 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Shows the view of the current mode, or the placeholder when the editor is hidden. The wish is
// kept in m_bVisible so that SetViewMode can apply it again after a switch.
void CHtmlEditor::ShowEditor(BOOL visible) {
    m_bVisible = visible;
    if (m_pPlaceholder) m_pPlaceholder->ShowWindow(visible ? SW_HIDE : SW_SHOW);
    m_sourceView.ShowWindow(visible && m_bSourceMode ? SW_SHOW : SW_HIDE);
    ShowWindow(visible && !m_bSourceMode ? SW_SHOW : SW_HIDE);
}

CString CHtmlEditor::SourceText() {
    const CString html = m_bBodyOnly ? m_document.GetBody(TRUE).GetInnerHtml() : m_document.GetDocumentHtml();
    return BreakLinesAtBr(html);
}

// Puts the edited source back into the page: as the body's content, filtered again, or as the
// whole document. It must cover the same part as SourceText gave out.
void CHtmlEditor::LeaveSourceMode() {
    CString text;
    m_sourceView.GetWindowText(text);
    if (m_bBodyOnly) {
        m_document.GetBody(TRUE).SetInnerHtml(text);
        m_document.FilterDocument();
    } else {
        m_document.SetDocumentHtml(text);
    }
}

// Changes one thing a call: if the source mode changes, designMode is not looked at.
void CHtmlEditor::SetViewMode(BOOL sourceMode, BOOL designMode) {
    m_document.MakeImageSourcesAbsolute();
    // The negations compare truth values, so two different nonzero BOOLs count as equal.
    if (!sourceMode != !m_bSourceMode) {
        m_bSourceMode = sourceMode;
        if (sourceMode) {
            m_document.FilterDocument();
            m_sourceView.SetWindowText(SourceText());
        } else {
            LeaveSourceMode();
        }
    } else if (!sourceMode && !designMode != !m_document.IsDesignMode()) {
        // Read before the design mode changes and written back after it, so that the content is
        // carried across the switch.
        const CString html = m_document.GetDocumentHtml();
        m_document.SetDesignMode(designMode);
        m_document.SetDocumentHtml(html);
    }
    ShowEditor(m_bVisible);
    Notify(kNotifyUpdateUi, TRUE);
}

// Source mode is tested first, so it hides whichever design mode the document is in.
int CHtmlEditor::GetViewMode() const {
    if (m_bSourceMode) return kHtmlCmdViewSource;
    return m_document.IsDesignMode() ? kHtmlCmdEditMode : kHtmlCmdBrowseMode;
}

// The three view commands report latched or nothing, masked by wanted. All others report 0 outside
// design mode, without asking the document.
int CHtmlEditor::QueryCommandState(int cmd, int wanted) const {
    switch (cmd) {
    case kHtmlCmdBrowseMode: return !m_document.IsDesignMode() ? kHtmlCmdLatched & wanted : 0;
    case kHtmlCmdEditMode: return m_document.IsDesignMode() ? kHtmlCmdLatched & wanted : 0;
    case kHtmlCmdViewSource: return m_bSourceMode ? kHtmlCmdLatched & wanted : 0;
    default: return m_document.IsDesignMode() ? m_document.QueryCommandStatus(cmd, wanted) : 0;
    }
}

BOOL CHtmlEditor::ExecCommand(int cmd, const HtmlCommandArg& arg, BOOL showUI) {
    return m_document.ExecCommand(cmd, arg, showUI);
}

BOOL CHtmlEditor::QueryCommandValue(int cmd, CString& out) { return m_document.QueryCommandValue(cmd, out); }

void CHtmlEditor::NewPage() {
    CString html;
    html.Format(kNewPageFormat, m_bThemeCompatible ? "yes" : "no");
    m_document.SetDocumentHtml(html);
}

void CHtmlEditor::CopySelection() {
    // Any answer but 1 to WM_COPY makes the document do the copying.
    if (SendMessage(WM_COPY, GetDlgCtrlID(), 0) != 1) m_document.CopyToClipboard();
}

void CHtmlEditor::SaveAs() {
    // The path is only the command's argument; the TRUE asks for its user interface.
    if (!ExecCommand(kHtmlCmdSaveAs, CString(kSaveAsDefaultPath), TRUE)) {
        ::MessageBox(m_pMessageParent ? m_pMessageParent->GetSafeHwnd() : HWND(), "Error saving the file", "Error",
                     MB_OK | MB_ICONERROR);
    }
}
