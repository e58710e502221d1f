// The updater: a listed update is installed only whole and verified, a
// download cut off, a wrong digest or a name outside the folder leaves the
// folder as it was; the updater's names, its argument, the terminal's
// restart and its installation beside the terminal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/update/UpdateFileList.h"
#include "data/update/UpdateInstaller.h"
#include "data/update/UpdaterProgram.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "platform/core/ModuleVersion.h"
#include "platform/net/DigestApi.h"
#include "platform/sys/FileSystem.h"
#include "tests/support/FakeProcessControl.h"
#include "tests/support/httpserver/HttpTestServer.h"

namespace {

class UpdaterTest : public ::testing::Test {
protected:
    // Serves the bytes and lists them in the section under the name.
    void List(LPCTSTR section, const std::string& name, const std::string& bytes) {
        server_.ServeFile("/" + name, bytes);
        ListEntry(section, name, std::to_string(bytes.size()) + "," + plat::Sha256Hex(bytes) + "," + server_.Url("/" + name));
    }
    void ListEntry(LPCTSTR section, const std::string& name, const std::string& value) {
        IniWriteString(section, name.c_str(), value.c_str(), Config());
    }
    static CString Config() { return GetAppPath(kPathSetting) + "UpdateConfig.ini"; }
    static void Put(const CString& path, const std::string& bytes) {
        ASSERT_TRUE(plat::ReplaceFileContents(static_cast<LPCTSTR>(path), bytes));
    }
    static std::string Read(const CString& path) {
        return plat::ReadFileContents(static_cast<LPCTSTR>(path)).value_or("<missing>");
    }
    static bool Exists(const CString& path) { return plat::PathExists(static_cast<LPCTSTR>(path)); }

    testsupport::HttpTestServer server_;
};

TEST_F(UpdaterTest, InstallsEveryListedFileVerifiedAndLeavesNoCopies) {
    const CString folder = GetAppFolder();
    Put(folder + "JolenStar.exe", "old program");
    List("UpdateFiles", "JolenStar.exe", "new program");
    List("UpdateFiles", "Readme.txt", std::string(100000, 'r'));
    UpdaterProgram updater;
    ASSERT_TRUE(updater.Install(UpdaterProgram::Mode::Program)) << updater.Error().GetString();
    EXPECT_EQ(Read(folder + "JolenStar.exe"), "new program");
    EXPECT_EQ(Read(folder + "Readme.txt"), std::string(100000, 'r'));
    EXPECT_TRUE(plat::IsExecutableFile(static_cast<LPCTSTR>(folder + "JolenStar.exe")));
    EXPECT_FALSE(plat::IsExecutableFile(static_cast<LPCTSTR>(folder + "Readme.txt")));
    for (const char* left : {"JolenStar.exe.old", "JolenStar.exe.part", "Readme.txt.part"}) {
        EXPECT_FALSE(Exists(folder + left)) << left;
    }
}

TEST_F(UpdaterTest, ANameWhoseCharacterEndsInTheBackslashByteIsAFileName) {
    // "乗" is 0x81 0x5C in GBK: its second byte is no folder separator.
    const std::string name = "\x81\x5C.txt";
    server_.ServeFile("/kanji", "text");
    ListEntry("UpdateFiles", name, "4," + plat::Sha256Hex("text") + "," + server_.Url("/kanji"));
    UpdaterProgram updater;
    ASSERT_TRUE(updater.Install(UpdaterProgram::Mode::Program)) << updater.Error().GetString();
    EXPECT_EQ(Read(GetAppFolder() + name.c_str()), "text");
}

TEST_F(UpdaterTest, SettingsFilesGoToTheSettingsFolder) {
    List("FileConfig", "dynnews.ini", "[news]\r\n");
    UpdaterProgram updater;
    ASSERT_TRUE(updater.Install(UpdaterProgram::Mode::Settings));
    EXPECT_EQ(Read(GetAppPath(kPathSetting) + "dynnews.ini"), "[news]\r\n");
    EXPECT_FALSE(Exists(GetAppFolder() + "dynnews.ini"));
}

TEST_F(UpdaterTest, AFailedFileLeavesEveryFileAsItWas) {
    struct Case {
        const char* what;
        testsupport::HttpAnswer answer;
        std::string listedBytes;
    };
    const std::string good(5000, 'n');
    testsupport::HttpAnswer cut = testsupport::HttpAnswer::Plain(200, good);
    cut.cutAfter = 1000;
    const Case cases[] = {
        {"cut off", cut, good},
        {"wrong digest", testsupport::HttpAnswer::Plain(200, good), std::string(5000, 'x')},
        {"wrong size", testsupport::HttpAnswer::Plain(200, good + "+"), good},
        {"not found", testsupport::HttpAnswer::Plain(404, good), good},
    };
    const CString folder = GetAppFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFolderTree(folder + "Setting\\");
        Put(folder + "JolenStar.exe", "old program");
        Put(folder + "Help.chm", "old help");
        List("UpdateFiles", "JolenStar.exe", "new program");
        server_.Answer("/Help.chm", c.answer);
        ListEntry("UpdateFiles", "Help.chm",
                  std::to_string(c.listedBytes.size()) + "," + plat::Sha256Hex(c.listedBytes) + "," + server_.Url("/Help.chm"));
        List("UpdateFiles", "New.dll", "new library");
        UpdaterProgram updater;
        EXPECT_FALSE(updater.Install(UpdaterProgram::Mode::Program));
        EXPECT_FALSE(updater.Error().IsEmpty());
        EXPECT_EQ(Read(folder + "JolenStar.exe"), "old program");
        EXPECT_EQ(Read(folder + "Help.chm"), "old help");
        for (const char* left : {"New.dll", "JolenStar.exe.part", "Help.chm.part", "JolenStar.exe.old"}) {
            EXPECT_FALSE(Exists(folder + left)) << left;
        }
    }
}

