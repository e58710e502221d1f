#pragma once
// The owner-drawn tab strip along the edge of report containers, tabbed
// page views, the right-hand panel, dialog bars and the page-tab bar. One
// row (or two) holds market buttons on the left, the tabs, and icon items
// on the right followed by button windows at the right edge. The strip
// lays them out from its font, paints them itself and reports clicks,
// double clicks, right presses and hovering to its parent with
// "BCGM_ONCHANGE_ACTIVE_TAB" and "BCGM_ONRBUP_ACTIVE_TAB" (lParam a
// CoolTabNotify); the parent decides what a tab means. In list-box mode
// the tabs are the rows of an index list box that covers the strip.
//
// Indexes are tab indexes. Deleting a single tab leaves the current,
// hover and first visible indexes as they were: owners set the current
// tab again; the strip skips indexes that name no tab.
//
// A strip made by run-time class name (the bars of the shell) deletes
// itself when its window goes; one made by CreateCoolTab or with a style
// belongs to its owner.

#include <map>
#include <memory>
#include <vector>

#include "comm/StockCode.h"
#include "platform/afx/CWnd.h"
#include "platform/base/CRect.h"
#include "platform/base/CSize.h"
#include "platform/base/CString.h"
#include "platform/gdi/CImageList.h"
#include "views/CoolTabItem.h"

class CDC;
class CFont;
class CKxListBoxIndex;
class CMenu;
class CZelCoolTabButton;
class CoolTabParent;
class FontItem;
struct TCITEM;

class CZelCoolTab : public CWnd {
    DECLARE_DYNCREATE(CZelCoolTab)
public:
    // Style bits.
    static constexpr DWORD kListBoxMode = 0x1000;
    static constexpr DWORD kEqualWidth = 0x2000;
    static constexpr DWORD kMultiRow = 0x4000;
    static constexpr DWORD kDark = 0x8000;
    static constexpr DWORD kFramed = 0x20000;
    static constexpr DWORD kDefaultStyle = 0x80000;
    // The button bits: 1202 shown, 1203, 1205, 1204, 1206, 1208.
    static constexpr DWORD kListButton = 0x200000;
    static constexpr DWORD kCurrentTabButton = 0x800000;
    static constexpr DWORD kOrderButton = 0x1000000;
    static constexpr DWORD kPageButton = 0x2000000;
    static constexpr DWORD kConfiguredButton = 0x4000000;
    static constexpr DWORD kSettingsButton = 0x20000000;
    // InsertItem's flag for a left item.
    static constexpr DWORD kInsertLeftItem = 0x10000000;
    // LoadMarketTabs' right items that keep an object.
    static constexpr DWORD kOriginalItem = 0x400000;
    static constexpr DWORD kEnlargeItem = 0x200000;
    static constexpr UINT kListBoxId = 1001;

    // The default style; deletes itself when its window goes.
    CZelCoolTab();
    explicit CZelCoolTab(DWORD style);
    ~CZelCoolTab() override;
    // An owner that keeps a strip made by class name deletes it itself.
    void SetOwned() { m_bDeletesItself = false; }

    // Creates the window over an empty rectangle with the window style
    // and id.
    virtual BOOL Create(CWnd* pParent, DWORD dwStyle, UINT nID);
    using CWnd::Create;
    // Hooks of derived strips: the tab showing the window (-1), the
    // owner, a reserved hook, and the page's stock (0).
    virtual int FindTabByWindow(CWnd* pWnd);
    virtual void AttachOwner(WPARAM first, LPARAM second);
    virtual void ReservedHook(WPARAM first, LPARAM second);
    virtual int SetCurrentStock(WPARAM first, LPARAM second, LPARAM third);
    // Stores fewer than two tabs as a byte 0; else a byte 1, the count
    // and every tab but the current one. Loading reads them back, the
    // parent rebuilding the tabs whose content it stored; it adds no tab.
    void Serialize(CArchive& ar) override;

    // Items.
    int GetItemCount() const;
    CoolTabItem* GetItemRecord(int nIndex) const;
    BOOL GetItem(int nIndex, TCITEM* pItem) const;
    BOOL SetItem(int nIndex, const TCITEM* pItem);
    // With kInsertLeftItem a left item: 1, or 0 when a side item has the
    // id and the text, case aside. Else a tab at the index (past the end:
    // at the end): its index. List-box mode: a row of the record at pData,
    // its index (-1 without a record).
    int InsertItem(DWORD dwFlags, int nIndex, const CString& strText, int nId = -1, void* pData = nullptr,
                   SHORT nValue = 0);
    BOOL DeleteItem(int nIndex);
    BOOL DeleteAllItems();
    // Removes the side items that carry the data; whether one went.
    BOOL DeleteSideItem(const void* pData);
    int GetCurSel() const;
    // The index, or -1 when it is current already and not forced (or names
    // no tab); sends nothing.
    int SetCurSel(int nIndex, BOOL bForce = FALSE);
    int FindItemByData(const void* pData) const;
    int FindItemByText(const CString& strText) const;
    BOOL SetItemTextById(int nId, const CString& strText);
    // The standard market buttons and icon items of the flags; pObject is
    // kept (owned) for kOriginalItem and kEnlargeItem.
    void LoadMarketTabs(DWORD dwFlags, CObject* pObject = nullptr);
    // A menu of the tabs from nFirst to nEnd (-1: 0 and the count) at the
    // cursor; the chosen tab becomes current. Its 1-based position, 0 for
    // none.
    int TrackItemMenu(void* pReserved, int nFirst, int nEnd);

