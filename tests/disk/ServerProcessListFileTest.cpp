// The server-process list of a relay target: one line per entry the
// answer holds whole, in a file whose name keeps the server's name inside
// the settings folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "disk/files/ServerProcessListFile.h"
#include "foundation/AppPath.h"
#include "platform/sys/FileSystem.h"

namespace {

struct ProcessEntry {
    std::uint32_t number;
    const char* text;
};

// An answer of entries with 8-byte texts and 4 skipped bytes each, whose
// count field says claimedCount.
std::string ProcessListAnswer(std::initializer_list<ProcessEntry> entries, std::uint32_t claimedCount) {
    ServerProcessListHead head{};
    head.type = kPacketServerProcessList;
    head.count = claimedCount;
    head.textLength = 8;
    head.skipped = 4;
    PacketWriter answer;
    answer.Put(head);
    for (const ProcessEntry& entry : entries) {
        answer.Put(entry.number);
        answer.Text(entry.text, head.textLength);
        answer.Zeros(head.skipped);
    }
    return answer.Take();
}

TEST(ServerProcessListFileTest, EntriesAreWrittenWhileTheAnswerHoldsThem) {
    const std::string answer = ProcessListAnswer({{7, " quote "}, {12, "info"}}, 2);
    EXPECT_EQ(ServerProcessListFile::Format(PacketReader(answer.data(), static_cast<int>(answer.size()))),
              "7\tquote\r\n12\tinfo\r\n");
    const std::string claimed = ProcessListAnswer({{7, "quote"}}, 100000);
    EXPECT_EQ(ServerProcessListFile::Format(PacketReader(claimed.data(), static_cast<int>(claimed.size()))), "7\tquote\r\n");
    const std::string cut = answer.substr(0, answer.size() - 1);
    EXPECT_EQ(ServerProcessListFile::Format(PacketReader(cut.data(), static_cast<int>(cut.size()))), "7\tquote\r\n");

    ASSERT_TRUE(ServerProcessListFile::Write(PacketReader(answer.data(), static_cast<int>(answer.size())), 2, " 行情一 "));
    EXPECT_EQ(plat::ReadFileContents((GetAppPath(kPathSetting) + "2.行情一.srvProcessinfo").str()),
              "7\tquote\r\n12\tinfo\r\n");
}

TEST(ServerProcessListFileTest, TheServerNameStaysInsideTheSettingsFolder) {
    const CString path = ServerProcessListFile::PathFor(0, "..\\..\\a/b:c");
    EXPECT_EQ(path, GetAppPath(kPathSetting) + "0.______a_b_c.srvProcessinfo");
}

}  // namespace
