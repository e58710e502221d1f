#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "comm/BlockQuoteTable.h"
#include "comm/ExRightsData.h"
#include "comm/FinanceData.h"
#include "comm/ServerDataFiles.h"
#include "foundation/AppPath.h"
#include "foundation/BlockFolder.h"
#include "foundation/IniFile.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/net/AnswerCompressionApi.h"
#include "platform/sys/FileApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/disk/AnswerRoadFixture.h"
#include "tests/disk/ReceivedDataFixture.h"
#include "tests/support/ZipArchiveWriter.h"
#include "tests/support/quoteserver/AnswerPackets.h"
#include "tests/support/quoteserver/QuoteServer.h"
#include "tests/support/ui/CommEventRecorder.h"
#include "tests/support/ui/WaitUntil.h"

namespace disktest {
namespace server_answers_test {

const StockCode kMarket = Code(0x1100, "");
const StockCode kFirst = Code(0x1101, "600001");
const StockCode kSecond = Code(0x1201, "000002");

// A file-carrying answer: stamp at 16, path type at 28, name at 224, the
// data's length at 416 and the data from 420.
Packet FileAnswer(WORD type, const std::string& name, const std::string& data, std::int32_t stamp = 0,
                  std::int32_t pathType = 0) {
    // The length field is taken from the data, so the packet fits by construction; a test that
    // needs a wrong length cuts the finished packet.
    return Packet(type, kMarket)
        .At(16, stamp)
        .At(28, pathType)
        .Raw(224, name)
        .At(416, static_cast<std::int32_t>(data.size()))
        .Raw(420, data);
}

// A pop-up that notes each time it loses the activation: the keyboard
// spirit closes then, and the keys typed next go nowhere.
int g_commentaryFocusDeactivations = 0;

LRESULT CountCommentaryFocusDeactivations(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The activation state is in the low word alone; the high word says whether the window is
    // minimised, so comparing the whole wParam could miss a deactivation.
    if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE) ++g_commentaryFocusDeactivations;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND CreateCommentaryFocusWindow() {
    // The static runs the registration once per process, because registering the same class name a
    // second time fails.
    static const bool registered = [] {
        WNDCLASS cls{};
        cls.lpfnWndProc = &CountCommentaryFocusDeactivations;
        cls.lpszClassName = "DiskTestCommentaryFocus";
        return RegisterClass(&cls) != 0;
    }();
    EXPECT_TRUE(registered);
    // The count is cleared before the window exists, so it covers the life of this window and
    // nothing from an earlier one.
    g_commentaryFocusDeactivations = 0;
    return CreateWindowEx(0, "DiskTestCommentaryFocus", "focus", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, HWND(),
                          HMENU(), HINSTANCE(), nullptr);
}

Packet BlockAnswer(const std::string& name, const std::string& data, DWORD tag = 0x6A36) {
    // The tag at 4 decides whether the answer is taken as a block: the default is stored, while
    // 0x6A37 leaves no file. The name has the 32 bytes from 16 to 47.
    return Packet(0x0408, kMarket)
        .At(4, tag)
        .Raw(16, name)
        .At(48, static_cast<std::int32_t>(data.size()))
        .Raw(52, data);
}

Packet ExternAnswer(const std::string& name, const std::string& data) {
    return Packet(0x0708, kMarket).Raw(24, name).At(280, static_cast<std::int32_t>(data.size())).Raw(284, data);
}

// A finance record of the answer 0x0801: code, head, 39 values.
std::string FinanceRecordBytes(const StockCode& code, std::int32_t head, float first) {
    std::string record = Bytes(code) + Bytes(head);
    // The values rise by one from first and land in values[1] to values[39], so a first of 100
    // puts 138 in values[39].
    for (int i = 0; i < 39; ++i) record += Bytes(first + static_cast<float>(i));
    return record;
}

std::string ExRightsRecordBytes(std::int32_t date, float bonus, float rights, float price, float dividend) {
    return Bytes(date) + Bytes(bonus) + Bytes(rights) + Bytes(price) + Bytes(dividend);
}

std::string ExRightsGroupBytes(const StockCode& code, const std::string& records) {
    // The -1 stands where the next record's date would be and ends the group; a group with no
    // records is just the code, eight zero bytes and the -1.
    return Bytes(code) + std::string(8, '\0') + records + Bytes(std::int32_t{-1});
}

Packet ExRightsAnswer(const std::string& groups) {
    // The length is measured from the groups as given, so a group cut beforehand still gets a
    // length that fits the packet.
    return Packet(0x0803, kMarket).At(16, static_cast<std::uint32_t>(groups.size())).Raw(20, groups);
}

testsupport::InitMarket MarketOf(const char* name, WORD type) {
    testsupport::InitMarket market;
    market.name = name;
    market.marketType = type;
    return market;
}

std::string ZipBytes(const std::vector<testsupport::ZipEntry>& entries) {
    // Each call writes the same made.zip over the last one and leaves it in the temp folder, which
    // matters to a test that compares the program's files before and after.
    const CString path = GetAppPath(kPathSelfTemp) + "made.zip";
    EXPECT_TRUE(testsupport::WriteZipArchive(path.str(), entries));
    return ReadProgramFile(path);
}

class ServerAnswersTest : public ReceivedTablesTest {
protected:
    void Route(const std::string& packet) { frame.router.RouteReport(AnswerEvent(packet)); }
    static std::string Setting(const char* name) { return ReadProgramFile(GetAppPath(kPathSetting) + name); }

