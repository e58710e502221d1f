#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketWriter.h"
#include "foundation/AppPath.h"
#include "foundation/FoundationServices.h"
#include "foundation/IniFile.h"
#include "frame/ProgramInitApi.h"
#include "frame/NamedDialogApi.h"
#include "frame/TransferProgress.h"
#include "widgets/CDlgProgress.h"
#include "frame/InfoCommandApi.h"
#include "disk/offline/CLocalCommProvider.h"
#include "comm/OfflineRequestTarget.h"
#include "frame/FrameHelpCommands.h"
#include "frame/InfoMenuCommands.h"
#include "frame/InfoTreeItems.h"
#include "frame/MenuCommands.h"
#include "frame/PageCommands.h"
#include "frame/ReportCommands.h"
#include "platform/afx/FrameworkMessages.h"
#include "platform/afx/MessageMap.h"
#include "platform/win/HeadlessDesktop.h"
#include "foundation/CPublicData.h"
#include "foundation/DataTipHost.h"
#include "outside/compman/CompManEntries.h"
#include "platform/core/LibraryRegistry.h"
#include "platform/win/WindowPosApi.h"
#include "shell/CCompManLib.h"
#include "widgets/CDlgProgress.h"
#include "widgets/CListCtrlEx.h"
#include "widgets/HistoryWindowApi.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "formula/ViewParamBlock.h"
#include "tests/shell/TickerFixture.h"

#include "comm/SiteConfig.h"
#include "platform/sys/Clock.h"
#include "tests/support/OneShareMarket.h"
#include "formula/DragDataRecord.h"
#include "comm/MarketAttributes.h"
#include "frame/CFrameMainLink.h"
#include "frame/CKxChildFrame.h"
#include "frame/ChildFrameApi.h"
#include "frame/FrameColors.h"
#include "frame/KeyboardSpiritApi.h"
#include "frame/MarketOpenApi.h"
#include "frame/NavigatorBarApi.h"
#include "frame/PageLookupApi.h"
#include "frame/ProgramReleaseApi.h"
#include "frame/ShortcutPageSpec.h"
#include "frame/StockAnswerApi.h"
#include "frame/SystemCommandIds.h"
#include "messages/RegisteredMessages.h"
#include "platform/base/CRect.h"
#include "platform/win/WinStyles.h"
#include "shell/PageEntry.h"
#include "platform/net/DownloadApi.h"
#include "shell/ShellServices.h"
#include "platform/win/MessageApi.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/InputApi.h"
#include "comm/CSiteSettingsBase.h"
#include "comm/ServerKinds.h"
#include "platform/net/TcpListener.h"
#include "platform/sys/FileSystem.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/frame/PageFrameFixture.h"

// A page view that takes a drag record when told to, noting each offer.
class CDragTakingView : public CViewCutPage {
    DECLARE_DYNCREATE(CDragTakingView)
public:
    static std::vector<HWND>& Offers() {
        static std::vector<HWND> offers;
        return offers;
    }
    LRESULT answer = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == g_msgCompileDragData && wParam == FrameDragData::kOfferDragDataCode) {
            Offers().push_back(m_hWnd);
            return answer;
        }
        return CViewCutPage::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CDragTakingView, CViewCutPage)

