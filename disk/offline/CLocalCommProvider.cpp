/*
 * Plays the part of a server connection inside the process. Open creates a session and registers
 * it under an object id, Send hands the packets of an open session to the dispatcher, and Close
 * takes the session out again. Sessions and the last error text lie in one ProviderState, shared
 * by all provider objects and by FindProviderSession, through which answers find their window.
 */
#include "disk/offline/CLocalCommProvider.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "comm/ServerRecord.h"
#include "disk/install/ReceivedDataInstaller.h"
#include "disk/offline/RequestDispatch.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/win/MessageApi.h"

namespace localprovider {

constexpr const char kErrorNoMemory[] = "内存不足";
constexpr const char kErrorBadHandle[] = "非法的通讯句柄";
constexpr const char kErrorGeneral[] = "一般性错误";
constexpr const char kErrorNotSupported[] = "本版本不支持此功能";

// The server record's owner window and the object id of its handle field.
constexpr std::size_t kOwnerWindowOffset = offsetof(ServerRecord, ownerWindow);
constexpr std::size_t kHandleSlotOffset = offsetof(ServerRecord, connectionObject);

struct Session {
    DWORD handle;
    std::shared_ptr<CCommSession> session;
};

struct ProviderState {
    CString lastError;
    std::vector<Session> sessions;
};

// Built at the first call, so it is ready even for code that runs during static initialisation.
ProviderState& State() {
    static ProviderState state;
    return state;
}

// Handle 0 matches nothing, so callers can pass an unset handle and get end().
std::vector<Session>::iterator FindSession(DWORD handle) {
    auto& sessions = State().sessions;
    return std::find_if(sessions.begin(), sessions.end(),
                        [handle](const Session& entry) { return handle != 0 && entry.handle == handle; });
}

bool IsOpen(DWORD handle) { return FindSession(handle) != State().sessions.end(); }

void SetLastError(LPCTSTR text) { State().lastError = text; }

DWORD ReadRecordField(const void* record, std::size_t offset) {  // a server record, not a packet
    DWORD value = 0;
    std::memcpy(&value, static_cast<const BYTE*>(record) + offset, sizeof value);
    return value;
}

// The 32-bit field the record's handle slot names, or null.
DWORD* HandleSlot(const void* record) {
    // The record stores an object id, not a pointer, so the field is looked up in the table.
    return plat::ObjectIdTable::Instance().Find<DWORD>(ReadRecordField(record, kHandleSlotOffset));
}

// Send treats a result of 0 as failure.
LONG Dispatch(DWORD handle, const LocalSendDescriptor& descriptor) {
    switch (descriptor.kind) {
        // A received answer is installed, and the send fails like the ignored kind.
        case kPacketInstallAnswer: InstallReceivedData(descriptor); return 0;
        case kPacketIgnoredDescriptor: return 0;
        case kPacketRequestWithOption:
            return DispatchBatch(handle, descriptor.packet, descriptor.length, descriptor.option);
        default: return DispatchBatch(handle, descriptor.packet, descriptor.length, 1);
    }
}

}  // namespace localprovider

CLocalCommProvider* g_OfflineProvider = new CLocalCommProvider;

UINT GetCommDataMessage() {
    // Registering the same text gives the same message number throughout the Windows session, so
    // receivers can register it themselves.
    static const UINT message = RegisterWindowMessage("ZEL Comm Data");
    return message;
}

// Returns a share in the session, so a caller can go on using it after Close has removed it from
// the list.
std::shared_ptr<CCommSession> FindProviderSession(DWORD handle) {
    const auto found = localprovider::FindSession(handle);
    return found != localprovider::State().sessions.end() ? found->session : nullptr;
}

BOOL CLocalCommProvider::Open(void* serverRecord) {
    localprovider::State().lastError.Empty();
    if (serverRecord == nullptr) {
        localprovider::SetLastError(localprovider::kErrorGeneral);
        return 0;
    }
    DWORD* slot = localprovider::HandleSlot(serverRecord);
    // Cleared first, so a failed Open leaves 0 in the caller's field and not an old handle.
    if (slot != nullptr) *slot = 0;
    const HWND owner(localprovider::ReadRecordField(serverRecord, localprovider::kOwnerWindowOffset));
    std::shared_ptr<CCommSession> session(new (std::nothrow) CCommSession(owner, GetCommDataMessage()));
    if (!session) {
        localprovider::SetLastError(localprovider::kErrorNoMemory);
        return 0;
    }
    // Has to come before the move below, which empties the pointer. The table gets only a plain
    // pointer; the list holds the ownership.
    const DWORD handle = plat::ObjectIdTable::Instance().Add(session.get());
    localprovider::State().sessions.push_back({handle, std::move(session)});
    if (slot != nullptr) *slot = handle;
    return 1;
}

// Clears the last error before checking, so after Close or Send the text belongs to that call.
BOOL CLocalCommProvider::CheckHandle(DWORD handle) {
    localprovider::State().lastError.Empty();
    if (localprovider::IsOpen(handle)) return 1;
    localprovider::SetLastError(localprovider::kErrorBadHandle);
    return 0;
}

BOOL CLocalCommProvider::Close(DWORD handle) {
    if (!CheckHandle(handle)) return 0;
    ReleaseSession(handle);
    return 1;
}

LONG CLocalCommProvider::Send(DWORD handle, const LocalSendDescriptor* descriptor, int) {
    if (!CheckHandle(handle)) return 0;
    const LONG result = descriptor != nullptr ? localprovider::Dispatch(handle, *descriptor) : 0;
    // Covers a missing descriptor, an ignored or installed packet and a dispatch that returned 0.
    if (result == 0) localprovider::SetLastError(localprovider::kErrorGeneral);
    return result;
}

BOOL CLocalCommProvider::SendFile(DWORD, DWORD) {
    localprovider::SetLastError(localprovider::kErrorNotSupported);
    return 0;
}

// Returns 1 whenever an error text is set, even without a buffer, so it can serve as a plain test.
// Reading does not clear the text.
BOOL CLocalCommProvider::GetLastError(LPTSTR buffer, int size) {
    const CString& error = localprovider::State().lastError;
    if (error.IsEmpty()) return 0;
    if (buffer != nullptr && size > 0) {
        // Leaves room for the terminator: a buffer of 5 takes 4 bytes of a longer text and the
        // closing zero.
        const int copied = std::min(size - 1, error.GetLength());
        std::memcpy(buffer, error.GetString(), static_cast<std::size_t>(copied));
        buffer[copied] = '\0';
    }
    return 1;
}

void CLocalCommProvider::ReleaseSession(DWORD handle) {
    const auto found = localprovider::FindSession(handle);
    if (found == localprovider::State().sessions.end()) return;
    // The id goes first, so the table does not point to a session that the erase may destroy.
    plat::ObjectIdTable::Instance().Remove(handle);
    localprovider::State().sessions.erase(found);
}
