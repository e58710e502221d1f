#pragma once
// The site-wide choices about the quote servers, stored as one record in
// section and key "站点公共信息" (1606 bytes, little-endian): the current
// server of each kind, automatic connection, random start, the main server
// kind and a login for the whole site.

#include <cstddef>

#include "platform/base/WinTypes.h"

#pragma pack(push, 1)
struct SiteConfig {
    static constexpr int kKinds = 6;
    static constexpr std::size_t kNameWidth = 128;
    static constexpr std::size_t kLoginWidth = 64;

    // Kinds 1 to 6 at index 0 to 5.
    char currentServer[kKinds][kNameWidth]{};
    // Nonzero: every channel timer starts with the program and the first
    // tick picks a server by this record.
    BYTE connectAutomatically{};
    // Nonzero: merged server records take the site login.
    BYTE useSiteLogin{};
    // Nonzero: the first pick of the kind is a random server.
    signed char randomStart[kKinds]{};
    // Their 8-bit sum is the main server kind.
    BYTE mainKindBytes[kKinds]{};
    BYTE reserved782{};
    // 1 in memory once a caller's server address was applied.
    BYTE addressApplied{};
    BYTE reserved784[131]{};
    // The older place of the block texts and values.
    char oldBlockText1[64]{};
    char oldBlockText2[64]{};
    char oldBlockText3[17]{};
    DWORD oldBlockValue1{};
    DWORD oldBlockValue2{};
    char siteLoginUser[kLoginWidth]{};
    char siteLoginPassword[kLoginWidth]{};
    BYTE siteLoginFlag{};
    BYTE reserved1197[6]{};
    signed char randomStart7{};
    BYTE reserved1204[6]{};
    // 1 once the older block has been moved to its new place.
    DWORD blockMoved{};
    char blockText1[64]{};
    char blockText2[64]{};
    char blockText3[128]{};
    DWORD blockValue1{};
    DWORD blockValue2{};
    char currentServer7[kNameWidth]{};
};
#pragma pack(pop)
static_assert(sizeof(SiteConfig) == 1606, "the site record is 1606 bytes");
static_assert(offsetof(SiteConfig, connectAutomatically) == 768 && offsetof(SiteConfig, addressApplied) == 783 &&
                  offsetof(SiteConfig, oldBlockText1) == 915 && offsetof(SiteConfig, siteLoginUser) == 1068 &&
                  offsetof(SiteConfig, randomStart7) == 1203 && offsetof(SiteConfig, blockMoved) == 1210 &&
                  offsetof(SiteConfig, currentServer7) == 1478,
              "site record fields sit at their stored offsets");

// Zeroes what a server-sent configuration brings along before it is merged
// into the record: the older block texts and values (bytes 915 to 1067)
// and the block texts and values (bytes 1214 to 1477). The record.
SiteConfig& ClearServerManagedFields(SiteConfig& site);