    StandInFrame frame;
};

TEST_F(ServerAnswersTest, FilesLandInTheirFoldersAndAreStampedOnceStored) {
    Route(BlockAnswer("银行", "block bytes"));
    // The wrong tag must leave no file and open no block, which is why openedBlocks holds one name
    // below.
    Route(BlockAnswer("不是块", "x", 0x6A37));
    EXPECT_EQ(ReadProgramFile(GetBlockFolder() + "银行.BLK"), "block bytes");
    EXPECT_EQ(frame.openedBlocks, (std::vector<CString>{"银行"}));
    EXPECT_EQ(ReadProgramFile(GetBlockFolder() + "不是块.BLK"), "<missing>");

    // The folder in the server's name is dropped and its case does not matter: the data lands in
    // the settings folder. The name other.dat is refused for this answer type.
    Route(FileAnswer(0x0505, "Data\\HKSTATIC.DAT", "hk"));
    Route(FileAnswer(0x0505, "other.dat", "other"));
    EXPECT_EQ(Setting("hkstatic.dat"), "hk");
    EXPECT_EQ(Setting("other.dat"), "<missing>");

    Route(FileAnswer(0x0806, "", ZipBytes({{"block.def", "[a]"}, {"甲.blk", "codes"}})));
    EXPECT_EQ(ReadProgramFile(GetBlockFolder() + "甲.blk"), "codes");
    // The packet's own stamp is 0 here, so this date has another source; in the online test the
    // same entry equals the date given to AddMarket.
    EXPECT_EQ(Stamp("sysblock"), 20240315);

    // The blanks around the name are trimmed before it is used, as the stamp's key shows. Here the
    // path type picks the folder and the packet's stamp, 777, is what gets stored.
    Route(FileAnswer(0x0808, "  报表.zip ", ZipBytes({{"a.txt", "A"}}), 777, kPathFinancialData));
    EXPECT_EQ(ReadProgramFile(GetAppPath(kPathFinancialData) + "a.txt"), "A");
    EXPECT_EQ(Stamp("报表.zip"), 777);

    // What does not unpack is kept but not stamped.
    Route(FileAnswer(0x0808, "bad.zip", "no zip", 5));
    EXPECT_EQ(Setting("bad.zip"), "no zip");
    EXPECT_EQ(Stamp("bad.zip"), 0);
    // Nor is an archive with an entry cut short, which installs nothing.
    Route(FileAnswer(0x0808, "cut.zip", ZipBytes({{"a.txt", "new"}, {"b.txt", std::string(5000, 'b'), false, 100}}), 6,
                     kPathFinancialData));
    // The archive held a new a.txt in front of the short entry, yet the text stored earlier is
    // still there: one bad entry keeps the whole archive out.
    EXPECT_EQ(ReadProgramFile(GetAppPath(kPathFinancialData) + "a.txt"), "A");
    EXPECT_EQ(ReadProgramFile(GetAppPath(kPathFinancialData) + "b.txt"), "<missing>");
    EXPECT_EQ(Stamp("cut.zip"), 0);
}

TEST_F(ServerAnswersTest, NamesFromTheServerStayInsideTheirFolderAndLengthsMustFit) {
    Route(BlockAnswer("..\\..\\逃出", "b"));
    Route(ExternAnswer("..\\..\\evil.exe", "12345"));
    EXPECT_EQ(ReadProgramFile(GetBlockFolder() + "逃出.BLK"), "b");
    EXPECT_NE(ReadProgramFile(GetAppPath(kPathExternDll) + "evil.exe"), "<missing>");

    std::string cut = FileAnswer(0x0808, "cut.zip", ZipBytes({{"a.txt", "A"}}));
    // The snapshot comes after ZipBytes, which writes made.zip itself; taken earlier, it would
    // differ from the final state whatever the router did.
    const auto before = ProgramFiles();
    // One byte less makes the length at 416 claim more data than the packet holds.
    cut.resize(cut.size() - 1);
    Route(cut);
    // Nothing is left of this name once its folder part is gone, so it is refused as a bad name
    // and not as a bad length.
    Route(BlockAnswer("..", "b"));
    Route(Packet(0x0708, kMarket).Raw(24, "neg.exe").At(280, std::int32_t{-4}).Size(290));
    // The count says two records and the packet carries one.
    Route(Packet(0x0801, kMarket).At(16, std::int16_t{2}).Raw(20, FinanceRecordBytes(kFirst, 1, 1)));
    // The cut is made before the length is taken, so the length at 16 agrees with the packet; what
    // fails is the group, which ends without its -1.
    Route(ExRightsAnswer(ExRightsGroupBytes(kFirst, ExRightsRecordBytes(20240101, 1, 0, 0, 0)).substr(0, 30)));
    // Three tickers of 32 bytes need 20 + 96 = 116 bytes, and the packet has 84.
    Route(Packet(0x0A02, kMarket).At(16, std::int16_t{3}).Size(20 + 2 * 32));
    EXPECT_EQ(ProgramFiles(), before);
    EXPECT_TRUE(Logged("应答包长度错误:类型0808"));
    EXPECT_TRUE(Logged("文件名错误:.."));
    EXPECT_TRUE(Logged("应答包长度错误:类型0708"));
    EXPECT_TRUE(Logged("应答包长度错误:类型0801"));
    EXPECT_TRUE(Logged("应答包长度错误:类型0803"));
    EXPECT_TRUE(Logged("应答包长度错误:类型0A02"));
    EXPECT_TRUE(frame.tickers.empty());
}

TEST_F(ServerAnswersTest, ExternalProgramsAreSplitAndFormulaFilesImported) {
    const auto container = [](const std::string& path) { return ReadProgramFile(GetAppPath(kPathExternDll) + path.c_str()); };
    const Packet small = ExternAnswer("tool.exe", "abcde");
    Route(small);
    // The packet has 284 + 5 = 289 bytes, so these 285 are its header and the first data byte, and
    // the zero fill adds nothing.
    const std::string head = small.Bytes().substr(0, 285) + std::string(285 - small.Bytes().substr(0, 285).size(), '\0');
    // The data is stored in two halves, the first rounded down: 5 bytes split into 2 and 3. Each
    // half has its length in front and a 285-byte block behind it.
    EXPECT_TRUE(SameBytes(container("tool.exe"), Bytes(std::uint32_t{2}) + "ab" + head + Bytes(std::uint32_t{3}) +
                                                      "cde" + head));

    const std::string data(300, 'z');
    const Packet large = ExternAnswer("big.dll", data);
    Route(large);
    const std::string stored = container("big.dll");
    ASSERT_EQ(stored.size(), 4 + 150 + 285 + 4 + 150 + 285u);
    // With 300 data bytes the two blocks differ. The first keeps the packet's first 32 bytes and
    // fills the other 253 from the start of the data; the last is simply the packet's first 285
    // bytes.
    const std::string block = stored.substr(4 + 150, 285);
    EXPECT_EQ(block.substr(0, 32), large.Bytes().substr(0, 32));
    EXPECT_EQ(block.substr(32), data.substr(0, 253));
    EXPECT_EQ(stored.substr(stored.size() - 285), large.Bytes().substr(0, 285));

    // The extension at the very end decides, in either case: this name goes to the formula import,
    // while note.fun.txt is stored like a program.
    Route(ExternAnswer("公式.FUN", "formula text"));
    Route(ExternAnswer("note.fun.txt", "n"));
    ASSERT_EQ(frame.formulaFiles.size(), 1u);
    EXPECT_EQ(frame.formulaFiles[0].first, GetAppPath(kPathExternDll) + "公式.FUN");
    EXPECT_EQ(frame.formulaFiles[0].second, "formula text");
    // The file is gone once Route returns, so whoever takes the formula has to read it during the
    // call.
    EXPECT_EQ(container("公式.FUN"), "<missing>");
    // One byte splits into halves of 0 and 1, and the empty half still gets its length and its
    // block.
    EXPECT_EQ(container("note.fun.txt").size(), 4 + 0 + 285 + 4 + 1 + 285u);
}

TEST_F(ServerAnswersTest, FinanceRecordsAreUpdatedOrAddedAndTheFileWritten) {
    // The finance table outlives a test, so it is emptied first; otherwise the count of 2 after
    // reloading could include other codes.
    EmptyFinanceData();
    FinanceRecord old;
    old.values[1] = 9;
    AddFinanceRecord(kFirst, old);
    Route(Packet(0x0801, kMarket)
              .At(16, std::int16_t{2})
              .Raw(20, FinanceRecordBytes(kFirst, 3, 10) + FinanceRecordBytes(kSecond, 4, 100)));
    EXPECT_EQ(FindFinanceRecord(&kFirst)->Head(), 3);
    EXPECT_EQ(FindFinanceRecord(&kFirst)->values[1], 10.0f);
    EXPECT_EQ(FindFinanceRecord(&kSecond)->values[39], 138.0f);
    EXPECT_EQ(Stamp("curfinance.fin"), 20240315);
    // Clearing the table and loading it again shows that the answer also wrote the file.
    ClearFinanceData(TRUE);
    EXPECT_EQ(LoadFinanceData(CString()), 2);

    // A whole file goes through "temp.txt" into the table.
    const std::string file = ReadProgramFile(GetSettingsFilePath("curfinance.fin"));
    ClearFinanceData(TRUE);
    // The stamp goes back to 0 so that the date checked below can only come from the whole-file
    // answer.
    IniWriteInt("LastUpdated", "curfinance.fin", 0, GetAppPath(kPathSetting) + "JolenStar.ini");
    Route(FileAnswer(0x0811, "", file));
    EXPECT_EQ(Setting("temp.txt"), file);
    EXPECT_EQ(FindFinanceRecord(&kSecond)->values[39], 138.0f);
    EXPECT_EQ(Stamp("curfinance.fin"), 20240315);
}

TEST_F(ServerAnswersTest, ExRightsRecordsAreAppendedToTheirCodes) {
    EmptyExRightsData();
    GetOrCreateExRights(&kFirst)->push_back(std::make_unique<ExRightsRecord>(MakeExRightsRecord(20200101, 0, 0, 0, 1)));
    // A -1 where the next group's code would start ends the answer, so the text after it is not
    // read as a group.
    Route(ExRightsAnswer(ExRightsGroupBytes(kFirst, ExRightsRecordBytes(20240101, 0.3f, 0.2f, 5, 0.1f) +
                                                        ExRightsRecordBytes(20240201, 0, 0, 0, 0.5f)) +
                         ExRightsGroupBytes(kSecond, "") + Bytes(std::int32_t{-1}) + "ignored"));
    std::vector<ExRightsRecord*> records;
    ASSERT_EQ(GetExRights(&kFirst, records), 3);
    EXPECT_EQ(records[1]->date, 20240101);
    // The multiplier is 1 + 0.3 bonus + 0.2 rights = 1.5. The cash adjustment is the rights price
    // times the rights less the dividend, 5 * 0.2 - 0.1 = 0.9.
    EXPECT_FLOAT_EQ(records[1]->multiplier, 1.5f);
    EXPECT_FLOAT_EQ(records[1]->cashAdjust, 5 * 0.2f - 0.1f);
    EXPECT_EQ(records[2]->multiplier, 1.0f);
    EXPECT_EQ(GetExRights(&kSecond, records), 0);
    EXPECT_EQ(Stamp("exright.dat"), 20240315);

    // An answer ending at once changes nothing but still stamps and writes.
    DeleteFile(GetSettingsFilePath("default.PWR"));
    IniWriteInt("LastUpdated", "exright.dat", 0, GetAppPath(kPathSetting) + "JolenStar.ini");
    Route(ExRightsAnswer(Bytes(std::int32_t{-1})));
    EXPECT_EQ(GetExRights(&kFirst, records), 3);
    EXPECT_EQ(Stamp("exright.dat"), 20240315);
    EXPECT_NE(Setting("default.PWR"), "<missing>");
}

TEST_F(ServerAnswersTest, OtherAnswersGoToTheWindowsThatOwnThem) {
    std::vector<CString> boxes;
    // The hook answers each message box at once, so the routing call does not block waiting for a
    // user.
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        boxes.push_back(request.caption + "|" + request.text);
        return IDOK;
    });
    Route(Packet(0x010C, kMarket).Raw(24, "密码已修改"));
    // This packet has no text at 24, and the single entry in boxes shows that no empty box
    // appears.
    Route(Packet(0x010C, kMarket).Size(40));
    EXPECT_EQ(boxes, (std::vector<CString>{"修改密码|密码已修改"}));

