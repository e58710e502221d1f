#pragma once
// What the transport reads from a server record (830 bytes, laid out by
// the communication layer), copied at connect time: the record itself is
// never touched afterwards. Offsets:
//
//   192  u8        login byte
//   193  char[64]  login user
//   257  char[64]  login password
//   338  u16       port
//   340  u16       connection flags
//   342  u32       owner window (HWND value)
//   346  u32       object id (plat::ObjectIdTable) of the connection's
//                  32-bit handle field, registered as a DWORD
//   354  u32       login request type
//   358  char[128] host
//   490  s16       pending data length
//   492  u32       object id of the pending data's first byte (a BYTE)
//
// and the proxy block, in the record's tail that the layout leaves free:
//
//   496  u16       use a proxy: nonzero
//   498  u16       proxy type: 1 HTTP (CONNECT), any other SOCKS5
//   500  u16       proxy port
//   502  char[128] proxy host
//   630  char[64]  proxy user (empty: no authentication)
//   694  char[64]  proxy password

#include <cstddef>
#include <string>

#include "platform/base/Handle.h"
#include "platform/net/ProxyRoute.h"

namespace plat::detail {

class TransportRecord {
public:
    static constexpr std::size_t kSize = 830;
    static constexpr std::size_t kLoginFlagOffset = 192;
    static constexpr std::size_t kLoginUserOffset = 193;
    static constexpr std::size_t kLoginPasswordOffset = 257;
    static constexpr std::size_t kLoginTextWidth = 64;
    static constexpr std::size_t kPortOffset = 338;
    static constexpr std::size_t kConnectFlagsOffset = 340;
    static constexpr std::size_t kOwnerWindowOffset = 342;
    static constexpr std::size_t kHandleSlotOffset = 346;
    static constexpr std::size_t kLoginTypeOffset = 354;
    static constexpr std::size_t kHostOffset = 358;
    static constexpr std::size_t kHostWidth = 128;
    static constexpr std::size_t kPendingLengthOffset = 490;
    static constexpr std::size_t kPendingDataOffset = 492;
    static constexpr std::size_t kProxyUseOffset = 496;
    static constexpr std::size_t kProxyTypeOffset = 498;
    static constexpr std::size_t kProxyPortOffset = 500;
    static constexpr std::size_t kProxyHostOffset = 502;
    static constexpr std::size_t kProxyUserOffset = 630;
    static constexpr std::size_t kProxyPasswordOffset = 694;

    // Connection flag: the record belongs to a private connection whose
    // owner binds it by channel number, so the login answer event carries
    // the channel number of the login type instead of the login type.
    static constexpr WORD kPrivateConnection = 0x1000;

    std::string host;
    WORD port = 0;
    WORD connectFlags = 0;
    HWND owner;
    DWORD handleSlot = 0;
    DWORD loginType = 0;
    BYTE loginFlag = 0;
    std::string user;
    std::string password;
    std::string pendingData;
    ProxyRoute proxy;

    static TransportRecord Read(const void* record);
    // Writes the handle into the connection's handle field, when the
    // record names one.
    static void PublishHandle(DWORD handleSlot, DWORD handle);
    // What the login answer event carries as its login type.
    DWORD EventLoginType() const;
};

}  // namespace plat::detail
