/*
 * Checks the path from a raw index answer to usable records: locating them in the data, accepting
 * or refusing the answer, grouping by date and filtering by date or keyword. Answers are assembled
 * from hand-filled records, so a test can spoil one property at a time. Output containers often
 * start with something in them, which shows whether a call replaces, empties or leaves them. The
 * last tests cover single records and an index file written and read back.
 */
#include "disk/info/InfoIndexApi.h"

#include "comm/InfoPacketLayout.h"
#include "comm/PacketWriter.h"
#include "tests/disk/InfoFixture.h"
#include "tests/support/PacketHeaders.h"

namespace infotest {
namespace info_index_test {

std::string Bytes(const InfoIndexRecord& record) {
    return std::string(reinterpret_cast<const char*>(record.bytes), InfoIndexRecord::kSize);
}

// An index answer: the echoed header and path entry, the data's length
// and the data.
std::string IndexAnswer(const char* entry, const std::string& data, WORD type = 0x0502) {
    // The length field is the size of the data given, so the answer is consistent even when the
    // data is not a whole number of records.
    PacketWriter answer(testsupport::HeaderOf(type));
    answer.Bytes(infolayout::kAnswerPathEntry, entry);
    answer.Put(infolayout::kAnswerDataLength, static_cast<DWORD>(data.size()));
    answer.Bytes(infolayout::kAnswerData, data);
    return answer.Take();
}

// Passes the size along with the pointer, so zero bytes inside the packet do not end it.
PacketReader WholeAnswer(const std::string& packet) {
    return PacketReader(packet.data(), static_cast<int>(packet.size()));
}

// Key format, provider, path key and path file, in that order. The key format in front decides
// which kind of answer this is.
const char kSpecialEntry[] = "%s特色资讯路径;资讯-公告;最新;InfoTree.ini";

// The header before the records takes 16 bytes, an eight-byte magic and eight more, or a shorter
// magic padded to the same size. Sixteen zero bytes carry no magic, yet the records after them are
// found at 16 as well.
TEST(InfoIndexTest, RecordsAreFoundAfterAMagicOrByTheDataLength) {
    const std::string records = Bytes(Record(1, "a")) + Bytes(Record(2, "b")) + Bytes(Record(3, "c"));
    const struct {
        std::string data;
        std::ptrdiff_t start;  // -1: none
        // Whole records that fit, even if none is located: three records and two stray bytes give
        // a null pointer with count 3. Callers must therefore test the pointer, not the count.
        int count;
    } cases[] = {
        {"DodaZiva" + std::string(8, 'x') + records, 16, 3},
        {"kxinfo" + std::string(10, '\0') + records, 16, 3},
        {std::string(16, '\0') + records, 16, 3},
        {records, 0, 3},
        {records + "xy", -1, 3},
        {"DIDORAVO" + std::string(8, '\0') + records + "x", -1, 3},
        {"DIDORAVO", -1, 0},  // a magic without its header
        {"kxinf", -1, 0},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, so a call that leaves the count unset fails.
        int count = -1;
        const BYTE* data = reinterpret_cast<const BYTE*>(c.data.data());
        const InfoIndexRecord* first = LocateInfoIndexRecords(data, static_cast<int>(c.data.size()), &count);
        EXPECT_EQ(count, c.count) << c.data.size();
        if (c.start < 0) {
            EXPECT_EQ(first, nullptr) << c.data.size();
        } else {
            // An ASSERT, because the next line reads through the pointer.
            ASSERT_EQ(reinterpret_cast<const BYTE*>(first), data + c.start) << c.data.size();
            // Reading the third record's date also proves the distance between records.
            EXPECT_EQ(first[2].Date(), 3);
        }
    }
}

TEST(InfoIndexTest, AnAnswerIsTakenOnlyForTheKindOfItsKeyFormat) {
    const std::string answer = IndexAnswer(kSpecialEntry, Bytes(Record(20240315, "公告")));
    const PacketReader reader = WholeAnswer(answer);
    // Four kinds are tried on one answer. Its entry begins with "%s特色资讯路径", so just the special
    // kind takes it, and the others leave the list empty.
    for (const int kind : {kInfoPathF10, kInfoPathIntraday, kInfoPathAfterHours, kInfoPathSpecial}) {
        std::vector<InfoIndexRecord> records;
        EXPECT_EQ(ParseInfoIndexAnswer(kind, reader, &records, nullptr), kind == kInfoPathSpecial ? 1 : 0) << kind;
        EXPECT_EQ(records.size(), kind == kInfoPathSpecial ? 1u : 0u);
    }
    // Letter case aside, and on the private tree's answers too.
    const std::string upper = IndexAnswer("%SF10资讯路径", Bytes(Record(20240315, "f10")), 0x0501);
    const PacketReader upperReader = WholeAnswer(upper);
    BOOL flag = 0;
    // Both containers are null here, but the flag's address is enough for the call to go ahead.
    // Compare the refusal with nothing to fill in the next test.
    EXPECT_EQ(ParseInfoIndexAnswer(kInfoPathF10, upperReader, nullptr, nullptr, &flag), 1);
}

TEST(InfoIndexTest, AnswersThatAreNotWholeIndexAnswersAreRefused) {
    const std::string record = Bytes(Record(20240315, "公告"));
    std::string longer = IndexAnswer(kSpecialEntry, record);
    longer.resize(longer.size() - 1);  // the data is shorter than its length says
    // In order: another packet type, a blank key format, a part of a record left over, no data,
    // data shorter than its length, and a packet of zeros.
    const std::string answers[] = {
        IndexAnswer(kSpecialEntry, record, 0x0503),
        IndexAnswer(" ;资讯-公告;最新;InfoTree.ini", record),
        IndexAnswer(kSpecialEntry, record + "x"),
        IndexAnswer(kSpecialEntry, ""),
        longer,
        std::string(100, '\0'),
    };
    for (const std::string& answer : answers) {
        const PacketReader reader = WholeAnswer(answer);
        // One record is in the list beforehand, and a refusal must leave it there.
        std::vector<InfoIndexRecord> records(1);
        InfoDateGroupList groups;
        EXPECT_EQ(ParseInfoIndexAnswer(kInfoPathSpecial, reader, &records, &groups), 0) << answer.size();
        EXPECT_EQ(records.size(), 1u);
        EXPECT_TRUE(groups.empty());
    }
    // Without anything to fill, nothing is asked.
    const std::string good = IndexAnswer(kSpecialEntry, record);
    EXPECT_EQ(ParseInfoIndexAnswer(kInfoPathSpecial, WholeAnswer(good), nullptr, nullptr), 0);
}

TEST(InfoIndexTest, DateGroupsFollowRunsOfEqualDates) {
    const std::string longTitle(64, 'T');  // fills its field without a terminator
    const std::string data = Bytes(Record(20240315, longTitle)) + Bytes(Record(20240315, "b")) +
                             Bytes(Record(0, "undated")) + Bytes(Record(20240314, "c")) +
                             Bytes(Record(20240315, "d"));
    const std::string answer = IndexAnswer(kSpecialEntry, data);
    const PacketReader reader = WholeAnswer(answer);
    // Three records are there before the call and five after it, not eight: the list is replaced,
    // not added to.
    std::vector<InfoIndexRecord> records(3);
    InfoDateGroupList groups;
    ASSERT_EQ(ParseInfoIndexAnswer(kInfoPathSpecial, reader, &records, &groups), 1);

    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].Title(), longTitle.c_str());
    EXPECT_EQ(records[2].Title(), "undated");
    // The undated record stays in the plain list but joins no group. The dates 0315, 0315, 0314,
    // 0315 give runs of 2, 1 and 1, so the last one opens a new group though its date occurred
    // before. Groups follow the order of the answer and are not sorted or merged.
    ASSERT_EQ(groups.size(), 3u);
    const struct {
        LONG date;
        std::size_t size;
    } expected[] = {{20240315, 2}, {20240314, 1}, {20240315, 1}};
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].date, expected[i].date) << i;
        EXPECT_EQ(groups[i].records.size(), expected[i].size) << i;
    }
    // A group keeps at most 62 bytes of a title, while the plain list above keeps all 64.
    EXPECT_EQ(groups[0].records[0].Title(), longTitle.substr(0, 62).c_str());
    EXPECT_EQ(groups[0].records[1].Title(), "b");
}