TEST_F(UpdaterTest, AListNamingAFileOutsideTheFolderIsRefusedBeforeAnyDownload) {
    for (const char* name : {"..", "..\\Setting\\x.ini", "sub/x.exe", "C:x.exe", "\x1b[2J.exe", "x\x7f.exe"}) {
        SCOPED_TRACE(name);
        DeleteFolderTree(GetAppPath(kPathSetting));
        List("UpdateFiles", "JolenStar.exe", "new program");
        ListEntry("UpdateFiles", name, "3," + plat::Sha256Hex("abc") + "," + server_.Url("/x"));
        UpdaterProgram updater;
        EXPECT_FALSE(updater.Install(UpdaterProgram::Mode::Program));
        EXPECT_TRUE(server_.Requests().empty());
        EXPECT_FALSE(Exists(GetAppFolder() + "JolenStar.exe"));
    }
    for (const std::string& value : {std::string(), std::string("12"), "x," + std::string(64, 'a') + ",http://h/",
                                    std::string("3,abc,http://h/"), "3," + std::string(64, 'a') + ","}) {
        DeleteFolderTree(GetAppPath(kPathSetting));
        ListEntry("UpdateFiles", "a.txt", value);
        CString error;
        EXPECT_FALSE(UpdateFileList::Read(Config(), "UpdateFiles", error)) << value;
    }
}

TEST_F(UpdaterTest, NamesArgumentAndRestart) {
    EXPECT_EQ(UpdaterProgram::ModeOf("/home/u/.local/share/jolenstar/ConfigUpdate.exe"), UpdaterProgram::Mode::Settings);
    EXPECT_EQ(UpdaterProgram::ModeOf("configupdate.EXE"), UpdaterProgram::Mode::Settings);
    EXPECT_EQ(UpdaterProgram::ModeOf("/x/AutoUpdate.exe"), UpdaterProgram::Mode::Program);
    EXPECT_EQ(UpdaterProgram::ProgramFileOf("/JolenStar.exe/7.05.10.50"), CString("JolenStar.exe"));
    EXPECT_EQ(UpdaterProgram::ProgramFileOf("/../7.05"), CString());
    EXPECT_EQ(UpdaterProgram::ProgramFileOf("JolenStar.exe"), CString());

    testsupport::FakeProcessControl processes;
    const CString installed = GetAppFolder() + "JolenStar.exe";
    Put(installed, "record only");
    ASSERT_TRUE(UpdaterProgram::RestartTerminal("JolenStar.exe", "/opt/js/jolenstar"));
    EXPECT_EQ(processes.starts.back().program, "Z:\\opt\\js\\jolenstar") << "a file that cannot run is passed over";
    plat::SetExecutable(static_cast<LPCTSTR>(installed));
    ASSERT_TRUE(UpdaterProgram::RestartTerminal("JolenStar.exe", "/opt/js/jolenstar"));
    EXPECT_EQ(processes.starts.back().program, "C:\\JolenStar\\JolenStar.exe");
    EXPECT_EQ(processes.starts.back().folder, "C:\\JolenStar\\");
    processes.startedId.reset();
    EXPECT_FALSE(UpdaterProgram::RestartTerminal("", "/opt/js/jolenstar"));
}

TEST_F(UpdaterTest, TheBuiltUpdaterIsInstalledUnderBothNamesOnce) {
    const CString built = GetAppFolder() + "build\\jolenstar-update";
    ASSERT_TRUE(plat::CreateFolders(static_cast<LPCTSTR>(GetAppFolder() + "build\\")));
    // The built program carries the marker in the code that reads records:
    // the version list reads each copy's own record, behind the program.
    const std::string program = "updater program" + plat::ModuleVersion::Encode({"\xC3\xA8((", ""});
    Put(built, program);
    const std::filesystem::path host = plat::HostPath(static_cast<LPCTSTR>(built));
    ASSERT_TRUE(UpdaterProgram::InstallUpdaters(host));
    for (const char* name : {"AutoUpdate.exe", "ConfigUpdate.exe"}) {
        const std::string copy = Read(GetAppFolder() + name);
        EXPECT_TRUE(copy.starts_with(program)) << name;
        const auto record = plat::ModuleVersion::Find(copy);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->name, name);
        EXPECT_EQ(record->version, plat::ModuleVersion::ProgramRecord(name).version);
        EXPECT_TRUE(plat::IsExecutableFile(static_cast<LPCTSTR>(GetAppFolder() + name)));
    }
    const std::string installed = Read(GetAppFolder() + "AutoUpdate.exe");
    Put(GetAppFolder() + "ConfigUpdate.exe", "changed by hand");
    EXPECT_TRUE(UpdaterProgram::InstallUpdaters(host));
    EXPECT_EQ(Read(GetAppFolder() + "AutoUpdate.exe"), installed);
    EXPECT_TRUE(Read(GetAppFolder() + "ConfigUpdate.exe").starts_with(program));
    EXPECT_TRUE(UpdaterProgram::InstallUpdaters(host.parent_path() / "none"));
}

}  // namespace
