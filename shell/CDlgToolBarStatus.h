#pragma once
// The status bars of a frame (bars 4099 and 4100): the status line
// window at the bottom and, when the option "是否使用超文本状态条_资讯浏览"
// of "FilterMenu.cfg" gives it a height, a hypertext area of that height
// above it. The status window is published through a slot of its owner,
// cleared when the bar goes.

#include "shell/CDlgToolBarBase.h"

class CDialogBarBase;

class CDlgToolBarStatus : public CDlgToolBarBase {
    DECLARE_DYNAMIC(CDlgToolBarStatus)
public:
    static constexpr UINT kStyle = 0x8200;
    static constexpr int kLineHeight = 20;
    static constexpr UINT kStatusWindowId = 1001;
    static constexpr UINT kHypertextTemplate = 30884;

    CDlgToolBarStatus();

    // Makes the hypertext area (when it is switched on) and the status
    // window, remembering the slot that publishes it; the status window,
    // or null when its class is missing.
    CWnd* CreateStatusBarWindow(CWnd** slot);
    // Kind 2 only: the hypertext area, made when the option is on; null
    // when it is off or cannot be made.
    CDialogBarBase* CreateHypertextArea(int kind);
    // Shows the address template with every "%msgid%" replaced by the id.
    void ShowStatusInfo(int id);
    // Shows the address as it is in the hypertext area, made when the
    // option is on.
    void ShowAddress(const CString& address);
    CWnd* GetStatusWindow() const;
    CDialogBarBase* GetHypertextArea() const;

    void OnPaint() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnDestroyContent() override;
    void LayoutContent() override;
    SIZE* GetDefaultSize(SIZE* out) override;

private:
    // The height the option gives: the line, and the area above it.
    static CSize OptionSize();

    CWnd** m_ppSlot = nullptr;
    HWND m_hStatus;
    HWND m_hHypertext;
};
