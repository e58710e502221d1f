#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "grid/BlockReportData.h"

namespace blockreportdata_test {

// A code by its market and text.
struct Code {
    WORD market;
    const char* text;
};

StockCode MakeCode(const Code& code) {
    StockCode made;
    made.marketType = code.market;
    made.SetCode(code.text);
    return made;
}

// The answer's records filled as the report fills them: each with its
// place in the answer, so a code answered twice keeps its last place.
void Answer(BlockReportData& data, const std::vector<Code>& codes) {
    data.StartNowData();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        NowQuoteRecord* record = data.NowRecordFor(MakeCode(codes[i]));
        ASSERT_NE(record, nullptr);
        record->code = MakeCode(codes[i]);
        record->last = static_cast<std::int32_t>(i);
    }
    data.EndNowData();
}

// The now data as the block report job reads it: code text to the
// record's place, with each code's own record.
std::map<std::string, std::int32_t> Contents(const BlockReportData& data) {
    std::map<std::string, std::int32_t> contents;
    std::map<const CStockInfo*, std::string> owners;
    for (const auto& [key, stock] : data.NowData()) {
        const auto* record = dynamic_cast<const NowQuoteRecord*>(stock);
        EXPECT_NE(record, nullptr);
        if (record == nullptr) continue;
        EXPECT_TRUE(owners.emplace(stock, key).second) << key << " shares its record with " << owners[stock];
        EXPECT_EQ(record->code.CodeView(), key);
        contents[key] = record->last;
    }
    return contents;
}

// Answers one after another on the same data keep it as it is after each
// answer made from cleared data, whether the codes repeat the last
// answer's, in part or not at all.
TEST(BlockReportDataTest, AnAnswerRefillsTheNowDataAsFromCleared) {
    const Code a{1, "600000"}, b{1, "600036"}, c{2, "000001"}, d{2, "000002"}, c1{1, "000001"};
    const std::vector<std::vector<std::vector<Code>>> cases = {
        {{a, b, c}, {a, b, c}, {a, b, c}},
        {{a, b, c}, {a, b}},
        {{a, b}, {a, b, c}},
        {{a, b, c}, {a, d, c}},
        {{a, b, c}, {c, b, a}},
        {{a, b}, {a, a, b}},
        {{a, a, b}, {a, a, b}},
        {{a, b, a}, {a, b}},
        {{a, b, c}, {a, b, c, a}},
        // Another market's code of the same text is the same entry.
        {{c, a}, {c1, a}},
        {{a, b}, {}, {a, b}},
        {{a, b, c}, {a, b}, {a, b, c, d}, {d}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        BlockReportData data;
        for (const std::vector<Code>& answer : cases[i]) {
            Answer(data, answer);
            BlockReportData cleared;
            Answer(cleared, answer);
            EXPECT_EQ(Contents(data), Contents(cleared));
        }
        data.ClearNowData();
        EXPECT_TRUE(data.NowData().empty());
    }
}

}  // namespace blockreportdata_test
