/*
 * Checks the large-order grid with its dialog and panel, the broker seat list, the scaled number
 * text and the interval statistics form. Requests that go out through the page frame are kept by a
 * stub, while answers and pushes are built byte by byte and handed to the grid or dialog, whose
 * cells, texts and counts are then compared. Answers repeat the key of the grid or request they
 * belong to, so that key has to be read first. The market tables, broker table and last page frame
 * are shared by the whole process, so the fixture sets them up before any window uses them and
 * undoes them in TearDown. Prices are in thousandths, and a lot is 100 shares.
 */
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/BrokerTable.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/StockLookup.h"
#include "comm/TickRecord.h"
#include "comm/TradingMinutes.h"
#include "disk/files/KLineRecord.h"
#include "foundation/ValueText.h"
#include "grid/CAreaStatisticsDlg.h"
#include "grid/CDlgStageSort.h"
#include "grid/CDefMassData.h"
#include "grid/CDlgBrokerList.h"
#include "grid/CDlgMassData.h"
#include "grid/CGridMassData.h"
#include "grid/ColumnDefApi.h"
#include "grid/FormatScaledNumber.h"
#include "grid/MassLevels.h"
#include "frame/PushReceivers.h"
#include "messages/RegisteredMessages.h"
#include "platform/controls/DateTimeConstants.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/core/CTime.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/Clock.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinMessages.h"
#include "platform/controls/TabConstants.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "sample/SampleBrokers.h"
#include "shell/PageFrameApi.h"
#include "tests/disk/ProviderFixture.h"
#include "tests/grid/GridFixture.h"
#include "tests/shell/StubPageFrame.h"
#include "tests/support/CompleteAnswer.h"
#include "views/PanelRequestArgs.h"

namespace gridtest {
namespace {

// A page frame that keeps the packets sent through it.
class SendingFrame : public shelltest::StubPageFrame {
public:
    LRESULT SendCommRequest(const void* packet, int length, UINT, int kind) override {
        // The bytes are copied with their explicit length, because packets hold zero bytes and the
        // caller's buffer need not outlive the call.
        sent.emplace_back(static_cast<const char*>(packet), static_cast<std::size_t>(length));
        kinds.push_back(kind);
        return 1;
    }
    // Runs parallel to kinds: entry i of both belongs to the same call, so they must be appended
    // together.
    std::vector<std::string> sent;
    std::vector<int> kinds;
};

// A large-order grid whose page view shows the given stock.
class StockMassGrid : public CGridMassData {
public:
    CStockInfo* RequestStock() const override { return stock; }
    // Set by a test that needs the grid to ask on its own, as the refresh timer does; while null,
    // RequestStock reports no stock.
    CStockInfo* stock = nullptr;
};

// Stocks of a share and a Hong Kong market, a stub page frame as the
// active one, and message boxes answered and noted.
class PanelDialogsTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        DestroyAllMarketTables();
        BuildColumnDefTable();
        // The last number of a stock is the price its trades are compared with: against 5000, a
        // trade at 4900 shows as "-4.90". The third stock has market type 0x1103, so that a
        // request for it can be told from one for 0x1101.
        disktest::AddQuotedMarket(0x1100, {{0x1101, "600001", 10000}, {0x1101, "600002", 5000}, {0x1103, "010001", 1000}});
        disktest::AddMarket(0x2100, {{0x2101, "00005", 5000}});
        top_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 700, 600}));
        app_ = std::make_unique<CWinApp>();
        main_ = new CMDIFrameWnd;
        ASSERT_TRUE(main_->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
        app_->m_pMainWnd = main_;
        // Held as a plain pointer and ended by DestroyWindow in TearDown, not by delete; the same
        // goes for main_.
        frame_ = new SendingFrame;
        ASSERT_TRUE(frame_->Create(nullptr, "page", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
        // Makes the stub the frame that the dialogs' requests go through, so it has to happen
        // before a dialog is created that asks for data at once.
        SetLastPageFrame(frame_);
        // Message boxes are answered with OK and their text is kept, so a refusal neither blocks
        // the run nor goes unnoticed. Other modal requests get nullopt, which leaves them
        // unanswered by this hook.
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
            boxes_.push_back(std::string(request.text.GetString()));
            return IDOK;
        });
    }
    void TearDown() override {
        // The hook's function holds this fixture's pointer, so it is ended first, before anything
        // it could reach is taken down.
        hook_.reset();
        // The shared pointer is cleared before the window behind it goes, so that nothing can send
        // through a destroyed frame. The main window below is unhooked from the application for
        // the same reason.
        SetLastPageFrame(nullptr);
        frame_->DestroyWindow();
        app_->m_pMainWnd = nullptr;
        main_->DestroyWindow();
        app_.reset();
        DestroyAllMarketTables();
        ClearBrokerTable(TRUE);
        GridFixture::TearDown();
    }
    static CStockInfo* Stock(const char* code, WORD type) { return FindStock(code, type, kFindByCode, FALSE); }
    static PacketReader Reader(const std::string& packet) {
        return PacketReader(packet.data(), static_cast<int>(packet.size()));
    }
    // The grid is a child of top_ and is made with new; the tests never delete it. The header row
    // is set up here, so trades start at row 1 and GetRowCount is one more than the number of
    // trades.
    StockMassGrid* MakeMassGrid() {
        auto* grid = new StockMassGrid;
        EXPECT_TRUE(grid->Create(CRect(0, 0, 300, 300), top_, 1001, WS_CHILD | WS_VISIBLE));
        SetUpHeaderRow(*grid);
        return grid;
    }
    // The 0x0901 answer of the grid with 24-byte records {minute, code,
    // price, lots, trades}.
    struct MassRecord {
        int minute;
        const CStockInfo* stock;
        std::int32_t price;
        std::int32_t lots;
        std::int32_t trades;
    };
    static std::string MassAnswer(const CGridMassData& grid, const std::vector<MassRecord>& records) {
        // The head takes 148 bytes and the zero fill covers each field not written below. Two
        // records make 148 + 48 = 196 bytes.
        std::string packet(148 + 24 * records.size(), '\0');
        Put(packet, 0, WORD{0x0901});
        // The key ties the answer to this grid, so it is read from the grid and not made up.
        Put(packet, 4, grid.GetRequestKey());
        Put(packet, 144, static_cast<std::int32_t>(records.size()));
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::size_t at = 148 + 24 * i;
            Put(packet, at, static_cast<std::int32_t>(records[i].minute));
            // A record without a stock keeps a code of zero bytes.
            if (records[i].stock != nullptr) Put(packet, at + 4, records[i].stock->code);
            Put(packet, at + 12, records[i].price);
            Put(packet, at + 16, records[i].lots);
            Put(packet, at + 20, records[i].trades);
        }
        return packet;
    }
    // A 0x0A01 push of trades of the stock at the minute and price, one per
    // volume in shares.
    static std::string MassPush(const CStockInfo& stock, int minute, std::int32_t price,
                                const std::vector<std::uint32_t>& shares) {
        // A push has an 18-byte head and 20-byte entries, unlike the 148 and 24 of an answer; two
        // volumes make 58 bytes. The count is 16 bits wide here and 32 bits wide in an answer.
        std::string packet(18 + 20 * shares.size(), '\0');
        Put(packet, 0, WORD{0x0A01});
        // A push answers no request, so the place of the grid's key holds the packet type.
        Put(packet, 4, DWORD{0x0A01});
        Put(packet, 16, static_cast<std::int16_t>(shares.size()));
        for (std::size_t i = 0; i < shares.size(); ++i) {
            Put(packet, 18 + 20 * i, stock.code);
            Put(packet, 18 + 20 * i + 10, static_cast<std::int16_t>(minute));
            Put(packet, 18 + 20 * i + 12, price);
            // Pushes carry shares where answers carry lots, so 79999 here stands for 799 lots in
            // the grid.
            Put(packet, 18 + 20 * i + 16, shares[i]);
        }
        return packet;
    }
    // Hands the packet straight to the grid, past the window messages. The event lives only for
    // this call.
    static void Deliver(CKxGridTable& grid, const std::string& packet) {
        const CommEvent event = testsupport::CompleteAnswerEvent(packet);
        grid.ReceiveAnswer(&event);
    }
    static std::string Cell(const CKxGridTable& grid, int row, WORD field) {
        // The column is looked up by its field, so the checks on cells don't depend on the column
        // order.
        return grid.GetItemText(row, grid.FindColumnByField(field)).GetString();
    }

    CWnd* top_ = nullptr;
    std::unique_ptr<CWinApp> app_;
    CMDIFrameWnd* main_ = nullptr;
    SendingFrame* frame_ = nullptr;
    // Optional so that the hook can start in SetUp and end at a chosen moment in TearDown rather
    // than with the fixture's destructor.
    std::optional<plat::ModalHook::Scope> hook_;
    std::vector<std::string> boxes_;
};

