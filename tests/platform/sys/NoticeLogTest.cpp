#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/NoticeLog.h"
#include "platform/sys/RunLogApi.h"

namespace {

std::vector<std::string>& LoggedLines() {
    static std::vector<std::string> lines;
    return lines;
}

void RecordLine(const char* text) { LoggedLines().emplace_back(text); }

// A notice goes to the run log once the program has one, and to standard
// error only before that; a test's sink takes it before either.
TEST(NoticeLogTest, NoticesGoToTheRunLogAndNeverToTheTerminalOnceThereIsOne) {
    LoggedLines().clear();
    testing::internal::CaptureStderr();
    plat::LogNotice("before the run log");
    plat::SetRunLogWriter(&RecordLine);
    plat::LogNotice("PlaySound: 预警");
    std::vector<std::string> sunk;
    const plat::NoticeSink previous = plat::SetNoticeSink([&](std::string_view text) { sunk.emplace_back(text); });
    plat::LogNotice("to the sink");
    plat::SetNoticeSink(previous);
    plat::SetRunLogWriter(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "jolenstar: before the run log\n");
    EXPECT_EQ(LoggedLines(), std::vector<std::string>{"PlaySound: 预警"});
    EXPECT_EQ(sunk, std::vector<std::string>{"to the sink"});
}

}  // namespace
