#include "tests/platform/net/TransportFixture.h"

#include <cstring>
#include <map>

#include "platform/base/ObjectIdTable.h"
#include "platform/core/LibraryApi.h"
#include "platform/net/NetClock.h"
#include "platform/net/detail/TransportRecord.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "tests/support/quoteserver/AnswerPackets.h"

namespace nettest {
namespace {

constexpr LPCSTR kOwnerClass = "NetTestOwner";
// The longest single wait for messages, so timeouts are seen in time.
constexpr std::uint64_t kWaitSliceMs = 50;
constexpr int kMaxPumpTurns = 100000;

std::mutex& OwnersLock() {
    static std::mutex lock;
    return lock;
}

std::map<HWND, OwnerWindow*>& Owners() {
    static std::map<HWND, OwnerWindow*> owners;
    return owners;
}

UINT CommDataMessage() {
    static const UINT message = RegisterWindowMessage("ZEL Comm Data");
    return message;
}

template <class Proc>
void Bind(HMODULE module, LPCSTR name, Proc& proc) {
    proc = reinterpret_cast<Proc>(GetProcAddress(module, name));
}

std::string Bytes(const void* data, LONG size) {
    return data && size > 0 ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                            : std::string();
}

}  // namespace

const RecvSendEntries& RecvSendEntries::Get() {
    static const RecvSendEntries entries = [] {
        RecvSendEntries bound;
        const HMODULE module = LoadLibrary(plat::kRecvSendModule);
        Bind(module, "ZelCommInit", bound.commInit);
        Bind(module, "ZelConnect", bound.connect);
        Bind(module, "ZelIsConnect", bound.isConnect);
        Bind(module, "ZelDisconnect", bound.disconnect);
        Bind(module, "ZelSendData", bound.sendData);
        Bind(module, "ZelSendFile", bound.sendFile);
        Bind(module, "ZelGetLastError", bound.getLastError);
        Bind(module, "ZelSetCommOptions", bound.setCommOptions);
        Bind(module, "SetControlColor", bound.setControlColor);
        Bind(module, "ZelGetConnectStatus", bound.getConnectStatus);
        return bound;
    }();
    return entries;
}

OwnerWindow::OwnerWindow() {
    static const bool registered = [] {
        WNDCLASS cls;
        cls.lpfnWndProc = &OwnerWindow::Proc;
        cls.lpszClassName = kOwnerClass;
        return RegisterClass(&cls) != 0;
    }();
    EXPECT_TRUE(registered);
    hwnd_ = CreateWindowEx(0, kOwnerClass, "owner", WS_POPUP, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    std::lock_guard guard(OwnersLock());
    Owners()[hwnd_] = this;
}

OwnerWindow::~OwnerWindow() {
    Destroy();
    std::lock_guard guard(OwnersLock());
    Owners().erase(hwnd_);
}

void OwnerWindow::Destroy() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

std::vector<ReceivedEvent> OwnerWindow::Events() const {
    std::lock_guard guard(lock_);
    return events_;
}

std::vector<ReceivedEvent> OwnerWindow::EventsOf(DWORD code) const {
    std::vector<ReceivedEvent> found;
    for (const auto& event : Events()) {
        if (event.code == code) found.push_back(event);
    }
    return found;
}

void OwnerWindow::SetHook(std::function<void(const ReceivedEvent&)> hook) {
    std::lock_guard guard(lock_);
    hook_ = std::move(hook);
}

LRESULT OwnerWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != CommDataMessage() || wParam != 0) return DefWindowProc(hwnd, message, wParam, lParam);
    OwnerWindow* owner = nullptr;
    {
        std::lock_guard guard(OwnersLock());
        auto it = Owners().find(hwnd);
        if (it != Owners().end()) owner = it->second;
    }
    if (owner) owner->Record(*reinterpret_cast<const CommEvent*>(lParam));
    return 0;
}

void OwnerWindow::Record(const CommEvent& event) {
    ReceivedEvent received;
    received.connection = event.connection;
    received.code = event.eventCode;
    received.loginType = event.loginType;
    received.state = event.state;
    received.total = event.totalLength;
    received.received = event.receivedLength;
    received.thread = GetCurrentThreadId();
    received.hasDetail = event.detail != 0;
    if (event.eventCode == CommEvent::kRefused && event.detail) received.text = reinterpret_cast<const char*>(event.detail);
    if (event.eventCode == CommEvent::kStatusText) received.text = reinterpret_cast<const char*>(event.state);
    if (event.eventCode == CommEvent::kLoginAnswer) {
        received.packet = Bytes(reinterpret_cast<const void*>(event.detail), event.totalLength);
    }
    if (event.eventCode == CommEvent::kAnswerData) received.packet = Bytes(event.packet, event.receivedLength);
    std::function<void(const ReceivedEvent&)> hook;
    {
        std::lock_guard guard(lock_);
        events_.push_back(received);
        hook = hook_;
    }
    if (hook) hook(received);
}

TestRecord::TestRecord(HWND owner, WORD port, DWORD loginType) {
    handleId_ = plat::ObjectIdTable::Instance().Add(&handle_);
    SetHost("127.0.0.1");
    Put(plat::detail::TransportRecord::kPortOffset, port);
    SetFlags(8);
    Put(plat::detail::TransportRecord::kOwnerWindowOffset, owner.value);
    Put(plat::detail::TransportRecord::kHandleSlotOffset, handleId_);
    Put(plat::detail::TransportRecord::kLoginTypeOffset, loginType);
}

