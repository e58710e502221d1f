/*
 * Fills a zeroed connection record field by field, hands it to the shared Transport and afterwards
 * names the connection by its handle. Connect's result is not read here: the address of handle_ is
 * registered in the object id table and the slot id travels in the record, so the handle can only
 * arrive through that slot. Sending and disconnecting both rely on it.
 */
#pragma once
// A transport connection of a benchmark to a quote server on loopback,
// whose reports go to the owner window given.

#include <array>
#include <cstring>
#include <string_view>

#include "platform/base/ObjectIdTable.h"
#include "platform/net/detail/Transport.h"
#include "platform/net/detail/TransportRecord.h"

namespace transportbench {

class TransportLink {
public:
    TransportLink(WORD port, HWND owner) {
        slotId_ = plat::ObjectIdTable::Instance().Add(&handle_);
        Put(plat::detail::TransportRecord::kPortOffset, port);
        Put(plat::detail::TransportRecord::kOwnerWindowOffset, owner.value);
        Put(plat::detail::TransportRecord::kHandleSlotOffset, slotId_);
        Put(plat::detail::TransportRecord::kLoginTypeOffset, DWORD{0x0102});
        // Copies nine characters without their terminator, counting on the record having started
        // as zeros.
        std::memcpy(record_.data() + plat::detail::TransportRecord::kHostOffset, "127.0.0.1", 9);
        plat::detail::Transport::Instance().Connect(record_.data());
    }
    ~TransportLink() {
        plat::detail::Transport::Instance().Disconnect(handle_);
        // The slot goes last, after the disconnect that still uses the handle.
        plat::ObjectIdTable::Instance().Remove(slotId_);
    }
    // A copy would disconnect the same handle and remove the same slot a second time.
    TransportLink(const TransportLink&) = delete;
    TransportLink& operator=(const TransportLink&) = delete;

    void Send(std::string_view packet) {
        plat::detail::Transport::Instance().SendData(handle_, packet.data(), static_cast<int>(packet.size()));
    }

private:
    template <class T>
    void Put(std::size_t offset, T value) {
        std::memcpy(record_.data() + offset, &value, sizeof value);
    }

    std::array<BYTE, plat::detail::TransportRecord::kSize> record_{};
    DWORD handle_ = 0;
    DWORD slotId_ = 0;
};

}  // namespace transportbench
