/*
 * Checks how SplitInfoContent takes a received body apart: the text first, then 70-byte person
 * records, a line end and one 82-byte descriptor per attachment. The index record tells how many
 * descriptors to cut off the end and supplies their stamps; person records are then looked for
 * backwards from the end of the text. Helpers build records and bodies byte by byte, and SplitBody
 * gathers the outputs into one value. The last tests cover the person record and the attachment
 * entry on their own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "info/InfoBodyApi.h"

namespace infobodytest {
namespace {

template <class T>
void PutAt(InfoIndexRecord& record, std::size_t offset, T value) {
    // Offsets such as 247 are not multiples of four, so the value is copied by bytes; its type T
    // decides how many are written.
    std::memcpy(record.bytes + offset, &value, sizeof value);
}

// A record marked for attachments with the stamps given.
InfoIndexRecord WithStamps(std::initializer_list<DWORD> stamps) {
    // Stamp slots not filled below are expected to read as zero.
    InfoIndexRecord record;
    record.bytes[0] = InfoIndexRecord::kWithAttachments;
    std::size_t offset = InfoIndexRecord::kAttachStampsOffset;
    for (DWORD stamp : stamps) {
        PutAt(record, offset, stamp);
        offset += 4;
    }
    return record;
}

std::string Descriptor(const std::string& name) {
    // An 80-byte name fills the field and leaves no closing zero; a longer one is cut. With CR LF
    // a descriptor takes 82 bytes.
    std::string descriptor = name.substr(0, 80);
    descriptor.resize(80, '\0');
    return descriptor + "\r\n";
}

std::string Person(BYTE kind, const char* first, const char* second) {
    DeptRankInfo person;
    person.Set(kind, first, second);
    return std::string(person.ToText().GetString(), DeptRankInfo::kSize);
}

struct Split {
    int result = 0;
    CString text;
    InfoAttachList items;
    DeptRankInfo author;
    DeptRankInfo second;
};

Split SplitBody(const InfoIndexRecord* record, const std::string& body, bool persons) {
    Split split;
    // Asking for persons also changes the text: with the outputs its closing line end is removed,
    // without them a line end is added before the attachments.
    split.result = SplitInfoContent(record, reinterpret_cast<const BYTE*>(body.data()), static_cast<LONG>(body.size()),
                                    split.text, split.items, persons ? &split.author : nullptr,
                                    persons ? &split.second : nullptr);
    return split;
}

std::string Text(const CString& text) { return std::string(text.GetString(), text.GetLength()); }

TEST(InfoBodyTest, AttachmentsAreCutOffTheBodyWithTheRecordsStamps) {
    const InfoIndexRecord record = WithStamps({0x11, 0x22});
    const std::string body = "<p>正文</p>\r\n" + Descriptor("报告.pdf") + Descriptor(std::string(80, 'n'));

    const Split plain = SplitBody(&record, body, false);
    EXPECT_EQ(plain.result, 1);
    // The body's own line end stays, and another is added after it where the attachments were cut
    // off.
    EXPECT_EQ(Text(plain.text), "<p>正文</p>\r\n\r\n");
    ASSERT_EQ(plain.items.size(), 2u);
    EXPECT_EQ(plain.items[0]->Stamp(), 0x11u);
    // Number 1 with the high bit 0x80, which marks an entry whose data is still on the server.
    EXPECT_EQ(plain.items[0]->Number(), 0x81);
    EXPECT_EQ(plain.items[0]->Name(), "报告.pdf");
    EXPECT_EQ(plain.items[0]->Size(), 0u);
    // An entry without data takes 119 bytes; five data bytes make it 124 in the last test.
    EXPECT_EQ(plain.items[0]->BlockSize(), 119u);
    EXPECT_EQ(plain.items[1]->Number(), 0x82);
    EXPECT_EQ(plain.items[1]->Stamp(), 0x22u);
    EXPECT_EQ(Text(plain.items[1]->Name()), std::string(80, 'n'));

    const Split withPersons = SplitBody(&record, body, true);
    EXPECT_EQ(Text(withPersons.text), "<p>正文</p>");
    EXPECT_EQ(withPersons.items.size(), 2u);
}

TEST(InfoBodyTest, PersonRecordsAreTakenOffTheEndOfTheText) {
    const std::string author = Person(1, "作者", "张三");
    const std::string second = Person(2, "审核", "李四");
    const std::string other = Person(3, "x", "y");
    const InfoIndexRecord record = WithStamps({7});

    // Kind 1 then kind 2 after the text, then a kind-3 record that is
    // skipped with the scan going on before it.
    const Split split = SplitBody(&record, "正文" + author + second + other + "\r\n" + Descriptor("a.doc"), true);
    EXPECT_EQ(Text(split.text), "正文");
    EXPECT_EQ(Text(split.author.ToText()), author);
    EXPECT_EQ(Text(split.second.ToText()), second);
    EXPECT_EQ(split.items.size(), 1u);

    // The record nearest the start wins for its kind.
    const std::string earlier = Person(1, "编辑", "王五");
    EXPECT_EQ(Text(SplitBody(nullptr, "t" + earlier + author + "\r\n", true).author.ToText()), earlier);

    // A text that is exactly one record keeps the text as it stood.
    const Split whole = SplitBody(nullptr, author + "\r\n", true);
    EXPECT_EQ(Text(whole.author.ToText()), author);
    EXPECT_EQ(Text(whole.text), author + "\r\n");

    // Ordinary text leaves the outputs reset.
    const Split none = SplitBody(nullptr, std::string(200, 'x') + "\r\n", true);
    // Two hundred characters have room for two whole records, so it is the missing tag that ends
    // the scan.
    EXPECT_EQ(none.author.kind, DeptRankInfo::kResetKind);
    EXPECT_EQ(Text(none.text), std::string(200, 'x'));
}

TEST(InfoBodyTest, CountModeAt247TakesTheCountFromTheFirstStampWord) {
    // Three announced, though only the first stamp word is set: stamps are
    // read as they stand, and past the record's five slots there are none.
    InfoIndexRecord record = WithStamps({3});
    // The 1 at 247 turns the first stamp word into a count, yet that word still serves as the
    // first entry's stamp, here 3.
    PutAt<LONG>(record, 247, 1);
    const Split three = SplitBody(&record, "t\r\n" + Descriptor("a") + Descriptor("b") + Descriptor("c"), false);
    ASSERT_EQ(three.items.size(), 3u);
    EXPECT_EQ(three.items[0]->Stamp(), 3u);
    EXPECT_EQ(three.items[1]->Stamp(), 0u);
    EXPECT_EQ(three.items[2]->Name(), "c");

    PutAt<LONG>(record, InfoIndexRecord::kAttachStampsOffset, 7);
    // Five slots of four bytes from 211 end at 231, so reading a sixth stamp would return this
    // value instead of 0.
    PutAt<DWORD>(record, 231, 0xABCDEF);  // a field after the stamps
    std::string body = "t\r\n";
    for (char c = 'a'; c < 'h'; ++c) body += Descriptor(std::string(1, c));
    const Split seven = SplitBody(&record, body, false);
    ASSERT_EQ(seven.items.size(), 7u);
    EXPECT_EQ(seven.items[5]->Stamp(), 0u);
    EXPECT_EQ(seven.items[6]->Number(), 0x87);
}

TEST(InfoBodyTest, ShortAndHostileBodiesGiveNoEntriesAndKeepTheirText) {
    const struct {
        const char* what;
        LONG countWord;  // at 211, with the count mode of 247
        std::string body;
    } cases[] = {
        {"descriptors longer than the body", 2, "short\r\n" + Descriptor("a")},
        {"descriptors exactly the body", 1, Descriptor("a")},
        {"a negative count", -1, "text\r\n"},
        {"a count whose size overflows", 0x7FFFFFFF, "text\r\n"},
        {"a one-byte body", 5, "x"},
    };
    // No case yields an entry: 2 times 82 is more than the first body, 82 is exactly the second,
    // and 0x7FFFFFFF times 82 does not fit in 32 bits.
    for (const auto& c : cases) {
        InfoIndexRecord record = WithStamps({static_cast<DWORD>(c.countWord)});
        PutAt<LONG>(record, 247, 1);
        InfoAttachList items;
        // A leftover entry shows that the list is emptied even when no descriptor can be read.
        items.push_back(std::make_unique<InfoAttachItem>(1, 1, "old"));
        DeptRankInfo author;
        DeptRankInfo second;
        CString text;
        EXPECT_EQ(SplitInfoContent(&record, reinterpret_cast<const BYTE*>(c.body.data()),
                                   static_cast<LONG>(c.body.size()), text, items, &author, &second),
                  1)
            << c.what;
        EXPECT_TRUE(items.empty()) << c.what;
        // The closing line end is dropped because person outputs are passed; the one-byte body has
        // none to drop.
        const std::string kept = c.body.size() > 2 ? c.body.substr(0, c.body.size() - 2) : c.body;
        EXPECT_EQ(Text(text), kept) << c.what;
    }
}

TEST(InfoBodyTest, NoBodyChangesNothing) {
    CString text = "kept";
    InfoAttachList items;
    items.push_back(std::make_unique<InfoAttachItem>(1, 1, "old"));
    const InfoIndexRecord record = WithStamps({1});
    EXPECT_EQ(SplitInfoContent(&record, nullptr, 10, text, items, nullptr, nullptr), 0);
    // A null body and a zero length both return 0 with the outputs untouched.
    EXPECT_EQ(SplitInfoContent(&record, reinterpret_cast<const BYTE*>("x"), 0, text, items, nullptr, nullptr), 0);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(items.size(), 1u);
    // Without a record the whole body is the text and the entries stay.
    EXPECT_EQ(SplitInfoContent(nullptr, reinterpret_cast<const BYTE*>("abc"), 3, text, items, nullptr, nullptr), 1);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(items.size(), 1u);
}

TEST(InfoBodyTest, PersonRecordsAreResetSetAndWrittenWhole) {
    DeptRankInfo person;
    EXPECT_TRUE(person.IsValid());
    // Ten bytes of tag and kind, then 20 and 40 for the two texts, padded with spaces; the kind
    // byte is 0xFF until Set.
    EXPECT_EQ(Text(person.ToText()), std::string("TAVRO\x01\x02KX\xFF", 10) + std::string(60, ' '));

    // Texts stop at their zero and are cut to whole characters.
    person.Set(1, "作者", "一二三四五六七八九十一二三四五六七八九十一");
    const std::string text = Text(person.ToText());
    ASSERT_EQ(text.size(), 70u);
    EXPECT_EQ(text.substr(9, 1), "\x01");
    EXPECT_EQ(text.substr(10, 20), "作者" + std::string(16, ' '));
    // The 21 characters of two bytes each make 42; the field holds 40, so the last one is dropped
    // whole.
    EXPECT_EQ(text.substr(30), "一二三四五六七八九十一二三四五六七八九十");
    person.Set(2, "角色名字长到二十个字节之外", "");
    EXPECT_EQ(Text(person.ToText()).substr(10, 20), "角色名字长到二十个字");

    person.tag[0] = 'X';
    EXPECT_FALSE(person.IsValid());
}

TEST(InfoBodyTest, AnEntryIsReplacedByOneHoldingTheData) {
    const InfoAttachItem empty(0x1234, 0x83, "a.txt");
    const auto full = empty.WithData(reinterpret_cast<const BYTE*>("hello"), 5);
    EXPECT_EQ(full->Size(), 5u);
    // Holding the data clears 0x80, so 0x83 becomes 0x03.
    EXPECT_EQ(full->Number(), 0x03);
    EXPECT_FALSE(full->IsOnServer());
    EXPECT_EQ(full->Stamp(), 0x1234u);
    EXPECT_EQ(full->Name(), "a.txt");
    EXPECT_EQ(full->BlockSize(), 124u);
    // Six bytes are read on purpose: a zero follows the data and is not counted in Size.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(full->Data()), 6), std::string("hello\0", 6));
    EXPECT_TRUE(empty.IsOnServer());
    EXPECT_EQ(empty.Size(), 0u);
}

}  // namespace
}  // namespace infobodytest
