/*
 * Checks what a login asks the server for first and what becomes of the answers, over a page frame
 * with its own market tables and a quote server run by the test. One group of tests calls the
 * request builders and reads the returned bytes by offset. Another feeds answers to the storing
 * code and looks at what the offline provider was handed. The login tests replace the frame's
 * request dispatcher with one that records the list and then sends it over a real channel, so
 * answers travel back into files and tickers. The recorded lists are static and outlive a test, so
 * they are cleared before use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/CommDataManager.h"
#include "comm/CommThreadData.h"
#include "comm/InfoPacketLayout.h"
#include "comm/MarketTables.h"
#include "comm/PacketWriter.h"
#include "comm/ServerKinds.h"
#include "disk/offline/CLocalCommProvider.h"
#include "disk/road/LoginAnswerHandler.h"
#include "disk/offline/OfflineProviderTarget.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "frame/CommRequestApi.h"
#include "frame/FrameServices.h"
#include "frame/InitialRequestApi.h"
#include "frame/MainLinkCommands.h"
#include "frame/ProgramInitApi.h"
#include "frame/ReceivedAnswerApi.h"
#include "frame/RequestSenderApi.h"
#include "frame/TransferProgress.h"
#include "messages/RegisteredMessages.h"
#include "platform/base/ByteReader.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/Desktop.h"
#include "platform/win/HeadlessDesktop.h"
#include "shell/CStatusBarWnd.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/NewsTickerApi.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/frame/PageFrameFixture.h"
#include "tests/shell/TickerFixture.h"
#include "tests/support/PacketHeaders.h"
#include "tests/support/quoteserver/AnswerPackets.h"
#include "tests/support/quoteserver/QuoteServer.h"
#include "tests/support/ui/WaitUntil.h"
#include "widgets/CDlgProgress.h"

namespace frametest {
namespace {

// The file name of a file answer, and of a file request.
constexpr std::size_t kNameOffset = infolayout::kAnswerPath;
// In a request the name sits inside the item block, so its place is the block's start plus the
// path's offset within the block.
constexpr std::size_t kRequestNameOffset = infolayout::kRequestBlockOffset + infolayout::kBlockPath;
constexpr int kDetailLog = 10320;

WORD TypeOf(std::string_view packet) { return plat::ByteReader(packet).U16(); }
// The server kind takes the upper six bits of byte 3: 0x14 gives 5. The cast to BYTE keeps a set
// top bit from being sign-extended before the shift.
int KindOf(std::string_view packet) { return static_cast<BYTE>(packet[3]) >> 2; }
std::int32_t I32At(std::string_view packet, std::size_t offset) {
    plat::ByteReader in(packet);
    in.Seek(offset);
    return in.I32();
}
// Reads up to the first zero, or to the end of the packet when there is none, since substr accepts
// npos as a length. The offset must not lie past the packet's end, or substr throws.
std::string NameAt(std::string_view packet, std::size_t offset = kNameOffset) {
    return std::string(packet.substr(offset, packet.substr(offset).find('\0')));
}
std::vector<WORD> Types(const std::vector<std::string>& packets) {
    std::vector<WORD> types;
    for (const std::string& packet : packets) types.push_back(TypeOf(packet));
    return types;
}
// The first packet of the type; empty when there is none.
std::string Find(const std::vector<std::string>& packets, WORD type) {
    for (const std::string& packet : packets) {
        if (TypeOf(packet) == type) return packet;
    }
    return std::string();
}

// The name is appended as it is, so the folder path has to end with its separator.
CString SettingsFile(const char* name) { return GetAppPath(kPathSetting) + name; }
// Writes the time into the section from which the builders take a file's last update.
void Stamp(const char* name, int time) { IniWriteInt("LastUpdated", name, time, GetApplicationIniName()); }
// A failed ASSERT returns from this helper only; the calling test goes on.
void WriteSettingsFile(const char* name, std::string_view bytes) {
    ASSERT_TRUE(plat::ReplaceFileContents(SettingsFile(name).str(), bytes));
}

// An answer holding a file name and a text after its length, padded with
// zeros to at least length bytes.
std::string NamedAnswer(WORD type, const char* name, std::string_view text, std::size_t length = 0) {
    PacketWriter answer(testsupport::HeaderOf(type));
    answer.Bytes(infolayout::kAnswerPath, name);
    // The length field counts the text alone. An answer padded to 451 bytes with an empty text
    // still declares 0.
    answer.Put(infolayout::kAnswerDataLength, static_cast<std::int32_t>(text.size()));
    answer.Bytes(text);
    // The sizes are unsigned, so without the comparison a packet already longer than length would
    // wrap the subtraction and ask for a huge run of zeros.
    if (answer.Size() < length) answer.Zeros(length - answer.Size());
    return answer.Take();
}

// The program's page frame and status window over the two main indexes,
// a Hong Kong market and two tables that are never listed; channel 1 is
// the site's main channel.
class InitialTransferTest : public PageFrameTest {
protected:
    void SetUp() override {
        PageFrameTest::SetUp();
        shelltest::AddTickerMarket(0x1100, 1000, {{0x1100, "1A0001", "上证指数", 3000000}});
        shelltest::AddTickerMarket(0x1200, 1000, {{0x1200, "2A01", "深证成指", 10000000}});
        shelltest::AddTickerMarket(0x2100, 1000, {{0x2101, "00005", "汇丰控股", 60000}});
        shelltest::AddTickerMarket(0x1400, 1000, {});
        shelltest::AddTickerMarket(0x8100, 10000, {});
        // Every date differs, so an entry of the market list can be matched to its own market.
        // 0x8100 is given no date, which makes it the undated case.
        Date(0x1100, 20240315);
        Date(0x1200, 20240316);
        Date(0x2100, 20240314);
        Date(0x1400, 20240313);
        frame_ = Open(RUNTIME_CLASS(CViewCutPage));
        ASSERT_NE(frame_, nullptr);
        SetServerKindFlags(-1, 0);
        // The site points at this test's own server: quotes_ is a member, so it exists and has its
        // port before SetUp runs.
        commtest::WriteServers({commtest::MakeServer("行情测试", "127.0.0.1", quotes_.Port())});
        commtest::InstallSiteConfig(commtest::MakeSiteConfig({"行情测试"}, true));
    }
    // Channels are closed first, so none is open while the services are put back and the market
    // tables destroyed. The base class, whose SetUp ran first, is torn down last.
    void TearDown() override {
        GetCommDataManager().CloseAllChannels();
        TransferProgress::Close();
        // A default-constructed FrameServices holds the defaults, so copying from it undoes
        // whatever a test installed, even if a failed assertion ended that test early. The other
        // entries replaced here are put back by the tests that replace them.
        GetFrameServices().sendRequestList = FrameServices().sendRequestList;
        GetFrameServices().backgroundRequesterWindow = FrameServices().backgroundRequesterWindow;
        GetFrameServices().sendBackgroundRequests = FrameServices().sendBackgroundRequests;
        DestroyAllMarketTables();
        PageFrameTest::TearDown();
    }
    // The market must already have been added, because the table is used without a test for null.
    static void Date(WORD market, std::int32_t date) { GetMarketTable(market)->marketImage.header.tradeDate = date; }
    // The program's start, then a login of the quote channel alone, whose
    // initial requests are handed to SendEachRequest.
    void LogIn();
    // Builds everything into one list under request index 9, so the returned count must equal the
    // list's size. With a second list for the requests that may wait, the count is that of the
    // second list instead.
    std::vector<std::string> Build(DWORD loginType, int mode = kTransferQuiet) {
        std::vector<std::string> packets;
        const int count = BuildInitialRequests(frame_->m_hWnd, 9, mode, loginType, packets);
        EXPECT_EQ(count, static_cast<int>(packets.size()));
        return packets;
    }

    testsupport::QuoteServer quotes_;
    // Set by SetUp. Its window handle is what the built requests carry as the window to answer.
    CChildFrame* frame_ = nullptr;
};

TEST_F(InitialTransferTest, TheMainChannelAsksForItsFilesInOrderWithItsServerKind) {
    // An entry with an empty value stands for its own key with ".ini" added, so HSI asks for
    // "HSI.ini", while DJI asks for the file it names.
    WriteSettingsFile("NegativeIndex.ini", "[SHOWVALUE]\nHSI=\nDJI=dji.cfg\n");
    const std::vector<std::string> packets = Build(0x0102);
    // The report-information index has no path without a stock, so it is
    // left out.
    const std::vector<WORD> expected = {0x0101, 0x0505, 0x0505, 0x0505, 0x0505, 0x0505, 0x0505, 0x0505,
                                        0x0505, 0x0103, 0x0806, 0x0803, 0x0801, 0x0808, 0x0808, 0x0808,
                                        0x0808, 0x0808, 0x0808, 0x0808, 0x0808, 0x0A02};
    ASSERT_EQ(Types(packets), expected);
    std::vector<std::string> files;
    // Packets 1 to 8 are the file requests: six published files, then the two that
    // "NegativeIndex.ini" names. Packet 0 is the market list.
    for (std::size_t i = 1; i < 9; ++i) files.push_back(NameAt(packets[i], kRequestNameOffset));
    EXPECT_EQ(files, (std::vector<std::string>{"dynnews.ini", "Notice.cfg", "clientversion.ini", "sjsxxn.ini",
                                               "condition.ini", "SelectStockTree.ini", "HSI.ini", "dji.cfg"}));
    for (const std::string& packet : packets) EXPECT_EQ(KindOf(packet), kServerKindQuotes) << std::hex << TypeOf(packet);
    EXPECT_EQ(packets[0][2], 9) << "the request index";
    std::vector<std::int32_t> folderTypes;
    // Packets 13 to 20 are the eight 0x0808 requests. Their type value lies at 280, right behind
    // the 256-byte name that starts at 24.
    for (std::size_t i = 13; i < 21; ++i) folderTypes.push_back(I32At(packets[i], 280));
    EXPECT_EQ(folderTypes, (std::vector<std::int32_t>{27, 4, 5, 28, 24, 25, 26, 23}));
}

TEST_F(InitialTransferTest, TheRequestsThatMayWaitCanBeListedApart) {
    WriteSettingsFile("NegativeIndex.ini", "[SHOWVALUE]\nHSI=\nDJI=dji.cfg\n");
    std::vector<std::string> packets;
    std::vector<std::string> later;
    // The same 22 requests as in the single list, split into 18 and 4, each part keeping its
    // relative order. The return value counts only the 4 that may wait.
    EXPECT_EQ(BuildInitialRequests(frame_->m_hWnd, 9, kTransferQuiet, 0x0102, packets, &later), 4);
    EXPECT_EQ(Types(packets), (std::vector<WORD>{0x0101, 0x0505, 0x0505, 0x0505, 0x0505, 0x0505, 0x0505, 0x0806, 0x0803,
                                                 0x0801, 0x0808, 0x0808, 0x0808, 0x0808, 0x0808, 0x0808, 0x0808,
                                                 0x0808}));
    EXPECT_EQ(Types(later), (std::vector<WORD>{0x0505, 0x0505, 0x0103, 0x0A02}));
    EXPECT_EQ(NameAt(later[0], kRequestNameOffset), "HSI.ini");
}

TEST_F(InitialTransferTest, AValueTextFileOutsideTheSettingsFolderIsNotAskedFor) {
    // A name leading out of the settings folder, by parent steps or by an absolute path, loses its
    // own request only. HSI and FTSE yield nothing, while DJI between them is still asked for.
    WriteSettingsFile("NegativeIndex.ini", "[SHOWVALUE]\nHSI=..\\..\\evil.ini\nDJI=dji.cfg\nFTSE=/etc/passwd\n");
    std::vector<std::string> packets;
    std::vector<std::string> later;
    BuildInitialRequests(frame_->m_hWnd, 9, kTransferQuiet, 0x0102, packets, &later);
    EXPECT_EQ(Types(later), (std::vector<WORD>{0x0505, 0x0103, 0x0A02}));
    EXPECT_EQ(NameAt(later[0], kRequestNameOffset), "dji.cfg");
}

TEST_F(InitialTransferTest, OtherChannelsAskForLessAndTheInformationChannelOnlyForTheTickers) {
    struct Case {
        DWORD loginType;
        std::vector<WORD> types;
        int kind;
    };
    const Case cases[] = {
        {0x0107, {0x0101, 0x0103, 0x0A02}, kServerKindHongKong},
        {0x010B, {0x0A02}, kServerKindQuotes},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> packets = Build(c.loginType);
        EXPECT_EQ(Types(packets), c.types) << std::hex << c.loginType;
        // The EXPECT above does not stop the test, so an empty list has to be kept away from
        // packets[0].
        if (!packets.empty()) {
            EXPECT_EQ(KindOf(packets[0]), c.kind) << std::hex << c.loginType;
        }
    }
}

TEST_F(InitialTransferTest, TheMarketListNamesTheLoginsDatedMarketsAndModeTwoNone) {
    // Both modes give a packet of the same size. The room follows the three dated markets, 36 + 24
    // = 60 bytes, while the count field says how many entries are really filled in.
    for (const int mode : {kTransferQuiet, kTransferEverything}) {
        const std::string request = BuildMarketListRequest(frame_->m_hWnd, 3, mode, 0x0102);
        // Three dated markets are known: 0x1400 and undated ones are not listed.
        ASSERT_EQ(request.size(), 36u + 3 * 8) << mode;
        plat::ByteReader in(request);
        EXPECT_EQ(in.U16(), 0x0101);
        EXPECT_EQ(in.U8(), 3);
        in.Skip(1);
        EXPECT_EQ(in.U32(), static_cast<std::uint32_t>(frame_->m_hWnd.value));
        in.Skip(8);
        // The length is counted in units of 8 bytes behind the first 20: (60 - 20) / 8 = 5.
        EXPECT_EQ(in.U16(), 5);
        in.Skip(2);
        const WORD count = in.U16();
        const WORD mark = in.U16();
        std::vector<std::pair<WORD, std::int32_t>> entries;
        // Only the counted entries are read. Market 0x2100 is dated and takes up room, but it does
        // not belong to this login and so is not among them.
        for (WORD i = 0; i < count; ++i) {
            const WORD type = in.U16();
            in.Skip(2);
            entries.emplace_back(type, in.I32());
        }
        // When everything is to be transferred the list names no market and carries no mark, so no
        // date is sent that could hold data back.
        if (mode == kTransferEverything) {
            EXPECT_EQ(mark, 0);
            EXPECT_TRUE(entries.empty());
        } else {
            EXPECT_EQ(mark, 0x2A09);
            EXPECT_EQ(entries, (std::vector<std::pair<WORD, std::int32_t>>{{0x1100, 20240315}, {0x1200, 20240316}}));
        }
    }
}

TEST_F(InitialTransferTest, FilesAreAskedWithTheirLastUpdateWhileTheirLocalCopyExists) {
    Stamp("sysblock", 11);
    Stamp("exright.dat", 12);
    Stamp("curfinance.fin", 13);
    // The settings folder is stamped under its own last name. The closing backslash is trimmed
    // first, or ReverseFind would stop at it and leave an empty name: "C:\App\Setting\" gives
    // "Setting".
    const CString settingsName = [] {
        CString folder = GetAppPath(kPathSetting);
        folder.TrimRight('\\');
        return folder.Mid(folder.ReverseFind('\\') + 1);
    }();
    Stamp(settingsName, 14);
    WriteSettingsFile("sysblock", "blocks");
    // The ex-rights file's local copy is "default.PWR": its absence counts,
    // an "exright.dat" does not.
    WriteSettingsFile("exright.dat", "ignored");
    struct Case {
        bool exRightsCopy;
        int mode;
        std::int32_t block, exRights, finance, settings;
    };
    // The finance file has a stamp of 13 but no local copy, so it is asked with 0 throughout. The
    // last case has all the stamps and copies of the one before it, yet sends 0 everywhere because
    // of its mode.
    const Case cases[] = {
        {false, kTransferQuiet, 11, 0, 0, 14},
        {true, kTransferQuiet, 11, 12, 0, 14},
        {true, kTransferEverything, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The copy stays on disk for the following cases, so the case without it has to come
        // first.
        if (c.exRightsCopy) WriteSettingsFile("default.PWR", "records");
        const std::vector<std::string> packets = Build(0x0102, c.mode);
        EXPECT_EQ(I32At(Find(packets, 0x0806), 20), c.block) << c.mode;
        EXPECT_EQ(I32At(Find(packets, 0x0803), 20), c.exRights) << c.exRightsCopy << c.mode;
        EXPECT_EQ(I32At(Find(packets, 0x0801), 20), c.finance) << c.mode;
        std::vector<std::string> folders;
        std::copy_if(packets.begin(), packets.end(), std::back_inserter(folders),
                     [](const std::string& packet) { return TypeOf(packet) == kPacketNamedFile; });
        // An ASSERT, because folders[1] is read next. The second folder request is the one for the
        // settings folder.
        ASSERT_EQ(folders.size(), 8u);
        const std::string& settings = folders[1];
        EXPECT_EQ(NameAt(settings, 24), settingsName.GetString());
        EXPECT_EQ(I32At(settings, 20), c.settings) << c.mode;
    }
}

TEST_F(InitialTransferTest, AFileNameFillsItsFieldWithoutEnd) {
    // 300 characters against a field of 256: the name is cut to the field and leaves no room for a
    // closing zero, so a reader must stop at the field's end.
    const std::string name(300, 'n');
    const std::string request = BuildFileRequest(0x0808, 4, name.c_str(), GetAppPath(kPathSetting), kTransferQuiet, 77);
    ASSERT_EQ(request.size(), 284u);
    EXPECT_EQ(request.substr(24, 256), std::string(256, 'n'));
    // The value behind the name is intact, so the overlong name did not run into it.
    EXPECT_EQ(I32At(request, 280), 77);
    // The low word counts units of 8 bytes behind the first 20: (284 - 20) / 8 = 33.
    EXPECT_EQ(I32At(request, 16) & 0xFFFF, 33);
}

// A library whose first 32-bit value b places its 285-byte version record
// at 4 + b, holding the version at the record's byte 20.
std::string LibraryFile(std::int32_t b, std::size_t length, std::int32_t version) {
    std::string bytes(length, '\0');
    std::memcpy(bytes.data(), &b, 4);
    // With b = 8 the version lies at 4 + 8 + 20 = 32.
    const std::size_t at = 4 + static_cast<std::size_t>(b) + 20;
    // The version is written only where it fits. For b = 400 in a file of 300 bytes it would start
    // at 424, so that file stays zero behind its first value. The length must be at least 4 in any
    // case, for the copy of b.
    if (b > 0 && at + 4 <= length) std::memcpy(bytes.data() + at, &version, 4);  // a file, not a packet
    return bytes;
}

// A window that hands out codes to push when it is asked ("Compile Data" 7).
class PushCodeHolder : public CWnd {
public:
    BOOL Make(CWnd* parent) { return Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), parent, 0); }
    // The asker receives the addresses of these elements, so the vector must not change until the
    // requests have been built.
    std::vector<StockCode> codes;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != g_msgCompileData || wParam != 7) return CWnd::WindowProc(message, wParam, lParam);
        // The message's lParam carries the asker's vector of pointers, to which the codes are
        // added; the result is how many were added.
        auto* wanted = reinterpret_cast<std::vector<const StockCode*>*>(lParam);
        // Looping by reference matters here: a copied element would hand out the address of a loop
        // variable.
        for (const StockCode& code : codes) wanted->push_back(&code);
        return static_cast<LRESULT>(codes.size());
    }
};

TEST_F(InitialTransferTest, PlugInVersionsAreReadInsideTheirFileAndAskedAfterThePublishedFiles) {
    const CString folder = GetAppPath(kPathExternDll);
    struct Case {
        const char* name;
        std::string bytes;
        std::int32_t version;
    };
    // The record needs 4 + 8 + 285 = 297 bytes. "short.dll" holds its version bytes but ends one
    // byte too early, so it reads as 0. "notes.txt" has a complete record in its 300 bytes and is
    // ruled out by its name.
    const Case cases[] = {
        {"good.dll", LibraryFile(8, 4 + 8 + 285, 0x01020304), 0x01020304},
        {"short.dll", LibraryFile(8, 4 + 8 + 284, 7), 0},
        {"past.dll", LibraryFile(400, 300, 7), 0},
        {"zero.dll", LibraryFile(0, 300, 7), 0},
        {"notes.txt", LibraryFile(8, 300, 7), 0},
    };
    for (const Case& c : cases) {
        // The files stay in the folder, where the list built further down finds them.
        ASSERT_TRUE(plat::ReplaceFileContents((folder + c.name).str(), c.bytes));
        EXPECT_EQ(ReadLibraryVersionRecord(c.name), c.version) << c.name;
    }
    EXPECT_EQ(ReadLibraryVersionRecord("missing.dll"), 0);

    const std::string request = BuildPluginVersionRequest("good.dll", 13, HWND(0x1234u));
    ASSERT_EQ(request.size(), 292u);
    EXPECT_EQ(TypeOf(request), 0x0708);
    EXPECT_EQ(I32At(request, 4), 0x1234);
    // This request gives its length in bytes, not in units of 8: 292 - 20 = 272.
    EXPECT_EQ(I32At(request, 16), 272);
    EXPECT_EQ(I32At(request, 20), 13);
    EXPECT_EQ(I32At(request, 24), 0x01020304);
    EXPECT_EQ(NameAt(request, 36), "good.dll");
    EXPECT_TRUE(BuildPluginVersionRequest("", 13, HWND()).empty());

    // One request per library, by name, between the published files and
    // the files "NegativeIndex.ini" names; then the ticker's codes, pushed
    // and quoted.
    WriteSettingsFile("NegativeIndex.ini", "[SHOWVALUE]\nHSI=\n");
    PushCodeHolder ticker;
    ASSERT_TRUE(ticker.Make(frame_));
    ticker.codes = {shelltest::TickerCode(0x1100, "1A0001")};
    ProgramNewsTicker() = &ticker;
    const std::vector<std::string> packets = Build(0x0102);
    // Cleared before the ASSERTs below, which could leave the test while the global still points
    // at a window on its stack.
    ProgramNewsTicker() = nullptr;
    std::vector<std::string> plugins;
    for (const std::string& packet : packets) {
        if (TypeOf(packet) == 0x0708) plugins.push_back(NameAt(packet, 36));
    }
    // Libraries whose version reads as 0 are asked for as well; the text file is not. The order is
    // by name, not the order in which the files were written.
    EXPECT_EQ(plugins, (std::vector<std::string>{"good.dll", "past.dll", "short.dll", "zero.dll"}));
    EXPECT_EQ(TypeOf(packets[7]), 0x0708) << "after the six published files";
    // Packet 0 is the market list, 1 to 6 the published files and 7 to 10 the four libraries,
    // which puts the named file at 11 and the codes at 12 and 13.
    EXPECT_EQ(NameAt(packets[11], kRequestNameOffset), "HSI.ini");
    ASSERT_EQ(TypeOf(packets[12]), 0x0A03);
    ASSERT_EQ(TypeOf(packets[13]), 0x0201);
    EXPECT_EQ(packets[13].substr(2), packets[12].substr(2)) << "the quotes of the same codes";
    // One code of 8 bytes behind the first 20 gives a count of 1.
    EXPECT_EQ(I32At(packets[12], 16) & 0xFFFF, 1);
    EXPECT_EQ(KindOf(packets[12]), kServerKindQuotes);
}

// While the order bar is shown its stocks are pushed with the ticker's
// codes, in the one request of their server kind.
TEST_F(InitialTransferTest, TheShownOrderBarsStocksArePushedWithTheTickersCodes) {
    PushCodeHolder ticker;
    ASSERT_TRUE(ticker.Make(frame_));
    ticker.codes = {shelltest::TickerCode(0x1100, "1A0001")};
    ProgramNewsTicker() = &ticker;
    // Static, so that the lambda below can name it without a capture.
    static CStockInfo ordered;
    ordered.code = shelltest::TickerCode(0x1101, "600000");
    // The null entry in front must be skipped: the push counts two codes, one of the ticker and
    // one of the bar.
    GetFrameServices().orderBarStocks = [] { return StockRecordList{nullptr, &ordered}; };
    const std::vector<std::string> packets = Build(0x0102);
    GetFrameServices().orderBarStocks = FrameServices().orderBarStocks;
    ProgramNewsTicker() = nullptr;
    const auto push = std::find_if(packets.begin(), packets.end(), [](const std::string& p) { return TypeOf(p) == 0x0A03; });
    ASSERT_NE(push, packets.end());
    EXPECT_EQ(I32At(*push, 16) & 0xFFFF, 2);
    // Codes start at 20 and take 8 bytes each, so the bar's stock, listed after the ticker's, is
    // found at 28.
    EXPECT_EQ(push->substr(20 + 8, 8), std::string(reinterpret_cast<const char*>(&ordered.code), 8));
    ASSERT_NE(push + 1, packets.end());
    EXPECT_EQ(TypeOf(*(push + 1)), 0x0201);
}

// The program's offline provider, recording the answers it is handed to
// store.
class StoringProvider : public CLocalCommProvider {
public:
    // Answers to be stored are copied and kept from the real provider, with 0 returned as the
    // result. Everything else goes through to the base class, so a session still opens as in the
    // program.
    LONG Send(DWORD handle, const LocalSendDescriptor* descriptor, int flags) override {
        if (descriptor != nullptr && descriptor->kind == kPacketInstallAnswer) {
            stored.emplace_back(static_cast<const char*>(descriptor->packet), descriptor->length);
            return 0;
        }
        return CLocalCommProvider::Send(handle, descriptor, flags);
    }
    std::vector<std::string> stored;
};

// Runs with the recording provider and a desktop that only notes what it is asked to open. Without
// target_ there is no session and nothing is stored, so each test creates the target itself.
class ReceivedAnswerTest : public InitialTransferTest {
protected:
    void SetUp() override {
        InitialTransferTest::SetUp();
        RearmProgramInit();
        saved_ = g_OfflineProvider;
        g_OfflineProvider = &provider_;
        plat::Desktop::Install(desktop_);
        // The news is held back until the notice has been stored in this run. Rearming puts each
        // test before that point, whatever an earlier one stored.
        RearmRunNotice();
    }
    void TearDown() override {
        // The target is destroyed while provider_ is still the installed provider, the one it was
        // created under.
        target_.reset();
        g_OfflineProvider = saved_;
        plat::Desktop::Install(nullptr);
        Option()->value = "1";
        InitialTransferTest::TearDown();
    }
    static OptionItem* Option() { return GetPublicData()->GetOptionByKey(26209); }
    // True only if this very call added an entry and the entry equals the whole answer. Comparing
    // the count first keeps an equal answer stored earlier from passing, and keeps back() off an
    // empty vector.
    bool Stores(const std::string& answer) {
        const std::size_t before = provider_.stored.size();
        StoreReceivedAnswer(reinterpret_cast<const BYTE*>(answer.data()), static_cast<LONG>(answer.size()),
                            static_cast<LONG>(answer.size()));
        return provider_.stored.size() > before && provider_.stored.back() == answer;
    }

    StoringProvider provider_;
    CLocalCommProvider* saved_ = nullptr;
    std::unique_ptr<OfflineProviderTarget> target_;
    std::shared_ptr<plat::HeadlessDesktop> desktop_ = std::make_shared<plat::HeadlessDesktop>();
};

TEST_F(ReceivedAnswerTest, AnswersAreStoredByTypeOptionAndTheRunsNotice) {
    const std::string quote = testsupport::AnswerPackets::Answer(0x0201, "quote");
    EXPECT_FALSE(Stores(quote)) << "no provider";
    target_ = std::make_unique<OfflineProviderTarget>(Main()->m_hWnd);
    ASSERT_NE(target_->Session(), 0u);
    struct Case {
        const char* what;
        std::string answer;
        const char* option;
        bool stored;
    };
    // The cases share one state and depend on their order. A notice of 450 bytes is stored but
    // does not release the news; one of 451 bytes does, so the same news answer is refused twice
    // and then accepted.
    const Case cases[] = {
        {"a quote, every type stored", quote, "1", true},
        {"a quote, information only", quote, "0", false},
        {"a file, information only", NamedAnswer(0x0505, "clientversion.ini", "v=2"), "0", true},
        {"commentary, information only", NamedAnswer(0x0A08, "", ""), "0", true},
        {"the news before the notice", NamedAnswer(0x0505, "dynnews.ini", "", 451), "1", false},
        {"a short notice", NamedAnswer(0x0505, "Notice.cfg", "", 450), "1", true},
        {"still no notice", NamedAnswer(0x0505, "dynnews.ini", "", 451), "1", false},
        {"the notice", NamedAnswer(0x0505, "Notice.cfg", "", 451), "1", true},
        {"the news after it", NamedAnswer(0x0505, "dynnews.ini", "", 451), "1", true},
        {"a name compared whole", NamedAnswer(0x0505, "InfoPrompt.cfg.bak", "", 451), "1", true},
        {"the information prompt", NamedAnswer(0x0505, "InfoPrompt.cfg", "1;x", 451), "1", false},
    };
    for (const Case& c : cases) {
        // Set before each case, since the option is read again for every answer: the same quote is
        // stored under "1" and refused under "0".
        Option()->value = c.option;
        EXPECT_EQ(Stores(c.answer), c.stored) << c.what;
    }
}

TEST_F(ReceivedAnswerTest, TheInformationPromptIsWrittenAndANewWebAddressOpened) {
    target_ = std::make_unique<OfflineProviderTarget>(Main()->m_hWnd);
    struct Case {
        std::string text;
        const char* file;
        bool opened;
    };
    // The part before the semicolon tells prompts apart, and each case is compared with the file
    // the previous one left. A repeated 7 rewrites the file but opens nothing, and an empty number
    // leaves the file alone. Only http and https addresses are opened, in any letter case.
    const Case cases[] = {
        {"7;http://info.example/a", "7;http://info.example/a", true},
        {"7;https://info.example/b", "7;https://info.example/b", false},
        {"8;www.example.com/c", "8;www.example.com/c", false},
        {";https://info.example/d", "8;www.example.com/c", false},
        {"9;file:///www/e", "9;file:///www/e", false},
        {"10;HTTPS://info.example/f", "10;HTTPS://info.example/f", true},
    };
    for (const Case& c : cases) {
        // The desktop gathers calls across cases, so it is emptied for the count below to cover
        // one answer.
        desktop_->ClearCalls();
        EXPECT_FALSE(Stores(NamedAnswer(0x0505, "InfoPrompt.cfg", c.text)));
        EXPECT_EQ(plat::ReadFileContents(SettingsFile("InfoPrompt.cfg").str()), c.file) << c.text;
        EXPECT_EQ(desktop_->Calls().size(), c.opened ? 1u : 0u) << c.text;
    }
    // A text longer than the answer is dropped.
    std::string overlong = NamedAnswer(0x0505, "InfoPrompt.cfg", "11;http://x");
    // The length field still says 11 while only 10 bytes of text remain. The file must then keep
    // what the last case wrote.
    overlong.resize(overlong.size() - 1);
    Stores(overlong);
    EXPECT_EQ(plat::ReadFileContents(SettingsFile("InfoPrompt.cfg").str()), "10;HTTPS://info.example/f");
}

// What the dispatcher was handed, and the progress window at that moment.
struct HandedList {
    int index = 0;
    UINT flags = 0;
    std::vector<std::string> packets;
    // Noted at the moment of sending, because the window is closed again by the end of the
    // transfer, when the test gets to look.
    bool progressShown = false;
    CString progressLog;
};
std::vector<HandedList>& HandedLists() {
    static std::vector<HandedList> lists;
    return lists;
}

// Records the list, then sends each packet on its own kind, as the
// dispatcher's batches would.
void SendEachRequest(int index, std::vector<std::string>& packets, const StockRecordList&, UINT flags) {
    // The packets are copied here, because the caller's list is emptied below.
    HandedList handed{index, flags, packets, false, CString()};
    // There may be no progress window; the record then keeps its defaults.
    if (CDlgProgress* window = TransferProgress::Window()) {
        handed.progressShown = window->IsWindowVisible() != FALSE;
        window->GetDlgItem(kDetailLog)->GetWindowText(handed.progressLog);
    }
    // Recorded before anything is sent, so the list is already there when the first answers
    // arrive.
    HandedLists().push_back(handed);
    // Only the low byte of the flags is passed on: 0x1001 is sent as 1.
    for (const std::string& packet : packets) SendRequest(packet.data(), static_cast<int>(packet.size()), flags & 0xFF, 0);
    packets.clear();
}

// The server answers the client-version file and the tickers.
std::vector<std::string> AnswerLogin(std::string_view request) {
    // Answers go by request type. A request that matches neither test gets an empty list, which
    // means no answer.
    if (TypeOf(request) == 0x0A02)
        return {shelltest::TickerAnswer().Record(shelltest::TickerCode(0x1100, "1A0001"), 3030000, 0).Bytes()};
    // The name is read only once the type is known to be a file request, since other packets may
    // end before that offset.
    if (TypeOf(request) != 0x0505 || NameAt(request, kRequestNameOffset) != "clientversion.ini") return {};
    // The request echoed, its item block moved up to 16.
    std::string answer(request.substr(0, 16));
    // Leaves out the request's bytes 16 to 19. With a full block of 400 bytes the text length then
    // lands at 416 and the text at 420.
    answer += request.substr(20, 400);
    const std::string file = "[版本]\nv=2\n";
    const auto size = static_cast<std::int32_t>(file.size());
    answer.append(reinterpret_cast<const char*>(&size), 4);
    return {answer + file};
}

void InitialTransferTest::LogIn() {
    // The program's start runs once only, so it has to be rearmed before each login.
    RearmProgramInit();
    InitProgramOnce();
    HandedLists().clear();
    // The dispatcher and the server's handler are in place before the channel is created, because
    // the login leads to the initial requests without a further call from here.
    GetFrameServices().sendRequestList = &SendEachRequest;
    quotes_.SetRequestHandler(AnswerLogin);
    GetCommDataManager().CloseAllChannels();
    GetCommDataManager().CreateChannels(Main()->m_hWnd, g_msgCommData, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE,
                                        nullptr);
    GetCommDataManager().StartTimers(TRUE, CommDataManager::kEveryTimer, TRUE);
    // Moves the program's clock on by one tick, so that the timer falls due without a real wait.
    plat::Clock::Advance(CommThreadData::kTickMs);
    ASSERT_TRUE(testsupport::WaitUntil([] { return !HandedLists().empty(); }, "the initial requests",
                                       commtest::kNetworkWaitMs));
}

TEST_F(InitialTransferTest, ALoginAsksForTheInitialDataWhoseAnswersAreStoredAndShown) {
    Stamp("sysblock", 20240301);
    WriteSettingsFile("sysblock", "blocks");
    // A stamp without a local copy, unlike "sysblock" above: the server must see 0 for this file
    // and the stamped date for the other.
    Stamp("exright.dat", 20240302);
    LogIn();
    const HandedList& handed = HandedLists().front();
    EXPECT_EQ(handed.flags, 0x1001u);
    EXPECT_EQ(Types(handed.packets).front(), 0x0101);
    EXPECT_FALSE(Find(handed.packets, 0x0103).empty()) << "without the background requester, one list";
    EXPECT_TRUE(handed.progressShown);
    EXPECT_NE(handed.progressLog.Find("行情测试:连接成功"), -1) << handed.progressLog;
    EXPECT_NE(handed.progressLog.Find("行情测试:正在传输初始化数据..."), -1) << handed.progressLog;

    // The list is handed over before its packets reach the server, so the test waits for as many
    // requests as the list holds before reading them.
    ASSERT_TRUE(quotes_.WaitForRequests(handed.packets.size(), commtest::kNetworkWaitMs));
    const std::vector<std::string> atServer = quotes_.Requests();
    EXPECT_EQ(I32At(Find(atServer, 0x0806), 20), 20240301);
    EXPECT_EQ(I32At(Find(atServer, 0x0803), 20), 0) << "no local ex-rights copy";

    auto* status = dynamic_cast<CStatusBarWnd*>(ProgramStatusWindow());
    ASSERT_NE(status, nullptr);
    const auto& cells = status->TickerData().Cells();
    // The answer's 3030000, in a market with 1000 units to the point, is shown as 3030.00. The
    // cells are looked at again on each try because the answer arrives on its own time.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return cells.size() > 1 && cells[1].text == "+3030.00 "; },
                                       "the quote in the tickers", commtest::kNetworkWaitMs));
    EXPECT_TRUE(testsupport::WaitUntil(
        [] { return plat::ReadFileContents(SettingsFile("clientversion.ini").str()) == "[版本]\nv=2\n"; },
        "the stored file", commtest::kNetworkWaitMs));
    EXPECT_EQ(TransferProgress::Window(), nullptr) << "closed at the end of the transfer";
}

std::vector<std::string>& BackgroundBatch() {
    static std::vector<std::string> batch;
    return batch;
}

TEST_F(InitialTransferTest, WhileTheBackgroundRequesterRunsTheStockChannelHandsItTheRequestsThatMayWait) {
    BackgroundBatch().clear();
    // Static, so that the lambda can be written without a capture. It is set anew on each run,
    // since the main window may be a different one.
    static HWND requester;
    requester = Main()->m_hWnd;
    GetFrameServices().backgroundRequesterWindow = [] { return requester; };
    // Takes the packets over and returns TRUE for accepted. The clear() puts the moved-from list
    // into a known empty state for the caller.
    GetFrameServices().sendBackgroundRequests = [](std::vector<std::string>& packets) {
        BackgroundBatch() = std::move(packets);
        packets.clear();
        return TRUE;
    };
    LogIn();
    const HandedList& handed = HandedLists().front();
    EXPECT_EQ(handed.flags, 0x1001u);
    EXPECT_EQ(Types(handed.packets).front(), 0x0101);
    EXPECT_TRUE(Find(handed.packets, 0x0103).empty());
    EXPECT_TRUE(Find(handed.packets, 0x0A02).empty());
    // No "NegativeIndex.ini" is written in this test, so the two file requests that could also
    // wait are absent and two of the four kinds of waiting packets are left.
    EXPECT_EQ(Types(BackgroundBatch()), (std::vector<WORD>{0x0103, 0x0A02}));
}

TEST_F(InitialTransferTest, WithoutAConnectedChannelNothingIsAskedAndSubCodeSixClosesTheProgress) {
    HandedLists().clear();
    GetFrameServices().sendRequestList = &SendEachRequest;
    // No login has taken place, so the command finds no connected channel and must not hand over
    // even an empty list.
    frame_->SendMessage(g_msgGetZelMain, SubCommand(g_msgGetZelMain, kInitialRequestsCommand), 0x1);
    EXPECT_TRUE(HandedLists().empty());
    // The window has to be open first, or its absence after the command would prove nothing.
    ASSERT_NE(TransferProgress::Open(), nullptr);
    EXPECT_EQ(frame_->SendMessage(g_msgGetZelMain, SubCommand(g_msgGetZelMain, kCloseProgressCommand), 0), 0);
    EXPECT_EQ(TransferProgress::Window(), nullptr);
}

TEST_F(InitialTransferTest, TheReRequestsSendThePageInOneBatchUnderANewIndex) {
    HandedLists().clear();
    // This dispatcher only records and sends nothing, so the test needs no channel.
    GetFrameServices().sendRequestList = [](int index, std::vector<std::string>& packets, const StockRecordList&,
                                            UINT flags) { HandedLists().push_back({index, flags, packets, false, {}}); };
    static int reportPageReopened = 0;
    // A static keeps its value when the test is run again in the same process, hence the explicit
    // reset.
    reportPageReopened = 0;
    GetFrameServices().reopenReportPageStock = [] { ++reportPageReopened; };
    // A page without requests still sends its (empty) batch; only the full
    // re-request has the report page open its current stock again.
    frame_->SendMessage(g_msgGetZelMain, SubCommand(g_msgGetZelMain, kFullRequestCommand), 0);
    frame_->SendMessage(g_msgGetZelMain, SubCommand(g_msgGetZelMain, kPaneRequestCommand), 0);
    // Put back before the ASSERT below, since TearDown does not restore this entry.
    GetFrameServices().reopenReportPageStock = FrameServices().reopenReportPageStock;
    EXPECT_EQ(reportPageReopened, 1);
    ASSERT_EQ(HandedLists().size(), 2u);
    EXPECT_EQ(HandedLists()[0].flags, 2u);
    EXPECT_EQ(HandedLists()[1].flags, 2u);
    // Each request draws an index of its own, so answers to the earlier one can be told from those
    // to the later.
    EXPECT_NE(HandedLists()[0].index, HandedLists()[1].index);
    // The status requests send nothing of the page when it asks nothing.
    frame_->SendMessage(g_msgGetZelMain, SubCommand(g_msgGetZelMain, kStatusRequestsCommand), 0);
    // Still the two batches from above: unlike the re-requests, the status command does not send
    // an empty one.
    EXPECT_EQ(HandedLists().size(), 2u);
}

}  // namespace
}  // namespace frametest
