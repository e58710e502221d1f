#pragma once
// A small tabbed web browser inside a page: a tab manager whose tabs are
// browser panes (CKxIEView), with an address bar above them, a context
// menu per tab (navigation, copy, print, save, font size, close), the
// favourites folder as a menu, and an association string: a URL template
// with "%s" for a stock code, learned from the pages shown, that the
// hosting page uses to follow its stock. The information page and the
// prompt windows show web content through OpenUrl and SetAddressBar.

#include <cstddef>
#include <string>

#include "foundation/ViewFlagBits.h"
#include "info/CHtmlAddressBar.h"
#include "platform/base/CString.h"
#include "views/CKxTabManagerView.h"

class CCmdUI;
class CKxIEView;

// What a hosting page hands to SetRelation.
struct HtmlRelationRecord {
    char url[256];
    char name[128];
    char urlTemplate[256];
};
static_assert(offsetof(HtmlRelationRecord, name) == 256 && offsetof(HtmlRelationRecord, urlTemplate) == 384);

class CKxHtmlManView : public CKxTabManagerView {
    DECLARE_DYNCREATE(CKxHtmlManView)
public:
    // The view flag of the tab menu on a right click: the HTML manager's
    // own reading of the pan-ended bit.
    static constexpr DWORD kViewFlagTabMenu = viewflag::kPanEnded;
    // The title of a new tab until its page tells its own.
    static constexpr char kNewTabTitle[] = "请稍候……";
    // Commands.
    static constexpr UINT kFavHisCommand = 4096;
    static constexpr UINT kPageMenuCommand = 33166;
    static constexpr UINT kFavoritesMenuCommand = 33161;
    static constexpr UINT kAddFavoriteCommand = 33162;
    static constexpr char kFavoritesTitle[] = "收藏夹";
    // The tab menu's commands.
    enum TabMenuCommand : UINT {
        kTabBack = 1,
        kTabForward = 2,
        kTabStop = 3,
        kTabRefresh = 4,
        kTabPrint = 6,
        kTabSaveAs = 7,
        kTabClose = 10,
        kTabLargestFont = 11,
        kTabSmallestFont = 15,
        kTabActivateNew = 16,
        kTabCopy = 17,
    };
    // The page menu.
    static constexpr UINT kPageBackCommand = 30009;
    static constexpr UINT kRelationCommand = 100;

    CKxHtmlManView();
    ~CKxHtmlManView() override;

    // Shows the URL in the active pane, made when there is none. An empty
    // URL means the pane's address (its home page when it has none); the
    // address the pane shows already is not loaded again.
    void OpenUrl(LPCTSTR lpszURL, DWORD dwFlags = 0, LPCTSTR lpszTargetFrameName = nullptr,
                 LPCTSTR lpszHeaders = nullptr, const std::string& postData = {});
    // Like OpenUrl with only a URL, always loaded (the address bar).
    void Navigate(LPCTSTR lpszURL);
    // 0 removes the address bar for good.
    void SetAddressBar(int mode);
    const CString& GetRelationUrl() const { return m_strRelationUrl; }
    const CString& GetRelationName() const { return m_strRelationName; }
    void SetRelation(const HtmlRelationRecord& record);

    // From the panes.
    // The address bar shows where the pane went (never the default page),
    // and the association template learns from it.
    void SetAddressText(LPCTSTR lpszURL);
    int SetTabTitle(LPCTSTR lpszTitle, CKxIEView* pane);
    // Closes the current tab; the last one leaves an empty pane.
    void CloseCurrentPane();
    // A new pane and its tab, shown when asked or when new tabs are; null
    // when none could be made.
    CKxIEView* CreateNewPane(BOOL activate);

    CKxIEView* GetActivePane() const;
    CHtmlAddressBar& GetAddressBar() { return m_AddressBar; }
    int GetAddressBarMode() const { return m_nAddressBarMode; }

    // The page view.
    // The address bar and the active pane below the strip of a top strip.
    void LayoutRegions(const RECT& rect, int code) override;
    // The active pane's title.
    CString GetTitleText() override;
    // The page's menu, or the tab menu on pages of their own.
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    // Escape runs the page's escape action.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnDraw(CDC* pDC) override;
    // The container's record, then the active pane's address and the
    // association pair.
    void SerializeCurrentRegion(CArchive& ar) override;
    // A right click on the strip the container leaves shows the tab menu.
    LRESULT OnTabRightButtonUp(WPARAM wParam, LPARAM lParam) override;

    // The organiser of the favourites folder (made when missing), modal.
    void OrganizeFavorites();
    // The web views' settings, modal; the active tab takes a new text size.
    void OpenControlPanel();

    // The tab menu at the cursor, and what its commands do.
    void TrackTabMenu();
    void RunTabCommand(UINT command);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    LRESULT OnNewPane(WPARAM wParam, LPARAM lParam);
    LRESULT OnClickUrl(WPARAM wParam, LPARAM lParam);
    void OnPaneCommand(UINT nID);
    void OnUpdatePaneCommand(CCmdUI* pCmdUI);
    void OnPageMenu();
    // The favourites folder as a menu; the page chosen is loaded.
    void OnFavoritesMenu();
    // The active pane's page becomes a favourite.
    void OnAddFavorite();
    // The one favourites and history window, made on first use.
    void OnFavoritesWindow();

    DECLARE_MESSAGE_MAP()

private:
    // The page's own menu (10114 with the association item), or only its
    // first item on other pages.
    void TrackPageMenu(CPoint point);
    // The association dialog edits the name and the template.
    void RunRelationDialog();
    // Whether the view lies in a prompt window, which shows no page menu.
    bool IsInPromptWindow();
    // The text of the link's address before the marker is fetched on a
    // worker into "OutTxt\\<last field>.txt" of the settings folder and shown
    // once it is there; false when the link names no file or no fetch could
    // start.
    bool FetchLinkedText(const CString& url, int marker);

    CHtmlAddressBar m_AddressBar;
    int m_nAddressBarMode = 1;
    CString m_strRelationName;
    CString m_strRelationUrl;
};
