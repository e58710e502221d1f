/*
 * Checks small records: how they cut text that is too long, what Clear and a copy from null leave
 * behind, and how a page record comes back from its archive. The tests fill a record, read it back
 * through its own methods or fields and share no state. The limit of a name counts bytes and not
 * characters, which matters for Chinese text.
 */
#include <gtest/gtest.h>

#include "foundation/ColorItem.h"
#include "formula/CompManRequest.h"
#include "formula/DragDataRecord.h"
#include "formula/NameRecord.h"
#include "formula/ViewParamBlock.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CMemFile.h"

namespace {

StockCode MakeStockCode(WORD market, const char* code) {
    StockCode stock;
    stock.marketType = market;
    stock.SetCode(code);
    return stock;
}

TEST(FormulaRecordTest, DragRecordNamesItsStock) {
    DragDataRecord record;
    EXPECT_EQ(record.type, -1);
    EXPECT_TRUE(record.IsEmpty());
    StockCode stock = MakeStockCode(0x1101, "600000");
    record.SetStockCode(&stock);
    EXPECT_FALSE(record.IsEmpty());
    EXPECT_FALSE(record.HasName());
    EXPECT_EQ(record.Name().str(), "600000");
    // A name replaces the stock, whose market type goes back to 0; of the 300 characters 255
    // remain.
    record.SetName(std::string(300, 'x'));
    EXPECT_EQ(record.Name().GetLength(), 255);
    EXPECT_EQ(record.stockCode.marketType, 0);

    DragDataRecord copy;
    copy.type = 7;
    // CopyFrom leaves type alone, so the 7 stays; a null source empties the record.
    copy.CopyFrom(&record);
    EXPECT_EQ(copy.type, 7);
    EXPECT_EQ(copy.Name(), record.Name());
    copy.CopyFrom(nullptr);
    EXPECT_TRUE(copy.IsEmpty());
}

TEST(FormulaRecordTest, PageTextIsCutAtItsField) {
    ViewParamBlock block;
    block.SetText("ABC");
    block.Clear();
    EXPECT_EQ(block.GetText().str(), "");
    block.SetText(std::string(40, 'T'));
    EXPECT_EQ(block.GetText().str(), std::string(32, 'T'));
}

// The name field holds 8 bytes: a longer name loses whole characters only.
TEST(FormulaRecordTest, NameRecordKeepsItsFieldsAndCutsItsName) {
    const NameRecord record(-3, 7, "上证指数", 0x1101, 0xFFFFFFFEu);
    // Packed fields are read as values, never bound to references.
    EXPECT_EQ(+record.first, -3);
    EXPECT_EQ(+record.second, 7);
    EXPECT_EQ(record.GetName(), "上证指数");
    EXPECT_EQ(+record.word, 0x1101);
    EXPECT_EQ(+record.value, 0xFFFFFFFEu);
    // These Chinese characters take two bytes, so six need 12 and the first four fill the field.
    // With a leading A only three fit, 1 + 3 * 2 = 7, and the eighth byte holds no half character.
    EXPECT_EQ(NameRecord(0, 0, "深证成份指数", 0, 0).GetName(), "深证成份");
    EXPECT_EQ(NameRecord(0, 0, "A深证成份", 0, 0).GetName(), "A深证成");
}

TEST(FormulaRecordTest, PageRecordArchiveKeepsWordsOfOldFiles) {
    ViewParamBlock block;
    block.pageWord = 0x10005;
    block.stockCode = MakeStockCode(0x1101, "600000");
    block.SetText("页面");
    block.words[11] = 9;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        block.Serialize(ar, 1);
        // The archive buffers its output, so it is closed before the file's length is read.
        ar.Close();
    }
    EXPECT_EQ(file.GetLength(), 4u + 4 + 2 + 7 + 32 + 24);
    // Both versions read the same bytes. Version 0 does not load words[11], so the 3 set
    // beforehand has to remain, while version 1 brings the stored 9.
    for (int version : {1, 0}) {
        file.SeekToBegin();
        ViewParamBlock loaded;
        loaded.words[11] = 3;
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar, version);
        EXPECT_EQ(loaded.pageWord, 0x10005u);
        EXPECT_EQ(loaded.CodeText().str(), "600000");
        EXPECT_EQ(loaded.GetText().str(), "页面");
        EXPECT_EQ(loaded.words[11], version > 0 ? 9 : 3);
    }
}

TEST(FormulaRecordTest, SmallRecordsStartCleared) {
    CompManRequest request(0x0801);
    int target = 0;
    request.second = &target;
    request.Clear();
    EXPECT_EQ(request.type, 0u);
    EXPECT_EQ(request.second, nullptr);

    ColorItem item;
    EXPECT_EQ(item.GetInverseColor(), 0u);
    item.Assign(nullptr);
    EXPECT_EQ(item.colour, 0xFFFF00u);
    // The inverse is the complement within 24 bits: 0xFFFFFF - 0xFFFF00 = 0x0000FF.
    EXPECT_EQ(item.GetInverseColor(), 0x0000FFu);
    EXPECT_EQ(item.penStyle, 1);
}

}  // namespace
