#pragma once
// What the transport tests share: the entry points bound by name as the
// communication layer binds them, a server record with its handle field,
// an owner window that records every "ZEL Comm Data" it gets, and a test
// quote server on the loopback address. Waits pump the thread's messages
// and are bounded in real time.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/CommEvent.h"
#include "platform/net/RecvSendApi.h"
#include "platform/net/detail/Transport.h"
#include "tests/support/quoteserver/QuoteServer.h"

namespace nettest {

inline constexpr DWORD kWaitMs = 5000;
inline constexpr DWORD kStockLogin = 0x0102;

struct RecvSendEntries {
    plat::ZelCommInitProc commInit = nullptr;
    plat::ZelConnectProc connect = nullptr;
    plat::ZelIsConnectProc isConnect = nullptr;
    plat::ZelDisconnectProc disconnect = nullptr;
    plat::ZelSendDataProc sendData = nullptr;
    plat::ZelSendFileProc sendFile = nullptr;
    plat::ZelGetLastErrorProc getLastError = nullptr;
    plat::ZelSetCommOptionsProc setCommOptions = nullptr;
    plat::SetControlColorProc setControlColor = nullptr;
    plat::ZelGetConnectStatusProc getConnectStatus = nullptr;

    static const RecvSendEntries& Get();
};

// A report as the owner saw it; texts and packets copied during the call.
struct ReceivedEvent {
    DWORD connection = 0;
    DWORD code = 0;
    DWORD loginType = 0;
    ULONG_PTR state = 0;
    LONG total = 0;
    LONG received = 0;
    // kRefused: the reason (detail); kStatusText: the text (state).
    std::string text;
    bool hasDetail = false;
    // kLoginAnswer and kAnswerData: the bytes the record points to.
    std::string packet;
    DWORD thread = 0;
};

// A top-level window of the calling thread that records its reports.
class OwnerWindow {
public:
    OwnerWindow();
    ~OwnerWindow();
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;

    HWND Handle() const { return hwnd_; }
    std::vector<ReceivedEvent> Events() const;
    std::vector<ReceivedEvent> EventsOf(DWORD code) const;
    // Runs after each report is recorded, on the owner's thread.
    void SetHook(std::function<void(const ReceivedEvent&)> hook);
    void Destroy();

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Record(const CommEvent& event);

    HWND hwnd_;
    mutable std::mutex lock_;
    std::vector<ReceivedEvent> events_;
    std::function<void(const ReceivedEvent&)> hook_;
};

// An 830-byte server record whose handle field and pending data are
// named by object ids, as the communication layer lays them out.
class TestRecord {
public:
    TestRecord(HWND owner, WORD port, DWORD loginType = kStockLogin);
    ~TestRecord();
    TestRecord(const TestRecord&) = delete;
    TestRecord& operator=(const TestRecord&) = delete;

    void* Data() { return bytes_.data(); }
    // The handle the transport wrote into the handle field.
    DWORD Handle() const { return handle_; }
    void SetHost(std::string_view host);
    void SetFlags(WORD flags);
    void SetLogin(BYTE flag, std::string_view user, std::string_view password);
    void SetPending(std::string data);
    void SetProxy(WORD type, WORD port, std::string_view user = {}, std::string_view password = {});

private:
    template <class T>
    void Put(std::size_t offset, T value);
    void PutText(std::size_t offset, std::size_t width, std::string_view text);

    std::array<BYTE, plat::detail::TransportRecord::kSize> bytes_{};
    DWORD handle_ = 0;
    DWORD handleId_ = 0;
    std::string pending_;
    DWORD pendingId_ = 0;
};

class TransportTest : public ::testing::Test {
protected:
    TransportTest();
    void SetUp() override;
    void TearDown() override;

    // Starts the connection; disconnected at the end of the test.
    DWORD Connect(TestRecord& record);
    // Pumps this thread's messages until done() holds; false on timeout.
    static bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = kWaitMs);
    // Waits until the owner got count reports of the code.
    bool WaitForEvents(DWORD code, std::size_t count = 1, DWORD timeoutMs = kWaitMs);
    // Connects a record of owner_ to server_ and waits for the login.
    DWORD ConnectAndLogIn(TestRecord& record);
    // A request packet of the type, led by the request header.
    static std::string Request(WORD type, std::string_view body = {});
    // Sends that request on the connection; the entry point's result.
    LONG SendRequest(DWORD handle, WORD type = 0x0201, std::string_view body = {});
    // Waits until the owner's last answer report is a complete answer.
    bool WaitForCompleteAnswer();

    const RecvSendEntries& api_;
    testsupport::QuoteServer server_;
    OwnerWindow owner_;
    std::vector<DWORD> opened_;
};

}  // namespace nettest
