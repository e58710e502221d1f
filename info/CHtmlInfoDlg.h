#pragma once
// The information dialog: a modeless child dialog without controls of its
// own that shows one page in a CKxHtmlView and turns the page's links into
// the terminal's actions. The title bars embed it as their web page (its
// links then work as a caption strip: window and menu commands of the
// main frame), and its links open pages, hand addresses to the active
// page frame and register and download special-information items.
//
// Until the page's first document is complete the view has no size and
// the dialog paints "数据装载中..." over its background picture; from then
// on the view fills the dialog.
//
// Link text: fields joined by "&", the first unused:
//   x&<target>&page&<user-menu page file>     shown in the main-menu page
//   x&<target>&<link kind>&<address>          to the active page frame
//   x&左边资讯树&...                           nothing
//   x&工具条&<command>                         a main-frame command
//   x&<target>&<item name>&<information id>   a special-information item
// A link of two fields carries the rest as hexadecimal digits.

#include <vector>

#include "platform/base/CString.h"
#include "shell/InfoPageWindow.h"
#include "widgets/CZelBaseDialog.h"

class CKxHtmlView;
class CMainFrame;

class CHtmlInfoDlg : public CZelBaseDialog, public InfoPageWindow {
    DECLARE_DYNCREATE(CHtmlInfoDlg)
public:
    enum { IDD = 10275 };
    static constexpr UINT kViewId = 10163;
    // The main-frame commands of the target "工具条".
    static constexpr int kPopupMainMenu = -103;
    static constexpr int kMinimize = -102;
    static constexpr int kToggleMaximize = -101;
    static constexpr int kCloseMain = -100;
    static constexpr int kNoCommand = -1;

    // No window yet: OpenPage makes it.
    CHtmlInfoDlg();
    // Makes and shows the window at once.
    CHtmlInfoDlg(CWnd* pParent, CZelBaseDialog** ppOwnerSlot, const CString& address);

    BOOL OpenPage(CWnd* pParent, CZelBaseDialog** ppOwnerSlot, const CString& address) override;
    // With the main server's connection up, the login's placeholders are
    // put into any address first.
    void SetUrl(const CString& address) override;

    BOOL OnInitDialog() override;
    // Keys go to the active page view as well.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The page view, made on first call; null when it cannot be made.
    CKxHtmlView* CreateHtmlView();

    // The address shown: a web address with the login's placeholders put
    // in, any other a file of face folder 1.
    const CString& GetUrl() const { return m_strUrl; }
    BOOL IsLoaded() const { return m_bLoaded; }
    CKxHtmlView* GetHtmlView() const { return m_pView; }

protected:
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnDestroy();
    // A link of the page (non-zero: taken, the view does not follow it),
    // or the view's first complete document.
    LRESULT OnClickUrl(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void StoreUrl(const CString& address);
    void FitViewToClient();
    // The key is one the view hands to the page view itself.
    bool IsKeyForwardedByView(const MSG* pMsg) const;
    void RunLink(CMainFrame& main, const std::vector<CString>& fields);
    void ShowUserMenuPage(const CString& name);
    void RunMainFrameCommand(CMainFrame& main, int command);
    void PopUpMainMenu(CMainFrame& main);

    CKxHtmlView* m_pView = nullptr;
    CString m_strUrl;
    BOOL m_bLoaded = FALSE;
};

