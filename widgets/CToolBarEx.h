#pragma once
// The program's tool bar: a control bar on the tool bar control whose
// buttons take their texts from the command strings (after the last
// "\n"), with two options all tool bars share: text labels below the
// icons, on the right or none, and small (16 x 15) or large (24 x 24)
// icons. The user customises it in the tool bar control's customise
// dialog (with the settings layer's option lists on it); the layout is
// then saved to the registry, "ToolBars-<bar id>", with the two options
// in its first 8 bytes, and copied into the application profile. A bar
// docked left or right hides the controls placed on its separators and
// keeps its bottom 60 pixels, marked with chevrons, for a menu of the
// buttons that do not fit. A flat bar has borders in the face colour and a
// dotted grip.
//
//   m_bar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP);
//   m_bar.LoadToolBarEx(IDR_MAINBAR);

#include <map>
#include <memory>
#include <vector>

#include "platform/afx/CToolBar.h"
#include "platform/base/CString.h"
#include "platform/controls/ToolBarStructs.h"
#include "platform/gdi/CImageList.h"

class CToolBarCustomizeDialog;

class CToolBarEx : public CToolBar {
    DECLARE_DYNCREATE(CToolBarEx)
public:
    // One button the bar has or may have.
    struct ButtonEntry {
        TBBUTTON button;
        CString text;
        // 0: only the customise dialog offers it.
        BOOL bInitiallyVisible = TRUE;
    };

    static constexpr int kTextBelow = 0;
    static constexpr int kTextOnRight = 1;
    static constexpr int kNoText = 2;
    static constexpr int kSmallIcons = 0;
    static constexpr int kLargeIcons = 1;

    // Makes the dialog object put on the customise dialog (the settings
    // layer's); none leaves the dialog as it is.
    using CustomizeDialogMaker = std::unique_ptr<CToolBarCustomizeDialog> (*)(CToolBarEx* pBar, int nTextOption,
                                                                              int nIconOption);

    CToolBarEx();
    ~CToolBarEx() override;

    static int GetTextOption();
    static int GetIconOption();

    // The tool bar resource's buttons and images; FALSE when it is missing.
    BOOL LoadToolBarEx(UINT nIDResource);
    // The button table anew from the bar, then the extra entries.
    void RebuildButtons(const std::vector<ButtonEntry>* pExtra = nullptr);
    // Switch the shared options for this bar; bUpdate resizes the bar and
    // lays its frame out again.
    void SetTextOptions(int nOption, BOOL bUpdate);
    void SetIconOptions(int nOption, BOOL bUpdate);
    const std::vector<ButtonEntry>& GetButtonTable() const { return m_buttons; }
    // The buttons' images at the icon option's size, and that size.
    CImageList& GetImageWell() { return m_imageWell; }
    static CSize GetImageSize();

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    // Whether a button shows its text on its right with kTextOnRight: all
    // do here.
    virtual BOOL HasTextOnRight(UINT nCommand) const;
    void CalcInsideRect(CRect& rect, BOOL bHorz) const override;
    // A flat bar's borders take the face colour.
    void DrawBorders(CDC* pDC, CRect& rect) override;
    // Dashes every other line across the start of the bar.
    void DrawGripper(CDC* pDC, const CRect& rect) override;

    // Controls on separators hide while the bar stands vertically.
    BOOL m_bHideControlsWhenVertical = TRUE;

protected:
    // The button at an index as the layout sees it.
    virtual TBBUTTON LayoutButton(int nIndex) const;

    LRESULT OnCustomize(WPARAM wParam, LPARAM lParam);
    void OnPaint();
    // A bar docked vertically shows chevrons over its bottom zone.
    void OnNcPaint();
    void OnSysColorChange();
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnSave(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRestore(NMHDR* pNMHDR, LRESULT* pResult);
    void OnGetButtonInfo(NMHDR* pNMHDR, LRESULT* pResult);
    void OnQueryDelete(NMHDR* pNMHDR, LRESULT* pResult);
    void OnQueryInsert(NMHDR* pNMHDR, LRESULT* pResult);
    void OnInitCustomize(NMHDR* pNMHDR, LRESULT* pResult);
    void OnToolBarChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnReset(NMHDR* pNMHDR, LRESULT* pResult);
    void OnIgnoredNotify(NMHDR* pNMHDR, LRESULT* pResult);
    BOOL OnDropDown(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

    // The buttons that came from the tool bar resource (the table's first).
    int m_nOwnButtons = 0;
    CString m_strRegistryKey;
    CString m_strValueName;
    std::vector<ButtonEntry> m_buttons;
    // What covers the dividers behind controls.
    COLORREF m_crFace;
    // -1 until LoadToolBarEx.
    int m_nBarId = -1;
    // 60 while the bar stands vertically, 0 otherwise.
    mutable int m_nRightBorder = 60;

private:
    void ResetBorderColours();
    void ApplyListStyle();
    void ApplyTextOption(std::size_t entry);
    // The index of a text in the control's string pool, added once.
    int StringIndex(const CString& text);
    void SetMaxTextRows();
    // Writes a button into the control unless it is there already.
    void ReplaceButton(int nIndex, const TBBUTTON& button);
    // The images of the tool bar resource at the icon option's size.
    void ReloadImageWell();
    // After the options changed: the bar's size, its frame's layout and
    // its buttons' states.
    void UpdateBar();
    // The full layout: wraps the buttons for the mode and length, commits
    // the wraps and places the controls; the bar's size.
    CSize CalcLayout(DWORD dwMode, int nLength);
    // Sets wrap flags so no row is wider than nWidth; the number of rows.
    int WrapButtons(std::vector<TBBUTTON>& buttons, int nWidth) const;
    CSize SizeOf(const std::vector<TBBUTTON>& buttons) const;
    void CommitLayout(std::vector<TBBUTTON>& buttons, bool bVerticalDock);
    bool IsDockedVertically() const;
    void SaveCustomizedState();
    void ShowOverflowMenu(CPoint screen);

    std::map<CString, int> m_stringIndices;
    CImageList m_imageWell;
    // The block of a TB_SAVERESTORE save: the options, then the buttons.
    std::vector<DWORD> m_saveBlock;
};
