#pragma once
// A vertical bar of folders: each folder has a header button at the top
// or bottom edge, and the area between the headers shows the selected
// folder, either its child window or its items (icon and label). A click
// on a header slides to that folder; the button in a header, or the
// context menu, switches to showing only the selected folder and back.
// The owner hears of folder changes, item clicks and renames through
// WM_USER+1.

#include <memory>
#include <vector>

#include "platform/afx/CWnd.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/CPen.h"

class CBitmap;
class CCmdUI;
class CDC;
class CImageList;

// What the bar tells its owner in WM_USER+1 (wParam).
inline constexpr UINT WM_OUTBAR_NOTIFY = WM_USER + 1;
inline constexpr WPARAM kOutBarItemClicked = 1;
inline constexpr WPARAM kOutBarItemRename = 2;
inline constexpr WPARAM kOutBarFolderRename = 3;
inline constexpr WPARAM kOutBarFolderChanged = 5;

// lParam of a rename request: the folder or item and its new text.
struct OutBarRename {
    int index;
    const char* text;
};

class CTlkCoolOutBarCtrl : public CWnd {
    DECLARE_DYNCREATE(CTlkCoolOutBarCtrl)
public:
    // Style word bits.
    static constexpr DWORD kSmallIcons = 0x1;
    static constexpr DWORD kAnimate = 0x80;
    static constexpr DWORD kFrameLastClicked = 0x100;
    // Image list kinds of SetImageList.
    static constexpr int kSmallImageList = 1;
    static constexpr int kLargeImageList = 2;
    // Hit-test kinds.
    static constexpr int kHitNone = -1;
    static constexpr int kHitFolder = 0;
    static constexpr int kHitItem = 1;
    static constexpr int kHitScrollUp = 2;
    static constexpr int kHitScrollDown = 3;
    static constexpr int kHitHeaderButton = 4;
    // Context-menu commands.
    static constexpr UINT kCmdOpenFolder = 0xFF10;
    static constexpr UINT kCmdToggleMaximize = 0xFF11;
    static constexpr UINT kCmdLast = 0xFF1A;
    // Timers: hover tracking and a held scroll button.
    static constexpr UINT_PTR kHoverTimer = 1;
    static constexpr UINT_PTR kScrollTimer = 2;

