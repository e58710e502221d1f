#include "chart/core/HotKeyTextApi.h"

#include <vector>

#include "formula/FormulaText.h"
#include "platform/win/VirtualKeys.h"

namespace {

constexpr int kHotKeyFunctionKeys = 12;

// A modifier's name and bit, in the order KeyRecordText writes them.
struct HotKeyModifierName {
    const char* name;
    WORD bit;
};
constexpr HotKeyModifierName kHotKeyModifierNames[] = {
    {"Ctrl", HotKeyRecord::kCtrl}, {"Shift", HotKeyRecord::kShift}, {"Alt", HotKeyRecord::kAlt}};

// "F1" ... "F12" for their codes; empty for others.
CString HotKeyFunctionName(int keyCode) {
    CString name;
    if (keyCode >= VK_F1 && keyCode < VK_F1 + kHotKeyFunctionKeys) name.Format("F%d", keyCode - VK_F1 + 1);
    return name;
}

WORD HotKeyModifierBit(const CString& part) {
    for (const HotKeyModifierName& modifier : kHotKeyModifierNames) {
        if (part.CompareNoCase(modifier.name) == 0) return modifier.bit;
    }
    return 0;
}

}  // namespace

WORD GetKeyCode(const CString& name) {
    for (int code = VK_F1; code < VK_F1 + kHotKeyFunctionKeys; ++code) {
        if (name.CompareNoCase(HotKeyFunctionName(code)) == 0) return static_cast<WORD>(code);
    }
    // Letters have the codes of their capitals: a small letter's own byte
    // is a keypad key's code.
    const char first = name[0];
    return static_cast<BYTE>(first >= 'a' && first <= 'z' ? first - 'a' + 'A' : first);
}

void ParseKeyText(const CString& text, HotKeyRecord& record) {
    record = HotKeyRecord{};
    std::vector<CString> parts;
    if (TokenizeToArray(text, "+", parts) == 0) return;
    for (const CString& part : parts) record.modifiers |= HotKeyModifierBit(part);
    record.keyCode = GetKeyCode(parts.back());
}

CString KeyText(WORD keyCode) {
    if ((keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z')) {
        return CString(static_cast<char>(keyCode));
    }
    // The keypad's keys after 0: digits 1-9, then its operators as ":" to "?".
    if (keyCode >= VK_NUMPAD1 && keyCode <= VK_DIVIDE) return CString(static_cast<char>(keyCode - 0x30));
    return HotKeyFunctionName(keyCode);
}

CString KeyRecordText(const HotKeyRecord& record) {
    CString text;
    for (const HotKeyModifierName& modifier : kHotKeyModifierNames) {
        if (record.modifiers & modifier.bit) text += CString(modifier.name) + "+";
    }
    return text + KeyText(record.keyCode);
}