TestRecord::~TestRecord() {
    plat::ObjectIdTable::Instance().Remove(handleId_);
    plat::ObjectIdTable::Instance().Remove(pendingId_);
}

void TestRecord::SetHost(std::string_view host) {
    PutText(plat::detail::TransportRecord::kHostOffset, plat::detail::TransportRecord::kHostWidth, host);
}

void TestRecord::SetFlags(WORD flags) { Put(plat::detail::TransportRecord::kConnectFlagsOffset, flags); }

void TestRecord::SetLogin(BYTE flag, std::string_view user, std::string_view password) {
    Put(plat::detail::TransportRecord::kLoginFlagOffset, flag);
    PutText(plat::detail::TransportRecord::kLoginUserOffset, plat::detail::TransportRecord::kLoginTextWidth, user);
    PutText(plat::detail::TransportRecord::kLoginPasswordOffset, plat::detail::TransportRecord::kLoginTextWidth, password);
}

void TestRecord::SetPending(std::string data) {
    pending_ = std::move(data);
    plat::ObjectIdTable::Instance().Remove(pendingId_);
    pendingId_ = plat::ObjectIdTable::Instance().Add(reinterpret_cast<BYTE*>(pending_.data()));
    Put(plat::detail::TransportRecord::kPendingLengthOffset, static_cast<SHORT>(pending_.size()));
    Put(plat::detail::TransportRecord::kPendingDataOffset, pendingId_);
}

void TestRecord::SetProxy(WORD type, WORD port, std::string_view user, std::string_view password) {
    Put(plat::detail::TransportRecord::kProxyUseOffset, WORD{1});
    Put(plat::detail::TransportRecord::kProxyTypeOffset, type);
    Put(plat::detail::TransportRecord::kProxyPortOffset, port);
    PutText(plat::detail::TransportRecord::kProxyHostOffset, plat::detail::TransportRecord::kHostWidth, "127.0.0.1");
    PutText(plat::detail::TransportRecord::kProxyUserOffset, plat::detail::TransportRecord::kLoginTextWidth, user);
    PutText(plat::detail::TransportRecord::kProxyPasswordOffset, plat::detail::TransportRecord::kLoginTextWidth, password);
}

template <class T>
void TestRecord::Put(std::size_t offset, T value) {
    std::memcpy(bytes_.data() + offset, &value, sizeof value);
}

void TestRecord::PutText(std::size_t offset, std::size_t width, std::string_view text) {
    std::memset(bytes_.data() + offset, 0, width);
    std::memcpy(bytes_.data() + offset, text.data(), std::min(text.size(), width - 1));
}

TransportTest::TransportTest() : api_(RecvSendEntries::Get()) {}

void TransportTest::SetUp() {
    // Network waits are real; the owner's thread waits on the real clock too.
    plat::Clock::InstallReal();
    plat::detail::Transport::Instance().SetTimeouts({});
    ASSERT_TRUE(server_.IsListening());
}

void TransportTest::TearDown() {
    for (DWORD handle : opened_) api_.disconnect(handle);
    owner_.Destroy();
    plat::PumpWaitingMessages();
}

DWORD TransportTest::Connect(TestRecord& record) {
    const DWORD handle = static_cast<DWORD>(api_.connect(record.Data()));
    if (handle != 0) opened_.push_back(handle);
    return handle;
}

bool TransportTest::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const std::uint64_t end = plat::NetClock::NowMs() + timeoutMs;
    auto& queue = plat::ThreadQueue::Current();
    for (int turn = 0; turn < kMaxPumpTurns; ++turn) {
        queue.Mark();
        plat::PumpWaitingMessages();
        if (done()) return true;
        const std::uint64_t now = plat::NetClock::NowMs();
        if (now >= end) return false;
        queue.WaitForArrival(plat::Clock::Now() + std::min(end - now, kWaitSliceMs));
    }
    return false;
}

bool TransportTest::WaitForEvents(DWORD code, std::size_t count, DWORD timeoutMs) {
    return PumpUntil([&] { return owner_.EventsOf(code).size() >= count; }, timeoutMs);
}

DWORD TransportTest::ConnectAndLogIn(TestRecord& record) {
    const DWORD handle = Connect(record);
    EXPECT_NE(handle, 0u);
    EXPECT_TRUE(WaitForEvents(CommEvent::kLoginAnswer));
    return handle;
}

std::string TransportTest::Request(WORD type, std::string_view body) {
    return testsupport::AnswerPackets::Answer(type, body);
}

LONG TransportTest::SendRequest(DWORD handle, WORD type, std::string_view body) {
    const std::string request = Request(type, body);
    return api_.sendData(handle, request.data(), static_cast<LONG>(request.size()));
}

bool TransportTest::WaitForCompleteAnswer() {
    return PumpUntil([&] {
        const auto answers = owner_.EventsOf(CommEvent::kAnswerData);
        return !answers.empty() && answers.back().state == CommEvent::kComplete;
    });
}

}  // namespace nettest
