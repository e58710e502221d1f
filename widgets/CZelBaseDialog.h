#pragma once
// The base of the program's dialogs. A dialog derives from it, names its
// template (resources/dialogs) and binds its controls with DDX_ControlEx:
//
//   class CRenameDialog : public CZelBaseDialog {
//   public:
//       explicit CRenameDialog(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {}
//       BOOL CreateModeless() override { return Create(IDD) && AnimateShowWindow(SW_SHOW); }
//   protected:
//       void DoDataExchange(CDataExchange* pDX) override { DDX_ControlEx(pDX, IDC_APPLY, m_apply); }
//       CZelShadeButton m_apply;
//   };
//
// What every dialog gets from it:
// - it grows into view from its centre when first shown (AnimateShowWindow,
//   and the first show of its own modal loop);
// - it runs modally (DoModal) or modelessly: a modeless dialog is given the
//   address of its owner's pointer to it (SetOwnerSlot); OK and Cancel then
//   destroy the window, and once it is gone the dialog clears the owner's
//   pointer and deletes itself;
// - its plain push buttons take the program's shaded look while it lives;
// - a dialog with minimise and maximise boxes, a system menu and
//   WS_EX_CONTEXTHELP shows a help button in its caption, and a click on
//   it (or on a caption help button) shows the dialog's text of
//   "HelpID.cfg" in the data tip;
// - its help key ("<program file>-<template id>") answers "Open DataTip"
//   (wParam 0, lParam a CString*), which the help button and the control
//   tips of "DialogTip.cfg" ask for; the same message with wParam equal to
//   its own id runs the dialog's modal loop (ShowDialog).
// F1 alone does nothing in a dialog; Shift+F1 passes.

#include <type_traits>

#include "platform/afx/CDialog.h"
#include "platform/base/Handle.h"

class CDataExchange;
class CShadeButtonMap;

// ShowDialog's codes besides the show commands 0 to 6.
inline constexpr int kShowDialogCancel = 18;
inline constexpr int kShowDialogOk = 273;

class CZelBaseDialog : public CDialog {
    DECLARE_DYNAMIC(CZelBaseDialog)
public:
    CZelBaseDialog(UINT nIDTemplate, CWnd* pParent);
    ~CZelBaseDialog() override;

    int RunModalLoop(DWORD dwFlags) override;
    BOOL ContinueModal() override;
    void EndModalLoop(int nResult) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The show every dialog uses instead of ShowWindow: grows into view.
    BOOL AnimateShowWindow(int nCmdShow);

    // A modeless dialog's owner keeps its pointer to the dialog in `slot`.
    template <class Dialog>
    void SetOwnerSlot(Dialog** slot) {
        static_assert(std::is_base_of_v<CZelBaseDialog, Dialog>);
        m_ownerSlot = {slot, [](void* s) { return *static_cast<Dialog**>(s) != nullptr; },
                       [](void* s) { *static_cast<Dialog**>(s) = nullptr; }};
    }
    // The owner slot is set and the owner's pointer is not null.
    BOOL IsModeless() const { return m_ownerSlot.IsSet(); }

    // A dialog that runs modelessly makes and shows its window here.
    virtual BOOL CreateModeless();
    // No window yet: runs DoModal. kShowDialogCancel and kShowDialogOk end
    // the dialog's loop (or cancel it); SW_HIDE and SW_MINIMIZE hide it; 1
    // to 5 show it and then run its modal loop from a posted "Open
    // DataTip", so the caller returns at once. 0 but for DoModal.
    virtual INT_PTR ShowDialog(int nCode);
    // Tells a running loop of the dialog to end.
    virtual void EndDialogLoop(int nUnused);

protected:
    // 0 after construction; 1 once ShowDialog ended the dialog; 2 shows
    // without the animation.
    BYTE m_nShowState = 0;
    // Key messages go through it first when a dialog sets one.
    HACCEL m_hAccel;

    // WM_HELP is swallowed.
    virtual BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    // The command IDHELP; nothing here.
    virtual void OnHelp();
    virtual LRESULT OnNcHitTest(CPoint point);
    // The caption help button's click.
    virtual void OnNcLButtonDown(UINT nHitTest, CPoint point);
    virtual void OnPostNcDestroyHook();
    virtual void OnCancelHook();

    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    LRESULT OnOpenDataTip(WPARAM wParam, LPARAM lParam);
    void OnNcPaint();
    BOOL OnNcActivate(BOOL bActive);
    void OnPaint();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    struct OwnerSlot {
        void* slot = nullptr;
        bool (*isSet)(void*) = nullptr;
        void (*clear)(void*) = nullptr;
        bool IsSet() const { return slot && isSet(slot); }
    };

    // The first show of the modal loop.
    void ShowFirst();
    void PaintHelpButton();
    bool IsHelpClick(UINT nHitTest, CPoint point) const;

    OwnerSlot m_ownerSlot;
    CShadeButtonMap* m_pButtonMap;
    // The modal-loop bit of the window's flags.
    BOOL m_bContinueLoop = FALSE;
};

// The DDX_Control of the program's dialogs: a CZelShadeButton takes the
// control through SubclassButton (owner-drawn), any other object through
// SubclassWindow; a refused subclass throws CNotSupportedException.
void DDX_ControlEx(CDataExchange* pDX, int nIDC, CWnd& rControl);