// The lower level may not be under 4 nor the upper one over 30000, and the lower must be strictly
// less than the upper, so 8 and 8 are refused for their order.
TEST_F(PanelDialogsTest, MassLevelsAreRefusedOutsideTheRangeOrInTheWrongOrder) {
    const struct {
        int lower, upper;
        const char* refusal;
    } cases[] = {{4, 8, nullptr},
                 {4, 30000, nullptr},
                 {3, 8, MassLevels::kRangeText},
                 {4, 30001, MassLevels::kRangeText},
                 {8, 8, MassLevels::kOrderText},
                 {9, 8, MassLevels::kOrderText}};
    for (const auto& c : cases) EXPECT_EQ(MassLevels::Refusal(c.lower, c.upper), c.refusal) << c.lower << "," << c.upper;
    // The default levels are 4 and 8, in hundreds of lots. The lower bound is included and the
    // upper is not: 400 to 799 lots are held, 399 and 800 are not.
    const MassLevels levels;
    EXPECT_FALSE(levels.Holds(399));
    EXPECT_TRUE(levels.Holds(400));
    EXPECT_TRUE(levels.Holds(799));
    EXPECT_FALSE(levels.Holds(800));
}

// The third argument of BuildMassRequest forces a packet; without it the grid compares the stock's
// market with the one it asked last and returns an empty string if they are the same.
TEST_F(PanelDialogsTest, TheMassRequestCarriesTheLevelsAndTheMarketAndIsSentOncePerMarket) {
    StockMassGrid* grid = MakeMassGrid();
    const struct {
        const char* code;
        WORD type;
        WORD asked;
    } cases[] = {{"600001", 0x1101, 0x1101}, {"010001", 0x1103, 0x1101}, {"00005", 0x2101, 0x2101}};
    for (const auto& c : cases) {
        const std::string packet = grid->BuildMassRequest(Stock(c.code, c.type), 7, true);
        ASSERT_EQ(packet.size(), 164u) << c.code;
        const PacketReader request = Reader(packet);
        EXPECT_EQ(request.Type(), 0x0901);
        EXPECT_EQ(request.RequestIndex(), 7);
        EXPECT_EQ(request.Key(), grid->GetRequestKey());
        EXPECT_EQ(request.Code(), Stock(c.code, c.type)->code);
        EXPECT_EQ(request.Get<WORD>(16), 18);
        // The levels travel as they are set, 4 and 8, not multiplied out to 400 and 800 lots.
        EXPECT_EQ(request.Get<std::int16_t>(20), 4);
        EXPECT_EQ(request.Get<std::int16_t>(22), 8);
        // The 128 bytes from 24 to 151 stay zero, and the next field starts at 152.
        EXPECT_EQ(request.BytesFrom(24).substr(0, 128), std::string(128, '\0'));
        EXPECT_EQ(request.Get<std::int32_t>(152), 1);
        EXPECT_EQ(request.Get<WORD>(156), c.asked) << c.code;
    }
    // Without force: another stock of the market asks nothing, another market does.
    EXPECT_TRUE(grid->BuildMassRequest(Stock("600002", 0x1101), 1, false).empty() == false);
    // The loop above ended on market 0x2101, so the call for 600002 was a change of market and
    // made 0x1101 the last one asked. That is why this one comes back empty.
    EXPECT_TRUE(grid->BuildMassRequest(Stock("600001", 0x1101), 1, false).empty());
    EXPECT_FALSE(grid->BuildMassRequest(Stock("00005", 0x2101), 1, false).empty());
    // Without a stock there is no market to ask for, so even a forced request is empty.
    EXPECT_TRUE(grid->BuildMassRequest(nullptr, 1, true).empty());
}

