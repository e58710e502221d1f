#pragma once
// A tool tip control ("tooltips_class32" class), a popup owned by the
// window given to Create. A tool is a whole window (nIDTool 0: the tip
// names it by its handle and asks its parent for callback texts) or an id
// with a rectangle of a window (the window's client area when none is
// given). The tools' windows hand it their mouse messages (RelayEvent).

#include "platform/afx/CWnd.h"
#include "platform/controls/ToolTipConstants.h"
#include "platform/controls/ToolTipStructs.h"

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() = default;

    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

    void Activate(BOOL bActivate);
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr,
                 UINT_PTR nIDTool = 0);
    // The text is the string `nIDText` of the resources.
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void RelayEvent(LPMSG lpMsg);
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    BOOL GetToolInfo(TOOLINFO& toolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    void SetToolInfo(LPTOOLINFO lpToolInfo);
    int GetToolCount() const;
    // The initial delay (the others follow from it), or one TTDT_ delay.
    void SetDelayTime(UINT nDelay);
    void SetDelayTime(DWORD dwDuration, int iTime);
    int GetDelayTime(DWORD dwDuration) const;
    int SetMaxTipWidth(int iWidth);
    int GetMaxTipWidth() const;
    void Pop();
    void Update();

private:
    TOOLINFO ToolFor(CWnd* pWnd, UINT_PTR nIDTool) const;
    BOOL AddTool(CWnd* pWnd, LPSTR text, HINSTANCE instance, LPCRECT lpRectTool, UINT_PTR nIDTool);
};
