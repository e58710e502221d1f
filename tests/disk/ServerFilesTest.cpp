/*
 * Builds server packets byte by byte, hands them to Install and checks what reaches the in-memory
 * tables, the files on disk and the log. The first two tests send a whole finance or ex-rights
 * file in a packet; the commentary tests send news items whose source number becomes a name
 * through serversetting.ini. A malformed file or item list is expected to leave the earlier state
 * alone and log an error.
 */
#include <vector>

#include "comm/ExRightsData.h"
#include "comm/FinanceData.h"
#include "comm/ServerDataFiles.h"
#include "disk/install/CommentaryInstall.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "platform/sys/FileApi.h"
#include "tests/disk/ReceivedDataFixture.h"

namespace disktest {
namespace server_files_test {

const StockCode kMarket = Code(0x1100, "");
const StockCode kFirst = Code(0x1101, "600001");
const StockCode kSecond = Code(0x1201, "000002");

Packet ServerFile(const char* name, const std::string& data) {
    return Packet(0x0505, kMarket)
        .Raw(224, name)
        .At(416, static_cast<std::int32_t>(data.size()))
        .Raw(420, data);
}

// A received finance record: code, 4 bytes, 39 values.
std::string FinanceRecordBytes(const StockCode& code, float first) {
    std::string record = Bytes(code) + std::string(4, '\0');
    // Values count from 0 here and from 1 in the table: with first = 100, values[5] is 100 + 4 =
    // 104.
    for (int i = 0; i < 39; ++i) record += Bytes(first + static_cast<float>(i));
    return record;
}

// A received ex-rights entry of 2023-07-14 with the four values.
std::string ExRightsEntry(float bonus, float rights, float price, float dividend) {
    // The year starts at bit 20, the month at bit 16 and the day at bit 11; the low eleven bits
    // stay zero.
    const std::uint32_t packed = (2023u << 20) | (7u << 16) | (14u << 11);
    return Bytes(packed) + Bytes(bonus) + Bytes(rights) + Bytes(price) + Bytes(dividend);
}

std::string ExRightsGroup(const StockCode& code, const std::string& entries) {
    // A -1 in place of a date ends the group; a whole file ends with one more -1.
    return Bytes(code) + std::string(8, '\0') + entries + Bytes(std::int32_t{-1});
}

using ServerFilesTest = ReceivedTablesTest;

TEST_F(ServerFilesTest, FinanceFilesReplaceTheTableAndItsFile) {
    Install(ServerFile("CurFinance.fin", std::string(16, 'h') + FinanceRecordBytes(kFirst, 1) +
                                             FinanceRecordBytes(kSecond, 100) + FinanceRecordBytes(kFirst, 500)));
    const FinanceRecord* record = FindFinanceRecord(&kFirst);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Head(), 1);
    // A code met twice keeps its first record.
    EXPECT_EQ(record->values[1], 1.0f);
    EXPECT_EQ(record->values[39], 39.0f);
    EXPECT_EQ(Stamp("curfinance.fin"), 20240315);
    // The table was written to its file, and reads back the same.
    ClearFinanceData(TRUE);
    // The memory table was just emptied, so this comes from disk: three records sent, two distinct
    // codes.
    EXPECT_EQ(LoadFinanceData(CString()), 2);
    EXPECT_EQ(FindFinanceRecord(&kSecond)->values[5], 104.0f);
    EXPECT_EQ(ReadProgramFile(GetAppPath(kPathDownloadTemp) + "curfinance.fin"), "<missing>");

