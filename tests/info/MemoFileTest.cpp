/*
 * Tests how memos are stored: an index of fixed-size records for each stock, and a content file
 * for each memo. A record first gets a number that differs from those in its list, then its
 * content is written, which marks it saved, and last the whole list goes to the index. Records
 * still marked new are left out of the index, and an empty list removes the stock's folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/StockCode.h"
#include "foundation/AppPath.h"
#include "info/MemoFileApi.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"

namespace {

// The pointers own nothing and hold just as long as the list keeps its records.
std::vector<MemoRecord*> Pointers(const MemoRecordList& records) {
    std::vector<MemoRecord*> pointers;
    for (const auto& record : records) pointers.push_back(record.get());
    return pointers;
}

TEST(MemoFileTest, MemosGoThroughTheIndexAndTheirContentFiles) {
    StockCode stock;
    stock.SetCode("600000");
    const CString name = MemoStockName(&stock);
    EXPECT_EQ(name, "600000");
    EXPECT_EQ(MemoStockName(nullptr), "default");
    EXPECT_TRUE(LoadMemoIndex(name).empty());

    MemoRecordList records;
    for (const char* subject : {"第一条", "第二条", "未保存"}) {
        records.push_back(std::make_unique<MemoRecord>());
        records.back()->SetSubject(subject);
        records.back()->SetDate(20240315);
        // The record is already in the list when its number is chosen, so the numbers given to
        // earlier ones can be avoided.
        records.back()->SetNumber(NewMemoNumber(name, Pointers(records)));
        records.back()->SetState(MemoRecord::kNew);
    }
    // Three memos made in one second still get three content files.
    EXPECT_NE(records[0]->GetNumber(), records[1]->GetNumber());
    EXPECT_NE(records[1]->GetNumber(), records[2]->GetNumber());
    ASSERT_TRUE(WriteMemoContent(name, *records[0], "正文一"));
    ASSERT_TRUE(WriteMemoContent(name, *records[1], "正文二"));
    EXPECT_EQ(records[0]->GetState(), MemoRecord::kSaved);
    EXPECT_EQ(records[2]->GetState(), MemoRecord::kNew);
    // A changed record does go into the index and comes back as saved.
    records[1]->SetState(MemoRecord::kChanged);
    ASSERT_TRUE(SaveMemoIndex(name, Pointers(records)));

    // The memo never saved is not in the index.
    const MemoRecordList loaded = LoadMemoIndex(name);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1]->GetSubject(), "第二条");
    EXPECT_EQ(loaded[1]->GetDate(), 20240315);
    EXPECT_EQ(loaded[1]->GetState(), MemoRecord::kSaved);
    EXPECT_EQ(ReadMemoContent(name, *loaded[1]), "正文二");
    EXPECT_EQ(ReadMemoContent(name, *records[2]), "");
    const auto index = plat::ReadFileContents((MemoFolderPath(name) + "600000.idx").str());
    ASSERT_TRUE(index);
    ASSERT_EQ(index->size(), 2u * 335u);
    // Records are 335 bytes long, so adding 335 reaches the second one's state byte. It is 0 on
    // disk although the record was marked changed.
    EXPECT_EQ((*index)[MemoRecord::kStateOffset + 335], 0);
    EXPECT_EQ(ListMemoStocks(), std::vector<CString>{"600000"});

    // No memos left: the stock's folder goes.
    ASSERT_TRUE(SaveMemoIndex(name, {}));
    EXPECT_FALSE(plat::PathExists(MemoFolderPath(name).str()));
    EXPECT_TRUE(ListMemoStocks().empty());
}

TEST(MemoFileTest, ASubjectIsTheFirstLineCutToWholeCharacters) {
    struct Case {
        std::string text;
        std::string subject;
    };
    // A subject holds at most 64 bytes. The letters fill 63, so the first Chinese character would
    // begin on the last byte allowed.
    const std::string long64 = std::string(63, 'a') + "中文";
    const Case cases[] = {
        {"标题\r\n正文", "标题"},
        {"无换行", "无换行"},
        {"", ""},
        // 63 bytes and half a character would split it: the character goes.
        {long64, std::string(63, 'a')},
        {std::string(70, 'b'), std::string(64, 'b')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MemoSubjectFromText(c.text.c_str()).str(), c.subject);
    }
}

}  // namespace
