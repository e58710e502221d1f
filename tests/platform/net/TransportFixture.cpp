/*
 * Lays out the server record that the transport reads and carries the common course of a transport
 * test. A TestRecord writes its fields at fixed offsets into a byte array; its handle field and
 * pending data live outside the array and are named in it by ids from the object table. The
 * fixture connects such records, remembers the handles, waits on the owner's recorded reports and
 * takes everything down in a fixed order.
 */
#include "tests/platform/net/TransportFixture.h"

#include <cstring>

#include "platform/base/ObjectIdTable.h"
#include "platform/core/LibraryApi.h"
#include "platform/net/NetClock.h"
#include "platform/net/detail/TransportRecord.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "tests/support/quoteserver/AnswerPackets.h"
#include "tests/support/ui/WaitUntil.h"

namespace nettest {
// Looked up on the first call and kept until the process ends, which lets the fixture hold a plain
// reference.
const plat::RecvSendEntries& RecvSendApi() {
    static const plat::RecvSendEntries entries = plat::RecvSendEntries::LookUp(LoadLibrary(plat::kRecvSendModule));
    return entries;
}

TestRecord::TestRecord(HWND owner, WORD port, DWORD loginType) {
    // The id stands for the address of handle_, so the object must stay where it is; this is why
    // copying is deleted.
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
    // If SetPending was not called this id is still 0, so Remove has to put up with 0.
    plat::ObjectIdTable::Instance().Remove(pendingId_);
}

void TestRecord::SetHost(std::string_view host) {
    PutText(plat::detail::TransportRecord::kHostOffset, plat::detail::TransportRecord::kHostWidth, host);
}

// Replaces the whole word: a test that adds a flag has to repeat the 8 set by the constructor.
void TestRecord::SetFlags(WORD flags) { Put(plat::detail::TransportRecord::kConnectFlagsOffset, flags); }

void TestRecord::SetLogin(BYTE flag, std::string_view user, std::string_view password) {
    Put(plat::detail::TransportRecord::kLoginFlagOffset, flag);
    PutText(plat::detail::TransportRecord::kLoginUserOffset, plat::detail::TransportRecord::kLoginTextWidth, user);
    PutText(plat::detail::TransportRecord::kLoginPasswordOffset, plat::detail::TransportRecord::kLoginTextWidth, password);
}

void TestRecord::SetPending(std::string data) {
    // The data is stored first because the id registered below must name this object's own buffer.
    // The old id goes, as its buffer may have been replaced. The length field is a SHORT, so data
    // has to stay within 32767 bytes.
    pending_ = std::move(data);
    plat::ObjectIdTable::Instance().Remove(pendingId_);
    pendingId_ = plat::ObjectIdTable::Instance().Add(reinterpret_cast<BYTE*>(pending_.data()));
    Put(plat::detail::TransportRecord::kPendingLengthOffset, static_cast<SHORT>(pending_.size()));
    Put(plat::detail::TransportRecord::kPendingDataOffset, pendingId_);
}

void TestRecord::SetProxy(WORD type, WORD port, std::string_view user, std::string_view password) {
    // The braces fix the type to WORD. A plain 1 is an int, and Put would write four bytes and
    // spill over what follows.
    Put(plat::detail::TransportRecord::kProxyUseOffset, WORD{1});
    Put(plat::detail::TransportRecord::kProxyTypeOffset, type);
    Put(plat::detail::TransportRecord::kProxyPortOffset, port);
    PutText(plat::detail::TransportRecord::kProxyHostOffset, plat::detail::TransportRecord::kHostWidth, "127.0.0.1");
    PutText(plat::detail::TransportRecord::kProxyUserOffset, plat::detail::TransportRecord::kLoginTextWidth, user);
    PutText(plat::detail::TransportRecord::kProxyPasswordOffset, plat::detail::TransportRecord::kLoginTextWidth, password);
}

// The argument's type decides how many bytes are written, two for a WORD and four for a DWORD, so
// it must match the field. memcpy also copes with offsets that are not aligned.
template <class T>
void TestRecord::Put(std::size_t offset, T value) {
    std::memcpy(bytes_.data() + offset, &value, sizeof value);
}

// Clears the whole field first, so a shorter text leaves nothing of a longer one. At most width -
// 1 bytes are copied, which keeps a closing zero: with a width of 8, a text of 10 bytes is cut to
// 7. The width must not be 0.
void TestRecord::PutText(std::size_t offset, std::size_t width, std::string_view text) {
    std::memset(bytes_.data() + offset, 0, width);
    std::memcpy(bytes_.data() + offset, text.data(), std::min(text.size(), width - 1));
}

TransportTest::TransportTest() : api_(RecvSendApi()) {}

void TransportTest::SetUp() {
    // Network waits are real; the owner's thread waits on the real clock too.
    plat::Clock::InstallReal();
    // Undoes timeouts an earlier test left in the shared transport.
    plat::detail::Transport::Instance().SetTimeouts({});
    ASSERT_TRUE(server_.IsListening());
}

// The order matters: the clock runs again before the connections close, they close while their
// owner window still exists, and the last pump clears messages that would otherwise be left for
// the next test.
void TransportTest::TearDown() {
    plat::NetClock::Release();
    // Some handles are already closed or forgotten by now; the result is ignored for that reason.
    for (DWORD handle : opened_) api_.disconnect(handle);
    owner_.Destroy();
    plat::PumpWaitingMessages();
}

DWORD TransportTest::Connect(TestRecord& record) {
    const DWORD handle = static_cast<DWORD>(api_.connect(record.Data()));
    // 0 means no connection was started, so there is nothing to close later.
    if (handle != 0) opened_.push_back(handle);
    return handle;
}

::testing::AssertionResult TransportTest::WaitForEvents(DWORD code, std::size_t count) {
    // More reports than asked for also pass; a test that needs an exact number checks it
    // afterwards.
    return testsupport::WaitUntil([&] { return owner_.ReportsOf(code).size() >= count; },
                                  "report " + std::to_string(code) + " x" + std::to_string(count));
}

// Failures are recorded but do not stop the test here. The wait counts from the recorder's first
// report, so a second login on the same owner needs WaitForEvents with 2.
DWORD TransportTest::ConnectAndLogIn(TestRecord& record) {
    const DWORD handle = Connect(record);
    EXPECT_NE(handle, 0u);
    EXPECT_TRUE(WaitForEvents(CommEvent::kLoginAnswer));
    return handle;
}

std::string TransportTest::Request(WORD type, std::string_view body) {
    // Requests share the packet layout of answers, so the same builder serves both.
    return testsupport::AnswerPackets::Answer(type, body);
}

LONG TransportTest::SendRequest(DWORD handle, WORD type, std::string_view body) {
    const std::string request = Request(type, body);
    return api_.sendData(handle, request.data(), static_cast<LONG>(request.size()));
}

::testing::AssertionResult TransportTest::WaitForCompleteAnswer() {
    return testsupport::WaitUntil(
        [&] {
            // An earlier complete answer satisfies this at once if nothing newer has been
            // reported.
            const auto answers = owner_.ReportsOf(CommEvent::kAnswerData);
            return !answers.empty() && answers.back().state == CommEvent::kComplete;
        },
        "a complete answer");
}

}  // namespace nettest
