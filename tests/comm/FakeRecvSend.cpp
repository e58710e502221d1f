/*
 * Implements the entries of a fake transport library as free functions that answer from, and log
 * to, the one FakeRecvSend object. Registrar objects enter them under a library and an entry name
 * during static initialisation. A test calls Install first, sets the answers it wants in the
 * returned state, lets the code under test connect and send, and then reads the logs. The state
 * has no lock.
 */
#include "tests/comm/FakeRecvSend.h"

#include <cstring>

#include "comm/CRecvSendLib.h"
#include "comm/FixedText.h"
#include "comm/ServerRecord.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/core/LibraryRegistry.h"

namespace commtest {
namespace {

std::string Text(const char* field, std::size_t width) { return std::string(FixedTextView(field, width)); }

// The call is counted even when it fails; a null record gives 0 whatever result the test has set.
LONG FakeCommInit(LPCSTR, void* record) {
    ++FakeRecvSend::Get().commInits;
    return record ? FakeRecvSend::Get().commInitResult : 0;
}

// The record must be at least as long as a ServerRecord. It is copied before use, so the alignment
// of the caller's buffer does not matter.
LONG FakeConnect(void* record) {
    FakeRecvSend& fake = FakeRecvSend::Get();
    ServerRecord fields;
    std::memcpy(&fields, record, sizeof fields);
    // Handles count up from 0x7000, so the second connection gets 0x7001 and none is used twice
    // until the next Install.
    const DWORD handle = fake.nextHandle++;
    // The record holds object ids, not addresses. The table turns an id into a pointer, and an id
    // it does not know is skipped, so the handle is then just returned.
    if (DWORD* slot = plat::ObjectIdTable::Instance().Find<DWORD>(fields.connectionObject)) *slot = handle;
    const BYTE* pending = plat::ObjectIdTable::Instance().Find<BYTE>(fields.pendingData);
    // The values are matched to the members of Attempt by position, so their order must follow its
    // declaration. Without data or with a length of 0 or less, pending stays empty.
    fake.attempts.push_back({handle, Text(fields.name, sizeof fields.name), Text(fields.host, sizeof fields.host),
                             fields.port, fields.connectFlags, fields.loginType,
                             pending && fields.pendingLength > 0
                                 ? std::string(reinterpret_cast<const char*>(pending),
                                               static_cast<std::size_t>(fields.pendingLength))
                                 : std::string(),
                             fields.proxy.use, Text(fields.proxy.host, sizeof fields.proxy.host)});
    // With connectAtOnce off, the handle is still entered, as not connected, and a test can switch
    // it on later.
    fake.connected[handle] = fake.connectAtOnce;
    return static_cast<LONG>(handle);
}

LONG FakeIsConnect(DWORD handle) {
    const auto& connected = FakeRecvSend::Get().connected;
    const auto it = connected.find(handle);
    return it != connected.end() && it->second ? 1 : 0;
}

// The handle is logged even if it was never connected, and the result is the one set by the test,
// not whether anything was closed.
LONG FakeDisconnect(DWORD handle) {
    FakeRecvSend& fake = FakeRecvSend::Get();
    fake.disconnects.push_back(handle);
    fake.connected.erase(handle);
    return fake.disconnectResult;
}

LONG FakeSendData(DWORD handle, const void* data, LONG length) {
    FakeRecvSend& fake = FakeRecvSend::Get();
    // A length of -1 is a probe: it is counted, the data is not touched, and 1 needs both a
    // willing probeAnswer and a connected handle.
    if (length == -1) {
        ++fake.probes;
        return fake.probeAnswer && FakeIsConnect(handle) ? 1 : 0;
    }
    // A refused packet is not logged, so sent holds just the packets that were accepted.
    if (!FakeIsConnect(handle) || !fake.takeRequests) return 0;
    fake.sent.emplace_back(static_cast<const char*>(data), static_cast<std::size_t>(length));
    return 1;
}

// Ends the connection as FakeDisconnect does but logs it in released, so that a test can tell the
// two apart.
LONG FakeSendFile(DWORD handle, DWORD) {
    FakeRecvSend::Get().released.push_back(handle);
    FakeRecvSend::Get().connected.erase(handle);
    return 1;
}

LONG FakeGetLastError(DWORD, DWORD) { return 0; }

LONG FakeSetCommOptions(DWORD, void*, HWND, DWORD, void*) { return 1; }

void FakeSetControlColor(DWORD, DWORD) {}

LONG FakeGetConnectStatus(DWORD, DWORD) { return FakeRecvSend::Get().connectStatus; }

using Registrar = plat::LibraryRegistry::EntryRegistrar;
const Registrar kFakeCommInit(kFakeRecvSend, "ZelCommInit", &FakeCommInit);
const Registrar kFakeConnect(kFakeRecvSend, "ZelConnect", &FakeConnect);
const Registrar kFakeIsConnect(kFakeRecvSend, "ZelIsConnect", &FakeIsConnect);
const Registrar kFakeDisconnect(kFakeRecvSend, "ZelDisconnect", &FakeDisconnect);
const Registrar kFakeSendData(kFakeRecvSend, "ZelSendData", &FakeSendData);
const Registrar kFakeSendFile(kFakeRecvSend, "ZelSendFile", &FakeSendFile);
const Registrar kFakeGetLastError(kFakeRecvSend, "ZelGetLastError", &FakeGetLastError);
const Registrar kFakeSetCommOptions(kFakeRecvSend, "ZelSetCommOptions", &FakeSetCommOptions);
const Registrar kFakeSetControlColor(kFakeRecvSend, "SetControlColor", &FakeSetControlColor);
const Registrar kFakeGetConnectStatus(kFakeRecvSend, "ZelGetConnectStatus", &FakeGetConnectStatus);
// These share the functions and the state of the full library. The entries left out, such as
// ZelIsConnect, cannot be found under this name.
const Registrar kPartialCommInit(kPartialRecvSend, "ZelCommInit", &FakeCommInit);
const Registrar kPartialConnect(kPartialRecvSend, "ZelConnect", &FakeConnect);
const Registrar kPartialDisconnect(kPartialRecvSend, "ZelDisconnect", &FakeDisconnect);

}  // namespace

FakeRecvSend& FakeRecvSend::Get() {
    static FakeRecvSend fake;
    return fake;
}

FakeRecvSend& FakeRecvSend::Install(const char* library) {
    // The object is overwritten in place, so references from an earlier Install stay valid but see
    // the fresh state, with all handles and logs gone.
    Get() = FakeRecvSend();
    CRecvSendLib::SetLibraryName(library);
    return Get();
}

std::vector<std::string> FakeRecvSend::Hosts() const {
    std::vector<std::string> hosts;
    for (const Attempt& attempt : attempts) hosts.push_back(attempt.host);
    return hosts;
}

}  // namespace commtest
