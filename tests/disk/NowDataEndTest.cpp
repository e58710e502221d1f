/*
 * Checks the length GetNowDataEnd gives for each market type, and that an unknown type or a null
 * code gives 0.
 */
#include <gtest/gtest.h>

#include "disk/files/NowDataEnd.h"
#include "tests/disk/DiskFixtures.h"

namespace disktest {
namespace now_data_end_test {

TEST(NowDataEndTest, BodyLengthFollowsTheMarket) {
    struct Case {
        WORD type;
        int length;
    };
    for (const Case& c :
         {Case{0x1100, 80}, Case{0x110E, 80}, Case{0x1101, 112}, Case{0x1000, 112}, Case{0x2001, 108}, Case{0x4003, 96},
          Case{0x5000, 96}, Case{0x8000, 24}, Case{0x8FFF, 24}, Case{0x9000, 0}, Case{0x3000, 0}, Case{0x0000, 0}}) {
        const StockCode code = Code(c.type, "1");
        EXPECT_EQ(GetNowDataEnd(&code), c.length) << std::hex << c.type;
        // The second argument is a start added to the length: 0x1100 gives 32 + 80 = 112. A type
        // without a length stays 0, not 32.
        EXPECT_EQ(GetNowDataEnd(&code, 32), c.length == 0 ? 0 : 32 + c.length) << std::hex << c.type;
    }
    EXPECT_EQ(GetNowDataEnd(nullptr, 32), 0);
}

}  // namespace now_data_end_test
}  // namespace disktest
