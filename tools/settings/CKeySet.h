#pragma once
// "定义键盘" (template 30852): one key of a keyboard layout. The page it
// opens stands above two edits: the hot key, recorded from the chord
// pressed while the edit has the focus (Ctrl or Shift with a named key,
// Alt as well if held), and the keyboard-spirit text. "确认" writes both
// into the entry.

#include "chart/core/HotKeyEntry.h"
#include "widgets/CZelBaseDialog.h"

class CKeySet : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 30852;
    static constexpr UINT kPageName = 10186;
    static constexpr UINT kKeyEdit = 10036;
    static constexpr UINT kSpiritEdit = 10037;

    CKeySet(CWnd* pOwner, HotKeyEntry& entry);

    // "Ctrl+", "Shift+", "Alt+" (those held) and the key's name, when Ctrl
    // or Shift is held and the key has a name; else empty.
    static CString ChordText(UINT virtualKey, bool ctrl, bool shift, bool alt);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    HotKeyEntry& m_entry;
};