namespace frametest {
namespace {

class FrameOperationsTest : public PageFrameTest {
protected:
    // The system commands posted to the frame and not yet run.
    static std::vector<WPARAM> TakePostedCommands(CWnd* frame) {
        std::vector<WPARAM> commands;
        MSG msg{};
        while (PeekMessage(&msg, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) commands.push_back(msg.wParam);
        return commands;
    }
};

TEST_F(FrameOperationsTest, TheCommunicationStartsOnceAndWithoutAutomaticConnectionLogsInAgain) {
    struct Case {
        bool connectAutomatically;
        std::vector<WPARAM> posted;
    };
    const Case cases[] = {
        {false, {syscmd::kReconnectLater}},
        {true, {}},
    };
    for (const Case& c : cases) {
        commtest::InstallSiteConfig(commtest::MakeSiteConfig({"主站"}, c.connectAutomatically));
        CChildFrame* frame = Open(RUNTIME_CLASS(CViewCutPage));
        ASSERT_NE(frame, nullptr);
        CKxChildFrame::RearmCommunicationStart();
        frame->StartCommunicationOnce();
        frame->StartCommunicationOnce();
        EXPECT_EQ(TakePostedCommands(frame), c.posted) << c.connectAutomatically;
        frame->DestroyWindow();
    }
}

// A site left pointed at a quote server on this machine that has gone
// starts offline, as without automatic connection, and names that server
// no more, which a message and the run log tell; a server that is there
// is connected to.
TEST_F(FrameOperationsTest, AGoneLocalServerIsForgottenAndTheStartRunsOffline) {
    std::vector<CString> boxes;
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::MessageBox) boxes.push_back(request.text);
        return IDOK;
    });
    plat::TcpListener there;
    ASSERT_TRUE(there.IsOpen());
    WORD gonePort = 0;
    {
        const plat::TcpListener closed;
        gonePort = closed.Port();
    }
    struct Case {
        WORD port;
        bool gone;
    };
    for (const Case& c : {Case{gonePort, true}, Case{there.Port(), false}}) {
        SCOPED_TRACE(c.gone);
        commtest::WriteServers({commtest::MakeServer("行情本机", "127.0.0.1", c.port)});
        commtest::InstallSiteConfig(commtest::MakeSiteConfig({"行情本机"}, true));
        CChildFrame* frame = Open(RUNTIME_CLASS(CViewCutPage));
        ASSERT_NE(frame, nullptr);
        CKxChildFrame::RearmCommunicationStart();
        frame->StartCommunicationOnce();
        EXPECT_EQ(TakePostedCommands(frame), c.gone ? std::vector<WPARAM>{syscmd::kReconnectLater} : std::vector<WPARAM>{});
        SiteConfig site;
        ASSERT_NE(GetSiteSettings().OpenSiteConfig(site), 0);
        EXPECT_EQ(site.connectAutomatically, c.gone ? 0 : 1);
        EXPECT_EQ(GetChannelServerName(site, kServerKindQuotes), c.gone ? "" : "行情本机");
        const std::string log = plat::ReadFileContents((GetAppPath(kPathSetting) + "runlog.dat").str()).value_or("");
        const std::string told = "行情本机(127.0.0.1:" + std::to_string(c.port) + ")已关闭";
        EXPECT_EQ(log.find(told) != std::string::npos, c.gone);
        EXPECT_EQ(boxes.size(), c.gone ? 1u : 0u);
        if (!boxes.empty()) {
            EXPECT_NE(boxes.front().Find(told.c_str()), -1) << boxes.front();
        }
        boxes.clear();
        frame->DestroyWindow();
    }
    hook_.reset();
}

TEST_F(FrameOperationsTest, TheFrameKeepsItsCaptionAndAnswersItsPageEntrysLayoutFlags) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CViewCutPage));
    ASSERT_NE(frame, nullptr);
    CString before;
    frame->GetWindowText(before);
    frame->SetWindowText("另一个标题");
    CString after;
    frame->GetWindowText(after);
    EXPECT_EQ(after, before);

    EXPECT_TRUE(CKxChildFrame::IsPageResizable(nullptr));
    EXPECT_EQ(CKxChildFrame::IsPageAutoScale(nullptr), 1);
    PageEntry entry = frame->GetPageEntry();
    entry.noSplitResizing = 1;
    entry.autoZoom = 0;
    frame->SetPageEntry(entry);
    EXPECT_FALSE(CKxChildFrame::IsPageResizable(frame));
    EXPECT_EQ(CKxChildFrame::IsPageAutoScale(frame), 0);
    // Without a menu the page shows none.
    EXPECT_EQ(frame->ShowPageContextMenu(), 0);
}

TEST_F(FrameOperationsTest, ADragRecordIsOfferedToTheOtherViewsOfThePageBeforeTheActiveOne) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CDragTakingView));
    ASSERT_NE(frame, nullptr);
    auto* active = dynamic_cast<CDragTakingView*>(frame->GetActiveView());
    ASSERT_NE(active, nullptr);
    frame->AddPageView(active);
    std::vector<CDragTakingView*> others;
    for (UINT id : {201u, 202u}) {
        auto* view = static_cast<CDragTakingView*>(RUNTIME_CLASS(CDragTakingView)->CreateObject());
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 50, 50), frame, id, nullptr));
        frame->AddPageView(view);
        others.push_back(view);
    }
    struct Case {
        LRESULT first, second, own;
        int result;
        std::vector<HWND> offers;
    };
    const Case cases[] = {
        {0, 1, 1, 1, {others[0]->m_hWnd, others[1]->m_hWnd}},
        {1, 1, 1, 1, {others[0]->m_hWnd}},
        {0, 0, 1, 1, {others[0]->m_hWnd, others[1]->m_hWnd, active->m_hWnd}},
        {0, 0, 0, 0, {others[0]->m_hWnd, others[1]->m_hWnd, active->m_hWnd}},
    };
    for (const Case& c : cases) {
        others[0]->answer = c.first;
        others[1]->answer = c.second;
        active->answer = c.own;
        CDragTakingView::Offers().clear();
        EXPECT_EQ(frame->DragData().RunCommand(FrameDragData::kOfferDragDataCode, 0), c.result);
        EXPECT_EQ(CDragTakingView::Offers(), c.offers);
    }
    CDragTakingView::Offers().clear();
    EXPECT_EQ(frame->DragData().RunCommand(0x1003, 0), 0);
    EXPECT_TRUE(CDragTakingView::Offers().empty());
}

