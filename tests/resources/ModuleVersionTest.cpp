/*
 * Encodes version records into byte strings, finds them again behind their marker, and checks that
 * installing the module files puts the program's current version into them. One test works mainly
 * on bytes in memory; the other installs real files under the program folder, reads a record back,
 * then replaces it with an older one to see the next install restore it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/ModuleVersion.h"
#include "platform/sys/FileSystem.h"

namespace {

using Record = plat::ModuleVersion::Record;

TEST(ModuleVersionTest, ARecordIsFoundBehindItsMarkerAndCutToItsFields) {
    const std::string bytes = "MZ\x90 header " + plat::ModuleVersion::Encode({"RecvSend.dll", "Ver7.05.10.50"}) + "tail";
    const auto found = plat::ModuleVersion::Find(bytes);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "RecvSend.dll");
    EXPECT_EQ(found->version, "Ver7.05.10.50");

    // Fields longer than their room are cut; a record cut off by the end
    // of the file keeps what is there.
    const std::string encoded = plat::ModuleVersion::Encode({std::string(80, 'n'), "Ver1.2.3.4.5.6.7.8"});
    const auto cut = plat::ModuleVersion::Find(encoded);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->name.size(), 63U);
    EXPECT_EQ(cut->version, "Ver1.2.3.4.5.6.");
    // The version field ends the record and kept 15 of 18 characters above, so 10 bytes off the
    // end of its 16 leave the 6 of Ver1.2.
    const auto truncated = plat::ModuleVersion::Find(encoded.substr(0, encoded.size() - 10));
    ASSERT_TRUE(truncated);
    EXPECT_EQ(truncated->version, "Ver1.2");

    EXPECT_FALSE(plat::ModuleVersion::Find("no marker here"));
    EXPECT_FALSE(plat::ModuleVersion::OfFile("C:\\JolenStar\\Missing.dll"));
}

TEST(ModuleVersionTest, TheProgramsModuleFilesCarryItsVersion) {
    EXPECT_EQ(plat::ModuleVersion::ProgramVersion(), "7.05.10.50");
    ASSERT_TRUE(plat::ModuleVersion::InstallModuleFiles());
    const auto program = plat::ModuleVersion::OfFile("C:\\JolenStar\\JolenStar.exe");
    ASSERT_TRUE(program);
    EXPECT_EQ(program->name, "JolenStar.exe");
    EXPECT_EQ(program->version, "Ver7.05.10.50");
    // Records carry a Ver prefix that ProgramVersion leaves out, so three characters are dropped
    // before comparing.
    EXPECT_EQ(program->version.substr(3), "7.05.10.50");

    // A file with another record is written again; one that is current is left.
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\JolenStar.exe", plat::ModuleVersion::Encode({"JolenStar.exe", "Ver1.0"})));
    ASSERT_TRUE(plat::ModuleVersion::InstallModuleFiles());
    EXPECT_EQ(plat::ModuleVersion::OfFile("C:\\JolenStar\\JolenStar.exe")->version, "Ver7.05.10.50");
}

}  // namespace
