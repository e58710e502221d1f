#pragma once
// The formatting bar above the HTML editor: a font-name and a pixel
// font-size combo box and 29 buttons (text format, colours, links and
// images, alignment and lists, the table, rule, paragraph and edit menus,
// view modes, undo, redo, open, save and the clipboard). Its buttons and
// boxes follow the editor's selection and view mode; its commands run on
// the editor's document. The dialog that holds editor and bar hands every
// editor notification to UpdateButtonStates.

#include <map>
#include <memory>
#include <vector>

#include "platform/afx/CComboBox.h"
#include "platform/afx/CToolBar.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CFODropColorPaletteWnd;
class CFont;
class CHtmlEditor;

class CHyperToolBar : public CToolBar {
public:
    static constexpr UINT kFontNameCombo = 33372;
    static constexpr UINT kFontSizeCombo = 33373;
    static constexpr UINT kFirstButton = 33374;
    static constexpr UINT kLastButton = 33402;
    static constexpr UINT_PTR kFontSizeTimer = 33403;
    static constexpr UINT kFontSizeDelayMs = 200;
    // What the open colour picker colours (the commands that apply it).
    static constexpr UINT kColorText = 9;
    static constexpr UINT kColorTextBackground = 10;
    static constexpr UINT kColorPage = 11;
    static constexpr UINT kColorCell = 0x100C;
    // The palette's messages: a colour chosen or the palette left, and
    // more colours wanted.
    static constexpr UINT kColorChosenMessage = 0x4DC;
    static constexpr UINT kColorLeftMessage = 0x4DD;
    static constexpr UINT kMoreColorsMessage = 0x4DE;

    CHyperToolBar();
    ~CHyperToolBar() override;

    // The buttons and the two combo boxes of the bar made on pParent;
    // FALSE without the editor, the address window or the resource.
    BOOL CreateButtons(UINT nIDResource, CHtmlEditor* pEditor, CWnd* pAddressWnd, BOOL bUnused);
    void SetComboFont(CFont* pFont, BOOL bRedraw);
    // Enabled only when bEnable and the button may be used at all.
    void EnableButton(UINT nID, BOOL bEnable);
    // An editor notification (5000-5004).
    void UpdateButtonStates(WPARAM code);
    void OnToolCommand(UINT nID);
    void ExecuteCommand(UINT code);

    // The property commands.
    void EditRuleProperties();
    void InsertTable();
    void EditTableProperties();
    void EditParagraphProperties();

    CComboBox& GetFontNameCombo() { return m_fontNames; }
    CComboBox& GetFontSizeCombo() { return m_fontSizes; }
    // Slot 0 text, 1 text background, 2 page, 3 cell.
    const CString& GetColorText(int slot) const { return m_colorTexts[slot]; }

protected:
    void OnFontNameChange();
    void OnFontSizeChange();
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnColorChosen(WPARAM wParam, LPARAM lParam);
    LRESULT OnMoreColors(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    struct Layout {
        UINT id;
        UINT style;
        int imageOrWidth;
    };

    BOOL MakeCombos();
    // Runs a command of the editor; a failure is said.
    void ExecEditor(int cmd, const CString& value = {});
    // The menu's choice at the cursor (0 for none).
    UINT TrackMenu(UINT button);
    void OpenColorPicker(UINT kind, int position);
    void ApplyColor(COLORREF color);
    void ShowError(LPCTSTR text);
    void RunTableCellCommand(UINT code);
    void FollowViewMode();
    void FollowSelection();
    BOOL IsPressed(UINT nID);

    std::map<WORD, BOOL> m_available;
    CWnd* m_pAddressWnd = nullptr;
    CHtmlEditor* m_pEditor = nullptr;
    int m_nLastViewMode = 0;
    CComboBox m_fontNames;
    CComboBox m_fontSizes;
    CFont* m_pBarFont = nullptr;
    CString m_colorTexts[4];
    COLORREF m_colors[4];
    UINT m_nColorKind = 0xFFFF;
    std::unique_ptr<CFODropColorPaletteWnd> m_pColorPicker;
    std::map<UINT, BOOL> m_pressed;
    CString m_strShownFont;
    CString m_strShownSize;
    BOOL m_bCombosMade = FALSE;
};