TEST(InfoIndexTest, AGroupTitleIsCutBeforeACharacterThatWouldBeHalved) {
    // The single-byte letter shifts the two-byte characters to odd offsets, so the limit of 62
    // falls inside one of them.
    std::string title = "a";
    for (int i = 0; i < 31; ++i) title += "要";  // 63 bytes, the last character at bytes 61 and 62
    const std::string answer = IndexAnswer(kSpecialEntry, Bytes(Record(20240315, title)));
    const PacketReader reader = WholeAnswer(answer);
    InfoDateGroupList groups;
    ASSERT_EQ(ParseInfoIndexAnswer(kInfoPathSpecial, reader, nullptr, &groups), 1);
    ASSERT_EQ(groups.size(), 1u);
    // Cutting at 62 would keep byte 61, the first half of the last character, so the title ends at
    // 61: the letter and 30 characters.
    EXPECT_EQ(groups[0].records[0].Title(), title.substr(0, 61).c_str());
}

TEST(InfoIndexTest, ReportLinesSplitAtLineEnds) {
    std::vector<CString> lines{"old"};
    // The size passed below leaves out the literal's own terminator but includes the zero in the
    // middle, and that zero ends the text before "ignored".
    const char text[] = "a\r\n\r\nb\r\n\0ignored";
    ASSERT_NE(SplitReportInfoLines(text, sizeof text - 1, &lines), 0);
    // "old" is gone, the blank line is kept, and the line end after "b" yields a last empty line.
    EXPECT_EQ(lines, (std::vector<CString>{"a", "", "b", ""}));
    // The text ends at its length when it has no zero.
    const char unterminated[] = {'x', '\r', '\n', 'y'};
    // Length 3 stops before the 'y', so nothing past the given length is read.
    ASSERT_NE(SplitReportInfoLines(unterminated, 3, &lines), 0);
    EXPECT_EQ(lines, (std::vector<CString>{"x", ""}));
    EXPECT_EQ(SplitReportInfoLines(nullptr, 3, &lines), 0);
    EXPECT_EQ(SplitReportInfoLines(text, 0, &lines), 0);
    EXPECT_EQ(SplitReportInfoLines(text, 3, nullptr), 0);
    // The three refused calls left the two lines of the previous split in place.
    EXPECT_EQ(lines.size(), 2u);
}

