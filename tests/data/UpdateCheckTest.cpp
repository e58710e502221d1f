// The update check: a newer version is offered and, on OK, the updater
// starts and the program exits without its question; a current version
// is reported to a manual check, and an automatic one starts the settings
// updater instead; every failure ends the check silently.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/CUpdateProgramThread.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "frame/MainLinkCommands.h"
#include "platform/afx/CWnd.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinMessages.h"
#include "tests/support/FakeProcessControl.h"
#include "tests/support/httpserver/HttpTestServer.h"
#include "tests/support/ui/UiTest.h"

namespace {

// Has to equal the version the program reports for itself, because the test server answers only
// under a path that contains it.
constexpr char kLocalVersion[] = "7.05.10.50";
constexpr char kNewVersionQuestion[] = "发现新的客户端版本，是否立即更新？";
constexpr char kCurrentVersionText[] = "当前版本是最新版本！";
constexpr UINT kAppExitCommand = 57665;

// Runs the real check against a local HTTP server, while a fake process control notes the programs
// it would start. The options and the check's flag belong to the whole process, so SetUp puts them
// in a known state and TearDown restores the option and clears the flag.
class UpdateCheckTest : public testsupport::UiTest {
protected:
    // The static local lets the default options be created only once per process, even when the
    // suite is set up again.
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }
    void SetUp() override {
        UiTest::SetUp();
        main_ = MakeTopLevel();
        closeQuestion_ = GetPublicData()->GetOptionByKey(26211)->value;
        // With 0 the next check counts as automatic, with 1 as manual; tests write to it through
        // the returned reference.
        MainLinkCommands::UpdateCheckStarted() = 0;
        // The check replaces #LocVersion# with the running version before it asks, which gives the
        // path that Serve answers.
        IniWriteString("VersionInfo", "VerURL", server_.Url("/update/#LocVersion#/UpdateConfig.ini").c_str(),
                       GetOptionsFilePath());
        // Both files must exist for the check to try a start. Their content does not matter, since
        // starts go to the fake.
        for (const char* updater : {"AutoUpdate.exe", "ConfigUpdate.exe"}) {
            const CString path = GetAppFolder() + updater;
            plat::ReplaceFileContents(static_cast<LPCTSTR>(path), "#!/bin/sh\n");
            plat::SetExecutable(static_cast<LPCTSTR>(path));
        }
    }
    void TearDown() override {
        GetPublicData()->GetOptionByKey(26211)->value = closeQuestion_;
        MainLinkCommands::UpdateCheckStarted() = 0;
        UiTest::TearDown();
    }

    void Serve(const std::string& config) {
        server_.Answer("/update/" + std::string(kLocalVersion) + "/UpdateConfig.ini",
                       testsupport::HttpAnswer::Plain(200, config));
    }
    // Runs one check on this thread, the user answering questions so.
    void Check(int answer = IDOK) {
        plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            // Only message boxes are answered here; nullopt leaves other modal windows to their
            // usual handling.
            if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
            boxes_.emplace_back(request.text.GetString());
            return answer;
        });
        CUpdateProgramThread thread;
        // The thread object lives on the stack and must not delete itself.
        thread.m_bAutoDelete = FALSE;
        thread.m_pMainWnd = CWnd::FromHandle(main_);
        // Called directly, InitInstance does the whole check before it returns; FALSE means that
        // the thread needs no message loop afterwards.
        EXPECT_FALSE(thread.InitInstance());
        // Delivers what the check posted, such as the exit command that Exited looks for.
        Pump();
    }
    bool Exited() const {
        for (const auto& record : Records(WM_COMMAND)) {
            if (record.hwnd == main_ && record.wParam == kAppExitCommand) return true;
        }
        return false;
    }
    std::vector<std::string> Started() const {
        std::vector<std::string> started;
        for (const auto& start : processes_.starts) {
            // Joins program, folder and arguments with bars, so an empty folder shows as two bars
            // in a row.
            std::string line = start.program + "|" + start.folder;
            for (const auto& argument : start.arguments) line += "|" + argument;
            started.push_back(line);
        }
        return started;
    }

    testsupport::HttpTestServer server_;
    testsupport::FakeProcessControl processes_;
    std::vector<std::string> boxes_;
    HWND main_;
    CString closeQuestion_;
};

TEST_F(UpdateCheckTest, ANewerVersionStartsTheUpdaterAndExitsWithoutTheQuestion) {
    Serve("[UPDATE]\r\nVersion=7.05.10.51\r\n");
    Check(IDOK);
    EXPECT_EQ(boxes_, std::vector<std::string>{kNewVersionQuestion});
    EXPECT_EQ(Started(), std::vector<std::string>{"C:\\JolenStar\\AutoUpdate.exe||/JolenStar.exe/7.05.10.50"});
    // The option is turned off before the exit, which is what keeps the closing question away.
    EXPECT_EQ(GetPublicData()->GetOptionByKey(26211)->value, CString("0"));
    EXPECT_TRUE(Exited());
    ASSERT_EQ(server_.Requests().size(), 1u);
}

