/*
 * Tests how CTableBaseWnd turns the definitions in ReportTab.ini and ReportTabUsr.ini into tabs
 * and buttons, and how pages find, share or rename those tabs. Most tests write the settings first
 * and then create the container, since creation loads them; later edits are brought in by LoadTabs
 * or ReloadTabs. The remaining tests cover archives, popup menus answered by modal hooks, and the
 * layout of the strip. MakeTable keeps its container in the fixture, so a second call ends the
 * life of the first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "comm/CMarketTable.h"
#include "comm/FixedText.h"
#include "comm/MarketImage.h"
#include "comm/MarketTables.h"
#include "grid/CKxGridTable.h"
#include "grid/CTableBaseWnd.h"
#include "shell/CKxDoc.h"
#include "grid/ReportTabItem.h"
#include "grid/TabMenuGroup.h"
#include "grid/ReportTabItemActions.h"
#include "views/CoolTabItem.h"
#include "platform/win/WinMessages.h"
#include "platform/win/ModalHook.h"
#include "platform/win/PaintApi.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CMemFile.h"
#include "platform/sys/FileSystem.h"
#include "tests/grid/GridFixture.h"
#include "views/CViewCutPage.h"
#include "views/CZelCoolTab.h"
#include "views/CoolTabItem.h"

namespace reporttab_test {

using Texts = std::vector<std::string>;

class ReportTabTest : public gridtest::GridFixture {
protected:
    // Opening truncates the file, so each call replaces the whole settings file and an empty text
    // leaves it empty. The stream closes on return, which puts the text on disk before a container
    // reads it.
    static void WriteSettings(const char* file, const std::string& text) {
        std::ofstream out(plat::HostPath((GetAppPath(kPathSetting) + file).GetString()), std::ios::binary);
        out << text;
    }

    // Builds by hand the page that a definition line describes. The line's numbers are
    // hexadecimal: 82;100;1101 corresponds to Page(0x82, 0x100, 0x1101).
    static ViewParamBlock Page(DWORD pageType, DWORD flags, WORD market) {
        ViewParamBlock page;
        page.pageWord = pageType;
        page.secondWord = flags;
        page.stockCode.marketType = market;
        return page;
    }

    // A container for a quote report page of the market, in a test window.
    CTableBaseWnd& MakeTable(WORD market = 0x1101) {
        parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 600, 400}));
        // The assignment destroys the container of an earlier call, so references and item
        // pointers taken from that one must not be used afterwards.
        table_ = std::make_unique<CTableBaseWnd>();
        const ViewParamBlock page = Page(0x82, 0x100, market);
        EXPECT_TRUE(table_->Create(&page, CRect(0, 0, 600, 400), parent_, 101));
        return *table_;
    }

    // Reads the strip's own records in display order. Buttons are missing here although TabItems
    // holds them, so use Item to look for a button.
    static Texts TabTexts(const CTableBaseWnd& table) {
        Texts texts;
        for (int i = 0; i < table.GetTabStrip()->GetItemCount(); ++i) {
            texts.emplace_back(table.GetTabStrip()->GetItemRecord(i)->text.GetString());
        }
        return texts;
    }

    // Searches tabs and buttons alike by exact name and gives null when there is none. The table
    // owns the item, so don't keep the pointer across a reload.
    static const ReportTabItem* Item(const CTableBaseWnd& table, const char* name) {
        for (const auto& item : table.TabItems()) {
            if (item->GetName() == name) return item.get();
        }
        return nullptr;
    }

    std::unique_ptr<CTableBaseWnd> table_;
};

// Sub-markets of the Shanghai table: 0 A股, 1 B股, 2 国债.
void AddShanghaiTable() {
    auto table = std::make_unique<CMarketTable>(0x1100);
    MarketImage& image = table->marketImage;
    for (const char* name : {"A股", "B股", "贵金属"}) {
        // The post-increment gives the slot to fill and leaves the count right after each name.
        const int i = image.header.subMarketCount++;
        CopyFixedText(image.subMarketNames[i], kSubMarketNameLength, name);
        // Types follow the position, so 0x1100 is A股, 0x1101 is B股 and 0x1102 the third entry. The
        // tests' expected names depend on this order.
        image.subMarkets[i].subMarketType = static_cast<WORD>(0x1100 + i);
    }
    // The registry takes ownership; a test that wants to change the table later gets it through
    // GetMarketTable.
    RegisterMarketTable(std::move(table));
}

TEST_F(ReportTabTest, TheDefinitionsOfTheMarketClassBecomeTabsAndButtons) {
    AddShanghaiTable();
    // The fields of a line are page, flags, markets, columns, button id and the section of a
    // button's menu. Of the tab lines, 两段 has no market field, MIX repeats Mix apart from case,
    // and 市场名X names type 1109, which the table lacks; none of the three becomes a tab.
    WriteSettings("ReportTab.ini",
                  "[1000]\n"
                  "两段=82;100\n"
                  "沪A=82;100;1101\n"
                  "Mix=82;100;1101,1201;cols\n"
                  "MIX=82;100;1201\n"
                  "市场名=82;100;1102\n"
                  "市场名X=82;100;1109\n"
                  "按钮=82;100;1101;;27\n"
                  "菜单=82;100;1101;;100;子项\n"
                  "空菜单=82;100;1101;;100\n"
                  "[子项]\n"
                  "甲=82;200;1101\n"
                  "乙=82\n"
                  "市场名=82;100;1103\n"
                  "[4000]\n"
                  "期货=82;100;4101\n");
    CTableBaseWnd& table = MakeTable();

    // The line named 市场名 shows the name found for its sub-market 0x1102 instead of its own.
    EXPECT_EQ(TabTexts(table), (Texts{"沪A", "Mix", "上海黄金"}));
    const ReportTabItem* shanghai = Item(table, "沪A");
    ASSERT_NE(shanghai, nullptr);
    EXPECT_EQ(shanghai->params.pageWord, 0x82u);
    EXPECT_EQ(shanghai->params.secondWord, 0x100u);
    EXPECT_EQ(shanghai->MarketType(), 0x1101);
    const ReportTabItem* mix = Item(table, "Mix");
    ASSERT_NE(mix, nullptr);
    // With several markets the single market type is 0 and the list goes into words, closed by a
    // zero.
    EXPECT_EQ(mix->MarketType(), 0);
    EXPECT_EQ(mix->params.words[0], 0x1101);
    EXPECT_EQ(mix->params.words[1], 0x1201);
    EXPECT_EQ(mix->params.words[2], 0);
    EXPECT_EQ(mix->GetColumns(), "cols");

    // Buttons: the menu entries of a 100 button come from its section, a
    // sub-market the table lacks dropped.
    Texts buttons;
    // Of the three entries in 子项 only 甲 survives: 乙 has just a page field, and type 1103 is not in
    // the table. 空菜单 names no section and so gets no children.
    for (const char* name : {"按钮", "菜单", "空菜单"}) {
        const ReportTabItem* button = Item(table, name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->IsButton());
        std::string entries;
        for (const auto& child : button->children) entries += child->GetName().str() + " ";
        buttons.push_back(std::string(name) + ": " + entries);
    }
    EXPECT_EQ(buttons, (Texts{"按钮: ", "菜单: 甲 ", "空菜单: "}));
    ASSERT_NE(Item(table, "菜单"), nullptr);
    EXPECT_EQ(Item(table, "菜单")->children.front()->params.secondWord, 0x200u);
    // The saved definitions keep lines that made no tab, such as the first one, so saving the
    // settings again need not lose them.
    EXPECT_EQ(table.SavedDefinitions().front(), "两段=82;100");
    EXPECT_EQ(table.SavedDefinitions().back(), "空菜单=82;100;1101;;100");

    // Another market class reads its own section; buttons go with the tabs.
    const std::size_t leftItems = table.GetTabStrip()->LeftItems().size();
    // Market 0x4101 selects section 4000 as 0x1101 selects 1000. The three buttons of the old
    // section must leave the strip's left side; other items there stay, which is why the count is
    // compared with the earlier one.
    ViewParamBlock futures = Page(0x82, 0x100, 0x4101);
    EXPECT_EQ(table.LoadTabs(&futures, 0, CString(), nullptr), 1);
    EXPECT_EQ(TabTexts(table), (Texts{"期货"}));
    EXPECT_EQ(table.GetTabStrip()->LeftItems().size(), leftItems - 3);
}

TEST_F(ReportTabTest, TheUsersSectionReplacesTheShippedOneUnlessItIsEmpty) {
    WriteSettings("ReportTab.ini", "[1000]\n沪A=82;100;1101\n深A=82;100;1201\n");
    struct Case {
        const char* user;
        Texts tabs;
    };
    // The user's section is not merged with the shipped one: 自选 stands alone in the first case. A
    // section header without lines, or an empty file, falls back to both shipped tabs.
    for (const Case& c : {Case{"[1000]\n自选=82;300;1101\n", {"自选"}}, Case{"[1000]\n[2000]\n", {"沪A", "深A"}},
                          Case{"", {"沪A", "深A"}}}) {
        WriteSettings("ReportTabUsr.ini", c.user);
        EXPECT_EQ(TabTexts(MakeTable()), c.tabs) << c.user;
    }
}

TEST_F(ReportTabTest, OnlyQuoteReportPagesLoadTabs) {
    WriteSettings("ReportTab.ini", "[1000]\n沪A=82;100;1101\n");
    CTableBaseWnd& table = MakeTable();
    // A refused page kind returns 0 and must leave the loaded tabs as they were. The kind 272
    // further down is decimal, 0x110.
    ViewParamBlock detail = Page(0x85, 0x100, 0x1101);
    EXPECT_EQ(table.LoadTabs(&detail, 0, CString(), nullptr), 0);
    EXPECT_EQ(TabTexts(table), (Texts{"沪A"}));
    ViewParamBlock linked = Page(272, 0x100, 0x1101);
    EXPECT_EQ(table.LoadTabs(&linked, 0, CString(), nullptr), 1);
    // Emptying the file shows that a null page still reloads: the call returns 1 and the old tab
    // is gone.
    WriteSettings("ReportTab.ini", "");
    EXPECT_EQ(table.LoadTabs(nullptr, 0, CString(), nullptr), 1);
    EXPECT_TRUE(TabTexts(table).empty());
}

TEST_F(ReportTabTest, APageWithoutATabSharesOneSpareTab) {
    WriteSettings("ReportTab.ini", "[1000]\n沪A=82;100;1101\n");
    CTableBaseWnd& table = MakeTable();
    int index = 0;
    // The flags 0x200 differ from the 0x100 of 沪A, so no defined tab fits and the spare one is
    // added behind it, at strip position 1.
    const ViewParamBlock first = Page(0x82, 0x200, 0x1101);
    ReportTabItem* spare = table.FindOrAddTabByName("板块一", first, &index);
    ASSERT_NE(spare, nullptr);
    // The index started at 0, so -1 was written by the call. It tells the caller that the item
    // returned is not a defined tab of the page.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(table.GetTabStrip()->GetCurSel(), 1);
    EXPECT_EQ(table.GetTabStrip()->GetItemRecord(1)->id, CTableBaseWnd::kSpareTabId);

    const ViewParamBlock second = Page(0x82, 0x300, 0x1201);
    // The second page gets the same item back, renamed and with its parameters replaced; the strip
    // does not grow by a third tab.
    EXPECT_EQ(table.FindOrAddTabByName("板块二", second, &index), spare);
    EXPECT_EQ(TabTexts(table), (Texts{"沪A", "板块二"}));
    EXPECT_EQ(spare->params.secondWord, 0x300u);

    // A tab of the name, case aside, is the page's own, when
    // both show a market or both a block: a block's page never takes over
    // a market's tab, nor a market's page a block's.
    const ViewParamBlock market = Page(0x82, 0x100, 0x1102);
    EXPECT_EQ(table.FindOrAddTabByName("沪a", market, &index), Item(table, "沪A"));
    EXPECT_EQ(index, 0);
    // The name fits 沪A, but the flags 0x300 make this a block's page, so it goes to the spare tab.
    // The tab 沪A keeps market 0x1102, which the page before wrote into it.
    EXPECT_EQ(table.FindOrAddTabByName("沪A", second, &index), spare);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(Item(table, "沪A")->params.stockCode.marketType, 0x1102);
    // Without a name there is nothing to look up or show, so even the spare tab is not handed out.
    EXPECT_EQ(table.FindOrAddTabByName("", second, &index), nullptr);
}

TEST_F(ReportTabTest, APageFindsTheTabOfItsKindAndMarket) {
    WriteSettings("ReportTab.ini", "[1000]\n沪A=82;100;1101\n深A=82;100;1201\n自选=82;300;0\n条件=99;3;0\n");
    CTableBaseWnd& table = MakeTable();
    struct Case {
        ViewParamBlock page;
        int index;
    };
    // The block page 0x300 finds 自选 although its market 0x1101 differs from the stored 0, and the
    // page 0x99 with flags 0x13 finds the tab stored with 3. A market page needs its market to
    // fit: 0x1201 gives 1, while 0x1103 gives -1.
    for (const Case& c : {Case{Page(0x82, 0x100, 0x1201), 1}, Case{Page(0x82, 0x300, 0x1101), 2},
                          Case{Page(0x99, 0x13, 0), 3}, Case{Page(0x82, 0x100, 0x1103), -1},
                          Case{Page(0x82, 0x500, 0x1101), -1}}) {
        int index = 0;
        const ReportTabItem* item = table.FindOrAddTab(&c.page, &index, "新");
        EXPECT_EQ(index, c.index) << std::hex << c.page.secondWord << " " << c.page.stockCode.marketType;
        ASSERT_NE(item, nullptr);
        // The item takes over the page's market whether it was found or is the spare one; 自选
        // changes from 0 to 0x1101 this way.
        EXPECT_EQ(item->params.stockCode.marketType, c.page.stockCode.marketType);
    }
    // A second quote table's page without a tab is the first item's.
    const ViewParamBlock second = Page(0x83, 0x100, 0x4101);
    int index = 0;
    EXPECT_EQ(table.FindOrAddTab(&second, &index, "新"), table.TabItems().front().get());
    EXPECT_EQ(TabTexts(table).size(), 4u);
}

TEST_F(ReportTabTest, MultiMarketBlocksGetTheirMarketLists) {
    struct Case {
        WORD market;
        WORD first;
        WORD last;
        WORD checked;
    };
    // The list has twelve entries, and its ends lie 11 x 0x10 apart: 0x5110 + 0xB0 = 0x51C0.
    for (const Case& c : {Case{0x5110, 0x5110, 0x51C0, 0x5110}, Case{0x5210, 0x5210, 0x52C0, 0x5210},
                          Case{0x1101, 0, 0, 0}}) {
        ViewParamBlock page;
        page.stockCode.marketType = c.market;
        // The filler 7 shows that an ordinary market has its list cleared, not just left alone.
        std::fill(std::begin(page.words), std::end(page.words), 7);
        CTableBaseWnd::ConvertSpecialMarketRecord(page);
        EXPECT_EQ(page.words[0], c.first);
        EXPECT_EQ(page.words[11], c.last);
        // Disturbs one entry to show what the check does: a multi-market block keeps the changed
        // list and returns its market, while 0x1101 gets the entry zeroed and returns 0.
        page.words[1] = 9;
        EXPECT_EQ(CTableBaseWnd::CheckSpecialMarketRecord(page), c.checked);
        EXPECT_EQ(page.words[1], c.checked != 0 ? 9 : 0);
    }
}

TEST_F(ReportTabTest, TabNamesFollowThePageKind) {
    AddShanghaiTable();
    CTableBaseWnd& table = MakeTable();
    ViewParamBlock block = Page(0x82, 0x200, 0x1101);
    block.SetText("我的板块");
    struct Case {
        ViewParamBlock page;
        const char* name;
        const char* market;
    };
    // The flags choose the source of the name: a market page takes its sub-market, a 0x200 block
    // the text of the page, and 0x700 and 0xD00 fixed names. The market name is filled in
    // separately, so 0x1101 still gives B股 there.
    for (const Case& c : {Case{Page(0x82, 0x100, 0x1100), "A股", "A股"}, Case{Page(0x82, 0x100, 0x1102), "上海黄金", "上海黄金"},
                          Case{block, "我的板块", "我的板块"}, Case{Page(0x82, 0x700, 0x1101), "条件选股", "B股"},
                          Case{Page(0x82, 0xD00, 0x1101), "基金周报", "B股"}, Case{Page(0x82, 0x400, 0x1101), "", "B股"}}) {
        // Starts non-empty so that the 0x400 case proves the name is cleared.
        CString name = "x";
        CString market;
        table.GetTabDisplayName(name, c.page, market, 0);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(market, c.market);
    }
}

TEST_F(ReportTabTest, StoredTabsGiveTheirPagesBackInOrder) {
    WriteSettings("ReportTab.ini", "[1000]\n沪A=82;100;1101\n深A=82;100;1201\n");
    CMemFile file;
    {
        CTableBaseWnd& table = MakeTable();
        int index = 0;
        // This page fits the second tab by kind and market, so the text 甲 is stored with 深A. The
        // settings files don't hold it, so after loading it can come only from the archive.
        ViewParamBlock page = Page(0x82, 0x100, 0x1201);
        page.SetText("甲");
        table.FindOrAddTab(&page, &index, "深A");
        CArchive ar(&file, CArchive::store);
        table.Serialize(ar);
        // A third stored tab the strip lacks is read past.
        ar << CString("多余");
        // A stored tab is its name followed by its page; together with the name above this makes
        // one complete entry for the reader to skip.
        Page(0x82, 0x100, 0x1301).Serialize(ar, 1);
    }
    // The archive above has closed and flushed by now. This call replaces the container that
    // stored the tabs, so the loading one starts from the settings.
    CTableBaseWnd& table = MakeTable();
    file.SeekToBegin();
    // Two tabs were stored; the count says three.
    file.Write("\3", 1);
    // Patching the count moved the file position, so it has to go back to the start before the
    // archive reads.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    table.Serialize(ar);
    EXPECT_EQ(table.TabItems()[1]->params.GetText(), "甲");
    EXPECT_EQ(table.TabItems()[0]->MarketType(), 0x1101);
    EXPECT_EQ(TabTexts(table), (Texts{"沪A", "深A"}));
}

// From page format 4 the active grid's state follows a mark byte; a table
// without a grid marks 0, and reading a grid's state it passes over it.
TEST_F(ReportTabTest, TheGridStateFollowsItsMarkAndIsReadPastWithoutAGrid) {
    WriteSettings("ReportTab.ini", "[1000]\n沪A=82;100;1101\n");
    // Has no window and no grid, and so takes the path that writes a 0 mark and skips a stored
    // state.
    CTableBaseWnd bare;
    CMemFile file;
    {
        CTableBaseWnd& table = MakeTable();
        ASSERT_EQ(table.OpenTablePage(Page(0x82, 0x100, 0x1101), 0, TRUE), 1);
        ASSERT_NE(table.GetActiveTable(), nullptr);
        // A recognisable value that shows below whether the state really came back.
        table.GetActiveTable()->SetReportKey("沪A键");
        CArchive ar(&file, CArchive::store);
        table.SerializeGridState(ar);
        bare.SerializeGridState(ar);
        // The page format version is shared by all documents, so it is put back right after this
        // one call. Format 3 must write nothing at all, not even a mark.
        CKxDoc::SetPageFormatVersion(3);
        table.SerializeGridState(ar);
        CKxDoc::SetPageFormatVersion(CKxDoc::kPageFormatVersion);
        ar << CString("之后");
    }
    BYTE mark = 0;
    file.SeekToBegin();
    file.Read(&mark, 1);
    EXPECT_EQ(mark, 1);

    {
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        CTableBaseWnd& loaded = MakeTable();
        ASSERT_EQ(loaded.OpenTablePage(Page(0x82, 0x100, 0x1101), 0, TRUE), 1);
        loaded.SerializeGridState(ar);
        EXPECT_EQ(loaded.GetActiveTable()->GetReportKey(), "沪A键");
    }
    // The file holds the grid's state, the bare table's 0 mark and the closing text. The bare
    // table therefore reads twice, and 之后 lines up only if the first read skipped exactly the
    // grid's bytes and the format 3 call added none.
    file.SeekToBegin();
    CArchive again(&file, CArchive::load);
    bare.SerializeGridState(again);
    bare.SerializeGridState(again);
    CString after;
    again >> after;
    EXPECT_EQ(after, "之后");
}

TEST_F(ReportTabTest, APageViewsRecordCarriesItsTableAndAViewWithoutOneReadsPastIt) {
    WriteSettings("ReportTab.ini", "[1000]\n沪A=82;100;1101\n深A=82;100;1201\n");
    parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 600, 400}));
    auto* host = static_cast<CViewCutPage*>(CRuntimeClass::CreateObject("CViewCutPage"));
    ASSERT_TRUE(host->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), parent_, 1, nullptr));
    auto table = std::make_unique<CTableBaseWnd>();
    const ViewParamBlock page = Page(0x82, 0x100, 0x1101);
    ASSERT_TRUE(table->Create(&page, CRect(0, 0, 600, 400), host, 101));
    // The host only gets a pointer here; the test still owns the table, hence the reset to null at
    // the end.
    host->SetTableWindow(table.get());
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        host->SerializeCurrentRegion(ar);
        ar << CString("后续");
    }
    // The chart object's flag, the content id, then the table's flag and state.
    file.SeekToBegin();
    BYTE head[6] = {};
    file.Read(head, sizeof head);
    // The length is given because the first byte is zero and would end the string. The four FF
    // bytes are a content id of -1, and the last 01 says that a table follows.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head), sizeof head), std::string("\0\xFF\xFF\xFF\xFF\x01", 6));

    auto* plain = static_cast<CViewCutPage*>(CRuntimeClass::CreateObject("CViewCutPage"));
    ASSERT_TRUE(plain->Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), parent_, 2, nullptr));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    // This view has no table, yet it must consume the stored state, or the text behind it would be
    // read from the wrong place.
    plain->SerializeCurrentRegion(ar);
    CString after;
    ar >> after;
    EXPECT_EQ(after, "后续");
    // Must come before the unique_ptr destroys the table at the end of the test, so the host keeps
    // no dangling pointer.
    host->SetTableWindow(nullptr);
}

// The strip's settings reload a container on a page view: the edited
// lines, which become the user's section, or another section; the strip
// is painted once after a reload.
TEST_F(ReportTabTest, ReloadingTakesEditedLinesOrAnotherSection) {
    WriteSettings("ReportTab.ini", "[1000]\n沪A=82;100;1101\n[2000]\n港=82;100;2301\n");
    parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 600, 400}));
    auto* host = static_cast<CViewCutPage*>(CRuntimeClass::CreateObject("CViewCutPage"));
    ASSERT_TRUE(host->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), parent_, 1, nullptr));
    table_ = std::make_unique<CTableBaseWnd>();
    const ViewParamBlock page = Page(0x82, 0x100, 0x1101);
    ASSERT_TRUE(table_->Create(&page, CRect(0, 0, 600, 400), host, 101));
    EXPECT_FALSE(table_->AllowsTabSettings());
    // Lets the first messages and paints run, so the invalid area found later comes from the
    // reload.
    Pump();

    std::vector<CString> lines;
    Texts names;
    std::string section = "[1000]\r\n";
    for (int i = 0; i < 40; ++i) {
        CString line;
        line.Format("T%d=82;100;1101", i);
        lines.push_back(line);
        names.push_back("T" + std::to_string(i));
        // Builds the text the user's file should hold: the section header of the market class,
        // then the lines in order, each ended by CR LF.
        section += line.str() + "\r\n";
    }
    // Mode 2 takes the lines passed in, and 39 selects the last of the forty tabs.
    table_->ReloadTabs(2, CString(), &lines, 39);
    // Not painted tab by tab: the strip waits, invalid, for one paint.
    CZelCoolTab& strip = *table_->GetTabStrip();
    // Tab rectangles are computed while painting, so an empty one proves that no paint has
    // happened yet.
    EXPECT_TRUE(strip.GetItemRecord(39)->rect.IsRectEmpty());
    EXPECT_TRUE(::GetUpdateRect(strip.m_hWnd, nullptr, FALSE));
    strip.UpdateWindow();
    EXPECT_FALSE(strip.GetItemRecord(39)->rect.IsRectEmpty());
    EXPECT_EQ(TabTexts(*table_), names);
    EXPECT_EQ(table_->GetTabStrip()->GetCurSel(), 39);
    EXPECT_EQ(table_->TabDefinitionLines(), lines);
    EXPECT_EQ(plat::ReadFileContents((GetAppPath(kPathSetting) + "ReportTabUsr.ini").str()), section);

    // Mode 1 reads the named section from the settings and needs no lines; -1 asks for no
    // particular tab.
    table_->ReloadTabs(1, "2000", nullptr, -1);
    EXPECT_EQ(TabTexts(*table_), (Texts{"港"}));
    EXPECT_EQ(table_->CurrentTabCaptionKey(), "2000");
    // Released here because a fixture member would otherwise live on until after TearDown.
    table_.reset();
}

// Tabs reloaded after the user's category changed (定义常用TAB页 added a
// tab) keep the tab shown, not the first.
TEST_F(ReportTabTest, ReloadedTabsKeepTheTabShown) {
    AddShanghaiTable();
    WriteSettings("ReportTab.ini", "[1000]\n沪A=82;100;1101\n深A=82;100;1201\n");
    CTableBaseWnd& table = MakeTable();
    // The second tab is chosen because the first could also be the result of a selection that was
    // reset.
    table.GetTabStrip()->SetCurSel(1, TRUE);
    ASSERT_EQ(table.GetTabStrip()->GetCurSel(), 1);
    WriteSettings("ReportTabUsr.ini", "[1000]\n沪A=82;100;1101\n深A=82;100;1201\n自选板块=82;300;;40\n");
    // The -1 names no tab, so the selection has to come from the tab shown before; 深A is still at
    // position 1 in the longer list.
    table.ReloadTabs(1, "1000", nullptr, -1);
    EXPECT_EQ(TabTexts(table), (Texts{"沪A", "深A", "自选板块"}));
    EXPECT_EQ(table.GetTabStrip()->GetCurSel(), 1);
}

// A menu button's entries by caption; the one chosen shows its page.
TEST_F(ReportTabTest, AMenuButtonsGroupShowsTheChosenEntry) {
    AddShanghaiTable();
    WriteSettings("ReportTab.ini", "[1000]\n沪A=82;100;1101\n菜单=82;100;1101;;100;子项\n[子项]\n甲=82;100;1102\n乙=82;300;1101\n");
    CTableBaseWnd& table = MakeTable();
    const ReportTabItem* button = Item(table, "菜单");
    ASSERT_NE(button, nullptr);
    std::vector<std::string> captions;
    INT_PTR answer = 0;
    // The hook captures answer by reference, so changing it later changes what the next menu
    // returns. The captions are cleared on each call and hold only the last menu's.
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        CMenu* menu = CMenu::FromHandle(request.menu);
        captions.clear();
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(i, text, MF_BYPOSITION);
            captions.push_back(text.str());
        }
        return answer;
    });
    EXPECT_EQ(TabMenuGroup(parent_, button->children).TrackMenu({5, 5}), 0);
    EXPECT_EQ(captions, (std::vector<std::string>{"甲", "乙"}));
    EXPECT_EQ(TabMenuGroup(nullptr, button->children).TrackMenu({5, 5}), 0);
    // Entries count from 1, with 0 for no choice, so 1 picks 甲. Its market 0x1102 then shows up in
    // the current tab, where 乙 would have given 0x1101.
    answer = 1;
    EXPECT_EQ(TabMenuGroup(parent_, button->children).TrackMenu({5, 5}), 1);
    const CoolTabItem* current = table.GetTabStrip()->GetItemRecord(table.GetTabStrip()->GetCurSel());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(static_cast<const ReportTabItem*>(current->data)->MarketType(), 0x1102);
}

// The market buttons show the sub-markets of their markets for the page
// frame, which runs the command chosen; ids without an action and a
// class without markets show nothing.
TEST_F(ReportTabTest, MarketButtonsShowTheirMarketsMenus) {
    AddShanghaiTable();
    CMarketTable* shanghai = GetMarketTable(0x1100);
    for (int i = 0; i < 3; ++i) {
        shanghai->marketImage.subMarkets[i].stockCount = 1;
        // The commands follow the positions: 26637 is A股, 26638 B股 and 26639 the third. The hook's
        // answer 26638 thus stands for B股, which is in both menus shown.
        shanghai->marketImage.subMarketCommands[i] = 26637 + i;
    }
    const HWND frame = MakeTopLevel();
    std::vector<WPARAM> commands;
    Handle(frame, WM_COMMAND, [&commands](HWND, UINT, WPARAM wParam, LPARAM) {
        commands.push_back(wParam);
        return std::optional<LRESULT>(0);
    });
    std::vector<std::string> shown;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        CMenu* menu = CMenu::FromHandle(request.menu);
        std::string texts;
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(i, text, MF_BYPOSITION);
            if (!text.IsEmpty()) texts += text.str() + " ";  // separators aside
        }
        shown.push_back(texts);
        return 26638;
    });
    struct Case {
        int id;
        DWORD flags;
        int result;
    };
    // The same id is run with and without kLongMarketList; with it the menu leaves out A股. Ids 2
    // and 3 return 0 and open no popup, so only two menus are recorded.
    for (const Case& c : {Case{1, 0, 1}, Case{1, CoolTabItem::kLongMarketList, 1}, Case{2, 0, 0}, Case{3, 0, 0}}) {
        EXPECT_EQ(ReportTabItemActions::RunMarketItemAction(CWnd::FromHandle(frame), {5, 5}, c.id, c.flags, ""), c.result)
            << c.id;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"A股 B股 上海黄金 ", "B股 上海黄金 "}));
    EXPECT_EQ(commands, (std::vector<WPARAM>{26638, 26638}));
    // A link needs a kind and a target.
    EXPECT_EQ(ReportTabItemActions::RunLinkItem("url"), 0);
    EXPECT_EQ(ReportTabItemActions::RunLinkItem("txt;readme.txt"), 1);
}

TEST_F(ReportTabTest, ATableWithoutTabsGivesItsStripNoRoom) {
    WriteSettings("ReportTab.ini", "[1000]\n沪A=82;100;1101\n");
    CTableBaseWnd& table = MakeTable();
    // The strip needs its real size first; the check that it is above 0 keeps the later comparison
    // with 0 meaningful.
    table.RecalcLayout();
    CRect strip;
    table.GetTabStrip()->GetWindowRect(&strip);
    ASSERT_GT(strip.Height(), 0);
    table.ShowTabs(FALSE);
    table.GetTabStrip()->GetWindowRect(&strip);
    EXPECT_EQ(strip.Height(), 0);
    // No explicit layout call follows either ShowTabs, so ShowTabs itself has to lay the strip out
    // again.
    table.ShowTabs(TRUE);
    table.GetTabStrip()->GetWindowRect(&strip);
    EXPECT_GT(strip.Height(), 0);
}

TEST_F(ReportTabTest, WithoutAGridTheWindowAsksForAClickAboveTheStrip) {
    WriteSettings("ReportTab.ini", "[1000]\n沪A=82;100;1101\n");
    CTableBaseWnd& table = MakeTable();
    table.RecalcLayout();
    CRect strip;
    table.GetTabStrip()->GetWindowRect(&strip);
    CRect ideal;
    table.GetTabStrip()->GetIdealRect(0, &ideal);
    // The parent sits at 0,0 without a frame, so screen and container coordinates agree: the
    // strip's bottom is the container's height of 400.
    EXPECT_EQ(strip.bottom, 400);
    EXPECT_EQ(strip.Height(), ideal.Height());
    EXPECT_GT(strip.Height(), 0);
    // The bar's width and the sash stay free to the right of the strip.
    EXPECT_EQ(strip.right, 600 - 120 - 5);

    // Forces the paint to happen now, so the pixels can be read. The scan then looks for a single
    // pure red pixel in a band near the top, which keeps the check independent of font and glyph
    // shapes.
    table.UpdateWindow();
    bool red = false;
    for (int x = 200; x < 400 && !red; ++x) {
        for (int y = 18; y < 34 && !red; ++y) red = ScreenPixel(table.m_hWnd, {x, y}) == RGB(255, 0, 0);
    }
    EXPECT_TRUE(red);
}

}  // namespace reporttab_test
