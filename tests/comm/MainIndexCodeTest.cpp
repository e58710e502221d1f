/*
 * Checks that MapIndexCode rewrites the codes of two main indexes, 1A0001 to 000001 and 2A01 to
 * 399001, and otherwise hands the source through with result 0.
 */
#include <gtest/gtest.h>

#include "comm/MainIndexCodeApi.h"
#include "comm/StockCode.h"

namespace {

struct IndexCodeCase {
    WORD type;
    const char* code;
    const char* mapped;
    int result;
};

TEST(MapIndexCodeTest, TranslatesTheTwoMainIndexesOfTheStockMarketsOnly) {
    // The code decides the target, so 1A0001 under 0x120E still maps to 000001. Letter case is
    // ignored, but 2A0102 is no match for 2A01.
    const IndexCodeCase cases[] = {
        {0x1100, "1a0001", "000001", 1}, {0x1200, "2A01", "399001", 1},  {0x120E, "1A0001", "000001", 1},
        {0x1101, "1A0001", "1A0001", 0}, {0x1200, "2A0102", "2A0102", 0}, {0x1000, "1A0001", "1A0001", 0},
        {0x2100, "2A01", "2A01", 0},
    };
    for (const IndexCodeCase& c : cases) {
        StockCode source;
        source.marketType = c.type;
        source.SetCode(c.code);
        StockCode destination;
        // A filled destination shows that an unmapped code is copied too.
        destination.SetCode("XXXXXX");
        EXPECT_EQ(MapIndexCode(&source, &destination), c.result) << c.code << " " << c.type;
        EXPECT_EQ(destination.GetCode(), CString(c.mapped)) << c.code << " " << c.type;
        EXPECT_EQ(destination.marketType, c.type);
    }
    StockCode code;
    EXPECT_EQ(MapIndexCode(nullptr, &code), 0);
    EXPECT_EQ(MapIndexCode(&code, nullptr), 0);
}

}  // namespace
