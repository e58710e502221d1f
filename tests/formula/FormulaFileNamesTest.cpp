#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "formula/FormulaFileNames.h"
#include "formula/FreeFileNames.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Runs in the test's program folder as the current directory.
class FormulaFileNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(testsupport::ProgramFolder());
    }
    void TearDown() override { std::filesystem::current_path(previous_); }
    static void Touch(const char* utf8Name) { std::ofstream(std::filesystem::u8path(utf8Name)) << ""; }

    std::filesystem::path previous_;
};

TEST_F(FormulaFileNamesTest, SplitsOrReplacesNames) {
    CString extension;
    EXPECT_EQ(FileNameOrTemp("report.txt", extension).str(), "report");
    EXPECT_EQ(extension.str(), "txt");
    EXPECT_EQ(FileNameOrTemp("report", extension).str(), "report");
    EXPECT_EQ(extension.str(), "");
    EXPECT_EQ(FileNameOrTemp("a/b.txt", extension).str(), "临时");
    EXPECT_EQ(extension.str(), "tmp");
    EXPECT_EQ(FileNameOrTemp("", extension).str(), "临时");
}

TEST_F(FormulaFileNamesTest, FindsTheFirstFreeName) {
    EXPECT_EQ(MakeTempFileName("report.txt").str(), "report.txt");
    Touch("report.txt");
    Touch("report1.txt");
    EXPECT_EQ(MakeTempFileName("report.txt").str(), "report2.txt");
    Touch("report");
    EXPECT_EQ(MakeTempFileName("report").str(), "report1.");
    EXPECT_EQ(MakeTempFileName("a:b").str(), "临时.tmp");
    Touch(u8"临时.tmp");
    EXPECT_EQ(MakeTempFileName("a:b").str(), "临时1.tmp");
}

// Names for many files go on from the last number given, and a name once
// given is not given again, made or not.
TEST_F(FormulaFileNamesTest, NamesForManyFilesGoOnFromTheLastGiven) {
    Touch("report.txt");
    Touch("report1.txt");
    Touch("report3.txt");
    FreeFileNames names;
    EXPECT_EQ(names.Next("report.txt").str(), "report2.txt");
    EXPECT_EQ(names.Next("report.txt").str(), "report4.txt");
    EXPECT_EQ(names.Next("report.txt").str(), "report5.txt");
    EXPECT_EQ(names.Next("other").str(), "other");
    EXPECT_EQ(names.Next("other").str(), "other1.");
    EXPECT_EQ(names.Next("a:b").str(), "临时.tmp");
    EXPECT_EQ(names.Next("a*b").str(), "临时1.tmp");
    // A new search starts again from the first free name.
    EXPECT_EQ(MakeTempFileName("report.txt").str(), "report2.txt");
}

}  // namespace
