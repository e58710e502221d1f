/*
 * Pins down, byte by byte, the packets and payloads built to publish, void and list info items,
 * and the files and states kept beside them. The packet tests build an input, call the builder and
 * read single fields back through At at fixed offsets, so a changed layout fails at the field that
 * moved. The fixture sets the clock before each of its tests, because publishing writes time
 * stamps into the record. The later tests need no set clock: they cover record references, the
 * texts and colours for review flags, and the stored title list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/InfoPacketLayout.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "info/publish/InfoPublishApi.h"
#include "info/publish/InfoRecordRef.h"
#include "info/publish/InfoReviewStateApi.h"
#include "info/publish/InfoTitleHistory.h"
#include "platform/sys/Clock.h"
#include "tests/support/PacketHeaders.h"

namespace {

// 2024-03-15 02:00:00 UTC.
constexpr std::int64_t kPublishUnixTime = 1710468000;
// Asia/Shanghai is 8 hours ahead: UTC fields read as local time come 8
// hours earlier.
constexpr std::int64_t kLocalShift = 8 * 3600;

// Copies the bytes out instead of casting the pointer, because many fields lie at unaligned
// offsets, such as 4 + 211. There is no range check, so a test has to assert the size before it
// reads near the end.
template <class T>
T At(const std::string& bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// WithData returns a new item that carries the bytes and leaves the constant one without data as
// it was. The caller owns the result and moves it into its list.
std::unique_ptr<InfoAttachItem> Attachment(const char* name, const std::string& bytes) {
    const InfoAttachItem empty(7, 0, name);
    return empty.WithData(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
}

// Fills in what TakeIndexAnswer is tested on: publisher, department and flag decide whether a
// record is kept, and the service number is read back from the reference. Tests that need review
// flags put them in afterwards.
InfoIndexRecord ItemRecord(DWORD publisher, DWORD department, LONG service, BYTE flag = 0) {
    InfoIndexRecord record;
    record.bytes[0] = InfoIndexRecord::kWithAttachments;
    record.bytes[InfoIndexRecord::kAttachFlagOffset] = flag;
    record.Put<LONG>(publishlayout::kServiceOffset, service);
    record.Put<DWORD>(publishlayout::kDepartmentOffset, department);
    record.Put<DWORD>(publishlayout::kPublisherOffset, publisher);
    return record;
}

// An index answer: the 420-byte echo, the data length, 16 bytes and the
// records.
std::string IndexAnswer(const std::vector<InfoIndexRecord>& records, DWORD extraBytes = 0) {
    PacketWriter answer(testsupport::HeaderOf(kPacketInfoIndex));
    const auto recordBytes = static_cast<DWORD>(records.size() * InfoIndexRecord::kSize);
    // The length counts the 16 bytes ahead of the records too, so one 256-byte record gives 272.
    // Extra bytes are counted here and also written below, which leaves a packet that is complete
    // but whose data does not divide into records.
    answer.Put(infolayout::kAnswerDataLength, 16 + recordBytes + extraBytes);
    answer.Zeros(16);
    for (const InfoIndexRecord& record : records) answer.Records(std::span<const BYTE>(record.bytes));
    answer.Zeros(extraBytes);
    return answer.Take();
}

class PublishPacketTest : public ::testing::Test {
protected:
    // The publish tests compute their expected stamps from this same constant, so the time has to
    // be set before a payload is built.
    void SetUp() override { plat::Clock::SetUnixTime(kPublishUnixTime); }
};

// The header is 20 bytes and the payload is filled up with zeros to a multiple of 16. For 13 bytes
// the packet is 20 + 16 long, while the length at offset 4 stays 13, so a reader can tell padding
// from content.
TEST_F(PublishPacketTest, ServicePacketPadsThePayloadBehindItsHeader) {
    const std::string packet = BuildServicePacket(kPacketPublishReview, "0123456789abc");
    ASSERT_EQ(packet.size(), 20U + 16U);
    EXPECT_EQ(At<WORD>(packet, 0), kPacketPublishReview);
    EXPECT_EQ(packet[2], 0);
    EXPECT_EQ(At<DWORD>(packet, 4), 13U);
    EXPECT_EQ(At<WORD>(packet, 16), 0xFFFF);
    EXPECT_EQ(packet.substr(20, 13), "0123456789abc");
    EXPECT_EQ(packet.substr(33), std::string(3, '\0'));
    // A payload that is already a multiple of 16 gets no further block: 20 + 16 = 36.
    EXPECT_EQ(BuildServicePacket(kPacketPublish, std::string(16, 'x')).size(), 36U);
}

// The attachment with the returned reason's file name is skipped in the output but still takes up
// its list position. So c.pdf moves up to the second size slot and the second name, yet its stamp
// is that of position 2.
TEST_F(PublishPacketTest, PublishLeavesTheReturnedReasonOutAndStampsByListPosition) {
    InfoAttachList attachments;
    attachments.push_back(Attachment("a.doc", "AAAA"));
    attachments.push_back(Attachment("资讯退回信息.TXT", "reason"));
    attachments.push_back(Attachment("c.pdf", "CCCCCC"));
    PublishItem item;
    item.title = "[晨会] 早评";
    item.starLevel = 0x2000000;
    item.publisher = 4711;
    item.text = "<p>x</p>";

    const std::string payload = BuildPublishPayload(item, attachments);

    const std::size_t text = 8;
    // 285 is 4 leading bytes, the 256-byte record, a 4-byte length, five 4-byte attachment sizes
    // and one closing zero. Each attachment sent adds an 82-byte name entry and its data, here 4
    // and 6 bytes, for a total of 469.
    ASSERT_EQ(payload.size(), 285 + text + 2 + 2 * 82 + 4 + 6);
    EXPECT_EQ(At<DWORD>(payload, 0), 0U);
    // This length covers the text, its line end and the name entries, 8 + 2 + 164 = 174, but not
    // the attachment data, whose sizes follow in their own slots.
    EXPECT_EQ(At<DWORD>(payload, 260), text + 2 + 2 * 82);
    EXPECT_EQ(At<DWORD>(payload, 264), 4U);
    EXPECT_EQ(At<DWORD>(payload, 268), 6U);
    EXPECT_EQ(At<DWORD>(payload, 272), 0U);
    EXPECT_EQ(payload.substr(284, text + 2), "<p>x</p>\r\n");
    EXPECT_EQ(payload.substr(294, 5), std::string("a.doc"));
    // A name entry is 80 bytes of name and a line end. The first starts at 294, the second at 294
    // + 82 = 376, and the data begins at 458 with nothing between the two files.
    EXPECT_EQ(payload.substr(294 + 80, 2), "\r\n");
    EXPECT_EQ(payload.substr(376, 5), std::string("c.pdf"));
    EXPECT_EQ(payload.substr(458, 10), "AAAACCCCCC");
    EXPECT_EQ(payload.back(), '\0');

    // The record: stamps of positions 0 and 2, the date and time three
    // seconds on (three entries were looked at), UTC fields read as local.
    const std::size_t record = 4;
    EXPECT_EQ(At<DWORD>(payload, record + 211), static_cast<DWORD>(kPublishUnixTime - kLocalShift));
    EXPECT_EQ(At<DWORD>(payload, record + 215), static_cast<DWORD>(kPublishUnixTime - kLocalShift + 2));
    // The stamps stand in five consecutive slots from 211 to 227. With two attachments sent, the
    // third slot is zero.
    EXPECT_EQ(At<DWORD>(payload, record + 219), 0U);
    EXPECT_EQ(At<LONG>(payload, record + 3), 20240315);
    EXPECT_EQ(At<LONG>(payload, record + 7), 20003);
    EXPECT_EQ(payload.substr(record + 11, 11), "[晨会] 早评");
    EXPECT_EQ(At<LONG>(payload, record + 199), 1);
    EXPECT_EQ(At<DWORD>(payload, record + 203), 0U);
    EXPECT_EQ(At<DWORD>(payload, record + 207), 0x2000000U);
    EXPECT_EQ(At<LONG>(payload, record + 231), 1);
    EXPECT_EQ(At<DWORD>(payload, record + 235), 4711U);
}

// Seven attachments go in and five come out, one for each size slot of the payload. The rest are
// dropped without an error.
TEST_F(PublishPacketTest, OnlyTheFirstFiveEntriesAreLookedAt) {
    InfoAttachList attachments;
    for (int i = 0; i < 7; ++i) attachments.push_back(Attachment(("f" + std::to_string(i)).c_str(), "z"));
    PublishItem item;
    item.title = "t";
    const std::string payload = BuildPublishPayload(item, attachments);
    EXPECT_EQ(payload.size(), 285 + 0 + 2 + 5 * 82 + 5U);
    // The time is a decimal number of hours, minutes and seconds. Five entries looked at make
    // 02:00:05, which is 20005.
    EXPECT_EQ(At<LONG>(payload, 4 + 7), 20005);
    EXPECT_EQ(At<DWORD>(payload, 4 + 227), static_cast<DWORD>(kPublishUnixTime - kLocalShift + 4));
}

// The title has 64 bytes at record offset 11. A longer one is cut at 64, and a two-byte character
// that would straddle the end is left out whole, so that no half character is sent.
TEST_F(PublishPacketTest, TitleAndTextFillTheirSpaceAsWritten) {
    struct Case {
        std::string title;
        std::string kept;
    };
    const std::string seventy(70, 'T');
    // 63 ASCII bytes then a two-byte character: the character does not fit.
    const std::string split = std::string(63, 'S') + "股";
    for (const Case& c : {Case{seventy, seventy.substr(0, 64)}, Case{split, split.substr(0, 63) + '\0'}}) {
        PublishItem item;
        item.title = c.title.c_str();
        const std::string payload = BuildPublishPayload(item, {});
        EXPECT_EQ(payload.substr(4 + 11, 64).substr(0, c.kept.size()), c.kept);
        // Offset 75 is the first byte behind the title's space, 11 + 64. It has to stay zero
        // because a full title leaves no room for a zero of its own.
        EXPECT_EQ(payload[4 + 75], '\0');
    }
    // What follows a zero inside the text stays zero; the length counts it.
    PublishItem item;
    item.title = "t";
    // The length is passed explicitly, since a plain literal would end at the embedded zero and
    // the text would be two bytes long.
    item.text = CString(std::string("ab\0cd", 5));
    ASSERT_EQ(item.text.GetLength(), 5);
    const std::string payload = BuildPublishPayload(item, {});
    EXPECT_EQ(payload.substr(284, 7), std::string("ab\0\0\0\r\n", 7));
    EXPECT_EQ(At<DWORD>(payload, 260), 7U);
}

// The payload is 4 zero bytes, the record's position in the index and the whole 256-byte record,
// 264 in all. The record goes out unchanged, so the voided flag has to be set in it before the
// call.
TEST_F(PublishPacketTest, VoidPayloadCarriesThePositionAndTheRecord) {
    InfoIndexRecord record = ItemRecord(1, 2, 12);
    record.Put<DWORD>(publishlayout::kReviewFlagsOffset, kReviewVoided);
    const std::string payload = BuildVoidPayload(record, 3, 0);
    ASSERT_EQ(payload.size(), 264U);
    EXPECT_EQ(At<DWORD>(payload, 0), 0U);
    EXPECT_EQ(At<LONG>(payload, 4), 3);
    EXPECT_EQ(std::memcmp(payload.data() + 8, record.bytes, 256), 0);
    EXPECT_EQ(At<DWORD>(payload, 8 + 203), kReviewVoided);
}

// Behind 16 header bytes come the count, one 2-byte length for each request and then the requests
// run together. Here the lengths 3 and 5 stand at 18 and 20 and the bytes start at 22. An empty
// list gives an empty string, not a packet with count 0.
TEST_F(PublishPacketTest, BatchListsItsRequestsLengthsThenBytes) {
    const std::string batch = BuildRequestBatch({"abc", "defgh"});
    ASSERT_EQ(batch.size(), 18U + 4 + 8);
    EXPECT_EQ(At<WORD>(batch, 0), kPacketBatch);
    EXPECT_EQ(batch[3], 0);
    EXPECT_EQ(At<WORD>(batch, 16), 2);
    EXPECT_EQ(At<WORD>(batch, 18), 3);
    EXPECT_EQ(At<WORD>(batch, 20), 5);
    EXPECT_EQ(batch.substr(22), "abcdefgh");
    EXPECT_TRUE(BuildRequestBatch({}).empty());
}

// Asked for publisher 9 in department 3, the call keeps the first and third records. The second
// has another publisher, the fourth another department, and the last differs from the first in its
// flag 1 alone.
TEST_F(PublishPacketTest, IndexAnswerKeepsThePublishersOwnRecords) {
    const std::string answer =
        IndexAnswer({ItemRecord(9, 3, 12), ItemRecord(8, 3, 12), ItemRecord(9, 3, 15, 2), ItemRecord(9, 4, 12),
                     ItemRecord(9, 3, 12, 1)});
    InfoRecordRefArray refs;
    ASSERT_EQ(TakeIndexAnswer(PacketReader(answer.data(), static_cast<int>(answer.size())), 9, 3, refs), 2);
    EXPECT_EQ(refs[0]->Position(), 0);
    EXPECT_EQ(refs[0]->ServiceNumber(), 12);
    // The position counts all records of the answer, not just those kept, so the second reference
    // says 2. BuildVoidPayload sends such a position.
    EXPECT_EQ(refs[1]->Position(), 2);
    EXPECT_EQ(refs[1]->ServiceNumber(), 15);

    // Data that is no whole number of records, or more than the packet
    // holds, is refused.
    const std::string ragged = IndexAnswer({ItemRecord(9, 3, 12)}, 8);
    EXPECT_EQ(TakeIndexAnswer(PacketReader(ragged.data(), static_cast<int>(ragged.size())), 9, 3, refs), -1);
    std::string cut = IndexAnswer({ItemRecord(9, 3, 12), ItemRecord(9, 3, 12)});
    cut.resize(cut.size() - 100);
    EXPECT_EQ(TakeIndexAnswer(PacketReader(cut.data(), static_cast<int>(cut.size())), 9, 3, refs), -1);
    // A refused answer returns -1 and leaves the array as it was, with the two references from the
    // first call.
    EXPECT_EQ(refs.size(), 2U);
}

// The entries go in as 15, 12 and come out as 12, 15. The old key 99 is gone, which shows that the
// section is replaced and not merged.
TEST_F(PublishPacketTest, ServicePathsAreWrittenAnewInPositionOrder) {
    const CString file = GetAppPath(kPathSetting) + kServiceTreeFile;
    IniWriteString(kServiceProvider, "99", "old", file);
    InfoEntryMap services;
    services.SetAt(15, InfoListEntry{1, "公告", 0, ""});
    services.SetAt(12, InfoListEntry{0, "晨会", 0, ""});
    SaveServicePaths(services);
    std::vector<CString> keys;
    IniReadSectionKeys(kServiceProvider, keys, file);
    EXPECT_EQ(keys, (std::vector<CString>{"12", "15"}));
    EXPECT_EQ(IniGetString(kServiceProvider, "12", "", file), "12\\12;12\\%s");
    EXPECT_EQ(IniGetString(kServiceProvider, "15", "", file), "15\\15;15\\%s");

    // Saving an empty map does not clear the section; the paths written before remain.
    SaveServicePaths(InfoEntryMap());
    EXPECT_EQ(IniGetString(kServiceProvider, "12", "", file), "12\\12;12\\%s");
}

// A usable reference has both a service number and a position other than -1. Assign then makes its
// own copy of the record, which is why the two pointers must differ.
TEST(InfoRecordRefTest, AssignCopiesOnlyAUsableReference) {
    const InfoIndexRecord record = ItemRecord(1, 1, 12);
    const InfoRecordRef usable(record, 4);
    InfoRecordRef copy;
    copy.Assign(usable);
    ASSERT_NE(copy.Record(), nullptr);
    EXPECT_NE(copy.Record(), usable.Record());
    EXPECT_EQ(copy.ServiceNumber(), 12);
    EXPECT_EQ(copy.Position(), 4);

    const InfoRecordRef noService(ItemRecord(1, 1, -1), 4);
    const InfoRecordRef noPosition(record, -1);
    // The copy still holds a record when the loop starts, so the null shows that Assign drops the
    // old one. The numbers are taken over even from an unusable source.
    for (const InfoRecordRef* source : {&noService, &noPosition}) {
        copy.Assign(*source);
        EXPECT_EQ(copy.Record(), nullptr);
        EXPECT_EQ(copy.ServiceNumber(), source->ServiceNumber());
        EXPECT_EQ(copy.Position(), source->Position());
    }
    copy.Reset();
    EXPECT_EQ(copy.ServiceNumber(), -1);
    EXPECT_EQ(copy.Position(), -1);
}

// Bit 1 gives the audited text, bit 4 the voided one and bit 8 the returned one, and the three
// texts are independent of each other. The row has a single colour, so there the bits compete.
TEST(InfoReviewStateTest, FlagsGiveTextsAndColours) {
    struct Case {
        DWORD flags;
        const char* audit;
        const char* returned;
        const char* valid;
        COLORREF colour;
        bool returnedOnly;
    };
    // Voided wins over audited (4 | 1), and audited wins over returned (8 | 1), which also stops
    // the row from counting as returned only. Colours are blue, green, red from the high byte
    // down, so 0x0000FF is red.
    const Case cases[] = {{0, "未审核", "", "", 0xFF7F3F, false},
                          {1, "已审核", "", "", 0x64FF00, false},
                          {4 | 1, "已审核", "", "已作废", 0x00C8C8, false},
                          {8, "未审核", "已退回", "", 0x0000FF, true},
                          {8 | 1, "已审核", "已退回", "", 0x64FF00, false},
                          {2, "未审核", "", "", 0xFF7F00, false}};
    for (const Case& c : cases) {
        InfoIndexRecord record;
        record.Put<DWORD>(publishlayout::kReviewFlagsOffset, c.flags);
        EXPECT_EQ(GetAuditStateText(record), c.audit) << c.flags;
        EXPECT_EQ(GetReturnStateText(record), c.returned) << c.flags;
        EXPECT_EQ(GetValidStateText(record), c.valid) << c.flags;
        EXPECT_EQ(ReviewRowColor(&record), c.colour) << c.flags;
        EXPECT_EQ(IsReturnedOnly(record), c.returnedOnly) << c.flags;
    }
    // A missing record is allowed and gets the same colour as flags 2, not the colour of flags 0.
    EXPECT_EQ(ReviewRowColor(nullptr), 0xFF7F00U);
}

TEST(InfoTitleHistoryTest, KeepsTwentyTitlesNewestFirst) {
    const CString file = GetAppPath(kPathSetting) + "JolenStar.ini";
    InfoTitleHistory history;
    history.Load();
    EXPECT_TRUE(history.Titles().empty());
    // Load by itself already creates the key, before a title has been remembered.
    std::vector<CString> keys;
    IniReadSectionKeys("SendInfoSaveTitle", keys, file);
    EXPECT_EQ(keys, std::vector<CString>{"SaveTitle"});

    // Of titles 0 to 21 the newest twenty stay, 2 to 21. Remembering 5 again moves it to the front
    // without a second entry, and the last title then pushes out 2, so 3 ends up at index 19.
    for (int i = 0; i < 22; ++i) history.Remember(CString("标题") + std::to_string(i).c_str());
    history.Remember("标题5");
    history.Remember("a,b.c;d?");
    InfoTitleHistory reread;
    reread.Load();
    const std::vector<CString> titles = reread.Titles();
    ASSERT_EQ(titles.size(), 20U);
    EXPECT_EQ(titles[0], "a,b.c;d?");
    EXPECT_EQ(titles[1], "标题5");
    EXPECT_EQ(titles[2], "标题21");
    EXPECT_EQ(titles[19], "标题3");
    // Each title is quoted and stands between four-character separators. A title may therefore
    // contain those characters singly, as this one does, and still be read back whole.
    EXPECT_TRUE(IniGetString("SendInfoSaveTitle", "SaveTitle", "", file).Find(";,?.\"a,b.c;d?\";,?.\"标题5\";,?.") == 0);
}

}  // namespace