class InfoFilterTest : public ::testing::Test {
protected:
    // The filters return pointers into this array, not copies, so the records must outlive the
    // kept list.
    const InfoIndexRecord records_[4] = {Record(20240310, "上证指数 早评"), Record(20240312, "深证 午评"),
                                         Record(20240315, "上证指数 收评"), Record(20240316, "ABC news")};
    // Holds the last record beforehand, so a result that was added to, not replaced, shows up in
    // the comparisons.
    std::vector<const InfoIndexRecord*> kept_{&records_[3]};
};

TEST_F(InfoFilterTest, DatesKeepTheRecordsInTheirRangeBothEndsIncluded) {
    EXPECT_EQ(FilterInfoRecordsByDate(records_, 4, kept_, 20240312, 20240315, nullptr), 2);
    EXPECT_EQ(kept_, (std::vector<const InfoIndexRecord*>{&records_[1], &records_[2]}));
    // Without dates nothing is done.
    EXPECT_EQ(FilterInfoRecordsByDate(records_, 4, kept_, 0, 0, nullptr), 0);
    // With both dates 0 the list keeps its two earlier entries; it is not emptied.
    EXPECT_EQ(kept_.size(), 2u);
    EXPECT_EQ(FilterInfoRecordsByDate(records_, 0, kept_, 1, 99999999, nullptr), 0);
    // A stopped search keeps nothing more.
    const std::atomic<int> stopped{kInfoSearchStop};
    // The range would take all four records. The stop state is set before the call, and the old
    // entries are dropped as well.
    EXPECT_EQ(FilterInfoRecordsByDate(records_, 4, kept_, 1, 99999999, &stopped), 0);
    EXPECT_TRUE(kept_.empty());
}

