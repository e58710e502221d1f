/*
 * Checks how the program for an attachment is looked up, where its temporary folder lies and how
 * its bytes are saved and opened. The first two tests write file types into the classes root or a
 * headless desktop and ask FindShellOpenCommand, which answers 1 or 0. The save tests share a
 * fixture that installs a headless desktop, so an opened file shows up as a recorded call instead
 * of starting a program.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "foundation/AppPath.h"
#include "info/InfoAttachFileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/HeadlessDesktop.h"
#include "tests/info/ClassesRootValues.h"

namespace infoattachfiletest {
namespace {

TEST(InfoAttachFileTest, AnOpenCommandIsFoundThroughTheFileTypeOfTheExtension) {
    infotest::SetClassesRootDefault(".txt", "txtfile");
    // The key is written with Open here and with open for .rtf below; both must be found, so the
    // lookup cannot depend on case.
    infotest::SetClassesRootDefault("txtfile\\shell\\Open\\command", "viewer \"%1\"");
    infotest::SetClassesRootDefault(".pdf", "pdffile");
    infotest::SetClassesRootDefault("pdffile\\shell\\print\\command", "printer \"%1\"");
    infotest::SetClassesRootDefault(".doc", "docfile");
    // One character is too short to count as a command, so a.doc must give 0.
    infotest::SetClassesRootDefault("docfile\\shell\\open\\command", "x");
    // An extension whose key names no file type also gives 0.
    infotest::SetClassesRootDefault(".xls", "");
    // A command longer than the file type name's buffer.
    infotest::SetClassesRootDefault(".rtf", "rtffile");
    infotest::SetClassesRootDefault("rtffile\\shell\\open\\command", std::string(300, 'c').c_str());

    const struct {
        const char* name;
        int found;
    } cases[] = {
        {".txt", 1}, {"a.b.txt", 1}, {"报告.TXT", 1}, {"", 0},      {"txt", 0},
        {"a.pdf", 0}, {"a.doc", 0},  {"a.xls", 0},   {"a.zip", 0}, {"txt.", 0}, {"a.rtf", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(FindShellOpenCommand(c.name), c.found) << c.name;
}

// Without a registered type the desktop's default application for the
// type answers; a type that runs code has no program here either way.
TEST(InfoAttachFileTest, TheDesktopsDefaultApplicationIsTheProgramOfAType) {
    auto desktop = std::make_shared<plat::HeadlessDesktop>();
    plat::Desktop::Install(desktop);
    // Set as .TXT and asked for as .txt, set as .pdf and asked for as .PDF: case must not matter
    // in either direction.
    for (const char* extension : {".pdf", ".TXT", ".sh"}) desktop->SetDefaultApplication(extension);
    infotest::SetClassesRootDefault(".doc", "docfile");
    infotest::SetClassesRootDefault("docfile\\shell\\open\\command", "writer \"%1\"");
    infotest::SetClassesRootDefault(".bat", "batfile");
    infotest::SetClassesRootDefault("batfile\\shell\\open\\command", "\"%1\" %*");

    const struct {
        const char* name;
        int found;
    } cases[] = {{"年报.pdf", 1}, {"a.PDF", 1}, {".txt", 1}, {"a.doc", 1}, {"a.zip", 0},
                 {"run.sh", 0},   {"a.bat", 0}, {"pdf", 0}};
    for (const auto& c : cases) EXPECT_EQ(FindShellOpenCommand(c.name), c.found) << c.name;
    // The installed desktop is global; removing it keeps its default applications from answering
    // in later tests.
    plat::Desktop::Install(nullptr);
}

TEST(InfoAttachFileTest, TempFoldersArePerNameAndIdBelowTheProgramFolder) {
    const CString folder = GetAttachTempFolder(12, "资讯");
    EXPECT_EQ(folder, GetAppFolder() + "Temp\\资讯\\12\\");
    EXPECT_TRUE(plat::PathExists(folder.GetString()));
    // An id must be positive, and a name may not be empty, be .. or hold a slash of either kind,
    // since it becomes one folder level of the path.
    for (const auto& [id, name] : {std::pair<LONG, const char*>{0, "a"}, {-3, "a"}, {5, ""}, {5, "..\\up"}, {5, ".."},
                                   {5, "a/b"}}) {
        EXPECT_EQ(GetAttachTempFolder(id, name), "") << id << " " << name;
    }
}

class SaveAttachmentTest : public ::testing::Test {
protected:
    void SetUp() override { plat::Desktop::Install(desktop_); }
    void TearDown() override { plat::Desktop::Install(nullptr); }

    CString Save(const std::string& bytes, const char* extension) {
        return SaveAttachmentToTemp(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()),
                                    extension);
    }

    // Google Test makes a new fixture for each test, so Calls() starts out empty.
    std::shared_ptr<plat::HeadlessDesktop> desktop_ = std::make_shared<plat::HeadlessDesktop>();
};

TEST_F(SaveAttachmentTest, EachSaveIsANewFileOpenedByTheDesktop) {
    const CString first = Save("%PDF-1", "pdf");
    const CString second = Save("%PDF-2", "pdf");
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.Right(4), ".pdf");
    EXPECT_EQ(plat::ReadFileContents(first.GetString()), "%PDF-1");
    EXPECT_EQ(plat::ReadFileContents(second.GetString()), "%PDF-2");
    const auto calls = desktop_->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].rfind("OpenUri file://", 0), 0u);
    EXPECT_NE(calls[0].find(".pdf"), std::string::npos);
}

TEST_F(SaveAttachmentTest, ProgramsAndScriptsAreKeptButNotOpened) {
    // Case does not matter for the refusal: BAT is held back like exe, while the bytes are still
    // written.
    for (const char* extension : {"exe", "BAT", "sh", "desktop"}) {
        const CString path = Save("#!/bin/sh", extension);
        EXPECT_EQ(plat::ReadFileContents(path.GetString()), "#!/bin/sh") << extension;
    }
    EXPECT_TRUE(desktop_->Calls().empty());
    // Only the part after the last dot counts, and its case is kept.
    EXPECT_EQ(AttachmentExtension("a.b.Exe"), "Exe");
    EXPECT_EQ(AttachmentExtension("README"), "");
}

}  // namespace
}  // namespace infoattachfiletest
