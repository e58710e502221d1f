#pragma once
// The WYSIWYG HTML editor of a dialog: an HTML view in design mode made
// over a placeholder control, with a source view showing the raw HTML. It
// waits after every load until the page is ready, then filters it
// (CHtmlDocument), and tells its owner window with WM_IDLEUPDATECMDUI
// (wParam one of the kEditorNotify... codes) what happened. Editing runs
// through its document; commands by number come from its tool bar.

#include "info/htmledit/CHtmlDocument.h"
#include "info/htmledit/CHtmlServerWnd.h"
#include "info/htmledit/CHtmlSourceEdit.h"
#include "platform/gdi/CFont.h"
#include "platform/html/CHtmlView.h"

class CHtmlEditor : public CHtmlView {
    DECLARE_DYNCREATE(CHtmlEditor)
public:
    // The notifications (sent, or posted where said).
    static constexpr WPARAM kNotifyReady = 5000;
    static constexpr WPARAM kNotifyUpdateUi = 5001;  // posted
    static constexpr WPARAM kNotifyFocusLost = 5002;
    static constexpr WPARAM kNotifyFiltered = 5003;
    static constexpr WPARAM kNotifyPolled = 5004;  // posted

    // Control ids and the poll timer from the instance number: two ids
    // per editor, so that two editors in one window never share one.
    static constexpr UINT kSourceViewIdBase = 55553;
    static constexpr UINT kEditorViewIdBase = 55554;
    static constexpr UINT kIdsPerEditor = 2;
    static constexpr UINT_PTR kPollTimerBase = 5006;
    static constexpr UINT kPollMs = 100;

    CHtmlEditor();
    ~CHtmlEditor() override;

    // Made in place of the placeholder (which is hidden) as a child of
    // parentWnd; FALSE when the source view or the view cannot be made.
    BOOL CreateEditor(CWnd* placeholder, CWnd* notifyWnd, CWnd* parentWnd, BOOL bodyOnly, BOOL themeCompatible,
                      BOOL designMode);
    CHtmlDocument& GetDocument() { return m_document; }
    // Nothing before the first page is ready.
    void MoveEditor(int x, int y, int cx, int cy, UINT flags);
    void ShowEditor(BOOL visible);
    void SetViewMode(BOOL sourceMode, BOOL designMode);
    // kHtmlCmdViewSource, kHtmlCmdEditMode or kHtmlCmdBrowseMode.
    int GetViewMode() const;
    // The statuses wanted of those QueryCommandStatus gives.
    int QueryCommandState(int cmd, int wanted = kHtmlCmdAllStatus) const;
    BOOL ExecCommand(int cmd, const HtmlCommandArg& arg, BOOL showUI);
    BOOL QueryCommandValue(int cmd, CString& out);
    void NewPage();
    void CopySelection();
    void SaveAs();
    // Filters the page once it is ready again (after a load or a paste).
    void StartPolling();
    virtual BOOL IsEditorReady();
    void ApplyBrowserDisplaySettings();

    int GetInstanceNumber() const { return m_nInstance; }
    BOOL IsSourceMode() const { return m_bSourceMode; }
    CWnd* GetMessageParent() const { return m_pMessageParent; }
    CHtmlSourceEdit& GetSourceView() { return m_sourceView; }
    // To the notification window: sent, or posted.
    void Notify(WPARAM code, BOOL post) const;
    // The page asks for its tool bar to follow it.
    void OnUpdateUI();

    void OnNavigateComplete2(LPCTSTR lpszURL) override;
    void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName, const std::string& postedData,
                           LPCTSTR lpszHeaders, BOOL* pbCancel) override;
    // No context menu while editing.
    bool ShowContextMenu(POINT screenPoint) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The owner deletes the editor, not its window.
    void PostNcDestroy() override {}

private:
    UINT_PTR PollTimerId() const { return m_nInstance + kPollTimerBase; }
    void Poll();
    // The source view's text of the page.
    CString SourceText();
    void LeaveSourceMode();

    BOOL m_bSourceMode = FALSE;
    BOOL m_bVisible = TRUE;
    CHtmlDocument m_document;
    CHtmlServerWnd m_serverWnd;
    CHtmlSourceEdit m_sourceView;
    // The views' font, kept while they show it.
    CFont m_font;
    CWnd* m_pNotifyWnd = nullptr;
    CWnd* m_pPlaceholder = nullptr;
    BOOL m_bBodyOnly = FALSE;
    BOOL m_bReady = FALSE;
    BOOL m_bLoadPending = FALSE;
    BOOL m_bInitialised = FALSE;
    BOOL m_bThemeCompatible = FALSE;
    CWnd* m_pMessageParent = nullptr;
    BOOL m_bInitialDesignMode = TRUE;
    int m_nInstance = 0;
};
