/*
 * Drives the information search dialog, its result browser, the index page and the special news
 * page mostly by window messages, then checks the lists, files, packets and notifications that
 * follow. InfoSearchTest writes a small index file and answers message boxes; the two fixtures
 * derived from it add an index page beside an information page, and records with access fields.
 * Results are read back from the .fav files and from what the recording frame noted in handed and
 * sent. User rights, the news call record and the market tables are shared by the whole process,
 * so the code that changes them also has to reset them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/CUserRights.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "disk/info/CInfoPluginLib.h"
#include "disk/info/InfoFavoritesApi.h"
#include "disk/info/InfoFolders.h"
#include "disk/info/InfoIndexApi.h"
#include "comm/InfoPacketLayout.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "info/CDlgInfoSearch.h"
#include "info/CDlgKxInfoDataBrowse.h"
#include "info/CViewInfo.h"
#include "info/CViewInfoIndex.h"
#include "info/CViewSearch.h"
#include "info/CViewSearchContent.h"
#include "info/CViewSearchIndex.h"
#include "info/CViewSpecial.h"
#include "info/InfoBrowserApi.h"
#include "info/InfoModuleApi.h"
#include "info/InfoModuleOperation.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CHeaderCtrl.h"
#include "platform/afx/CToolBar.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/core/LibraryRegistry.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "shell/PageFrameApi.h"
#include "shell/PageKindApi.h"
#include "shell/PageTypeApi.h"
#include "tests/comm/MarketFixture.h"
#include "tests/info/HtmlPageFixture.h"
#include "tests/support/ui/WaitUntil.h"
#include "widgets/CZelListCtrlBase.h"

namespace infosearchtest {
namespace {

// Gives every record the same file name, so tests tell records apart by title and date only.
InfoIndexRecord MakeRecord(const char* title, LONG date, LONG time = 0) {
    InfoIndexRecord record;
    record.SetTitle(title);
    record.SetDateTime(date, time);
    record.SetFileName("600000.txt");
    return record;
}

// What the news library's close call carried.
struct NewsCall {
    int calls = 0;
    WORD value = 0;
    WORD inputValue = 0;
    // Starts at -1 because the expected code is 0; a call that never came can't pass for one that
    // did.
    int code = -1;
};
NewsCall g_newsCall;

// Stands in for the library's entry point and notes both places where the value travels: the WORD
// that out->data points to, and the WORD that follows the leading DWORD of the input block, at
// byte 4. The second is taken with memcpy because input is an untyped block.
int NewsGetOutData(InfoOutData* out, const void* input, int code) {
    ++g_newsCall.calls;
    g_newsCall.value = *static_cast<const WORD*>(out->data);
    std::memcpy(&g_newsCall.inputValue, static_cast<const BYTE*>(input) + sizeof(DWORD), sizeof(WORD));
    g_newsCall.code = code;
    return 1;
}
// A namespace-scope object, so the function is registered under its library and entry name before
// the first test runs.
const plat::LibraryRegistry::EntryRegistrar kNewsLibrary("ZelNewsDll.dll", "GetOutData", &NewsGetOutData);

class InfoSearchTest : public infotest::HtmlPageTest {
protected:
    // GoogleTest calls this once for each fixture class, and the derived fixtures inherit it. The
    // function-local static keeps InitDefaultItems to a single run per process.
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }

    // The base fixture goes first because app_ comes from it. The hook then answers each message
    // box with IDYES and keeps its text in boxes_, so a confirmation is accepted without a user;
    // other modal kinds get nullopt, meaning the hook gives no answer of its own.
    void SetUp() override {
        HtmlPageTest::SetUp();
        app_->SetProfileName("C:\\JolenStar\\JolenStar.ini");
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
            boxes_.emplace_back(request.text.GetString());
            return IDYES;
        });
        IniWriteString("样本资讯", "上证F10资讯路径", "f10\\$code.idx;%s;txt", GetAppPath(kPathSetting) + "infopath.ini");
        const CString folder = GetAppPath(kPathInfoData) + "样本资讯\\上证F10资讯路径\\";
        plat::CreateFolders(folder.GetString());
        // The searches depend on these two records. "财务摘要" is the one title with both keywords,
        // and the dates 1 and 2 March 2024 lie outside the 10 to 20 March range that must find
        // nothing.
        plat::ReplaceFileContents((folder + "600000.idx").GetString(),
                                  EncodeInfoIndexFile({MakeRecord("财务摘要", 20240301), MakeRecord("公司概况", 20240302)}));
    }
    // Windows still open are destroyed while the hook is in place, so a box raised on closing
    // would still be answered. The rights object outlives the test, hence enabled goes back to 0
    // here, and the base fixture is taken down last.
    void TearDown() override {
        if (CDlgInfoSearch* dialog = CDlgInfoSearch::OpenDialog()) dialog->DestroyWindow();
        if (CDlgKxInfoDataBrowse* browser = CDlgKxInfoDataBrowse::PopupInstance()) browser->DestroyWindow();
        GetUserRights().enabled = 0;
        hook_.reset();
        HtmlPageTest::TearDown();
    }

    // Types the text into the mode's box and starts; waits for the end.
    CDlgInfoSearch* Search(int mode, const char* text) {
        EXPECT_TRUE(CDlgInfoSearch::Open(main_));
        CDlgInfoSearch* dialog = CDlgInfoSearch::OpenDialog();
        dialog->SendMessage(WM_COMMAND, static_cast<WPARAM>(mode), 0);
        if (text) dialog->SetDlgItemText(mode == CDlgInfoSearch::IDC_BY_AUTHOR ? CDlgInfoSearch::IDC_AUTHOR
                                                                               : CDlgInfoSearch::IDC_KEYWORDS,
                                         text);
        dialog->SendMessage(WM_COMMAND, IDOK, 0);
        // The search goes on after the IDOK command returns, so its end is seen through the state.
        // Refused input leaves the state idle and there is nothing to wait for.
        EXPECT_TRUE(testsupport::WaitUntil(
            [] { return CDlgInfoSearch::SearchState() == kInfoSearchIdle; }, "the search's end"));
        // Looked up again instead of returning the earlier pointer: a search with hits closes the
        // dialog and yields null here, while refused input or no hits leaves it open.
        return CDlgInfoSearch::OpenDialog();
    }

    // Optional so that the hook's life can be set by hand: it starts in SetUp and ends in TearDown
    // after the windows are gone.
    std::optional<plat::ModalHook::Scope> hook_;
    std::vector<std::string> boxes_;
};

TEST_F(InfoSearchTest, AKeywordSearchStoresItsHitsAndOpensThemInTheBrowser) {
    // The blanks around the words and the plus sign are dropped, so " 财务 + 摘要 " becomes "财务+摘要".
    // That cleaned form names the result file, the group entry and the browser's caption.
    EXPECT_EQ(Search(CDlgInfoSearch::IDC_BY_KEYWORDS, " 财务 + 摘要 "), nullptr);
    const CString file = GetInfoSearchFolder() + "财务+摘要.fav";
    int count = 0;
    const std::vector<InfoFavRecord> hits = ReadWholeRecordFile(&count, file);
    ASSERT_EQ(hits.size(), 1u);
    // The entry joins four parts with semicolons. The second and third are the section and key
    // written to infopath.ini in SetUp, and the last is the ini file itself.
    EXPECT_STREQ(hits[0].pathEntry, "%s特色资讯路径;样本资讯;上证F10资讯路径;infopath.ini");
    // The frame heard the three operations with the search's group.
    EXPECT_EQ(frame_->handed, (std::vector<std::string>{"module 30756 2 我的检索 财务+摘要", "module 30757 2 我的检索 财务+摘要",
                                                        "module 30758 2 我的检索 财务+摘要"}));
    CDlgKxInfoDataBrowse* browser = CDlgKxInfoDataBrowse::PopupInstance();
    ASSERT_NE(browser, nullptr);
    CString caption;
    browser->GetWindowText(caption);
    EXPECT_EQ(caption, "资讯检索结果 - 财务+摘要");
    EXPECT_EQ(browser->m_list.GetItemCount(), 1);
    // A loaded result can be searched and added to the favourites.
    EXPECT_EQ(browser->m_toolBar.GetButtonStyle(browser->m_toolBar.CommandToIndex(CDlgKxInfoDataBrowse::ID_FIND)) &
                  TBBS_DISABLED,
              0u);

    // The earlier search fills the boxes; the same search again adds nothing twice.
    ASSERT_TRUE(CDlgInfoSearch::Open(main_));
    CDlgInfoSearch* dialog = CDlgInfoSearch::OpenDialog();
    EXPECT_EQ(dialog->SendDlgItemMessage(CDlgInfoSearch::IDC_KEYWORDS, CB_GETCOUNT, 0, 0), 1);
    dialog->DestroyWindow();
    Search(CDlgInfoSearch::IDC_BY_KEYWORDS, "财务+摘要");
    EXPECT_EQ(ReadWholeRecordFile(&count, file).size(), 1u);
}

TEST_F(InfoSearchTest, BadInputIsRefusedAndASearchWithoutHitsKeepsTheDialog) {
    // Without its blanks and plus sign this text holds no keyword at all, so the box appears, no
    // search starts and the dialog stays open.
    CDlgInfoSearch* dialog = Search(CDlgInfoSearch::IDC_BY_KEYWORDS, " + ");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(boxes_, std::vector<std::string>{"请输入关键字!"});
    // A date search whose end lies before its start.
    CTime later(2024, 3, 5, 12, 0, 0), earlier(2024, 3, 1, 12, 0, 0);
    dialog->SendMessage(WM_COMMAND, CDlgInfoSearch::IDC_BY_DATE, 0);
    static_cast<CDateTimeCtrl*>(dialog->GetDlgItem(CDlgInfoSearch::IDC_FROM))->SetTime(later);
    static_cast<CDateTimeCtrl*>(dialog->GetDlgItem(CDlgInfoSearch::IDC_TO))->SetTime(earlier);
    dialog->SendMessage(WM_COMMAND, IDOK, 0);
    // boxes_ still holds the keyword message from the first attempt, so the date message is the
    // last entry, not the only one.
    EXPECT_EQ(boxes_.back(), "日期输入不合法!");
    EXPECT_EQ(CDlgInfoSearch::SearchState(), kInfoSearchIdle);

    // The right order finds nothing in March: the dialog stays and says so,
    // with the index files it read and the information folder on disk.
    static_cast<CDateTimeCtrl*>(dialog->GetDlgItem(CDlgInfoSearch::IDC_FROM))->SetTime(CTime(2024, 3, 10, 12, 0, 0));
    static_cast<CDateTimeCtrl*>(dialog->GetDlgItem(CDlgInfoSearch::IDC_TO))->SetTime(CTime(2024, 3, 20, 12, 0, 0));
    dialog->SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(testsupport::WaitUntil([] { return CDlgInfoSearch::SearchState() == kInfoSearchIdle; }));
    // The count is 1 because SetUp wrote a single .idx file. The folder is converted with HostPath
    // since the status shows the path on the host's disk, not the program's own form.
    const std::string nothingFound =
        "没有找到任何数据! 检索了1个索引文件, 在" + plat::HostPath(GetAppPath(kPathInfoData).str()).string();
    // The status text gets its own wait: an idle state alone does not show that the text has
    // already reached the control.
    ASSERT_TRUE(testsupport::WaitUntil([dialog, &nothingFound] {
        CString status;
        dialog->GetDlgItemText(CDlgInfoSearch::IDC_STATUS, status);
        return status.str() == nothingFound;
    }));
    EXPECT_EQ(CDlgInfoSearch::OpenDialog(), dialog);
    // A date search is named after its two bounds, here 20240310 and 20240320, even when nothing
    // was found.
    EXPECT_EQ(dialog->ResultFile(), GetInfoSearchFolder() + "时间查找：从20240310到20240320.fav");
    CString button;
    dialog->GetDlgItemText(IDOK, button);
    EXPECT_EQ(button, "开始检索");
}

TEST_F(InfoSearchTest, TheListenerFindsTheFramesInformationPageAndKeepsFavourites) {
    auto* info = new CViewInfo;
    ASSERT_TRUE(info->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame_, 5));
    // The request travels by pointer in lParam with wParam 0, and the frame answers with the page
    // object itself as the LRESULT. The page was created as the frame's child, which is how it can
    // be found.
    InfoModuleOperation request{HWND(), InfoModuleOperation::kPageRequestKind, InfoModuleOperation::kInfoPage, 1};
    EXPECT_EQ(frame_->SendMessage(g_msgInfoModuleOperate, 0, reinterpret_cast<LPARAM>(&request)),
              reinterpret_cast<LRESULT>(info));
    // Another wParam is no operation.
    EXPECT_EQ(frame_->SendMessage(g_msgInfoModuleOperate, 1, reinterpret_cast<LPARAM>(&request)), 0);

    const InfoFavRecord favourite = MakeFavoriteRecord(MakeRecord("收藏一条", 20240301), nullptr,
                                                       {"%sF10资讯路径", "样本资讯", "上证F10资讯路径", "infopath.ini"});
    // Handing the record over with kFavouriteData has it stored in 最近收藏.fav of the favourites
    // folder. The test then compares the whole struct byte by byte, so no field may be changed on
    // the way.
    SendFavouritesOperations(frame_, HWND(), InfoModuleOperation::kFavouriteData, &favourite);
    int count = 0;
    const std::vector<InfoFavRecord> kept = ReadWholeRecordFile(&count, GetFavoritesFolder(nullptr) + "最近收藏.fav");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(std::memcmp(&kept[0], &favourite, sizeof favourite), 0);
    info->DestroyWindow();
}

// The index page and an information page in one page frame, the active one.
class InfoIndexPageTest : public InfoSearchTest {
protected:
    // Puts both pages into one split frame and makes that frame the last active one before any
    // list is opened. The two favourites share date and file and are added in this order, so "第一条"
    // is row 0 and "第二条" row 1.
    void SetUp() override {
        InfoSearchTest::SetUp();
        index_ = new CViewInfoIndex;
        page_ = OpenSystemPage(kPageTypeSplit, index_);
        index_->MoveWindow(CRect(0, 0, 400, 300));
        info_ = new CViewInfo;
        ASSERT_TRUE(info_->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), page_, 2));
        SetLastPageFrame(page_);
        favourites_ = GetFavoritesFolder(nullptr) + "两条.fav";
        for (const char* title : {"第一条", "第二条"}) {
            const InfoIndexRecord record = MakeRecord(title, 20240301);
            AddToFavorites(&record, nullptr, "%sF10资讯路径", "样本资讯", "上证F10资讯路径", "infopath.ini", favourites_);
        }
    }

    // Reads the file anew on each call, so the list shows what is stored now. The records go into
    // records_ and not a local because params carries only a raw pointer to them, and a test later
    // compares a stored favourite with records_[0]. The marker is passed on as params.kind.
    void OpenFavourites(BYTE marker) {
        int count = 0;
        records_ = ReadWholeRecordFile(&count, favourites_);
        InfoBrowseParams params;
        params.caption = "两条";
        params.path = favourites_;
        params.favourites = records_.data();
        params.favouriteCount = static_cast<int>(records_.size());
        params.kind = marker;
        index_->OpenInfoList(params);
    }
    // Sets the selection mark as well as the selected and focused bits. Both are needed to
    // resemble a click, since the mark is kept apart from the item states.
    void Select(int row) {
        CZelListCtrlBase& list = index_->TitleList();
        list.SetSelectionMark(row);
        list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // Imitates a double click by sending the list's notification straight to the page. The lParam
    // is the row's item data, not the row number, so the list must be filled before this is
    // called.
    void Open(int row) {
        Select(row);
        index_->SendMessage(kListNotify, kListDoubleClick, static_cast<LPARAM>(index_->TitleList().GetItemData(row)));
    }
    // What the frame heard of the favourites operations.
    std::vector<std::string> FavouriteOperations() const {
        std::vector<std::string> heard;
        for (const std::string& line : page_->handed) {
            if (line.rfind("module 3075", 0) == 0) heard.push_back(line);
        }
        return heard;
    }
    // Runs the page's command update against a CCmdUI that only notes the Enable call. An empty
    // result means that no handler set the state; passing FALSE keeps DoUpdate from disabling an
    // unhandled command, which would look like a handler's FALSE.
    std::optional<BOOL> Enabled(UINT id) {
        struct Update : CCmdUI {
            void Enable(BOOL on) override { enabled = on; }
            std::optional<BOOL> enabled;
        } update;
        update.m_nID = id;
        update.DoUpdate(index_, FALSE);
        return update.enabled;
    }

    CViewInfoIndex* index_ = nullptr;
    CViewInfo* info_ = nullptr;
    infotest::RecordingPageFrame* page_ = nullptr;
    CString favourites_;
    std::vector<InfoFavRecord> records_;
};

TEST_F(InfoIndexPageTest, AnOpenedTitleIsAskedForTheInformationPageWithTheMarkersFlag) {
    OpenFavourites('-');
    ASSERT_EQ(index_->TitleList().GetItemCount(), 2);
    EXPECT_EQ(index_->TitleList().GetItemText(0, 0), "2024年03月01日   第一条");
    Open(1);
    ASSERT_FALSE(page_->sent.empty());
    // The packet is raw bytes, so its fields are copied out by offset: the type at the start and
    // the key at kKeyOffset. The key is the information page's window handle, not the index
    // page's, so the content is requested on behalf of the page that will show it.
    const std::string packet = page_->sent.back().packet;
    WORD type = 0;
    DWORD key = 0;
    std::memcpy(&type, packet.data(), sizeof type);
    std::memcpy(&key, packet.data() + infolayout::kKeyOffset, sizeof key);
    EXPECT_EQ(type, kPacketInfoContent);
    EXPECT_EQ(key, static_cast<DWORD>(info_->m_hWnd.value));
    EXPECT_EQ(page_->sent.back().flags, 1u);

    // 'y' asks the local provider only; emptying the page keeps the marker.
    OpenFavourites('y');
    index_->SendMessage(g_msgInfoModuleOperate, CViewInfoIndex::kEmptyOperation, 0);
    EXPECT_EQ(index_->TitleList().GetItemCount(), 0);
    EXPECT_EQ(index_->LocalReadMarker(), 'y');
    EXPECT_EQ(index_->SendMessage(g_msgInfoModuleOperate, 0, 0), -1);
    // 45 is the character code of '-', the same marker as in the first open, which sent flags of
    // 1. Now kLocalOnlyFlag is added, because the 'y' given in between is still in force and '-'
    // does not replace it.
    OpenFavourites(45);
    Open(0);
    EXPECT_EQ(page_->sent.back().flags, 1u | CViewInfoIndex::kLocalOnlyFlag);
}

TEST_F(InfoIndexPageTest, DeletingEveryFavouriteDeletesTheFileAndTellsItsGroup) {
    OpenFavourites('-');
    // Index -1 addresses all rows at once, so this clears whatever selection opening the list may
    // have left. Deleting must then be disabled, not merely unhandled.
    index_->TitleList().SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(Enabled(CViewInfoIndex::kDeleteCommand), std::optional<BOOL>(FALSE));
    index_->SendMessage(WM_COMMAND, CViewInfoIndex::kSelectAllCommand, 0);
    EXPECT_EQ(index_->TitleList().GetSelectedCount(), 2u);
    EXPECT_EQ(Enabled(CViewInfoIndex::kDeleteCommand), std::optional<BOOL>(TRUE));
    // The command asks first, and the hook's IDYES lets it go on. With both rows gone the file
    // itself is removed, and the group is told by three operations that carry the file's name
    // without its extension.
    index_->SendMessage(WM_COMMAND, CViewInfoIndex::kDeleteCommand, 0);
    EXPECT_EQ(boxes_, std::vector<std::string>{"是否删除这些数据?"});
    EXPECT_EQ(index_->TitleList().GetItemCount(), 0);
    EXPECT_FALSE(plat::PathExists(favourites_.GetString()));
    EXPECT_EQ(FavouriteOperations(), (std::vector<std::string>{"module 30756 2 我的收藏 两条", "module 30757 2 我的收藏 两条",
                                                       "module 30758 2 我的收藏 两条"}));
}

TEST_F(InfoIndexPageTest, DeletingSomeRewritesTheFileAndIndexRowsCannotBeDeleted) {
    OpenFavourites('-');
    Select(0);
    index_->SendMessage(WM_COMMAND, CViewInfoIndex::kDeleteCommand, 0);
    int count = 0;
    const std::vector<InfoFavRecord> left = ReadWholeRecordFile(&count, favourites_);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].record.Title(), "第二条");
    // One favourite is left, so the file remains and the group's contents are unchanged; the three
    // operations heard when the file vanishes are absent here.
    EXPECT_TRUE(FavouriteOperations().empty());

    // Handed over with the older record first. The newer one, dated 20240301, must still come up
    // in row 0, which shows that the page orders index rows by date.
    const std::vector<InfoIndexRecord> records = {MakeRecord("旧", 20240101), MakeRecord("新", 20240301)};
    InfoBrowseParams params;
    params.name = "%sF10资讯路径";
    params.records = &records;
    params.provider = "样本资讯";
    params.ini = "infopath.ini";
    index_->OpenInfoList(params);
    EXPECT_EQ(index_->TitleList().GetItemText(0, 0), "2024年03月01日   新");
    EXPECT_EQ(Enabled(CViewInfoIndex::kDeleteCommand), std::optional<BOOL>(FALSE));
    EXPECT_EQ(Enabled(CViewInfoIndex::kAddFavouritesCommand), std::optional<BOOL>(TRUE));
}

TEST_F(InfoIndexPageTest, AddingToTheFavouritesCopiesAFavouriteWholeAndGivesAnIndexRowThePagesEntry) {
    OpenFavourites('-');
    Select(0);
    index_->SendMessage(WM_COMMAND, CViewInfoIndex::kAddFavouritesCommand, 0);
    EXPECT_EQ(boxes_, std::vector<std::string>{"成功加入资讯收藏夹!"});
    const std::vector<InfoIndexRecord> records = {MakeRecord("索引条", 20240301)};
    InfoBrowseParams params;
    params.name = "%sF10资讯路径";
    params.records = &records;
    params.path = "上证F10资讯路径";
    params.provider = "样本资讯";
    params.ini = "infopath.ini";
    index_->OpenInfoList(params);
    Select(0);
    index_->SendMessage(WM_COMMAND, CViewInfoIndex::kAddFavouritesCommand, 0);
    int count = 0;
    const std::vector<InfoFavRecord> kept = ReadWholeRecordFile(&count, GetFavoritesFolder(nullptr) + "最近收藏.fav");
    ASSERT_EQ(kept.size(), 2u);
    // Equal bytes show that a favourite keeps its own path entry when it is added again, instead
    // of getting one built from the page.
    EXPECT_EQ(std::memcmp(&kept[0], &records_[0], sizeof(InfoFavRecord)), 0);
    EXPECT_EQ(kept[1].record.Title(), "索引条");
    // For an index row the entry is built from the page's parameters in the order name, path,
    // provider, ini. The path therefore comes before the provider, unlike the entries made in
    // SetUp.
    EXPECT_STREQ(kept[1].pathEntry, "%sF10资讯路径;上证F10资讯路径;样本资讯;infopath.ini");
    // Two additions with three operations each make six.
    EXPECT_EQ(FavouriteOperations().size(), 6u);
}

TEST_F(InfoIndexPageTest, APageStockWithoutAListIsListedFromItsF10Index) {
    // The tables are global, so leftovers are cleared before the one-stock market is built, and
    // they are cleared again at the end of the test.
    DestroyAllMarketTables();
    commtest::MarketBuilder(0x1100).SubMarket("A股", 1, {{"600000", "浦发银行"}}).Register();
    PageInfo record;
    record.stockCode = FindStock("600000", 0x1100, kFindByCode, FALSE)->code;
    index_->SetPageInfo(record);
    // With a stock set and no list given, the page asks for the stock's index by itself. An empty
    // string would mean that it has nothing to request.
    const std::string request = index_->BuildRegionRequests(7, nullptr);
    ASSERT_FALSE(request.empty());
    WORD type = 0;
    std::memcpy(&type, request.data(), sizeof type);
    EXPECT_EQ(type, kPacketInfoIndex);
    const std::string data = EncodeInfoIndexFile({MakeRecord("公司概况", 20240301), MakeRecord("财务摘要", 20240302)});
    // The answer is made from the request's own bytes, so it refers to the same item. The header
    // is kept up to kAnswerBlockOffset, and the item block, which lies at kRequestBlockOffset in
    // the request, follows directly after it. The length field must match the encoded index data
    // placed at kAnswerData.
    PacketWriter answer;
    answer.Bytes(std::string_view(request).substr(0, infolayout::kAnswerBlockOffset));
    answer.Bytes(std::string_view(request).substr(infolayout::kRequestBlockOffset, infolayout::kItemBlockSize));
    answer.Put(infolayout::kAnswerDataLength, static_cast<DWORD>(data.size()));
    answer.Bytes(infolayout::kAnswerData, data);
    infotest::SendCompleteAnswer(index_, answer.Data());
    ASSERT_EQ(index_->TitleList().GetItemCount(), 2);
    EXPECT_EQ(index_->TitleList().GetItemText(0, 0), "2024年03月02日   财务摘要");
    CString caption;
    index_->GetWindowText(caption);
    EXPECT_EQ(caption, "浦发银行-信息地雷");
    // Its own list is asked for again; a list handed over is not replaced.
    EXPECT_FALSE(index_->BuildRegionRequests(8, nullptr).empty());
    OpenFavourites('-');
    EXPECT_TRUE(index_->BuildRegionRequests(9, nullptr).empty());
    DestroyAllMarketTables();
}

TEST_F(InfoSearchTest, TheFourPageClassesAreMadeByNameAndTheSearchPageStacksTwoPanes) {
    // Each class is looked up and created purely by its name string. The objects never get a
    // window, so they are freed with a plain delete.
    for (const char* name : {"CViewSearch", "CViewSearchIndex", "CViewSearchContent", "CViewSpecial", "CViewInfoIndex"}) {
        const CRuntimeClass* runtime = CRuntimeClass::FromName(name);
        ASSERT_NE(runtime, nullptr) << name;
        CObject* made = runtime->CreateObject();
        EXPECT_NE(made, nullptr) << name;
        delete made;
    }
    const PageKind* search = PageKinds::Instance().FindNamed("CViewSearch");
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->searchPanes);
    EXPECT_EQ(search->frameType, kPageTypeSearch);
    EXPECT_EQ(PageKinds::Instance().FindNamed("CViewSpecial")->frameType, kPageTypeSpecial);
}

TEST_F(InfoSearchTest, ASpecialPageTakesItsNewsWindowsKeysAndTellsTheLibraryItCloses) {
    auto* special = new CViewSpecial;
    OpenSystemPage(kPageTypeSpecial, special);
    CWnd news;
    ASSERT_TRUE(news.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), special, 9));
    special->AttachNewsWindow(&news);
    special->MoveWindow(CRect(0, 0, 300, 200));
    // GetWindowRect yields screen coordinates, so they are converted to the page's client area.
    // The news window was created at (0, 0); after the page is sized it must sit at (-4, -4).
    CRect placed;
    news.GetWindowRect(&placed);
    special->ScreenToClient(&placed);
    EXPECT_EQ(placed.TopLeft(), CPoint(-4, -4));

    BYTE record[CViewSpecial::kRecordSize] = {};
    const auto put = [&record](std::size_t offset, std::int32_t value) {
        std::memcpy(record + offset, &value, 4);  // a message record, not a packet
    };
    put(CViewSpecial::kRecordMessage, WM_KEYDOWN);
    put(CViewSpecial::kRecordWParam, VK_ESCAPE);
    // The message names its sender by the news window's handle in wParam and carries the record in
    // lParam. Key down and character messages are taken and answered with 1; a mouse move or a
    // null record gets 0.
    const auto newsKey = static_cast<WPARAM>(news.m_hWnd.value);
    EXPECT_EQ(special->SendMessage(g_msgCommData, newsKey, reinterpret_cast<LPARAM>(record)), 1);
    put(CViewSpecial::kRecordMessage, WM_CHAR);
    put(CViewSpecial::kRecordWParam, 'a');
    EXPECT_EQ(special->SendMessage(g_msgCommData, newsKey, reinterpret_cast<LPARAM>(record)), 1);
    put(CViewSpecial::kRecordMessage, WM_MOUSEMOVE);
    EXPECT_EQ(special->SendMessage(g_msgCommData, newsKey, reinterpret_cast<LPARAM>(record)), 0);
    EXPECT_EQ(special->SendMessage(g_msgCommData, newsKey, 0), 0);

    // The record is cleared first so that only the call made by closing is counted. The news
    // window is detached before it is destroyed, because it lives on this test's stack and the
    // page would otherwise keep a pointer to it. The frame is taken out of pages_ once it has been
    // destroyed.
    g_newsCall = {};
    special->AttachNewsWindow(nullptr);
    news.DestroyWindow();
    pages_.back()->DestroyWindow();
    pages_.pop_back();
    EXPECT_EQ(g_newsCall.calls, 1);
    EXPECT_EQ(g_newsCall.value, CViewSpecial::kCloseValue);
    EXPECT_EQ(g_newsCall.inputValue, CViewSpecial::kCloseValue);
    EXPECT_EQ(g_newsCall.code, 0);
    EXPECT_EQ(CViewSpecial::NewsLibrary(), nullptr);
}

// Restricted items: reviewed and for the user's department, with stars.
class InfoRightsTest : public InfoSearchTest {
protected:
    // Writes the access fields straight into the record at fixed byte offsets: review at 203,
    // stars right after it at 207 and the department at 231. The first byte marks the record as
    // one with attachments.
    static InfoIndexRecord Restricted(const char* title, LONG department, DWORD review, DWORD stars) {
        InfoIndexRecord record = MakeRecord(title, 20240301);
        record.bytes[0] = InfoIndexRecord::kWithAttachments;
        record.Put<LONG>(231, department);
        record.Put<DWORD>(203, review);
        record.Put<DWORD>(207, stars);
        return record;
    }
    CDlgKxInfoDataBrowse* Open(const std::vector<InfoIndexRecord>& records) {
        InfoBrowseParams params;
        params.name = "%s分时资讯路径";
        params.records = &records;
        params.ini = "infopath.ini";
        return OpenInfoBrowseDialog(nullptr, params);
    }
};

TEST_F(InfoRightsTest, OnlyReviewedItemsOfTheUsersDepartmentsAreListedWithTheirStars) {
    CUserRights& rights = GetUserRights();
    // These rights belong to the whole process; TearDown sets enabled back to 0 for the tests that
    // follow.
    rights.enabled = 1;
    rights.value11 = 7;
    rights.value12 = -1;
    rights.userId = 9;
    // Departments 7 and 9 match value11 and userId, and -1 matches value12, while 8 matches none
    // of them. Only 甲 and 丁 carry star bits, so the two starred cells expected below are theirs
    // and the blank one belongs to a record whose stars are 0.
    const std::vector<InfoIndexRecord> records = {
        Restricted("甲", 7, 1, 0x2000000), Restricted("乙", 7, 0, 0), Restricted("丙", 8, 1, 0),
        Restricted("丁", 9, 1, 0x800000),  Restricted("戊", -1, 0, 0)};
    // The same records are opened with ratings on and off. value13 changes only the columns, four
    // against three, and not which records pass: three titles are expected both times.
    for (const std::int32_t ratings : {1, 0}) {
        rights.value13 = ratings;
        CDlgKxInfoDataBrowse* browser = Open(records);
        ASSERT_NE(browser, nullptr);
        std::vector<std::string> titles;
        for (int row = 0; row < browser->m_list.GetItemCount(); ++row) {
            const CString text = browser->m_list.GetItemText(row, 0);
            titles.emplace_back(text.Right(2).GetString());
        }
        std::sort(titles.begin(), titles.end());
        EXPECT_EQ(titles.size(), 3u);
        EXPECT_EQ(browser->m_list.GetHeaderCtrl()->GetItemCount(), ratings ? 4 : 3);
        if (ratings) {
            std::vector<std::string> stars;
            for (int row = 0; row < browser->m_list.GetItemCount(); ++row)
                stars.emplace_back(browser->m_list.GetItemText(row, 3).GetString());
            // Sorted so that the check doesn't depend on row order. A blank sorts before a star,
            // which gives none, one, three. The cells are padded to one width: one star with eight
            // blanks and three stars with four both make ten bytes when a star takes two.
            std::sort(stars.begin(), stars.end());
            EXPECT_EQ(stars, (std::vector<std::string>{"          ", "★        ", "★★★    "}));
        }
        // Closed before the next pass, so that the next dialog is built afresh with the changed
        // value13.
        browser->DestroyWindow();
    }
}

}  // namespace
}  // namespace infosearchtest
