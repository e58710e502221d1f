/*
 * Holds one session of the global provider and sends requests and received answers through it,
 * each wrapped in a LocalSendDescriptor. The session must open in the constructor; without it, or
 * without a provider, the later calls do nothing.
 */
#include "disk/offline/OfflineProviderTarget.h"

#include "comm/ServerRecord.h"
#include "disk/offline/CLocalCommProvider.h"
#include "platform/base/ObjectIdTable.h"

namespace {

// The size argument the provider's callers pass with a request wrapper.
constexpr int kWrapperSize = 4;  // not a packet

OfflineProviderTarget*& RegisteredTarget() {
    static OfflineProviderTarget* target = nullptr;
    return target;
}

}  // namespace

OfflineProviderTarget::OfflineProviderTarget(HWND window) {
    if (g_OfflineProvider == nullptr) return;
    ServerRecord record;
    record.ownerWindow = window.value;
    // The record carries an id in place of the address of session_. The id is withdrawn right
    // after Open, so the session number has to be written before Open returns.
    const DWORD sessionId = plat::ObjectIdTable::Instance().Add(&session_);
    record.connectionObject = sessionId;
    g_OfflineProvider->Open(&record);
    plat::ObjectIdTable::Instance().Remove(sessionId);
    if (session_ != 0) RegisteredTarget() = this;
}

OfflineProviderTarget::~OfflineProviderTarget() {
    // A newer target may have taken the registration, which must then stay.
    if (RegisteredTarget() == this) RegisteredTarget() = nullptr;
    if (session_ != 0 && g_OfflineProvider != nullptr) g_OfflineProvider->Close(session_);
}

OfflineRequestTarget* OfflineProviderTarget::Registered() { return RegisteredTarget(); }

// Gives 0 without a session, otherwise what Send returns.
LONG OfflineProviderTarget::AnswerRequest(const void* packet, DWORD length, DWORD option) {
    if (session_ == 0 || g_OfflineProvider == nullptr) return 0;
    LocalSendDescriptor request;
    request.kind = kPacketRequestWithOption;
    request.length = length;
    request.packet = packet;
    request.option = option;
    return g_OfflineProvider->Send(session_, &request, kWrapperSize);
}

void OfflineProviderTarget::StoreAnswer(const void* answer, DWORD length, std::int32_t date, DWORD value) {
    if (session_ == 0 || g_OfflineProvider == nullptr) return;
    LocalSendDescriptor store;
    store.kind = kPacketInstallAnswer;
    // For this kind the date travels in the field named unused, and value in option.
    store.unused = static_cast<DWORD>(date);
    store.length = length;
    store.packet = answer;
    store.option = value;
    g_OfflineProvider->Send(session_, &store, kWrapperSize);
}
