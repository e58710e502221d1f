#pragma once
// A quote server as Communication.ini stores it (one section per server,
// the record as the value of the key named like the section) and as the
// transport reads it: 830 bytes, little-endian. Fields from offset 340 on
// are filled while the record is in use. Two of them name in-memory
// objects by ids of plat::ObjectIdTable, and the transport's proxy block
// sits in the tail that the layout leaves free; none of these is ever
// written to a file (see StoredForm).

#include <cstddef>

#include "platform/base/WinTypes.h"

#pragma pack(push, 1)
struct ServerRecord {
    static constexpr std::size_t kNameWidth = 128;
    static constexpr std::size_t kLoginWidth = 64;
    static constexpr std::size_t kHostWidth = 128;

    // The proxy the transport goes through (1 HTTP, other types SOCKS5).
    struct ProxyBlock {
        WORD use{};
        WORD type{};
        WORD port{};
        char host[kHostWidth]{};
        char user[kLoginWidth]{};
        char password[kLoginWidth]{};
    };

    // Begins with the word of its site type.
    char name[kNameWidth]{};
    BYTE reserved128[64]{};
    BYTE loginFlag{};
    char loginUser[kLoginWidth]{};
    char loginPassword[kLoginWidth]{};
    BYTE reserved321[17]{};
    // 0: the server is not usable.
    WORD port{};
    // 8, ORed with 0x0800, 0x1000 or 0x3000 by some callers.
    WORD connectFlags{};
    // The HWND value of the window that receives "ZEL Comm Data".
    DWORD ownerWindow{};
    // Object id of the connection's 32-bit handle field (a DWORD), into
    // which the transport writes the handle of a new connection.
    DWORD connectionObject{};
    BYTE reserved350[2]{};
    // kSaveAfterLogin: write the record back after the next login.
    WORD saveAfterLogin{};
    DWORD loginType{};
    // Empty: the server is not usable.
    char host[kHostWidth]{};
    WORD serverId{};
    BYTE reserved488[2]{};
    SHORT pendingLength{};
    // Object id of the first byte (a BYTE) of the data sent with the login.
    DWORD pendingData{};
    ProxyBlock proxy{};
    BYTE reserved758[72]{};

    static constexpr WORD kSaveAfterLogin = 100;

    // A copy fit for a file: the object ids and the proxy block cleared.
    ServerRecord StoredForm() const;
    // Clears what a file must not bring in (the same fields).
    void ClearRunTimeSlots();
};
#pragma pack(pop)
static_assert(sizeof(ServerRecord) == 830, "a server record is 830 bytes");
static_assert(offsetof(ServerRecord, port) == 338 && offsetof(ServerRecord, connectionObject) == 346 &&
                  offsetof(ServerRecord, host) == 358 && offsetof(ServerRecord, pendingData) == 492 &&
                  offsetof(ServerRecord, proxy) == 496 && offsetof(ServerRecord, proxy.password) == 694,
              "server record fields sit where the transport reads them");