    const std::string updates = Packet(0x0105, kMarket).Size(52);
    Route(updates);
    EXPECT_EQ(frame.stockUpdates, (std::vector<std::string>{updates}));

    const std::string tickers = Packet(0x0A02, kMarket).At(16, std::int16_t{2}).Size(20 + 2 * 32);
    Route(tickers);
    EXPECT_EQ(frame.tickers, (std::vector<std::string>{tickers}));

    const std::string prompt = Packet(0x0906, kMarket).Size(30);
    Route(prompt);  // no prompt window: nothing
    testsupport::CommEventRecorder promptWindow;
    frame.infoPrompt = promptWindow.Handle();
    Route(prompt);
    EXPECT_EQ(promptWindow.Answers(), (std::vector<std::string>{prompt}));

    Route(testsupport::AnswerPackets::MarketInit({MarketOf("深圳", 0x1200)}));
    // The market answer starts a worker, so the load is not sure to have happened when Route
    // returns.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return frame.keyboardOrderLoads == 1; }, "the initialisation worker"));
}

TEST_F(ServerAnswersTest, TheCommentaryWindowIsMadeOnDemandAndClosedWhenItTookNothing) {
    const HWND focus = CreateCommentaryFocusWindow();
    SetFocus(focus);
    const std::string first = Packet(0x0A08, kMarket).Size(30);
    // A result of 0 means the window took nothing from the answer. As this answer had the window
    // made, it must be gone again.
    frame.commentaryResult = 0;
    Route(first);
    EXPECT_EQ(frame.commentaries.size(), 1u);
    EXPECT_FALSE(IsWindow(frame.commentary));

    frame.commentaryResult = 1;
    Route(first);
    const HWND window = frame.commentary;
    ASSERT_TRUE(IsWindow(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetFocus(), focus);
    EXPECT_EQ(g_commentaryFocusDeactivations, 0) << "the window showed without taking the activation";

    // A window already open stays when it takes nothing.
    frame.commentaryResult = 0;
    // The next answer must restore the minimised window even though it takes nothing from it, and
    // again without taking the activation.
    ShowWindow(window, SW_MINIMIZE);
    Route(first);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(g_commentaryFocusDeactivations, 0);

    DestroyWindow(window);
    frame.commentary = HWND();
    frame.commentaryCreatable = false;
    Route(first);
    // The fourth answer finds no window and none can be made, so the count stays at the three
    // handed over before.
    EXPECT_EQ(frame.commentaries.size(), 3u);
    DestroyWindow(focus);
}

TEST_F(ServerAnswersTest, InformationIndexesOpenTheBrowserOrFillTheReportInformation) {
    // The sequence at 2 is matched against the frame's requestIndex. The path text has fields
    // split by semicolons: key format, then the two parts of the caption.
    const auto index = [](BYTE sequence, const StockCode& code, const char* path, const std::string& data = {}) {
        return Packet(0x0502, code).At(2, sequence).Raw(32, path).At(416, static_cast<std::int32_t>(data.size())).Raw(420, data).Bytes();
    };
    frame.requestIndex = 7;
    frame.indexRecords = {IndexRecord("600001 年报"), IndexRecord("其他公司"), IndexRecord("关于600001的公告")};
    Route(index(7, kFirst, "%sF10资讯路径;商甲;公告;infopath.ini"));
    // This code gets all three titles, unfiltered. The 0x1101 codes are matched against the
    // titles: 600001 finds two, while 999999 finds none and opens no browser.
    Route(index(7, Code(0x2000, "00001"), "F;商乙;新闻"));
    Route(index(7, Code(0x1101, "999999"), "F;商丙;新闻"));
    ASSERT_EQ(frame.browsed.size(), 2u);
    EXPECT_EQ(frame.browsed[0].titles, (std::vector<CString>{"600001 年报", "关于600001的公告"}));
    EXPECT_EQ(frame.browsed[0].caption, "商甲-公告");
    EXPECT_EQ(frame.browsed[0].path.keyFormat, "%sF10资讯路径");
    EXPECT_EQ(frame.browsed[1].titles.size(), 3u);
    EXPECT_EQ(frame.browsed[1].caption, "商乙-新闻");

    // An answer for an older request, or without records: the report information.
    Route(index(6, kFirst, "%S报表资讯路径;x;y", "lines"));
    frame.indexRecords.clear();
    Route(index(7, kFirst, "%s报表资讯路径;x;y", "more"));
    // The current sequence is not enough: with another path name the text goes nowhere, and
    // reportInformation stays at two entries.
    Route(index(7, kFirst, "其他路径;x;y", "none"));
    EXPECT_EQ(frame.reportInformation, (std::vector<std::string>{"lines", "more"}));
    EXPECT_EQ(frame.browsed.size(), 2u);
}

}  // namespace server_answers_test
}  // namespace disktest