// What the formula manager library was handed last.
struct HandedColours {
    static inline LONG_PTR value = 0;
    static inline std::vector<COLORREF> colours;
};

void TakeColours(LONG_PTR value, const COLORREF* colours) {
    HandedColours::value = value;
    HandedColours::colours.assign(colours, colours + 16);
}

const plat::LibraryRegistry::EntryRegistrar kTakeColours("FrameColourCompMan.dll", kSetControlColorEntry, &TakeColours);

// The chart background and fixed text are the first pair: the lists'
// background and the formula manager's windows' colours.
TEST(FrameColorsTest, TheFirstPairReachesTheListsAndTheFormulaManager) {
    [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems();
    CCompManLib lib("FrameColourCompMan.dll");
    CCompManLib* previous = SetCompManLib(&lib);
    ColorItem* background = GetPublicData()->GetColorItem(4);
    const COLORREF kept = background->colour;
    background->colour = RGB(1, 2, 3);
    LoadFrameColors(7);
    EXPECT_EQ(CListCtrlEx::GetFrameBackground(), RGB(1, 2, 3));
    EXPECT_EQ(HandedColours::value, 7);
    ASSERT_EQ(HandedColours::colours.size(), 16u);
    EXPECT_EQ(HandedColours::colours[0], RGB(1, 2, 3));
    EXPECT_EQ(HandedColours::colours[1], GetPublicData()->GetColorItem(5)->GetColor());
    EXPECT_EQ(HandedColours::colours, std::vector<COLORREF>(GetFrameColors().begin(), GetFrameColors().end()));
    background->colour = kept;
    LoadFrameColors(0);
    SetCompManLib(previous);
}

TEST(ShortcutPageSpecTest, NumericCodesNameTheirPages) {
    struct Case {
        int code;
        int known;
        DWORD kind;
        DWORD parameter;
        WORD marketType;
    };
    const Case cases[] = {
        {71, 1, 80, 28514, 28513},
        {76, 1, 80, 28519, 28513},
        {1, 1, 130, 0x8100, 0x1101},
        {9, 1, 130, 0x8100, 0x1206},
        {31, 1, 272, 0x140, 0x120E},
        {60, 1, 272, 0x140, 0x1141},
        {61, 1, 272, 0x140, 0x1101},
        {69, 1, 272, 0x140, 0x1206},
        {80, 1, 272, 0x14A, 0x1141},
        {87, 1, 272, 0x14A, 0x1208},
        {8005, 1, 272, 0x0500014A, 0x1141},
        {8105, 1, 272, 0x0500014A, 0x1101},
        {8699, 1, 272, 0x6300014A, 0x1203},
        {8900, 1, 272, 0x14A, 0x1206},
        {0, 0, 0, 0, 0},
        {8, 0, 0, 0, 0},
        {70, 0, 0, 0, 0},
        {77, 0, 0, 0, 0},
        {88, 0, 0, 0, 0},
        {8705, 0, 0, 0, 0},
        {8805, 0, 0, 0, 0},
        {9000, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ShortcutPageSpec spec;
        EXPECT_EQ(GetShortcutPageSpec(&spec, c.code), c.known) << c.code;
        EXPECT_EQ(spec.kind, c.kind) << c.code;
        EXPECT_EQ(spec.parameter, c.parameter) << c.code;
        EXPECT_EQ(spec.marketType, c.marketType) << c.code;
    }
    EXPECT_EQ(GetShortcutPageSpec(nullptr, 61), 0);
}

TEST(PageLookupTest, CommandsRecordsAndQuickCodesNameTheirPages) {
    for (const auto& [command, kind] : std::vector<std::pair<UINT, int>>{
             {29864, 137}, {29868, 137}, {29869, -1}, {29870, 134}, {29871, -1}, {29872, 144}, {29896, 144},
             {29897, 135}, {29913, 136}, {29916, 136}, {29917, -1}}) {
        EXPECT_EQ(MapSystemCommandToPageKind(command), kind) << command;
    }

    ViewParamBlock record;
    EXPECT_EQ(PageTypeOfPageInfo(nullptr), -1);
    for (const auto& [type, text, pageType] : std::vector<std::tuple<std::uint32_t, const char*, int>>{
             {130, "", 26201}, {272, "J1", 29856}, {272, "A", 26201}, {131, "", -1}}) {
        record.pageWord = type;
        record.SetText(text);
        EXPECT_EQ(PageTypeOfPageInfo(&record), pageType) << type << text;
    }

    struct QuickCase {
        const char* text;
        int kind;
        int pageType;
    };
    for (const QuickCase& c : {QuickCase{"600", 4101, 26201}, QuickCase{"0", 0, 30121}, QuickCase{"1", 0, 26201},
                               QuickCase{"8", 0, -1}, QuickCase{"01", 0, 26023}, QuickCase{"02", 0, 26023},
                               QuickCase{"05", 0, -5}, QuickCase{"06", 0, 26236}, QuickCase{"09", 0, 29797},
                               QuickCase{"10", 0, 28491}, QuickCase{"61", 0, 26201}, QuickCase{"72", 0, 28691},
                               QuickCase{"31", 0, -1}, QuickCase{"70", 0, -1}, QuickCase{"85", 0, 29856},
                               QuickCase{"8105", 0, 29856}, QuickCase{"8705", 0, -1}, QuickCase{"123", 0, -1},
                               QuickCase{"", 0, -1}}) {
        EXPECT_EQ(PageTypeOfQuickCode(c.text, c.kind), c.pageType) << c.text;
    }
}

// Answers of stock records: a header whose count is at offset 16, then
// 32-byte entries of a code and values from the offset given.
std::string StockEntries(std::size_t first, WORD count, const std::vector<std::pair<StockCode, std::vector<std::int32_t>>>& entries) {
    PacketWriter bytes;
    bytes.Put(offsetof(RequestHeader, count), count);
    bytes.PadTo(first);
    for (const auto& [code, values] : entries) {
        const std::size_t entry = bytes.Size();
        bytes.Put(code);
        bytes.Records(std::span<const std::int32_t>(values));
        bytes.PadTo(entry + sizeof(StockUpdateRecord));
    }
    return bytes.Take();
}

TEST(StockAnswerTest, RecordsTakeNewValuesOnlyWhenBothDifferAndNoEntryLiesPastTheAnswer) {
    shelltest::AddTickerMarket(0x1200, 1000, {{0x1201, "000001", "甲", 100}, {0x1201, "000002", "乙", 200}});
    const StockCode first = shelltest::TickerCode(0x1201, "000001");
    const StockCode second = shelltest::TickerCode(0x1201, "000002");
    CStockInfo* one = FindStockByCode(&first, FALSE);
    CStockInfo* two = FindStockByCode(&second, FALSE);
    ASSERT_TRUE(one && two);
    one->extraValue = 7;
    two->extraValue = 8;
    // The second entry matches its record's first value: left alone. The
    // count claims a third entry the answer does not hold.
    const std::string answer = StockEntries(36, 3, {{first, {101, 70}}, {second, {200, 80}}});
    EXPECT_EQ(UpdateStockFromAnswer(nullptr, reinterpret_cast<const BYTE*>(answer.data()), answer.size()), 1);
    EXPECT_EQ(one->referencePrice, 101);
    EXPECT_EQ(one->extraValue, 70);
    EXPECT_EQ(two->referencePrice, 200);
    EXPECT_EQ(two->extraValue, 8);
    EXPECT_EQ(UpdateStockFromAnswer(nullptr, nullptr, 0), 0);
    // Shorter than its count's place: nothing is read.
    EXPECT_EQ(UpdateStockFromAnswer(nullptr, reinterpret_cast<const BYTE*>(answer.data()), 17), 1);

    // Codes are compared as text, case aside.
    StockCode index = shelltest::TickerCode(0x1100, "1A0001");
    const std::string quotes = StockEntries(20, 9, {{first, {1, 2, 3, 0x00050004, 0x00070006, 0x00090008}}, {index, {4}}});
    QuoteEntryValues values;
    index.SetCode("1a0001");
    EXPECT_EQ(FindQuoteEntry(index, &values, reinterpret_cast<const BYTE*>(quotes.data()), quotes.size()), 1);
    EXPECT_EQ(values.values[0], 4);
    EXPECT_EQ(FindQuoteEntry(first, &values, reinterpret_cast<const BYTE*>(quotes.data()), quotes.size()), 1);
    EXPECT_EQ((std::vector<std::int32_t>(std::begin(values.values), std::end(values.values))), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ((std::vector<std::uint16_t>(std::begin(values.words), std::end(values.words))),
              (std::vector<std::uint16_t>{4, 5, 6, 7, 8, 9}));
    // The second entry lies past the answer's end.
    EXPECT_EQ(FindQuoteEntry(index, &values, reinterpret_cast<const BYTE*>(quotes.data()), quotes.size() - 1), 0);
    DestroyAllMarketTables();
}

}  // namespace
}  // namespace frametest

namespace frametest {
namespace {

// The keys that start the keyboard spirit from a page window: not the
// function, arrow, paging, control and Windows keys, nor with a modifier
// held; a numeric-pad digit starts it as the digit.
TEST_F(FrameOperationsTest, TypedKeysOpenTheKeyboardSpiritUnlessTheyAreControlKeys) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CViewCutPage));
    ASSERT_NE(frame, nullptr);
    CWnd* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    struct Case {
        UINT message;
        WPARAM key;
        int held;
        bool opens;
    };
    const Case cases[] = {
        {WM_KEYDOWN, 0x65, 0, true},          {WM_CHAR, '6', 0, true},           {WM_KEYDOWN, 'A', 0, true},
        {WM_KEYDOWN, VK_F1, 0, false},        {WM_KEYDOWN, 0x87, 0, false},      {WM_KEYDOWN, VK_LEFT, 0, false},
        {WM_KEYDOWN, VK_PRIOR, 0, false},     {WM_KEYDOWN, VK_TAB, 0, false},    {WM_KEYDOWN, VK_RETURN, 0, false},
        {WM_KEYDOWN, VK_ESCAPE, 0, false},    {WM_KEYDOWN, 0x5B, 0, false},      {WM_KEYDOWN, 0x5C, 0, false},
        {WM_CHAR, '+', 0, false},             {WM_KEYDOWN, '6', VK_CONTROL, false}, {WM_KEYDOWN, '6', VK_SHIFT, false},
        {WM_KEYUP, '6', 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.message << " " << c.key);
        if (c.held != 0) {
            backend_->KeyDown(c.held);
            Pump();
        }
        MSG msg{};
        msg.message = c.message;
        msg.wParam = c.key;
        const HWND spirit = TriggerKeyboardSpirit(view, &msg);
        if (c.held != 0) {
            backend_->KeyUp(c.held);
            Pump();
        }
        EXPECT_EQ(IsWindow(spirit) != FALSE, c.opens);
        if (c.opens) {
            // The spirit took the key as its first character.
            CWnd* edit = CWnd::FromHandle(GetFocus());
            ASSERT_NE(edit, nullptr);
            CString text;
            edit->GetWindowText(text);
            EXPECT_EQ(text, c.key == 0x65 ? CString("5") : CString(static_cast<char>(c.key)));
            ShowWindow(spirit, SW_HIDE);
        }
    }
    // A character typed on the frame: "6" opens the spirit, "+" and "."
    // do not.
    for (const auto& [typed, opens] : {std::pair{'6', true}, std::pair{'+', false}, std::pair{'.', false}}) {
        frame->SetFocus();
        frame->SendMessage(WM_CHAR, static_cast<WPARAM>(typed), 0);
        CWnd* focus = CWnd::FromHandle(GetFocus());
        CString text;
        if (focus != nullptr && focus != frame) focus->GetWindowText(text);
        EXPECT_EQ(text == CString(typed), opens) << typed;
    }
}

