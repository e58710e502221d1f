#pragma once
// The title strip a page view puts above its content (the detail table's
// dialog 30844, the analysis report's 30846): one centred line in the
// settings' title font and colours over their background, the dialog's
// buttons and labels, the labels' texts as tips under the pointer.
// Keystrokes go to the active page view; every command routed to the
// strip is first offered to its parent as message 0x40A (wParam the
// command id), whose non-zero answer takes it. Of the strips one is the
// current one, which the tab page container shows.

#include <vector>

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"

class CCmdTarget;
class CFrameWnd;
class CMenu;
struct StockCode;

class CSuperTitle : public CZelBaseDialog {
    DECLARE_DYNAMIC(CSuperTitle)
public:
    // The message by which the strip offers its parent a command.
    static constexpr UINT kParentCommand = 0x40A;

    // Makes the strip from the template as a child of pOwner and shows it
    // (the mode flags are the owners' and change nothing here).
    CSuperTitle(CWnd* pOwner, UINT nIDTemplate, WORD wMode);
    ~CSuperTitle() override;

    // The text, or "<name>[<code>]-<text>" when the code names a known
    // stock; repaints.
    virtual void SetTitle(LPCTSTR text, const StockCode* pStock);
    // The client rectangle; the strip's height is added to
    // *pRunningHeight when given.
    virtual void GetTitleRect(LPRECT pRect, int* pRunningHeight);
    virtual void SetControlText(int nID, LPCTSTR text);
    virtual void ShowControl(int nID, int nCmdShow);
    // Keeps the control's height.
    virtual void SetControlWidth(int nID, int nWidth);
    // This strip becomes the current one; the one before is hidden when
    // it shows.
    void MakeCurrent(int nValue, int nUnused);
    // Shows the strip, as the current one, when it is built on the
    // template; hides it for another template or -1.
    void ShowTemplate(int nTemplateId);
    // Nothing for these strips; split views ask every title to place its
    // buttons.
    virtual void PlaceButtons(LPCRECT pRect, CWnd* pWnd);

    static CSuperTitle* GetCurrent() { return s_pCurrent; }
    const CString& GetTitle() const { return m_strTitle; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMouseMove(UINT nFlags, CPoint point);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    static inline CSuperTitle* s_pCurrent = nullptr;

    CString m_strTitle;
    std::vector<int> m_tipControls;
};

// Runs pFrame's command updates over the menu: its last item only, or
// with bAllItems every item with a command and then each submenu.
void UpdateMenuCommandUI(CMenu* pMenu, CFrameWnd* pFrame, BOOL bAllItems);
// The same for any command target; autoMenuEnable greys the items nothing
// in its route handles.
void UpdateMenuCommandUI(CMenu* pMenu, CCmdTarget* target, BOOL autoMenuEnable, BOOL bAllItems);
