/*
 * Edits one hot-key entry in place: OnInitDialog shows its texts, PreTranslateMessage turns chords
 * pressed in the key edit into text, and OnOK parses that text back. The entry is held by
 * reference, so it must outlive the dialog.
 */
#include "tools/settings/CKeySet.h"

#include "chart/core/HotKeyTextApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"

CKeySet::CKeySet(CWnd* pOwner, HotKeyEntry& entry) : CZelBaseDialog(IDD, pOwner), m_entry(entry) {}

BOOL CKeySet::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    SetDlgItemText(kPageName, m_entry.actionName);
    SetDlgItemText(kKeyEdit, KeyRecordText(m_entry.key));
    SetDlgItemText(kSpiritEdit, m_entry.pageName);
    return TRUE;
}

CString CKeySet::ChordText(UINT virtualKey, bool ctrl, bool shift, bool alt) {
    const CString name = KeyText(static_cast<WORD>(virtualKey));
    // Alt by itself records nothing; it only adds to a chord that already has Ctrl or Shift.
    if ((!ctrl && !shift) || name.IsEmpty()) return CString();
    CString text;
    if (ctrl) text += "Ctrl+";
    if (shift) text += "Shift+";
    if (alt) text += "Alt+";
    return text + name;
}

BOOL CKeySet::PreTranslateMessage(MSG* pMsg) {
    const bool keyMessage = pMsg->message >= WM_KEYDOWN && pMsg->message <= WM_KEYLAST;
    CWnd* keyEdit = GetDlgItem(kKeyEdit);
    if (keyMessage && keyEdit != nullptr && pMsg->hwnd == keyEdit->m_hWnd) {
        const CString chord = ChordText(static_cast<UINT>(pMsg->wParam), ::GetKeyState(VK_CONTROL) < 0,
                                        ::GetKeyState(VK_SHIFT) < 0, ::GetKeyState(VK_MENU) < 0);
        if (!chord.IsEmpty()) {
            keyEdit->SetWindowText(chord);
            // Swallowing the message keeps the edit from handling the chord itself; a key without
            // a chord text goes on to the base class.
            return TRUE;
        }
    }
    return CZelBaseDialog::PreTranslateMessage(pMsg);
}

void CKeySet::OnOK() {
    CString key;
    GetDlgItemText(kKeyEdit, key);
    ParseKeyText(key, m_entry.key);
    GetDlgItemText(kSpiritEdit, m_entry.pageName);
    CZelBaseDialog::OnOK();
}