    // List-box mode.
    BOOL IsListMode() const;
    BOOL SetListMode(BOOL bOn);
    CKxListBoxIndex* GetListBox() const { return m_pListBox.get(); }

    // Font and layout.
    void SetStyleData(FontItem* pStyle) { m_pStyleData = pStyle; }
    FontItem* GetStyleData() const { return m_pStyleData; }
    void UpdateFont();
    // The row size: the width of "A" + 1 and the strip's height; -1, -1 in
    // list-box mode.
    CSize CalcRowHeight();
    // 0 and an empty rectangle without any item; else 1.
    int GetIdealRect(int nReserved, CRect* pRect);
    int GetRightPartWidth();
    // Scrolls so the tab shows; 1, or -1 for an index naming no tab.
    int EnsureVisible(int nIndex);
    void LayoutRightWindows();

    // The strip below this one, made with a style (the strip owns it).
    void SetLinkedStrip(std::unique_ptr<CZelCoolTab> strip);
    CZelCoolTab* GetLinkedStrip() const { return m_pLinkedStrip.get(); }
    BOOL IsLinkedStripVisible() const { return m_bLinkedStripVisible; }
    // Shows or hides the linked strip; the view, when given, lays itself
    // out again.
    void SetLinkedStripVisible(BOOL bShow, CoolTabParent* pView);

    // A child window the owner places beside the tabs; not owned.
    void SetExtraWindow(CWnd* pWnd) { m_pExtraWnd = pWnd; }
    StockCode& GetStockCode() { return m_stockCode; }
    DWORD GetTabStyle() const { return m_dwStyle; }
    void SetTabStyle(DWORD style) { m_dwStyle = style; }
    int GetFirstVisible() const { return m_nFirstVisible; }
    int GetHoverItem() const { return m_nHover; }
    int GetRows() const { return m_nRows; }
    const std::vector<std::unique_ptr<CoolTabItem>>& LeftItems() const { return m_leftItems; }
    const std::vector<std::unique_ptr<CoolTabItem>>& RightItems() const { return m_rightItems; }
    CZelCoolTabButton* GetButton(UINT nID) const;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnButtonCommand(UINT nID);
    // The tab settings: 27870-27880 load the market section of the
    // settings menu's entry, 27881 opens the common tabs, 27882 the block
    // wizard; the owning report container reloads its tabs.
    virtual void OnTabCommand(UINT nID);

    DECLARE_MESSAGE_MAP()

private:
    using ItemList = std::vector<std::unique_ptr<CoolTabItem>>;

    // Painting (CZelCoolTabDrawing.cpp).
    void DrawStrip(CDC* dc, const CRect& client);
    CRect DrawBackground(CDC* dc, const CRect& client) const;
    void DrawStockCode(CDC* dc) const;
    void DrawTabs(CDC* dc, CRect cursor, int right);
    int DrawSideItems(CDC* dc, ItemList& items, CRect cursor, CoolTabItem::Kind kind) const;
    CoolTabItem::DrawArgs ArgsFor(CoolTabItem::Kind kind, int width) const;

    // The buttons of the right edge (CZelCoolTabButtons.cpp).
    void CreateButtons();
    void ShowTabListMenu();
    // The screen rectangle of the button, empty without it.
    CRect ButtonRect(UINT nID) const;

    // The menus of the page, order and settings buttons
    // (CZelCoolTabCommands.cpp).
    void ShowPageMenu();
    void ShowOrderMenu();
    void ShowSettingsMenu();
    std::vector<UINT> AppendMarketSections(CMenu& menu);
    void EditCommonTabs(CoolTabParent* owner);
    void AddWizardBlock(CoolTabParent& owner);

    CFont* StripFont() const;
    // Text widths in the strip's font, plus the room each item takes.
    int SumTextWidths(const ItemList& items, int room) const;
    int TextWidth(const CoolTabItem& item) const;
    bool IsTab(int nIndex) const { return nIndex >= 0 && nIndex < static_cast<int>(m_tabs.size()); }
    // The index in the list of the item under the point, or -1.
    int HitTest(const ItemList& items, CPoint point, bool tabs) const;
    bool HasSideItem(int nId) const;
    void Notify(UINT message, WPARAM wParam, int code);
    void MakeCurrentAndNotify(int nIndex, int code);

    ItemList m_leftItems;
    ItemList m_tabs;
    ItemList m_rightItems;
    // By item id (the ids do not fit in 16 bits).
    std::map<int, std::unique_ptr<CObject>> m_ownedObjects;
    int m_nCurrent = -1;
    int m_nHover = -1;
    int m_nFirstVisible = 0;
    DWORD m_dwStyle;
    StockCode m_stockCode;
    int m_nRows = 2;
    int m_nRightWindowsWidth = 0;
    FontItem* m_pStyleData;
    std::unique_ptr<CKxListBoxIndex> m_pListBox;
    CImageList m_buttonImages;
    std::vector<HICON> m_buttonIcons;
    std::vector<std::unique_ptr<CZelCoolTabButton>> m_buttons;
    std::vector<CZelCoolTabButton*> m_rightWindows;
    CWnd* m_pExtraWnd = nullptr;
    // The settings menu's market entries by command, the first text kept.
    std::map<UINT, CString> m_commandTexts;
    std::unique_ptr<CZelCoolTab> m_pLinkedStrip;
    BOOL m_bLinkedStripVisible = FALSE;
    bool m_bDeletesItself;
};

// A strip of the style created as a visible child of the parent, or null
// (the strip deleted) when no window was made.
CZelCoolTab* CreateCoolTab(CWnd* pParent, DWORD dwStyle);
