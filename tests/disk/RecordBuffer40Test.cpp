/*
 * Checks how SetSize resizes a zeroed record block: a positive count returns 1, while 0 on a new
 * buffer and -1 on a filled one return 0 and leave Data null.
 */
#include <gtest/gtest.h>

#include "disk/files/RecordBuffer40.h"

namespace {

TEST(RecordBuffer40Test, SetSizeZeroesTheBarsAndKeepsTheBlockForTheSameCount) {
    RecordBuffer40 buffer;
    EXPECT_EQ(buffer.SetSize(0), 0) << "an empty buffer stays empty";
    EXPECT_EQ(buffer.Data(), nullptr);
    ASSERT_EQ(buffer.SetSize(3), 1);
    buffer.Data()[2].close = 1234;
    const KLineRecord* block = buffer.Data();
    ASSERT_EQ(buffer.SetSize(3), 1);
    EXPECT_EQ(buffer.Data(), block);
    EXPECT_EQ(buffer.Data()[2].close, 0);
    ASSERT_EQ(buffer.SetSize(5), 1);
    EXPECT_EQ(buffer.Count(), 5);
    EXPECT_EQ(buffer.SetSize(-1), 0);
    EXPECT_EQ(buffer.Count(), 0);
    EXPECT_EQ(buffer.Data(), nullptr);
}

}  // namespace
