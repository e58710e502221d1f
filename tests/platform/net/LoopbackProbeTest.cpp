#include <gtest/gtest.h>

#include "platform/net/LoopbackProbeApi.h"
#include "platform/net/TcpListener.h"

namespace {

// A port of this machine that nothing listens on: one a listener had.
WORD ClosedPort() {
    plat::TcpListener listener;
    return listener.IsOpen() ? listener.Port() : 0;
}

// A server on this machine is gone when its port refuses; a listening one
// is there; an address elsewhere, a name or no port is never probed.
TEST(LoopbackProbeTest, OnlyALoopbackPortThatRefusesIsGone) {
    plat::TcpListener listening;
    ASSERT_TRUE(listening.IsOpen());
    const WORD closed = ClosedPort();
    ASSERT_NE(closed, 0);
    struct Case {
        const char* host;
        WORD port;
        bool gone;
    };
    const Case cases[] = {
        {"127.0.0.1", closed, true},         {"127.0.0.1", listening.Port(), false},
        {"192.0.2.1", closed, false},        {"localhost", closed, false},
        {"127.0.0.1", 0, false},             {"", closed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + ":" + std::to_string(c.port));
        EXPECT_EQ(plat::IsLoopbackServerGone(c.host, c.port), c.gone);
    }
}

}  // namespace
