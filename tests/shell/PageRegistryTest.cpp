/*
 * Runs the page registry against a settings file and page documents in the SelfDir folder: the
 * tests write sections, call the registry, then read back the file, the documents and the message
 * boxes shown. Keyboard-code requests go to a test formula manager that records what it received.
 * The fixture installs that library before a test and puts the previous one back afterwards, while
 * a modal hook answers message boxes with OK so that none waits for a user.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/CPublicData.h"
#include "foundation/PageStyleInfo.h"
#include "formula/CompManRequest.h"
#include "outside/compman/CompManEntries.h"
#include "outside/compman/PageKeyRecord.h"
#include "platform/afx/CView.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/LibraryRegistry.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProfileApi.h"
#include "platform/win/ModalHook.h"
#include "shell/CCompManLib.h"
#include "shell/CPageRegistry.h"
#include "shell/PageTypeApi.h"
#include "tests/shell/ShellFiles.h"

namespace shelltest {
namespace {

// What the test formula manager's keyboard-code requests carried.
struct KeyboardCodeCall {
    std::int32_t remove;
    std::string code;
    std::string page;
    // True when the entry's code argument was the address of the record itself.
    bool recordIsCode;
};

// The list is shared by all tests in the program, so SetUp empties it. Being a local static, it is
// built on first use and does not depend on the order of static initialisation.
std::vector<KeyboardCodeCall>& KeyboardCodeCalls() {
    static std::vector<KeyboardCodeCall> calls;
    return calls;
}

LRESULT TestOpenExpress(LONG_PTR code, CompManRequest* request) {
    // Other request types are declined with 0 and leave no trace, so the size of the list counts
    // keyboard-code requests alone.
    if (request->type != kCompManKeyboardCodes) return 0;
    const auto* record = static_cast<const PageKeyRecord*>(request->second);
    // The request carries two untyped pointers: first leads to the remove flag, second to the
    // record. The texts are copied, so the checks do not depend on the record outliving the call.
    KeyboardCodeCalls().push_back({*static_cast<const std::int32_t*>(request->first), record->keyboardCode.str(),
                                   record->pageName.str(), code == reinterpret_cast<LONG_PTR>(record)});
    return 1;
}

// Static registration puts the entry in place before the tests run. The library name has to match
// the one compMan_ is built with, or the requests would not reach TestOpenExpress.
const plat::LibraryRegistry::EntryRegistrar kTestOpenExpress("ShellTestCompMan.dll", kZelOpenExpressEntry,
                                                              &TestOpenExpress);

class PageRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        KeyboardCodeCalls().clear();
        // SetCompManLib returns the library it replaces. TearDown hands that one back, because
        // compMan_ is a member and dies with the fixture.
        previousLib_ = SetCompManLib(&compMan_);
    }
    void TearDown() override { SetCompManLib(previousLib_); }

    static CString SettingsPath() { return SelfDirFile(kPageSettingsFile); }
    static void WritePages(const std::string& text) { WriteTextFile(SettingsPath(), text); }
    static void WriteDocument(const char* page) { WriteTextFile(SelfDirFile(CString(page) + ".qte"), "qte"); }
    static bool DocumentExists(const char* page) { return FileExists(SelfDirFile(CString(page) + ".qte")); }
    static CString Value(const char* section, const char* key) {
        char text[256] = {};
        GetPrivateProfileString(section, key, "<none>", text, sizeof text, SettingsPath());
        return text;
    }
    static std::vector<CString> Sections() {
        std::vector<CString> names;
        char list[1024] = {};
        const DWORD length = GetPrivateProfileSectionNames(list, sizeof list, SettingsPath());
        // The section names lie one after another, each ended by a zero byte. With the names "ab"
        // and "cd" the length is 6 and at runs through 0 and 3, then stops at 6.
        for (DWORD at = 0; at < length; at += static_cast<DWORD>(std::strlen(list + at)) + 1) names.emplace_back(list + at);
        return names;
    }

    CPageRegistry& registry_ = *GetPageRegistry();
    std::vector<CString> messages_;
    // Message boxes are recorded and answered; for other kinds the hook returns no answer. It is
    // declared after messages_ and therefore destroyed before the vector it writes to.
    plat::ModalHook::Scope hook_{[this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
        messages_.push_back(request.text);
        return IDOK;
    }};

private:
    CCompManLib compMan_{"ShellTestCompMan.dll"};
    CCompManLib* previousLib_ = nullptr;
};

TEST_F(PageRegistryTest, SystemPageNamesMapToTheirPageTypes) {
    // A .qte ending is ignored, so 拆分页面.qte still gives the split page. 主菜单.old.qte gives 0,
    // because what remains after the ending is not a system page name.
    const std::pair<const char*, int> cases[] = {
        {"技术分析", kPageTypeQuote},  {"动态显示牌", kPageTypeReport}, {"拆分页面.qte", kPageTypeSplit},
        {"主菜单.old.qte", 0},         {"报价", 0},                     {"", 0},
    };
    for (const auto& [name, id] : cases) EXPECT_EQ(PageTypeIdFromName(name), id) << name;
    EXPECT_EQ(PageTypeNameFromId(kPageTypeBlockHot), "板块热点追踪");
    EXPECT_EQ(PageTypeNameFromId(0), "");
    CString list;
    // This check compares the whole name, unlike the lookup of the type: with .qte appended the
    // name no longer counts as a system page.
    EXPECT_EQ(IsSystemPageName("两股对比", &list), 1);
    EXPECT_EQ(IsSystemPageName("两股对比.qte"), 0);
    // The 30 counts bytes, with two for a Chinese character: 18 for the nine characters, 1 for the
    // colon, 2 for the line break, 3 spaces, 4 for the bracketed number and 2 for the mark after
    // it.
    EXPECT_EQ(list.Left(30), "以下为系统页面名称:\r\n   ( 1)、");
    EXPECT_NE(list.Find("   (17)、板块热点追踪\r\n"), -1);
    // Only the page views' classes, and only those the program holds.
    EXPECT_EQ(ViewClassFromName("CView"), nullptr);
    // Comparing with FromName keeps the check valid in a program without CViewQuote, where both
    // sides are null.
    EXPECT_EQ(ViewClassFromName("CViewQuote"), CRuntimeClass::FromName("CViewQuote"));
}

TEST_F(PageRegistryTest, ReadsEveryKeyOfAPageWithItsDefaults) {
    // The values differ from the defaults checked further down, so a key the reader skipped would
    // show as a wrong value.
    WritePages(
        "[自选股]\r\n页面ID=26201\r\n快键=ZXG\r\n描述=我的股票\r\n菜单ID=3\r\n主菜单ID=26030\r\n工具条ID=7\r\n"
        "在主菜单里显示=0\r\n打开类型=4096,4352\r\n打开代码=600000,000001\r\n不允许改变窗口大小=1\r\n"
        "所属组别=3\r\n不可覆盖=1\r\n适用风格=2\r\n自动缩放=0\r\n最小宽度=800\r\n最小高度=500\r\n"
        "固定分类页签名称=沪深\r\n"
        "[空页]\r\n页面ID=29856\r\n");
    PageEntry page;
    ASSERT_EQ(registry_.ReadEntry("自选股", &page), 1);
    // The open types are split at the commas into numbers, while the open codes below stay one
    // text with the comma in it.
    EXPECT_EQ(page.openTypes, (std::vector<std::int32_t>{4096, 4352}));
    EXPECT_EQ(page.pageType, 26201);
    EXPECT_EQ(page.keyboardCode + "|" + page.description + "|" + page.openCode + "|" + page.fixedTabName,
              "ZXG|我的股票|600000,000001|沪深");
    EXPECT_EQ((std::vector<int>{page.menuId, page.mainMenuId, page.toolbarId, page.showInMainMenu, page.noSplitResizing,
                                page.autoZoom, page.group, page.notOverwritable, page.styles, page.minWidth,
                                page.minHeight}),
              (std::vector<int>{3, 26030, 7, 0, 1, 0, 3, 1, 2, 800, 500}));
    PageEntry empty;
    ASSERT_EQ(registry_.ReadEntry("空页", &empty), 1);
    EXPECT_TRUE(empty.openTypes.empty());
    // These are the defaults for a section that gives just its type. Styles becomes 0xFFFF, with
    // all sixteen bits set; a written 0 would instead hide the page from FindPageForStock.
    EXPECT_EQ((std::vector<int>{empty.showInMainMenu, empty.autoZoom, empty.group, empty.styles, empty.minWidth,
                                empty.minHeight}),
              (std::vector<int>{1, 1, 0, 0xFFFF, 600, 400}));
}

TEST_F(PageRegistryTest, SystemPageNamesReadWithoutTheFile) {
    PageEntry page;
    // A marker value: it must survive the read, which shows that a system page answered without a
    // section leaves the group alone.
    page.group = 9;
    // The result is -1 for a system page, 1 for a page read from its section and 0 when there is
    // no valid page.
    EXPECT_EQ(registry_.ReadEntry("技术分析.qte", &page), -1);
    EXPECT_EQ(page.name, "技术分析.qte");
    EXPECT_EQ(page.pageType, kPageTypeQuote);
    EXPECT_EQ(page.showInMainMenu, 0);
    EXPECT_EQ(page.group, 9);
    // Reading must not create the settings file as a side effect.
    EXPECT_FALSE(FileExists(SettingsPath()));
    // PageExists takes the name as it stands, so the .qte ending that ReadEntry accepted makes it
    // fail here.
    EXPECT_EQ(registry_.PageExists(&page), 0);
    page.name = "技术分析";
    EXPECT_EQ(registry_.PageExists(&page), -1);
    EXPECT_EQ(registry_.ReadEntry("技术分析", nullptr), 0);
}

TEST_F(PageRegistryTest, InvalidSectionsArePurgedButMissingOnesTouchNothing) {
    // 拆分页面 has no type, 零页 and 保留 have type 0, and 保留 also belongs to group 5. 无节 gets a document
    // below but no section.
    WritePages("[拆分页面]\r\n描述=x\r\n[零页]\r\n页面ID=0\r\n[保留]\r\n页面ID=0\r\n所属组别=5\r\n");
    for (const char* page : {"拆分页面", "零页", "保留", "无节"}) WriteDocument(page);
    PageEntry page;
    // A split page is valid while its document exists.
    EXPECT_EQ(registry_.ReadEntry("拆分页面", &page), -1);
    EXPECT_EQ(registry_.ReadEntry("零页", &page), 0);
    // Purging an invalid page removes its document along with its section.
    EXPECT_FALSE(DocumentExists("零页"));
    PageEntry kept;
    // The entry is just as invalid as 零页, but group 5 lies in the range 1 to 20 that deletion
    // spares, so section and document both stay.
    EXPECT_EQ(registry_.ReadEntry("保留", &kept), 0);
    EXPECT_TRUE(DocumentExists("保留"));
    // A name without a section never costs the user a page document.
    EXPECT_EQ(registry_.ReadEntry("无节", &page), 0);
    EXPECT_TRUE(DocumentExists("无节"));
    EXPECT_EQ(Sections(), (std::vector<CString>{"拆分页面", "保留"}));
    // With its document gone the split page loses what made it valid, and the next read purges its
    // section.
    DeleteFile(SelfDirFile("拆分页面.qte"));
    EXPECT_EQ(registry_.ReadEntry("拆分页面", &page), 0);
    EXPECT_EQ(Sections(), (std::vector<CString>{"保留"}));
}

// The whole list comes from one read of the file, kept until the file
// changes; invalid sections go as a single read would purge them.
TEST_F(PageRegistryTest, TheListIsReadOnceAndAgainWhenTheFileChanges) {
    WritePages("[甲]\r\n页面ID=26023\r\n[拆分页面]\r\n页面ID=26201\r\n[零页]\r\n页面ID=0\r\n[乙]\r\n页面ID=26024\r\n");
    WriteDocument("零页");
    // Written long ago: what is read may be kept.
    const std::filesystem::path host = plat::HostPath(SettingsPath().str());
    std::filesystem::last_write_time(host, std::filesystem::last_write_time(host) - std::chrono::hours(1));
    const auto names = [this] {
        std::vector<CString> listed;
        for (const PageEntry& page : registry_.ReadAllEntries()) listed.push_back(page.name);
        return listed;
    };
    EXPECT_EQ(names(), (std::vector<CString>{"甲", "乙"})) << "no system page, the invalid one purged";
    EXPECT_FALSE(DocumentExists("零页"));
    // The time stamp changes once more, now with the invalid section already gone, so a fresh read
    // has to give the same two names.
    std::filesystem::last_write_time(host, std::filesystem::last_write_time(host) - std::chrono::hours(1));
    EXPECT_EQ(names(), (std::vector<CString>{"甲", "乙"}));
    PageEntry added;
    added.name = "丙";
    added.pageType = 26023;
    // WriteEntry changes the file behind the list. If the earlier list were still served, the
    // names below would lack 丙.
    ASSERT_EQ(registry_.WriteEntry(&added, TRUE), 1);
    EXPECT_EQ(names(), (std::vector<CString>{"甲", "乙", "丙"}));
}

TEST_F(PageRegistryTest, WriteEntryWritesItsSixKeysUnlessThePageIsKept) {
    PageEntry page;
    page.name = "页一";
    page.keyboardCode = "Y1";
    page.menuId = 5;
    page.fixedTabName = "沪深";
    EXPECT_EQ(registry_.WriteEntry(&page, FALSE), 1);
    EXPECT_EQ(Value("页一", "页面ID") + Value("页一", "快键") + Value("页一", "描述") +
                  Value("页一", "不允许改变窗口大小") + Value("页一", "不可覆盖") + Value("页一", "固定分类页签名称"),
              "26043Y100沪深");
    // The entry has menu ID 5, but that key is not among the six, so a write does not store it.
    EXPECT_EQ(Value("页一", "菜单ID"), "<none>");
    // The file still holds 0 for this key, so it is the flag in the entry passed in that stops the
    // write. TRUE as second argument overrides it.
    page.notOverwritable = 1;
    page.keyboardCode = "Y2";
    EXPECT_EQ(registry_.WriteEntry(&page, FALSE), 0);
    EXPECT_EQ(Value("页一", "快键"), "Y1");
    EXPECT_EQ(registry_.WriteEntry(&page, TRUE), 1);
    EXPECT_EQ(Value("页一", "快键"), "Y2");
    // The name becomes the section name, so an empty one is refused even when overwriting is
    // forced.
    page.name.Empty();
    EXPECT_EQ(registry_.WriteEntry(&page, TRUE), 0);
}

TEST_F(PageRegistryTest, DeletingSparesGroupsOneToTwentyAndLogsTheRest) {
    // Groups 20 and 21 sit on either side of the upper limit: 甲 is spared, 乙 goes together with
    // its document.
    WritePages("[甲]\r\n页面ID=26201\r\n所属组别=20\r\n[乙]\r\n页面ID=26201\r\n所属组别=21\r\n");
    WriteDocument("乙");
    EXPECT_EQ(registry_.DeletePageByName("甲"), 0);
    EXPECT_NE(registry_.DeletePageByName("乙"), 0);
    EXPECT_FALSE(DocumentExists("乙"));
    EXPECT_EQ(Sections(), (std::vector<CString>{"甲"}));
    EXPECT_NE(ReadTextFile(SettingFile("runlog.dat")).find("删除页面:乙"), std::string::npos);
    EXPECT_EQ(registry_.DeletePageByName(""), 0);
}

TEST_F(PageRegistryTest, RenamingMovesTheDocumentAndTheWholeSection) {
    // The open types, the group and the key 1 are not among the keys WriteEntry writes, so they
    // arrive under the new name only if the whole section is moved. Group 5 protects a page from
    // deletion, not from renaming.
    WritePages("[旧页]\r\n页面ID=26043\r\n打开类型=4096\r\n所属组别=5\r\n1=a,b\r\n");
    WriteDocument("旧页");
    EXPECT_EQ(registry_.RenamePage("旧页", "新页"), 1);
    EXPECT_TRUE(DocumentExists("新页"));
    EXPECT_FALSE(DocumentExists("旧页"));
    EXPECT_EQ(Sections(), (std::vector<CString>{"新页"}));
    EXPECT_EQ(Value("新页", "打开类型") + "|" + Value("新页", "所属组别") + "|" + Value("新页", "1"), "4096|5|a,b");
    EXPECT_TRUE(messages_.empty());
}

TEST_F(PageRegistryTest, RenamingRefusesBadAndTakenNames) {
    WritePages("[甲]\r\n页面ID=26201\r\n[乙]\r\n页面ID=26201\r\n");
    WriteDocument("甲");
    // An unchanged or empty name is refused silently; the bad and taken names further down each
    // bring a message.
    EXPECT_EQ(registry_.RenamePage("甲", "甲"), 0);
    EXPECT_EQ(registry_.RenamePage("甲", ""), 0);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(registry_.RenamePage("甲", "a|b"), 0);
    EXPECT_EQ(registry_.RenamePage("甲", "乙"), 0);
    // A system page name counts as taken although the file has no section for it.
    EXPECT_EQ(registry_.RenamePage("甲", "技术分析"), 0);
    EXPECT_EQ(messages_, (std::vector<CString>{"页面名称不能包含下列任何字符之一:\r\\/:*\"<>|",
                                               "页面 [乙] 已经存在,请换个名称。", "页面 [技术分析] 已经存在,请换个名称。"}));
    // The page to rename does not exist here. The document of 甲 must have survived all the
    // refusals.
    EXPECT_EQ(registry_.RenamePage("丙", "丁"), 0);
    EXPECT_TRUE(DocumentExists("甲"));
}

TEST_F(PageRegistryTest, FindPageForStockTakesTheFirstPageOfTheGroupAndStyle) {
    // The search goes in file order, so the order of the sections matters. 隐藏 stands before the
    // other pages of group 1 and would be found first if its style value 0 did not rule it out.
    WritePages(
        "[其他组]\r\n页面ID=26201\r\n所属组别=3\r\n"
        "[隐藏]\r\n页面ID=26201\r\n所属组别=1\r\n适用风格=0\r\n"
        "[沪市]\r\n页面ID=26201\r\n所属组别=1\r\n打开类型=4096\r\n"
        "[指定代码]\r\n页面ID=26201\r\n所属组别=1\r\n打开类型=12288\r\n打开代码=000001,399001\r\n"
        "[全部]\r\n页面ID=26201\r\n所属组别=1\r\n");
    struct Case {
        WORD marketType;
        const char* code;
        int referenceGroup;
        const char* page;
    };
    // Reference groups 0, 1 and 2 all end up at pages of group 1, group 3 finds its own page, and
    // group 4 finds none. 指定代码 lists 000001, so it takes that stock, while 000002 passes on to 全部,
    // which restricts neither type nor code.
    const Case cases[] = {
        {0x1101, "600000", 0, "沪市"},  {0x1203, "600001", 2, "沪市"},  {0x2101, "000001", 1, "指定代码"},
        {0x2101, "000002", 1, "全部"},  {0x2101, "000002", 3, "其他组"}, {0x2101, "000002", 4, nullptr},
    };
    for (const Case& c : cases) {
        CStockInfo stock;
        stock.code.marketType = c.marketType;
        stock.code.SetCode(c.code);
        PageEntry reference;
        reference.group = c.referenceGroup;
        PageEntry found;
        EXPECT_EQ(registry_.FindPageForStock(&stock, &found, &reference), c.page ? 1 : 0) << c.code;
        if (c.page) {
            EXPECT_EQ(found.name, c.page) << c.code;
        }
    }
    PageEntry found;
    EXPECT_EQ(registry_.FindPageForStock(nullptr, &found, nullptr), 0);
}

TEST_F(PageRegistryTest, LoadAllHandsEveryValidPagesKeyboardCodeToTheSpirit) {
    // 无码 has no keyboard code and 坏页 is invalid, so JIA is the one code that may be sent.
    WritePages("[甲]\r\n页面ID=26201\r\n快键=JIA\r\n[无码]\r\n页面ID=26201\r\n[坏页]\r\n页面ID=0\r\n快键=HUAI\r\n");
    EXPECT_EQ(registry_.LoadAll(nullptr), 1);
    PageEntry page;
    page.name = "乙";
    page.keyboardCode = "YI";
    // Given an entry, LoadAll sends that entry's code and does not go through the file again: the
    // total below is three calls, with JIA among them once.
    EXPECT_EQ(registry_.LoadAll(&page), 1);
    PageKeyRecord record{"YI", "乙", 0};
    // The second argument arrives at the formula manager as the remove flag, which is why the
    // third call shows 1.
    EXPECT_EQ(RegisterPageKeyboardCode(record, 1), 1);
    ASSERT_EQ(KeyboardCodeCalls().size(), 3u);
    const auto& calls = KeyboardCodeCalls();
    EXPECT_EQ(calls[0].code + calls[0].page, "JIA甲");
    EXPECT_EQ(calls[1].code + calls[1].page, "YI乙");
    EXPECT_EQ((std::vector<int>{calls[0].remove, calls[1].remove, calls[2].remove}), (std::vector<int>{0, 0, 1}));
    EXPECT_TRUE(calls[0].recordIsCode);
    record.keyboardCode.Empty();
    // A record without a keyboard code is refused with 0.
    EXPECT_EQ(RegisterPageKeyboardCode(record, 0), 0);
    DeleteFile(SettingsPath());
    EXPECT_EQ(registry_.LoadAll(nullptr), 0);
}

TEST_F(PageRegistryTest, PageListsAreCommaSeparatedValuesOfThePage) {
    PageEntry page;
    page.name = "页一";
    // The empty item between the two commas is kept, so a value's position in the list is stable:
    // the count is 4, not 3.
    EXPECT_NE(registry_.WritePageValue("3", "a,b,,c", &page), 0);
    // The old item shows that parsing replaces the list instead of adding to it; a missing key
    // empties it too.
    std::vector<CString> list{"old"};
    EXPECT_EQ(registry_.ParsePageList("3", list, &page), 4);
    EXPECT_EQ(list, (std::vector<CString>{"a", "b", "", "c"}));
    EXPECT_EQ(registry_.ParsePageList("4", list, &page), 0);
    EXPECT_TRUE(list.empty());
    // Without an entry the active page is meant, and there is none.
    EXPECT_EQ(registry_.ParsePageList("3", list, nullptr), 0);
    EXPECT_EQ(registry_.WritePageValue("3", "x", nullptr), 0);
    EXPECT_EQ(registry_.GetPageFilePath(page, ".qte"), "C:\\JolenStar\\SelfDir\\页一.qte");
}

TEST_F(PageRegistryTest, TheDefaultPageComesFromTheProfileThenTheStyle) {
    // Without an application profile there is no default page at all. The steps below then add
    // sources from the weakest to the strongest: the built-in 报价, the page that goes with the
    // style's ID, the page named in the style's section, and last the page named in the profile.
    EXPECT_EQ(GetDefaultPageName(), "");
    const plat::AppProfile profile(SettingFile("JolenStar.ini"));
    SetApplicationProfile(&profile);
    EXPECT_EQ(GetDefaultPageName(), "报价");
    // 当前风格 names the section in which the style's own keys are looked up, here 经典.
    WriteTextFile(GetWindowStyleIniPath(), "[页面风格]\r\n当前风格=经典\r\n[经典]\r\n风格ID=128\r\n");
    EXPECT_EQ(GetDefaultPageName(), "动态显示牌");
    WritePrivateProfileString("经典", "默认页面", "多图组合", GetWindowStyleIniPath());
    EXPECT_EQ(GetDefaultPageName(), "多图组合");
    profile.WriteProfileString("页面", "缺省页面", "自选股");
    EXPECT_EQ(GetDefaultPageName(), "自选股");
    // The profile is a local of this test, so the global pointer to it has to be cleared before it
    // goes away.
    SetApplicationProfile(nullptr);
}

}  // namespace
}  // namespace shelltest
