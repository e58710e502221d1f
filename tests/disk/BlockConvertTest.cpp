/*
 * Turns a pair of block definitions (ini) and member records (dat) into one .blk file per block
 * and checks the files, the copied block.def and the messages that reach the main window. Most
 * tests write the pair to the setting folder and call the conversion directly. The later ones feed
 * the files in as received packets, where the conversion starts by itself and the test has to
 * serve messages before it looks at the result.
 */
#include <vector>

#include "comm/BlockStockFile.h"
#include "disk/install/BlockConvert.h"
#include "foundation/AppPath.h"
#include "foundation/BlockFolder.h"
#include "foundation/IniFile.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "tests/disk/ReceivedDataFixture.h"

namespace disktest {
namespace block_convert_test {

const StockCode kMarket = Code(0x1100, "");

// n member records, code 600000 + i of record i.
std::string Members(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        // A record is 12 bytes: the 8-byte code and four filler bytes, which must not turn up in a
        // block file.
        bytes += Bytes(Code(0x1101, std::to_string(600000 + i).c_str())) + std::string(4, 'x');
    }
    return bytes;
}

// Builds the block file expected for records first to first + count - 1: the magic number, then
// the bare codes. Codes(0, 0) is therefore four bytes long, not empty.
std::string Codes(int first, int count) {
    std::string bytes = Bytes(kBlockFileMagic);
    for (int i = first; i < first + count; ++i) bytes += Bytes(Code(0x1101, std::to_string(600000 + i).c_str()));
    return bytes;
}

// The main window: records the download messages it gets.
class MainWindow : public CWnd {
public:
    std::vector<std::pair<UINT, WPARAM>> got;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == g_msgDownloadKx || message == g_msgDownloadData) got.emplace_back(message, wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class BlockConvertTest : public ReceivedDataTest {
protected:
    void SetUp() override {
        ReceivedDataTest::SetUp();
        ASSERT_TRUE(main_.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 100, 100, HWND(), HMENU()));
        // Tests that go through Install pass no window handle, unlike Convert, so the application
        // object has to name the main window beforehand.
        app_.m_pMainWnd = &main_;
    }
    void TearDown() override {
        // The pointer is cleared first, so that the application never names a destroyed window.
        app_.m_pMainWnd = nullptr;
        main_.DestroyWindow();
        ReceivedDataTest::TearDown();
    }
    static CString Setting(const char* name) { return GetAppPath(kPathSetting) + name; }
    static void WriteBlocks(const char* ini, const std::string& members) {
        ASSERT_TRUE(plat::ReplaceFileContents(Setting("sysblock.ini").str(), ini));
        ASSERT_TRUE(plat::ReplaceFileContents(Setting("sysblock.dat").str(), members));
    }
    BOOL Convert() {
        return ConvertSystemBlocks(Setting("sysblock.ini"), Setting("sysblock.dat"), GetBlockFolder(), main_.m_hWnd,
                                   g_msgDownloadKx);
    }
    static std::string Block(const char* name) { return ReadProgramFile(GetBlockFolder() + name + ".blk"); }
    // Serves messages until the main window got count download messages.
    void WaitForMessages(std::size_t count) {
        // Gives up after 2000 rounds without failing, so the caller has to check the count itself.
        for (int i = 0; i < 2000 && main_.got.size() < count; ++i) {
            MSG msg;
            while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) DispatchMessage(&msg);
            if (main_.got.size() < count) Sleep(5);
        }
    }

    CWinApp app_;
    MainWindow main_;
};

TEST_F(BlockConvertTest, EachBlockBecomesAFileOfItsMembers) {
    // The pairs are first record and count, counted from 0. With 15 records, 12,5 is cut to
    // records 12 to 14. A pair without a count, such as 5, gives a file without even the magic
    // number.
    WriteBlocks("[行业]\r\n银行=10,3\r\n\"龙头\"股=0,2\r\n空=5\r\n[地区]\r\n上海=1,1\r\n越界=12,5\r\n",
                Members(15));
    EXPECT_TRUE(Convert());
    EXPECT_EQ(Block("银行"), Codes(10, 3));
    EXPECT_EQ(Block("银行").size(), 4u + 24u);
    EXPECT_EQ(Block("'龙头'股"), Codes(0, 2));
    // A file that does not exist reads as <missing>, so the empty text shows that the file was
    // made.
    EXPECT_EQ(Block("空"), "");
    EXPECT_EQ(Block("上海"), Codes(1, 1));
    EXPECT_EQ(Block("越界"), Codes(12, 3));
    const CString definitions = GetBlockFolderFile("block.def");
    std::vector<CString> keys;
    IniReadSectionKeys("行业", keys, definitions);
    // Double quotes in a name become single ones. The renamed key stands last, although its block
    // came second in the source.
    EXPECT_EQ(keys, (std::vector<CString>{"银行", "空", "'龙头'股"}));
    // No message loop has run here, so the message must have reached the window during the call.
    ASSERT_EQ(main_.got.size(), 1u);
    EXPECT_EQ(main_.got[0], std::make_pair(g_msgDownloadKx, WPARAM{2}));
}