// The answer comes out of time order and mixes in records to be dropped, so filtering and sorting
// are checked together; the pushes then build on the rows it left.
TEST_F(PanelDialogsTest, AnswersListTheTradesBetweenTheLevelsInTimeOrderAndPushesAppend) {
    StockMassGrid* grid = MakeMassGrid();
    CStockInfo* a = Stock("600001", 0x1101);
    CStockInfo* b = Stock("600002", 0x1101);
    const int m0931 = ClockToMinuteIndex(0x1101, 931);
    // Its code is in none of the tables SetUp filled, so a record for it must be dropped although
    // its 500 lots lie between the levels.
    CStockInfo unknown;
    unknown.code.marketType = 0x1101;
    unknown.code.SetCode("699999");
    Deliver(*grid, MassAnswer(*grid, {{m0931 + 5, a, 10100, 799, 999999},
                                      {m0931, b, 4900, 400, 12},
                                      {m0931, a, 10000, 399, 1},
                                      {m0931, a, 10000, 800, 1},
                                      {m0931, &unknown, 10000, 500, 1}}));
    // Two of the five records stay: 399 and 800 lots miss the levels and the last stock is
    // unknown. The header makes it three rows.
    ASSERT_EQ(grid->GetTradeCount(), 2);
    ASSERT_EQ(grid->GetRowCount(), 3);
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(grid->GetColumnItem(column)->fieldId, (std::array<WORD, 5>{11000, 10047, 10049, 10052, 11006}[column]));
    }
    EXPECT_EQ(Cell(*grid, 1, CGridMassData::kTimeField), "09:31");
    EXPECT_EQ(Cell(*grid, 1, CGridMassData::kNameField), std::string(b->GetName().GetString()));
    EXPECT_EQ(Cell(*grid, 1, CGridMassData::kPriceField), "-4.90");
    // The sign is that of the price, not of the lots: 4900 lies under the 5000 of this stock, yet
    // here the volume reads "+400", while the pushed one below reads "-799".
    EXPECT_EQ(Cell(*grid, 1, CGridMassData::kVolumeField), "+400");
    EXPECT_EQ(Cell(*grid, 1, CGridMassData::kTradesField), "12");
    EXPECT_EQ(Cell(*grid, 2, CGridMassData::kTimeField), "09:36");
    EXPECT_EQ(Cell(*grid, 2, CGridMassData::kTradesField), "") << "a count of 999999 is not shown";
    EXPECT_EQ(grid->GetRowStock(2)->code, a->code);

    // Pushes: 79999 shares are 799 lots (listed), 80000 are 800 (not).
    const auto push = [&](int minute, const std::vector<std::uint32_t>& shares) {
        Deliver(*grid, MassPush(*a, minute, 9900, shares));
        // Forces the pending paint, so that a pushed trade is laid out before the cells are read.
        grid->UpdateWindow();
    };
    push(m0931 + 10, {79999, 80000});
    ASSERT_EQ(grid->GetTradeCount(), 3);
    EXPECT_EQ(Cell(*grid, 3, CGridMassData::kTimeField), "09:41");
    EXPECT_EQ(Cell(*grid, 3, CGridMassData::kVolumeField), "-799") << "the lots take the price's colour";

    // Pushed while hidden, then a late trade: all in time order once shown.
    grid->ShowWindow(SW_HIDE);
    push(m0931 + 20, {50000});
    grid->ShowWindow(SW_SHOW);
    push(m0931 + 2, {40000});
    ASSERT_EQ(grid->GetRowCount(), 6);
    const char* times[] = {"09:31", "09:33", "09:36", "09:41", "09:51"};
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(Cell(*grid, row, CGridMassData::kTimeField), times[row - 1]) << row;
    EXPECT_EQ(grid->GetRowStock(2)->code, a->code);
}