// Periods picked in the keyboard spirit: a number a period has no command
// for is kept as a multi-period of its unit; a number below 1 is none.
TEST_F(FrameOperationsTest, APickedPeriodIsKeptAsAMultiPeriodOfItsUnit) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CViewCutPage));
    ASSERT_NE(frame, nullptr);
    struct Case {
        const char* period;
        int kind;
        const char* key;
        int length;
    };
    const Case cases[] = {{",D3", 0, "多日线天数", 3}, {",S15", 2, "多秒钟", 15}, {",M7", 1, "多分钟", 7}};
    CWinApp* app = AfxGetApp();
    for (const Case& c : cases) {
        DragDataRecord record;
        record.SetName(c.period);
        frame->SendMessage(g_msgCompileDragData, 0x1012, reinterpret_cast<LPARAM>(&record));
        EXPECT_EQ(static_cast<int>(app->GetProfileInt("多日线天数", "多周期类型", -1)), c.kind) << c.period;
        EXPECT_EQ(static_cast<int>(app->GetProfileInt("多日线天数", c.key, -1)), c.length) << c.period;
    }
    for (const char* none : {",D0", ",Mx", "D7"}) {
        DragDataRecord record;
        record.SetName(none);
        app->WriteProfileInt("多日线天数", "多周期类型", -1);
        frame->SendMessage(g_msgCompileDragData, 0x1012, reinterpret_cast<LPARAM>(&record));
        EXPECT_EQ(static_cast<int>(app->GetProfileInt("多日线天数", "多周期类型", -1)), -1) << none;
    }
}