namespace disktest {
namespace server_answers_online_test {

using server_answers_test::BlockAnswer;
using server_answers_test::FileAnswer;
using server_answers_test::ZipBytes;

// A quote server pushes the logged-in frame files.
class ServerAnswersOnlineTest : public LoggedInFrameTest {
protected:
    void TearDown() override {
        // The base teardown runs first, while the market tables still exist; they are then
        // destroyed so that they do not carry over into the next test.
        LoggedInFrameTest::TearDown();
        DestroyAllMarketTables();
    }
};

TEST_F(ServerAnswersOnlineTest, PushedFilesAreStoredAndStamped) {
    AddMarket(0x1100, {{0x1101, "600001"}}, 20240322);
    quotes_.Push(BlockAnswer("推送", "pushed block"));
    // The archive answer travels compressed and must have the same effect as the plain packet in
    // the earlier test.
    quotes_.Push(plat::CompressAnswer(
        FileAnswer(0x0806, "", ZipBytes({{"乙.blk", "b codes"}})).Bytes()));
    quotes_.Push(FileAnswer(0x0505, "hkstatic.dat", "hk data"));
    // Waiting for the opened block alone would be too early, since the other two answers come
    // after it; the count of three covers them all.
    ASSERT_TRUE(PumpUntil([&] { return frame_.openedBlocks.size() == 1 && frame_.handled.size() >= 3; }));
    EXPECT_EQ(ReadProgramFile(GetBlockFolder() + "推送.BLK"), "pushed block");
    EXPECT_EQ(ReadProgramFile(GetBlockFolder() + "乙.blk"), "b codes");
    EXPECT_EQ(IniReadInt("LastUpdated", "sysblock", 0, GetAppPath(kPathSetting) + "JolenStar.ini"), 20240322);
    EXPECT_EQ(ReadProgramFile(GetAppPath(kPathSetting) + "hkstatic.dat"), "hk data");
}

}  // namespace server_answers_online_test
}  // namespace disktest
