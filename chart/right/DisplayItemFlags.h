#pragma once
// Which items of the right-hand panel's bottom area fill the whole panel
// without the quote table above them: one bit per item, addressed by the
// item's command number (the bottom-mode menu's commands and four more).

#include "platform/base/WinTypes.h"

class CKxView;

class DisplayItemFlags {
public:
    // The view style under which every item fills the panel.
    static constexpr DWORD kAllMaximisedStyle = 0x800000;

    // True for every command when the view carries kAllMaximisedStyle;
    // else the command's bit (false for a command without one).
    bool IsSet(UINT command, CKxView* view) const;
    // A command without a bit changes nothing.
    void Set(UINT command, bool on);

    BYTE GetByte(int index) const { return m_bytes[index]; }

private:
    BYTE m_bytes[2] = {};
};