// The tips the data tip was asked to show, as "caption|text".
std::vector<CString>& ShownTips() {
    static std::vector<CString> tips;
    return tips;
}

TEST_F(FrameOperationsTest, ATipRecordShowsItsTextsInTheDataTipUnlessItsTextIsEmpty) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CViewCutPage));
    ASSERT_NE(frame, nullptr);
    static const DataTipHost host{
        [](POINT, const CString& title, const CString& text, int, HWND, bool hide) {
            if (!hide) ShownTips().push_back(title + "|" + text);
        },
        nullptr};
    GetFoundationServices().dataTipHost = &host;
    ShownTips().clear();
    const FrameDragData::TipTexts cases[] = {{"提示", "已复制"}, {nullptr, "无标题"}, {"提示", ""}, {"提示", nullptr}};
    for (const FrameDragData::TipTexts& tip : cases) {
        EXPECT_EQ(frame->SendMessage(g_msgCompileDragData, FrameDragData::kViewTipCode, reinterpret_cast<LPARAM>(&tip)),
                  0);
    }
    frame->SendMessage(g_msgCompileDragData, FrameDragData::kViewTipCode, 0);
    GetFoundationServices().dataTipHost = nullptr;
    EXPECT_EQ(ShownTips(), (std::vector<CString>{"提示|已复制", "|无标题"}));
}

