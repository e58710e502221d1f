/*
 * Checks the shell's wrappers around optional libraries: formula manager, download, trade window,
 * resources, chat and business container. Small functions stand in for the entry points of the
 * chat, trade, resource and business libraries and are registered under made-up library names, so
 * that a wrapper finds them by name as it would find a real library's. Most of them add a text to
 * one shared list, and the tests compare that list with the calls they expect, in order. Libraries
 * that are absent, incomplete or throwing are covered too.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "comm/PasswordScrambling.h"
#include "formula/CompManRequest.h"
#include "platform/core/LibraryApi.h"
#include "platform/core/LibraryRegistry.h"
#include "platform/net/DownloadApi.h"
#include "platform/sys/ProfileApi.h"
#include "shell/CBizContnrLib.h"
#include "shell/CChatLib.h"
#include "shell/CCompManLib.h"
#include "shell/CDownloadLib.h"
#include "shell/CResourceDllLib.h"
#include "shell/CTradeWindowLib.h"
#include "tests/shell/ShellFiles.h"

namespace shelltest {
namespace {

using Registrar = plat::LibraryRegistry::EntryRegistrar;

// Every call of the test libraries, one text each.
std::vector<std::string>& LibraryCalls() {
    // Built on first use, so the list exists whenever a library function is called, whatever the
    // order of static initialisation.
    static std::vector<std::string> calls;
    return calls;
}

LONG ChatRegisterDialog() {
    LibraryCalls().push_back("register");
    return 1;
}

LONG ChatAutoLogin(LPCSTR user, LPCSTR password, int proxyMode, LPCSTR address, LPCSTR port, LPCSTR proxyUser,
                   LPCSTR proxyPassword) {
    // The user name "throw" makes the library fail in the middle of a login. It throws before the
    // call is recorded.
    if (std::string(user) == "throw") throw std::runtime_error("chat");
    LibraryCalls().push_back(std::string("login ") + user + " " + password + " " + std::to_string(proxyMode) + " " +
                             address + " " + port + " " + proxyUser + " " + proxyPassword);
    return 1;
}

LONG ChatUnRegister() {
    LibraryCalls().push_back("unregister");
    return 1;
}

LONG ChatRoom(int room) {
    LibraryCalls().push_back("room " + std::to_string(room));
    return 1;
}

HWND TradeWindow(HWND host, LONG_PTR value) {
    LibraryCalls().push_back("trade " + std::to_string(value));
    // The answer depends on the host, so 0x10000 must come back as 0x10001. That shows the handle
    // really passed through the library.
    return HWND(host.value + 1);
}

LONG ResourceLoad(LPCSTR folder, LONG_PTR value) {
    LibraryCalls().push_back(std::string("resources ") + folder + " " + std::to_string(value));
    return 1;
}

HWND BusinessWindow(HWND parent) {
    LibraryCalls().push_back("business " + std::to_string(parent.value));
    return HWND(0x20000);
}

HWND ThrowingBusinessWindow(HWND) { throw std::runtime_error("business"); }

// Records nothing: the container's loader needs this entry to exist, and these tests do not call
// it.
LONG BusinessLogin() { return 1; }

// The registrars are constants at namespace scope, so the entries are in place before the first
// test runs. The names have to match what the wrappers look up, odd spellings included.
const Registrar kChatRegister("ShellTestChat.dll", "HwRegisterDialog", &ChatRegisterDialog);
const Registrar kChatLogin("ShellTestChat.dll", "HwAutoLoggin", &ChatAutoLogin);
const Registrar kChatUnRegister("ShellTestChat.dll", "HwUnRegister", &ChatUnRegister);
const Registrar kChatRoom("ShellTestChat.dll", "HwChannalRoom", &ChatRoom);
// An older chat library without its sign-off.
const Registrar kOldChatLogin("ShellTestOldChat.dll", "HwAutoLoggin", &ChatAutoLogin);
const Registrar kTrade("ShellTestTrade.dll", "CreateJyWindow", &TradeWindow);
const Registrar kBusiness("ShellTestBusiness.dll", "DLLBizContnr", &BusinessWindow);
const Registrar kBusinessLogin("ShellTestBusiness.dll", "Login", &BusinessLogin);
const Registrar kThrowingBusiness("ShellTestThrowingBusiness.dll", "DLLBizContnr", &ThrowingBusinessWindow);
const Registrar kThrowingBusinessLogin("ShellTestThrowingBusiness.dll", "Login", &BusinessLogin);
// A container library without its login.
const Registrar kBusinessWithoutLogin("ShellTestOldBusiness.dll", "DLLBizContnr", &BusinessWindow);
const Registrar kResources("ShellTestResource.dll", "ZelLoad", &ResourceLoad);

class LibraryLoaderTest : public ::testing::Test {
protected:
    // The list outlives a test, so calls left from the one before would spoil the comparison.
    void SetUp() override { LibraryCalls().clear(); }

    // The quote site's saved login and proxy in Communication.ini.
    static void WriteQuoteSite(const char* user, const char* password, bool proxy) {
        const CString file = SettingFile("Communication.ini");
        WritePrivateProfileString("行情站点信息", "Socket/Http/Https_Cur_Server", "站点一", file);
        WritePrivateProfileString("站点一", "Socket/Http/Https_UserID0", user, file);
        WritePrivateProfileString("站点一", "Socket/Http/Https_SavePwd0", "1", file);
        // Saved in scrambled form, because the login code turns the stored text back before using
        // it. An empty password stands for no saved login.
        WritePrivateProfileString("站点一", "Socket/Http/Https_Pwd0", ScramblePassword(password), file);
        // Returning here leaves proxy keys from an earlier call in the file. A test that needs
        // both cases has to write the one without a proxy first.
        if (!proxy) return;
        WritePrivateProfileString("行情站点信息", "Socket/Http/Https_UseProxy", "1", file);
        WritePrivateProfileString("行情站点信息", "Socket/Http/Https_ProxyAddr", "10.0.0.9", file);
        WritePrivateProfileString("行情站点信息", "Socket/Http/Https_ProxyPort", "8080", file);
        WritePrivateProfileString("行情站点信息", "Socket/Http/Https_ProxyType", "1", file);
        WritePrivateProfileString("行情站点信息", "Socket/Http/Https_ProxyUser", "代理", file);
        WritePrivateProfileString("行情站点信息", "Socket/Http/Https_ProxyPwd", ScramblePassword("pp"), file);
    }
};

TEST_F(LibraryLoaderTest, MissingLibrariesAnswerZeroAndDoNothing) {
    CCompManLib compMan("Missing.dll");
    EXPECT_FALSE(compMan.Load());
    CompManRequest request(kCompManKeyboardCodes);
    // Each wrapper is called although its load failed: results come back as zero or null, and
    // calls without a result simply return.
    EXPECT_EQ(compMan.OpenExpress(5, &request), 0);
    EXPECT_EQ(compMan.OpenCompile(HWND(), 0, 0), 0);
    EXPECT_EQ(compMan.OnMessage(0xC000, 0x100A, 0), 0);
    EXPECT_EQ(compMan.FindExpression("MACD"), nullptr);
    compMan.CloseCompile(0);
    compMan.SetControlColor(0, nullptr);
    CDownloadLib download("Missing.dll");
    EXPECT_FALSE(download.Load());
    EXPECT_EQ(download.OperatorA(nullptr), 0);
    CTradeWindowLib trade;
    EXPECT_FALSE(trade.Load());
    EXPECT_EQ(trade.CreateJyWindow(HWND(0x10000), 0), HWND());
    CResourceDllLib resources;
    resources.Run("C:\\JolenStar\\");
    EXPECT_TRUE(LibraryCalls().empty());
}

TEST_F(LibraryLoaderTest, PresentLibrariesAreCalledThroughTheirEntryPoints) {
    CCompManLib compMan;
    // Opening a request loads the formula manager on the spot.
    CompManRequest request(0x7777);
    // The manager answers 0 to this request code, so the proof that it was loaded is the module
    // handle on the next line.
    EXPECT_EQ(compMan.OpenExpress(5, &request), 0);
    EXPECT_TRUE(GetModuleHandle(kCompManModule));
    EXPECT_TRUE(compMan.Load());
    CDownloadLib download;
    ASSERT_TRUE(download.Load());
    FourTextRecord site;
    site.command = plat::kDownloadRegisterSite;
    EXPECT_EQ(download.OperatorA(&site), 1);
    EXPECT_EQ(download.m_zelStart(), 1);
    CTradeWindowLib trade("ShellTestTrade.dll");
    ASSERT_TRUE(trade.Load());
    EXPECT_EQ(trade.CreateJyWindow(HWND(0x10000), 0), HWND(0x10001));
    EXPECT_EQ(trade.m_hWndTrade, HWND(0x10001));
    CResourceDllLib resources("ShellTestResource.dll");
    resources.Run("C:\\JolenStar\\");
    // The default-named libraries do not write to the list, so just the two test libraries appear.
    // Both received 0 as their value.
    EXPECT_EQ(LibraryCalls(), (std::vector<std::string>{"trade 0", "resources C:\\JolenStar\\ 0"}));
}

TEST_F(LibraryLoaderTest, TheChatLibraryExplainsWhyItCannotLoad) {
    CChatLib missing;
    EXPECT_FALSE(missing.Load());
    EXPECT_EQ(missing.m_strError, "装载失败,文件zevur.dll不存在或者已损坏!   ");
    EXPECT_FALSE(missing.AutoLogin());
    CChatLib old("ShellTestOldChat.dll");
    EXPECT_FALSE(old.Load());
    EXPECT_EQ(old.m_strError, "加载接口函数失败,可能使用了不匹配版本的ShellTestOldChat.dll文件!   ");
    // A library that lacks an entry is released again and does not stay loaded half usable.
    EXPECT_FALSE(GetModuleHandle("ShellTestOldChat.dll"));
}

TEST_F(LibraryLoaderTest, TheChatLoginUsesTheSavedLoginOrLetsTheLibraryAsk) {
    {
        CChatLib chat("ShellTestChat.dll");
        ASSERT_TRUE(chat.Load());
        WriteQuoteSite("张三", "", false);
        EXPECT_TRUE(chat.AutoLogin());
        WriteQuoteSite("张三", "mima", true);
        EXPECT_TRUE(chat.AutoLogin());
    }
    // Loading gives "register". The first login has no password, so the library is just sent to
    // room 1; the second passes the saved data, with stored proxy type 1 arriving as mode 3, and
    // then enters the room too.
    EXPECT_EQ(LibraryCalls(), (std::vector<std::string>{"register", "room 1",
                                                        "login 张三 mima 3 10.0.0.9 8080 代理 pp", "room 1",
                                                        "unregister"}));
}

TEST_F(LibraryLoaderTest, AChatLibraryThatFailsIsFreedWithItsText) {
    CChatLib chat("ShellTestChat.dll");
    ASSERT_TRUE(chat.Load());
    WriteQuoteSite("throw", "mima", false);
    // The exception is caught inside the wrapper, which sets the text, frees the library and
    // reports failure. The second login below then fails because nothing is loaded.
    EXPECT_FALSE(chat.AutoLogin());
    EXPECT_EQ(chat.m_strError, "运行聊天精灵时出现无法预知的错误,请检查文件ShellTestChat.dll的完整性!   ");
    EXPECT_FALSE(GetModuleHandle("ShellTestChat.dll"));
    EXPECT_FALSE(chat.AutoLogin());
}

TEST_F(LibraryLoaderTest, TheBusinessContainerNeedsItsWindowAndLoginEntriesAndKeepsItsWindow) {
    CBizContnrLib library;
    EXPECT_FALSE(library.Load("Missing.dll"));
    EXPECT_FALSE(library.Load("ShellTestOldBusiness.dll")) << "no Login";
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.CreateBizWindow(HWND(0x10000)), HWND());

    ASSERT_TRUE(library.Load("ShellTestThrowingBusiness.dll"));
    EXPECT_EQ(library.CreateBizWindow(HWND(0x10000)), HWND()) << "what the library throws stays there";
    EXPECT_EQ(BizContainerWindow(), HWND());
    // Needed before the next load: a library object that already holds one answers TRUE and keeps
    // it, as the repeated Load below shows.
    library.Free();

    ASSERT_TRUE(library.Load("ShellTestBusiness.dll"));
    EXPECT_TRUE(library.Load(kBizContnrModule)) << "loaded already";
    EXPECT_EQ(library.CreateBizWindow(HWND(0x10000)), HWND(0x20000));
    EXPECT_EQ(BizContainerWindow(), HWND(0x20000));
    // 65536 is the parent 0x10000 in decimal. The throwing library added no entry.
    EXPECT_EQ(LibraryCalls(), (std::vector<std::string>{"business 65536"}));
    // The window is kept in a global, and this handle belongs to no real window, so it must not
    // reach later tests.
    BizContainerWindow() = HWND();
}

}  // namespace
}  // namespace shelltest
