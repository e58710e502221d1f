#pragma once
// The user logged in to the information service, as the server's login
// answer describes them (the section "资讯用户" of its configuration text:
// "权限" the flags word, "营业部", "发布者", "名称" and "星级" whether star
// levels are in use). The flags word holds the user's rights (the kind
// bits 0xF0000000) and star level (one bit of 0x0F800000, 0x800000 for
// one star up to 0x8000000 for five). Main thread.

#include <string_view>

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

// The section of a login answer's configuration text that describes the
// user, and the record filled from it; nothing without the section.
inline constexpr char kInfoUserSection[] = "资讯用户";
void TakeInfoUserSection(std::string_view configurationText);
