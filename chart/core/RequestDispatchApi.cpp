#include "chart/core/RequestDispatchApi.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <utility>

#include "chart/core/PendingRequest.h"
#include "comm/PacketWriter.h"
#include "comm/TimedRequestEntry.h"
#include "comm/ServerKinds.h"
#include "frame/CodeListRequests.h"
#include "frame/CommRequestApi.h"
#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CWnd.h"
#include "platform/sys/Clock.h"
#include "platform/win/TimerApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"

namespace {

// Packets longer than this do not fit a batch entry's signed 16-bit
// length.
constexpr std::size_t kMaxBatchEntry = 0x7FFF;
// A batch counts its entries in 16 bits.
constexpr std::size_t kMaxBatchCount = 0xFFFF;
// Shorter packets have no route byte, so no server kind.
constexpr std::size_t kRouteAt = offsetof(RequestHeader, route);
// The kinds a send of codes alone subscribes at (the information channel,
// kind 3, has no push).
constexpr int kCodeOnlyKinds[] = {kServerKindQuotes, kServerKindFutures, kServerKindForex, kServerKindHongKong,
                                  kServerKindForeign};
constexpr DWORD kTimerWindowExStyle = WS_EX_APPWINDOW;

// The send whose timer runs, at most one.
std::unique_ptr<PendingRequest>& WaitingSend() {
    static std::unique_ptr<PendingRequest> waiting;
    return waiting;
}

// An empty slot, or a packet too long for its entry, packs as an entry
// without packet.
bool IsPackable(const std::string& packet) { return !packet.empty() && packet.size() <= kMaxBatchEntry; }

// The two low route bits as a signed 2-bit number: operators 2 and 3 turn
// every bit of the byte on, 0 and 1 clear the server kind bits.
int SignExtendedOperator(BYTE route) { return (route & 2) != 0 ? static_cast<int>(route & 3) - 4 : route & 1; }

void KillWaitingTimer() {
    CWnd* window = CreateRequestTimerWindow();
    if (WaitingSend() && window != nullptr)
        KillTimer(window->GetSafeHwnd(), reinterpret_cast<UINT_PTR>(WaitingSend().get()));
}

void RequestTimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    // A timer of a send already replaced or discarded finds nothing.
    if (id == 0 || id != reinterpret_cast<UINT_PTR>(WaitingSend().get())) return;
    std::unique_ptr<PendingRequest> send = std::move(WaitingSend());
    send->SendGroups();
}

// The server kind of a packet, -1 for none.
int GroupingKind(const std::string& packet) {
    if (packet.size() <= kRouteAt) return -1;
    if (GetMultiServerSwitch() == 0) return kServerKindQuotes;
    return GetRequestServerKind(packet.data(), static_cast<int>(packet.size()));
}

// Moves the packets of the list into groups by server kind; the packets
// it takes leave empty slots behind.
void GroupPackets(RequestList& list, PendingRequest& send) {
    for (std::string& packet : list.packets) {
        if (!IsPackable(packet)) continue;
        const int kind = GroupingKind(packet);
        if (kind != -1) {
            const int operatorBits = SignExtendedOperator(static_cast<BYTE>(packet[kRouteAt]));
            packet[kRouteAt] = static_cast<char>(operatorBits);
            send.AddOperatorBits(operatorBits);
            const bool known = kind >= kServerKindFutures && kind <= kServerKindForeign;
            PendingRequest::Group& group = send.GroupOf(known ? kind : kServerKindQuotes);
            if (group.packets.empty()) group.packets.reserve(list.packets.size());
            group.packets.push_back(std::move(packet));
            group.subscribe = (list.flags & kRequestNoGroupSubscription) != 0 ? FALSE : TRUE;
            group.flags = list.flags;
            group.requestIndex = list.requestIndex;
        }
        packet.clear();
    }
}

// Subscribes the codes at every kind that has pushes.
void SendCodesOnly(RequestList& list, int operatorBits) {
    const std::shared_ptr<const CodeListRequests> lists = CodeListRequestsOf(list.codes);
    for (const int kind : kCodeOnlyKinds)
        PackAndSendRequests(list.requestIndex, list.packets, lists.get(), list.flags, kind, operatorBits, nullptr);
}

// A batch to kind 1 of empty code lists alone.
void SendEmptyCodeLists() {
    static const CodeListRequests noCodes{StockCodeList()};
    std::vector<std::string> none;
    PackAndSendRequests(0, none, &noCodes, 0, kServerKindQuotes, 0, nullptr);
}

void WaitForTimer(std::unique_ptr<PendingRequest> send, const RequestList& list) {
    if (WaitingSend()) {
        if ((list.flags & kRequestKeepWaiting) != 0 && WaitingSend()->HoldsRequestIndex(list.requestIndex)) return;
        // The waiting send's packets are discarded, not sent.
        KillWaitingTimer();
        WaitingSend().reset();
    }
    const UINT_PTR id = reinterpret_cast<UINT_PTR>(send.get());
    WaitingSend() = std::move(send);
    SetTimer(CreateRequestTimerWindow()->GetSafeHwnd(), id, kRequestDelayMs, RequestTimerProc);
}