TEST_F(InfoFilterTest, KeywordsMustAllOccurInTheTitle) {
    // Words are joined by "and": "上证" alone finds records 0 and 2, and adding "收评" leaves 2. An
    // empty word matches any title, so it does not narrow the result.
    const struct {
        std::vector<CString> keywords;
        std::vector<std::size_t> kept;
    } cases[] = {
        {{"上证"}, {0, 2}},
        {{"上证", "收评"}, {2}},
        {{"", "评"}, {0, 1, 2}},
        {{"abc"}, {}},  // letter case counts
        {{"ABC"}, {3}},
    };
    for (const auto& c : cases) {
        std::vector<const InfoIndexRecord*> expected;
        for (const std::size_t i : c.kept) expected.push_back(&records_[i]);
        EXPECT_EQ(FilterInfoRecordsByKeywords(records_, 4, kept_, c.keywords, nullptr), static_cast<int>(c.kept.size()));
        EXPECT_EQ(kept_, expected);
    }
    // No keywords at all is a call that does nothing: the one record kept by the "ABC" case is
    // still there.
    EXPECT_EQ(FilterInfoRecordsByKeywords(records_, 4, kept_, {}, nullptr), 0);
    EXPECT_EQ(kept_.size(), 1u);
}

// Stamps are counted for kind 0x7F with flag 0 or 2; flag 1 or kind 0x00 gives 0 whatever the
// slots hold.
TEST(InfoIndexRecordTest, AttachmentsCountOnlyOnMarkedRecords) {
    const struct {
        BYTE kind;
        BYTE flag;
        std::vector<int> slots;
        int count;
    } cases[] = {
        {0x7F, 0, {0, 2, 4}, 3}, {0x7F, 2, {1}, 1}, {0x7F, 1, {0, 1}, 0}, {0x00, 0, {0, 1}, 0}, {0x7F, 0, {}, 0},
    };
    for (const auto& c : cases) {
        InfoIndexRecord record;
        record.bytes[0] = c.kind;
        record.bytes[InfoIndexRecord::kAttachFlagOffset] = c.flag;
        // Slots are four bytes apart and count when not zero. They need not be adjacent: 0, 2 and
        // 4 make 3.
        for (const int slot : c.slots) PutAt(record, InfoIndexRecord::kAttachStampsOffset + 4 * slot, DWORD{0x1234});
        EXPECT_EQ(record.GetAttachCount(), c.count);
    }
}

TEST(InfoIndexRecordTest, AWrittenIndexFileReadsBackItsRecords) {
    std::vector<InfoIndexRecord> written(2);
    written[0].SetTitle("公司概况");
    written[0].SetFileName("600000.txt");
    written[0].SetDateTime(20240315, 93000);
    written[0].SetContentRange(0, 120);
    // Six bytes more than the 64 that fill a title; the setter cuts the rest and does not write
    // into the next field.
    written[1].SetTitle(std::string(70, 'x'));
    written[1].SetContentRange(120, 40);
    const std::string file = EncodeInfoIndexFile(written);
    int count = 0;
    // The written file is read by the same function that locates records in received data, so the
    // encoder must produce a layout it accepts.
    const InfoIndexRecord* read =
        LocateInfoIndexRecords(reinterpret_cast<const BYTE*>(file.data()), static_cast<int>(file.size()), &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(read[0].Title(), "公司概况");
    EXPECT_EQ(read[0].FileName(), "600000.txt");
    EXPECT_EQ(read[0].Date(), 20240315);
    EXPECT_EQ(read[0].Time(), 93000);
    EXPECT_EQ(read[1].Title(), std::string(InfoIndexRecord::kTitleSize, 'x').c_str()) << "cut to the field";
    // The second range starts at 120, where the first one, 0 with length 120, ends.
    EXPECT_EQ(read[1].ContentStart(), 120u);
    EXPECT_EQ(read[1].ContentLength(), 40u);
}

}  // namespace info_index_test
}  // namespace infotest
