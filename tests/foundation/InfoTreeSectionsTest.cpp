/*
 * Picks the sections of "InfoTree.ini" whose name contains a fixed text, then gathers their keys.
 * The section list is replaced on each call, while the key list is added to.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/InfoTreeSections.h"
#include "tests/foundation/FoundationFixtures.h"

using foundation_test::WriteSettingFile;

TEST(InfoTreeSectionsTest, OnlineStockPagesAreTheSectionsNamedSo) {
    std::vector<CString> sections{"stale"};
    EXPECT_EQ(ListOnlineInfoSections(sections), 0);
    EXPECT_TRUE(sections.empty());
    EXPECT_EQ(HasOnlineStockInfo(), 0);

    WriteSettingFile("InfoTree.ini", "[资讯]\r\na=1\r\n[网上个股资料]\r\n[A网上个股资料B]\r\np=1\r\nq=2\r\n");
    EXPECT_EQ(ListOnlineInfoSections(sections), 2);
    EXPECT_EQ(sections, (std::vector<CString>{"网上个股资料", "A网上个股资料B"}));
    std::vector<CString> keys{"kept"};
    // The result counts the keys added, 2, not the 3 now in the list.
    EXPECT_EQ(CollectSectionKeys(sections, keys), 2);
    EXPECT_EQ(keys, (std::vector<CString>{"kept", "p", "q"}));
    EXPECT_EQ(HasOnlineStockInfo(), 1);

    // A matching section without keys does not count as stock information.
    WriteSettingFile("InfoTree.ini", "[资讯]\r\na=1\r\n[网上个股资料]\r\n");
    EXPECT_EQ(HasOnlineStockInfo(), 0);
}
