/*
 * Checks the byte layout of information requests and the names derived from an item block. The
 * fixture stores a provider and its path entry; a test then builds a packet and reads its fields
 * back by offset with At and Text. Index, content and user-defined requests take 420 bytes, file
 * requests 436. An empty string is the sign that no request could be built.
 */
#include "disk/info/InfoRequestApi.h"

#include "comm/ServerKinds.h"
#include "foundation/DownloadStamps.h"
#include "comm/InfoPacketLayout.h"
#include "platform/sys/FileApi.h"
#include "tests/disk/InfoFixture.h"

namespace infotest {
namespace info_request_test {

const StockCode kShanghai = Code(0x1101, "600000");

template <class T>
T At(const std::string& packet, std::size_t offset) {
    // Copied bytewise because an offset need not be aligned for T. The caller has to make sure
    // that the packet reaches offset + sizeof(T).
    T value{};
    std::memcpy(&value, packet.data() + offset, sizeof value);
    return value;
}

std::string Text(const std::string& packet, std::size_t offset, std::size_t width) {
    // The width bounds the search for the zero, so a field filled to its last byte does not run
    // into the next one.
    return std::string(packet.data() + offset, strnlen(packet.data() + offset, width));
}

class InfoRequestTest : public InfoTest {
protected:
    void SetUp() override {
        InfoTest::SetUp();
        SetInfoProvider("巨潮资讯", FALSE);
        // The value holds two templates split by a semicolon, the first for index requests and the
        // second for content. The %s of the key format becomes 上证 for the Shanghai stock; the %s
        // in a template takes the stock code or the file name.
        WritePath("巨潮资讯", "上证F10资讯路径", "http://h/%s/index.dat;http://h/c/%s");
    }
};

TEST_F(InfoRequestTest, AnIndexRequestCarriesItsPathEntryAndCode) {
    int length = -1;
    // Index requests carry no title, even when given a record.
    const InfoIndexRecord record = Record(20240315, "要闻");
    const std::string request = BuildInfoRequest(&kShanghai, 9, &length, 0x0502, "%sF10资讯路径", 0x10203,
                                                  &record, "", "", "infopath.ini");
    ASSERT_EQ(request.size(), 420u);
    EXPECT_EQ(length, 420);
    EXPECT_EQ(At<WORD>(request, 0), 0x0502);
    EXPECT_EQ(At<BYTE>(request, 2), 9);
    // The server kind sits above the two low bits of this byte.
    EXPECT_EQ(At<BYTE>(request, 3), kServerKindQuotes << 2);
    EXPECT_EQ(At<DWORD>(request, 4), 0x10203u);
    EXPECT_TRUE(At<StockCode>(request, 8) == kShanghai);
    EXPECT_EQ(At<SHORT>(request, 16), 50);
    // Four parts joined by semicolons: key format, two names and the ini file. An empty part goes
    // out as one space, so two empty names give "; ; ;".
    EXPECT_EQ(Text(request, 36, 128), "%sF10资讯路径; ; ;infopath.ini");
    EXPECT_EQ(Text(request, 164, 64), "");
    EXPECT_EQ(Text(request, 228, 192), "http://h/600000/index.dat");
    // The folder for the answer, named after provider and path entry, has to exist once the
    // request is built.
    EXPECT_NE(GetFileAttributes(GetAppPath(kPathInfoData) + "巨潮资讯\\上证F10资讯路径\\"), INVALID_FILE_ATTRIBUTES);

    // Items of the private tree go to the information server.
    WritePath("私有", "公告", "s/%s.dat;s/%s", "SecretTree.ini");
    const std::string secret = BuildInfoRequest(nullptr, 1, &length, 0x0501, "%s特色资讯路径", 0, nullptr, "私有",
                                                "公告", "secrettree.ini");
    ASSERT_EQ(secret.size(), 420u);
    EXPECT_EQ(At<BYTE>(secret, 3), kServerKindInfo << 2);
    // A null stock leaves market type 0, and the path goes out with its %s still in it.
    EXPECT_EQ(At<StockCode>(secret, 8).marketType, 0);
    EXPECT_EQ(Text(secret, 228, 192), "s/%s.dat");
}

TEST_F(InfoRequestTest, AContentRequestCarriesTheRecordsRangeAsStartAndEnd) {
    InfoIndexRecord record = Record(20240315, "要闻", "news\\n1.htm");
    PutAt(record, InfoIndexRecord::kContentStartOffset, DWORD{1000});
    PutAt(record, InfoIndexRecord::kContentLengthOffset, DWORD{200});
    int length = 0;
    const std::string request = BuildInfoRequest(&kShanghai, 3, &length, 0x0503, "%sF10资讯路径", 7, &record, "", "",
                                                 "infopath.ini");
    ASSERT_EQ(request.size(), 420u);
    EXPECT_EQ(At<DWORD>(request, 24), 1000u);
    // The record holds a start and a length, the packet a start and an end: 1000 + 200 = 1200.
    EXPECT_EQ(At<DWORD>(request, 28), 1200u);
    EXPECT_EQ(Text(request, 164, 64), "要闻");
    // Only the last component of the record's path, n1.htm, goes into the second template.
    EXPECT_EQ(Text(request, 228, 192), "http://h/c/n1.htm");
    EXPECT_EQ(At<BYTE>(request, 3), kServerKindQuotes << 2);

    // Real-time commentary goes to the server its record came from.
    PutAt(record, InfoIndexRecord::kLoginTypeOffset, static_cast<SHORT>(GetLoginTypeOfKind(kServerKindFutures)));
    const std::string commentary = BuildInfoRequest(nullptr, 3, &length, 0x0507, "%s特色资讯路径", 7, &record,
                                                    "实时解盘", "解盘", "");
    ASSERT_EQ(commentary.size(), 420u);
    EXPECT_EQ(At<BYTE>(commentary, 3), kServerKindFutures << 2);
    // No template applies here: the record's path goes out whole, folder included.
    EXPECT_EQ(Text(commentary, 228, 192), "news\\n1.htm");
    EXPECT_EQ(Text(commentary, 36, 128), "%s特色资讯路径;实时解盘;解盘; ");
}

TEST_F(InfoRequestTest, AUserDefinedRequestNamesItsFile) {
    const InfoIndexRecord record = Record(0, "自定义");
    int length = 0;
    // For this type the key format argument is the file name itself. It goes out unchanged, the
    // joined text stays empty and the stock passed in is dropped.
    const std::string request = BuildInfoRequest(&kShanghai, 3, &length, 0x0504, "mine.txt", 7, &record, "", "", "");
    ASSERT_EQ(request.size(), 420u);
    EXPECT_EQ(Text(request, 164, 64), "自定义");
    EXPECT_EQ(Text(request, 228, 192), "mine.txt");
    EXPECT_EQ(Text(request, 36, 128), "");
    EXPECT_EQ(At<StockCode>(request, 8).marketType, 0);
}

TEST_F(InfoRequestTest, ATextLongerThanItsFieldEndsWithAWholeCharacter) {
    // The path field has 192 bytes and the x's take 191. The next character needs two bytes in
    // GBK, so it is left out whole instead of leaving half of it at the end.
    const std::string name = std::string(191, 'x') + "誠.txt";
    const InfoIndexRecord record = Record(0, "t");
    int length = 0;
    const std::string request = BuildInfoRequest(nullptr, 3, &length, 0x0504, name.c_str(), 7, &record, "", "", "");
    EXPECT_EQ(Text(request, 228, 192), std::string(191, 'x'));
}

TEST_F(InfoRequestTest, RequestsThatCannotBeBuiltAreEmpty) {
    const InfoIndexRecord record = Record(20240315, "t", "n.htm");
    const struct {
        WORD type;
        const char* keyFormat;
        const InfoIndexRecord* record;
        int length;
    } cases[] = {
        {0x0602, "%sF10资讯路径", nullptr, 0},     // not an information request
        {0x0505, "%sF10资讯路径", &record, 420},   // file requests have their own builder
        {0x0506, "%sF10资讯路径", &record, 420},
        {0x0502, "%s盘后资讯路径", nullptr, 420},  // no path defined
        {0x0503, "%sF10资讯路径", nullptr, 420},   // no record to ask for
        {0x0504, "mine.txt", nullptr, 420},
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that the builder writes the length even when it fails: 0 for a type
        // that is no information request, 420 for the others. A caller therefore has to test the
        // returned string, not the length.
        int length = -1;
        EXPECT_TRUE(BuildInfoRequest(&kShanghai, 1, &length, c.type, c.keyFormat, 0, c.record, "", "", "infopath.ini")
                        .empty())
            << std::hex << c.type;
        EXPECT_EQ(length, c.length) << std::hex << c.type;
    }
}

TEST_F(InfoRequestTest, AFileRequestSendsBackTheStampOfTheLocalCopy) {
    const CString settings = GetAppPath(kPathSetting);
    const BYTE stamp[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Only the stamp is written here, not Notice.cfg itself.
    WriteDownloadStamp(stamp, settings, "Notice.cfg", "DownLoadCfg.cfg");
    int length = 0;
    // The local file is gone: its stamp is forgotten.
    std::string request = BuildInfoFileRequest(settings + "Notice.cfg", 4, &length, FALSE, 0);
    ASSERT_EQ(request.size(), 436u);
    EXPECT_EQ(length, 436);
    EXPECT_EQ(At<WORD>(request, 0), 0x0505);
    EXPECT_EQ(At<BYTE>(request, 2), 4);
    EXPECT_EQ(At<SHORT>(request, 16), 51);
    EXPECT_EQ(Text(request, 228, 192), "Notice.cfg");
    EXPECT_EQ(request.substr(20, 12), std::string(12, '\0'));
    EXPECT_EQ(At<DWORD>(request, 32), 1u);
    // The entry is also removed from DownLoadCfg.cfg, not just left out of the packet.
    EXPECT_EQ(IniReadLongString(settings + "Notice.cfg", "1", "<none>", settings + "DownLoadCfg.cfg"), "<none>");

    // With the file there the stamp goes out, its last word 1 and its first
    // the caller's when given.
    WriteDownloadStamp(stamp, settings, "Notice.cfg", "DownLoadCfg.cfg");
    // Writing a value creates the file, which makes the stamp count again.
    IniWriteString("x", "y", "z", settings + "Notice.cfg");
    request = BuildInfoFileRequest(settings + "Notice.cfg", 4, &length, FALSE, 0x55);
    EXPECT_EQ(At<DWORD>(request, 20), 0x55u);
    // The two middle words come from the stored stamp unchanged: its bytes 5 to 12.
    EXPECT_EQ(request.substr(24, 8), std::string(reinterpret_cast<const char*>(stamp) + 4, 8));
    EXPECT_EQ(At<DWORD>(request, 32), 1u);
    // Without the stamp the block stays zero.
    request = BuildInfoFileRequest(settings + "Notice.cfg", 4, &length, TRUE, 0);
    // The file is still there; the TRUE argument keeps out the stamp and also the 1 in its last
    // word.
    EXPECT_EQ(request.substr(20, 208), std::string(208, '\0'));

    // An empty path fails before the length is written, unlike a failed BuildInfoRequest.
    length = -1;
    EXPECT_TRUE(BuildInfoFileRequest("", 4, &length, FALSE, 0).empty());
    EXPECT_EQ(length, -1);
}

// "誠" is D5 5C in GBK: its trail byte is a backslash's.
TEST_F(InfoRequestTest, ACharacterWhoseTrailByteIsABackslashStaysInTheFileName) {
    int length = 0;
    const std::string request = BuildInfoFileRequest(GetAppPath(kPathSetting) + "誠信.cfg", 1, &length, TRUE, 0);
    // A bytewise search for the last backslash would cut the first character in two and leave only
    // 信.cfg.
    EXPECT_EQ(Text(request, 228, 192), "誠信.cfg");
    BYTE block[infolayout::kItemBlockSize] = {};
    std::memcpy(block + infolayout::kBlockPath, "news\\誠信.htm", std::strlen("news\\誠信.htm"));
    // The title is empty, so the name starts with the dash.
    EXPECT_EQ(MakeInfoItemName(block), "-誠信.htm");
}

TEST(InfoItemNameTest, TheNameIsTheTitleAndTheLastComponentOfThePath) {
    BYTE block[infolayout::kItemBlockSize] = {};
    std::memcpy(block + infolayout::kBlockTitle, "要闻", std::strlen("要闻"));
    // These 16 bytes are the text without its zero, which the cleared block supplies. Both kinds
    // of separator occur, and the slash, being last, decides where the name starts.
    std::memcpy(block + infolayout::kBlockPath, "news\\2024/n1.htm", 16);
    EXPECT_EQ(MakeInfoItemName(block), "要闻-n1.htm");
    EXPECT_EQ(MakeInfoItemName(nullptr), "");
}

}  // namespace info_request_test
}  // namespace infotest
