/*
 * Checks the packets built from lists of stock codes, the requests kept for a list of records, and
 * the search for a record by its code. ListedCodes takes a packet apart, checks its fixed fields
 * and returns its codes, so the tests compare code lists instead of raw bytes. The server switch
 * and the kind flags live outside the fixture and decide what the market list contains, so the
 * fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/ServerKinds.h"
#include "frame/CodeListRequestApi.h"
#include "frame/CodeListRequests.h"
#include "frame/CommRequestApi.h"
#include "platform/base/ByteReader.h"
#include "tests/shell/TickerFixture.h"

namespace frametest {
namespace {

using shelltest::TickerCode;

// The codes a code-list request names, after checking its layout.
StockCodeList ListedCodes(const std::string& request, WORD type, BYTE sequence, int kind) {
    plat::ByteReader in(request);
    EXPECT_EQ(in.U16(), type);
    EXPECT_EQ(in.U8(), sequence);
    // The kind sits above the two low bits of this byte, so kind 5 arrives as 20.
    EXPECT_EQ(in.U8(), kind << 2);
    in.Skip(12);
    const WORD count = in.U16();
    // There are 20 bytes before the codes, 8 for each code and 8 zero bytes at the end: an empty
    // list takes 28 bytes, two codes take 44.
    EXPECT_EQ(request.size(), 28u + 8u * count);
    EXPECT_EQ(request.substr(request.size() - 8), std::string(8, '\0'));
    StockCodeList codes(count);
    if (count > 0) std::memcpy(codes.data(), request.data() + 20, 8u * count);
    return codes;
}

class CodeListRequestTest : public ::testing::Test {
protected:
    void TearDown() override {
        // A test may stop early at any setting, so the reset belongs here and not at the end of
        // the test that changed it.
        SetMultiServerSwitch(1);
        SetServerKindFlags(-1, 0);
    }
};

TEST_F(CodeListRequestTest, TheListNamesEachCodeOnceInOrderWhateverItsCase) {
    const StockCodeList codes{TickerCode(0x1101, "600000"), TickerCode(0x4501, "ab01"), TickerCode(0x1101, "600000"),
                              TickerCode(0x4501, "AB01"), TickerCode(0x1201, "600000")};
    // Sequence 0x1FF is expected as 0xFF because the field holds one byte. codes[2] repeats
    // codes[0], and codes[3] differs from codes[1] by case alone, so both drop out. codes[4] has
    // the same digits as codes[0] under another market type and stays.
    EXPECT_EQ(ListedCodes(BuildCodeListRequest(codes, 0x1FF, 5), kPacketCodeList, 0xFF, 5),
              (StockCodeList{codes[0], codes[1], codes[4]}));
    const std::string empty = BuildCodeListRequest({}, 3, 1);
    EXPECT_EQ(empty.size(), 28u);
    EXPECT_TRUE(ListedCodes(empty, kPacketCodeList, 3, 1).empty());
    EXPECT_TRUE(ListedCodes(BuildCodeListRequest0209({}, 3, 1), kPacketMarketCodeList, 3, 1).empty());

    // A list too long for a request's 16-bit length keeps what fits.
    StockCodeList many(kMaxListedCodes + 5);
    // The codes count up from 100000 and so are all different. Dropping duplicates can't shorten
    // this list; only the limit can.
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = TickerCode(0x1101, std::to_string(100000 + i).c_str());
    const std::string longest = BuildCodeListRequest(many, 0, 1);
    // 0x7FFF is the largest signed 16-bit value. With 28 + 8 * count bytes, at most 4092 codes fit
    // below it (32764 bytes).
    EXPECT_LE(longest.size(), 0x7FFFu);
    EXPECT_EQ(ListedCodes(longest, kPacketCodeList, 0, 1).size(), static_cast<std::size_t>(kMaxListedCodes));
}

TEST_F(CodeListRequestTest, TheKeptListsFollowTheRecordsTheyWereAskedFor) {
    std::vector<CStockInfo> records(3);
    records[0].code = TickerCode(0x1101, "600000");
    records[1].code = TickerCode(0x1201, "000001");
    records[2].code = TickerCode(0x1101, "600001");
    const auto listed = [](const StockRecordList& list) {
        return ListedCodes(CodeListRequestsOf(list)->CodeList(7, 1), kPacketCodeList, 7, 1);
    };
    const StockRecordList both{&records[0], nullptr, &records[1]};
    EXPECT_EQ(listed(both), (StockCodeList{records[0].code, records[1].code}));
    // Null entries don't count, so a list with a gap must lead to the very same kept requests as
    // the list without it.
    EXPECT_EQ(CodeListRequestsOf(both), CodeListRequestsOf(StockRecordList{&records[0], &records[1]}))
        << "the same codes share their requests";
    // A list that differs in a code, in length or only past the kept one.
    EXPECT_EQ(listed({&records[0], &records[2]}), (StockCodeList{records[0].code, records[2].code}));
    EXPECT_EQ(listed({&records[0]}), StockCodeList{records[0].code});
    EXPECT_EQ(listed({&records[0], &records[1]}), (StockCodeList{records[0].code, records[1].code}));
    // The record keeps its address while its code changes, so comparing record pointers alone
    // would return the stale list.
    records[1].code = TickerCode(0x1201, "000002");
    EXPECT_EQ(listed({&records[0], &records[1]}), (StockCodeList{records[0].code, records[1].code}))
        << "a record whose code changed";
    EXPECT_TRUE(listed({}).empty());
}

TEST_F(CodeListRequestTest, TheMarketListTakesTheSeparateMarketsThatTheKindServes) {
    const StockCode futures = TickerCode(0x4501, "IF01");
    const StockCode futures2 = TickerCode(0x4401, "CU01");
    const StockCode otherFutures = TickerCode(0x4502, "IF02");
    const StockCode foreign = TickerCode(0x5900, "HSI");
    const StockCode share = TickerCode(0x1101, "600000");
    // The share and the 0x4502 code are in none of the expected lists, not even where every kind
    // is accepted. The second IF01 must drop out as a duplicate.
    const StockCodeList codes{share, futures, otherFutures, futures2, foreign, futures};
    const struct {
        const char* what;
        int kind;
        int multiServer;
        LONG kindFlags;  // of the kind, 0: none
        StockCodeList listed;
    } cases[] = {
        {"the kind of their markets", kServerKindFutures, 1, 0, {futures, futures2}},
        {"another kind", kServerKindForeign, 1, 0, {foreign}},
        {"a kind with its option flag", kServerKindQuotes, 1, 0x1, {futures, futures2, foreign}},
        {"one server for all", kServerKindQuotes, 0, 0, {futures, futures2, foreign}},
        {"no kind", 0, 1, 0, {futures, futures2, foreign}},
    };
    for (const auto& c : cases) {
        SetMultiServerSwitch(c.multiServer);
        // Flags set by the previous case would widen the list of the next one, so they are cleared
        // before the case sets its own.
        SetServerKindFlags(-1, 0);
        if (c.kindFlags != 0) SetServerKindFlags(c.kind, c.kindFlags);
        EXPECT_EQ(ListedCodes(BuildCodeListRequest0209(codes, 7, c.kind), kPacketMarketCodeList, 7, c.kind),
                  c.listed)
            << c.what;
    }
}

TEST_F(CodeListRequestTest, ARecordIsFoundInAListByItsCode) {
    CStockInfo share;
    share.code = TickerCode(0x1101, "ab0001");
    CStockInfo same;
    same.code = TickerCode(0x1101, "AB0001");
    CStockInfo other;
    other.code = TickerCode(0x1201, "AB0001");
    // The match ignores case but needs the same market type: the 0x1201 record has equal letters
    // and still doesn't count.
    EXPECT_TRUE(ContainsStockCode(&share, {&other, nullptr, &same}));
    EXPECT_FALSE(ContainsStockCode(&share, {&other, nullptr}));
    EXPECT_FALSE(ContainsStockCode(nullptr, {&same}));
    EXPECT_EQ(CodesOfRecords({&share, nullptr, &other}), (StockCodeList{share.code, other.code}));
}

}  // namespace
}  // namespace frametest
