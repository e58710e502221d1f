/*
 * Starts requests and tasks on the worker pool for a window and checks that progress, results and
 * answers come back on the thread that made the window. The fixture's Start gives the pool two
 * callbacks, which fill progress_ and result_; the tests wait with WaitUntil until these show what
 * they need, and only then check them.
 */
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpWorkerPool.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/WindowApi.h"
#include "tests/platform/net/HttpFixture.h"
#include "tests/support/ui/WaitUntil.h"

namespace nettest {
namespace {

using plat::HttpResult;
using plat::HttpWorkerPool;
using testsupport::HttpAnswer;

class HttpWorkerPoolTest : public HttpTest {
protected:
    // Starts the request for owner_, noting what reaches the owner's thread.
    DWORD Start(const plat::HttpRequest& request) {
        // Gives back the pool's number for the transfer, which Cancel takes, or 0 when nothing was
        // started. Both callbacks capture the fixture, so the tests wait for the result before
        // they end.
        return HttpWorkerPool::Instance().Start(
            request, owner_,
            [this](const plat::HttpProgress& progress) {
                progress_.push_back(progress);
                // Joined with the old value, so one call on a wrong thread keeps the flag false
                // whatever later calls find.
                onOwnerThread_ = onOwnerThread_ && GetCurrentThreadId() == ownerThread_;
            },
            [this](const HttpResult& result) {
                result_ = result;
                onOwnerThread_ = onOwnerThread_ && GetCurrentThreadId() == ownerThread_;
            });
    }

    void SetUp() override {
        HttpTest::SetUp();
        owner_ = MakeTopLevel();
    }

    HWND owner_;
    // Taken while the fixture is built, which happens on the thread that also runs SetUp and so
    // makes the window.
    const DWORD ownerThread_ = GetCurrentThreadId();
    std::vector<plat::HttpProgress> progress_;
    std::optional<HttpResult> result_;
    // Stays true when no callback runs at all, so it proves something only after a result or an
    // answer has been seen.
    bool onOwnerThread_ = true;
};

TEST_F(HttpWorkerPoolTest, ProgressAndTheResultArriveOnTheOwnersThread) {
    server_.ServeFile("/file", std::string(200000, 'f'));
    ASSERT_NE(Start(Get("/file")), 0u);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return result_.has_value(); }, "the result"));
    EXPECT_EQ(result_->body.size(), 200000u);
    ASSERT_FALSE(progress_.empty());
    // Each report counts the bytes so far, not those of the last piece, so the last one equals the
    // whole body.
    EXPECT_EQ(progress_.back().received, 200000);
    EXPECT_TRUE(onOwnerThread_);
}

TEST_F(HttpWorkerPoolTest, ACancelledTransferEndsAsCancelled) {
    HttpAnswer slow;
    slow.body = std::string(4000, 's');
    // The transfer stops at 1000 of its 4000 bytes, and nothing here raises the gate: it cannot
    // complete before it is cancelled.
    slow.pauseAfter = 1000;
    slow.gate = std::make_shared<plat::SignalFd>();
    server_.Answer("/slow", slow);
    const DWORD transfer = Start(Get("/slow"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !progress_.empty() && progress_.back().received == 1000; },
                                       "the first part"));
    EXPECT_TRUE(HttpWorkerPool::Instance().Cancel(transfer));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return result_.has_value(); }, "the result"));
    EXPECT_EQ(result_->outcome, HttpResult::Outcome::Cancelled);
    // The number of a transfer that has ended no longer names anything to cancel.
    EXPECT_FALSE(HttpWorkerPool::Instance().Cancel(transfer));
    EXPECT_TRUE(onOwnerThread_);
}

TEST_F(HttpWorkerPoolTest, AnOwnerThatIsNoWindowStartsNothing) {
    const HWND gone = MakeTopLevel();
    DestroyWindow(gone);
    EXPECT_EQ(HttpWorkerPool::Instance().Start(Get("/"), gone, {}, {}), 0u);
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(HttpWorkerPoolTest, ATaskRunsOnAWorkerAndItsAnswerReachesTheOwnersThread) {
    // Atomic because the worker writes it while the test's thread goes on; the answer needs no
    // such care, as its callback runs on the owner's thread.
    std::atomic<DWORD> taskThread{0};
    std::optional<std::string> answer;
    const DWORD task = HttpWorkerPool::Instance().StartTask(
        [&] {
            taskThread = GetCurrentThreadId();
            return std::string("fetched");
        },
        owner_,
        [&](const std::string& text) {
            answer = text;
            onOwnerThread_ = GetCurrentThreadId() == ownerThread_;
        });
    ASSERT_NE(task, 0u);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return answer.has_value(); }, "the task's answer"));
    EXPECT_EQ(*answer, "fetched");
    EXPECT_NE(taskThread.load(), ownerThread_);
    EXPECT_TRUE(onOwnerThread_);

    // Without a live owner the task does not run.
    const HWND gone = MakeTopLevel();
    DestroyWindow(gone);
    bool ran = false;
    EXPECT_EQ(HttpWorkerPool::Instance().StartTask([&] { ran = true; return std::string(); }, gone, {}), 0u);
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace nettest
