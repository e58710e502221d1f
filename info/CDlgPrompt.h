#pragma once
// A notice window: plain text in a read-only rich edit with "另存为..."
// and "关闭", or a web page (an address, or HTML source kept in the
// settings folder's "Notice.cfg" so the latest one can be shown again) in
// an embedded browser manager view that fills the window.
//
// An address notice may carry a size and a caption after it, fields
// joined by ";": "<address>;<width>;<height>[;<caption>]".
//
// Callers usually keep it as a modeless singleton: the constructor takes
// the address of their pointer, which the window clears when it goes (it
// deletes itself). Without a slot, closing ends it as a modal dialog.
// The window belongs to the thread that made it; other threads reach it
// only through its window handle. It is also the please-wait prompt of
// ShowWaitPrompt (CPromptDialogBase), made on that prompt's own thread.

#include <vector>

#include "info/CKxHtmlManView.h"
#include "platform/base/CString.h"
#include "widgets/CChatRichEd.h"
#include "widgets/CPromptDialogBase.h"
#include "widgets/CZelShadeButton.h"

class CDlgPrompt : public CPromptDialogBase {
    DECLARE_DYNAMIC(CDlgPrompt)
public:
    enum { IDD = 10015 };
    static constexpr int kTextBox = 1309;
    static constexpr int kSaveAsButton = 10060;
    static constexpr int kCloseButton = 1;
    static constexpr UINT kViewId = 10001;
    // What a notice text is (ClassifyPromptText).
    enum Kind { kPlainText = 0, kAddress = 1, kHtmlSource = 2 };
    static constexpr char kNoticeFile[] = "Notice.cfg";

    // The trimmed, lower-cased text beginning with "http:" or "www" is an
    // address; one holding "html", "<" and ">" is HTML source.
    static Kind ClassifyPromptText(const CString& text);
    // The settings folder's "Notice.cfg".
    static CString NoticeFilePath();

    // The page frames' shared prompt (ServerNoticeHandler.h), made with
    // the text when there is none (one that exists keeps its text),
    // centred and shown.
    static BOOL OpenShared(CWnd* pParent, const CString& text);
    static CDlgPrompt* Shared() { return s_pShared; }
    // The widgets' please-wait prompt (CPromptDialogBase::Maker), made on
    // its own thread.
    static CPromptDialogBase* MakeWaitPrompt(CWnd* parent, const char* text, CPromptDialogBase** slot);

    // Makes the window from the template under the parent, hidden; the
    // slot (may be null) is set to the dialog at once.
    CDlgPrompt(CWnd* pParent, const CString& text, CDlgPrompt** ppSlot);

    // SW_SHOW is refused (0) while the rich edit and the notice are both
    // empty; otherwise 1 when the animated show or hide succeeds.
    BOOL ShowPrompt(int nCmdShow) override;
    // Replaces the notice and rebuilds the window's content; an empty
    // notice hides the window.
    void SetPromptText(const char* text) override;

    const CString& GetPromptText() const { return m_strText; }
    CKxHtmlManView* GetHtmlView() const { return m_pHtmlView; }
    CChatRichEd& GetTextBox() { return m_textBox; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSaveAs();
    LRESULT OnTitleChange(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    struct AddressNotice {
        CString address;
        CString caption;
        int width = 0;
        int height = 0;
    };
    static AddressNotice ParseAddressNotice(const CString& text);
    // A page title the caption takes: not the notice file nor the blank page.
    static bool IsCaptionTitle(const CString& title);

    void ShowWebNotice(const AddressNotice& notice);
    void ShowTextNotice();
    // The browser manager view, made on first use; null when it cannot be.
    CKxHtmlManView* HtmlView();
    void ShowTextControls(bool show);
    // The window sized to the lines in the information font so that the
    // text box shows them whole, centred.
    void FitToLines(const std::vector<CString>& lines);
    // Resizes in place, no larger than the main window less the margin.
    void ResizeWithin(int width, int height);
    void LayoutControls();

    CString m_strText;
    CChatRichEd m_textBox;
    CZelShadeButton m_saveAsButton;
    CKxHtmlManView* m_pHtmlView = nullptr;
    // The gap the buttons leave under them, from the template.
    int m_nButtonGap = -1;
    static CDlgPrompt* s_pShared;
};
