#pragma once
// The keyboard-driven main menu ("主菜单"): a page of numbered entries in
// the style of a text terminal, read from menu 26027, browsed level by
// level with the arrows, Enter and Escape. An entry opens a deeper level,
// sends its command to the technical-analysis page, or carries an action
// text ("page type;parameter") that opens a page for a stock or a list of
// stocks (OpenMenuAction, which the frame's commands use too).

#include <vector>

#include "baseview/CKxBaseView.h"
#include "platform/afx/CMenu.h"
#include "platform/base/CString.h"

class CDrawList;

class CViewMenuPage : public CKxBaseView {
    DECLARE_DYNCREATE(CViewMenuPage)
public:
    static constexpr UINT kMenuResource = 26027;
    // The settings' items of the list and its caption.
    static constexpr int kListFontItem = 2000;
    static constexpr int kCaptionFontItem = 2002;
    static constexpr int kListColourItem = 2;
    static constexpr int kCaptionColourItem = 3;

    // A level's header: "columns;rows;FLAGS;caption".
    struct MenuHeader {
        int columns = 0;
        int rows = 0;
        DWORD flags = 0;
        // Fewer than three fields keep the caption shown before.
        bool hasCaption = false;
        CString caption;
    };

    CViewMenuPage();
    ~CViewMenuPage() override;

    // The title "主菜单", the root level with its first entry selected.
    void OnInitialUpdate() override;
    void DrawBackground(CDC* dc) override { DrawMenuCaption(dc); }
    // A press on an item selects it.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    // F3, F4 and F6 go to the technical-analysis page; F12 opens the
    // trading client first.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The list's keys, then Enter, Escape and the scrolling keys.
    int OnViewKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The list's new extent: the page never scrolls.
    void OnViewSize(int cx, int cy) override;

    // The list made again from the current level with the item selected.
    void BuildMenuList(int selection);
    // The text shown; the action after the last "?" stays in text (empty
    // without one).
    static CString SplitMenuItemText(CString& text);
    static MenuHeader ParseMenuHeader(const CString& text);
    // Runs the selected entry; 0 when none is selected.
    int RunSelectedMenuItem();
    // Back to the level above, the entry that opened this one selected; 0
    // at the root.
    int MenuLevelUp();
    // Opens the page of an action text; 1 when a page was opened.
    static int OpenMenuAction(const CString& action);
    // The command on the technical-analysis page (found or opened).
    void ForwardCommandToChartPage(UINT id);
    void DrawMenuCaption(CDC* dc);

    CDrawList* GetList();
    const CString& GetCaption() const { return m_strCaption; }
    const std::vector<UINT>& GetPath() const { return m_path; }

    DECLARE_MESSAGE_MAP()

private:
    // The level shown becomes the menu of the handle.
    void ShowLevel(HMENU level);

    CMenu m_rootMenu;
    CMenu m_level;
    std::vector<UINT> m_path;
    CString m_strCaption = "   ";
    int m_nLastHit = -1;
};