// Three checks fail to end the program in turn: the user declines, the start is tried but gives no
// process, and the updater file is gone.
TEST_F(UpdateCheckTest, TheProgramEndsOnlyForAnUpdaterThatStarted) {
    Serve("[UPDATE]\r\nVersion=7.1\r\n");
    Check(IDCANCEL);
    EXPECT_TRUE(processes_.starts.empty());
    // The fake still notes the attempt but returns no process id, so the count rises to 1 while
    // the program must go on.
    processes_.startedId.reset();
    Check(IDOK);
    EXPECT_EQ(processes_.starts.size(), 1u);
    DeleteFile(GetAppFolder() + "AutoUpdate.exe");
    Check(IDOK);
    EXPECT_EQ(processes_.starts.size(), 1u) << "no updater file, nothing started";
    EXPECT_EQ(boxes_.size(), 3u);
    EXPECT_FALSE(Exited());
    // The closing question may be switched off only once the updater runs; otherwise the user
    // would lose it for good.
    EXPECT_EQ(GetPublicData()->GetOptionByKey(26211)->value, closeQuestion_);
}

TEST_F(UpdateCheckTest, VersionsCompareAsText) {
    const struct {
        const char* remote;
        bool newer;
    } cases[] = {{"7.05.10.51", true}, {"7.1", true}, {"7.05.10.50", false}, {"10.0", false}, {"7.05.10.5", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote);
        boxes_.clear();
        // Makes the check manual, so a version that is not newer gives a box and not a start of
        // the settings updater.
        MainLinkCommands::UpdateCheckStarted() = 1;
        Serve(std::string("[UPDATE]\r\nVersion=") + c.remote + "\r\n");
        Check(IDCANCEL);
        EXPECT_EQ(boxes_, std::vector<std::string>{c.newer ? kNewVersionQuestion : kCurrentVersionText});
    }
}

TEST_F(UpdateCheckTest, AnAutomaticCheckOfTheCurrentVersionStartsTheSettingsUpdater) {
    Serve("[UPDATE]\r\nVersion=7.05.10.50\r\n[FileConfig]\r\ndynnews.ini=9,x,http://h/\r\n");
    Check();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(MainLinkCommands::UpdateCheckStarted(), 1);
    EXPECT_EQ(Started(), std::vector<std::string>{"C:\\JolenStar\\ConfigUpdate.exe|C:\\JolenStar"});
    // The same answer now gives a box, because the first check set the flag and this one counts as
    // manual.
    Check();
    EXPECT_EQ(boxes_, std::vector<std::string>{kCurrentVersionText}) << "the check is marked done";
    EXPECT_EQ(processes_.starts.size(), 1u);

    MainLinkCommands::UpdateCheckStarted() = 0;
    Serve("[UPDATE]\r\nVersion=7.05.10.50\r\n[FileConfig]\r\n");
    Check();
    EXPECT_EQ(processes_.starts.size(), 1u) << "no settings files, no updater";
    // The flag is set by a completed automatic check even when there was nothing to start.
    EXPECT_EQ(MainLinkCommands::UpdateCheckStarted(), 1);
}

// The 404 answer carries a valid current version, which would give a box in a manual check, so its
// silence shows that the status is looked at before the text. The flag keeps its value, so a
// failed automatic check does not turn the next one into a manual one.
TEST_F(UpdateCheckTest, FailuresEndTheCheckSilently) {
    struct Case {
        const char* what;
        testsupport::HttpAnswer answer;
    };
    const Case cases[] = {
        {"not found", testsupport::HttpAnswer::Plain(404, "[UPDATE]\r\nVersion=7.05.10.50\r\n")},
        {"server error", testsupport::HttpAnswer::Plain(500, "")},
        {"no version", testsupport::HttpAnswer::Plain(200, "<html>maintenance</html>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const BYTE manual : {0, 1}) {
            MainLinkCommands::UpdateCheckStarted() = manual;
            server_.Answer("/update/" + std::string(kLocalVersion) + "/UpdateConfig.ini", c.answer);
            Check();
            EXPECT_TRUE(boxes_.empty());
            EXPECT_TRUE(processes_.starts.empty());
            EXPECT_EQ(MainLinkCommands::UpdateCheckStarted(), manual);
        }
    }
    IniWriteString("VersionInfo", "VerURL", nullptr, GetOptionsFilePath());
    // The cases above have already made requests, so only the difference counts.
    const std::size_t asked = server_.Requests().size();
    Check();
    EXPECT_EQ(server_.Requests().size(), asked) << "no address, no network";
    EXPECT_TRUE(boxes_.empty());
}

}  // namespace