    // A file of broken records leaves the table alone.
    Install(ServerFile("curfinance.fin", std::string(16, 'h') + FinanceRecordBytes(kFirst, 7) + "x"));
    EXPECT_EQ(FindFinanceRecord(&kFirst)->values[1], 1.0f);
    EXPECT_TRUE(Logged("文件格式错误:curfinance.fin"));
}

TEST_F(ServerFilesTest, ExRightsFilesReplaceTheTableAndItsFile) {
    // The second group of kFirst is left out, as the count of 2 below shows; the all-zero entry
    // still counts.
    const std::string groups = ExRightsGroup(kFirst, ExRightsEntry(0.5f, 0.0f, 0.0f, 0.2f) +
                                                         ExRightsEntry(0.0f, 0.0f, 0.0f, 0.0f)) +
                               ExRightsGroup(kSecond, ExRightsEntry(0.1f, 0.2f, 5.0f, 0.3f)) +
                               ExRightsGroup(kFirst, ExRightsEntry(9.0f, 9.0f, 9.0f, 9.0f)) + Bytes(std::int32_t{-1});
    Install(ServerFile("exright.dat", groups));
    std::vector<ExRightsRecord*> records;
    ASSERT_EQ(GetExRights(&kFirst, records), 2);
    EXPECT_EQ(records[0]->date, 20230714);
    // Without rights the multiplier is 1 + bonus, and cashAdjust is price * rights - dividend,
    // here 0 - 0.2.
    EXPECT_EQ(records[0]->multiplier, 1.5f);
    EXPECT_FLOAT_EQ(records[0]->cashAdjust, -0.2f);
    EXPECT_EQ(records[1]->multiplier, 1.0f);
    // The vector is refilled, not appended to: records[0] is now the entry of kSecond.
    ASSERT_EQ(GetExRights(&kSecond, records), 1);
    EXPECT_FLOAT_EQ(records[0]->cashAdjust, 5.0f * 0.2f - 0.3f);
    EXPECT_EQ(Stamp("exright.dat"), 20240315);
    EXPECT_NE(ReadProgramFile(GetSettingsFilePath("default.PWR")), "<missing>");

    // A group cut short leaves the table alone.
    Install(ServerFile("exright.dat", ExRightsGroup(kSecond, "").substr(0, 12)));
    EXPECT_EQ(GetExRights(&kFirst, records), 2);
    EXPECT_TRUE(Logged("文件格式错误:exright.dat"));
}

// A commentary item: date, time, title, kind and text.
std::string Item(std::int32_t date, std::int32_t time, const char* title, std::int16_t kind, const std::string& text) {
    // Size(0) empties the packet so that offsets count from the item's start. The text length at
    // 74 tells where the next item begins. An empty text still takes one byte, 77 in all, while
    // ten characters give 86.
    return Packet(0, kMarket)
        .Size(0)
        .At(0, date)
        .At(4, time)
        .Raw(8, title)
        .At(72, kind)
        .At(74, static_cast<WORD>(text.size()))
        .Raw(76, text)
        .Size(text.empty() ? 77 : 76 + text.size())
        .Bytes();
}

Packet Commentary(WORD source, const std::vector<std::string>& items) {
    Packet packet = Packet(0x0A08, kMarket).At(16, source).At(18, static_cast<std::int16_t>(items.size()));
    std::string body;
    for (const std::string& item : items) body += item;
    return packet.Raw(20, body);
}

// The number ending a section's name is the kind reported for its sources: 258 is 0x102, 264 is
// 0x108.
class CommentaryTest : public ServerFilesTest {
protected:
    void SetUp() override {
        ServerFilesTest::SetUp();
        const CString file = GetAppPath(kPathSetting) + "serversetting.ini";
        // Source 5 stands in both sections. Blanks around a name and everything from the semicolon
        // on are cut off.
        IniWriteString("实时解盘-258", "5", " 股市早班车 ;x", file);
        IniWriteString("实时解盘-264", "5", "不会读到;y", file);
        IniWriteString("实时解盘-264", "6", "名家点评", file);
    }
    static CString Folder() { return GetAppPath(kPathInfoData) + "Favorites\\实时解盘\\"; }
    static std::vector<std::string> Records(const char* source) {
        const std::string bytes = ReadProgramFile(Folder() + source + ".fav");
        std::vector<std::string> records;
        // A rest shorter than 520 bytes is dropped, so the short marker read for a missing file
        // gives no records.
        for (std::size_t at = 0; at + 520 <= bytes.size(); at += 520) records.push_back(bytes.substr(at, 520));
        return records;
    }
};

TEST_F(CommentaryTest, SourcesAreNamedByTheFirstSectionThatListsThem) {
    std::vector<CString> names;
    int kind = 0;
    EXPECT_EQ(ReadServerSettingSections(6, &names, &kind), "名家点评");
    EXPECT_EQ(kind, 0x108);
    // The list gathers the names of both sections, even the second one for source 5.
    EXPECT_EQ(names, (std::vector<CString>{"不会读到", "名家点评", "股市早班车"}));
    EXPECT_EQ(ReadServerSettingSections(9, nullptr, &kind), "");
    EXPECT_EQ(kind, -1);
}

TEST_F(CommentaryTest, AChangedOrRemovedSettingsFileIsSeenAtTheNextRead) {
    const CString file = GetAppPath(kPathSetting) + "serversetting.ini";
    int kind = 0;
    ASSERT_EQ(ReadServerSettingSections(6, nullptr, &kind), "名家点评");
    // A name of the same length, written at once: nothing but the bytes tell.
    IniWriteString("实时解盘-264", "6", "名家看盘", file);
    EXPECT_EQ(ReadServerSettingSections(6, nullptr, &kind), "名家看盘");
    IniWriteString("实时解盘-264", "6", "", file);
    EXPECT_EQ(ReadServerSettingSections(6, nullptr, &kind), "") << "a key without a value names nothing";
    EXPECT_EQ(kind, -1);
    // The empty key 6 in section 264 does not hide the name in 263, which is 0x107.
    IniWriteString("实时解盘-263", "6", "盘中;z", file);
    EXPECT_EQ(ReadServerSettingSections(6, nullptr, &kind), "盘中");
    EXPECT_EQ(kind, 0x107);
    ASSERT_TRUE(DeleteFile(file));
    // The old entry shows that the list is cleared even without a settings file.
    std::vector<CString> names{"stale"};
    EXPECT_EQ(ReadServerSettingSections(5, &names, &kind), "");
    EXPECT_TRUE(names.empty());
}

TEST_F(CommentaryTest, ItemsOfOneDayAreKeptAsFavourites) {
    const std::string longText(120, 't');
    Install(Commentary(6, {Item(20240315, 93000, "开盘", 1, "short text"), Item(20240315, 93500, "", 2, longText)}));
    const auto records = Records("名家点评");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0][1], 1);
    EXPECT_EQ(records[0].substr(3, 8), Bytes(std::int32_t{20240315}) + Bytes(std::int32_t{93000}));
    EXPECT_EQ(records[0].substr(11, 5), std::string("开盘") + '\0');
    EXPECT_EQ(records[0].substr(75, 11), std::string("short text") + '\0');
    EXPECT_EQ(records[0].substr(254, 2), Bytes(WORD{0x108}));
    const std::string entry = "%sF10资讯路径;实时解盘;名家点评; ";
    EXPECT_EQ(records[0].substr(264, entry.size() + 1), entry + '\0');
    // A longer kind keeps its text in a content file and its first bytes as title.
    EXPECT_EQ(records[1].substr(11, 64), longText.substr(0, 64));
    // The name is date and time run together without padding: 20240315 and 93500.
    EXPECT_EQ(records[1].substr(75, 18), std::string("2024031593500.cnt") + '\0');
    EXPECT_EQ(ReadProgramFile(Folder() + "名家点评\\2024031593500.cnt"), longText);

    // The same item again adds nothing; another day starts the file over.
    Install(Commentary(6, {Item(20240315, 93000, "开盘", 1, "changed")}));
    // Only the text differs from the first item, so a changed text does not make a new item.
    EXPECT_EQ(Records("名家点评").size(), 2u);
    Install(Commentary(6, {Item(20240318, 93000, "次日", 1, "")}));
    ASSERT_EQ(Records("名家点评").size(), 1u);
    EXPECT_EQ(Records("名家点评")[0].substr(11, 4), "次日");
}

TEST_F(CommentaryTest, UnknownSourcesAndBrokenItems) {
    Install(Commentary(42, {Item(20240315, 100000, "x", 1, "y")}));
    ASSERT_EQ(Records("none").size(), 1u);
    // A source without a name goes to none.fav; its kind -1 is 0xFFFF in 16 bits.
    EXPECT_EQ(Records("none")[0].substr(254, 2), Bytes(WORD{0xFFFF}));
    const auto before = ProgramFiles();
    std::string broken = Item(20240315, 100100, "z", 1, "abc");
    // The item is now one byte shorter than its length field says. The intact item ahead of it
    // must not be stored either: one broken item refuses the packet.
    broken.resize(broken.size() - 1);
    Install(Commentary(42, {Item(20240315, 100200, "w", 1, "ok"), broken}));
    EXPECT_EQ(ProgramFiles(), before);
    EXPECT_TRUE(Logged("离线数据包长度错误:类型0A08"));
}

}  // namespace server_files_test
}  // namespace disktest
