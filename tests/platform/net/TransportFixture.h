#pragma once
// What the transport tests share: the entry points bound by name as the
// communication layer binds them, a server record with its handle field,
// an owner window that records every report it gets, and a test quote
// server on the loopback address. Waits pump the thread's messages
// and are bounded in real time.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/CommEvent.h"
#include "platform/net/RecvSendEntries.h"
#include "platform/net/detail/Transport.h"
#include "tests/support/quoteserver/QuoteServer.h"
#include "tests/support/ui/CommEventRecorder.h"

namespace nettest {

inline constexpr DWORD kWaitMs = 5000;
inline constexpr DWORD kStockLogin = 0x0102;

// The entry points, bound by name once as the communication layer binds
// them.
const plat::RecvSendEntries& RecvSendApi();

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
    // Waits until the owner got count reports of the code.
    ::testing::AssertionResult WaitForEvents(DWORD code, std::size_t count = 1);
    // Connects a record of owner_ to server_ and waits for the login.
    DWORD ConnectAndLogIn(TestRecord& record);
    // A request packet of the type, led by the request header.
    static std::string Request(WORD type, std::string_view body = {});
    // Sends that request on the connection; the entry point's result.
    LONG SendRequest(DWORD handle, WORD type = 0x0201, std::string_view body = {});
    // Waits until the owner's last answer report is a complete answer.
    ::testing::AssertionResult WaitForCompleteAnswer();

    const plat::RecvSendEntries& api_;
    testsupport::QuoteServer server_;
    testsupport::CommEventRecorder owner_;
    std::vector<DWORD> opened_;
};

}  // namespace nettest
