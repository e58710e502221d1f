#pragma once
// Hot keys as the settings list shows and takes them: "Ctrl+Shift+F5".

#include "chart/core/HotKeyRecord.h"
#include "platform/base/CString.h"

// "F1" to "F12" (any case) give their virtual-key codes; any other name
// its first byte, a letter's in capitals ("a" is the key A).
WORD GetKeyCode(const CString& name);
// Parts split at "+": "Ctrl", "Shift" and "Alt" (any case) add their
// modifier bits, the last part names the key. A text without parts gives
// an empty record.
void ParseKeyText(const CString& text, HotKeyRecord& record);
// The digits, the keypad's digits and operators (as the characters from
// "1" to "?"), the letters and F1 to F12; an empty text for other codes.
CString KeyText(WORD keyCode);
// "Ctrl+", "Shift+" and "Alt+" for its modifiers, then KeyText.
CString KeyRecordText(const HotKeyRecord& record);
