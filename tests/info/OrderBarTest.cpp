/*
 * Tests the order bar as the go-between for server, frame and hosted business window. Answers and
 * drops go to the business window as records, and operations from that window become stock lists,
 * requests, page commands or the code finder. The window comes from a library registered under a
 * test name, and a handler copies each record it gets into got_. Requests end up in offline_,
 * where SentRequests picks out the bar's own by their key. Tests of quote answers must first send
 * a stock list, since the answers are matched against its request index.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/core/RequestDispatchApi.h"
#include "chart/core/StockRequestPacket.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "formula/CZelMainLink.h"
#include "formula/DragDataRecord.h"
#include "frame/CKxChildFrame.h"
#include "frame/FrameServices.h"
#include "frame/KeyboardSpiritApi.h"
#include "grid/CKxGridTable.h"
#include "info/CDlgToolBarInfoXiaDan.h"
#include "info/CExtControlBarZel.h"
#include "info/InfoDockingBarApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/ControlBarStyles.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/core/LibraryRegistry.h"
#include "platform/sys/Clock.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "shell/CBizContnrLib.h"
#include "shell/CMainFrame.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/ShellServices.h"
#include "tests/comm/MarketFixture.h"
#include "tests/frame/RecordingOfflineTarget.h"
#include "tests/info/HtmlPageFixture.h"

namespace infotest {
namespace {

// Both entries below are registered under this name, and MakeBar loads the library by the same
// string.
constexpr char kOrderTestLibrary[] = "InfoTestBusiness.dll";

// The business window the test library makes: a recording child of the bar.
HWND OrderBusinessWindow(HWND parent) {
    return ::CreateWindowEx(0, testsupport::kTestClass, "business", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                            HMENU(), HINSTANCE(), nullptr);
}
LONG OrderBusinessLogin() { return 1; }

// Being objects at namespace scope, the registrars have run before a test asks for the library.
const plat::LibraryRegistry::EntryRegistrar kOrderBusinessWindow(kOrderTestLibrary, "DLLBizContnr", &OrderBusinessWindow);
const plat::LibraryRegistry::EntryRegistrar kOrderBusinessLogin(kOrderTestLibrary, "Login", &OrderBusinessLogin);

// One record the business window got: its kind, count and records.
struct OrderBusinessRecord {
    std::int32_t kind = 0;
    std::int32_t count = 0;
    std::string records;
    // The full length passed in wParam, with the 8-byte head included. One record of 144 bytes
    // therefore gives 152.
    WPARAM size = 0;
    // Comparing all the fields lets a test check a whole list of records in one step.
    friend bool operator==(const OrderBusinessRecord&, const OrderBusinessRecord&) = default;
};

// The length is given, so zero bytes in the data are kept and do not end the string.
std::string OrderBytes(const void* data, std::size_t n) { return std::string(static_cast<const char*>(data), n); }

// An answer: the header (type, index, key, count at 16 in 16 or 32 bits)
// and the records.
std::string OrderAnswer(WORD type, BYTE index, DWORD key, std::int32_t count, const std::string& records, bool wideCount) {
    RequestHeader header;
    header.type = type;
    header.requestIndex = index;
    header.key = key;
    PacketWriter packet(header);
    // The count stands in one of two places, depending on the packet's type: the tests use the
    // 16-bit field for quotes and the 32-bit one for the others. It need not agree with the
    // records, which lets the tests send counts that are too large or negative.
    if (wideCount) {
        packet.Put(kWideCountAt, count);
    } else {
        packet.Put(offsetof(RequestHeader, count), static_cast<std::int16_t>(count));
    }
    packet.Bytes(records);
    return packet.Take();
}

// n records of the size, record i filled with the byte 'a' + i.
std::string OrderRecords(int n, std::size_t size) {
    std::string records;
    // The fill byte differs from record to record, so a comparison shows which records came
    // through and in what order.
    for (int i = 0; i < n; ++i) records.append(size, static_cast<char>('a' + i));
    return records;
}

using BusinessHead = CDlgToolBarInfoXiaDan::BusinessRecordHead;
using BusinessStock = CDlgToolBarInfoXiaDan::BusinessStockOperation;

// A record of the business window: the operation and the count, then the
// codes.
std::string OrderOperation(std::int32_t operation, const std::vector<StockCode>& codes = {},
                           std::int32_t count = -1) {
    // A negative count means the number of codes. Zero or more is written as given, even if it
    // disagrees with the codes: 0x7FFFFFFF with one code makes a record that claims far more than
    // it holds.
    const BusinessHead head{operation, count >= 0 ? count : static_cast<std::int32_t>(codes.size())};
    std::string record = OrderBytes(&head, sizeof head);
    for (const StockCode& code : codes) record += OrderBytes(&code, sizeof code);
    return record;
}

// The code finder's or trend page's record, its first size bytes.
std::string OrderStockOperation(std::int32_t operation, WORD market, const char* code, POINT at, std::size_t size) {
    // The record is built whole and then cut to the size. The full size includes the point, while
    // the offset of x ends the record right after the stock.
    BusinessStock record{{operation, 0}, StockCode(), at.x, at.y};
    record.stock.marketType = market;
    record.stock.SetCode(code);
    return OrderBytes(&record, size);
}

WORD OrderTypeOf(const std::string& packet) {
    WORD type = 0;
    // The packet must hold at least the 2 bytes of the type.
    std::memcpy(&type, packet.data(), sizeof type);
    return type;
}

// The 52-byte record of a stock as the business window sees it.
std::string OrderStockRecord(const CStockInfo& stock) {
    // The parts are 4 zero bytes, 8 of code, 16 of name, 16 of initials and two values of 4 each,
    // 52 together.
    return std::string(4, '\0') + OrderBytes(&stock.code, 8) + OrderBytes(stock.name, 16) + OrderBytes(stock.initials, 16) +
           OrderBytes(&stock.referencePrice, 4) + OrderBytes(&stock.extraValue, 4);
}

// A docking bar that deletes itself with its window, whose window can be
// refused at WM_CREATE; it counts how often it is deleted.
class OrderRefusedBar : public CExtControlBarZel {
public:
    // The counter is held by reference and written in the destructor, so it must outlive the bar.
    OrderRefusedBar(int& deleted, bool refuse) : deleted_(deleted), refuse_(refuse) { m_bAutoDelete = TRUE; }
    ~OrderRefusedBar() override { ++deleted_; }
    bool Make(CFrameWnd* frame) {
        // After a false result the bar has already been deleted, so the caller must not use its
        // pointer again.
        return CreateDocked(frame, 4190, CDlgToolBarInfoXiaDan::kBarStyle, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_BOTTOM);
    }

protected:
    int OnCreateHook(LPCREATESTRUCT lpCreateStruct) override {
        // Returning -1 from WM_CREATE makes Windows destroy the half-made window and fail the
        // creation. This gives the case where a window existed for a moment.
        return refuse_ ? -1 : CExtControlBarZel::OnCreateHook(lpCreateStruct);
    }

private:
    int& deleted_;
    bool refuse_;
};

// The main data object of the test: its further requests are one quote
// request of its own stock under the index and key given, and the stock.
class OrderMainLink : public CZelMainLink {
public:
    int BuildReportRequests(std::vector<const CStockInfo*>& stocks, int requestIndex,
                            std::vector<std::string>* packets) const override {
        // packets may be null when just the stocks are wanted. When it is given, stock must be
        // set, because its code is read for the request.
        if (packets) packets->push_back(StockRequestPacket(kPacketQuotes, requestIndex, key, stock->code, 1));
        stocks.push_back(stock);
        // The result is the length of the whole list, with the stocks that the caller had put in
        // it.
        return static_cast<int>(stocks.size());
    }
    DWORD key = 0;
    const CStockInfo* stock = nullptr;
};

class OrderBarTest : public HtmlPageTest {
protected:
    void SetUp() override {
        HtmlPageTest::SetUp();
        GetShellServices().makeDockingBar = &MakeInfoDockingBar;
        // The tables are emptied first so that the stocks listed here are the whole market. The
        // tests rely on 999999 being unknown.
        DestroyAllMarketTables();
        commtest::MarketBuilder(0x1100).SubMarket("A股", 1, {{"600000", "浦发银行", 1025}, {"600001", "邯郸钢铁"}}).Register();
        commtest::MarketBuilder(0x4500).SubMarket("期货", 1, {{"IF2403", "沪深主连"}}).Register();
        // The keyboard spirit searches the markets of these tables, as the
        // program has it do once its tables change.
        LoadKeyboardOrder();
        mainFrame_ = new CMainFrame;
        ASSERT_TRUE(mainFrame_->LoadFrame(kMainFrameResource, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, nullptr));
        // The bar acts on page and grade operations while the application's main window is this
        // frame. TearDown puts the fixture's own main window back.
        app_->m_pMainWnd = mainFrame_;
    }

    void TearDown() override {
        // The order matters here. Waiting requests are dropped while their windows still stand.
        // The frame, and with it the bar and the business window, goes before the library that
        // made that window is freed. The shared window handle and the services are reset last, so
        // nothing stale reaches the next test.
        DiscardPendingRequests();
        app_->m_pMainWnd = main_;
        mainFrame_->DestroyWindow();
        GetBizContnrLib().Free();
        BizContainerWindow() = HWND();
        GetShellServices() = ShellServices();
        DestroyAllMarketTables();
        HtmlPageTest::TearDown();
    }

    // The order bar on the main frame, with the test library's business
    // window when asked; the business window's records are noted.
    CDlgToolBarInfoXiaDan* MakeBar(bool withLibrary) {
        // The library has to be loaded before the bar is made, because the bar takes its business
        // window from it while being created.
        if (withLibrary) GetBizContnrLib().Load(kOrderTestLibrary);
        auto* bar = dynamic_cast<CDlgToolBarInfoXiaDan*>(
            CreateFrameDockingBar(mainFrame_->GetBarTable(), mainFrame_, CDlgToolBarInfoXiaDan::kBarId));
        // Without the library there is no business window and nothing to listen to. The bar is
        // still returned, and got_ stays empty.
        if (bar && ::IsWindow(bar->BusinessWindow())) {
            Handle(bar->BusinessWindow(), g_msgVormtek, [this](HWND, UINT, WPARAM wParam, LPARAM lParam) {
                OrderBusinessRecord record;
                BusinessHead head;
                std::memcpy(&head, reinterpret_cast<const void*>(lParam), sizeof head);
                record.kind = head.kind;
                record.count = head.count;
                // The record's memory is borrowed for the length of the message, so its bytes are
                // copied. What follows the head is wParam minus 8 bytes long.
                record.records = OrderBytes(reinterpret_cast<const char*>(lParam) + sizeof head, wParam - sizeof head);
                record.size = wParam;
                got_.push_back(record);
                // A value returned here ends the message, so the window's own handling does not
                // run.
                return std::optional<LRESULT>(0);
            });
        }
        return bar;
    }

    static LRESULT SendOperation(CWnd* bar, const std::string& record) {
        // wParam is 0, so the bar is told no length and depends on the count in the head. A record
        // whose count is too large has to be sent with its size instead.
        return bar->SendMessage(g_msgVormtek, 0, reinterpret_cast<LPARAM>(record.data()));
    }

    // The bar's own request packets handed to the server since the last
    // call, without the dispatcher's subscriptions.
    std::vector<std::string> SentRequests(const CWnd* bar) {
        // Requests wait for the delay before they go out, so the clock must pass it before the
        // entries are read.
        plat::Clock::Advance(kRequestDelayMs);
        std::vector<std::string> requests;
        for (const std::string& entry : offline_.Entries()) {
            DWORD key = 0;
            // The key stands at byte 4 of a packet. The bar uses its window handle as key, which
            // separates its requests from the others.
            std::memcpy(&key, entry.data() + 4, sizeof key);
            if (key == bar->m_hWnd.value) requests.push_back(entry);
        }
        // This empties all the entries, also those not returned. A test that needs a subscription
        // packet must read it before calling this.
        offline_.handed.clear();
        return requests;
    }

    static CStockInfo& Stock(WORD type, const char* code) {
        const StockCode stockCode = commtest::MakeCode(type, code);
        // The code must be in the tables, since the result of the lookup is used without a test
        // for null.
        return *FindStockByCode(&stockCode, FALSE);
    }

    CMainFrame* mainFrame_ = nullptr;
    std::vector<OrderBusinessRecord> got_;
    frametest::RecordingOfflineTarget offline_;
};

TEST_F(OrderBarTest, WithoutTheLibraryTheBarDocksAtTheBottomEmptyAndStillAnswers) {
    CDlgToolBarInfoXiaDan* bar = MakeBar(false);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->BusinessWindow(), HWND());
    EXPECT_EQ(bar->GetWindow(GW_CHILD), nullptr) << "nothing hosted";
    EXPECT_EQ(bar->m_pDockSite, mainFrame_);
    EXPECT_NE(bar->GetBarStyle() & CBRS_ALIGN_BOTTOM, 0u);
    CRect barRect;
    CRect frameClient;
    bar->GetWindowRect(&barRect);
    mainFrame_->GetClientRect(&frameClient);
    mainFrame_->ClientToScreen(&frameClient);
    EXPECT_GT(barRect.top, frameClient.CenterPoint().y) << "docked in the lower half";
    EXPECT_EQ(CDlgToolBarInfoXiaDan::MainFrameBar(), bar);

    // There is no business window to take this push, and the bar has to get through it all the
    // same.
    SendCompleteAnswer(bar, OrderAnswer(kPacketCodeList, 0, 0, 2, OrderRecords(2, 144), true));
    const StockCode share = commtest::MakeCode(0x1101, "600000");
    // The operation is taken, and the list is kept for other users, even though no window can be
    // answered.
    EXPECT_EQ(SendOperation(bar, OrderOperation(CDlgToolBarInfoXiaDan::kFirstStockList, {share})), 1);
    EXPECT_EQ(bar->FirstList(), (StockRecordList{&Stock(0x1101, "600000")}));
    EXPECT_EQ(CDlgToolBarInfoXiaDan::ShownStocks(), bar->FirstList()) << "the bar shows";
    mainFrame_->ShowControlBar(bar, FALSE, FALSE);
    EXPECT_TRUE(CDlgToolBarInfoXiaDan::ShownStocks().empty()) << "a hidden bar lends no stocks";
}

TEST_F(OrderBarTest, PushesGoOverWhateverTheirKeyAnswersOnlyWithTheBarsKeyAndIndex) {
    CDlgToolBarInfoXiaDan* bar = MakeBar(true);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(::IsWindow(bar->BusinessWindow()));
    EXPECT_EQ(BizContainerWindow(), bar->BusinessWindow());
    const StockCode share = commtest::MakeCode(0x1101, "600000");
    // An index above 127 still matches its sequence byte.
    NextRequestIndex(0x90 - GetCurrentRequestIndex());
    ASSERT_EQ(SendOperation(bar, OrderOperation(CDlgToolBarInfoXiaDan::kSecondStockList, {share})), 1);
    // The counter was moved to 0x90 and the list's request took the next number. As a signed byte
    // 0x91 would be negative, so the match has to be made on unsigned values.
    ASSERT_EQ(bar->RequestIndex(), 0x91);
    // The stock list was itself answered with a record, which would spoil the first case.
    got_.clear();
    const DWORD key = bar->m_hWnd.value;
    const auto index = static_cast<BYTE>(bar->RequestIndex());
    struct Case {
        std::string answer;
        // An empty list means that the answer must not be passed on.
        std::vector<OrderBusinessRecord> sent;
        const char* what;
    };
    // Pushes carry keys and indexes that are not the bar's. The count is cut to the whole records
    // present: 3 with 288 bytes gives 2, and 0x7FFFFFFF with 147 bytes gives 1, as the last 3
    // bytes make no record. Sizes are the 8-byte head plus the records, so two price limits of 16
    // bytes give 40.
    const Case cases[] = {
        {OrderAnswer(kPacketCodeList, 0x77, 1, 2, OrderRecords(2, 144), true), {{2, 2, OrderRecords(2, 144), 8 + 288}}, "push"},
        {OrderAnswer(kPacketCodeList, 0, 0, 3, OrderRecords(2, 144), true), {{2, 2, OrderRecords(2, 144), 8 + 288}},
         "a count beyond the packet is cut"},
        {OrderAnswer(kPacketCodeList, 0, 0, 0x7FFFFFFF, OrderRecords(1, 144) + "xyz", true), {{2, 1, OrderRecords(1, 144), 152}},
         "a huge count, a piece of a record"},
        {OrderAnswer(kPacketCodeList, 0, 0, -1, OrderRecords(1, 144), true), {}, "a negative count"},
        {OrderAnswer(kPacketCodeList, 0, kPacketCodeList, 2, OrderRecords(2, 144), true), {}, "a large-trade push"},
        {OrderAnswer(kPacketDepthPush, 0, 9, 1, OrderRecords(1, 88), true), {{3, 1, OrderRecords(1, 88), 96}}, "depth push"},
        {OrderAnswer(kPacketQuotes, index, key, 1, OrderRecords(1, 144), false), {{4, 1, OrderRecords(1, 144), 152}},
         "quotes after operation 4 go as kind 4"},
        {OrderAnswer(kPacketQuotes, index, key + 1, 1, OrderRecords(1, 144), false), {}, "another key"},
        {OrderAnswer(kPacketQuotes, static_cast<BYTE>(index + 1), key, 1, OrderRecords(1, 144), false), {}, "another index"},
        {OrderAnswer(kPacketPriceLimits, index, key, 2, OrderRecords(2, 16), true), {{8, 2, OrderRecords(2, 16), 40}}, "limits"},
        {OrderAnswer(kPacketMarketCodeList, index, key, 1, OrderRecords(1, 88), true), {{3, 1, OrderRecords(1, 88), 96}}, "0x0209"},
        {OrderAnswer(kPacketTrendMinutes, index, key, 1, OrderRecords(1, 88), true), {}, "another type"},
    };
    for (const Case& c : cases) {
        got_.clear();
        SendCompleteAnswer(bar, c.answer);
        EXPECT_EQ(got_, c.sent) << c.what;
    }
    ASSERT_EQ(SendOperation(bar, OrderOperation(CDlgToolBarInfoXiaDan::kFirstStockList, {share})), 1);
    got_.clear();
    // The new list took a new request index, so it is read again and the old one would no longer
    // match. The same kind of packet now goes out as kind 2, because the kind follows the list
    // operation sent last.
    SendCompleteAnswer(bar, OrderAnswer(kPacketQuotes, static_cast<BYTE>(bar->RequestIndex()), key, 1, OrderRecords(1, 144), false));
    ASSERT_EQ(got_.size(), 1u);
    EXPECT_EQ(got_[0].kind, 2) << "after operation 2, kind 2";
}

TEST_F(OrderBarTest, AStockListIsAnsweredWithItsRecordsAndItsQuotesAreAsked) {
    CDlgToolBarInfoXiaDan* bar = MakeBar(true);
    ASSERT_NE(bar, nullptr);
    const StockCode share = commtest::MakeCode(0x1101, "600000");
    const StockCode future = commtest::MakeCode(0x4501, "IF2403");
    const StockCode unknown = commtest::MakeCode(0x1101, "999999");

    // The answer is 1 even though no stock was found: it says that the operation was understood,
    // not that it had an effect.
    EXPECT_EQ(SendOperation(bar, OrderOperation(CDlgToolBarInfoXiaDan::kFirstStockList, {unknown})), 1);
    EXPECT_TRUE(got_.empty()) << "no stock, nothing sent";
    EXPECT_TRUE(SentRequests(bar).empty());

    const CStockInfo& shareStock = Stock(0x1101, "600000");
    const CStockInfo& futureStock = Stock(0x4501, "IF2403");
    EXPECT_EQ(SendOperation(bar, OrderOperation(CDlgToolBarInfoXiaDan::kFirstStockList, {share, unknown, future})), 1);
    ASSERT_EQ(got_.size(), 1u);
    // The unknown code between the two is dropped and the order of the others is kept. Two records
    // of 52 bytes make 104, plus the head of 8.
    EXPECT_EQ(got_[0], (OrderBusinessRecord{5, 2, OrderStockRecord(shareStock) + OrderStockRecord(futureStock), 8 + 104}));
    std::vector<std::string> requests = SentRequests(bar);
    std::vector<WORD> types;
    for (const std::string& request : requests) types.push_back(OrderTypeOf(request));
    // The third request is made because the list holds a future. The list of two shares further
    // down goes without it.
    EXPECT_EQ(types, (std::vector<WORD>{kPacketQuotes, kPacketPriceLimits, kPacketMarketCodeList}));
    for (const std::string& request : requests) {
        // The packet is a header of 20 bytes followed by two codes of 8. The sequence byte is at
        // 2, the key at 4 and the codes start at 20.
        ASSERT_EQ(request.size(), 36u);
        EXPECT_EQ(static_cast<BYTE>(request[2]), static_cast<BYTE>(bar->RequestIndex()));
        DWORD key = 0;
        std::memcpy(&key, request.data() + 4, 4);
        EXPECT_EQ(key, bar->m_hWnd.value);
        EXPECT_EQ(request.substr(20), OrderBytes(&share, 8) + OrderBytes(&future, 8));
    }

    // Two shares want no 0x0209.
    const StockCode second = commtest::MakeCode(0x1101, "600001");
    ASSERT_EQ(SendOperation(bar, OrderOperation(CDlgToolBarInfoXiaDan::kSecondStockList, {share, second})), 1);
    types.clear();
    for (const std::string& request : SentRequests(bar)) types.push_back(OrderTypeOf(request));
    EXPECT_EQ(types, (std::vector<WORD>{kPacketQuotes, kPacketPriceLimits}));
    EXPECT_EQ(bar->SecondList().size(), 2u);
    EXPECT_EQ(bar->FirstList().size(), 2u) << "the first list stays";

    // A count beyond the record the library hands over takes the codes the
    // record holds.
    const std::string huge = OrderOperation(CDlgToolBarInfoXiaDan::kFirstStockList, {share}, 0x7FFFFFFF);
    // The size is passed this time. The 16 bytes hold a head of 8 and one code of 8, so the count
    // is cut to 1 and nothing beyond the record is read.
    EXPECT_EQ(bar->SendMessage(g_msgVormtek, huge.size(), reinterpret_cast<LPARAM>(huge.data())), 1);
    EXPECT_EQ(bar->FirstList(), (StockRecordList{&shareStock}));
}

TEST_F(OrderBarTest, TheMainDataObjectsFurtherRequestsGoBeforeTheCodeListRequest) {
    CDlgToolBarInfoXiaDan* bar = MakeBar(true);
    ASSERT_NE(bar, nullptr);
    OrderMainLink main;
    // The object uses the bar's key so that SentRequests picks up its request together with the
    // bar's own.
    main.key = bar->m_hWnd.value;
    main.stock = &Stock(0x1101, "600001");
    // Making the object is enough for it to become the main data object. It is a local, so it has
    // this role within this test.
    ASSERT_EQ(GetZelMain(), &main);
    const StockCode share = commtest::MakeCode(0x1101, "600000");
    const StockCode future = commtest::MakeCode(0x4501, "IF2403");
    ASSERT_EQ(SendOperation(bar, OrderOperation(CDlgToolBarInfoXiaDan::kSecondStockList, {share, future})), 1);
    plat::Clock::Advance(kRequestDelayMs);
    std::string subscription;
    // The subscription is not under the bar's key. It has to be found here, before SentRequests
    // empties the entries.
    for (const std::string& entry : offline_.Entries()) {
        if (OrderTypeOf(entry) == kPacketCodeList) subscription = entry;
    }
    const std::vector<std::string> requests = SentRequests(bar);
    ASSERT_EQ(requests.size(), 4u);
    const DWORD key = bar->m_hWnd.value;
    EXPECT_EQ(requests[0], CKxGridTable::BuildQuoteRequest({&Stock(0x1101, "600000"), &Stock(0x4501, "IF2403")},
                                                           bar->RequestIndex(), key, nullptr));
    EXPECT_EQ(OrderTypeOf(requests[1]), kPacketPriceLimits);
    EXPECT_EQ(requests[2], StockRequestPacket(kPacketQuotes, bar->RequestIndex(), key, main.stock->code, 1))
        << "the main data object's request, as it built it";
    EXPECT_EQ(OrderTypeOf(requests[3]), kPacketMarketCodeList);
    // The stocks the main data object wants pushed join the bar's.
    ASSERT_GE(subscription.size(), 20u + 3 * 8);
    // After the header of 20 bytes come three codes of 8, which is 24 bytes: the bar's two stocks
    // in their order, then the main data object's.
    EXPECT_EQ(subscription.substr(20, 24), OrderBytes(&share, 8) + OrderBytes(&future, 8) + OrderBytes(&main.stock->code, 8));
}

// The page frame's further requests add the shown bar's stocks, the bar's
// own first list among them: the subscription still lists each stock once.
TEST_F(OrderBarTest, TheFirstListsStocksArePushedOnceWithThePageFramesRequests) {
    CDlgToolBarInfoXiaDan* bar = MakeBar(true);
    ASSERT_NE(bar, nullptr);
    CKxChildFrame frame;
    // The frame's own link is now the main data object, so its further requests join the bar's in
    // this test.
    ASSERT_EQ(GetZelMain(), &frame.MainLink());
    const StockCode share = commtest::MakeCode(0x1101, "600000");
    const StockCode future = commtest::MakeCode(0x4501, "IF2403");
    // The frame gets the bar's shown stocks through this callback, so the same two stocks reach
    // the subscription by two ways.
    GetFrameServices().orderBarStocks = &CDlgToolBarInfoXiaDan::ShownStocks;
    const LRESULT taken = SendOperation(bar, OrderOperation(CDlgToolBarInfoXiaDan::kFirstStockList, {share, future}));
    // The default is put back before the result is checked, because a failed ASSERT would leave
    // the test with the callback still set.
    GetFrameServices().orderBarStocks = FrameServices().orderBarStocks;
    ASSERT_EQ(taken, 1);
    plat::Clock::Advance(kRequestDelayMs);
    std::string subscription;
    for (const std::string& entry : offline_.Entries()) {
        if (OrderTypeOf(entry) == kPacketCodeList) subscription = entry.substr(20);
    }
    const auto listed = [&subscription](const StockCode& code) {
        int count = 0;
        // The codes are compared in whole steps of 8 bytes from the end of the header, so a match
        // across two codes does not count. Each equal code adds 1.
        for (std::size_t at = 0; at + 8 <= subscription.size(); at += 8) count += subscription.compare(at, 8, OrderBytes(&code, 8)) == 0;
        return count;
    };
    EXPECT_EQ(listed(share), 1);
    EXPECT_EQ(listed(future), 1);
}

TEST_F(OrderBarTest, TheCodeFinderOpensAtThePointWithTheCodeAndItsPickComesBackAsADrop) {
    CDlgToolBarInfoXiaDan* bar = MakeBar(true);
    ASSERT_NE(bar, nullptr);
    const std::string finder =
        OrderStockOperation(CDlgToolBarInfoXiaDan::kOpenCodeFinder, 0x1101, "600001", {300, 200}, sizeof(BusinessStock));
    EXPECT_EQ(SendOperation(bar, finder), 1);
    // The finder takes the activation when it opens, and the test gets its handle from that.
    const HWND spirit = ::GetActiveWindow();
    ASSERT_NE(spirit, mainFrame_->m_hWnd);
    CRect place;
    ::GetWindowRect(spirit, &place);
    EXPECT_EQ(place.top, 200) << "below the point";
    char typed[16] = {};
    ::GetDlgItemText(spirit, 1001, typed, sizeof typed);
    EXPECT_STREQ(typed, "600001");

    // Enter accepts the code already filled in. The pick then takes the same way as a stock
    // dropped on the bar, so it ends up in the first list.
    PressKey(VK_RETURN);
    const CStockInfo& stock = Stock(0x1101, "600001");
    EXPECT_EQ(bar->FirstList(), (StockRecordList{&stock})) << "the pick comes back as a dropped stock";
    ASSERT_FALSE(got_.empty());
    // The last record is looked at. It holds one stock, so its length is 8 plus 52, which is 60.
    EXPECT_EQ(got_.back(), (OrderBusinessRecord{1, 1, OrderStockRecord(stock), 60}));
}

TEST_F(OrderBarTest, PagesAndTheGradeUpgradeOnlyUnderTheMainFrame) {
    CDlgToolBarInfoXiaDan* bar = MakeBar(true);
    ASSERT_NE(bar, nullptr);
    // A page view that notes its commands.
    const HWND view = MakeChild(frame_->m_hWnd, 1, {0, 0, 10, 10});
    frame_->activePageView = CWnd::FromHandle(view);
    // The record ends before the point and gives 0 as market, so the page has to be chosen with
    // the code alone.
    const std::string trend = OrderStockOperation(CDlgToolBarInfoXiaDan::kShowTrendPage, 0, "600000", {},
                                                  offsetof(BusinessStock, x));
    EXPECT_EQ(SendOperation(bar, trend), 1);
    std::vector<WPARAM> commands;
    // The fixture notes commands for all its windows, so those sent to the page view are picked
    // out by its handle.
    for (const testsupport::Record& record : Records(WM_COMMAND)) {
        if (record.hwnd == view) commands.push_back(record.wParam);
    }
    EXPECT_EQ(commands, (std::vector<WPARAM>{30013})) << "the trend page";

    EXPECT_EQ(SendOperation(bar, OrderOperation(CDlgToolBarInfoXiaDan::kUpgradeGrade)), 1);
    MSG posted{};
    // This command is posted, not sent, so it has to be taken from the queue. Removing it leaves
    // the queue empty for the check further down that nothing is posted.
    ASSERT_TRUE(::PeekMessage(&posted, frame_->m_hWnd, g_msgGetZelMain, g_msgGetZelMain, PM_REMOVE));
    EXPECT_EQ(posted.wParam, SubCommand(g_msgGetZelMain, 108));
    EXPECT_EQ(posted.lParam, 38);
    // An operation the bar does not know is answered with 0.
    EXPECT_EQ(SendOperation(bar, OrderOperation(99)), 0);

    app_->m_pMainWnd = main_;
    // With another main window the same operation is refused, and the empty queue shows that
    // nothing was posted before the refusal.
    EXPECT_EQ(SendOperation(bar, OrderOperation(CDlgToolBarInfoXiaDan::kUpgradeGrade)), 0);
    EXPECT_FALSE(::PeekMessage(&posted, frame_->m_hWnd, g_msgGetZelMain, g_msgGetZelMain, PM_REMOVE));
    app_->m_pMainWnd = mainFrame_;
    // The view is a child of the test's frame, which must not keep pointing to it after the test.
    frame_->activePageView = nullptr;
}

TEST_F(OrderBarTest, DroppedStocksAndTheSpecialBlockReachTheBusinessWindow) {
    CDlgToolBarInfoXiaDan* bar = MakeBar(true);
    ASSERT_NE(bar, nullptr);
    std::string block(64, '\0');
    // Each byte holds its own position, so a shift or a wrong cut would show in the comparison.
    for (int i = 0; i < 64; ++i) block[static_cast<std::size_t>(i)] = static_cast<char>(i);
    EXPECT_EQ(bar->SendMessage(g_msgCompileDragData, CDlgToolBarInfoXiaDan::kDragBlockCode,
                               reinterpret_cast<LPARAM>(block.data())),
              1);
    ASSERT_EQ(got_.size(), 1u);
    // Of the 64 bytes the first 61 are passed on. With the head of 8 this gives 69.
    EXPECT_EQ(got_[0], (OrderBusinessRecord{16, 1, block.substr(0, 61), 69}));

    got_.clear();
    DragDataRecord drag;
    drag.type = 3;
    drag.stockCode = commtest::MakeCode(0x1101, "600001");
    EXPECT_EQ(bar->SendMessage(g_msgCompileDragData, 7, reinterpret_cast<LPARAM>(&drag)), 1);
    const CStockInfo& stock = Stock(0x1101, "600001");
    // The drop goes on to the page frame with its wParam 7 and type 3 unchanged, besides being
    // handled by the bar.
    EXPECT_EQ(frame_->handed, (std::vector<std::string>{"drag 7 3 "})) << "the page frame gets the drop too";
    ASSERT_EQ(got_.size(), 1u);
    EXPECT_EQ(got_[0], (OrderBusinessRecord{1, 1, OrderStockRecord(stock), 60}));
    EXPECT_EQ(bar->FirstList(), (StockRecordList{&stock}));
    // The drop also moves the focus to the business window and sends it one character message.
    EXPECT_EQ(::GetFocus(), bar->BusinessWindow());
    EXPECT_EQ(Messages(bar->BusinessWindow(), {WM_CHAR}), (std::vector<UINT>{WM_CHAR}));

    got_.clear();
    drag.stockCode = commtest::MakeCode(0x1101, "999999");
    // An unknown stock still counts as a drop that was taken, so the answer is 1 with nothing
    // sent. A missing record gives 0.
    EXPECT_EQ(bar->SendMessage(g_msgCompileDragData, 7, reinterpret_cast<LPARAM>(&drag)), 1);
    EXPECT_TRUE(got_.empty()) << "an unknown stock";
    EXPECT_EQ(bar->SendMessage(g_msgCompileDragData, 7, 0), 0) << "no record";
}

TEST_F(OrderBarTest, ABarWhoseWindowCannotBeMadeIsDeletedOnce) {
    struct Case {
        bool withFrame;
        bool refuse;
        const char* what;
    };
    const Case cases[] = {
        {true, true, "the window made and refused at WM_CREATE"},
        {false, false, "no window made: a child bar without a frame"},
    };
    for (const Case& c : cases) {
        // The counter is new for each case and declared before the bar, so it is still there when
        // the destructor adds to it.
        int deleted = 0;
        auto* bar = new OrderRefusedBar(deleted, c.refuse);
        EXPECT_FALSE(bar->Make(c.withFrame ? mainFrame_ : nullptr)) << c.what;
        // In the first case the window existed, so its end can already delete the bar, and a
        // second delete by the failed creation would count 2. In the second case there is no
        // window whose end could delete it, so the creation has to, or the count would stay 0.
        EXPECT_EQ(deleted, 1) << c.what;
    }
}

}  // namespace
}  // namespace infotest
