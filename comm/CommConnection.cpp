/*
 * Runs one channel's connection through the transport library, with the server record as the
 * parameter block of each attempt. Objects the transport must reach are entered in the object id
 * table, and their DWORD ids stand in for pointers in the record. Connect puts the pending data,
 * the handle's id and the proxy into the record before it calls the library.
 */
#include "comm/CommConnection.h"

#include "comm/CSiteSettingsBase.h"
#include "comm/FixedText.h"
#include "platform/base/ObjectIdTable.h"

namespace {

constexpr WORD kHttpProxy = 1;
constexpr WORD kSocksProxy = 2;

}  // namespace

CommConnection::CommConnection() : binder_(std::make_unique<CRecvSendLib>()) {
    handleId_ = plat::ObjectIdTable::Instance().Add(&handle_);
}

// The handle's id is removed last, after the disconnect and the release of the library, because
// the transport writes to handle_ through it.
CommConnection::~CommConnection() {
    FreePendingData();
    if (binder_) binder_->Disconnect(handle_);
    binder_.reset();
    plat::ObjectIdTable::Instance().Remove(handleId_);
}

LONG CommConnection::CommInit(LPCSTR iniName) { return binder_ ? binder_->CommInit(iniName, &record_) : 0; }

LONG CommConnection::Connect() {
    if (!binder_) return 0;
    // Both tests are needed: SetPendingData with length 5 and null data keeps the length 5 but has
    // id 0, and then nothing is entered.
    if (pendingLength_ > 0 && pendingId_ != 0) {
        record_.pendingLength = pendingLength_;
        record_.pendingData = pendingId_;
    }
    // The transport writes the new handle into handle_ through this id.
    record_.connectionObject = handleId_;
    // Read anew for each attempt, so changed proxy settings take effect at the next connect.
    FillProxy();
    return binder_->Connect(&record_);
}

BOOL CommConnection::IsConnected() { return binder_ ? binder_->IsConnect(handle_) != 0 : FALSE; }

LONG CommConnection::GetConnectStatus(DWORD value) { return binder_ ? binder_->GetConnectStatus(handle_, value) : -1; }

LONG CommConnection::Disconnect() {
    if (!binder_) return 0;
    const LONG result = binder_->Disconnect(handle_);
    // Cleared only after the library has used it; from here HasHandle is false and Send returns 0.
    handle_ = 0;
    return result;
}

LONG CommConnection::Send(const void* data, LONG length) {
    return binder_ && handle_ != 0 ? binder_->SendData(handle_, data, length) : 0;
}

LONG CommConnection::SendFile(DWORD value) { return binder_ ? binder_->SendFile(handle_, value) : 0; }

LONG CommConnection::SetOptions(DWORD option, HWND window) {
    if (!binder_) return 0;
    const HWND target = window ? window : HWND(record_.ownerWindow);
    return binder_->SetCommOptions(0, &record_, target, option, &record_);
}

LONG CommConnection::RunLinkCommand(DWORD command, plat::LinkPointerList& list) {
    if (!binder_) return 0;
    // The list travels as an id in the window argument, and the id is valid only during this call.
    const DWORD listId = plat::ObjectIdTable::Instance().Add(&list);
    const LONG result = binder_->SetCommOptions(0, nullptr, HWND(listId), command, nullptr);
    plat::ObjectIdTable::Instance().Remove(listId);
    return result;
}

void CommConnection::SetPendingData(const void* data, SHORT length, DWORD tag) {
    // The old id goes first, since assigning new bytes may move the buffer it names.
    FreePendingData();
    pendingLength_ = length;
    if (length > 0 && data != nullptr) {
        const auto* bytes = static_cast<const BYTE*>(data);
        pendingData_.assign(bytes, bytes + length);
        // The id names the vector's storage, so the vector must not change while the id is
        // registered.
        pendingId_ = plat::ObjectIdTable::Instance().Add(pendingData_.data());
    }
    pendingTag_ = tag;
}

void CommConnection::FreePendingData() {
    plat::ObjectIdTable::Instance().Remove(pendingId_);
    pendingId_ = 0;
    pendingData_.clear();
}

void CommConnection::FillProxy() {
    ProxySettings settings;
    ServerRecord::ProxyBlock& proxy = record_.proxy;
    // Reset first, so a proxy that has been switched off leaves nothing of its address or login in
    // the record.
    proxy = ServerRecord::ProxyBlock();
    if (GetSiteSettings().ReadProxySettings(kQuoteSiteSection, settings) == 0 || settings.address.IsEmpty()) return;
    proxy.use = 1;
    // Any type other than HTTP is passed on as SOCKS.
    proxy.type = settings.type == kProxyHttp ? kHttpProxy : kSocksProxy;
    proxy.port = settings.port;
    // Each copy is given one byte less than its field, which keeps the last byte as the reset left
    // it.
    CopyFixedText(proxy.host, sizeof proxy.host - 1, settings.address.str());
    CopyFixedText(proxy.user, sizeof proxy.user - 1, settings.user.str());
    CopyFixedText(proxy.password, sizeof proxy.password - 1, settings.password.str());
}
