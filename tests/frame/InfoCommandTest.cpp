#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "comm/CSiteSettingsBase.h"
#include "comm/PacketWriter.h"
#include "comm/StockCode.h"
#include "frame/CKxChildFrame.h"
#include "frame/InfoCommandApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/net/DownloadApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "widgets/CDlgProgress.h"
#include "platform/base/LetterPairCodec.h"
#include "tests/frame/PageFrameFixture.h"
#include "tests/support/PacketHeaders.h"
#include "tests/support/httpserver/HttpTestServer.h"
#include "tests/support/ui/WaitUntil.h"

namespace frametest {
namespace {

constexpr char kInfoSite[] = "资讯站点";

// A request packet: the type word, zeros, then the bytes at their offsets.
std::vector<BYTE> Packet(WORD type, std::size_t size, std::vector<std::pair<std::size_t, std::string>> parts = {}) {
    PacketWriter packet(testsupport::HeaderOf(type));
    for (const auto& [offset, bytes] : parts) packet.Bytes(offset, bytes);
    packet.PadTo(size);
    const std::string& bytes = packet.Data();
    return std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

std::string CodeBytes(WORD market, const char* code) {
    StockCode stock;
    stock.marketType = market;
    stock.SetCode(code);
    return std::string(reinterpret_cast<const char*>(&stock), sizeof stock);
}

std::string CountBytes(WORD count) { return std::string(reinterpret_cast<const char*>(&count), sizeof count); }

// As a form body carries a record text (letters, digits and signs).
std::string FormEscaped(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte)) {
            escaped += c;
        } else {
            escaped += {'%', kHex[byte >> 4], kHex[byte & 15]};
        }
    }
    return escaped;
}

std::vector<std::string> Names(const std::vector<FormFieldRecord>& fields) {
    std::vector<std::string> names;
    for (const FormFieldRecord& field : fields) names.push_back(field.name.str());
    return names;
}

// A page frame that notes the download states reported to it.
class CReportNotingFrame : public CChildFrame {
    DECLARE_DYNCREATE(CReportNotingFrame)
public:
    static std::vector<LONG>& States() {
        static std::vector<LONG> states;
        return states;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == g_msgDownloadData && wParam == plat::kDownloadProgressReport) {
            States().push_back(reinterpret_cast<const plat::DownloadProgress*>(lParam)->state);
        }
        return CChildFrame::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CReportNotingFrame, CChildFrame)

class InfoCommandTest : public PageFrameTest {
protected:
    // The information site's current server.
    static void SetSiteServer(const std::string& address, const char* virtualPath = "") {
        CSiteSettingsBase& settings = GetSiteSettings();
        settings.WriteString(kInfoSite, "Socket/Http/Https_Cur_Server", "资讯一");
        settings.WriteString("资讯一", "Socket/Http/Https_Address0", address.c_str());
        settings.WriteString("资讯一", "Socket/Http/Https_HttpVirtualPath0", virtualPath);
    }

    testsupport::HttpTestServer server_;
};

// The fields by the packet's type: a named request by its 16-byte name, a
// code list one field per code (no more than the packet holds), a stock
// request by its code, a formula download by "下载公式"; each valued with
// the whole packet's record text.
TEST_F(InfoCommandTest, ThePacketsTypeNamesItsFormFields) {
    struct Case {
        std::vector<BYTE> packet;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {Packet(0x0A01, 40, {{16, "公告栏目"}}), {"公告栏目"}},
        {Packet(0x0901, 40, {{16, "0123456789abcdefXYZ"}}), {"0123456789abcdef"}},
        {Packet(0x0B03, 48, {{16, "skipped"}, {23, "资讯"}}), {"资讯"}},
        {Packet(0x0102, 46, {{20, CountBytes(3)}, {22, CodeBytes(0x1101, "600000")}, {30, CodeBytes(0x1201, "000001")},
                             {38, CodeBytes(0x1101, "600036")}}),
         {"600000", "000001", "600036"}},
        // A count larger than the packet holds.
        {Packet(0x0102, 38, {{20, CountBytes(9)}, {22, CodeBytes(0x1101, "600000")}, {30, CodeBytes(0x1201, "000001")}}),
         {"600000", "000001"}},
        {Packet(0x0202, 24, {{16, CodeBytes(0x1201, "000002")}}), {"000002"}},
        {Packet(0x0009, 20), {"下载公式"}},
        {Packet(0x0305, 20), {}},
        {Packet(0x0202, 18), {}},
    };
    for (const Case& c : cases) {
        const auto fields = InfoCommandFields(c.packet.data(), static_cast<int>(c.packet.size()));
        EXPECT_EQ(Names(fields), c.names);
        for (const FormFieldRecord& field : fields) {
            EXPECT_EQ(field.value, CString("ZelInfoCommand") + EncodeStructText(c.packet.data(), c.packet.size()).c_str());
        }
    }
}