// "first,count" pairs from fuzzing whose sum overflows, beside ones that
// reach before the first record.
TEST_F(BlockConvertTest, PairsOfAnySizeTakeOnlyTheRecordsOfTheFile) {
    // With 5 records, -2,4 covers -2 to 1 and keeps records 0 and 1, while 0 with the largest
    // count keeps all five. The pair -9223372036854775807,9223372036854775807 ends just before
    // record 0 and keeps none. A pair that keeps nothing still gives a file with the magic number.
    WriteBlocks("[c]\r\n大=9223372036854775807,9223372036854775807\r\n负=-9223372036854775808,-9223372036854775808\r\n"
                "远=-9223372036854775807,9223372036854775807\r\n前=-2,4\r\n全=0,9223372036854775807\r\n",
                Members(5));
    EXPECT_TRUE(Convert());
    EXPECT_EQ(Block("大"), Codes(0, 0));
    EXPECT_EQ(Block("负"), Codes(0, 0));
    EXPECT_EQ(Block("远"), Codes(0, 0));
    EXPECT_EQ(Block("前"), Codes(0, 2));
    EXPECT_EQ(Block("全"), Codes(0, 5));
}

TEST_F(BlockConvertTest, BlockNamesStayInsideTheBlockFolder) {
    // Backslashes become hyphens, which makes the first name a plain file name. The name .. has
    // nothing to replace and is refused, yet the conversion as a whole still succeeds.
    WriteBlocks("[c]\r\n..\\..\\x=0,1\r\n..=0,1\r\n", Members(1));
    EXPECT_TRUE(Convert());
    EXPECT_EQ(Block("..-..-x"), Codes(0, 1));
    EXPECT_EQ(ReadProgramFile(GetAppFolder() + "x.blk"), "<missing>");
    EXPECT_TRUE(Logged("Read blocks .. fail..."));
    // A name that could not be converted is not left listed.
    std::vector<CString> keys;
    IniReadSectionKeys("c", keys, GetBlockFolderFile("block.def"));
    EXPECT_EQ(keys, (std::vector<CString>{"..-..-x"}));
}

TEST_F(BlockConvertTest, IncompletePairsAndBrokenMemberFilesConvertNothing) {
    ASSERT_TRUE(plat::ReplaceFileContents(Setting("sysblock.ini").str(), "[c]\r\nb=0,1\r\n"));
    EXPECT_FALSE(Convert());
    EXPECT_EQ(ReadProgramFile(GetBlockFolderFile("block.def")), "<missing>");
    // 1000 bytes are 83 records of 12 bytes and 4 bytes over.
    ASSERT_TRUE(plat::ReplaceFileContents(Setting("sysblock.dat").str(), std::string(1000, 'x')));
    EXPECT_FALSE(Convert());
    // The definitions were copied before the member file was read.
    EXPECT_NE(ReadProgramFile(GetBlockFolderFile("block.def")), "<missing>");
    EXPECT_EQ(Block("b"), "<missing>");
    EXPECT_TRUE(main_.got.empty());
}

Packet ServerFile(const char* name, const std::string& data) {
    // The name stands at offset 224, the length of the data at 416 and the data itself from 420.
    return Packet(0x0505, kMarket).Raw(224, name).At(416, static_cast<std::int32_t>(data.size())).Raw(420, data);
}

TEST_F(BlockConvertTest, TheSecondHalfOfThePairStartsTheConversionOnce) {
    Install(ServerFile("sysblock.dat", Members(3)));
    // Two member files do not make a pair, whichever case the name is written in.
    Install(ServerFile("SYSBLOCK.dat", Members(3)));
    EXPECT_EQ(Block("b"), "<missing>");
    Install(ServerFile("sysblock.ini", "[c]\r\nb=1,2\r\n"));
    WaitForMessages(1);
    ASSERT_EQ(main_.got.size(), 1u);
    EXPECT_EQ(main_.got[0].first, g_msgDownloadKx);
    EXPECT_EQ(Block("b"), Codes(1, 2));
    // A new pair is needed for the next conversion.
    Install(ServerFile("sysblock.dat", Members(3)));
    const std::string again = ServerFile("sysblock.dat", "");
    EXPECT_FALSE(HandleReceivedInfoFile(PacketReader(again.data(), static_cast<int>(again.size()))));
}

TEST_F(BlockConvertTest, ANewClientVersionIsAnnounced) {
    Install(ServerFile("ClientVersion.ini", "[v]\r\n"));
    // This empties the queue once and does not wait, so the announcement must be under way when
    // Install returns.
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    ASSERT_EQ(main_.got.size(), 1u);
    EXPECT_EQ(main_.got[0], std::make_pair(g_msgDownloadData, WPARAM{9}));
}

}  // namespace block_convert_test
}  // namespace disktest
