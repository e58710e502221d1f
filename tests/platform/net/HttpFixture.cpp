/*
 * Sets up and takes down what each HTTP test shares and collects run-log lines in a global list.
 * The log writer is a plain function without a fixture pointer, so the list lives outside the
 * class, and a lock guards it because transfers may log from another thread.
 */
#include "tests/platform/net/HttpFixture.h"

#include <mutex>

#include "platform/net/NetClock.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/RunLogApi.h"

namespace nettest {
namespace {

std::mutex g_logLock;
std::vector<std::string> g_logLines;

void RecordLogLine(const char* text) {
    std::lock_guard guard(g_logLock);
    g_logLines.emplace_back(text);
}

}  // namespace

void HttpTest::SetUp() {
    UiTest::SetUp();
    {
        std::lock_guard guard(g_logLock);
        g_logLines.clear();
    }
    plat::SetRunLogWriter(&RecordLogLine);
    ASSERT_TRUE(plat::CreateFolders(kDownloadFolder));
}

void HttpTest::TearDown() {
    plat::SetRunLogWriter(nullptr);
    // A test may have left the clock held, which would stop the timeouts of the tests after it.
    plat::NetClock::Release();
    UiTest::TearDown();
}

plat::HttpRequest HttpTest::Get(std::string_view path) const {
    plat::HttpRequest request;
    request.url = server_.Url(path);
    request.idleTimeoutMs = kIdleMs;
    return request;
}

std::future<plat::HttpResult> HttpTest::PerformAside(const plat::HttpRequest& request, plat::HttpCancel* cancel) {
    // The request is copied, but the cancel token is only pointed to and must outlive the
    // transfer.
    return std::async(std::launch::async, [this, request, cancel] {
        return session_.Perform(
            request, [this](const plat::HttpProgress& progress) { receivedAside_ = progress.received; }, cancel);
    });
}

std::vector<std::string> HttpTest::LogLines() {
    std::lock_guard guard(g_logLock);
    return g_logLines;
}

std::string HttpTest::FileText(const std::string& path) { return plat::ReadFileContents(path).value_or(""); }

bool HttpTest::Exists(const std::string& path) { return plat::PathExists(path); }

}  // namespace nettest
