/*
 * Drives an information page from the outside and checks what it asks the server for and what it
 * shows. A test writes the path settings, opens a page of some kind, gives it a stock or a list of
 * titles, and reads the packets collected in the frame's sent list. It then feeds back answers
 * built from those same packets and looks at the title strip, list pane, text pane or HTML view.
 * The settings files, market tables and provider choice are shared state, so they must be in place
 * before the page that depends on them is opened.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comm/CMarketTable.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/RequestHeader.h"
#include "comm/PacketWriter.h"
#include "comm/StockLookup.h"
#include "disk/info/InfoFolders.h"
#include "comm/InfoPacketLayout.h"
#include "formula/DragDataRecord.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "foundation/PageWord.h"
#include "info/CInfoTextCtrl.h"
#include "info/CKxHtmlManView.h"
#include "info/CKxIEView.h"
#include "info/CViewInfo.h"
#include "info/InfoBrowseParams.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/base/CPoint.h"
#include "platform/controls/RichEditConstants.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "shell/PageTypeApi.h"
#include "tests/comm/MarketFixture.h"
#include "tests/info/HtmlPageFixture.h"
#include "tests/support/ui/PdfPages.h"
#include "views/CZelCoolTab.h"
#include "views/CZelSplitViewInfo.h"
#include "views/CoolTabItem.h"
#include "views/CoolTabNotify.h"
#include "widgets/CKxListBoxIndex.h"
#include "widgets/CZelListCtrlBase.h"
#include "widgets/CZelPrintWnd.h"

namespace {

// The market's prefix 上证 takes the place of "%s" in the page's key formats: "%sF10资讯路径" finds the
// first key and "%s特色资讯路径" the second.
constexpr char kInfoPaths[] =
    "[巨潮资讯]\n上证F10资讯路径=f10/$code.idx;f10/%s;txt\n上证特色资讯路径=ts/$code.idx;ts/%s;txt\n";

// Title and file name are cut to one byte less than their fields, which leaves room for a
// terminator. The cut counts bytes, not characters, so a long Chinese title may end in half a
// character.
InfoIndexRecord MakeRecord(const char* title, LONG date, LONG time, const char* file = "f10.txt") {
    InfoIndexRecord record;
    record.SetDateTime(date, time);
    record.SetTitle(std::string_view(title).substr(0, InfoIndexRecord::kTitleSize - 1));
    record.SetFileName(std::string_view(file).substr(0, InfoIndexRecord::kFileNameSize - 1));
    return record;
}

// An index answer's data: the header and the records.
std::string IndexData(const std::vector<InfoIndexRecord>& records) {
    // The header is the six-byte mark filled up with zeros to 16 bytes. The records follow without
    // gaps, so two of them make 16 + 2 * kSize bytes.
    std::string data("kxinfo", 6);
    data.resize(16);
    for (const InfoIndexRecord& record : records) data.append(reinterpret_cast<const char*>(record.bytes), InfoIndexRecord::kSize);
    return data;
}

// The type is the packet's first two bytes. It is copied out because a string's data need not be
// aligned for a WORD.
WORD TypeOf(const std::string& packet) {
    WORD type = 0;
    std::memcpy(&type, packet.data(), sizeof type);
    return type;
}

// Tests compare the key with the page's window handle cut to 32 bits, which ties a request to the
// page that sent it.
DWORD KeyOf(const std::string& packet) {
    DWORD key = 0;
    std::memcpy(&key, packet.data() + infolayout::kKeyOffset, sizeof key);
    return key;
}

CString CodeOf(const std::string& packet) {
    return PacketReader(packet.data(), static_cast<int>(packet.size())).CodeAt(offsetof(RequestHeader, code)).GetCode();
}

// The temporary string ends at the block's first zero byte, and substr then keeps at most 40
// bytes, so a title that fills its field does not bring the following bytes along without limit.
std::string TitleOf(const std::string& packet) {
    return std::string(packet.data() + infolayout::kRequestBlockOffset + infolayout::kBlockTitle).substr(0, 40);
}

class InfoPageViewTest : public infotest::HtmlPageTest {
protected:
    // The function-local static makes the default items load once per process, even when the suite
    // is set up again in a repeated run.
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }

    // The base comes first because app_ is used straight after it. The market gets one index and
    // one share in separate submarkets, and these are the two codes the tests look up. The path
    // settings are written last, before a test opens its page.
    void SetUp() override {
        HtmlPageTest::SetUp();
        app_->SetProfileName("C:\\JolenStar\\JolenStar.ini");
        DestroyAllMarketTables();
        commtest::MarketBuilder(0x1100)
        .SubMarket("指数", 0, {{"1A0001", "上证指数"}})
        .SubMarket("A股", 1, {{"600000", "浦发银行"}})
        .Register();
        WriteInfoPath(kInfoPaths);
    }

    void TearDown() override {
        HtmlPageTest::TearDown();
        DestroyAllMarketTables();
        ResetInfoProvider();
    }

    // The provider must be reset after the file is replaced, or a page opened next could still
    // work from the settings read earlier. Call this before OpenInfoPage.
    static void WriteInfoPath(const char* text) {
        plat::ReplaceFileContents(static_cast<LPCTSTR>(GetAppPath(kPathSetting) + "infopath.ini"), text);
        ResetInfoProvider();
    }

    static CStockInfo* Stock() { return FindStock("600000", 0x1100, kFindByCode, FALSE); }

    // An information page of the kind, open in a page frame.
    CViewInfo* OpenInfoPage(std::uint32_t kind) {
        // The view needs its window before OnInitialUpdate and MoveWindow can work on it, so it is
        // put into a frame first. The page record comes last; its secondWord carries the kind,
        // which decides between list, F10, browser and customised pages. The test does not delete
        // the view itself.
        auto* view = new CViewInfo;
        OpenSystemPage(kPageTypeInfo, view);
        view->OnInitialUpdate();
        view->MoveWindow(CRect(0, 0, 400, 300));
        PageInfo page;
        page.pageWord = pageword::kCompanyInfo;
        page.secondWord = kind;
        view->SetPageInfo(page);
        return view;
    }

    // The answer to a request: its header's first 16 bytes, its item
    // block, the data's length, the data.
    static void Answer(CViewInfo* view, const std::string& request, const std::string& data) {
        // The request's own bytes are echoed, so the answer carries back what the page put there.
        // The item block moves: it sits at kRequestBlockOffset in the request but directly after
        // the first kAnswerBlockOffset bytes in the answer, and the request bytes between the two
        // offsets are left out.
        PacketWriter answer;
        answer.Bytes(std::string_view(request).substr(0, infolayout::kAnswerBlockOffset));
        answer.Bytes(std::string_view(request).substr(infolayout::kRequestBlockOffset, infolayout::kItemBlockSize));
        answer.Put(infolayout::kAnswerDataLength, static_cast<DWORD>(data.size()));
        answer.Bytes(infolayout::kAnswerData, data);
        infotest::SendCompleteAnswer(view, answer.Data());
    }

    static std::string Text(CViewInfo* view) {
        CString text;
        view->GetTextPane()->GetWindowText(text);
        return text.str();
    }

    // The browser's special-information titles, as it hands them over.
    static InfoBrowseParams SpecialInfoList(const std::vector<InfoIndexRecord>& records) {
        // Only the address of the caller's vector is stored, so records must be a named vector
        // that outlives the use of the parameters, not a temporary. No stock is set here; a test
        // that needs one sets params.stock itself.
        InfoBrowseParams params;
        params.name = "%s特色资讯路径";
        params.records = &records;
        params.path = "巨潮资讯";
        params.ini = "infopath.ini";
        return params;
    }

    static std::vector<std::string> Tabs(CViewInfo* view) {
        std::vector<std::string> tabs;
        CZelCoolTab* strip = view->GetTitleStrip();
        // A page without a title strip gives an empty list, because the loop condition tests the
        // pointer before it uses it.
        for (int i = 0; strip && i < strip->GetItemCount(); ++i) tabs.push_back(strip->GetItemRecord(i)->text.str());
        return tabs;
    }

    static std::vector<std::string> Rows(CViewInfo* view) {
        std::vector<std::string> rows;
        CZelListCtrlBase* list = view->GetListPane();
        for (int i = 0; i < list->GetItemCount(); ++i) rows.push_back(list->GetItemText(i, 0).str());
        return rows;
    }

    static std::string ContentFile(const char* name) {
        // The marker keeps a file that was never written apart from one that was written empty.
        return plat::ReadFileContents((GetAppPath(kPathHtml) + name).GetString()).value_or("(none)");
    }
};

TEST_F(InfoPageViewTest, AStockAsksForItsF10IndexListsTheTitlesAndShowsTheFirstTitlesText) {
    CViewInfo* view = OpenInfoPage(pageword::kInfoF10);
    ASSERT_NE(view->GetTitleStrip(), nullptr);
    ASSERT_NE(view->GetTextPane(), nullptr);
    EXPECT_EQ(view->GetTitleText(), "信息浏览");

    // Giving the page a stock is enough to send the index request; no separate refresh is needed.
    EXPECT_EQ(view->ChangePageStock(Stock(), 1, 0, 0), 1);
    ASSERT_EQ(frame_->sent.size(), 1u);
    EXPECT_EQ(TypeOf(frame_->sent[0].packet), kPacketInfoIndex);
    EXPECT_EQ(KeyOf(frame_->sent[0].packet), static_cast<DWORD>(view->m_hWnd.value));
    EXPECT_EQ(frame_->sent[0].flags, 1u);
    EXPECT_EQ(view->GetTitleText(), "浦发银行");

    Answer(view, frame_->sent[0].packet, IndexData({MakeRecord("公司概况", 0, 0), MakeRecord("财务分析", 0, 0)}));
    EXPECT_EQ(Tabs(view), (std::vector<std::string>{"公司概况", "财务分析"}));
    EXPECT_EQ(view->GetTitleStrip()->GetCurSel(), 0);
    EXPECT_EQ(view->GetCurrentTitle(), 0);
    // The index answer itself sets off the second request, for the text of the title selected by
    // default.
    ASSERT_EQ(frame_->sent.size(), 2u);
    EXPECT_EQ(TypeOf(frame_->sent[1].packet), kPacketInfoContent);
    EXPECT_EQ(TitleOf(frame_->sent[1].packet), "公司概况");

    // A plain text answer shows in the text pane and keeps the titles.
    Answer(view, frame_->sent[1].packet, "  公司概况正文");
    // The two spaces that open the answer are gone in the pane.
    EXPECT_EQ(Text(view), "公司概况正文");
    EXPECT_EQ(view->GetHtmlMode(), 0);
    ASSERT_NE(view->GetTitleStrip(), nullptr);
    EXPECT_TRUE(view->GetTitleStrip()->GetStyle() & WS_VISIBLE);

    // Choosing the second title asks for it with the current index.
    view->GetTitleStrip()->SetCurSel(1, TRUE);
    CoolTabNotify notify{CoolTabNotify::kClick, view->GetTitleStrip()};
    EXPECT_EQ(view->SendMessage(g_msgChangeActiveTab, 1, reinterpret_cast<LPARAM>(&notify)), 1);
    ASSERT_EQ(frame_->sent.size(), 3u);
    EXPECT_EQ(TitleOf(frame_->sent[2].packet), "财务分析");
    // Both content requests belong to the same index answer, so they carry the same sequence byte.
    EXPECT_EQ(frame_->sent[2].packet[infolayout::kSequenceOffset], frame_->sent[1].packet[infolayout::kSequenceOffset]);
    EXPECT_EQ(view->GetCurrentTitle(), 1);

    // HTML content of a selected title names its character set.
    Answer(view, frame_->sent[2].packet, "<P>财务分析</P>");
    EXPECT_EQ(view->GetHtmlMode(), 1);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the document begins with this text. The rest of the BASEFONT tag is left open because it
    // depends on the font settings.
    EXPECT_EQ(ContentFile("96.htm").rfind("<HEAD><meta http-equiv=Content-Type content=text/html;charset=gb2312>"
                                          "<BASEFONT face=",
                                          0),
              0u);
}

// The information servers file the main indexes under their exchange
// codes: the F10 page and a listed title ask for them by those.
TEST_F(InfoPageViewTest, TheMainIndexesAreAskedForByTheirExchangeCodes) {
    CStockInfo* index = FindStock("1A0001", 0x1100, kFindByCode, FALSE);
    ASSERT_NE(index, nullptr);
    CViewInfo* view = OpenInfoPage(pageword::kInfoF10);
    view->ChangePageStock(index, 1, 0, 0);
    ASSERT_EQ(frame_->sent.size(), 1u);
    // The market table knows this index as 1A0001, and the request must carry 000001 instead. The
    // change belongs to the packet alone, as the check of the page record below shows.
    EXPECT_EQ(CodeOf(frame_->sent[0].packet), "000001");
    Answer(view, frame_->sent[0].packet, IndexData({MakeRecord("指数简介", 0, 0)}));
    ASSERT_EQ(frame_->sent.size(), 2u);
    EXPECT_EQ(TypeOf(frame_->sent[1].packet), kPacketInfoContent);
    EXPECT_EQ(CodeOf(frame_->sent[1].packet), "000001");
    // The page itself keeps the program's own code.
    EXPECT_EQ(view->GetPageInfo()->stockCode.GetCode(), "1A0001");

    const std::vector<InfoIndexRecord> records = {MakeRecord("指数公告", 20050103, 150000)};
    InfoBrowseParams params = SpecialInfoList(records);
    // The list gets its stock through the parameters, so this path to a content request is checked
    // for the exchange code separately from the F10 path above.
    params.stock = &index->code;
    view->OpenInfoList(params);
    view->GetListPane()->SetSelectionMark(0);
    view->SendMessage(CViewInfo::kListOpenMessage, kListDoubleClick,
                      static_cast<LPARAM>(view->GetListPane()->GetItemData(0)));
    ASSERT_EQ(frame_->sent.size(), 3u);
    EXPECT_EQ(CodeOf(frame_->sent[2].packet), "000001");
}

TEST_F(InfoPageViewTest, TitlesKeepTheRememberedTitleOrFallBackToTheFirst) {
    CViewInfo* view = OpenInfoPage(pageword::kInfoF10);
    view->ChangePageStock(Stock(), 1, 0, 0);
    // The packet is copied, not referenced: answers make the page send more requests, and a
    // growing sent list could move its elements. The copy is then answered three times, with a
    // different index each time.
    const std::string request = frame_->sent.at(0).packet;
    // One title: the current title stays unset.
    Answer(view, request, IndexData({MakeRecord("公司概况", 0, 0)}));
    // With a single title the strip selects tab 0 while the current title stays at -1, so the two
    // values must not be taken for the same thing.
    EXPECT_EQ(view->GetCurrentTitle(), -1);
    EXPECT_EQ(view->GetTitleStrip()->GetCurSel(), 0);
    // A remembered title beyond the tabs selects the first.
    Answer(view, request, IndexData({MakeRecord("甲", 0, 0), MakeRecord("乙", 0, 0), MakeRecord("丙", 0, 0)}));
    view->GetTitleStrip()->SetCurSel(2, TRUE);
    CoolTabNotify notify{CoolTabNotify::kClick, view->GetTitleStrip()};
    view->SendMessage(g_msgChangeActiveTab, 2, reinterpret_cast<LPARAM>(&notify));
    ASSERT_EQ(view->GetCurrentTitle(), 2);
    // Title 2 is remembered from the three-title index, but the new index has only tabs 0 and 1,
    // so both the strip and the current title go back to 0.
    Answer(view, request, IndexData({MakeRecord("甲", 0, 0), MakeRecord("乙", 0, 0)}));
    EXPECT_EQ(view->GetTitleStrip()->GetCurSel(), 0);
    EXPECT_EQ(view->GetCurrentTitle(), 0);
}

TEST_F(InfoPageViewTest, AListPagesTitlesFillThePageUntilADoubleClickedTitleShowsItsText) {
    CViewInfo* view = OpenInfoPage(pageword::kInfoList);
    CZelCoolTab* strip = view->GetTitleStrip();
    ASSERT_TRUE(strip->IsListMode());
    view->ChangePageStock(Stock(), 1, 0, 0);
    ASSERT_EQ(frame_->sent.size(), 1u);
    Answer(view, frame_->sent[0].packet, IndexData({MakeRecord("公司概况", 0, 0), MakeRecord("财务分析", 0, 0)}));
    EXPECT_EQ(strip->GetListBox()->GetCount(), 2);
    // Unlike the F10 page, a list page asks for no text when its index arrives. It waits for the
    // user to pick a title, so the count stays at 1.
    EXPECT_EQ(frame_->sent.size(), 1u);
    // The page's command tabs keep their row below the titles.
    CRect client;
    view->GetContentRect(&client);
    CRect titles;
    strip->GetWindowRect(&titles);
    // Only sizes are compared, because GetWindowRect gives screen coordinates and the positions
    // would differ from those of the content rectangle.
    EXPECT_EQ(titles.Size(), client.Size());

    // The point (4, 4) lies in the first row of the list box, which is why the first title is the
    // one asked for.
    strip->GetListBox()->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(4, 4));
    ASSERT_EQ(frame_->sent.size(), 2u);
    EXPECT_EQ(TitleOf(frame_->sent[1].packet), "公司概况");
    Answer(view, frame_->sent[1].packet, "公司概况正文");
    EXPECT_EQ(Text(view), "公司概况正文");
    CRect text;
    view->GetTextPane()->GetWindowRect(&text);
    EXPECT_EQ(text.Size(), client.Size());

    // Escape goes back to the titles, and so does a double click in the
    // text.
    view->OnKeyDown(VK_ESCAPE, 1, 0);
    strip->GetWindowRect(&titles);
    EXPECT_EQ(titles.Size(), client.Size());
    strip->GetListBox()->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(4, 4));
    view->GetTextPane()->GetWindowRect(&text);
    ASSERT_EQ(text.Size(), client.Size());
    view->GetTextPane()->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
    strip->GetWindowRect(&titles);
    EXPECT_EQ(titles.Size(), client.Size());
    view->GetTextPane()->GetWindowRect(&text);
    // The pane that is not in use gets an empty rectangle, so titles and text never share the page
    // in this mode.
    EXPECT_TRUE(text.IsRectEmpty());
}

TEST_F(InfoPageViewTest, AnF10ValueWithAnAddressTemplateShowsTheStocksWebPageWithoutARequest) {
    WriteInfoPath("[巨潮资讯]\n上证F10资讯路径=HTTP://f10.example/%s.htm\n");
    CViewInfo* view = OpenInfoPage(pageword::kInfoF10);
    view->ChangePageStock(Stock(), 1, 0, 0);
    EXPECT_TRUE(frame_->sent.empty());
    EXPECT_EQ(view->GetDefaultUrl(), "http://f10.example/600000.htm");
    EXPECT_EQ(view->GetHtmlMode(), 1);
    ASSERT_NE(view->GetHtmlView(), nullptr);
    EXPECT_TRUE(view->GetHtmlView()->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(view->GetTextPane()->GetStyle() & WS_VISIBLE);

    // An address without "%s" is a path the server resolves.
    WriteInfoPath("[巨潮资讯]\n上证F10资讯路径=http://f10.example/f10\n");
    view = OpenInfoPage(pageword::kInfoF10);
    view->ChangePageStock(Stock(), 1, 0, 0);
    // The first page asked for nothing, so the one request found here comes from the second page.
    // It is an ordinary index request, although the setting begins with http.
    ASSERT_EQ(frame_->sent.size(), 1u);
    EXPECT_EQ(TypeOf(frame_->sent[0].packet), kPacketInfoIndex);
}

TEST_F(InfoPageViewTest, TheProviderButtonShowsOnlyWithTwoProviders) {
    struct Case {
        const char* ini;
        bool button;
    };
    for (const Case& c : {Case{"[巨潮资讯]\nA=1\n", false}, Case{"[巨潮资讯]\nA=1\n[财经资讯]\nA=1\n", true}}) {
        WriteInfoPath(c.ini);
        CViewInfo* view = OpenInfoPage(pageword::kInfoF10);
        bool found = false;
        // The button is sought by its id and must also carry the right caption; an item with
        // another text leaves found false and fails the two-provider case.
        for (const auto& item : view->GetTitleStrip()->RightItems()) {
            if (item->id == CViewInfo::kProviderItem) found = item->text == "配置^";
        }
        EXPECT_EQ(found, c.button) << c.ini;
    }
}

TEST_F(InfoPageViewTest, TheMarketTagChoosesTheListPagesPathOnlyInListBoxMode) {
    struct Case {
        std::uint32_t kind;
        const char* tag;
        const char* format;
    };
    // On a list page "$SH" and "i" lead to one key and "SH" without the dollar sign to another,
    // while no tag falls back to the F10 key. The last row repeats "$SH" on an F10 page, where the
    // tag has no effect.
    const Case cases[] = {
        {pageword::kInfoList, "$SH", "%s盘后资讯路径"},
        {pageword::kInfoList, "i", "%s盘后资讯路径"},
        {pageword::kInfoList, "SH", "%s分时资讯路径"},
        {pageword::kInfoList, nullptr, "%sF10资讯路径"},
        {pageword::kInfoF10, "$SH", "%sF10资讯路径"},
    };
    for (const Case& c : cases) {
        CViewInfo* view = OpenInfoPage(c.kind);
        view->SetStock(Stock(), 0, c.tag);
        EXPECT_EQ(view->GetPathKeyFormat(), c.format) << (c.tag ? c.tag : "none");
    }
}

TEST_F(InfoPageViewTest, ContentIsShownAsTextAsAnAddressOrAsAnHtmlFileOfThePageKind) {
    struct Case {
        const char* text;
        int mode;
        int htmlMode;
        bool file;
    };
    // A paragraph tag makes the content HTML, but a bold tag alone does not. A single address
    // opens as a page and writes no file. Two addresses on separate lines count as text with mode
    // -1, yet with mode 1 the same content is shown as an address.
    const Case cases[] = {
        {"<p>段落</p>", 0, 1, true},
        {"<b>粗体</b>", -1, 0, false},
        {"www.example.com", 0, 1, false},
        {"http://a.example\r\nhttp://b.example", -1, 0, false},
        {"http://a.example\r\nhttp://b.example", 1, 1, false},
    };
    // The file is removed before each case, or the one written by the first case would make the
    // later checks for a missing file fail.
    for (const Case& c : cases) {
        ::DeleteFile(GetAppPath(kPathHtml) + "96.htm");
        CViewInfo* view = OpenInfoPage(pageword::kInfoF10);
        CString text(c.text);
        view->WriteInfoHtml(text, c.mode, nullptr);
        EXPECT_EQ(view->GetHtmlMode(), c.htmlMode) << c.text;
        EXPECT_EQ(ContentFile("96.htm") != "(none)", c.file) << c.text;
        if (c.htmlMode == 0) {
            EXPECT_EQ(Text(view), c.text);
        }
    }
    // Without a selected title the document starts with the base font.
    CViewInfo* view = OpenInfoPage(0);
    CString text("<P>正文");
    view->WriteInfoHtml(text, -1, "标题");
    const std::string document = ContentFile("content.htm");
    EXPECT_EQ(document.rfind("<BASEFONT face=", 0), 0u) << document;
    // The title passed in lands in the title tag, and the body tag names the text and background
    // colours, here yellow on black, before the content follows unchanged.
    EXPECT_NE(document.find("</HEAD><title>标题</title><BODY text=RGB(255,255,0) bgColor=RGB(0,0,0) ></body><P>正文"),
              std::string::npos)
        << document;
}

TEST_F(InfoPageViewTest, ABrowserTabFollowsTheStockThroughItsAddressTemplate) {
    CViewInfo* view = OpenInfoPage(pageword::kInfoBrowser);
    view->SetInfoMode(0);
    const CString page = WritePage("quote_600000.htm", "<html><body>600000</body></html>");
    // The stock's code takes the place of "%s", so quote_%s.htm leads to quote_600000.htm, the
    // file written just above. No packet is sent, because the page opens the address itself.
    view->SetInfoText("C:\\JolenStar\\quote_%s.htm");
    view->ChangePageStock(Stock(), 1, 0, 0);
    EXPECT_TRUE(frame_->sent.empty());
    ASSERT_NE(view->GetHtmlView(), nullptr);
    EXPECT_EQ(view->GetHtmlView()->GetActivePane()->GetLocationURL(), page);
    EXPECT_EQ(view->GetHtmlView()->GetAddressBarMode(), 0);
    EXPECT_EQ(view->GetTitleText(), "浏览器");
}

// A page that had shown a stock's F10 and then shows the browser's start
// page is named as the browser, not after that stock.
TEST_F(InfoPageViewTest, TheBrowsersStartPageAfterAStocksF10IsNamedAsTheBrowser) {
    CViewInfo* view = OpenInfoPage(pageword::kInfoF10);
    view->ChangePageStock(Stock(), 1, 0, 0);
    view->SetF10StripState(1);
    EXPECT_EQ(view->GetTitleText(), "浦发银行");
    view->ShowUrl(CString(), 1);
    EXPECT_EQ(view->GetTitleText(), "浏览器");
    // The stock has not changed between the two calls. With 1 as the second argument the page
    // takes the browser's name, with 0 it goes back to the stock's.
    view->ShowUrl("C:\\JolenStar\\f10_600000.htm", 0);
    EXPECT_EQ(view->GetTitleText(), "浦发银行") << "the stock's own page on the web";
}

// The browser's own strip stays out of the way while one page is open and
// shows every page's tab under the pane once a page opens another.
TEST_F(InfoPageViewTest, TheBrowsersTabStripShowsUnderThePaneFromTheSecondPageOn) {
    CViewInfo* view = OpenInfoPage(pageword::kInfoBrowser);
    const CString links = WritePage("links.htm", "<html><head><title>甲</title></head><body>"
                                                 "<a href=\"second.htm\" target=\"_blank\">乙</a></body></html>");
    WritePage("second.htm", "<html><head><title>乙</title></head><body></body></html>");
    view->ShowUrl(links, 1);
    CKxHtmlManView* browser = view->GetHtmlView();
    ASSERT_NE(browser, nullptr);
    CZelCoolTab* strip = browser->GetTabStripWnd();
    ASSERT_NE(strip, nullptr);
    CKxIEView* first = browser->GetActivePane();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(strip->GetItemCount(), 1);
    EXPECT_EQ(std::string(strip->GetItemRecord(0)->text), "甲");
    EXPECT_FALSE(strip->GetStyle() & WS_VISIBLE);
    // With the strip hidden the pane reaches down to the browser's own bottom edge, leaving no
    // empty row where the strip would be.
    EXPECT_EQ(infotest::WindowRect(first).bottom, infotest::WindowRect(browser).bottom);

    browser->SetActiveNewWnd(TRUE);
    // Link 0 is the only link on the page, and its target "_blank" is what makes it open a second
    // page instead of replacing the first.
    first->GetBrowser()->ClickLink(0);
    ASSERT_EQ(strip->GetItemCount(), 2);
    EXPECT_EQ(std::string(strip->GetItemRecord(1)->text), "乙");
    EXPECT_TRUE(strip->GetStyle() & WS_VISIBLE);
    // Strip and pane must meet exactly: the pane ends where the strip begins, and the strip ends
    // at the browser's bottom edge, over its full width.
    const CRect stripRect = infotest::WindowRect(strip);
    EXPECT_GT(stripRect.Height(), 0);
    EXPECT_EQ(stripRect.Width(), infotest::WindowRect(browser).Width());
    EXPECT_EQ(stripRect.bottom, infotest::WindowRect(browser).bottom);
    EXPECT_EQ(infotest::WindowRect(browser->GetActivePane()).bottom, stripRect.top);

    // Back to one page the strip goes and the pane takes its room again.
    browser->CloseCurrentPane();
    EXPECT_FALSE(strip->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(infotest::WindowRect(browser->GetActivePane()).bottom, infotest::WindowRect(browser).bottom);
}

TEST_F(InfoPageViewTest, PlainTextOnAPageWithoutTitlesRemovesItsStrip) {
    CViewInfo* view = OpenInfoPage(pageword::kInfoBrowser);
    CString text("纯文本");
    view->WriteInfoHtml(text, 0, nullptr);
    // On an F10 page the strip stays when text arrives, but here there are no titles to keep, so
    // the strip is destroyed and the getter returns null. Callers have to expect that.
    EXPECT_EQ(view->GetTitleStrip(), nullptr);
    EXPECT_EQ(Text(view), "纯文本");
}

TEST_F(InfoPageViewTest, ListModeListsTheBrowsersTitlesNewestFirstAndAsksForTheOpenedOne) {
    CViewInfo* view = OpenInfoPage(pageword::kInfoF10);
    const std::vector<InfoIndexRecord> records = {MakeRecord("无日期", 0, 0), MakeRecord("旧闻", 20050102, 93000),
                                                  MakeRecord("新闻", 20050103, 150000)};
    // The code is copied into a local because the parameters hold only a pointer to it; the local
    // must live as long as they are in use.
    const StockCode code = Stock()->code;
    InfoBrowseParams params = SpecialInfoList(records);
    params.stock = &code;
    view->OpenInfoList(params);
    ASSERT_TRUE(view->IsListPaneFocused());
    // Rows sort by date and time downwards, so 20050103 comes before 20050102, and the undated
    // record comes last although it was first in the vector. It shows its title alone, while dated
    // rows put three spaces between time and title.
    EXPECT_EQ(Rows(view), (std::vector<std::string>{"2005年01月03日15:00:00   新闻", "2005年01月02日09:30:00   旧闻",
                                                    "无日期"}));
    EXPECT_EQ(view->GetListPane()->GetSelectionMark(), 0);
    EXPECT_EQ(view->GetTitleText(), "浦发银行-资讯信息");
    EXPECT_TRUE(view->GetListPane()->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(view->GetTextPane()->GetStyle() & WS_VISIBLE);

    view->GetListPane()->SetSelectionMark(1);
    const LPARAM data = static_cast<LPARAM>(view->GetListPane()->GetItemData(1));
    // The page is told which row to open through that row's item data, and the selection mark is
    // moved along with it as a real double click would do.
    EXPECT_EQ(view->SendMessage(CViewInfo::kListOpenMessage, kListDoubleClick, data), 0);
    ASSERT_EQ(frame_->sent.size(), 1u);
    EXPECT_EQ(TypeOf(frame_->sent[0].packet), kPacketInfoContent);
    EXPECT_EQ(TitleOf(frame_->sent[0].packet), "旧闻");
    EXPECT_EQ(frame_->sent[0].flags, 1u);
    // Only the double-click code opens a title; with any other wParam, such as 0 here, the message
    // is turned down with -1 even though the item data is valid.
    EXPECT_EQ(view->SendMessage(CViewInfo::kListOpenMessage, 0, data), -1);

    // The answer shows once the focus moves to the content.
    Answer(view, frame_->sent[0].packet, "旧闻正文");
    // In list mode the list and the content take turns in the same place, so one toggle hides the
    // list pane and shows the text that arrived meanwhile.
    view->TogglePane();
    EXPECT_FALSE(view->GetListPane()->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(view->GetTextPane()->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(Text(view), "旧闻正文");
}

// Enter moves the focus to what shows the content, so that keys scroll it:
// the page of the HTML view for HTML, the text pane for text.
TEST_F(InfoPageViewTest, InListModeTheContentsFocusGoesToThePaneThatShowsIt) {
    CViewInfo* view = OpenInfoPage(pageword::kInfoF10);
    const std::vector<InfoIndexRecord> records = {MakeRecord("新闻", 0, 0)};
    view->OpenInfoList(SpecialInfoList(records));
    view->SendMessage(CViewInfo::kListOpenMessage, kListDoubleClick,
                      static_cast<LPARAM>(view->GetListPane()->GetItemData(0)));
    ASSERT_EQ(frame_->sent.size(), 1u);
    Answer(view, frame_->sent[0].packet, "<P>网页正文</P>");
    ASSERT_EQ(view->GetHtmlMode(), 1);
    view->OnKeyDown(VK_RETURN, 1, 0);
    CKxIEView* page = view->GetHtmlView()->GetActivePane();
    ASSERT_NE(page, nullptr);
    // The focus has to reach the browser window inside the page, since neither the HTML view nor
    // the pane around it handles the scrolling keys for the document.
    EXPECT_EQ(::GetFocus(), page->GetBrowser()->Window());
    EXPECT_TRUE(view->GetHtmlView()->GetStyle() & WS_VISIBLE);

    view->OnKeyDown(VK_ESCAPE, 1, 0);
    EXPECT_EQ(::GetFocus(), view->GetListPane()->m_hWnd);
    view->SendMessage(CViewInfo::kListOpenMessage, kListDoubleClick,
                      static_cast<LPARAM>(view->GetListPane()->GetItemData(0)));
    // Opening the title a second time sends a second request, so the answer is built from the last
    // packet and not from the first. Plain text then switches the page out of HTML mode, and Enter
    // has to lead to the other pane.
    Answer(view, frame_->sent.back().packet, "文本正文");
    ASSERT_EQ(view->GetHtmlMode(), 0);
    view->OnKeyDown(VK_RETURN, 1, 0);
    EXPECT_EQ(::GetFocus(), view->GetTextPane()->m_hWnd);
}

TEST_F(InfoPageViewTest, TheFocusedListPaneShowsTheTextMenuAndPagesOfTheirOwnShowNone) {
    // Whether each menu shown holds the copy command.
    std::vector<bool> shown;
    // GetMenuState returns -1 for a command the menu does not hold, so each entry in shown tells
    // whether the copy command was there. Returning 0 closes the menu with nothing chosen.
    plat::ModalHook::Scope record([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        shown.push_back(GetMenuState(request.menu, CInfoTextCtrl::ID_INFO_COPY, MF_BYCOMMAND) != static_cast<UINT>(-1));
        return 0;
    });
    CViewInfo* browser = OpenInfoPage(pageword::kInfoBrowser);
    browser->OnContextMenu(browser, CPoint(10, 10));
    EXPECT_TRUE(shown.empty());

    CViewInfo* view = OpenInfoPage(pageword::kInfoF10);
    const std::vector<InfoIndexRecord> records = {MakeRecord("新闻", 0, 0)};
    InfoBrowseParams params;
    params.records = &records;
    view->OpenInfoList(params);
    view->OnContextMenu(view, CPoint(10, 10));
    // The comparison checks two things at once: exactly one menu was shown, and it held the copy
    // command.
    EXPECT_EQ(shown, std::vector<bool>{true});
}

TEST_F(InfoPageViewTest, TheListPaneFollowsTheInformationColours) {
    CViewInfo* view = OpenInfoPage(pageword::kInfoF10);
    // A COLORREF keeps red in its lowest byte, so 0x00FFFF is yellow and matches RGB(255,255,0).
    EXPECT_EQ(view->GetListPane()->GetTextColor(), 0x00FFFFu);
    EXPECT_EQ(view->GetListPane()->GetBkColor(), 0x000000u);
    ColorItem* text = GetPublicData()->GetColorItem(84);
    const COLORREF saved = text->GetColor();
    text->colour = 0x123456;
    // Changing the colour item alone does not reach the list pane; this message makes the view
    // read the colours again.
    view->SendMessage(g_msgCompileUpdateData, 0, 0);
    EXPECT_EQ(view->GetListPane()->GetTextColor(), 0x123456u);
    // The colour items are loaded once for the whole suite, so the change has to be undone or it
    // would show up in later tests.
    text->colour = saved;
}

TEST_F(InfoPageViewTest, AFavouriteIsAskedForWithItsOwnPathEntryOnTheInformationServer) {
    CViewInfo* view = OpenInfoPage(pageword::kInfoF10);
    InfoFavRecord favourite;
    favourite.record = MakeRecord("收藏", 0, 0);
    favourite.code = Stock()->code;
    // The entry has four parts split by semicolons: the key format, the provider's section, the
    // key itself and the settings file. The last three lead to the line written to secrettree.ini
    // below, so the favourite does not depend on infopath.ini.
    std::strcpy(favourite.pathEntry, "%sF10资讯路径;巨潮资讯;上证私有;secrettree.ini");
    plat::ReplaceFileContents(static_cast<LPCTSTR>(GetAppPath(kPathSetting) + "secrettree.ini"),
                              "[巨潮资讯]\n上证私有=sm/$code.idx;sm/%s;txt\n");
    InfoBrowseParams params;
    params.favourites = &favourite;
    params.favouriteCount = 1;
    params.caption = "收藏夹";
    view->OpenInfoList(params);
    EXPECT_EQ(Rows(view), std::vector<std::string>{"收藏"});
    // The caption given in the parameters becomes the page's title as it stands, where a list
    // opened for a stock is named after that stock.
    EXPECT_EQ(view->GetTitleText(), "收藏夹");
    view->SendMessage(CViewInfo::kListOpenMessage, kListDoubleClick,
                      static_cast<LPARAM>(view->GetListPane()->GetItemData(0)));
    ASSERT_EQ(frame_->sent.size(), 1u);
    EXPECT_EQ(TitleOf(frame_->sent[0].packet), "收藏");
    // Ordinary information requests in these tests go out with flags of 1; a favourite's request
    // goes out with 5.
    EXPECT_EQ(frame_->sent[0].flags, 5u);
}


TEST_F(InfoPageViewTest, TheInformationSplitViewFillsItsTabsWithInformationPages) {
    auto* split = new CZelSplitViewInfo;
    ASSERT_TRUE(split->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame_, 1));
    split->FillTabs();
    std::vector<std::pair<std::string, std::uint32_t>> tabs;
    for (CWnd* window : split->GetTabWindows()) {
        auto* page = dynamic_cast<CViewInfo*>(window);
        ASSERT_NE(page, nullptr);
        tabs.emplace_back(page->GetTitleText().str(), page->GetPageInfo()->secondWord);
    }
    // Both pages bear the same title, so the kind in secondWord is what tells them apart. The
    // order counts too: the list page comes first and the F10 page second.
    EXPECT_EQ(tabs, (std::vector<std::pair<std::string, std::uint32_t>>{{"信息浏览", pageword::kInfoList},
                                                                        {"信息浏览", pageword::kInfoF10}}));
    EXPECT_TRUE(dynamic_cast<CViewInfo*>(split->GetTabWindows()[0])->GetTitleStrip()->IsListMode());
}

TEST_F(InfoPageViewTest, ThePagesCommandTabsLoadOnceBelowTheContent) {
    using Tabs = std::vector<std::pair<std::string, UINT>>;
    // A tab keeps its command id in the item's data pointer, so the id is cast back from there. If
    // the strip window is missing or of another type, the result is an empty list.
    const auto commandTabs = [](CViewInfo* view) {
        Tabs tabs;
        auto* strip = dynamic_cast<CZelCoolTab*>(view->GetTabStrip()->StripWindow());
        for (int i = 0; strip && i < strip->GetItemCount(); ++i) {
            const CoolTabItem* item = strip->GetItemRecord(i);
            tabs.emplace_back(item->text.str(), static_cast<UINT>(reinterpret_cast<UINT_PTR>(item->data)));
        }
        return tabs;
    };
    CViewInfo* view = OpenInfoPage(pageword::kInfoF10);
    ASSERT_NE(view->GetTabStrip(), nullptr);
    EXPECT_EQ(commandTabs(view), (Tabs{{"分时图", 30013}, {"技术分析", 30012}, {"浏览器", 28490}, {"备忘录...", 29804}}));
    CWnd* strip = view->GetTabStrip()->StripWindow();
    EXPECT_TRUE(strip->GetStyle() & WS_VISIBLE);
    EXPECT_LE(infotest::WindowRect(view->GetTextPane()).bottom, infotest::WindowRect(strip).top);

    // A new page record keeps the tabs and clears their choice.
    auto* tabs = dynamic_cast<CZelCoolTab*>(strip);
    tabs->SetCurSel(1);
    // The page is handed its own record again. The tabs must not be added a second time, so four
    // remain and not eight, and the choice of tab 1 is dropped to -1.
    view->SetPageInfo(*view->GetPageInfo());
    EXPECT_EQ(commandTabs(view).size(), 4u);
    EXPECT_EQ(tabs->GetCurSel(), -1);

    // "网上F10" comes with the online stock information.
    plat::ReplaceFileContents(static_cast<LPCTSTR>(GetAppPath(kPathSetting) + "InfoTree.ini"),
                              "[网上个股资料]\n公司网站=http://example/%s\n");
    // The extra command is decided when a page loads its tabs, so a new page is opened after
    // InfoTree.ini is written. It is appended behind the four usual ones.
    EXPECT_EQ(commandTabs(OpenInfoPage(pageword::kInfoF10)).back(), (std::pair<std::string, UINT>{"网上F10", 28696}));
}

TEST_F(InfoPageViewTest, ACustomisedItemOpensItsAddressOrAsksForItsFile) {
    const CString site = WritePage("site.htm", "<html><body>公司网站</body></html>");
    // Items are numbered through the whole file, over section borders, and an empty value is
    // skipped: the first line gets no number, the next two become 0 and 1, and the one in the
    // second section becomes 2. A leading "1," marks an address to open; "0," or no mark at all
    // names a file to ask for.
    plat::ReplaceFileContents(static_cast<LPCTSTR>(GetAppPath(kPathSetting) + "userdefinfo.ini"),
                              "[定制]\n空项=\n公司网站=1," + site.str() + "\n"
                              "券商研究=0,yj\\report.txt\n[更多]\n晨会纪要=chyj.txt\n");
    struct Case {
        std::uint32_t kind;
        const char* name;
        const char* path;  // null: the address opens, nothing is asked
    };
    const Case cases[] = {
        {CViewInfo::kFirstCustomItem, "公司网站", nullptr},
        {CViewInfo::kFirstCustomItem + 1, "券商研究", "yj\\report.txt"},
        {CViewInfo::kFirstCustomItem + 2, "晨会纪要", "chyj.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sent list is emptied for each case, so the count of one, or none, belongs to that
        // case alone.
        frame_->sent.clear();
        CViewInfo* view = OpenInfoPage(c.kind);
        view->SetStock(Stock(), 0, nullptr);
        // The kind is written once more after SetStock, so that Refresh works from the customised
        // item whatever the stock change left in the record.
        view->GetPageInfo()->secondWord = c.kind;
        view->Refresh();
        EXPECT_EQ(view->GetTitleText(), c.name);
        if (!c.path) {
            EXPECT_TRUE(frame_->sent.empty());
            EXPECT_EQ(view->GetHtmlMode(), 1);
            ASSERT_NE(view->GetHtmlView(), nullptr);
            EXPECT_EQ(view->GetHtmlView()->GetActivePane()->GetLocationURL(), site);
            EXPECT_TRUE(view->GetHtmlView()->GetStyle() & WS_VISIBLE);
            continue;
        }
        ASSERT_EQ(frame_->sent.size(), 1u);
        const std::string& packet = frame_->sent[0].packet;
        EXPECT_EQ(TypeOf(packet), kPacketInfoUserDefined);
        EXPECT_EQ(KeyOf(packet), static_cast<DWORD>(view->m_hWnd.value));
        EXPECT_EQ(TitleOf(packet), c.name);
        EXPECT_EQ(std::string(packet.data() + infolayout::kRequestBlockOffset + infolayout::kBlockPath), c.path);
        EXPECT_EQ(view->GetHtmlMode(), 0);
        // The text pane shows the file that comes back.
        Answer(view, packet, "定制内容");
        EXPECT_EQ(Text(view), "定制内容");
    }
    // An item beyond the file asks for nothing.
    frame_->sent.clear();
    // The file holds three usable items, numbered 0 to 2, so number 3 is the first one past its
    // end.
    CViewInfo* view = OpenInfoPage(CViewInfo::kFirstCustomItem + 3);
    view->Refresh();
    EXPECT_TRUE(frame_->sent.empty());
}

TEST_F(InfoPageViewTest, AnAddressNoticeShowsTheAddressWithoutTheBarAndClearsTheTitleChoice) {
    CViewInfo* view = OpenInfoPage(pageword::kInfoF10);
    view->ChangePageStock(Stock(), 1, 0, 0);
    Answer(view, frame_->sent.at(0).packet, IndexData({MakeRecord("公司概况", 0, 0), MakeRecord("财务分析", 0, 0)}));
    ASSERT_EQ(view->GetTitleStrip()->GetCurSel(), 0);
    const CString page = WritePage("notice.htm", "<html><body>公告</body></html>");
    DragDataRecord record;
    record.SetName(page);
    // SendMessage returns only after the page has dealt with the notice, so a record on the stack
    // is enough. The result 1 says that the notice was taken.
    EXPECT_EQ(view->SendMessage(g_msgCompileDragData, CViewInfo::kAddressNotice, reinterpret_cast<LPARAM>(&record)), 1);
    EXPECT_EQ(view->GetHtmlMode(), 1);
    EXPECT_EQ(view->GetHtmlView()->GetActivePane()->GetLocationURL(), page);
    EXPECT_EQ(view->GetHtmlView()->GetAddressBarMode(), 0);
    // The address belongs to none of the titles, so no tab may stay marked as its source; the
    // strip itself remains.
    EXPECT_EQ(view->GetTitleStrip()->GetCurSel(), -1);
}

TEST_F(InfoPageViewTest, ExportWritesThePagesTextOrPictureAndSaysWhenItCannot) {
    std::vector<std::string> boxes;
    plat::ModalHook::Scope answer([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
        boxes.push_back(request.caption.str() + ":" + request.text.str());
        // The style is checked inside the hook, so it holds for every box that comes up in this
        // test.
        EXPECT_EQ(request.style & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
        return IDOK;
    });
    CViewInfo* view = OpenInfoPage(pageword::kInfoF10);
    view->GetTextPane()->ShowText("公司概况正文");
    // Kind 0 writes the page's text and kind 2 its picture. A bitmap file starts with the letters
    // BM, which is all that is checked of the picture.
    EXPECT_EQ(view->ExportOwnData("C:\\JolenStar\\f10.txt", 0, nullptr), 1);
    EXPECT_EQ(plat::ReadFileContents("C:\\JolenStar\\f10.txt").value_or(""), "公司概况正文");
    EXPECT_EQ(view->ExportOwnData("C:\\JolenStar\\f10.bmp", 2, nullptr), 1);
    EXPECT_EQ(plat::ReadFileContents("C:\\JolenStar\\f10.bmp").value_or("").substr(0, 2), "BM");
    EXPECT_TRUE(boxes.empty());
    // A folder that does not exist takes neither.
    for (const int kind : {0, 2}) {
        EXPECT_EQ(view->ExportOwnData("C:\\JolenStar\\无此目录\\f10.out", kind, nullptr), -1);
    }
    // Two failed exports give exactly two boxes, one for each kind, and the successful ones before
    // them gave none.
    EXPECT_EQ(boxes, (std::vector<std::string>{"提示:导出文件失败!", "提示:导出文件失败!"}));
}

TEST_F(InfoPageViewTest, PrintingPrintsTheTextPanesPages) {
    // The print dialog, and the word of where the file went.
    plat::ModalHook::Scope answer([](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        // The print dialog and the closing message both have to be answered with OK, or the print
        // run would not go through to the finished file.
        if (request.kind == plat::ModalKind::PrintDialog || request.kind == plat::ModalKind::MessageBox) return IDOK;
        return std::nullopt;
    });
    CViewInfo* view = OpenInfoPage(pageword::kInfoF10);
    std::string text;
    // 150 lines are more than one printed page holds, which the check for at least two pages
    // relies on.
    for (int line = 1; line <= 150; ++line) text += "第" + std::to_string(line) + "行资料\r\n";
    view->GetTextPane()->ShowText(text.c_str());
    // The printed file is named after the document, else the view.
    if (CDocument* document = view->CView::GetDocument()) document->SetTitle("个股资料");
    view->SetWindowText("个股资料");
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    testsupport::PdfPages pdf("C:\\JolenStar\\Print\\个股资料.pdf");
    ASSERT_GE(pdf.Count(), 2);
    EXPECT_NE(pdf.Text(0).find("第1行资料"), std::string::npos);
    // Finding the last line on the last page shows that printing ran through all the text and did
    // not stop at what the window displays.
    EXPECT_NE(pdf.Text(pdf.Count() - 1).find("第150行资料"), std::string::npos);
}

TEST_F(InfoPageViewTest, ThePreviewShowsTheTextInPrintColoursUntilItCloses) {
    CViewInfo* view = OpenInfoPage(pageword::kInfoF10);
    view->GetTextPane()->ShowText("资料正文");
    CHARFORMAT format;
    const auto textColour = [&] {
        view->GetTextPane()->GetRichEditCtrl().GetDefaultCharFormat(format);
        return format.crTextColor;
    };
    const COLORREF screenText = textColour();
    // A rich edit control has no message that reads its background colour, but setting one returns
    // the old one. The colour is therefore set to 0 to learn its value and put back on the next
    // line.
    const LRESULT screenBack = view->GetTextPane()->SendMessage(EM_SETBKGNDCOLOR, 0, 0);
    view->GetTextPane()->SendMessage(EM_SETBKGNDCOLOR, 0, screenBack);

    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    CZelPrintWnd* preview = view->GetPrintWnd();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(view->IsPrinting());
    EXPECT_EQ(textColour(), 0u);
    // The returned 0xFFFFFF is the colour that was in force, so the preview had set white; setting
    // white again changes nothing.
    EXPECT_EQ(view->GetTextPane()->SendMessage(EM_SETBKGNDCOLOR, 0, 0xFFFFFF), 0xFFFFFF);

    // Destroying the preview window is what ends print mode and brings the screen colours back, so
    // the view must notice that its preview has gone.
    preview->DestroyWindow();
    EXPECT_FALSE(view->IsPrinting());
    EXPECT_EQ(textColour(), screenText);
    EXPECT_EQ(view->GetTextPane()->SendMessage(EM_SETBKGNDCOLOR, 0, 0), screenBack);
}

}  // namespace
