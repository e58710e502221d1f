/*
 * Exercises the quote alarms from their file format, through the checks made on quote answers, to
 * the list window and the settings dialogs. FileBytes builds the bytes a file should hold, while
 * QuoteRecord and Answer build the packets that CheckAnswer and the list window are given. The
 * fixture's hook answers message boxes and keeps their texts in boxes_. Steps for a modal dialog
 * are queued with Then before DoModal and run inside it. The pop-up switch is shared by all alarm
 * data, so tests that turn it on set it back to 0.
 */
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "comm/AlarmRunState.h"
#include "comm/CStockInfo.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketWriter.h"
#include "foundation/AppPath.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CListCtrl.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/HeadlessDesktop.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/support/PacketHeaders.h"
#include "tests/tools/ToolsDialogTest.h"
#include "tools/alarms/CDlgHQAlarmList.h"
#include "tools/alarms/CDlgHQAlarmParam.h"
#include "tools/alarms/CHQAlarmSetPageStock.h"
#include "tools/alarms/CHQAlarmSetSheet.h"
#include "tools/alarms/AlarmQuoteValues.h"
#include "tools/alarms/CHqAlarmData.h"

namespace toolstest {
namespace {

// The bytes of values, as the alarm file should hold them.
struct FileBytes {
    std::string bytes;
    template <class T>
    FileBytes& Put(T value) {
        // Appends the value's raw memory, so the argument's type decides how many bytes are
        // written. This is why callers spell out WORD{...} or std::int32_t{...} instead of passing
        // bare numbers.
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    FileBytes& Text(std::string_view text) {
        // One length byte and then the characters, with no terminator: "600000" takes 7 bytes.
        bytes += static_cast<char>(text.size());
        bytes += text;
        return *this;
    }
    FileBytes& Head(std::int32_t count) {
        // Eight thresholds of 8 bytes and three 4-byte numbers make 76 bytes. The pop-up switch is
        // not part of the head; it follows the last stock.
        for (double threshold : CHqAlarmData::kDefaultThresholds) Put(threshold);
        return Put(count).Put(std::int32_t{2043}).Put(std::int32_t{0});
    }
};

// A quote record of a share (32 bytes and its 112-byte body): the fields
// the tests read, by offset.
std::string QuoteRecord(const StockCode& code, std::vector<std::pair<std::size_t, std::int32_t>> fields) {
    PacketWriter record;
    record.Put(QuoteRecordHead{code, {}});
    record.Put(StockQuoteBody{});
    // Offsets count from the start of the record, head included, and each value overwrites four
    // bytes of what was put there above.
    for (const auto& [offset, value] : fields) record.Put(offset, value);
    return record.Take();
}

// The count is passed apart from the records, so a test can announce 0, -1 or too many while the
// bytes say otherwise.
std::string Answer(WORD type, std::int32_t count, const std::vector<std::string>& records) {
    PacketWriter packet(testsupport::HeaderOf(type));
    packet.Put(kWideCountAt, count);
    for (const std::string& record : records) packet.Bytes(record);
    return packet.Take();
}

// The reader is given the string's own bytes. In CheckAnswer(Reader(Answer(...))) the temporary
// packet lives until the whole call has returned; a reader kept longer needs a named string.
PacketReader Reader(const std::string& packet) { return PacketReader(packet.data(), static_cast<int>(packet.size())); }

// Offsets into a whole record. The head takes 32 bytes, so offset 32 is the first field of the
// body.
constexpr std::size_t kLastVolume = 12;
constexpr std::size_t kOpen = 32;
constexpr std::size_t kLast = 44;
constexpr std::size_t kTotalVolume = 48;
constexpr std::size_t kFirstBid = 60;
constexpr std::size_t kLotShares = 136;

class AlarmTest : public ToolsDialogTest {
protected:
    void SetUp() override {
        ToolsDialogTest::SetUp();
        plat::Desktop::Install(desktop_);
        // Questions are answered yes.
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            // An empty answer lets any other modal window run for real, which the dialog tests
            // need for their steps.
            if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
            boxes_.emplace_back(request.text.GetString());
            return (request.style & MB_YESNO) != 0 ? IDYES : IDOK;
        });
        // Prices in records are in thousandths: this reference is 10.00, and a last price of 11000
        // is 10 % above it.
        Stock(0x1101, "600000")->referencePrice = 10000;
        // Paired with the -1 in TearDown; a change to one needs the same change to the other.
        WaitAlarmState(1);
    }
    void TearDown() override {
        WaitAlarmState(-1);
        plat::Desktop::Install(nullptr);
        ToolsDialogTest::TearDown();
    }
    static CString FilePath() { return GetAppPath(kPathSetting) + "HqAlarm.Dat"; }
    // The data of the file path, with 600000 listed at 10.00 +-5 %.
    static std::unique_ptr<CHqAlarmData> Watching() {
        auto data = std::make_unique<CHqAlarmData>(FilePath());
        // The 5 % gives breaks at 10.50 and 9.50. The 1000 is the price scale, which puts the high
        // and low marks at 10000.
        data->Stocks().push_back(AlarmStockItem::Init(Code(0x1101, "600000"), 10.0, 0.05, 1000));
        return data;
    }
    static std::vector<std::string> Reasons(const CHqAlarmData& data) {
        std::vector<std::string> reasons;
        for (const AlarmHit& hit : data.GetHits()) reasons.emplace_back(hit.reason.GetString());
        return reasons;
    }
    std::shared_ptr<plat::HeadlessDesktop> desktop_ = std::make_shared<plat::HeadlessDesktop>();
};

TEST_F(AlarmTest, TheAlarmFileHoldsTheConditionsAndStocksAndADamagedOneIsKeptAside) {
    const CString path = FilePath();
    {
        CHqAlarmData data(path);
        ASSERT_EQ(data.Save(), 1);
    }
    // Eight thresholds (64 bytes) and four 4-byte numbers: the count, 2043, 0 and the pop-up
    // switch.
    EXPECT_EQ(plat::ReadFileContents(path.str())->size(), 80u) << "no stocks";

    // Set to 1 so that the last four bytes of the expected file differ from the switch's usual 0.
    CHqAlarmData::PopUpSwitch() = 1;
    auto data = Watching();
    data->Stocks()[0].lastTotalVolume = 7;
    ASSERT_EQ(data->Save(), 1);
    // One stock adds 37 bytes to the 80: 7 for the code with its length, 2 for the market word, 16
    // for the two breaks and 12 for the high mark, the low mark and the last volume.
    const std::string one = FileBytes()
                                .Head(1)
                                .Text("600000")
                                .Put(WORD{0x1101})
                                .Put(10.5)
                                .Put(9.5)
                                .Put(std::int32_t{10000})
                                .Put(std::int32_t{10000})
                                .Put(std::int32_t{7})
                                .Put(std::int32_t{1})
                                .bytes;
    EXPECT_EQ(*plat::ReadFileContents(path.str()), one);
    EXPECT_EQ(one.size(), 117u);

    // A short code, the long string form, and a negative count.
    std::string longForm = FileBytes().Head(2).Text("6000").bytes;
    longForm += FileBytes().Put(WORD{0x1101}).Put(1.0).Put(2.0).Put(std::int32_t{3}).Put(std::int32_t{4}).Put(std::int32_t{5}).bytes;
    // A length byte of 0xFF announces the long form: the real length follows as a WORD, here 6,
    // and then the characters.
    longForm += FileBytes().Put(BYTE{0xFF}).Put(WORD{6}).bytes + "000001";
    longForm += FileBytes().Put(WORD{0x1201}).Put(1.0).Put(2.0).Put(std::int32_t{3}).Put(std::int32_t{4}).Put(std::int32_t{5}).Put(std::int32_t{0}).bytes;
    ASSERT_TRUE(plat::ReplaceFileContents(path.str(), longForm));
    CHqAlarmData read(path);
    EXPECT_EQ(read.Load(path), 1);
    ASSERT_EQ(read.Stocks().size(), 2u);
    // The four characters are filled up with zero bytes to the six of a code; nothing of the next
    // field may leak in.
    EXPECT_EQ(std::string(read.Stocks()[0].code.code, 6), std::string("6000\0\0", 6));
    EXPECT_EQ(read.Stocks()[1].code.GetCode(), "000001");
    // The switch was 1 until this load, so the 0 shows that it was read from the end of the file
    // and that both records before it were measured correctly.
    EXPECT_EQ(CHqAlarmData::PopUpSwitch(), 0);

    // A count of -3 reads as no stocks, so the 1 straight after the head is taken as the switch.
    ASSERT_TRUE(plat::ReplaceFileContents(path.str(), FileBytes().Head(-3).Put(std::int32_t{1}).bytes));
    CHqAlarmData negative(path);
    EXPECT_EQ(negative.Load(path), 1);
    EXPECT_TRUE(negative.Stocks().empty());
    EXPECT_EQ(CHqAlarmData::PopUpSwitch(), 1) << "read from the next four bytes";

    // Only 24 bytes, so loading ends after the third threshold and the fourth keeps its default of
    // 0.1.
    std::string shortFile = FileBytes().Put(1.0).Put(2.0).Put(3.0).bytes;
    ASSERT_TRUE(plat::ReplaceFileContents(path.str(), shortFile));
    CHqAlarmData damaged(path);
    EXPECT_EQ(damaged.Load(path), 0);
    EXPECT_EQ(damaged.thresholds[2], 3.0) << "what was read stays";
    EXPECT_EQ(damaged.thresholds[3], 0.1);
    // The damaged file is moved to a name ending in .bad with its bytes unchanged, so nothing
    // remains at the usual path.
    EXPECT_FALSE(plat::PathExists(path.str()));
    EXPECT_EQ(plat::ReadFileContents((path + ".bad").str()), shortFile);
    CHqAlarmData::PopUpSwitch() = 0;
}

TEST_F(AlarmTest, TheTestsFireInTheirOrderOverTheRecordsOfAnAnswer) {
    auto data = Watching();
    const StockCode pufa = Code(0x1101, "600000");
    const std::string stopped = QuoteRecord(pufa, {});
    // With this bit on, the empty record is reported as a trading stop alone. Without it, below,
    // the same record counts as a price of 0.
    data->mask |= CHqAlarmData::kTradingStop;
    EXPECT_EQ(data->CheckAnswer(Reader(Answer(0x0A03, 1, {stopped}))), 1);
    EXPECT_EQ(Reasons(*data), (std::vector<std::string>{"停板预警"}));

    data = Watching();
    // A price of 0 is under the lower break of 9.50, a fall from the reference of 10.00 and a new
    // low. That moves the low mark, so the second pass gives a shorter message, which counts as
    // new; the third pass repeats that one and adds no hit.
    EXPECT_EQ(data->CheckAnswer(Reader(Answer(0x0A03, 1, {stopped}))), 1);
    EXPECT_EQ(Reasons(*data), (std::vector<std::string>{"冲破下破价预警|跌幅预警|创新低预警"}));
    EXPECT_EQ(data->CheckAnswer(Reader(Answer(0x0A03, 1, {stopped}))), 1) << "the low mark moved";
    EXPECT_EQ(Reasons(*data).back(), "冲破下破价预警|跌幅预警");
    EXPECT_EQ(data->CheckAnswer(Reader(Answer(0x0A03, 1, {stopped}))), 0) << "the same message again";

    // 11.00 on a lot size of 0 (100 counts): 1000 lots worth 110 (x10,000),
    // all of the day's volume, and a bid surplus of 1000 lots.
    data = Watching();
    // A price of 11.00 is over the upper break of 10.50, 10 % over the reference and a new high.
    // With bids and no asks the order ratio is 100 %. All seven reasons are joined into one hit,
    // in the order the tests run.
    const std::string rising = QuoteRecord(pufa, {{kLast, 11000}, {kOpen, 10000}, {kLastVolume, 100000},
                                                  {kTotalVolume, 100000}, {kFirstBid, 100000}, {kLotShares, 0}});
    EXPECT_EQ(data->CheckAnswer(Reader(Answer(0x0201, 1, {rising}))), 1);
    EXPECT_EQ(Reasons(*data), (std::vector<std::string>{"冲破上破价预警|大笔限值预警|大笔份额预警|委差预警|委比预警|涨幅预警|创新高预警"}));
    EXPECT_EQ(data->GetHits()[0].volume, 1000);
    EXPECT_DOUBLE_EQ(data->GetHits()[0].price, 11.0);

    // Asks only: neither order test fires; and a stock not listed, a
    // count of 0 or below, or a record cut short adds nothing.
    data = Watching();
    // The last price equals the reference and lies between the breaks, so no price test fires.
    // Offset 100 is the first ask volume.
    const std::string asks = QuoteRecord(pufa, {{kLast, 10000}, {kTotalVolume, 1}, {kOpen, 1}, {100, 900000}});
    const std::string other = QuoteRecord(Code(0x1201, "000001"), {});
    EXPECT_EQ(data->CheckAnswer(Reader(Answer(0x0A03, 2, {asks, other}))), 0);
    // This record would raise an alarm if it were read, so the 0 comes from the count alone.
    EXPECT_EQ(data->CheckAnswer(Reader(Answer(0x0A03, 0, {stopped}))), 0);
    EXPECT_EQ(data->CheckAnswer(Reader(Answer(0x0A03, -1, {stopped}))), 0);
    // The record that would fire is put second and loses its last byte, so a result of 0 shows
    // that it was not evaluated.
    std::string cut = Answer(0x0A03, 2, {asks, stopped});
    cut.pop_back();
    EXPECT_EQ(data->CheckAnswer(Reader(cut)), 0) << "the second record passes the end";
    EXPECT_TRUE(data->GetHits().empty());
}

// Five bid and five ask volumes of a record sum past 32 bits.
TEST_F(AlarmTest, OrderSumsOfReceivedVolumesDoNotOverflow) {
    std::vector<std::pair<std::size_t, std::int32_t>> fields;
    for (std::size_t level = 0; level < 5; ++level) {
        // Each level takes 8 bytes: the bid volumes lie at 60, 68 and so on to 92, the ask volumes
        // at 100 to 132.
        fields.emplace_back(60 + 8 * level, 2000000000);
        fields.emplace_back(100 + 8 * level, 1000000000);
    }
    const std::string record = QuoteRecord(Code(0x1101, "600000"), fields);
    const PacketReader reader(record.data(), static_cast<int>(record.size()));
    const alarmvalues::Quote quote(reader);
    // The bids sum to 10,000,000,000 and the asks to 5,000,000,000, both beyond 32 bits. The ratio
    // is their difference over their total, 5 / 15 or 33.3 %, and the difference is then given in
    // lots of 100.
    EXPECT_NEAR(alarmvalues::OrderRatio(quote), 100.0 / 3, 1e-9);
    EXPECT_EQ(alarmvalues::OrderDiff(quote), 5000000000.0 / 100);
}

TEST_F(AlarmTest, TheListTakesAnswersWhileAlarmsRunAndShowsTheirMessages) {
    const HWND window = CDlgHQAlarmList::Make(CWnd::FromHandle(owner_));
    ASSERT_TRUE(::IsWindow(window));
    CDlgHQAlarmList* list = CDlgHQAlarmList::Instance();
    EXPECT_EQ(CDlgHQAlarmList::Make(CWnd::FromHandle(owner_)), window) << "one list";
    EXPECT_EQ(::SendMessage(window, g_msgCompileData, 3, 0), -1) << "no page frame to start";
    EXPECT_EQ(::SendMessage(window, g_msgCompileData, 5, 0), 1);
    list->Data().Stocks().push_back(AlarmStockItem::Init(Code(0x1101, "600000"), 10.0, 0.05, 1000));
    std::vector<const StockCode*> codes;
    // The message fills the vector whose address travels in lParam; SendMessage waits for it, so a
    // local will do.
    EXPECT_EQ(::SendMessage(window, g_msgCompileData, 7, reinterpret_cast<LPARAM>(&codes)), 1);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0]->GetCode(), "600000");

    // Only the last price is set, so of the seven reasons in the earlier test just the three about
    // price are expected below.
    const std::string answer = Answer(0x0A03, 1, {QuoteRecord(Code(0x1101, "600000"), {{kLast, 11000}})});
    CommEvent event;
    event.eventCode = CommEvent::kAnswerData;
    event.state = CommEvent::kComplete;
    // The event points into `answer`, which has to stay alive and unchanged through both sends
    // below.
    event.packet = reinterpret_cast<const BYTE*>(answer.data());
    event.totalLength = event.receivedLength = static_cast<LONG>(answer.size());
    ::SendMessage(window, g_msgCompileData, 6, 0);
    // The same event is sent twice. With alarms switched off by message 6 it is refused with 0 and
    // a log line; after message 6 with 1 it is taken.
    EXPECT_EQ(::SendMessage(window, g_msgCommData, 0, reinterpret_cast<LPARAM>(&event)), 0) << "alarms stopped";
    EXPECT_NE(plat::ReadFileContents((GetAppPath(kPathSetting) + "runlog.dat").str()).value_or("").find("没运行预警"),
              std::string::npos);

    ::SendMessage(window, g_msgCompileData, 6, 1);
    CHqAlarmData::PopUpSwitch() = 1;
    // Four bytes are enough, since the headless desktop notes the play request as text in Calls().
    ASSERT_TRUE(plat::ReplaceFileContents((GetAppPath(kPathSetting) + "AlarmSound.wav").str(), "RIFF"));
    EXPECT_EQ(::SendMessage(window, g_msgCommData, 0, reinterpret_cast<LPARAM>(&event)), 1);
    EXPECT_TRUE(::IsWindowVisible(window)) << "the pop-up switch brings it up";
    auto* rows = static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(window, 10158)));
    ASSERT_EQ(rows->GetItemCount(), 1);
    EXPECT_EQ(rows->GetItemText(0, 0), "600000");
    EXPECT_EQ(rows->GetItemText(0, 1), "浦发银行");
    EXPECT_EQ(rows->GetItemText(0, 3), "11.00") << "the stock's two decimals";
    EXPECT_EQ(rows->GetItemText(0, 5), "冲破上破价预警|涨幅预警|创新高预警");
    // The reason shows whole: its column is wider than the text.
    EXPECT_GT(rows->GetColumnWidth(5), rows->GetStringWidth(rows->GetItemText(0, 5)));
    // The column's own width is 100; it grows for the long reason and is back at 100 once the list
    // is cleared below.
    EXPECT_GT(rows->GetColumnWidth(5), 100);
    EXPECT_EQ(desktop_->Calls().size(), 1u);
    EXPECT_NE(desktop_->Calls()[0].find("AlarmSound.wav once"), std::string::npos) << desktop_->Calls()[0];
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window, 7)));

    ::SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(::IsWindowVisible(window)) << "closing hides";
    EXPECT_TRUE(::IsWindow(window));
    ::SendMessage(window, WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), 0);
    // The fixture's hook answers this question with yes, which is what lets the hits be cleared.
    EXPECT_EQ(boxes_, (std::vector<std::string>{"确实在清空所有预警信息吗？"}));
    EXPECT_TRUE(list->Data().GetHits().empty());
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, 7)));
    EXPECT_EQ(rows->GetColumnWidth(5), 100) << "an empty list keeps the column's own width";
    CHqAlarmData::PopUpSwitch() = 0;
    ::DestroyWindow(window);
    // Destroying the window ends the single instance, so neither `list` nor `rows` may be used
    // from here on.
    EXPECT_EQ(CDlgHQAlarmList::Instance(), nullptr);
    EXPECT_EQ(plat::ReadFileContents((GetAppPath(kPathSetting) + "HqAlarm.Dat").str())->size(), 117u)
        << "saved as it goes";
}

