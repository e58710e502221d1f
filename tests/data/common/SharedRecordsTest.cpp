/*
 * Checks four small helpers: loading the current server's record, the maintenance switch, listing
 * the sections and entries of an ini file, and finding running processes. The tests share no
 * fixture, but the settings files and the switch outlive a single call, so each test prepares or
 * restores what it relies on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "comm/FixedText.h"
#include "comm/ServerKinds.h"
#include "data/common/CProcessFinder.h"
#include "data/common/IniSectionsApi.h"
#include "data/common/ServerMaintenanceApi.h"
#include "data/common/ShortServerRecord.h"
#include "foundation/AppPath.h"
#include "platform/sys/FileSystem.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/support/FakeProcessControl.h"

namespace {

TEST(ShortServerRecordTest, TheMainKindsCurrentServerIsReadAndAFailureKeepsTheRecord) {
    ShortServerRecord record;
    // Values no server has, so that a field the load leaves alone can be told from one it fills.
    record.port = 99;
    record.carried = 5;
    EXPECT_FALSE(LoadDefaultServerRecord(record)) << "no Communication.ini";
    EXPECT_EQ(record.port, 99);

    ServerRecord main = commtest::MakeServer("行情主站", "127.0.0.1", 7709);
    CopyFixedText(main.loginUser, sizeof main.loginUser, "user");
    commtest::WriteServers({main});
    commtest::InstallSiteConfig(commtest::MakeSiteConfig({"行情主站"}, true));
    ASSERT_TRUE(LoadDefaultServerRecord(record));
    EXPECT_EQ(record.port, 7709);
    EXPECT_STREQ(record.host, "127.0.0.1");
    EXPECT_STREQ(record.user, "user");
    EXPECT_EQ(record.carried, 5u) << "what the server record does not hold is kept";
}

TEST(ServerMaintenanceTest, TheModeIsOffUnlessATestTurnsItOn) {
    EXPECT_FALSE(IsServerMaintenanceBuild());
    SetServerMaintenanceBuild(true);
    EXPECT_TRUE(IsServerMaintenanceBuild());
    // The switch holds for the whole process; left on, it would change the tests that run after
    // this one.
    SetServerMaintenanceBuild(false);
}

TEST(IniSectionsTest, NamesAndEntriesAreAppendedToTheLists) {
    const CString file = GetAppPath(kPathSetting) + "listing.ini";
    std::vector<CString> names{"earlier"};
    // The result is the length of the list, not the number added: 1 for "earlier" alone, then 3
    // with the two sections.
    EXPECT_EQ(GetIniSectionNames(file, names), 1) << "a missing file adds nothing";
    ASSERT_TRUE(plat::ReplaceFileContents(file.str(), "[甲]\r\na=1\r\nb=\r\n[乙]\r\nc=3\r\n"));
    EXPECT_EQ(GetIniSectionNames(file, names), 3);
    EXPECT_EQ(names, (std::vector<CString>{"earlier", "甲", "乙"}));

    std::vector<CString> keys;
    std::vector<CString> values;
    EXPECT_EQ(GetIniSectionEntries(file, "甲", keys, &values), 2);
    EXPECT_EQ(keys, (std::vector<CString>{"a", "b"}));
    EXPECT_EQ(values, (std::vector<CString>{"1", ""}));
    // The keys still hold a and b, so c makes three. The values may be left out with a null
    // pointer.
    EXPECT_EQ(GetIniSectionEntries(file, "乙", keys, nullptr), 3);
}

TEST(CProcessFinderTest, ProcessesAreListedAndOtherCopiesFound) {
    testsupport::FakeProcessControl processes;
    processes.processes = {{100, "C:\\JolenStar\\JolenStar.exe"}, {7, "init"}, {300, "C:\\JolenStar\\jolenstar.EXE"}};
    CProcessFinder finder;
    ASSERT_TRUE(finder.Load());
    int count = 0;
    // With no buffer the call only counts, which tells a caller how many entries to provide.
    ASSERT_TRUE(finder.Enumerate(nullptr, 0, &count));
    EXPECT_EQ(count, 3);
    ProcessEntry entries[2];
    // Room for two of the three processes is enough for success; the first two are filled in
    // order.
    ASSERT_TRUE(finder.Enumerate(entries, 2, &count));
    EXPECT_EQ(entries[0].id, 100u);
    EXPECT_STREQ(entries[0].path, "C:\\JolenStar\\JolenStar.exe");
    EXPECT_STREQ(entries[0].name, "JolenStar.exe");
    EXPECT_EQ(entries[1].id, 7u);
    EXPECT_STREQ(entries[1].path, "") << "a process whose file cannot be read keeps empty texts";

    // The path fits both 100 and 300 when case is ignored, and only 300 is returned, since 100 is
    // the running program.
    EXPECT_EQ(finder.FindOtherProcess("c:\\jolenstar\\JOLENSTAR.exe"), 300u) << "our own process is passed over";
    EXPECT_EQ(finder.FindOtherProcess("C:\\JolenStar\\Other.exe"), 0u);
    finder.Unload();
}

}  // namespace
