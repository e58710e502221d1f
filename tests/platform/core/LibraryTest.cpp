/*
 * Checks loading libraries and finding their entries, both for libraries registered inside the
 * program and for shared library files on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/LibraryApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/LastErrorApi.h"

namespace library_test {

int Twice(int value) { return value * 2; }

// Registers during static initialization, so the library is known before a test runs.
const plat::LibraryRegistry::EntryRegistrar kTwice("LibTest.dll", "Twice", &Twice);

using IntFunction = int (*)(int);

}  // namespace library_test

TEST(LibraryTest, StandInsAnswerByNameAndCountLoads) {
    HMODULE module = LoadLibrary("libtest.DLL");
    ASSERT_TRUE(module);
    // Letter case and folder don't matter to a library's name. This is the second load;
    // GetModuleHandle below adds none, so two FreeLibrary calls bring the count to zero and a
    // third fails.
    EXPECT_EQ(LoadLibrary("C:\\JolenStar\\LibTest.dll"), module);
    EXPECT_EQ(GetModuleHandle("LIBTEST.dll"), module);

    auto twice = reinterpret_cast<library_test::IntFunction>(GetProcAddress(module, "Twice"));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice(21), 42);
    // Entry names, unlike library names, are compared with their case.
    EXPECT_EQ(GetProcAddress(module, "twice"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    // A small number in place of the name pointer asks for an entry by ordinal, which finds
    // nothing here.
    EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(1)), nullptr);

    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_NE(GetProcAddress(module, "Twice"), nullptr);  // one load left
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetProcAddress(module, "Twice"), nullptr);
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandle("LibTest.dll"), nullptr);
    // A null name stands for the program itself.
    EXPECT_TRUE(GetModuleHandle(nullptr));
}

TEST(LibraryTest, MissingLibrariesAndEntriesAnswerNull) {
    EXPECT_EQ(LoadLibrary("HQControl.ocx"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);
    EXPECT_EQ(GetProcAddress(HMODULE(), "UnZip"), nullptr);

    HMODULE zip = LoadLibrary("ZipDll.dll");
    ASSERT_TRUE(zip);
    EXPECT_NE(GetProcAddress(zip, "UnZip"), nullptr);
    EXPECT_EQ(GetProcAddress(zip, "ZipMultiFiles"), nullptr);
    FreeLibrary(zip);

    // A file that is not a shared library fails like a bad image.
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\Bad.dll", "MZ not a library"));
    EXPECT_EQ(LoadLibrary("Bad.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
}

TEST(LibraryTest, RealPluginFilesAreOpened) {
    ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\plugins\\"));
    // The copy goes to the host path behind the virtual folder, where LoadLibrary will look for
    // it.
    std::filesystem::copy_file(JS_TEST_PLUGIN, plat::HostPath("C:\\JolenStar\\plugins\\Info.dll"));
    HMODULE module = LoadLibrary("C:\\JolenStar\\plugins\\Info.dll");
    ASSERT_TRUE(module);
    auto entry = reinterpret_cast<library_test::IntFunction>(GetProcAddress(module, "GetOutData"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry(5), 10);
    EXPECT_EQ(GetProcAddress(module, "Missing"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
}
