/*
 * Checks line reading and writing in text and binary mode. Text mode writes each newline as CR LF
 * and joins the two again on reading, while binary mode leaves the bytes alone. The positions
 * reported must be those of the lines handed out, whatever was read ahead.
 */
#include <gtest/gtest.h>

#include "platform/sys/CStdioFile.h"
#include "tests/platform/sys/HostFileFixture.h"

using hostfixture::ReadHost;
using hostfixture::WriteHost;

TEST(CStdioFileTest, TextModeWritesCrLfAndReadsLines) {
    {
        CStdioFile file("C:\\JolenStar\\error.dat", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        file.WriteString("第一行\n");
        file.WriteString("two\n");
        file.WriteString("no end");
    }
    EXPECT_EQ(ReadHost("error.dat"), "\xB5\xDA\xD2\xBB\xD0\xD0\r\ntwo\r\nno end");

    CStdioFile file("C:\\JolenStar\\error.dat", CFile::modeRead);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "第一行");
    // Three GBK characters make 6 bytes, and CR LF makes 8.
    EXPECT_EQ(file.GetPosition(), 8u);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "two");
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "no end");
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());

    file.Seek(8, CFile::begin);
    // Room for three characters and the zero: two fills it, and the newline comes with the next
    // call.
    char buffer[4];
    EXPECT_STREQ(file.ReadString(buffer, sizeof buffer), "two");
    EXPECT_STREQ(file.ReadString(buffer, sizeof buffer), "\n");
    char big[32];
    EXPECT_STREQ(file.ReadString(big, sizeof big), "no end");
    EXPECT_EQ(file.ReadString(big, sizeof big), nullptr);
}

TEST(CStdioFileTest, CrLfSplitAcrossTheReadAheadStillJoins) {
    // CR is byte 4096 and LF byte 4097, so a read-ahead of 4096 bytes parts them.
    std::string text = std::string(4095, 'x') + "\r\n" + "y\r\r\n";
    WriteHost("long.txt", text);
    CStdioFile file("C:\\JolenStar\\long.txt", CFile::modeRead);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line.GetLength(), 4095);
    EXPECT_EQ(file.GetPosition(), 4097u);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "y\r");
}

TEST(CStdioFileTest, BinaryModeKeepsBytesAndWritesAfterReadsLandInPlace) {
    WriteHost("tips.txt", "a\r\nb\r\n");
    CStdioFile file("C:\\JolenStar\\tips.txt", CFile::modeReadWrite | CFile::typeBinary);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "a\r");
    // The position is 3 after the first line, so B replaces b.
    file.Write("B", 1);
    file.SeekToBegin();
    char all[8] = {};
    EXPECT_EQ(file.Read(all, sizeof all), 6u);
    EXPECT_STREQ(all, "a\r\nB\r\n");
}
