#include <gtest/gtest.h>

#include <cstring>

#include "comm/StockCode.h"
#include "views/DetailTableKindApi.h"
#include "views/StockInfoLinkApi.h"

namespace hotkeyactionstest {
namespace {

StockCode Code(WORD market, const char* code) {
    StockCode stock{};
    stock.marketType = market;
    std::memcpy(stock.code, code, std::strlen(code));
    return stock;
}

// F1 and F2 choose the detail table by page and stock: K-line pages have
// the bar details, an index its minute lists; another key only corrects
// a kind that does not suit the stock; page 144 has no table.
TEST(HotKeyActionsTest, DetailTableKindsFollowThePageAndWhetherTheStockIsAnIndex) {
    constexpr WORD kIndex = 0x1100;
    constexpr WORD kShare = 0x1101;
    constexpr int kOther = 0;
    const struct {
        std::uint32_t type;
        WORD market;
        int key;
        std::uint32_t kind;
        int answer;
    } cases[] = {
        {96, kShare, kDetailKeyTicks, 97, 1},    {96, kShare, kDetailKeyPrices, 98, 1},
        {96, kIndex, kDetailKeyTicks, 102, 1},   {96, kIndex, kDetailKeyPrices, 103, 1},
        {105, kShare, kDetailKeyTicks, 101, 1},  {36, kIndex, kDetailKeyTicks, 101, 1},
        {36, kIndex, kDetailKeyPrices, 103, 1},  {144, kShare, kDetailKeyTicks, 144, 0},
        {99, kIndex, kOther, 102, 1},            {99, kShare, kOther, 99, 1},
        {98, kIndex, kOther, 103, 1},            {103, kShare, kOther, 98, 1},
        {100, kShare, kOther, 97, 1},            {130, kShare, kOther, 97, 1},
    };
    for (const auto& c : cases) {
        PageInfo record;
        record.pageWord = c.type;
        record.stockCode = Code(c.market, "000001");
        EXPECT_EQ(SelectDetailTableKind(&record, c.key), c.answer) << c.type << " " << c.key;
        EXPECT_EQ(record.pageWord, c.kind) << c.type << " " << c.key << " " << c.market;
    }
    EXPECT_EQ(SelectDetailTableKind(nullptr, kDetailKeyTicks), 0);
}

// A futures contract's information link is made for its prefix, as its
// exchange names contracts; shares and codes without a prefix keep the
// code. Only the first "%s" is replaced, an address's '%' stays.
TEST(HotKeyActionsTest, InformationLinksTakeTheContractPrefixAndOnlyTheFirstPlaceholder) {
    const struct {
        WORD market;
        const char* code;
        const char* key;
    } cases[] = {
        {0x1101, "600000", "600000"}, {0x4101, "a0905", "a"},   {0x4101, "10905", "10905"},
        {0x4201, "cu0905", "cu"},     {0x4201, "090512", "090512"}, {0x4401, "SR905", "SR905"},
        {0x4402, "SR905", "SR"},      {0x4600, "IFL12", "IFL"}, {0x4610, "TF1203", "TF"},
        {0x4620, "1203", "1203"},     {0x4301, "a", "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StockInfoLinkKey(Code(c.market, c.code)), CString(c.key)) << c.market << " " << c.code;
    }
    EXPECT_EQ(FillStockInfoLink("http://f10/%s/a%20b?%s", "cu"), CString("http://f10/cu/a%20b?%s"));
    EXPECT_EQ(FillStockInfoLink("http://f10/%n", "cu"), CString("http://f10/%n"));
}

}  // namespace
}  // namespace hotkeyactionstest