TEST_F(PanelDialogsTest, TheRefreshTimerAsksAgainAfterAHundredSeconds) {
    StockMassGrid* grid = MakeMassGrid();
    // The timer has no caller to pass it a stock, so the grid gets one through RequestStock.
    grid->stock = Stock("600001", 0x1101);
    Deliver(*grid, MassAnswer(*grid, {{1, grid->stock, 10000, 500, 1}}));
    ASSERT_EQ(grid->GetTradeCount(), 1);
    // The clock counts milliseconds: at 99999 the timer is not yet due and the trade stays, and
    // one more makes the hundred seconds. Pump lets the timer message be handled, as moving the
    // clock alone does not reach the grid.
    plat::Clock::Advance(99999);
    Pump();
    EXPECT_EQ(grid->GetTradeCount(), 1);
    plat::Clock::Advance(1);
    Pump();
    EXPECT_EQ(grid->GetTradeCount(), 0) << "the new request drops the rows";
    // The timer's own request noted the market, so an unforced request for the same stock has
    // nothing to ask.
    EXPECT_TRUE(grid->BuildMassRequest(grid->stock, 1, false).empty()) << "the market is the one asked";
}

TEST_F(PanelDialogsTest, TheMassDialogAppliesValidLevelsAndRefusesOthers) {
    CDlgMassData dialog;
    ASSERT_TRUE(dialog.Create(CDlgMassData::IDD, top_));
    CGridMassData* grid = dialog.GetGrid();
    ASSERT_NE(grid, nullptr);
    // Writes both edits and calls the handler directly, as a click on the button would.
    const auto apply = [&](const char* lower, const char* upper) {
        dialog.SetDlgItemText(CDlgMassData::kLowerEdit, lower);
        dialog.SetDlgItemText(CDlgMassData::kUpperEdit, upper);
        dialog.OnApply();
    };
    apply("3", "8");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], MassLevels::kRangeText);
    CString lower;
    dialog.GetDlgItemText(CDlgMassData::kLowerEdit, lower);
    EXPECT_EQ(lower, "4") << "the edits go back to the grid's levels";
    apply("8", "8");
    EXPECT_EQ(boxes_.back(), MassLevels::kOrderText);
    apply("5", "9");
    // The count stays at the two boxes of the refused pairs, so valid levels are taken without a
    // message.
    EXPECT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(grid->GetLevels(), (MassLevels{5, 9}));
    EXPECT_EQ(MassLevels::Load(), (MassLevels{5, 9})) << "kept in the profile";
    dialog.DestroyWindow();
}

TEST_F(PanelDialogsTest, TheMassPanelCaptionShowsTheLevelsInLots) {
    auto panel = std::make_unique<CDefMassData>();
    ASSERT_TRUE(panel->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300), top_, 40033));
    ASSERT_NE(panel->GetDlgItem(CDefMassData::kLevelButtonId), nullptr);
    // The window rectangle is in screen coordinates and has to be converted before its top can be
    // compared with the caption's height inside the panel.
    CRect gridRect;
    panel->GetGrid()->GetWindowRect(&gridRect);
    panel->ScreenToClient(&gridRect);
    EXPECT_EQ(gridRect.top, CDefMassData::kCaptionHeight);
    CString caption;
    // The limits are given in lots, the levels 4 and 8 times a hundred. The text is formatted here
    // from the constant, so this checks the format and not what the panel has drawn.
    caption.Format(CDefMassData::kCaptionFormat, 400, 800);
    EXPECT_EQ(caption, " >= 400手 < 800手的大单");

    // An answer the pane hands on reaches the grid once, as a push receiver.
    auto* grid = static_cast<CGridMassData*>(panel->GetGrid());
    const std::string answer = MassAnswer(*grid, {{1, Stock("600001", 0x1101), 10000, 500, 1}});
    CommEvent event = testsupport::CompleteAnswerEvent(answer);
    // The same event goes both ways. Sent to the panel's window it must leave the grid empty,
    // since the grid also listens as a push receiver and would otherwise take the answer a second
    // time.
    panel->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
    EXPECT_EQ(grid->GetTradeCount(), 0);
    BroadcastToPushReceivers(0, &event);
    EXPECT_EQ(grid->GetTradeCount(), 1);
}

// Report pages widen the name column they share with the panel; in the
// narrow panel every column gave up an equal share of what the grid
// lacked, and the time lost its hours and a price its leading digits
// (".33" for "12.33"). The value columns hold their widest texts, the
// widest price of the list too, and the name column gives way.
TEST_F(PanelDialogsTest, TheMassPanelShowsWholeValuesBesideAWideNameColumn) {
    // Changes the shared definition before the panel is created, so its grid is built with the
    // wide name column.
    FindColumnDef(CGridMassData::kNameField)->width = 20;
    auto panel = std::make_unique<CDefMassData>();
    ASSERT_TRUE(panel->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 228, 600), top_, 40033));
    auto* grid = static_cast<CGridMassData*>(panel->GetGrid());
    CStockInfo* stock = Stock("600001", 0x1101);
    const int minute = ClockToMinuteIndex(0x1101, 1459);
    const std::string answer = MassAnswer(
        *grid, {{minute, stock, 4900, 400, 1}, {minute, stock, 12330, 758, 12}, {minute, stock, 1888880, 799, 3}});
    CommEvent event = testsupport::CompleteAnswerEvent(answer);
    BroadcastToPushReceivers(0, &event);
    ASSERT_EQ(grid->GetItemText(1, grid->FindColumnByField(CGridMassData::kTimeField)), "14:59");
    ASSERT_EQ(grid->GetItemText(3, grid->FindColumnByField(CGridMassData::kPriceField)), "+1888.88");
    // Every text of the value columns fits as drawn (a sign the column's
    // style drops takes no room), in the cell font and the body font, with
    // the pixels a cell keeps beside its text.
    const auto expectWhole = [&](const std::string& when) {
        CClientDC dc(grid);
        for (const WORD field : {CGridMassData::kTimeField, CGridMassData::kPriceField, CGridMassData::kVolumeField,
                                 CGridMassData::kTradesField}) {
            const int column = grid->FindColumnByField(field);
            for (int row = 1; row < grid->GetRowCount(); ++row) {
                // Both fonts are measured because a width that suits one can cut the text in the
                // other.
                for (CFont* font : {grid->GetCellFont(row, column), grid->GetFixedFont(2)}) {
                    CFont* previous = dc.SelectObject(font);
                    EXPECT_GE(grid->GetColumnWidth(column), grid->GetDrawnTextWidth(column, grid->GetItemText(row, column), &dc) + 4)
                        << when << ", field " << field << ", row " << row;
                    // The former font goes back before the next one is chosen, so the device
                    // context never ends with a grid font still selected.
                    dc.SelectObject(previous);
                }
            }
        }
        CRect area;
        grid->GetGridRect(area);
        EXPECT_EQ(grid->GetTotalColumnWidth(), area.Width() - 2 - area.left) << when << ": the columns fill the grid";
    };
    // The panel is made narrower, then wider, then set back to its first width, so widths left
    // from one layout would show up in the next.
    for (const int width : {200, 240, 320, 228}) {
        panel->SetWindowPos(nullptr, 0, 0, width, 600, SWP_NOMOVE | SWP_NOZORDER);
        expectWhole("width " + std::to_string(width));
    }
    // A pushed trade at a wider price widens its column once laid out.
    Deliver(*grid, MassPush(*stock, minute, 12345670, {50000}));
    grid->UpdateWindow();
    ASSERT_EQ(grid->GetItemText(4, grid->FindColumnByField(CGridMassData::kPriceField)), "+12345.67");
    expectWhole("pushed");
}

