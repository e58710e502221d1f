#pragma once
// What the HTTP tests share: the test HTTP server, a session, requests to
// the server, a transfer run on another thread (so the test can cancel it
// or move a held clock meanwhile), and the run-log lines the client writes.
// Tests that need windows use the user-interface fixture underneath.

#include <atomic>
#include <cstdint>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpCancel.h"
#include "platform/net/HttpSession.h"
#include "tests/support/httpserver/HttpTestServer.h"
#include "tests/support/ui/UiTest.h"

namespace nettest {

// A program path under the test's program folder.
inline constexpr char kDownloadFolder[] = "C:\\JolenStar\\Down\\";
// The idle timeout of the tests' requests, which a test that waits for it
// moves a held clock past.
inline constexpr std::uint32_t kIdleMs = 5000;

class HttpTest : public testsupport::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A GET of the server's path, with the idle timeout kIdleMs.
    plat::HttpRequest Get(std::string_view path) const;
    // Runs the request on a thread of its own; progress is noted.
    std::future<plat::HttpResult> PerformAside(const plat::HttpRequest& request, plat::HttpCancel* cancel = nullptr);
    // The bytes received so far by the transfer run aside.
    std::int64_t ReceivedAside() const { return receivedAside_; }

    static std::vector<std::string> LogLines();
    // The file at the program path; empty when missing.
    static std::string FileText(const std::string& path);
    static bool Exists(const std::string& path);

    testsupport::HttpTestServer server_;
    plat::HttpSession session_;

private:
    std::atomic<std::int64_t> receivedAside_{0};
};

}  // namespace nettest