    CTlkCoolOutBarCtrl();
    ~CTlkCoolOutBarCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwBarStyle);
    // The previous list; kinds other than 1 and 2 change nothing.
    CImageList* SetImageList(CImageList* pList, int nKind);
    void SetSmallIconView(BOOL bSmall);
    BOOL IsSmallIconView() const { return (m_dwStyle & kSmallIcons) != 0; }

    int AddFolder(LPCTSTR lpszName, int nData);
    // The bar becomes the child's parent.
    int AddFolderBar(LPCTSTR lpszName, CWnd* pChild, int nData);
    // Items of a folder (the bar draws, scrolls and reports them).
    int AddItem(int nFolder, LPCTSTR lpszText, int nImage);
    int GetFolderCount() const { return static_cast<int>(m_folders.size()); }
    // Index -1: the selected folder.
    CWnd* GetFolderChild(int nIndex = -1) const;
    int GetFolderData(int nIndex = -1) const;
    CString GetFolderText(int nIndex) const;
    int GetSelFolder() const { return m_nSelFolder; }
    void SetSelFolder(int nIndex);
    void ToggleMaximize(int nIndex);
    BOOL IsMaximized() const { return !m_bAllHeaders; }
    // Items of the selected folder; -1 without folders.
    int GetItemCount() const;
    CString GetItemText(int nItem) const;
    void SetFolderText(int nIndex, LPCTSTR lpszText);
    void SetItemText(int nItem, LPCTSTR lpszText);
    // Where the bar's notices go: this window, else the parent.
    void SetOwnerWindow(CWnd* pOwner);
    void SetAnimationDelay(int nDelay) { m_nAnimationDelay = nDelay; }
    int GetFirstVisibleItem() const { return m_nFirstItem; }
    int GetLastClickedItem() const { return m_nLastClicked; }

    // Geometry: a folder's header, the folder area and a header's button.
    CRect GetFolderRect(int nIndex) const;
    CRect GetInsideRect() const;
    static CRect GetHeaderButtonRect(const CRect& header);
    // Kind and index at a client point.
    int HitTest(CPoint point, int* pIndex) const;

    virtual void DrawItemIcon(int dx, int dy, int nItem);
    virtual void DrawFolderHeader(CDC* pDC, int nFolder, CRect rect, BOOL bPushed);

    // Draws the bitmap leaving out every pixel of the transparent colour
    // (an XOR, AND, XOR blit through a mask).
    static void DrawTransparentBitmap(CDC* pDC, CBitmap* pBitmap, int x, int y, COLORREF crTransparent);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    LRESULT OnRenameRequest(WPARAM wParam, LPARAM lParam);
    void OnMenuCommand(UINT nID);
    void OnUpdateMenuCommand(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    struct Item {
        int image;
        CString label;
    };
    struct Folder {
        CString name;
        int data = 0;
        CImageList* largeImages = nullptr;
        CImageList* smallImages = nullptr;
        std::vector<Item> items;
        CWnd* child = nullptr;
    };

    const Folder* SelectedFolder() const;
    CWnd* OwnerWindow() const;
    LRESULT Notify(WPARAM wParam, LPARAM lParam) const;
    CImageList* ViewImageList() const;
    CSize IconSize() const;
    // Label and whole sizes of an item of the selected folder.
    CSize LabelSize(CDC* pDC, int nItem) const;
    CSize ItemSize(CDC* pDC, int nItem) const;
    // Item block, icon and label rectangles in client coordinates.
    CRect ItemRect(CDC* pDC, int nItem) const;
    CRect IconRect(CDC* pDC, int nItem) const;
    CRect LabelRect(CDC* pDC, int nItem) const;
    // Items remain below the last fully visible one.
    BOOL HasItemsBelow(CDC* pDC) const;
    CRect UpButtonRect() const;
    CRect DownButtonRect() const;
    void PlaceChild();
    void DrawItems(CDC* pDC, const CRect& clip);
    void DrawItem(CDC* pDC, int nItem, CPoint offset);
    void DrawFolderContent(CDC* pDC, int nFolder, const CRect& area);
    void DrawHotMarks(CDC* pDC);
    void SetHot(int nFolder, int nItem);
    BOOL FocusInChild() const;
    void TrackMove(CPoint point);
    BOOL ScrollStep(int nKind);
    void AnimateFolderChange(int nFrom, int nTo);

    COLORREF m_crItemBackground = 0;
    COLORREF m_crHeaderLine = 0;
    COLORREF m_crWindow, m_crFace, m_cr3dLight, m_crHighlight, m_crShadow, m_crDarkShadow;
    BOOL m_bAllHeaders = TRUE;
    int m_nHeaderHeight = 22;
    int m_nSmallGap = 4;
    int m_nLargeGap = 3;
    int m_nSmallSpacing = 10;
    int m_nLargeSpacing = 8;
    int m_nLeftMargin = 5;
    int m_nTopMargin = 5;
    BYTE m_bUpShown = 0;
    BYTE m_bDownShown = 0;
    BYTE m_bUpPushed = 0;
    BYTE m_bDownPushed = 0;
    CRect m_rcUp;
    CRect m_rcDown;
    BYTE m_bScrolling = 0;
    // The part pressed with the left button until its release.
    int m_nPressKind = kHitNone;
    int m_nPressIndex = -1;
    int m_nMenuHitKind = kHitNone;
    int m_nMenuHitIndex = -1;
    int m_nAnimationDelay = 5;
    int m_nLastClicked = -1;
    DWORD m_dwStyle = 0x1FC;
    std::vector<std::unique_ptr<Folder>> m_folders;
    int m_nHotFolder = -1;
    int m_nFirstItem = 0;
    int m_nHotItem = -1;
    BYTE m_bHotPushed = 0;
    int m_nSelFolder = 0;
    CImageList* m_pSmallImages = nullptr;
    CImageList* m_pLargeImages = nullptr;
    CPen m_borderPen;
    HWND m_hOwner{};
};
