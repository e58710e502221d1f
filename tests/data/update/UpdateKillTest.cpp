// An update killed at any point of its install is whole after the next
// start: every file of the old version or every file of the new one, and
// nothing left beside them.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/update/UpdateFileList.h"
#include "data/update/UpdateInstaller.h"
#include "data/update/UpdateJournal.h"
#include "foundation/AppPath.h"
#include "platform/net/DigestApi.h"
#include "platform/sys/FileSystem.h"
#include "tests/support/KillLoop.h"
#include "tests/support/httpserver/HttpTestServer.h"

namespace {

constexpr int kReplacedFiles = 5;

CString Folder() { return GetAppFolder(); }

std::string Bytes(int version, int file) {
    return "version " + std::to_string(version) + " of file " + std::to_string(file) + std::string(3000, 'x');
}

CString Replaced(int file) {
    CString name;
    name.Format("Module%02d.dll", file);
    return name;
}

// Each version also brings a file no version before had.
CString Added(int version) {
    CString name;
    name.Format("Added%d.txt", version);
    return name;
}

std::optional<std::string> Read(const CString& name) { return plat::ReadFileContents(static_cast<LPCTSTR>(Folder() + name)); }

// The version every file holds, or nullopt when they differ or a copy,
// a part or the journal is left.
std::optional<int> HeldVersion() {
    const std::optional<std::string> first = Read(Replaced(0));
    if (!first) return std::nullopt;
    const int version = std::stoi(first->substr(8));
    for (int file = 0; file < kReplacedFiles; ++file) {
        if (Read(Replaced(file)) != Bytes(version, file)) return std::nullopt;
        for (const char* suffix : {".old", ".part", ".part.part"}) {
            if (Read(Replaced(file) + suffix)) return std::nullopt;
        }
    }
    if (Read(Added(version + 1)) || (version > 0 && Read(Added(version)) != Bytes(version, -1))) return std::nullopt;
    if (Read("update.journal")) return std::nullopt;
    return version;
}

void PutVersionZero() {
    DeleteFolderTree(Folder());
    plat::CreateFolders(static_cast<LPCTSTR>(Folder()));
    for (int file = 0; file < kReplacedFiles; ++file) {
        ASSERT_TRUE(plat::ReplaceFileContents(static_cast<LPCTSTR>(Folder() + Replaced(file)), Bytes(0, file)));
    }
}

UpdateFile Listed(testsupport::HttpTestServer& server, const CString& name, const std::string& bytes) {
    const std::string path = "/" + std::string(static_cast<LPCTSTR>(name));
    server.ServeFile(path, bytes);
    UpdateFile file;
    file.name = name;
    file.size = bytes.size();
    file.sha256 = plat::Sha256Hex(bytes);
    file.url = server.Url(path).c_str();
    return file;
}

TEST(UpdateKillTest, AnInstallKilledAnywhereIsWholeAfterTheNextStart) {
    PutVersionZero();
    std::unique_ptr<testsupport::HttpTestServer> server;  // made in each child
    testsupport::KillLoop kills(7215);
    const testsupport::KillFigures figures = kills.Run(
        testsupport::KillCount(20),
        [&](int version) {
            if (!server) server = std::make_unique<testsupport::HttpTestServer>();
            std::vector<UpdateFile> files;
            for (int file = 0; file < kReplacedFiles; ++file) {
                files.push_back(Listed(*server, Replaced(file), Bytes(version, file)));
            }
            files.push_back(Listed(*server, Added(version), Bytes(version, -1)));
            UpdateInstaller installer(Folder());
            return installer.Install(files);
        },
        [](int reported) -> std::optional<int> {
            // The next start of the terminal.
            UpdateJournal::Recover(Folder());
            const std::optional<int> held = HeldVersion();
            if (held != reported && held != reported + 1) return std::nullopt;
            return held;
        },
        PutVersionZero);
    EXPECT_EQ(figures.failures, 0) << "of " << figures.kills << " kills";
}

// A download killed on its way leaves the part's own partial file.
TEST(UpdateKillTest, TheNextStartRemovesTheFilesOfADownloadKilledOnItsWay) {
    PutVersionZero();
    for (const char* left : {"Module00.dll.part", "Module00.dll.part.part", "Added1.txt.part.part"}) {
        ASSERT_TRUE(plat::ReplaceFileContents(static_cast<LPCTSTR>(Folder() + left), "half"));
    }
    ASSERT_TRUE(plat::ReplaceFileContents(static_cast<LPCTSTR>(Folder() + "update.journal"),
                                          "0\n1Module00.dll\n0Added1.txt\n"));
    UpdateJournal::Recover(Folder());
    EXPECT_EQ(HeldVersion(), 0);
    EXPECT_FALSE(Read("Added1.txt.part.part"));
}

// A journal an installer still running holds is left alone.
TEST(UpdateKillTest, TheNextStartLeavesARunningInstallAlone) {
    PutVersionZero();
    ASSERT_TRUE(plat::ReplaceFileContents(static_cast<LPCTSTR>(Folder() + "Module00.dll.old"), Bytes(7, 0)));
    ASSERT_TRUE(plat::ReplaceFileContents(static_cast<LPCTSTR>(Folder() + "update.journal"), "1\n1Module00.dll\n"));
    UpdateJournal::Recover(Folder());  // process 1 runs
    EXPECT_EQ(Read("Module00.dll.old"), Bytes(7, 0));
    ASSERT_TRUE(plat::ReplaceFileContents(static_cast<LPCTSTR>(Folder() + "update.journal"), "0\n1Module00.dll\n0..\n"));
    UpdateJournal::Recover(Folder());  // a name outside the folder: unreadable
    EXPECT_FALSE(Read("update.journal"));
    EXPECT_EQ(Read("Module00.dll"), Bytes(0, 0));
}

}  // namespace
