/*
 * Checks unpacking and packing of zip archives, both through the plat functions and through the
 * UnZip entry point looked up in ZipDll.dll. The tests write archives under the program folder,
 * unpack them and read the files back by program path. They cover entry names that lead out of the
 * target folder, damaged archives, failed renames and a process killed halfway. Behind most of
 * them is one rule: a target file is either whole or as it was, and no hidden temporary stays
 * behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/LibraryApi.h"
#include "platform/core/Zip.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/NoticeLog.h"
#include "tests/support/KillLoop.h"
#include "tests/support/ZipArchiveWriter.h"

namespace zip_test {

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not the
// test that called it.
void WriteZip(const std::string& programPath, const std::vector<testsupport::ZipEntry>& entries) {
    ASSERT_TRUE(testsupport::WriteZipArchive(programPath, entries));
}

// The marker lets a test tell an absent file from an empty one.
std::string Read(const std::string& programPath) {
    return plat::ReadFileContents(programPath).value_or("<missing>");
}


// Version v of an archive: four entries whose text says v.
std::string UnpackedVersion(int version, int entry) {
    // The length changes from one version to the next, so old and new content cannot be mixed
    // unnoticed. Version 8, entry 2 is "8:" and 21000 times 'c'; version 9 has 22000 letters.
    return std::to_string(version) + ":" + std::string(20000 + version % 7 * 1000, static_cast<char>('a' + entry));
}

bool UnpackVersion(int version) {
    std::vector<testsupport::ZipEntry> entries;
    for (int entry = 0; entry < 4; ++entry) entries.push_back({"f" + std::to_string(entry) + ".txt", UnpackedVersion(version, entry)});
    // Every version goes through the same archive path and into the same folder, so each unpack
    // replaces the files of the one before. Nothing is unpacked if the archive could not be
    // written.
    return testsupport::WriteZipArchive("C:\\JolenStar\\box\\v.zip", entries) &&
           plat::UnzipToFolder("C:\\JolenStar\\box\\v.zip", "C:\\JolenStar\\box\\out").Succeeded();
}

// The oldest version the files hold, each whole; nullopt for a file torn
// or of neither version.
std::optional<int> UnpackedHeld(int reported) {
    // Starts at the newest version allowed and is lowered by each older file. With reported 7, one
    // file at 8 and three at 7 give 7: a mix of versions is accepted as long as each file is
    // whole.
    int oldest = reported + 1;
    for (int entry = 0; entry < 4; ++entry) {
        const std::string text = Read("C:\\JolenStar\\box\\out\\f" + std::to_string(entry) + ".txt");
        // atoi stops at the colon. A missing file reads as version 0, and the full comparison on
        // the next line then rejects it even when reported is 0.
        const int version = std::atoi(text.c_str());
        if ((version != reported && version != reported + 1) || text != UnpackedVersion(version, entry)) return std::nullopt;
        oldest = std::min(oldest, version);
    }
    return oldest;
}

}  // namespace zip_test

using zip_test::Read;

TEST(ZipTest, UnpacksOnlyTheEntriesThatStayInTheFolder) {
    ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\box\\out\\"));
    // Eleven entries: five files to extract, five names that leave the folder, and one directory,
    // which is in neither count. The flag on one entry marks its name as UTF-8; the other Chinese
    // name is stored as GBK.
    zip_test::WriteZip("C:\\JolenStar\\box\\a.zip", {{"good.txt", "good"},
                                                     {"sub/inner.txt", "inner"},
                                                     {"empty/", ""},
                                                     {"中文.txt", "gbk name"},
                                                     {u8"名单.txt", "utf-8 name", true},
                                                     {"../evil1.txt", "x"},
                                                     {"/evil2.txt", "x"},
                                                     {"C:/evil3.txt", "x"},
                                                     {"sub/../../evil4.txt", "x"},
                                                     {"a\\..\\..\\evil5.txt", "x"},
                                                     {"sub/./again.txt", "again"}});
    // The archive exists but the target folder does not, and the call does not go ahead without
    // it.
    EXPECT_FALSE(plat::UnzipToFolder("C:\\JolenStar\\box\\a.zip", "C:\\JolenStar\\nowhere").opened);

    plat::UnzipResult result = plat::UnzipToFolder("C:\\JolenStar\\box\\a.zip", "C:\\JolenStar\\box\\out");
    // Refused entries do not make the unpack fail; they are only counted.
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(result.extracted, 5);
    EXPECT_EQ(result.refused, 5);
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(Read("C:\\JolenStar\\box\\out\\good.txt"), "good");
    EXPECT_EQ(Read("C:\\JolenStar\\box\\out\\sub\\inner.txt"), "inner");
    // The "." part is dropped, so this entry joins inner.txt in the same folder.
    EXPECT_EQ(Read("C:\\JolenStar\\box\\out\\sub\\again.txt"), "again");
    EXPECT_EQ(Read("C:\\JolenStar\\box\\out\\中文.txt"), "gbk name");
    EXPECT_EQ(Read("C:\\JolenStar\\box\\out\\名单.txt"), "utf-8 name");
    EXPECT_TRUE(plat::PathExists("C:\\JolenStar\\box\\out\\empty\\"));

    // Nothing landed anywhere else, in the program folder or above it.
    std::filesystem::path home = plat::HostPath("C:\\JolenStar");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        EXPECT_EQ(entry.path().filename().string().find("evil"), std::string::npos) << entry.path();
    }
    // The loop above covers the program folder. These checks look one level above it, and at the
    // host's root, where an absolute entry name could land.
    for (int i = 1; i <= 5; ++i) {
        std::string name = "evil" + std::to_string(i) + ".txt";
        EXPECT_FALSE(std::filesystem::exists(home.parent_path() / name));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path("/") / name));
    }
}

TEST(ZipTest, ZipsFilesUnderTheirBareNamesAndTheStandInUnpacksThem) {
    ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\data\\"));
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\data\\one.txt", "first"));
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\data\\两.dat", std::string(100000, 'z')));
    ASSERT_TRUE(plat::ZipFiles("C:\\JolenStar\\pack.zip",
                               {"C:\\JolenStar\\data\\one.txt", "C:\\JolenStar\\data\\两.dat"}));
    // A missing source file fails the whole call, and no partial archive is left.
    EXPECT_FALSE(plat::ZipFiles("C:\\JolenStar\\other.zip", {"C:\\JolenStar\\data\\missing.txt"}));
    EXPECT_FALSE(plat::PathExists("C:\\JolenStar\\other.zip"));

    ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\unpacked\\"));
    using UnZipEntry = UINT (*)(LPCSTR, LPCSTR);
    HMODULE zipDll = LoadLibrary("ZipDll.dll");
    // GetProcAddress returns an untyped function pointer, so the cast has to match the entry
    // point's real signature. UnZip returns nonzero on success and 0 on failure.
    auto unzip = reinterpret_cast<UnZipEntry>(GetProcAddress(zipDll, "UnZip"));
    ASSERT_NE(unzip, nullptr);
    EXPECT_NE(unzip("C:\\JolenStar\\pack.zip", "C:\\JolenStar\\unpacked\\"), 0u);
    EXPECT_EQ(Read("C:\\JolenStar\\unpacked\\one.txt"), "first");
    EXPECT_EQ(Read("C:\\JolenStar\\unpacked\\两.dat"), std::string(100000, 'z'));

    // Two bytes with the right first letters are still no archive.
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\fake.zip", "PK"));
    EXPECT_EQ(unzip("C:\\JolenStar\\fake.zip", "C:\\JolenStar\\unpacked\\"), 0u);
    // Comes after the last call through unzip, which points into the library.
    FreeLibrary(zipDll);
}

TEST(ZipTest, AnArchiveWithAnEntryCutShortInstallsNothingAndNamesTheEntry) {
    ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\box\\out\\sub\\"));
    // An earlier file at the same path shows whether the damaged entry overwrites it.
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\box\\out\\sub\\cut.dat", "former"));
    const std::string whole(5000, 'w');
    // The damaged entry stands third, so the checks below show that the good entries before it are
    // not installed either, nor is the new directory.
    zip_test::WriteZip("C:\\JolenStar\\box\\a.zip", {{"first.txt", "first"},
                                                     {"new/", ""},
                                                     {"sub/cut.dat", whole, false, 3000},
                                                     {"last.txt", "last"}});
    const plat::UnzipResult result = plat::UnzipToFolder("C:\\JolenStar\\box\\a.zip", "C:\\JolenStar\\box\\out");
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.extracted, 0);
    EXPECT_EQ(result.failedEntry, "sub/cut.dat");
    EXPECT_EQ(Read("C:\\JolenStar\\box\\out\\sub\\cut.dat"), "former");
    EXPECT_EQ(Read("C:\\JolenStar\\box\\out\\first.txt"), "<missing>");
    EXPECT_EQ(Read("C:\\JolenStar\\box\\out\\last.txt"), "<missing>");
    EXPECT_FALSE(plat::PathExists("C:\\JolenStar\\box\\out\\new\\"));
    // Unpacked data waits in hidden temporary files, and a failed unpack has to remove them.
    EXPECT_EQ(testsupport::CountHiddenFiles(plat::HostPath("C:\\JolenStar\\box\\out")), 0);

    // The library's entry point says which entry failed.
    std::vector<std::string> notices;
    const plat::NoticeSink before = plat::SetNoticeSink([&notices](std::string_view text) { notices.emplace_back(text); });
    using UnZipEntry = UINT (*)(LPCSTR, LPCSTR);
    HMODULE zipDll = LoadLibrary("ZipDll.dll");
    auto unzip = reinterpret_cast<UnZipEntry>(GetProcAddress(zipDll, "UnZip"));
    ASSERT_NE(unzip, nullptr);
    EXPECT_EQ(unzip("C:\\JolenStar\\box\\a.zip", "C:\\JolenStar\\box\\out\\"), 0u);
    FreeLibrary(zipDll);
    // The lambda refers to the local vector, so the former sink must be back before notices goes
    // out of scope.
    plat::SetNoticeSink(before);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("sub/cut.dat"), std::string::npos) << notices[0];
    EXPECT_EQ(Read("C:\\JolenStar\\box\\out\\sub\\cut.dat"), "former");
}

// An entry whose final rename fails (a name longer than the file system
// takes) leaves no temporary behind.
TEST(ZipTest, AnEntryThatCannotBeRenamedLeavesNoTemporary) {
    ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\box\\out\\"));
    // The name has 304 bytes, while common Linux file systems allow 255.
    const std::string tooLong = std::string(300, 'n') + ".txt";
    zip_test::WriteZip("C:\\JolenStar\\box\\long.zip", {{"first.txt", "first"}, {tooLong, "long"}});
    const plat::UnzipResult result = plat::UnzipToFolder("C:\\JolenStar\\box\\long.zip", "C:\\JolenStar\\box\\out");
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(testsupport::CountHiddenFiles(plat::HostPath("C:\\JolenStar\\box\\out")), 0);
}

TEST(ZipTest, AKilledUnpackLeavesWholeFilesAndTheNextStartClearsItsTemporaries) {
    ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\box\\out\\"));
    // Unpacks version 0, so all four files exist before the first kill and UnpackedHeld has
    // something whole to find.
    const auto reset = [] { zip_test::UnpackVersion(0); };
    reset();
    testsupport::KillLoop kills(2207);
    const testsupport::KillFigures figures = kills.Run(testsupport::KillCount(20), zip_test::UnpackVersion, zip_test::UnpackedHeld, reset);
    EXPECT_EQ(figures.failures, 0) << "of " << figures.kills << " kills";
    ASSERT_TRUE(testsupport::KillLoop::RunToEnd(zip_test::UnpackVersion, 1000));
    // Passing 999 admits both 999 and 1000, so a result of 1000 proves that none of the four files
    // was left at the older version.
    EXPECT_EQ(zip_test::UnpackedHeld(999), 1000);
    // Temporaries left by the killed runs must be gone as well, not just those of the last run.
    EXPECT_EQ(testsupport::CountHiddenFiles(plat::HostPath("C:\\JolenStar\\box\\out")), 0);
}