// "ZEL WINDOW DATA EXCHANGE": codes outside 0x1xxxx answer 1 and do
// nothing, 0x10001 opens the keyboard spirit for the window.
TEST_F(FrameOperationsTest, TheWindowDataExchangeOpensTheSpiritAndAnswersOtherCodes) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CViewCutPage));
    ASSERT_NE(frame, nullptr);
    struct Exchange {
        std::uint32_t code;
        LPARAM first;
        LPARAM second;
    };
    EXPECT_EQ(frame->SendMessage(g_msgWindowDataExchange, 0, 0), 0);
    Exchange other{0x20001, 0, 0};
    EXPECT_EQ(frame->SendMessage(g_msgWindowDataExchange, 0, reinterpret_cast<LPARAM>(&other)), 1);
    MSG typed{};
    typed.message = WM_CHAR;
    typed.wParam = '6';
    Exchange open{0x10001, static_cast<LPARAM>(frame->m_hWnd.value), reinterpret_cast<LPARAM>(&typed)};
    const LRESULT spirit = frame->SendMessage(g_msgWindowDataExchange, 0, reinterpret_cast<LPARAM>(&open));
    EXPECT_TRUE(IsWindow(HWND(static_cast<DWORD>(spirit))));
}

}  // namespace
}  // namespace frametest

namespace frametest {
namespace {

// The codes 71 to 76 picked in the keyboard spirit run the named
// information items ("无此信息!" when "InfoTree.ini" has none); command
// 26106 writes the program files' version list again and says so.
TEST_F(FrameOperationsTest, NamedInformationCodesRunTheirItemsAndTheVersionListIsWritten) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CViewCutPage));
    ASSERT_NE(frame, nullptr);
    DragDataRecord record;
    record.SetName("72");
    boxes_.clear();
    EXPECT_EQ(frame->DragData().RunCommand(0x1000, reinterpret_cast<LPARAM>(&record)), 1);
    EXPECT_EQ(boxes_, std::vector<CString>{"无此信息!"});
    boxes_.clear();
    frame->SendMessage(WM_COMMAND, 26106, 0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].Left(12), CString("文件产生成功"));
}

// 服务中心 opens the forum address of "InfoTree.ini", else the maker's
// site; 网上帮助 is titled by the name "JolenStar.ini" gives it, a
// double-byte name set in by two spaces.
TEST_F(FrameOperationsTest, TheServiceCentreOpensItsAddressAndTheOnlineHelpTakesItsName) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CViewCutPage));
    ASSERT_NE(frame, nullptr);
    auto desktop = std::make_shared<plat::HeadlessDesktop>();
    plat::Desktop::Install(desktop);
    frame->SendMessage(WM_COMMAND, 30450, 0);
    IniWriteString("论坛", "枫渚论坛", "http://bbs.example/", GetAppPath(kPathSetting) + "InfoTree.ini");
    frame->SendMessage(WM_COMMAND, 30450, 0);
    EXPECT_EQ(desktop->Calls(), (std::vector<std::string>{"OpenUri http://www.jolenstar.com/service/",
                                                          "OpenUri http://bbs.example/"}));
    plat::Desktop::Install(nullptr);
    IniWriteString("论坛", "枫渚论坛", nullptr, GetAppPath(kPathSetting) + "InfoTree.ini");

    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 30449, "网上帮助");
    const auto title = [&] {
        CCmdUI item;
        item.m_pMenu = &menu;
        item.m_nID = 30449;
        item.m_nIndexMax = 1;
        item.DoUpdate(frame, FALSE);
        CString text;
        menu.GetMenuString(0, text, MF_BYPOSITION);
        return text;
    };
    EXPECT_EQ(title(), CString("网上帮助"));
    const CString settings = GetAppPath(kPathSetting) + "JolenStar.ini";
    IniWriteString("system", "网上帮助", "在线帮助", settings);
    EXPECT_EQ(title(), CString("  在线帮助"));
    IniWriteString("system", "网上帮助", "Help", settings);
    EXPECT_EQ(title(), CString("   Help"));
    IniWriteString("system", "网上帮助", nullptr, settings);
}