// The entries of a send's batches: its packets, then the two code-list
// requests when it subscribes.
struct BatchEntries {
    std::span<const std::string> packets;
    const CodeListRequests* lists = nullptr;
    int index = 0;
    int kind = 0;

    std::size_t Count() const { return packets.size() + (lists != nullptr ? 2 : 0); }
    // 0 for an entry without packet.
    std::size_t Size(std::size_t entry) const {
        if (entry < packets.size()) return IsPackable(packets[entry]) ? packets[entry].size() : 0;
        return entry == packets.size() ? lists->CodeListSize() : lists->MarketCodeListSize(kind);
    }
    void Write(PacketWriter& batch, std::size_t at, std::size_t entry) const {
        if (entry < packets.size()) return batch.Bytes(at, packets[entry]);
        std::string bytes(Size(entry), '\0');
        if (entry == packets.size()) {
            lists->WriteCodeList(bytes.data(), index, kind);
        } else {
            lists->WriteMarketCodeList(bytes.data(), index, kind);
        }
        batch.Bytes(at, bytes);
    }
};

// The batch of the entries first to last.
std::string PackBatch(const BatchEntries& entries, std::size_t first, std::size_t last, int operatorBits) {
    const bool timed = PacketTimingSwitch() != 0;
    const std::size_t count = last - first;
    const std::size_t wrapper = timed ? kTimedEntryWrapperSize : 0;
    std::size_t total = kBatchLengthsAt + 2 * count + wrapper * count;
    for (std::size_t entry = first; entry < last; ++entry) total += entries.Size(entry);
    RequestHeader header;
    header.type = kPacketBatch;
    header.route = timed ? 0 : static_cast<BYTE>(operatorBits);
    header.count = static_cast<std::int16_t>(count);
    PacketWriter batch(header);
    batch.Reserve(total);
    std::size_t slot = kBatchLengthsAt;
    std::size_t at = slot + 2 * count;
    for (std::size_t entry = first; entry < last; ++entry, slot += sizeof(WORD)) {
        const std::size_t size = entries.Size(entry);
        batch.Put(slot, static_cast<WORD>(size != 0 ? size + wrapper : 0));
        if (size == 0) continue;
        if (timed) {
            TimedEntryWrapper timing;
            timing.type = kPacketTimedEntry;
            timing.length = static_cast<std::uint32_t>(size);
            timing.sentTicks = GetTickCount();
            batch.Put(at, timing);
            at += wrapper;
        }
        entries.Write(batch, at, entry);
        at += size;
    }
    // The timed form counts a wrapper for every entry, also one without
    // packet; those bytes stay zero at the end.
    batch.Zeros(total - at);
    return batch.Take();
}

}  // namespace

int SendRequestPackets(RequestList& list) {
    auto send = std::make_unique<PendingRequest>(list.flags, CodeListRequestsOf(list.codes));
    GroupPackets(list, *send);
    if ((list.flags & kRequestNoSubscription) == 0) {
        if (!send->HasGroups() && !list.codes.empty()) {
            SendCodesOnly(list, (list.flags & kRequestOperatorBitsOne) != 0 ? 1 : send->OperatorBits());
            return 1;
        }
        SendEmptyCodeLists();
    }
    if ((list.flags & kRequestSendNow) != 0) {
        send->SendGroups();
    } else if (send->HasGroups() && CreateRequestTimerWindow() != nullptr) {
        WaitForTimer(std::move(send), list);
    }
    return 1;
}

int PackAndSendRequests(int index, std::vector<std::string>& packets, const CodeListRequests* lists, UINT flags,
                        int kind, int operatorBits, std::string* out) {
    const BatchEntries entries{packets, lists, index, kind};
    const std::size_t count = entries.Count();
    // A handed-over batch is one packet, so it cannot take more entries
    // than its count can tell; the packets stay the caller's.
    if (count == 0 || (out != nullptr && count > kMaxBatchCount)) return 0;
    if (out != nullptr) {
        *out = PackBatch(entries, 0, count, operatorBits);
    } else {
        // A longer list leaves as several batches, in order.
        for (std::size_t first = 0; first < count; first += kMaxBatchCount) {
            const std::string batch = PackBatch(entries, first, std::min(count, first + kMaxBatchCount), operatorBits);
            SendCommRequest(batch.data(), static_cast<int>(batch.size()), flags, kind);
        }
    }
    packets.clear();
    return 1;
}

CWnd* CreateRequestTimerWindow() {
    // Kept to the end of the program; made again should it be destroyed.
    static CWnd* const window = new CWnd;
    if (IsWindow(window->GetSafeHwnd())) return window;
    return window->CreateEx(kTimerWindowExStyle, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0)
               ? window
               : nullptr;
}

void DiscardPendingRequests() {
    KillWaitingTimer();
    WaitingSend().reset();
}