// Brokers of the sample: 甲一证券 with seats 1001-1004, 丁四证券 with 4001.
class BrokerListTest : public PanelDialogsTest {
protected:
    void SetUp() override {
        PanelDialogsTest::SetUp();
        ASSERT_TRUE(SampleBrokers::WriteFile());
        // Drops brokers an earlier test may have loaded, so the dialog works from the file just
        // written. The base SetUp comes first because the dialog needs its parent window.
        ClearBrokerTable(TRUE);
        ASSERT_TRUE(dialog_.Create(CDlgBrokerList::IDD, top_));
    }
    void TearDown() override {
        // The dialog goes before its parent window and before the broker table is cleared.
        dialog_.DestroyWindow();
        PanelDialogsTest::TearDown();
    }
    std::string Answer(const std::vector<std::pair<const char*, std::vector<std::tuple<const CStockInfo*, int, int, int>>>>& blocks) {
        RequestHeader header;
        header.type = kPacketBrokerSeats;
        // Takes the key from the last packet sent, so a seat must have been asked for before an
        // answer can be built.
        header.key = Reader(frame_->sent.back()).Key();
        PacketWriter packet(header);
        packet.Put(brokerseatlayout::kBlockCountAt, static_cast<std::int32_t>(blocks.size()));
        for (const auto& [seat, entries] : blocks) {
            BrokerSeatHead head{};
            // Copies as many bytes as the field has and no terminator, so the seat text must be at
            // least that long.
            std::memcpy(head.seat, seat, sizeof head.seat);
            head.count = static_cast<std::int32_t>(entries.size());
            packet.Put(head);
            for (const auto& [stock, side, steps, number] : entries) {
                // A null stock becomes an empty code, which the dialog is expected to skip.
                packet.Put(BrokerSeatPlace{stock != nullptr ? stock->code : StockCode(),
                                           static_cast<std::uint8_t>(side), static_cast<std::int8_t>(steps),
                                           static_cast<std::int8_t>(number), 0});
            }
        }
        return packet.Take();
    }
    static std::vector<std::string> Rows(CListCtrl& list) {
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetItemCount(); ++i) {
            std::string row;
            // Joins the four columns with bars, so one comparison covers a whole row, as in
            // "600001|name|-1|4".
            for (int column = 0; column < 4; ++column) row += (column ? "|" : "") + std::string(list.GetItemText(i, column).GetString());
            rows.push_back(row);
        }
        return rows;
    }
    CDlgBrokerList dialog_;
};

TEST_F(BrokerListTest, ASeatAsksForItselfAndAllAsksForEverySeatOfTheBroker) {
    EXPECT_EQ(dialog_.SelectSeat("1002", TRUE), 1);
    ASSERT_EQ(frame_->sent.size(), 1u);
    EXPECT_EQ(frame_->kinds[0], 5);
    PacketReader one = Reader(frame_->sent[0]);
    EXPECT_EQ(one.Length(), 24u);
    EXPECT_EQ(one.Type(), 0x0805);
    EXPECT_EQ(one.RequestIndex(), 1);
    EXPECT_EQ(one.Count(), 1);
    EXPECT_EQ(one.TextAt(20, 4), "1002");
    CString name;
    dialog_.GetDlgItemText(CDlgBrokerList::kBrokerName, name);
    EXPECT_EQ(name, "甲一证券");
    CListBox& seats = dialog_.SeatList();
    // Five entries are the four seats of the broker and the "all" entry, which stands first at
    // index 0.
    ASSERT_EQ(seats.GetCount(), 5);
    CString chosen;
    seats.GetText(seats.GetCurSel(), chosen);
    EXPECT_EQ(chosen, "1002");

    seats.SetCurSel(0);
    // Setting the selection from code sends no notification, so the handler is called by hand.
    dialog_.OnSeatChosen();
    PacketReader all = Reader(frame_->sent.back());
    // The head takes 20 bytes and each seat four more, written one after another without
    // separators: one seat makes 24 bytes, four make 36.
    EXPECT_EQ(all.Length(), 20u + 4 * 4);
    EXPECT_EQ(all.Count(), 4);
    EXPECT_EQ(all.RequestIndex(), 2);
    EXPECT_EQ(all.TextAt(20, 16), "1001100210031004");

    EXPECT_EQ(dialog_.SelectSeat("9999", TRUE), 0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], CDlgBrokerList::kUnknownSeat);
    // An unknown seat gives a message and sends nothing, so the count of packets stays at two.
    EXPECT_EQ(frame_->sent.size(), 2u);
}

