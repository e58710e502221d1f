/*
 * Small files with and without an encoded version record are written to a folder, then searched by
 * pattern and by single path. The tests check the listed lines, the found items and the raw
 * record, and that a file without a record is passed over.
 */
#include <string>
#include <vector>

#include "platform/core/ModuleVersion.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/ModuleVersions.h"

namespace widgetstest {
namespace {

class ModuleVersionsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        CreateDirectory("C:\\JolenStar\\Mods", nullptr);
        Write("Main.exe", "MZ" + plat::ModuleVersion::Encode({"主程序", "Ver7.05.10.50"}));
        // This record has an extra byte before it and other bytes after it, so a reader must find
        // it inside the file and stop at its end.
        Write("Quote.dll", "MZ\x90" + plat::ModuleVersion::Encode({"行情库", "Ver1.2.0.3"}) + "tail");
        Write("Plain.dll", "MZ no record here");
    }
    static void Write(const char* name, const std::string& bytes) {
        CFile file(CString("C:\\JolenStar\\Mods\\") + name, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    }
};

TEST_F(ModuleVersionsTest, TheFilesOfAPatternListTheirRecordsAndFilesWithoutOneAreLeftOut) {
    std::vector<CString> lines;
    // With 1 as the last argument a line is name, file and version; with 0, as below, it is the
    // version alone.
    EXPECT_TRUE(CollectModuleVersions("C:\\JolenStar\\Mods\\*.dll", &lines, 1));
    EXPECT_EQ(lines, (std::vector<CString>{"行情库(Quote.dll)\tVer1.2.0.3"}));
    lines.clear();
    EXPECT_TRUE(CollectModuleVersions("C:\\JolenStar\\Mods\\Main.exe", &lines, 0));
    EXPECT_EQ(lines, (std::vector<CString>{"Ver7.05.10.50"}));
    // A pattern that matches no file returns FALSE.
    EXPECT_FALSE(CollectModuleVersions("C:\\JolenStar\\Mods\\*.ocx", &lines, 1));

    std::vector<ModuleVersionItem> items;
    EXPECT_TRUE(FindModuleVersion("C:\\JolenStar\\Mods\\*.*", &items));
    // Three files match, but Plain.dll has no record. The size is asserted first because the items
    // are indexed next.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].fileName, "Main.exe");
    EXPECT_STREQ(items[0].version, "Ver7.05.10.50");
    EXPECT_EQ(items[1].fileName, "Quote.dll");

    ModuleVersionRecord record;
    ASSERT_TRUE(ReadModuleVersionRecord("C:\\JolenStar\\Mods\\Quote.dll", &record));
    EXPECT_STREQ(record.marker, plat::ModuleVersion::kMarker);
    EXPECT_STREQ(record.name, "行情库");
    EXPECT_FALSE(ReadModuleVersionRecord("C:\\JolenStar\\Mods\\Plain.dll", &record));
    EXPECT_FALSE(ReadModuleVersionRecord("C:\\JolenStar\\Mods\\Missing.dll", &record));
}

}  // namespace
}  // namespace widgetstest
