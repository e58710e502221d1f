#pragma once
// The user logged in to the information service, as the server's login
// answer describes them. The flags word holds the user's rights (the kind
// bits 0xF0000000) and star level (one bit of 0x0F800000, 0x800000 for
// one star up to 0x8000000 for five). Main thread.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct InfoUserRecord {
    static constexpr DWORD kStarBits = 0x0F800000;

    DWORD flags = 0;
    DWORD department = 0;
    DWORD publisher = 0;
    CString displayName;
    // The information service's setting whether star levels are in use
    // (0: not shown).
    BYTE starLevelsShown = 0;
};

// The program's record; empty until the login answer fills it.
InfoUserRecord& GetInfoUserRecord();