// The command script of the site's current server, its virtual path in
// place of the script's; the local machine when the site has no server.
TEST_F(InfoCommandTest, TheAddressIsTheSitesServerElseTheLocalMachine) {
    EXPECT_EQ(BuildInfoUrl("info/Info.dll?", "ZelInfoCommand"), CString("http://127.0.0.1/info/Info.dll?Info&"));
    SetSiteServer("info.example");
    EXPECT_EQ(BuildInfoUrl("info/Info.dll?", "ZelInfoCommand"), CString("http://info.example/info/Info.dll?ZelInfoCommand&"));
    EXPECT_EQ(BuildInfoUrl("info/Info.dll?", ""), CString("http://info.example/info/Info.dll?"));
    EXPECT_EQ(BuildInfoUrl("", "ZelInfoCommand"), CString("http://info.example/"));
    SetSiteServer("info.example", "zx/Cmd.dll?");
    EXPECT_EQ(BuildInfoUrl("info/Info.dll?", "ZelInfoCommand"), CString("http://info.example/zx/Cmd.dll?ZelInfoCommand&"));
}

// A code-list packet goes to the site's command script as a form post, one
// field per code, field by field.
TEST_F(InfoCommandTest, AnInformationCommandIsPostedToTheSitesCommandScript) {
    testsupport::HttpAnswer answer;
    answer.body = "ok";
    server_.Answer("/info/Info.dll", answer);
    SetSiteServer("127.0.0.1:" + std::to_string(server_.Port()));
    CReportNotingFrame::States().clear();
    CChildFrame* frame = Open(RUNTIME_CLASS(CViewCutPage), kPageTypeReport, RUNTIME_CLASS(CReportNotingFrame));
    ASSERT_NE(frame, nullptr);
    const std::vector<BYTE> packet = Packet(
        0x0102, 38, {{20, CountBytes(2)}, {22, CodeBytes(0x1101, "600000")}, {30, CodeBytes(0x1201, "000001")}});
    ZelInfoCommand(frame, packet.data(), static_cast<int>(packet.size()));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !server_.Requests().empty(); }, "the information command"));
    const auto requests = server_.Requests();
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/info/Info.dll?ZelInfoCommand&");
    const std::string value = "ZelInfoCommand" + EncodeStructText(packet.data(), packet.size());
    EXPECT_EQ(requests[0].body, "600000=" + FormEscaped(value) + "&000001=" + FormEscaped(value));
    // The frame shows the transfer in its progress window until it ends.
    ASSERT_TRUE(testsupport::WaitUntil(
        [] { return !CReportNotingFrame::States().empty() && CReportNotingFrame::States().back() == plat::kDownloadStopped; },
        "the end of the transfer"));
    EXPECT_EQ(CReportNotingFrame::States().front(), plat::kDownloadPreparing);
    EXPECT_EQ(CKxChildFrame::DownloadProgressWindow(), nullptr);
}

// The download reports: state 0 opens the progress window (answer 1),
// progress shows done and total (a total of 0 is nothing done),
// state 2 closes it.
TEST_F(InfoCommandTest, DownloadReportsShowTheirProgressUntilTheyStop) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CViewCutPage));
    ASSERT_NE(frame, nullptr);
    auto report = [&](LONG state, LONG total, LONG done) {
        plat::DownloadProgress progress{state, total, done};
        return frame->SendMessage(g_msgDownloadData, plat::kDownloadProgressReport, reinterpret_cast<LPARAM>(&progress));
    };
    EXPECT_NE(report(0, 0, 0), 0);
    CDlgProgress* dialog = CKxChildFrame::DownloadProgressWindow();
    ASSERT_NE(dialog, nullptr);
    CString status;
    dialog->m_status.GetWindowText(status);
    EXPECT_EQ(status, CString("准备..."));
    EXPECT_EQ(report(5, 10, 3), 0);
    dialog->m_status.GetWindowText(status);
    EXPECT_EQ(status, CString("进行中: 3 / 10"));
    EXPECT_TRUE(dialog->IsWindowVisible());
    // A total of 0 (the bar at nothing done).
    report(4, 0, 5);
    dialog->m_status.GetWindowText(status);
    EXPECT_EQ(status, CString("进行中: 5 / 0"));
    report(2, 1, 10);
    EXPECT_EQ(CKxChildFrame::DownloadProgressWindow(), nullptr);
    // Codes without an action answer 0.
    EXPECT_EQ(frame->SendMessage(g_msgDownloadData, 6, 0), 0);
}

// State 9: the exit is posted first, then the program folder's installer
// starts with this program's file name, so it runs when the program ends;
// its modification time becomes now.
TEST_F(InfoCommandTest, TheInstallReportPostsTheExitAndStartsTheInstaller) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CViewCutPage));
    ASSERT_NE(frame, nullptr);
    const std::filesystem::path installer = plat::HostPath("C:\\JolenStar\\Setup.EXE");
    std::ofstream(installer) << "#!/bin/sh\n";
    std::filesystem::permissions(installer, std::filesystem::perms::owner_all);
    const auto written = std::filesystem::file_time_type::clock::now() - std::filesystem::file_time_type::duration(
                                                                              100000000000LL);
    std::filesystem::last_write_time(installer, written);
    plat::DownloadProgress install{9, 0, 0};
    frame->SendMessage(g_msgDownloadData, plat::kDownloadProgressReport, reinterpret_cast<LPARAM>(&install));
    MSG posted{};
    ASSERT_TRUE(PeekMessage(&posted, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(posted.wParam, 57665u);
    ASSERT_EQ(processes_.starts.size(), 1u);
    EXPECT_EQ(processes_.starts[0].arguments, std::vector<std::string>{"/JolenStar.exe"});
    // Its time is now.
    EXPECT_GT(std::filesystem::last_write_time(installer), written);
}

}  // namespace
}  // namespace frametest
