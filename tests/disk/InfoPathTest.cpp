#include "disk/info/InfoPathApi.h"

#include "foundation/IniFile.h"
#include "platform/sys/FileApi.h"
#include "tests/disk/InfoFixture.h"

namespace infotest {
namespace info_path_test {

const StockCode kShanghai = Code(0x1101, "600000");

class InfoPathTest : public InfoTest {
protected:
    void SetUp() override {
        InfoTest::SetUp();
        SetInfoProvider("巨潮资讯", FALSE);
    }
};

TEST_F(InfoPathTest, AProviderSavedGoesToTheProfileUnderTheQuoteServer) {
    SetInfoProvider("其他资讯", FALSE);
    EXPECT_EQ(GetInfoProvider(), "其他资讯");
    EXPECT_EQ(Profile().GetProfileString("资讯商配置", "主站", "<none>"), "<none>");
    SetInfoProvider("巨潮资讯", TRUE);
    EXPECT_EQ(GetInfoProvider(), "巨潮资讯");
    EXPECT_EQ(Profile().GetProfileString("资讯商配置", "主站", ""), "巨潮资讯");
}

TEST_F(InfoPathTest, TemplatesAreLowerCasedBeforeExchangeAndCodeGoIn) {
    const struct {
        StockCode code;
        CString expanded;
    } cases[] = {
        {kShanghai, "http://h/shase/600000/f10.htm"},
        {Code(0x1203, "1234  "), "http://h/sznse/1234/f10.htm"},
        // The code goes in as it is, after the template was lower-cased.
        {Code(0x4101, "CU01"), "http://h/future/CU01/f10.htm"},
        {Code(0x8101, "USD"), "http://h/exchange/USD/f10.htm"},
        {Code(0x2101, "00700"), "http://h//00700/f10.htm"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExpandInfoPathTemplate("HTTP://H/$JYS/$CODE/F10.htm", &c.code), c.expanded) << c.expanded;
    }
    EXPECT_EQ(ExpandInfoPathTemplate("HTTP://H/$JYS/$CODE", nullptr), "HTTP://H/$JYS/$CODE");
}

TEST_F(InfoPathTest, AnIndexPathComesFromTheProvidersKeyForTheMarket) {
    WritePath("巨潮资讯", "上证F10资讯路径", "http://h/$jys/%s/a%20b.dat;http://h/c/%s;html");
    CString path;
    CString folder;
    CString third;
    ASSERT_EQ(GetInfoIndexPath(&kShanghai, "%sF10资讯路径", &path, &folder, "", "", "infopath.ini", &third), 1);
    // Only "%s" is put in: other "%" of an address stay as they are.
    EXPECT_EQ(path, "http://h/shase/600000/a%20b.dat");
    EXPECT_EQ(third, "html");
    EXPECT_EQ(folder, GetAppPath(kPathInfoData) + "巨潮资讯\\上证F10资讯路径\\");
    EXPECT_NE(GetFileAttributes(folder), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetInfoSearchFolder(), GetAppPath(kPathInfoData) + "Search\\");
    EXPECT_NE(GetFileAttributes(GetInfoSearchFolder()), INVALID_FILE_ATTRIBUTES);

    // A given path key and provider name the item directly; no code leaves
    // "%s" alone.
    WritePath("资讯-公告", "最新公告", "http://h/%s/list.dat;http://h/%s", "InfoTree.ini");
    ASSERT_EQ(GetInfoIndexPath(nullptr, "%s特色资讯路径", &path, nullptr, "资讯-公告", "最新公告", "InfoTree.ini", nullptr), 1);
    EXPECT_EQ(path, "http://h/%s/list.dat");
}

TEST_F(InfoPathTest, AMissingKeyFailsAndIsAddedEmpty) {
    WritePath("巨潮资讯", "上证F10资讯路径", "a;b");
    CString path = "kept";
    EXPECT_EQ(GetInfoIndexPath(&kShanghai, "%s盘后资讯路径", &path, nullptr, "", "", "infopath.ini", nullptr), 0);
    EXPECT_EQ(path, "kept");
    EXPECT_EQ(ReadPath("巨潮资讯", "上证盘后资讯路径"), "");
    // So does a path file that does not exist yet.
    EXPECT_EQ(GetInfoIndexPath(&kShanghai, "%sF10资讯路径", &path, nullptr, "", "", "secrettree.ini", nullptr), 0);
    EXPECT_EQ(ReadPath("巨潮资讯", "上证F10资讯路径", "secrettree.ini"), "");
}

TEST_F(InfoPathTest, ContentPathsPutInTheRecordsFileName) {
    const InfoIndexRecord record = Record(20240315, "要闻", "news\\2024\\n1.htm");
    CString path;
    // Without a path file the record's relative path is the content path.
    ASSERT_EQ(GetInfoContentPath(&kShanghai, &record, "%s特色资讯路径", &path, nullptr, "实时解盘", "", "", nullptr), 1);
    EXPECT_EQ(path, "news\\2024\\n1.htm");
    // A template takes only its last component.
    WritePath("巨潮资讯", "上证特色资讯路径", "http://h/i.dat;HTTP://H/$CODE/%s");
    ASSERT_EQ(GetInfoContentPath(&kShanghai, &record, "%s特色资讯路径", &path, nullptr, "", "", "infopath.ini", nullptr), 1);
    EXPECT_EQ(path, "http://h/600000/n1.htm");
    // Without a record the lookup succeeds with no path.
    ASSERT_EQ(GetInfoContentPath(&kShanghai, nullptr, "%s特色资讯路径", &path, nullptr, "", "", "infopath.ini", nullptr), 1);
    EXPECT_EQ(path, "");
}

// Path files come back in answers' path entries, which a server fills.
TEST_F(InfoPathTest, APathFileOutsideTheSettingsFolderIsNeitherReadNorWritten) {
    IniWriteString("巨潮资讯", "上证F10资讯路径", "a;b", Setting("..\\infopath.ini"));
    const InfoIndexRecord record = Record(20240315, "t", "n.htm");
    for (const char* pathFile : {"..\\infopath.ini", "..\\other.ini", "../other.ini", "x:other.ini", ".."}) {
        CString path = "kept";
        EXPECT_EQ(GetInfoIndexPath(&kShanghai, "%sF10资讯路径", &path, nullptr, "", "", pathFile, nullptr), 0) << pathFile;
        EXPECT_EQ(GetInfoContentPath(&kShanghai, &record, "%sF10资讯路径", &path, nullptr, "", "", pathFile, nullptr), 0)
            << pathFile;
        EXPECT_EQ(path, "kept") << pathFile;
    }
    EXPECT_EQ(GetFileAttributes(Setting("..\\other.ini")), INVALID_FILE_ATTRIBUTES);
    // A name whose double-byte character ends in a backslash's byte is a bare name.
    WritePath("巨潮资讯", "上证F10资讯路径", "a;b", "誠.ini");
    CString path;
    EXPECT_EQ(GetInfoIndexPath(&kShanghai, "%sF10资讯路径", &path, nullptr, "", "", "誠.ini", nullptr), 1);
    EXPECT_EQ(path, "a");
}

TEST_F(InfoPathTest, LookupsFailWithoutWhatTheyNeed) {
    WritePath("巨潮资讯", "上证F10资讯路径", "only-index");
    const InfoIndexRecord record = Record(20240315, "t", "n.htm");
    CString path;
    // The content path needs two fields, the index path a path file.
    EXPECT_EQ(GetInfoContentPath(&kShanghai, &record, "%sF10资讯路径", &path, nullptr, "", "", "infopath.ini", nullptr), 0);
    EXPECT_EQ(GetInfoIndexPath(&kShanghai, "%sF10资讯路径", &path, nullptr, "", "", "", nullptr), 0);
    // No key: neither a path key nor a code.
    EXPECT_EQ(GetInfoIndexPath(nullptr, "%sF10资讯路径", &path, nullptr, "", "", "infopath.ini", nullptr), 0);
    // No provider: none given, none chosen and none listed.
    ResetInfoProvider();
    DeleteFile(Setting("infopath.ini"));
    EXPECT_EQ(GetInfoIndexPath(&kShanghai, "%sF10资讯路径", &path, nullptr, "", "", "infopath.ini", nullptr), 0);
}

TEST(InfoTreeEntryTest, SystemEntriesAreTextsThatBeginWithTheirMarks) {
    const struct {
        const char* text;
        bool system;
    } cases[] = {
        {"添加主菜单-工具", true}, {"添加资料子菜单", true}, {"_系统信息_其他", true},
        {"$$$$$$1", true},        {"资讯_系统信息_", false}, {"$$$$$", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSystemInfoMenuItem(c.text), c.system) << c.text;
}

}  // namespace info_path_test
}  // namespace infotest
