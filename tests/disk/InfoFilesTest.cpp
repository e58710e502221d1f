/*
 * Builds server answers byte by byte, installs them into the test's program folder and checks
 * which file each one lands in. A request built the same way then asks for the stored item, and
 * the reply is compared with the bytes that went in. The path entry, the title and the last part
 * of the path together decide folder and file name, so the tests vary those three. Others cover
 * refused answers, where the folder must stay as it was, and the way a path entry is split and a
 * provider is picked.
 */
#include "disk/info/InfoFolders.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/DownloadStamps.h"
#include "foundation/IniFile.h"
#include "platform/sys/AppProfile.h"
#include "tests/disk/ReceivedDataFixture.h"

namespace disktest {
namespace info_files_test {

const StockCode kStock = Code(0x1101, "600001");
const char kF10Entry[] = "%sF10资讯路径;巨潮资讯; ;infopath.ini";

// The information answer a server sends: the echoed request (stamp at 16,
// path entry at 32, name part at 160, the file's path at 224), then the
// file's length and bytes.
Packet InfoAnswer(WORD type, const char* entry, const char* path, const std::string& data, const char* title = "") {
    // The length at 416 is taken from the data, so an answer agrees with itself until a test
    // overwrites that field. The path field runs from 224 up to 416, which leaves it 192 bytes.
    return Packet(type, kStock)
        .Raw(16, "STAMP-0123456789")
        .Raw(32, entry)
        .Raw(160, title)
        .Raw(224, path)
        .At(416, static_cast<std::int32_t>(data.size()))
        .Raw(420, data);
}

// The request for it: range at 24 and 28, entry at 36, title at 164,
// stored path at 228; 420 bytes in all.
Packet InfoRequest(WORD type, const char* entry, const char* path, const char* title = "", std::int32_t start = 0,
                   std::int32_t end = 0) {
    // Entry, title and path each lie four bytes further on than in the answer: 36, 164 and 228
    // against 32, 160 and 224. A check that copies an offset from one layout to the other reads
    // the wrong bytes.
    return Packet(type, kStock)
        .At(16, std::int16_t{50})
        .At(24, start)
        .At(28, end)
        .Raw(36, entry)
        .Raw(164, title)
        .Raw(228, path)
        .Size(420);
}

class InfoFilesTest : public ReceivedDataTest {
protected:
    void SetUp() override {
        ReceivedDataTest::SetUp();
        AddMarket(0x1100, {{0x1101, "600001"}});
    }
    // The folder is the provider's name, then the entry's key format with "%s" replaced by the
    // market name of kStock, here "上证".
    static CString F10Folder() { return GetAppPath(kPathInfoData) + "巨潮资讯\\上证F10资讯路径\\"; }
    // Takes the data out of a reply: 420 bytes of head go, and so does the one byte that follows
    // the data. EXPECT_GE lets the test run on after a failure, so the length is tested again
    // before substr, which would throw on a reply shorter than 420 bytes.
    static std::string Content(const std::string& answer) {
        EXPECT_GE(answer.size(), 421u);
        return answer.size() < 421 ? std::string() : answer.substr(420, answer.size() - 421);
    }
};

TEST_F(InfoFilesTest, StockInformationComesBackFromTheFolderOfItsPath) {
    const std::string text = "公司概况\r\n" + std::string(300, 'x');
    Install(InfoAnswer(0x0501, kF10Entry, "F10\\600001\\gsgk.txt", text));
    EXPECT_EQ(ReadProgramFile(F10Folder() + "gsgk.txt"), text);
    // The stamp fills all 16 bytes and has no terminator, so the string below is built with an
    // explicit length.
    char stamp[16] = {};
    EXPECT_GT(ReadDownloadStamp(stamp, F10Folder(), "gsgk.txt", "DownLoadCfg.cfg"), 0);
    EXPECT_EQ(std::string(stamp, 16), "STAMP-0123456789");

    // The path is sent with its folders, though the file was stored under its last part alone.
    const std::string answer = Ask(InfoRequest(0x0501, kF10Entry, "F10\\600001\\gsgk.txt"));
    ASSERT_EQ(answer.size(), 421 + text.size());
    // A reply opens with the same 16 header bytes as the request.
    EXPECT_EQ(answer.substr(0, 16), Packet(0x0501, kStock).Bytes().substr(0, 16));
    // The entry moves from 36 in the request to 32 in the reply; its full 128 bytes are compared,
    // padding included.
    EXPECT_EQ(answer.substr(32, 128), InfoRequest(0x0501, kF10Entry, "").Bytes().substr(36, 128));
    EXPECT_EQ(answer.substr(416, 4), Bytes(static_cast<std::int32_t>(text.size())));
    EXPECT_EQ(Content(answer), text);
    // The closing zero is not counted in the length at 416, hence 421 and not 420 in the size
    // check above.
    EXPECT_EQ(answer.back(), '\0');
    // Report information and server files are never answered offline.
    EXPECT_TRUE(Ask(InfoRequest(0x0502, "%s报表资讯路径;巨潮资讯; ;infopath.ini", "gsgk.txt")).empty());
    EXPECT_TRUE(Ask(InfoRequest(0x0505, kF10Entry, "gsgk.txt")).empty());
}

TEST_F(InfoFilesTest, NamedItemsComeBackWholeOrTheRangeOfTheirPathsFile) {
    const std::string text(200, 'n');
    Install(InfoAnswer(0x0503, kF10Entry, "news\\n1.htm", text, "要闻"));
    // A titled item is stored as title, hyphen and last path part, so it does not collide with an
    // untitled file of the same path.
    EXPECT_EQ(ReadProgramFile(F10Folder() + "要闻-n1.htm"), text);
    EXPECT_EQ(Content(Ask(InfoRequest(0x0503, kF10Entry, "news\\n1.htm", "要闻"))), text);

    // Without the named file, the range of the path's own file; an end
    // before the start takes the rest.
    std::string whole;
    // The letters change from byte to byte, so a range that starts or ends one byte off does not
    // match.
    for (int i = 0; i < 150; ++i) whole += static_cast<char>('a' + i % 26);
    Install(InfoAnswer(0x0501, kF10Entry, "news\\n2.htm", whole));
    // There is no "无-n2.htm", so n2.htm is used. End 50 lies before start 100, which gives bytes
    // 100 to 149.
    EXPECT_EQ(Content(Ask(InfoRequest(0x0503, kF10Entry, "news\\n2.htm", "无", 100, 50))), whole.substr(100));
    // The end is exclusive: 10 to 20 gives ten bytes.
    EXPECT_EQ(Content(Ask(InfoRequest(0x0503, kF10Entry, "news\\n2.htm", "无", 10, 20))), whole.substr(10, 10));
    // A start beyond the 150 bytes gives the whole file, not an empty reply.
    EXPECT_EQ(Content(Ask(InfoRequest(0x0503, kF10Entry, "news\\n2.htm", "无", 500, 0))), whole);
}

TEST_F(InfoFilesTest, UserInformationLivesInItsOwnFolder) {
    // No path entry is needed for this type, and the folder "my" is dropped from the stored name.
    Install(InfoAnswer(0x0504, "", "my\\note.txt", "note"));
    EXPECT_EQ(ReadProgramFile(GetAppPath(kPathInfoData) + "UsrDefInfo\\note.txt"), "note");
    EXPECT_EQ(Content(Ask(InfoRequest(0x0504, "", "note.txt"))), "note");
}

TEST_F(InfoFilesTest, ServerNamesStayInsideTheirFolders) {
    // Only the last part of the path survives, so the steps upwards have no effect on where the
    // file goes.
    Install(InfoAnswer(0x0501, kF10Entry, "..\\..\\..\\Setting\\evil.ini", "x"));
    EXPECT_EQ(ReadProgramFile(F10Folder() + "evil.ini"), "x");
    // A forward slash separates folders too, and the colon and asterisk each become a hyphen.
    Install(InfoAnswer(0x0505, "", "../x:y*.cfg", "y"));
    EXPECT_EQ(ReadProgramFile(GetAppPath(kPathSetting) + "x-y-.cfg"), "y");
    // Taken after the two accepted answers, so the comparison below covers just the four that must
    // write nothing.
    const auto before = ProgramFiles();
    // A provider or key that is no bare name gives no folder; a path
    // without a name gives no file.
    Install(InfoAnswer(0x0501, "%sF10资讯路径;..; ;infopath.ini", "a.txt", "z"));
    Install(InfoAnswer(0x0501, "%sF10资讯路径;巨潮资讯;a\\..\\..;infopath.ini", "a.txt", "z"));
    Install(InfoAnswer(0x0505, "", "dir\\..", "z"));
    Install(InfoAnswer(0x0504, "", "", "z"));
    EXPECT_EQ(ProgramFiles(), before);
    EXPECT_TRUE(Logged("没有文件名:dir\\.."));
}

TEST_F(InfoFilesTest, ServerFilesGoToTheSettingsOrDownloadFolderByName) {
    struct Case {
        const char* name;
        int folder;
    } cases[] = {{"page.HTM", kPathSetting},    {"serversetting.ini", kPathSetting}, {"a.cfg", kPathSetting},
                 {"sysblock.dat", kPathSetting}, {"hkstatic.dat", kPathSetting},      {"help.chm", kPathSetting},
                 {"data.bin", kPathDownloadTemp}};
    // Each file's content is its own name, so a file written under another case's name would show.
    // "page.HTM" also shows that the extension's letter case does not matter.
    for (const Case& c : cases) {
        Install(InfoAnswer(0x0505, "", c.name, c.name));
        EXPECT_EQ(ReadProgramFile(GetAppPath(c.folder) + c.name), c.name);
        char stamp[16] = {};
        EXPECT_GT(ReadDownloadStamp(stamp, GetAppPath(c.folder), c.name, "DownLoadCfg.cfg"), 0) << c.name;
    }
    // Although .htm files go to the settings folder, this name is not kept there, and the check
    // below finds no entry for it in the stamp file either.
    Install(InfoAnswer(0x0505, "", "welcome.htm", "w"));
    EXPECT_EQ(ReadProgramFile(GetAppPath(kPathSetting) + "welcome.htm"), "<missing>");
    CString value;
    EXPECT_FALSE(IniReadString(GetAppPath(kPathSetting) + "welcome.htm", "1", value,
                               GetAppPath(kPathSetting) + "DownLoadCfg.cfg"));
}

TEST_F(InfoFilesTest, AFileLongerThanTheAnswerChangesNothing) {
    Packet answer = InfoAnswer(0x0504, "", "a.txt", "abc");
    // The answer carries three bytes but claims four. It is refused as a whole; the three bytes
    // are not stored as a shortened file.
    answer.At(416, std::int32_t{4});
    const auto before = ProgramFiles();
    Install(answer);
    EXPECT_EQ(ProgramFiles(), before);
    EXPECT_TRUE(Logged("离线数据包长度错误:类型0504"));
}

TEST_F(InfoFilesTest, PathEntriesSplitIntoFourTrimmedFields) {
    // A single space stands for an empty field: splitting trims it away and joining puts it back.
    const InfoPathFields fields = SplitInfoPath("%s特色资讯路径; ; ; ");
    EXPECT_EQ(fields.keyFormat, "%s特色资讯路径");
    EXPECT_EQ(fields.provider, "");
    EXPECT_EQ(fields.pathKey, "");
    EXPECT_EQ(fields.pathFile, "");
    // The default name applies when the field is absent. A field that is present but blank stays
    // empty, as the check above shows.
    EXPECT_EQ(SplitInfoPath("%s特色资讯路径").pathFile, "infopath.ini");
    EXPECT_EQ(JoinInfoPath(fields), "%s特色资讯路径; ; ; ");
}

TEST_F(InfoFilesTest, TheProviderIsTheServersChoiceWhenThePathsListIt) {
    const CString settings = GetAppPath(kPathSetting);
    plat::AppProfile profile(settings + "JolenStar.ini");
    SetApplicationProfile(&profile);
    // The choice takes two steps: this key names the current quote server, and the profile then
    // holds a provider under that server's name.
    IniWriteString("行情站点信息", "Socket/Http/Https_Cur_Server", "主站", settings + "Communication.ini");
    // A provider counts as listed by having a section here, even with an empty value.
    IniWriteString("巨潮资讯", "上证F10资讯路径", "", settings + "infopath.ini");
    IniWriteString("其他资讯", "上证F10资讯路径", "", settings + "infopath.ini");
    profile.WriteProfileString("资讯商配置", "主站", "其他资讯");
    EXPECT_EQ(GetInfoProvider(), "其他资讯");
    // The market name depends on the provider: the same market type gives "上证基金" further down,
    // under "巨潮资讯".
    EXPECT_EQ(GetInfoMarketName(0x1204), "深证");
    // An entry without a provider uses the current one.
    CString folder;
    ASSERT_TRUE(GetInfoFolder(&kStock, SplitInfoPath("%s盘后资讯路径"), folder));
    EXPECT_EQ(folder, GetAppPath(kPathInfoData) + "其他资讯\\上证盘后资讯路径\\");

    // Without a choice for the server, the first provider listed becomes it.
    ResetInfoProvider();
    IniWriteString("行情站点信息", "Socket/Http/Https_Cur_Server", "备站", settings + "Communication.ini");
    // "备站" has no entry in the profile, so the first section of infopath.ini is taken and also
    // written to the profile, where the next check finds it.
    EXPECT_EQ(GetInfoProvider(), "巨潮资讯");
    EXPECT_EQ(profile.GetProfileString("资讯商配置", "备站", ""), "巨潮资讯");
    EXPECT_EQ(GetInfoMarketName(0x1204), "上证基金");
    SetApplicationProfile(nullptr);
}

}  // namespace info_files_test
}  // namespace disktest
