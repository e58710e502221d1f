/*
 * Checks that a file held in memory follows the same rules for reading, seeking and growing as one
 * on disk.
 */
#include <gtest/gtest.h>

#include "platform/sys/CMemFile.h"

TEST(CMemFileTest, ReadsWritesAndSeeksLikeAFile) {
    const BYTE start[] = {1, 2, 3};
    CMemFile file(start, sizeof start);
    file.SeekToEnd();
    file.Write("\x04\x05", 2);
    EXPECT_EQ(file.GetLength(), 5u);
    // 5 - 4 leaves position 1, so the read returns the bytes 2 to 5.
    file.Seek(-4, CFile::current);
    BYTE buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 4u);
    EXPECT_EQ(buffer[0], 2);
    EXPECT_EQ(buffer[3], 5);

    file.SetLength(2);
    EXPECT_EQ(file.GetPosition(), 2u);
    EXPECT_EQ(file.Read(buffer, 1), 0u);
    try {
        file.Seek(-3, CFile::current);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
}
