/*
 * Checks how a service list from the server turns into user rights, entries in InfoTree.ini and an
 * HTML page named after the user's grade. ServiceList makes the table text, Columns parses it as a
 * received answer would be, and BuildInfoServicePages does the rest. Later fixtures send the same
 * list through a frame's router, then through a logged-in channel and a test quote server. User
 * rights are global, so the fixtures set the grade before a test and clear it afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "comm/CUserRights.h"
#include "comm/FixedText.h"
#include "comm/TextAnswerApi.h"
#include "comm/TextPacket.h"
#include "disk/road/InfoServiceAnswers.h"
#include "disk/road/InfoServicePages.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/disk/AnswerRoadFixture.h"
#include "tests/disk/DiskFixtures.h"
#include "tests/support/quoteserver/AnswerPackets.h"
#include "tests/support/quoteserver/QuoteServer.h"
#include "tests/support/ui/CommEventRecorder.h"

namespace disktest {
namespace info_service_test {

std::string TextAnswerData(const std::string& text) { return BuildTextAnswerData(text, 0, 20054); }

// The rows of ServiceList match their values to these names by position, so both have to change
// together.
const std::vector<std::string> kColumns = {"l_crc_zx", "l_service_no", "vc_service_name", "l_color", "l_title",
                                           "vc_service_site", "c_view_type", "vc_link", "l_reservation_no"};

// Two groups (A, B), items of A, an item of a group that is not there and
// an item named like a group.
std::string ServiceList(const char* check = "88") {
    // vc_service_site ties the rows together: a lone letter is a group, a letter with a number an
    // item of it, so A1, A2 and A3 belong to A. Only the first row carries l_crc_zx: 88 marks a
    // new list, -1 an unchanged one.
    return BuildTableText(kColumns, {{check, "1", "新闻", "0", "1", "A", "", "", ""},
                                          {"", "2", "研报", "0", "1", "B", "", "", ""},
                                          {"", "11", "要闻", "255", "0", "A1", "2", "http://x", "3"},
                                          {"", "12", "快讯", "", "", "A2", "", "", ""},
                                          {"", "13", "孤儿", "0", "1", "C1", "", "", ""},
                                          {"", "14", "研报", "65280", "1", "A3", "", "", ""}});
}

TextAnswerMap Columns(const std::string& text) {
    TextAnswerMap map;
    CString error;
    const std::string data = TextAnswerData(text);
    // EXPECT instead of ASSERT, because ASSERT macros need a function that returns void. After a
    // failure the map is still returned as it stands.
    EXPECT_EQ(CheckTextAnswer(map, reinterpret_cast<const BYTE*>(data.data()), data.size(), error), 0) << error;
    return map;
}

// Expected HTML of one item of group 新闻 with key KeyId0, its fields in the order of the
// placeholders in SubItem.txt.
std::string SubItem(const char* name, const char* number, const char* colour, const char* show, const char* reservation,
                    const char* link, const char* title) {
    // The text that is also put out in hex joins the fields with & and leaves out the colour.
    const CString config = CString("新闻&") + name + "&" + number + "&" + show + "&" + reservation + "&" + link + "&" + title;
    return std::string("<a>") + name + " 新闻 KeyId0 " + number + " " + colour + " " + show + " " + reservation + " " +
           link + " " + title + " " + HexEncodeText(config).str() + "</a>\r\n";
}

class InfoServiceTest : public DiskTest {
protected:
    void SetUp() override {
        DiskTest::SetUp();
        // The profile is built only now because its path comes from GetAppPath, which is to be
        // asked after the base fixture has set up.
        profile_.emplace(Setting("JolenStar.ini"));
        // The global keeps a pointer into this fixture, so TearDown has to reset it before
        // profile_ is destroyed.
        SetApplicationProfile(&*profile_);
        // The grade is the prefix of the page's file name: VIP gives VIPleftinfo.htm, an empty
        // grade leftinfo.htm.
        GetUserRights().text1 = "VIP";
        // The templates nest: Main holds the groups, Body is one group, Item its heading and
        // SubItem one entry. SubItem lists its placeholders in a row, so a wrong or skipped
        // replacement shows in the page text.
        WriteTemplate("Main.txt", "<html>@@@Body@@@</html>");
        WriteTemplate("Body.txt", "<div id=@@@Key@@@>@@@Item@@@|@@@SubItem@@@</div>");
        WriteTemplate("Item.txt", "<h>@@@Item@@@</h>");
        WriteTemplate("SubItem.txt",
                      "<a>@@@SubItem@@@ @@@Item@@@ @@@Key@@@ @@@SubItemID@@@ @@@FontColor@@@ @@@ShowType@@@ "
                      "@@@Reservation@@@ @@@LinkURL@@@ @@@ShowTitle@@@ @@@HEX_Herf_Config@@@</a>");
    }
    void TearDown() override {
        GetUserRights().Clear();
        GetUserRights().text1.Empty();
        SetApplicationProfile(nullptr);
        DiskTest::TearDown();
    }
    static CString Setting(const char* name) { return GetAppPath(kPathSetting) + name; }
    static void WriteTemplate(const char* name, const std::string& text) {
        plat::ReplaceFileContents(Setting(name).str(), text);
    }
    static std::string Page() { return ReadProgramFile(Setting("VIPleftinfo.htm")); }
    static CString TreeValue(const char* key) { return IniGetString("_系统信息_", key, "<none>", Setting("InfoTree.ini")); }

    std::optional<plat::AppProfile> profile_;
};

TEST_F(InfoServiceTest, AServiceListBuildsTheRightsTheInfoTreeAndThePage) {
    EXPECT_TRUE(BuildInfoServicePages(Columns(ServiceList())));
    // Group B has no items and gets no block. Colours arrive with red in the low byte: 255 becomes
    // #FF0000 and 65280 #00FF00. Empty cells of 快讯 take defaults: black, show type 1, reservation
    // 0, about:blank and title 1.
    EXPECT_EQ(Page(), "<html><div id=KeyId0><h>新闻</h>|" + SubItem("要闻", "11", "#FF0000", "2", "3", "http://x", "0") +
                          SubItem("快讯", "12", "#000000", "1", "0", "about:blank", "1") +
                          SubItem("研报", "14", "#00FF00", "1", "0", "about:blank", "1") + "</div>\r\n</html>");
    // The service number makes both halves of the entry: 11\11 and 11\%s.
    EXPECT_EQ(TreeValue("要闻"), "11\\11;11\\%s");
    EXPECT_EQ(TreeValue("快讯"), "12\\12;12\\%s");
    EXPECT_EQ(TreeValue("孤儿"), "<none>");
    // The list's check value is kept under the page's name; the online test below shows it going
    // out with the next request.
    EXPECT_EQ(profile_->GetProfileString("LastUpdated", "VIPleftinfo.htm", ""), "88");

    const CUserRights& rights = GetUserRights();
    // The three items of A; the groups and the orphan are not counted.
    ASSERT_EQ(rights.groupMap.size(), 3u);
    EXPECT_EQ(rights.groupMap.at("要闻").value, 11);
    EXPECT_EQ(rights.groupMap.at("要闻").field, 3);
    EXPECT_EQ(rights.groupMap.at("要闻").text2, "http://x");
    // Keyed by service number. The values agree with l_title: 0 for 11, 1 for 14, and 1 by default
    // for 12, whose cell is empty.
    EXPECT_EQ(rights.infoMap, (std::map<DWORD, std::int32_t>{{11, 0}, {12, 1}, {14, 1}}));
    EXPECT_EQ(rights.nameMap.at("12"), "快讯");
    // The groups are listed; the item named like a group replaced its entry.
    EXPECT_EQ(rights.listMap.at("新闻").value, 0);
    EXPECT_EQ(rights.listMap.at("研报").value, 1);
    EXPECT_EQ(rights.listMap.count("孤儿"), 0u);

    // An unchanged list leaves everything as it is.
    IniWriteString("_系统信息_", "要闻", "kept", Setting("InfoTree.ini"));
    EXPECT_FALSE(BuildInfoServicePages(Columns(ServiceList("-1"))));
    // A rebuild would have put 11\11;11\%s back in place of the planted value.
    EXPECT_EQ(TreeValue("要闻"), "kept");
    EXPECT_EQ(rights.groupMap.size(), 3u);
    EXPECT_NE(Page().find("要闻"), std::string::npos);
}

TEST_F(InfoServiceTest, WithoutAGradeOrServicesThePageSaysSo) {
    GetUserRights().text1.Empty();
    EXPECT_FALSE(BuildInfoServicePages(Columns(ServiceList())));
    EXPECT_EQ(ReadProgramFile(Setting("leftinfo.htm")), "您没有申请任何松溪等级，无法浏览资讯内容。");
    // A text in the profile takes the place of the built-in notice.
    profile_->WriteProfileString("Jbr_ZXINFO_HELP", "NO_ZIXUN_INFO", "请先申请");
    BuildInfoServicePages(Columns(ServiceList()));
    EXPECT_EQ(ReadProgramFile(Setting("leftinfo.htm")), "请先申请");

    GetUserRights().text1 = "VIP";
    // A table with the check column alone means that there are no services: the call fails and the
    // page is emptied.
    EXPECT_FALSE(BuildInfoServicePages(Columns(BuildTableText({"l_crc_zx"}, {{"1"}}))));
    EXPECT_EQ(Page(), "");
    // A service list lacking a required column clears the rights and builds nothing.
    GetUserRights().groupMap["旧"] = UserRightsEntry();
    EXPECT_FALSE(BuildInfoServicePages(Columns(BuildTableText({"l_service_no", "vc_service_name"}, {{"1", "a"}}))));
    EXPECT_TRUE(GetUserRights().groupMap.empty());

    // A grade code from the server is no path.
    GetUserRights().text1 = "..\\..\\x";
    EXPECT_FALSE(BuildInfoServicePages(Columns(ServiceList())));
    // Used as a file name prefix, this grade would lead two folders up from the settings folder.
    // "<missing>" shows that no file was written there.
    EXPECT_EQ(ReadProgramFile(GetAppFolder() + "xleftinfo.htm"), "<missing>");
}

TEST(InfoServiceConvertersTest, HexTextGroupsAndHeaders) {
    EXPECT_EQ(HexEncodeText("abc"), "616263");
    // Bytes above 7F have to be encoded as unsigned, giving two digits and no sign extension.
    EXPECT_EQ(HexEncodeText("\xD6\xD0"), "D6D0");
    EXPECT_EQ(HexEncodeText(""), "");
    BYTE source[50];
    // The value of a byte is its own offset, so the result shows where it came from.
    for (int i = 0; i < 50; ++i) source[i] = static_cast<BYTE>(i);
    BYTE converted[50] = {};
    EXPECT_EQ(HeaderToNetworkOrder(converted, source), 50);
    // The order gives the field widths: two fields of two bytes, one of four and one of two, with
    // the bytes reversed inside each field.
    EXPECT_EQ(std::vector<BYTE>(converted, converted + 10), (std::vector<BYTE>{1, 0, 3, 2, 7, 6, 5, 4, 9, 8}));
    // Bytes 30 to 33 are one four-byte field; 34 and 35 keep their places, as the last byte does.
    EXPECT_EQ(std::vector<BYTE>(converted + 30, converted + 36), (std::vector<BYTE>{33, 32, 31, 30, 34, 35}));
    EXPECT_EQ(converted[49], 49);
}

TEST_F(InfoServiceTest, GroupBlocksSkipShortLinesAndFillDefaults) {
    // Fields are split by bars. 短|1 has too few and is skipped, while the empty fields of 快讯 are
    // filled with defaults. The last argument, 4, becomes KeyId4.
    const CString block = BuildGroupHtml("新闻", {"快讯|12||||||", "短|1"}, GetAppPath(kPathSetting), 4);
    EXPECT_EQ(block.str(), "<div id=KeyId4><h>新闻</h>|<a>快讯 新闻 KeyId4 12 #000000 1 0 about:blank 1 " +
                               HexEncodeText("新闻&快讯&12&1&0&about:blank&1").str() + "</a>\r\n</div>");
    // A missing template yields empty text, which is why the online test ends with an empty page.
    EXPECT_EQ(LoadFileAndReplace("@@@x@@@", "y", Setting("absent.txt")), "");
}

class InfoServiceAnswerTest : public InfoServiceTest {
protected:
    void Route(const std::string& packet) { frame.router.RouteReport(AnswerEvent(packet)); }
    StandInFrame frame;
};

TEST_F(InfoServiceAnswerTest, ATextAnswerToTheFrameRebuildsThePagesAndTellsTheFrame) {
    testsupport::CommEventRecorder grade;
    frame.gradeDialog = grade.Handle();
    // The first argument is the window the answer is meant for. 0x1234 is not the frame's, so no
    // page is built.
    const std::string other = BuildInfoServiceAnswer(0x1234, TextAnswerData(ServiceList()));
    Route(other);
    EXPECT_EQ(Page(), "<missing>");
    const std::string mine = BuildInfoServiceAnswer(frame.FrameWindow().value, TextAnswerData(ServiceList()));
    Route(mine);
    EXPECT_NE(Page().find("快讯"), std::string::npos);
    EXPECT_EQ(frame.infoTreeLoads, 1);
    // The grade dialog gets both packets, whichever window they are meant for.
    EXPECT_EQ(grade.Answers(), (std::vector<std::string>{other, mine}));
    // The frame counts the answer only once its messages are pumped; the page and the tree load
    // are done by the time Route returns.
    plat::PumpWaitingMessages();
    EXPECT_EQ(frame.infoServiceAnswers, 1);

    // A rejected answer builds nothing but still tells the frame.
    Route(BuildInfoServiceAnswer(frame.FrameWindow().value, TextAnswerData("坏")));
    plat::PumpWaitingMessages();
    EXPECT_EQ(frame.infoServiceAnswers, 2);
    EXPECT_EQ(frame.infoTreeLoads, 1);
}

// The frame's channel logs in to a quote server that runs the consulting
// service: its notice makes the frame ask for the service list.
class InfoServiceOnlineTest : public LoggedInFrameTest {
protected:
    void SetUp() override {
        LoggedInFrameTest::SetUp();
        GetUserRights().text1 = "VIP";
        quotes_.SetRequestHandler([this](std::string_view request) -> std::vector<std::string> {
            // The lock guards requests_, which the server's handler fills and the test body reads.
            std::lock_guard lock(requestsLock_);
            requests_.emplace_back(request);
            DWORD key = 0;
            // The four bytes at offset 4 go back as the answer's key, which the frame needs to
            // recognise its own answer.
            std::memcpy(&key, request.data() + 4, sizeof key);
            return {BuildInfoServiceAnswer(key, TextAnswerData(ServiceList()))};
        });
    }
    void TearDown() override {
        LoggedInFrameTest::TearDown();
        GetUserRights().Clear();
        GetUserRights().text1.Empty();
    }

    std::mutex requestsLock_;
    std::vector<std::string> requests_;
};

TEST_F(InfoServiceOnlineTest, ANoticeAsksForTheServiceListWhichBuildsTheLeftPage) {
    frame_.consultingContainer = frame_.FrameWindow();
    // 41 stands for the check value of an earlier list, which the request has to carry.
    profile_->WriteProfileString("LastUpdated", "VIPleftinfo.htm", "41");
    quotes_.Push(testsupport::AnswerPackets::Answer(0x0D04, "abc", 0, 3));
    const CString infoTree = GetAppPath(kPathSetting) + "InfoTree.ini";
    // Notice, request and answer cross the channel, so the test pumps messages until the new tree
    // entry appears.
    ASSERT_TRUE(PumpUntil([&] { return IniGetString("_系统信息_", "要闻", "", infoTree) == "11\\11;11\\%s"; }));
    // Without templates the page comes out empty.
    EXPECT_EQ(ReadProgramFile(GetAppPath(kPathSetting) + "VIPleftinfo.htm"), "");
    EXPECT_EQ(GetUserRights().groupMap.size(), 3u);
    // The explicit length of 12 is needed because the text contains zeros, at which a plain
    // literal would end.
    EXPECT_EQ(frame_.forwardedToContainer, (std::vector<std::string>{std::string("\x23\0\0\0\x0B\0\0\0abc\0", 12)}));
    std::lock_guard lock(requestsLock_);
    ASSERT_EQ(requests_.size(), 1u);
    const std::string& request = requests_[0];
    EXPECT_EQ(request.substr(0, 2), std::string("\x0A\x0C", 2));
    const CString user(FixedTextView(Connection(1).Record().loginUser, sizeof Connection(1).Record().loginUser));
    // Column, user and stored check value are separated by byte 1. The literal is split after \x01
    // because a hex escape takes in the hex digits that follow it, and 41 would become part of it.
    EXPECT_NE(request.find("l_crc_zx\x01" + user.str() + "\x01" "41\x01"), std::string::npos);
}

}  // namespace info_service_test
}  // namespace disktest