TEST_F(BrokerListTest, OnlyTheCurrentSeatsBlocksFillTheListsBySide) {
    // A typed seat of more than four characters is its first four.
    dialog_.SetDlgItemText(CDlgBrokerList::kSeatEdit, "100299");
    dialog_.OnSearch();
    EXPECT_EQ(Reader(frame_->sent.back()).TextAt(20, 4), "1002");
    CStockInfo* a = Stock("600001", 0x1101);
    CStockInfo* hk = Stock("00005", 0x2101);
    // With seat 1002 chosen, the block of 1001 is left out. Of the other three entries, side 1
    // goes to the buy list, side 0 to the sell list, and the one without a stock to neither.
    const std::string answer = Answer({{"1001", {{a, 1, 1, 1}}}, {"1002", {{hk, 1, 2, 3}, {nullptr, 1, 0, 0}, {a, 0, -1, 4}}}});
    EXPECT_EQ(dialog_.OnAnswer(Reader(answer)), 1);
    EXPECT_EQ(Rows(dialog_.BuyList()), std::vector<std::string>{"00005|" + std::string(hk->GetName().GetString()) + "|2|3"});
    EXPECT_EQ(Rows(dialog_.SellList()), std::vector<std::string>{"600001|" + std::string(a->GetName().GetString()) + "|-1|4"});
    // "All" shows every block.
    dialog_.SeatList().SetCurSel(0);
    dialog_.OnSeatChosen();
    dialog_.OnAnswer(Reader(Answer({{"1001", {{a, 1, 1, 1}}}, {"1002", {{hk, 1, 2, 3}}}})));
    EXPECT_EQ(dialog_.BuyList().GetItemCount(), 2);
    // A block count past the packet reads what is there.
    std::string cut = answer;
    // The packet claims nine blocks but holds two, so reading has to stop at the end of the data
    // and still count as an answer.
    Put(cut, 16, std::int32_t{9});
    EXPECT_EQ(dialog_.OnAnswer(Reader(cut)), 1);
}

// In Volume mode the value times the unit is scaled: 4300000 times 1000 gives 43.00亿. In Amount
// mode the value is in thousands, so 5 is 5000.00. The result is the number the text shows, not
// the exact one: 12345 gives "1.23万" and 12300.
TEST(FormatScaledNumberTest, PicksTheScaleByTheValueTimesTheUnit) {
    const struct {
        double value, unit;
        ScaledMode mode;
        const char* text;
        double shown;
    } cases[] = {{999, 1, ScaledMode::Volume, "999", 999},
                 {12345, 1, ScaledMode::Volume, "1.23万", 12300},
                 {123456789, 1, ScaledMode::Volume, "1.23亿", 123000000},
                 {4300000, 1000, ScaledMode::Volume, "43.00亿", 4300000000},
                 {5, 1, ScaledMode::Amount, "5000.00", 5000},
                 {123, 1, ScaledMode::Amount, "12.30万", 123000},
                 {123456, 1, ScaledMode::Amount, "1.23亿", 1.23e8},
                 {123456789, 1, ScaledMode::Amount, "1.23千亿", 1.23e11}};
    for (const auto& c : cases) {
        CString text;
        EXPECT_DOUBLE_EQ(FormatScaledNumber(c.value, c.unit, c.mode, text), c.shown) << c.text;
        EXPECT_EQ(text, c.text);
    }
}

// Starts from a zeroed record, so fields not named here are zero. The date is written as digits,
// 20240304 for 4 March 2024.
KLineRecord Bar(std::int32_t date, std::int32_t open, std::int32_t high, std::int32_t low, std::int32_t close,
                std::uint32_t volume, std::int32_t amount) {
    KLineRecord bar{};
    bar.time = date;
    bar.open = open;
    bar.high = high;
    bar.low = low;
    bar.close = close;
    bar.volume = volume;
    bar.amount = amount;
    return bar;
}

