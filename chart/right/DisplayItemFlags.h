#pragma once
// Which items of the right-hand panel's bottom area fill the whole panel
// without the quote table above them: one bit per item, addressed by the
// item's command number (the bottom-mode menu's commands and four more).

#include "foundation/ViewFlagBits.h"
#include "platform/base/WinTypes.h"

class CKxView;

class DisplayItemFlags {
public:

    // True for every command when the view carries viewflag::kAllMaximised;
    // else the command's bit (false for a command without one).
    bool IsSet(UINT command, CKxView* view) const;
    // A command without a bit changes nothing.
    void Set(UINT command, bool on);

    BYTE GetByte(int index) const { return m_bytes[index]; }

private:
    BYTE m_bytes[2] = {};
};