// Each command group the frame holds answers its range through the frame,
// behind a page view that takes none of them.
TEST_F(FrameOperationsTest, TheFramesCommandGroupsAnswerTheirCommandsThroughTheFrame) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CViewCutPage));
    ASSERT_NE(frame, nullptr);
    const auto groupOf = [&](UINT id) -> const CCmdTarget* {
        AFX_CMDHANDLERINFO handler{};
        return frame->OnCmdMsg(id, CN_COMMAND, nullptr, &handler) ? handler.pTarget : nullptr;
    };
    for (UINT id : {ReportCommands::kFirstCommand, ReportCommands::kLastCommand}) {
        EXPECT_NE(dynamic_cast<const ReportCommands*>(groupOf(id)), nullptr) << id;
    }
    EXPECT_NE(dynamic_cast<const PageCommands*>(groupOf(PageCommands::kSave)), nullptr);
    for (UINT id : {MenuCommands::kFirstCommand, MenuCommands::kFirstRankingCommand, MenuCommands::kLastListCommand}) {
        EXPECT_NE(dynamic_cast<const MenuCommands*>(groupOf(id)), nullptr) << id;
    }
    for (UINT id : {InfoMenuCommands::kFirstCommand, InfoMenuCommands::kLastPopupCommand}) {
        EXPECT_NE(dynamic_cast<const InfoMenuCommands*>(groupOf(id)), nullptr) << id;
    }
    EXPECT_NE(dynamic_cast<const InfoTreeItems*>(groupOf(InfoTreeItems::kLastServiceCommand)), nullptr);
    for (UINT id : {30448u, 30449u, 30450u, 57669u, 26106u}) {
        EXPECT_NE(dynamic_cast<const FrameHelpCommands*>(groupOf(id)), nullptr) << id;
    }
    frame->DestroyWindow();
}

TEST_F(FrameOperationsTest, TheServiceMenuAsksForALoginAndTheMainLinkStepsThroughTheSubMarket) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CViewCutPage));
    ASSERT_NE(frame, nullptr);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 41123, "资讯一");
    menu.AppendMenu(MF_STRING, 41124, "资讯二");
    CCmdUI item;
    item.m_pMenu = &menu;
    item.m_nID = 41123;
    item.m_nIndexMax = 2;
    item.DoUpdate(frame, FALSE);
    ASSERT_EQ(menu.GetMenuItemCount(), 1);
    EXPECT_EQ(menu.GetMenuItemID(0), 41122u);
    CString text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "请登陆!用户功能限制");
    EXPECT_EQ(frame->SendMessage(g_msgInitData, 1, 2), 0);

    // An empty code is skipped both ways; the ends wrap round.
    DestroyAllMarketTables();
    shelltest::AddTickerMarket(0x1200, 1000, {{0x1201, "000001", "甲", 100}, {0x1201, "", "", 0},
                                              {0x1201, "000003", "丙", 300}, {0x1201, "000004", "丁", 400}});
    SubMarketRecord& sub = FindMarketTable(0x1200)->marketImage.subMarkets[1];
    sub.name[0] = 'A';
    sub.firstIndex = 0;
    sub.stockCount = 4;
    const CFrameMainLink& link = static_cast<const CFrameMainLink&>(frame->MainLink());
    struct Case {
        const char* from;
        const char* next;
        const char* previous;
    };
    for (const Case& c : {Case{"000001", "000003", "000004"}, Case{"000003", "000004", "000001"},
                          Case{"000004", "000001", "000003"}}) {
        SCOPED_TRACE(c.from);
        const StockCode code = shelltest::TickerCode(0x1201, c.from);
        ASSERT_NE(link.NextStock(&code), nullptr);
        EXPECT_EQ(link.NextStock(&code)->code.GetCode(), c.next);
        EXPECT_EQ(link.PreviousStock(&code)->code.GetCode(), c.previous);
    }
    EXPECT_EQ(link.NextStock(nullptr), nullptr);
    EXPECT_EQ(link.GetLinkText(), "") << "nothing fills the link text";
    DestroyAllMarketTables();
    frame->DestroyWindow();
}

int g_tickerReleases = 0;
int g_formulaWindowCloses = 0;

void CloseFormulaWindows(LONG_PTR) { ++g_formulaWindowCloses; }

const plat::LibraryRegistry::EntryRegistrar kCloseFormulaWindows("ReleasedCompMan.dll", kZelCloseCompileEntry,
                                                                 &CloseFormulaWindows);

bool IsLibraryLoaded(const char* name) { return plat::LibraryRegistry::Instance().Loaded(name) != HMODULE(); }

