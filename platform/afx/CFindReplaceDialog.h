#pragma once
// The modeless find dialog ("查找"): the text to find, match case and the
// direction. "查找下一个" and closing tell the owner with the registered
// message FINDMSGSTRING (lParam: the dialog, see GetNotifier); the owner
// searches and may beep when nothing is found. The dialog deletes itself
// when its window is gone, which the owner hears (FR_DIALOGTERM) however
// it goes. Only the find dialog is offered (no replace).

#include "platform/afx/CDialog.h"
#include "platform/base/CString.h"

inline constexpr char FINDMSGSTRING[] = "commdlg_FindReplace";
// Its flags.
inline constexpr DWORD FR_DOWN = 0x00000001;
inline constexpr DWORD FR_MATCHCASE = 0x00000004;
inline constexpr DWORD FR_FINDNEXT = 0x00000008;
inline constexpr DWORD FR_DIALOGTERM = 0x00000040;

class CFindReplaceDialog : public CDialog {
    DECLARE_DYNAMIC(CFindReplaceDialog)
public:
    // Its items.
    static constexpr int kFindWhat = 1152;
    static constexpr int kMatchCase = 1041;
    static constexpr int kUp = 1056;
    static constexpr int kDown = 1057;

    CFindReplaceDialog();
    ~CFindReplaceDialog() override;

    // Shows the dialog with the text and the flags (FR_DOWN, FR_MATCHCASE)
    // for the owner; bFindDialogOnly and the replacement are accepted and
    // ignored.
    BOOL Create(BOOL bFindDialogOnly, LPCTSTR lpszFindWhat, LPCTSTR lpszReplaceWith = nullptr, DWORD dwFlags = FR_DOWN,
                CWnd* pParentWnd = nullptr);
    // The id of FINDMSGSTRING.
    static UINT GetFindMessage();
    static CFindReplaceDialog* GetNotifier(LPARAM lParam);

    CString GetFindString() const { return m_strFindWhat; }
    BOOL SearchDown() const { return (m_dwFlags & FR_DOWN) != 0; }
    BOOL MatchCase() const { return (m_dwFlags & FR_MATCHCASE) != 0; }
    BOOL FindNext() const { return (m_dwFlags & FR_FINDNEXT) != 0; }
    BOOL IsTerminating() const { return (m_dwFlags & FR_DIALOGTERM) != 0; }

protected:
    BOOL OnInitDialog() override;
    // Find next: the text and options go to the owner.
    void OnOK() override;
    // The window goes; the owner hears that the dialog ends.
    void OnCancel() override;
    void OnDestroy();
    void PostNcDestroy() override;
    void OnFindWhatChange();

    DECLARE_MESSAGE_MAP()

private:
    void Tell(DWORD flag);

    CString m_strFindWhat;
    DWORD m_dwFlags = FR_DOWN;
    HWND m_hWndOwner;
};
