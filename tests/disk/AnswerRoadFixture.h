#pragma once
// A stand-in child frame for the answer road: a window of this thread that
// hands "ZEL Comm Data" to its router and "ZEL_GET_ZELMAIN" sub-commands to
// the login handling, and that records what the road asks of it, the
// answers its views receive among them.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "disk/road/ChannelEventHost.h"
#include "disk/road/ChannelEventRouter.h"
#include "disk/road/ConnectProgress.h"
#include "disk/road/ServerAnswerHandler.h"
#include "platform/sys/AppProfile.h"
#include "platform/win/WindowApi.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/support/quoteserver/QuoteServer.h"

namespace disktest {

class RecordingProgress : public ConnectProgress {
public:
    void AddLine(const CString& line) override { lines.push_back(line); }
    void SetBar(double fraction) override { bars.push_back(fraction); }
    void SetStatusText(const CString& text) override { status = text; }
    bool IsStoppable() const override { return stoppable; }
    bool KeepsOpen() const override { return keepOpen; }

    std::vector<CString> lines;
    std::vector<double> bars;
    CString status;
    bool stoppable = false;
    bool keepOpen = false;
};

class StandInFrame : public ChannelEventHost {
public:
    StandInFrame();
    ~StandInFrame() override;
    StandInFrame(const StandInFrame&) = delete;
    StandInFrame& operator=(const StandInFrame&) = delete;

    HWND FrameWindow() const override { return hwnd_; }
    ConnectProgress* Progress() override { return progressOpen ? &progress : nullptr; }
    ConnectProgress* OpenProgress() override;
    void CloseProgress() override { progressOpen = false; }
    void UpdateTrayIcon(double fraction) override { tray.push_back(fraction); }
    void ShowWaitPrompt(const CString& text) override { prompts.push_back(text); }
    void ShowStatusTip(const CString& title, const CString& text) override { tips.push_back(title + "|" + text); }
    void DestroyFrame() override { destroyed = true; }
    DWORD LocalConnection() const override { return localConnection; }
    void ForwardToCollectingReport(CommEvent&) override { ++forwarded; }
    void OnServerNotice(const PacketReader& notice) override;
    void HandleServerAnswer(const PacketReader& answer) override;
    void StorePushedAnswer(const PacketReader& answer) override;
    void FanOutPushData(CommEvent& report) override;
    void TakeExpressList(const std::vector<CString>& list) override { express = list; }
    void ReloadInfoTrees() override { ++infoTreeLoads; }
    void ReloadKeyboardOrder() override { ++keyboardOrderLoads; }
    void SetInfoSiteText(const CString& text) override { infoSiteText = text; }
    HWND GradeDialog() const override { return gradeDialog; }
    void ApplyStockUpdates(const PacketReader& answer) override;
    void OpenBlock(const CString& blockName) override { openedBlocks.push_back(blockName); }
    void ImportFormulaFile(const CString& path) override;
    HWND InfoPromptWindow() override { return infoPrompt; }
    void ShowIndexTickers(const PacketReader& answer) override;
    HWND CommentaryWindow() const override { return IsWindow(commentary) ? commentary : HWND(); }
    HWND CreateCommentaryWindow() override;
    int GiveCommentary(const PacketReader& answer) override;
    BYTE CurrentRequestIndex() const override { return requestIndex; }
    bool ParseInfoIndexAnswer(const PacketReader& answer, std::vector<InfoIndexRecord>& records) override;
    void OpenInfoBrowser(const InfoPathFields& path, std::vector<InfoIndexRecord> records,
                         const CString& caption, const StockCode* stock) override;
    void StoreReportInformation(std::string_view text) override { reportInformation.emplace_back(text); }
    HWND ConsultingContainer() const override { return consultingContainer; }

    ChannelEventRouter router{*this};
    ServerAnswerHandler answers{*this};
    RecordingProgress progress;
    bool progressOpen = false;
    int progressOpened = 0;
    std::vector<double> tray;
    std::vector<CString> prompts;
    std::vector<CString> tips;
    bool destroyed = false;
    DWORD localConnection = 0xFFFFFFF0;
    int forwarded = 0;
    // The answers as the frame and its views were handed them.
    std::vector<std::string> notices;
    std::vector<std::string> handled;
    std::vector<std::string> stored;
    std::vector<std::string> views;
    std::vector<CString> express;
    int infoTreeLoads = 0;
    int keyboardOrderLoads = 0;
    CString infoSiteText;
    // lParam of each initial-requests sub-command, and the merged jobs.
    std::vector<LPARAM> initialRequests;
    int mergedJobs = 0;

    // What the handling of server answers asked of the frame.
    HWND gradeDialog;
    HWND infoPrompt;
    HWND consultingContainer;
    std::vector<std::string> stockUpdates;
    std::vector<CString> openedBlocks;
    // Each formula file handed over, with its bytes at that moment.
    std::vector<std::pair<CString, std::string>> formulaFiles;
    std::vector<std::string> tickers;
    // The commentary window the frame makes (with the class of windows
    // that record their messages), 0 when making it fails, and what
    // GiveCommentary answers.
    HWND commentary;
    bool commentaryCreatable = true;
    int commentaryResult = 1;
    std::vector<std::string> commentaries;
    BYTE requestIndex = 0;
    // The records ParseInfoIndexAnswer yields; none makes it fail.
    std::vector<InfoIndexRecord> indexRecords;
    struct Browse {
        InfoPathFields path;
        std::vector<CString> titles;
        CString caption;
    };
    std::vector<Browse> browsed;
    std::vector<std::string> reportInformation;
    // "ZEL_GET_ZELMAIN" after information-service text answers, and the
    // records the frame got as the consulting container ("VORMTEK").
    int infoServiceAnswers = 0;
    std::vector<std::string> forwardedToContainer;

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_;
};

// An index record with the title.
InfoIndexRecord IndexRecord(const char* title);

// A complete answer of event 32 on the connection.
CommEvent AnswerEvent(const std::string& packet, DWORD connection = 0);

// The stand-in frame owns the channels and a quote server answers them;
// the application profile is on "JolenStar.ini".
class OnlineFrameTest : public commtest::ChannelTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Creates the stock channel of the frame: 1 when it did.
    int Create();

    testsupport::QuoteServer quotes_;
    StandInFrame frame_;
    std::optional<plat::AppProfile> profile_;
};

// The frame's stock channel logged in, the login's merge done (its worker
// ends within the test).
class LoggedInFrameTest : public OnlineFrameTest {
protected:
    void SetUp() override;
};

}  // namespace disktest
