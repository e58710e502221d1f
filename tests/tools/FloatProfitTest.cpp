/*
 * Checks the trade book behind the floating-profit calculator, first on its own and then through
 * its dialog. The book tests feed trades and hand-built quote answers to TradeBook and compare its
 * sums and saved bytes with values worked out here. The dialog test queues its steps with Then
 * before DoModal, which does not return until the dialog closes. In those steps, messages stand in
 * for the dragged instrument and the server's answer, a hook answers message boxes and file
 * dialogs, and RecordingTarget keeps what the dialog sends.
 */
#include <cstring>
#include <string>
#include <vector>

#include "comm/OfflineRequestTarget.h"
#include "comm/PacketReader.h"
#include "comm/PacketWriter.h"
#include "formula/DragDataRecord.h"
#include "foundation/AppPath.h"
#include "platform/afx/CListCtrl.h"
#include "platform/afx/FileDialogApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/tools/ToolsDialogTest.h"
#include "tools/calculators/CDlgFloatProfitCalc.h"
#include "tools/calculators/TradeBook.h"
#include "tests/support/QuotePushPacket.h"
#include "tests/support/WiredOfflineTarget.h"

namespace toolstest {
namespace {

// The little-endian bytes of values and counted texts, as the book's file
// should hold them.
class Bytes {
public:
    // Writes as many bytes as T has, so the caller must name the exact type: 10.0f adds four bytes
    // and 100000.0 adds eight.
    template <class T>
    Bytes& Put(T value) {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    // One byte of length, then the characters with no closing zero. The length counts bytes, not
    // characters, so a text may hold at most 255 of them.
    Bytes& Text(const char* text) {
        bytes_ += static_cast<char>(std::strlen(text));
        bytes_ += text;
        return *this;
    }
    Bytes& Raw(const char* text, std::size_t n) {
        bytes_.append(text, n);
        return *this;
    }
    const std::string& str() const { return bytes_; }

private:
    std::string bytes_;
};

// 2026-12-14 10:00 in Shanghai.
constexpr std::int64_t kDecember14 = 1797213600;

TradeStock Traded(WORD type, const char* code, const char* name) { return {Code(type, code), code, name}; }

// A quote answer of the book's request: one record per price, each 32
// bytes and a body of its market, the last price at 12 into the body.
std::string QuoteAnswer(const std::vector<std::pair<StockCode, std::int32_t>>& prices, BYTE sequence = 0x67) {
    // The request for no instruments supplies the header, so only sequence and count need
    // changing. The default 0x67 is the sequence in the book's own request; another value makes an
    // answer the book did not ask for.
    PacketWriter packet;
    packet.Bytes(TradeBook::QuoteRequest({}));
    RequestHeader header = packet.Header();
    header.requestIndex = sequence;
    header.count = static_cast<std::int16_t>(prices.size());
    packet.SetHeader(header);
    for (const auto& [code, price] : prices) packet.Bytes(testsupport::QuoteRecordOf(code, price));
    return packet.Take();
}

TEST(TradeBookTest, LotsMakeTheAveragesTheRealisedProfitAndTheCapitalLeft) {
    plat::Clock::SetUnixTime(kDecember14);
    TradeBook book;
    book.totalCapital = 50000;
    const TradeStock pufa = Traded(0x1101, "600000", "浦发银行");
    // The flag after the side is true to book a lot and false to take one back. Without a record
    // both calls are refused, and neither may leave an empty record behind.
    EXPECT_EQ(book.Book(pufa, TradeSide::Sell, true, {10, 100}), BookOutcome::NoTradeData);
    EXPECT_EQ(book.Book(pufa, TradeSide::Buy, false, {10, 100}), BookOutcome::Nothing);
    EXPECT_TRUE(book.records.empty());

    book.Book(pufa, TradeSide::Buy, true, {10, 1000});
    book.Book(pufa, TradeSide::Buy, true, {12, 1000});
    ASSERT_EQ(book.records.size(), 1u);
    // (10 * 1000 + 12 * 1000) / 2000 = 11. Taking the second lot back leaves the first alone, so
    // the average returns to 10.
    EXPECT_FLOAT_EQ(book.records[0].buyAverage, 11);
    EXPECT_EQ(book.records[0].buyQuantity, 2000);
    book.Book(pufa, TradeSide::Buy, false, {12, 1000});
    EXPECT_FLOAT_EQ(book.records[0].buyAverage, 10);
    EXPECT_EQ(book.records[0].buyQuantity, 1000);
    EXPECT_EQ(book.records[0].date, "2026/12/14") << "the virtual clock's day";

    // One more than the 1000 held. The refusal has to come before any field is touched.
    EXPECT_EQ(book.Book(pufa, TradeSide::Sell, true, {12, 1001}), BookOutcome::BuysShort);
    EXPECT_EQ(book.records[0].sellQuantity, 0) << "nothing changed";
    EXPECT_EQ(book.Book(pufa, TradeSide::Sell, true, {12, 500}), BookOutcome::Booked);
    // The gain is (12 - 10) * 500 = 1000. Tax at 10 per mille falls on the 500 sold at both
    // prices, 5000 at cost and 6000 at sale, so 110 comes off.
    EXPECT_FLOAT_EQ(book.records[0].realised, 890);
    // 10000 bought, 6000 sold, 16000 taxed at 10 per mille.
    EXPECT_DOUBLE_EQ(book.remainingCapital, 50000 - (10000 - 6000 + 160));

    const TradeStock pingan = Traded(0x1201, "000001", "平安银行");
    book.Book(pingan, TradeSide::Buy, true, {8, 100});
    ASSERT_EQ(book.records.size(), 2u);
    book.Book(pingan, TradeSide::Buy, false, {8, 100});
    EXPECT_EQ(book.records.size(), 1u) << "its only lot taken back, the record goes";
    EXPECT_DOUBLE_EQ(book.remainingCapital, 50000 - 4160);
}

TEST(TradeBookTest, AQuoteAnswerSetsTheFloatingProfitOfItsRecordsUpToTheAnswersEnd) {
    TradeBook book;
    book.Book(Traded(0x1101, "600000", "浦发银行"), TradeSide::Buy, true, {10, 1000});
    book.Book(Traded(0x1101, "600000", "浦发银行"), TradeSide::Sell, true, {12, 500});
    book.Book(Traded(0x1201, "000001", "平安银行"), TradeSide::Buy, true, {8, 100});

    // Twenty bytes come before the first instrument, which takes two bytes of market type, low
    // byte first, and six of code. The length is passed because the text holds zeros, and the
    // literal is split because \x11 would otherwise take in the 6 as a further hex digit.
    EXPECT_EQ(TradeBook::QuoteRequest({Code(0x1101, "600000")}),
              std::string("\x01\x02\x67\0\0\0\0\0\0\0\0\0\0\0\0\0\x01\0\0\0\x01\x11"
                          "600000",
                          28));

    // The record is whole and names a held stock, but sequence 0x66 is not the book's, so no
    // record is updated.
    const std::string other = QuoteAnswer({{Code(0x1101, "600000"), 11500}}, 0x66);
    EXPECT_TRUE(book.TakeQuotes(PacketReader(other.data(), static_cast<int>(other.size()))).empty());

    std::string answer = QuoteAnswer({{Code(0x1101, "600000"), 11500}, {Code(0x1201, "000001"), 9000}});
    answer.resize(answer.size() - 1);  // the second record cut short
    // The result lists the indexes of the records that got a price. Record 0 was read whole before
    // the data ran out; record 1 keeps its floating profit of 0.
    EXPECT_EQ(book.TakeQuotes(PacketReader(answer.data(), static_cast<int>(answer.size()))), std::vector<int>{0});
    // Prices come in thousandths: 11500 is 11.5, and the 500 still held gain (11.5 - 10) * 500 =
    // 750, with no tax taken off.
    EXPECT_FLOAT_EQ(book.records[0].floating, 750);
    EXPECT_FLOAT_EQ(book.records[1].floating, 0);
    EXPECT_FLOAT_EQ(book.TotalFloating(), 750);
    EXPECT_FLOAT_EQ(book.TotalRealised(), 890);
}

TEST(TradeBookTest, TheBookFileHoldsItsRecordsAndLotsAndReadsBack) {
    plat::Clock::SetUnixTime(kDecember14);
    TradeBook book;
    book.totalCapital = 100000;
    book.Book(Traded(0x1101, "600000", "浦发银行"), TradeSide::Buy, true, {10, 1000});
    book.Book(Traded(0x1101, "600000", "浦发银行"), TradeSide::Sell, true, {12, 500});
    book.Book(Traded(0x1201, "000001", "平安银行"), TradeSide::Buy, true, {8, 300});
    book.Book(Traded(0x1201, "000001", "平安银行"), TradeSide::Buy, false, {8, 100});
    book.records[0].floating = 750;

    Bytes expected;
    // Total capital, capital left, tax rate per mille and number of records. The first three take
    // 8 + 8 + 4 bytes, which puts the count at offset 20, where the damaged file below turns 2
    // into 255.
    expected.Put(100000.0).Put(book.remainingCapital).Put(10.0f).Put(std::uint32_t{2});
    expected.Raw("600000", 6).Put(WORD{0x1101}).Text("600000").Text("浦发银行");
    expected.Put(10.0f).Put(std::int32_t{1000}).Put(12.0f).Put(std::int32_t{500}).Text("2026/12/14");
    expected.Put(890.0f).Put(750.0f);
    // Four lists close a record: buys, buys taken back, sales, and a last one that is empty here.
    // Each is a count and then lots with quantity before price, the reverse of the order Book is
    // given.
    expected.Put(std::uint32_t{1}).Put(std::int32_t{1000}).Put(10.0f).Put(std::uint32_t{0});
    expected.Put(std::uint32_t{1}).Put(std::int32_t{500}).Put(12.0f).Put(std::uint32_t{0});
    expected.Raw("000001", 6).Put(WORD{0x1201}).Text("000001").Text("平安银行");
    expected.Put(8.0f).Put(std::int32_t{200}).Put(0.0f).Put(std::int32_t{0}).Text("2026/12/14");
    expected.Put(0.0f).Put(0.0f);
    // The 300 bought and the 100 taken back are kept apart, while the quantity above holds the
    // difference, 200.
    expected.Put(std::uint32_t{1}).Put(std::int32_t{300}).Put(8.0f).Put(std::uint32_t{1}).Put(std::int32_t{100}).Put(8.0f);
    expected.Put(std::uint32_t{0}).Put(std::uint32_t{0});
    const std::string bytes = book.SaveBytes();
    EXPECT_EQ(bytes, expected.str());

    const CString file = GetAppPath(kPathSelfDir) + "book.ykh";
    ASSERT_TRUE(book.SaveFile(file));
    TradeBook read;
    ASSERT_TRUE(read.LoadFile(file));
    EXPECT_EQ(read.SaveBytes(), bytes);
    EXPECT_EQ(read.records[1].name, "平安银行");
    EXPECT_EQ(read.records[1].buyReturns.size(), 1u);

    ASSERT_TRUE(plat::ReplaceFileContents(file.str(), bytes.substr(0, bytes.size() - 1)));
    // The object still holds two records from the good file, so the empty list afterwards shows
    // that a failed load drops the old book too.
    EXPECT_FALSE(read.LoadFile(file)) << "a short file";
    EXPECT_TRUE(read.records.empty());
    std::string huge = bytes;
    huge[20] = '\xFF';  // a record count the file does not hold, not a packet
    ASSERT_TRUE(plat::ReplaceFileContents(file.str(), huge));
    EXPECT_FALSE(read.LoadFile(file));
    EXPECT_FALSE(read.LoadFile(file + ".missing"));
}

// Takes the requests the dialog sends, with no server connected.
class RecordingTarget : public OfflineRequestTarget {
public:
    // Found as the offline provider while it lives.
    const testsupport::WiredOfflineTarget wired{this};
    LONG AnswerRequest(const void* packet, DWORD length, DWORD) override {
        handed.emplace_back(static_cast<const char*>(packet), length);
        return 1;
    }
    // Searches inside each packet, so a request is found with other bytes around it.
    bool Saw(const std::string& request) const {
        for (const std::string& packet : handed) {
            if (packet.find(request) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> handed;
};

class FloatProfitTest : public ToolsDialogTest {
protected:
    void SetUp() override {
        ToolsDialogTest::SetUp();
        plat::Clock::SetUnixTime(kDecember14);
    }
    // Delivers an answer as a finished transfer, with received and total length equal. SendMessage
    // returns only after the dialog has handled it, so a local event can be passed by address.
    static void Push(CWnd& dialog, const std::string& answer) {
        CommEvent event;
        event.eventCode = CommEvent::kAnswerData;
        event.state = CommEvent::kComplete;
        event.packet = reinterpret_cast<const BYTE*>(answer.data());
        event.totalLength = event.receivedLength = static_cast<LONG>(answer.size());
        dialog.SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
    }
    static void Drop(CWnd& dialog, const StockCode& code) {
        DragDataRecord drop;
        drop.SetStockCode(&code);
        dialog.SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&drop));
    }
    static std::string Row(int row) {
        auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(Item(10158)));
        std::string text;
        for (int column = 0; column < 9; ++column) text += std::string(list->GetItemText(row, column).GetString()) + "|";
        return text;
    }
    // A side of 0 is a buy, any other a sale. The side is chosen before the last click, because
    // that click books the trade.
    void Book(const char* price, const char* quantity, int side, int button) {
        ::SetWindowText(Item(1027), price);
        ::SetWindowText(Item(1034), quantity);
        ::SendMessage(Item(side == 0 ? 1028 : 10324), BM_CLICK, 0, 0);
        ClickItem(button);
    }
    RecordingTarget requests_;
};

TEST_F(FloatProfitTest, BookedTradesFollowThePushedPriceAndTheBookGoesToAFile) {
    const CString file = GetAppPath(kPathSelfDir) + "持仓.ykh";
    CString fileAsked = file;
    CDlgFloatProfitCalc dialog;
    dialog.m_pParentWnd = CWnd::FromHandle(owner_);
    // A file dialog gets the path fileAsked holds at that moment; it is captured by reference so
    // that later steps can change it. Requests of other kinds get no answer here, which lets the
    // calculator itself run.
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::MessageBox) {
            boxes_.emplace_back(request.text.GetString());
            return IDOK;
        }
        if (request.kind != plat::ModalKind::FileDialog) return std::nullopt;
        std::strcpy(static_cast<OPENFILENAME*>(request.record)->lpstrFile, fileAsked.GetString());
        return IDOK;
    });
    Then([&] {
        ClickItem(10009);
        EXPECT_EQ(boxes_, (std::vector<std::string>{"请选择证券代码！"}));
        Drop(dialog, Code(0x1101, "600000"));
        CString caption;
        dialog.GetWindowText(caption);
        EXPECT_EQ(caption, "浮动盈亏计算器 [ 600000 浦发银行 ]");
        Book("0", "1000", 0, 10009);
        Book("10", "0", 0, 10009);
        Book("10", "1000", 0, 10009);
        EXPECT_EQ(boxes_, (std::vector<std::string>{"请选择证券代码！", "请输入价格！", "请输入数字！"}));
        EXPECT_TRUE(requests_.Saw(TradeBook::QuoteRequest({Code(0x1101, "600000")})));
        Book("12", "1500", 1, 10009);
        EXPECT_EQ(boxes_.back(), "请正确填写交易数据，买入数量不足卖出！");
        Book("12", "500", 1, 10009);
        EXPECT_EQ(Row(0), "600000|浦发银行|10.00|1000|12.00|500|2026/12/14|890.00|0.00|");
        Push(dialog, QuoteAnswer({{Code(0x1101, "600000"), 11500}}));
        EXPECT_EQ(Row(0), "600000|浦发银行|10.00|1000|12.00|500|2026/12/14|890.00|750.00|");
        EXPECT_EQ(ItemText(1036), "890.00/750.00");

        ClickItem(1001);  // asks for the file the first time
        EXPECT_EQ(dialog.FileName(), file);
        // Emptying the book first proves that the record seen after opening came from the file. So
        // did its 750, as no new price is pushed.
        ClickItem(1018);
        EXPECT_TRUE(dialog.Book().records.empty());
        ClickItem(1000);
        ASSERT_EQ(dialog.Book().records.size(), 1u);
        EXPECT_EQ(Row(0), "600000|浦发银行|10.00|1000|12.00|500|2026/12/14|890.00|750.00|");

        boxes_.clear();
        fileAsked = "Z:\\proc\\no-such-folder\\持仓.ykh";
        ClickItem(1002);
        EXPECT_EQ(boxes_, (std::vector<std::string>{"保存文档有误!"}));
        // Five bytes are too few for a book, so opening reports an error and the record held until
        // then is gone.
        ASSERT_TRUE(plat::ReplaceFileContents(file.str(), "short"));
        fileAsked = file;
        ClickItem(1000);
        EXPECT_EQ(boxes_.back(), "打开文档有误!");
        EXPECT_TRUE(dialog.Book().records.empty());
    });
    dialog.DoModal();
    EXPECT_EQ(app_->GetProfileString("浮动盈亏计算器", "税率"), "10.000000");
}

}  // namespace
}  // namespace toolstest