TEST_F(AlarmTest, TheSettingsTakeNothingUntilEveryThresholdOnIsANumber) {
    auto data = Watching();
    {
        CHQAlarmSetSheet sheet("预警设置", CWnd::FromHandle(owner_), 0, data.get());
        Then([&] {
            // The stock is already in the data, so adding it is refused with -1 and a message; the
            // second stock is new and goes into the page's own list.
            EXPECT_EQ(sheet.StockPage().AddStock(Stock(0x1101, "600000")), -1);
            EXPECT_EQ(boxes_, (std::vector<std::string>{"加入股票浦发银行(600000)不成功:已经存在!"}));
            EXPECT_EQ(sheet.StockPage().AddStock(Stock(0x1201, "000001")), 1);
            sheet.SetActivePage(&sheet.Conditions());
        });
        Then([&] {
            CWnd& page = sheet.Conditions();
            // Text in the rise field that is no number makes the first OK fail. The fall field is
            // no number either, but its check box is cleared, so it must not be complained about.
            page.SetDlgItemText(10171, "1x");
            page.SetDlgItemText(10172, "abc");
            page.CheckDlgButton(10135, BST_UNCHECKED);
            ClickItem(IDOK);
        });
        Then([&] {
            EXPECT_EQ(boxes_.back(), "请输入正确的涨幅数据");
            // The page already holds two stocks here while the data still has one: pages work on
            // their own copy until an OK passes every check.
            EXPECT_EQ(data->Stocks().size(), 1u) << "nothing applied";
            // Blanks around a number are accepted, so this second OK closes the sheet.
            sheet.Conditions().SetDlgItemText(10171, " 1 ");
            ClickItem(IDOK);
        });
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }
    const auto log = plat::ReadFileContents((GetAppPath(kPathSetting) + "runlog.dat").str());
    EXPECT_NE(log.value_or("").find("SYSTEM:2K"), std::string::npos) << "the cut tab control is logged";
    EXPECT_DOUBLE_EQ(data->thresholds[CHqAlarmData::kRiseLimit], 1.0);
    EXPECT_DOUBLE_EQ(data->thresholds[CHqAlarmData::kFallLimit], 5.0) << "its test off, its edit not read";
    // Clearing the check box took just the fall bit out of the mask.
    EXPECT_EQ(data->mask, 2043u & ~CHqAlarmData::kFall);
    ASSERT_EQ(data->Stocks().size(), 2u);
    EXPECT_DOUBLE_EQ(data->Stocks()[1].upperBreak, 0.0) << "no previous close in the fixture";
    // Two stocks with six-character codes: 80 + 2 * 37 = 154 bytes, so accepting the sheet also
    // saved the file.
    EXPECT_EQ(plat::ReadFileContents(CHqAlarmData::DefaultPath().str())->size(), 80u + 2 * 37);

    CHQAlarmSetSheet sheet("预警设置", CWnd::FromHandle(owner_), 0, data.get());
    Then([&] {
        CWnd& page = sheet.StockPage();
        auto* rows = static_cast<CListCtrl*>(page.GetDlgItem(10158));
        rows->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        // Button 5 removes the selected row from the page's list, leaving one there; cancelling
        // then leaves both stocks in the data.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), 0);
        EXPECT_EQ(sheet.StockPage().Items().size(), 1u);
        ClickItem(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(data->Stocks().size(), 2u) << "cancel keeps the stocks";

    boxes_.clear();
    // A reference into the vector, which the dialog also points at: adding or removing stocks
    // while it is in use would leave both dangling.
    AlarmStockItem& item = data->Stocks()[0];
    CDlgHQAlarmParam prices(CWnd::FromHandle(owner_), &item);
    // One step presses OK three times. The first two are refused with a message and leave the
    // dialog open, so the third can still correct the prices and close it.
    Then([&] {
        EXPECT_EQ(ItemText(10169), "10.50");
        ::SetWindowText(Item(10169), "-1");
        ClickItem(IDOK);
        ::SetWindowText(Item(10169), "1.2.3");
        ClickItem(IDOK);
        ::SetWindowText(Item(10169), "12");
        ::SetWindowText(Item(10170), "  8.5");
        ClickItem(IDOK);
    });
    EXPECT_EQ(prices.DoModal(), IDOK);
    EXPECT_EQ(boxes_, (std::vector<std::string>{"上破价不能小于0,请重新输入!", "上破价输入不合法!"}));
    EXPECT_DOUBLE_EQ(item.upperBreak, 12.0);
    EXPECT_DOUBLE_EQ(item.lowerBreak, 8.5);
}

// A stock page handed no alarm data applies nothing and logs why.
TEST_F(AlarmTest, AStockPageWithoutAlarmDataLogsItsApply) {
    // The page is used as a bare object without a window, so with no data ApplyData has to stop
    // before it needs any control.
    CHQAlarmSetPageStock page;
    page.SetData(nullptr);
    page.ApplyData();
    const auto log = plat::ReadFileContents((GetAppPath(kPathSetting) + "runlog.dat").str());
    EXPECT_NE(log.value_or("").find("设置数据错误"), std::string::npos);
}

}  // namespace
}  // namespace toolstest