TEST_F(PanelDialogsTest, TheKLineFormSumsTheBarsOfTheIntervalAndGoesOnInThousands) {
    // Volumes in shares, amounts in thousands of yuan.
    const std::vector<KLineRecord> bars = {Bar(20240301, 9000, 9500, 8800, 9200, 100000, 900),
                                           Bar(20240304, 10000, 11000, 9000, 10500, 100000, 1000),
                                           Bar(20240305, 10500, 12000, 10000, 11000, 300000, 3000),
                                           Bar(20240306, 11000, 11500, 10500, 11200, 50000, 500)};
    CAreaStatisticsDlg dialog(Stock("600001", 0x1101), bars.data(), 4, TRUE, nullptr);
    // The start falls on no bar; the two bars of 4 and 5 March lie inside, and the ones before and
    // after must not count.
    dialog.SetInterval(20240302, 20240305, 0, 0);
    dialog.Compute();
    const std::vector<CString>& texts = dialog.GetValueTexts();
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[0], "10.00");
    EXPECT_EQ(texts[1], "12.00");
    EXPECT_EQ(texts[2], "9.00");
    EXPECT_EQ(texts[3], "11.00");
    EXPECT_EQ(texts[4], "4000");
    // The volumes add up to 400000 shares, or 4000 lots, and the amounts to 4000 thousand yuan,
    // which is 400.00万.
    EXPECT_EQ(texts[5], "400.00万");
    EXPECT_EQ(texts[6], "10.00") << "4000 thousand yuan over 4000 lots of 100";
    // The change runs from the first bar's open to the last close, 11.00 - 10.00; from the close
    // before the interval, 9.20, it would be 1.80. The range below is 12.00 - 9.00, as a share of
    // the low: 3 / 9 = 33.33%.
    EXPECT_EQ(texts[7], "1.00(10.00%)");
    EXPECT_EQ(texts[8], "3.00(33.33%)");
    EXPECT_EQ(texts[9], "") << "no finance record";
    EXPECT_EQ(dialog.GetBarCountText(), "2个");

    // Amounts past 31 bits go on in thousands.
    const std::vector<KLineRecord> large = {Bar(20240301, 1000, 1000, 1000, 1000, 100, 2000000000),
                                            Bar(20240304, 1000, 1000, 1000, 1000, 100, 1000000000)};
    CAreaStatisticsDlg sum(Stock("600001", 0x1101), large.data(), 2, TRUE, nullptr);
    sum.Compute();
    EXPECT_EQ(sum.GetValueTexts()[5], "30.00千亿");

    // No volume: the placeholder; an index: no average and no turnover.
    const std::vector<KLineRecord> still = {Bar(20240301, 1000, 1000, 1000, 1000, 0, 0)};
    CAreaStatisticsDlg empty(Stock("600001", 0x1101), still.data(), 1, TRUE, nullptr);
    empty.Compute();
    // With no volume the average has nothing to divide by, so the placeholder stands in its place.
    EXPECT_EQ(empty.GetValueTexts()[6], GetEmptyValueText());
    CStockInfo index;
    index.code.marketType = 0x1100;
    index.code.SetCode("000001");
    CAreaStatisticsDlg indexForm(&index, bars.data(), 4, TRUE, nullptr);
    indexForm.Compute();
    EXPECT_EQ(indexForm.GetValueTexts()[6], "");
    EXPECT_EQ(indexForm.GetValueTexts()[9], "");
}

TEST_F(PanelDialogsTest, TheStartPickerBeforeTheFirstBarIsClampedToIt) {
    const std::vector<KLineRecord> bars = {Bar(20240304, 1000, 1000, 1000, 1000, 10, 1),
                                           Bar(20240305, 1000, 1000, 1000, 1000, 10, 1)};
    CAreaStatisticsDlg dialog(Stock("600001", 0x1101), bars.data(), 2, TRUE, top_);
    ASSERT_TRUE(dialog.Create(CAreaStatisticsDlg::kKLineDialog, top_));
    dialog.ShowWindow(SW_SHOW);
    dialog.UpdateWindow();
    auto* picker = static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(CAreaStatisticsDlg::kStartPicker));
    // The first of February lies before the first bar. The change notice is sent by hand below,
    // and the dialog then has to correct both its own start date and the date the picker shows.
    picker->SetTime(CTime(2024, 2, 1, 12, 0, 0));
    NMHDR header{picker->m_hWnd, CAreaStatisticsDlg::kStartPicker, DTN_DATETIMECHANGE};
    dialog.SendMessage(WM_NOTIFY, CAreaStatisticsDlg::kStartPicker, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(dialog.GetStartDate(), 20240304);
    CTime shown;
    picker->GetTime(shown);
    EXPECT_EQ(shown.GetDay(), 4);

    // 阶段排名 runs the stage sort over the picked dates in its place.
    std::optional<std::pair<int, int>> sorted;
    // Notes the dates the stage sort was opened with and cancels it, so nothing is really sorted.
    // If the dialog never opens, sorted stays empty and the comparison fails.
    plat::ModalHook::Scope stageSort([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (auto* sort = dynamic_cast<CDlgStageSort*>(request.object)) sorted.emplace(sort->GetBeginDate(), sort->GetEndDate());
        return IDCANCEL;
    });
    dialog.SendMessage(WM_COMMAND, CAreaStatisticsDlg::kStageSortButton, 0);
    EXPECT_EQ(sorted, (std::pair{20240304, 20240305}));
    // The button may already have closed the form, so it is destroyed only if its window is still
    // there.
    if (::IsWindow(dialog.m_hWnd)) dialog.DestroyWindow();
}