// Closing after ending the process failed: every shared object the
// program made is gone with its holder cleared, and a second clean-up
// finds nothing left to release.
TEST_F(FrameOperationsTest, TheProgramsSharedObjectsAreReleasedOnceAndTheirHoldersCleared) {
    shelltest::AddTickerMarket(0x1200, 1000, {{0x1201, "000001", "甲", 100}});
    ASSERT_NE(GetNavigatorBar(true), nullptr);
    const ShellServices saved = GetShellServices();
    g_tickerReleases = 0;
    GetShellServices().destroyNewsTickers = [] { ++g_tickerReleases; };
    CWnd ticker;
    ProgramNewsTicker() = &ticker;
    CCompManLib formulaLib("ReleasedCompMan.dll");
    CCompManLib* const programFormulaLib = SetCompManLib(&formulaLib);
    ASSERT_TRUE(formulaLib.Load());
    g_formulaWindowCloses = 0;
    GetInfoDownloadLib();
    ASSERT_TRUE(IsLibraryLoaded(plat::kDownloadModule));
    RearmProgramInit();
    InitProgramOnce();
    ASSERT_NE(ProgramOfflineTarget(), nullptr);
    ASSERT_NE(ProgramStatusWindow(), nullptr);
    const HWND status = ProgramStatusWindow()->m_hWnd;
    CWnd* const singleton = ShowNamedSingleton("QorDlgSrvCondition", nullptr);
    ASSERT_NE(singleton, nullptr);
    const HWND dialog = singleton->m_hWnd;
    ASSERT_NE(TransferProgress::Open(), nullptr);
    const HWND progress = TransferProgress::Window()->m_hWnd;
    CFrameWnd* const historyWindow = MakeFrame(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(historyWindow, nullptr);
    SetHistoryWindow(historyWindow);
    const HWND history = historyWindow->m_hWnd;

    struct Holder {
        const char* name;
        std::function<bool()> released;
    };
    const Holder holders[] = {
        {"market tables", [] { return FindMarketTable(0x1200) == nullptr; }},
        {"status window", [&] { return ProgramStatusWindow() == nullptr && !::IsWindow(status); }},
        {"formula manager", [] { return g_formulaWindowCloses == 1 && !IsLibraryLoaded("ReleasedCompMan.dll"); }},
        {"download library", [] { return !IsLibraryLoaded(plat::kDownloadModule); }},
        {"navigator bar", [] { return GetNavigatorBar(false) == nullptr; }},
        {"history window", [&] { return GetHistoryWindow() == nullptr && !::IsWindow(history); }},
        {"one-of-a-kind dialog", [&] { return !::IsWindow(dialog) && !IsNamedSingletonShown("QorDlgSrvCondition"); }},
        {"offline provider",
         [] { return ProgramOfflineTarget() == nullptr && GetOfflineRequestTarget() == nullptr && g_OfflineProvider == nullptr; }},
        {"transfer progress", [&] { return TransferProgress::Window() == nullptr && !::IsWindow(progress); }},
        {"news ticker", [] { return ProgramNewsTicker() == nullptr; }},
    };
    ReleaseProgramObjects();
    for (const Holder& holder : holders) EXPECT_TRUE(holder.released()) << holder.name;
    EXPECT_EQ(g_tickerReleases, 1);
    ReleaseProgramObjects();
    for (const Holder& holder : holders) EXPECT_TRUE(holder.released()) << "again: " << holder.name;

    g_OfflineProvider = new CLocalCommProvider;
    RearmProgramInit();
    SetCompManLib(programFormulaLib);
    GetShellServices() = saved;
}

}  // namespace
}  // namespace frametest

// The day is before the open until the Shanghai market's first trading
// minute; without that market it never is.
TEST(MarketOpenTest, TheDayIsBeforeTheOpenUntilTheFirstTradingMinute) {
    const std::int64_t kept = plat::Clock::UnixTime();
    constexpr std::int64_t k0929 = 1709602170;  // 2024-03-05 09:29:30 in Shanghai
    plat::Clock::SetUnixTime(k0929);
    EXPECT_FALSE(IsBeforeMarketOpen());
    StockCode code;
    code.marketType = 0x1101;
    code.SetCode("600000");
    testsupport::RegisterOneShareMarket(code, 20240305);
    GetMarketTable(0x1100)->marketImage.subMarkets[0].tradingPeriods[0] = {570, 690};
    EXPECT_TRUE(IsBeforeMarketOpen());
    plat::Clock::SetUnixTime(k0929 + 30);
    EXPECT_FALSE(IsBeforeMarketOpen());
    DestroyAllMarketTables();
    plat::Clock::SetUnixTime(kept);
}

TEST(FrameServicesTest, DeferredSilverHasNoDecimalsAndPackedTimesReadAsMonthDayTime) {
    struct Case {
        const char* code;
        bool none;
    };
    for (const Case& c : {Case{"AGTD", true}, Case{"AGTD0612", true}, Case{"AGT+D", true}, Case{"AGT", false},
                          Case{"AGT+", false}}) {
        SCOPED_TRACE(c.code);
        CStockInfo stock;
        stock.code.marketType = 0x1101;
        stock.code.SetCode(c.code);
        ASSERT_GT(GetPriceDecimals(&stock.code), 0);
        EXPECT_EQ(GetStockPriceDecimals(&stock), c.none ? 0 : GetPriceDecimals(&stock.code));
    }
    EXPECT_EQ(FormatMonthDayTime(3011430), "03-01 14:30");
    EXPECT_EQ(FormatMonthDayTime(12312359), "12-31 23:59");
    EXPECT_EQ(FormatMonthDayTime(1010005), "01-01 00:05");
}
