/*
 * Checks how broker.ini becomes brokers that can be found by seat or by either name. The first
 * test goes through the shared table, which loads itself on a lookup, and the second calls Load on
 * a table of its own. The shared table is cleared around each test so that no broker carries over.
 */
#include <gtest/gtest.h>

#include "comm/BrokerTable.h"
#include "comm/FixedText.h"
#include "comm/ServerDataFiles.h"
#include "tests/comm/MarketFixture.h"

namespace {

using commtest::WriteProgramFile;

class BrokerTableTest : public ::testing::Test {
protected:
    // TRUE lets the next lookup read the file again, so a test has to write broker.ini before its
    // first lookup.
    void SetUp() override { ClearBrokerTable(TRUE); }
    void TearDown() override { ClearBrokerTable(TRUE); }

    static CString DefaultPath() { return GetSettingsFilePath("broker.ini"); }

    static std::vector<std::string> Seats(const BrokerRecord& broker) {
        std::vector<std::string> seats;
        for (const auto& seat : broker.seats) seats.emplace_back(FixedTextView(seat.data(), seat.size()));
        return seats;
    }
};

TEST_F(BrokerTableTest, SeatRangesAndFurtherSeatsNameTheBroker) {
    WriteProgramFile(DefaultPath(),
                     "[BROKER]\r\nNUM=5\r\n"
                     "[DETAIL]\r\n"
                     "NC0=高盛亚洲\r\nNE0=Goldman Sachs (Asia) Securities Limited and more\r\n"
                     "CS0=100\r\nCE0=102\r\nCO0=0500,0501\r\nTEL0=28781000\r\n"
                     "NC1=跳过\r\nCS1=300\r\nCE1=299\r\nCO1=\r\n"     // no seats: skipped
                     "NC2=高盛亚洲\r\nNE2=Copy\r\nCS2=7\r\nCE2=7\r\n"  // same Chinese name: dropped
                     "NC3=太多\r\nCS3=1\r\nCE3=201\r\n"                // more than 200 seats
                     "NC4=瑞银\r\nNE4=UBS\r\nCS4=0101\r\nCE4=0101\r\n");  // takes over seat 0101

    // Of five entries two remain. Entry 1 runs from 300 down to 299 and is empty, entry 2 repeats
    // a name, and entry 3 spans 1 to 201, one seat over the limit.
    EXPECT_EQ(GetBrokerTable()->GetCount(), 2);
    const BrokerRecord* goldman = FindBroker("0501");
    ASSERT_NE(goldman, nullptr);
    EXPECT_EQ(FindBroker("高盛亚洲"), goldman);
    EXPECT_EQ(goldman->seatCount, 5);
    // The range 100 to 102 gives three seats padded to four digits, and the CO0 list adds two
    // more.
    EXPECT_EQ(Seats(*goldman), (std::vector<std::string>{"0100", "0101", "0102", "0500", "0501"}));
    EXPECT_EQ(FixedTextView(goldman->secondName, 36), "Goldman Sachs (Asia) Securities Limi");  // cut to 36
    EXPECT_EQ(FixedTextView(goldman->telephone, 16), "28781000");
    EXPECT_EQ(FindBroker("0100"), goldman);
    // Seat 0101 now leads to the later broker, although the first one still lists it among its
    // five seats.
    EXPECT_EQ(FindBroker("0101"), FindBroker("UBS"));
    EXPECT_EQ(FindBroker("跳过"), nullptr);
    EXPECT_EQ(FindBroker("Copy"), nullptr);
    EXPECT_EQ(FindBroker("太多"), nullptr);
    EXPECT_EQ(FindBroker(""), nullptr);

    ClearBrokerTable(FALSE);  // stays empty, not reloaded
    EXPECT_EQ(FindBroker("0501"), nullptr);
    ClearBrokerTable(TRUE);
    EXPECT_NE(FindBroker("0501"), nullptr);
}

TEST_F(BrokerTableTest, ACountBeyondTheFileIsNotWalked) {
    BrokerTable table;
    EXPECT_EQ(table.Load(CString()), -1);  // no file
    WriteProgramFile(DefaultPath(), "[BROKER]\r\nCOUNT=1\r\n");
    EXPECT_EQ(table.Load(CString()), -1);  // no NUM
    // Three keys bound the walk to brokers 0-2; the two without keys have
    // the one seat 0000.
    WriteProgramFile(DefaultPath(), "[BROKER]\r\nNUM=2147483647\r\n[DETAIL]\r\nNC0=甲\r\nCS0=1\r\nCE0=1\r\n");
    // The empty path stands for the default file written above. NC0, CS0 and CE0 are the three
    // keys, so the walk ends after three brokers and not after 2147483647.
    EXPECT_EQ(table.Load(CString()), 3);
    EXPECT_NE(table.Find("0001"), nullptr);
}

}  // namespace