TEST_F(PanelDialogsTest, TheIntradayFormCountsTheIntervalsTicksAndLargeTrades) {
    CAreaStatisticsDlg dialog(Stock("600001", 0x1101), FALSE, nullptr);
    ASSERT_TRUE(dialog.Create(CAreaStatisticsDlg::kTrendDialog, top_));
    ASSERT_EQ(frame_->sent.size(), 1u) << "the ticks are asked at once";
    EXPECT_EQ(frame_->kinds[0], 1);
    const std::string request = frame_->sent[0];
    ASSERT_EQ(request.size(), 36u);
    const PacketReader asked = Reader(request);
    EXPECT_EQ(asked.Type(), 0x0601);
    EXPECT_EQ(asked.Get<WORD>(16), 0xFFF0);
    EXPECT_EQ(asked.CodeAt(20), Stock("600001", 0x1101)->code);
    EXPECT_EQ(asked.Get<std::int16_t>(28), -1);
    EXPECT_EQ(asked.Get<std::int32_t>(32), 0);

    // Cumulative volumes in shares, in the interval: 501 lots bought at the
    // ask (the first tick counts whole), 500 sold at the bid, 200 midway,
    // half each, as the panel's 外盘 and 内盘 count them; one tick before
    // and one after it.
    const int m1100 = ClockToMinuteIndex(0x1101, 1100);
    const struct {
        int minute;
        std::int32_t price, bid, ask;
        std::uint32_t volume;
    } ticks[] = {{m1100 - 1, 10000, 9990, 10000, 100},
                 {m1100, 10000, 9990, 10000, 50100},
                 {m1100 + 1, 10100, 10100, 10110, 100100},
                 {ClockToMinuteIndex(0x1101, 1330), 9900, 9890, 9910, 120100},
                 {ClockToMinuteIndex(0x1101, 1331), 9000, 8990, 9000, 200000}};
    // The head takes 20 bytes and a tick 24, of which the last four stay zero.
    std::string answer(20 + 24 * std::size(ticks), '\0');
    Put(answer, 0, WORD{0x0601});
    Put(answer, 4, asked.Key());
    Put(answer, 16, static_cast<std::int32_t>(std::size(ticks)));
    for (std::size_t i = 0; i < std::size(ticks); ++i) {
        const std::size_t at = 20 + 24 * i;
        Put(answer, at, static_cast<WORD>(ticks[i].minute));
        Put(answer, at + 4, ticks[i].price);
        Put(answer, at + 8, ticks[i].volume);
        Put(answer, at + 12, ticks[i].bid);
        Put(answer, at + 16, ticks[i].ask);
    }
    // The ticks are of the market's trading day, not of the clock's day.
    GetMarketTable(0x1101)->marketImage.header.tradeDate = 20241215;
    dialog.SetInterval(0, 0, 1100, 1330);
    ASSERT_EQ(dialog.OnAnswer(Reader(answer)), 1);
    const std::vector<CString>& texts = dialog.GetValueTexts();
    ASSERT_EQ(texts.size(), 18u);
    EXPECT_EQ(texts[0], "12/15 11:00");
    EXPECT_EQ(texts[1], "12/15 13:30");
    // The midday break is left out and both ends count: 30 minutes up to 11:30, 30 from 13:00, and
    // one more.
    EXPECT_EQ(texts[2], "61") << "11:00 to 13:30 on the share clock";
    EXPECT_EQ(texts[3], "10.00");
    EXPECT_EQ(texts[4], "10.10");
    EXPECT_EQ(texts[5], "9.90");
    EXPECT_EQ(texts[6], "9.90");
    EXPECT_EQ(texts[13], "3");
    // The midway trade of 200 lots gives 100 to each side: 500 + 100 = 600 here, 501 + 100 = 601
    // below, 1201 in all.
    EXPECT_EQ(texts[11], "600") << "内盘: sold at the bid, and half the trade midway";
    EXPECT_EQ(texts[12], "601") << "外盘";
    EXPECT_EQ(texts[14], "1201");
    // Volume and count of the large trades together: 501 + 500 lots in two trades. The trade of
    // 200 lots stays below the threshold.
    EXPECT_EQ(texts[15], "1001[2个]");
    EXPECT_EQ(texts[16], "501[1个]");
    EXPECT_EQ(texts[17], "500[1个]") << "500 lots is large";
    ASSERT_EQ(dialog.GetLargeTrades().size(), 2u);
    EXPECT_EQ(dialog.GetLargeTrades()[0].direction, "主买");
    EXPECT_EQ(dialog.GetLargeTrades()[1].direction, "主卖");
    EXPECT_EQ(dialog.GetLargeTrades()[1].time, " 11:01");
    EXPECT_EQ(dialog.GetLargeTrades()[1].date, "12/15");
    // Shares of the 1201 lots, cut to whole percents: large and other buying, then large and other
    // selling. 501 gives 41 and 100 gives 8; the last figure is what is missing to 100, here 2.
    EXPECT_EQ(dialog.GetPiePercents(), (std::array<int, 5>{41, 8, 41, 8, 2}));

    // The same figures again: nothing is appended twice.
    dialog.Compute();
    EXPECT_EQ(dialog.GetLargeTrades().size(), 2u);
    // A higher threshold: no large trades left.
    dialog.SetDlgItemText(CAreaStatisticsDlg::kThresholdEdit, "600");
    dialog.OnChangeThreshold();
    EXPECT_TRUE(dialog.GetLargeTrades().empty());
    EXPECT_EQ(dialog.GetPiePercents(), (std::array<int, 5>{0, 50, 0, 49, 1}));

    // Leaving the statistics tab shows the list with no label over it.
    CWnd* list = dialog.GetDlgItem(CAreaStatisticsDlg::kLargeList);
    // The notice that the tab is about to change is built by hand, so no click on the tabs is
    // needed.
    NMHDR leave{dialog.GetDlgItem(CAreaStatisticsDlg::kTabs)->m_hWnd, CAreaStatisticsDlg::kTabs, TCN_SELCHANGING};
    dialog.SendMessage(WM_NOTIFY, CAreaStatisticsDlg::kTabs, reinterpret_cast<LPARAM>(&leave));
    // Reads the window's own style bit, so a hidden parent does not make a child count as hidden.
    const auto shown = [](CWnd* window) { return (window->GetStyle() & WS_VISIBLE) != 0; };
    EXPECT_TRUE(shown(list));
    CRect listPlace;
    list->GetWindowRect(&listPlace);
    for (CWnd* child = dialog.GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        CRect place;
        child->GetWindowRect(&place);
        // Plain labels have the control id -1; the mask makes the test hold whether it comes back
        // as -1 or as 65535. Both rectangles are in screen coordinates, so they can be intersected
        // as they are.
        if (child != list && shown(child) && (child->GetDlgCtrlID() & 0xFFFF) == 0xFFFF) {
            EXPECT_FALSE(CRect().IntersectRect(&place, &listPlace)) << "a label over the list";
        }
    }
    dialog.DestroyWindow();
}

}  // namespace
}  // namespace gridtest
