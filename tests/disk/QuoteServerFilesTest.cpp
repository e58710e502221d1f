/*
 * Runs the handling of a downloaded set of quote server files on dummy files in a work folder:
 * collecting the set, building its tick file, copying it to the today folder and cleaning a file
 * name taken from a fixed-size field. The order matters: collecting yields the names, the tick
 * path and the real file's size, which the tick and copy steps then take as input. File contents
 * are filler, so the sizes decide whether a set is complete.
 */
#include <gtest/gtest.h>

#include <string>

#include "disk/files/QuoteServerFiles.h"
#include "tests/disk/DiskFixtures.h"

namespace quoteserverfiles_test {

const CString kServerFolder = "C:\\JolenStar\\work\\";
const CString kTodayFolder = "C:\\JolenStar\\today\\";

// Writes the market's file of the kind word with the size.
void WriteServerFile(const char* word, std::size_t size) {
    const CString path = kServerFolder + "国内股票-上证证券-" + word + ".1100";
    ASSERT_TRUE(plat::ReplaceFileContents(path.str(), std::string(size, 's')));
}

void WriteCompleteSet() {
    // The tick file is left out on purpose, because PrepareTickFile has to create it.
    for (const auto& [word, size] : std::initializer_list<std::pair<const char*, std::size_t>>{
             {"real", 224}, {"trend", 5}, {"stockinfo", 712}, {"bourseinfo", 3}, {"initinfo", 64}, {"other", 24}}) {
        WriteServerFile(word, size);
    }
}

class QuoteServerFilesTest : public disktest::DiskTest {
protected:
    void SetUp() override {
        DiskTest::SetUp();
        ASSERT_TRUE(plat::CreateFolders(kServerFolder.str()));
        ASSERT_TRUE(plat::CreateFolders(kTodayFolder.str()));
    }
};

TEST_F(QuoteServerFilesTest, ACompleteSetGetsItsTickFileAndIsMovedToTheTodayFolder) {
    WriteCompleteSet();
    const QuoteServerFileSet set = CollectQuoteServerFiles(kServerFolder, 0x1100);
    ASSERT_EQ(set.names.size(), 9u);
    EXPECT_EQ(set.names[1], "国内股票-上证证券-tick.1100");
    EXPECT_TRUE(set.complete);
    EXPECT_EQ(set.realSize, 224u);

    ASSERT_TRUE(PrepareTickFile(set.realSize, set.tickPath));
    const std::string tick = disktest::ReadProgramFile(set.tickPath);
    // 28016 is twice 14008, so the eight bytes read at 14008 open the second half. Their length is
    // passed explicitly because the text starts with zero bytes.
    ASSERT_EQ(tick.size(), 28016u);
    EXPECT_EQ(tick.substr(14008, 8), std::string("\0\0\0\0\xff\xff\xff\xff", 8));
    EXPECT_FALSE(PrepareTickFile(100, set.tickPath));

    bool all = false;
    // Six files written above plus the tick file make 7 copies. Two of the nine names have no
    // file, and the copy still counts as whole.
    EXPECT_EQ(CopyQuoteServerFiles(kServerFolder, kTodayFolder, set.names, &all), 7);
    EXPECT_TRUE(all);
    EXPECT_EQ(disktest::ReadProgramFile(kTodayFolder + set.names[1]), tick);
    EXPECT_FALSE(plat::PathExists((kServerFolder + set.names[0]).str())) << "sources go once all are copied";
}

TEST_F(QuoteServerFilesTest, BrokenSetsAndFailedCopiesKeepTheSources) {
    WriteCompleteSet();
    WriteServerFile("stockinfo", 700);
    EXPECT_FALSE(CollectQuoteServerFiles(kServerFolder, 0x1100).complete) << "stockinfo holds no whole records";
    ASSERT_TRUE(plat::DeleteTree((kServerFolder + "国内股票-上证证券-other.1100").str()));
    const QuoteServerFileSet missing = CollectQuoteServerFiles(kServerFolder, 0x1100);
    EXPECT_FALSE(missing.present);

    // The today folder is gone: nothing can be copied, nothing is deleted.
    ASSERT_TRUE(plat::DeleteTree(kTodayFolder.str()));
    // Starts as true so that the check below proves the call cleared it.
    bool all = true;
    EXPECT_EQ(CopyQuoteServerFiles(kServerFolder, kTodayFolder, missing.names, &all), 0);
    EXPECT_FALSE(all);
    EXPECT_TRUE(plat::PathExists((kServerFolder + missing.names[0]).str()));
}

TEST_F(QuoteServerFilesTest, ServerFileNamesMustBeBareAndEnded) {
    // Pads a name to the 256-byte field; a longer name would make the unsigned subtraction wrap.
    const auto field = [](std::string name) { return name.append(256 - name.size(), '\0'); };
    EXPECT_EQ(ServerFileNameOf(field("a-real.1100")), "a-real.1100");
    for (const char* bad : {"..\\x", "a/b", "c:x", "a\\b", ""}) EXPECT_EQ(ServerFileNameOf(field(bad)), "") << bad;
    EXPECT_EQ(ServerFileNameOf(std::string(256, 'n')), "") << "no terminator inside the field";
    EXPECT_EQ(ServerFileNameOf("short"), "") << "a field cut short";
}

}  // namespace quoteserverfiles_test
