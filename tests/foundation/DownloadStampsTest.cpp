/*
 * Follows two download records through one configuration file: both are written, but only "a.zip"
 * exists in the folder. Reading the record of the absent "b.zip" yields 0 and removes its section,
 * which is named by the full path of the download.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/AppPath.h"
#include "foundation/DownloadStamps.h"
#include "foundation/IniFile.h"
#include "platform/sys/FileSystem.h"

TEST(DownloadStampsTest, RecordsLiveWhileTheirFileDoes) {
    const CString folder = GetAppPath(kPathDownloadTemp);
    const CString config = folder + "DownLoadCfg.cfg";
    ASSERT_TRUE(plat::ReplaceFileContents((folder + "a.zip").str(), "zip"));
    // The extra element takes the literal's closing zero, which is not part of the record.
    const char record[kDownloadStampSize + 1] = "0123456789abcdef";
    EXPECT_EQ(WriteDownloadStamp(nullptr, folder, "a.zip", "DownLoadCfg.cfg"), 0);
    EXPECT_NE(WriteDownloadStamp(record, folder, "a.zip", "DownLoadCfg.cfg"), 0);
    EXPECT_NE(WriteDownloadStamp(record, folder, "b.zip", "DownLoadCfg.cfg"), 0);

    char read[kDownloadStampSize] = {};
    // The result is twice the record size, not the number of bytes stored in the buffer.
    EXPECT_EQ(ReadDownloadStamp(read, folder, "a.zip", "DownLoadCfg.cfg"), 2 * kDownloadStampSize);
    EXPECT_EQ(std::memcmp(read, record, kDownloadStampSize), 0);
    // "b.zip" is gone: its section goes with it.
    EXPECT_EQ(ReadDownloadStamp(read, folder, "b.zip", "DownLoadCfg.cfg"), 0);
    std::vector<CString> sections;
    IniReadSectionKeys(nullptr, sections, config);
    EXPECT_EQ(sections, std::vector<CString>{folder + "a.zip"});
}
