// The dialogs of companies listed in several markets and the Hong Kong
// option board, over a market of Shanghai A and B shares and one of Hong
// Kong stocks, index options and stock options.

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "chart/core/RequestDispatchApi.h"
#include "comm/CMarketTable.h"
#include "comm/FieldIds.h"
#include "comm/FinanceData.h"
#include "comm/MarketTables.h"
#include "comm/OfflineRequestTarget.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/ServerDataFiles.h"
#include "comm/StockLookup.h"
#include "formula/DragDataRecord.h"
#include "frame/StatusIndexRequestApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/core/CArchive.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "disk/files/NowDataEnd.h"
#include "foundation/ArchiveBytes.h"
#include "shell/PageFrameApi.h"
#include "tests/shell/StubPageFrame.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/PacketHeaders.h"
#include "tests/tools/ToolsDialogTest.h"
#include "tools/analysis/CDlgUniteAnalysis.h"
#include "tools/analysis/CPmwQZReportDlg.h"
#include "tools/analysis/CStock2HKDlg.h"
#include "tools/analysis/ExchangeRates.h"
#include "tools/analysis/HAPairTable.h"
#include "tools/analysis/UniteAnalysisTable.h"
#include "tests/support/WiredOfflineTarget.h"

namespace toolstest {
namespace {

// The code and name are borrowed pointers, so whatever owns the characters must live until the
// market is registered. String literals do, and the option board tests keep their generated codes
// in a member.
struct CrossStock {
    WORD type;
    const char* code;
    const char* name;
};

// A market of the stocks (their types' sub-markets), prices in thousandths
// shown with two decimals.
void RegisterCrossMarket(WORD key, const std::vector<CrossStock>& stocks) {
    auto table = std::make_unique<CMarketTable>(key);
    table->marketImage.header.marketType = key;
    table->marketImage.header.subMarketCount = 16;
    // The low four bits of a stock's type pick its sub-market. Key 0x1100 therefore gets 0x1100 to
    // 0x110F, which covers both the A shares' 0x1101 and the B shares' 0x1102. With a unit of 1000
    // a raw price of 10500 is shown as 10.50.
    for (int sub = 0; sub < 16; ++sub) {
        SubMarketRecord& record = table->marketImage.subMarkets[sub];
        record.subMarketType = static_cast<WORD>(key | sub);
        record.priceUnit = 1000;
        record.priceDecimals = 2;
    }
    // The table needs its slots before GetStock can hand them out by index in the loop below.
    table->ResizeStocks(static_cast<WORD>(stocks.size()));
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        CStockInfo* stock = table->GetStock(static_cast<int>(i));
        stock->code = Code(stocks[i].type, stocks[i].code);
        stock->SetName(stocks[i].name);
        // Every stock has the same reference price of 10.00, so a quote of 9.60 lies below it. The
        // comparison test relies on this to see that such a price is shown without a sign.
        stock->referencePrice = 10000;
        table->AddStockKeys(stocks[i].code, stocks[i].name, "", static_cast<int>(i));
    }
    // A table left under this key by an earlier registration is taken out first, so the key leads
    // to the new one. The registry then takes ownership and the local pointer is empty.
    RemoveMarketTable(key);
    RegisterMarketTable(std::move(table));
}

void RegisterCrossMarkets() {
    // 600999 appears in the company and pair files below but in neither market, which makes it the
    // tests' unknown code.
    RegisterCrossMarket(0x1100, {{0x1101, "600000", "浦发银行"}, {0x1101, "600028", "中国石化"}, {0x1102, "900901", "云赛Ｂ股"}});
    RegisterCrossMarket(0x2100, {{0x2100, "00386", "中石化港"}, {0x2100, "00998", "中信港"}});
}

// ASSERT_TRUE returns from the function it stands in and needs that function to return void. A
// failed write therefore marks the test as failed but does not stop the caller.
void WriteSettingsFile(const char* name, const std::string& bytes) {
    ASSERT_TRUE(plat::ReplaceFileContents(GetSettingsFilePath(name).str(), bytes));
}

// A 0x0201 answer of records with a last price each, the body the
// market's (112 bytes for shares, 108 for Hong Kong, 24 for rates).
std::string QuoteAnswer(BYTE index, DWORD key, const std::vector<std::pair<StockCode, std::int32_t>>& prices) {
    RequestHeader header = testsupport::HeaderOf(kPacketQuotes, static_cast<std::int16_t>(prices.size()));
    header.requestIndex = index;
    header.key = key;
    PacketWriter out(header);
    for (const auto& [code, price] : prices) {
        const std::size_t record = out.Size();
        out.Put(record, code);
        out.Put(record + quotelayout::kLastAt, price);
        // Records have no length of their own, so each is padded to the full body length of its
        // market. Without the padding the next code would be written where a reader still expects
        // the previous body.
        out.PadTo(record + quotelayout::kBodyAt + static_cast<std::size_t>(GetNowDataEnd(&code)));
    }
    return out.Take();
}

// A 0x0A02 push of 32-byte ticker entries with the last price at 8.
std::string TickerPush(int count, const std::vector<std::pair<StockCode, std::int32_t>>& prices) {
    // The count in the header is given apart from the records, so a test can build a push that
    // promises more entries than it carries.
    PacketWriter out(testsupport::HeaderOf(kPacketIndexTickers, static_cast<std::int16_t>(count)));
    for (const auto& [code, price] : prices) {
        IndexTickerRecord record{};
        record.code = code;
        record.last = price;
        out.Put(record);
    }
    return out.Take();
}

// The event may refer to the packet's bytes and lives on the stack. SendMessage returns only after
// the window has handled it, so both outlast their use; a posted message would not give that
// guarantee.
void Deliver(CWnd& window, const std::string& packet) {
    CommEvent event = testsupport::CompleteAnswerEvent(packet);
    window.SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
}

std::vector<std::string> ColumnTexts(CListCtrl& list, int column) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetItemCount(); ++i) texts.emplace_back(list.GetItemText(i, column).GetString());
    return texts;
}

std::vector<std::string> Headers(CListCtrl& list) {
    std::vector<std::string> headers;
    char text[64];
    LVCOLUMN column;
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = sizeof text;
    // GetColumn fails for the first index past the last column, and that ends the loop. The text
    // buffer is reused for each header, so every text is copied into the vector before the next
    // call.
    for (int i = 0; list.GetColumn(i, &column); ++i) headers.emplace_back(text);
    return headers;
}

// Takes the requests handed to the offline provider.
class CrossRequestTarget : public OfflineRequestTarget {
public:
    // Found as the offline provider while it lives.
    const testsupport::WiredOfflineTarget wired{this};
    LONG AnswerRequest(const void* packet, DWORD length, DWORD) override {
        // The bytes are copied because the pointer belongs to the caller, while the tests look at
        // the packets after the call has returned.
        handed.emplace_back(static_cast<const char*>(packet), length);
        return 1;
    }
    // Counts the packets that contain the given bytes at any position, each packet once at most. A
    // test can therefore pass just a part of a request, or find one that was sent along with
    // others.
    int Count(const std::string& request) const {
        int count = 0;
        for (const std::string& packet : handed) count += packet.find(request) != std::string::npos ? 1 : 0;
        return count;
    }
    std::vector<std::string> handed;
};

// A page frame that notes what it is asked to open.
class OpeningFrame : public shelltest::StubPageFrame {
public:
    // Notes which of the two messages came, its wParam in decimal and the stock's code, then
    // returns 0 without passing it on, so no page really opens. A wParam of 0x1000 with 600000
    // gives "drag 4096 600000". All other messages go straight to CFrameWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == g_msgCompileDragData || message == g_msgCompileData) {
            const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
            opened.push_back((message == g_msgCompileDragData ? "drag " : "data ") + std::to_string(wParam) + " " +
                             record->stockCode.GetCode().str());
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::string> opened;
};

// The types are decimal: 4353 is 0x1101, 4354 is 0x1102 and 8448 is 0x2100. Section 0 has all
// three shares and blanks before a code, section 1 has an unregistered A share and no B share, and
// section 3 follows a gap.
constexpr char kUniteIni[] =
    "[0]\r\nA-Type=4353\r\nA-Code=  600000\r\nB-Type=4354\r\nB-Code=900901\r\nH-Type=8448\r\nH-Code=00386\r\n"
    "[1]\r\nA-Type=4353\r\nA-Code=600999\r\nH-Type=8448\r\nH-Code=00998\r\n"
    "[3]\r\nA-Type=4353\r\nA-Code=600028\r\n";

// The finance record of the code: total, circulating A, B and H shares.
void AddShareCapital(const char* code, float total, float aShares, float bShares, float hShares) {
    // The earlier records are dropped first, so only the latest call's capital is known and a test
    // can replace a company's figures by calling again.
    EmptyFinanceData();
    FinanceRecord record;
    record.SetHead(1);
    // A field's place is counted from the total shares, which stand at index 3 of the values. The
    // ids of the four fields must therefore keep their distances to one another.
    const auto slot = [](int field) { return static_cast<std::size_t>(field - kFieldTotalShares + 3); };
    record.values[slot(kFieldTotalShares)] = total;
    record.values[slot(kFieldCirculatingAShares)] = aShares;
    record.values[slot(kFieldBShares)] = bShares;
    record.values[slot(kFieldHShares)] = hShares;
    AddFinanceRecord(Code(0x1101, code), record);
}

class UniteAnalysisTableTest : public ToolsDialogTest {
protected:
    void SetUp() override {
        ToolsDialogTest::SetUp();
        // The markets are registered after the base class has set up, and each test gets fresh
        // tables, so prices set by one test do not reach the next.
        RegisterCrossMarkets();
    }
    CString Path(const char* name) { return GetSettingsFilePath(name); }
};

TEST_F(UniteAnalysisTableTest, CompaniesAreReadUntilASectionNamesNoShareAndUnknownCodesStayEmpty) {
    UniteAnalysisTable table;
    // No company file has been written yet at this point, so loading must report failure.
    EXPECT_FALSE(table.LoadTriples(Path(UniteAnalysisTable::kStockFile)));
    WriteSettingsFile(UniteAnalysisTable::kStockFile, kUniteIni);
    ASSERT_TRUE(table.LoadTriples(Path(UniteAnalysisTable::kStockFile)));
    ASSERT_EQ(table.Triples().size(), 2u) << "section 2 is missing, so 3 is never read";
    EXPECT_EQ(table.Triples()[0].a, Stock(0x1101, "600000")) << "leading blanks removed";
    EXPECT_EQ(table.Triples()[0].b, Stock(0x1102, "900901"));
    EXPECT_EQ(table.Triples()[0].h, Stock(0x2100, "00386"));
    // 600999 is in no registered market, so its place stays null while the H share of the same
    // section is still found. One unknown code does not discard the company.
    EXPECT_EQ(table.Triples()[1].a, nullptr) << "no fallback to the current stock";
    EXPECT_EQ(table.Triples()[1].b, nullptr);
    EXPECT_EQ(table.Triples()[1].h, Stock(0x2100, "00998"));
}

TEST_F(UniteAnalysisTableTest, RowsShowShareCapitalRatiosAndThePricesOfTheQuoteAnswer) {
    WriteSettingsFile(UniteAnalysisTable::kStockFile, kUniteIni);
    AddShareCapital("600000", 1000, 600, 100, 300);
    UniteAnalysisTable table;
    table.LoadTriples(Path(UniteAnalysisTable::kStockFile));
    table.SetColumns(UniteAnalysisTable::DefaultColumns());

    const std::string request = table.QuoteRequest(0x45);
    // The 76 bytes are a 20-byte header, two companies of three 8-byte codes each, and 8 closing
    // zero bytes at 68. The count of 6 includes the places of missing shares, so each company
    // keeps a fixed stride of 24 bytes.
    ASSERT_EQ(request.size(), 28u + 24 * 2);
    EXPECT_EQ(request.substr(0, 4), std::string("\x01\x02\x45\0", 4));
    EXPECT_EQ(PacketReader(request.data(), static_cast<int>(request.size())).Count(), 6);
    const auto codeAt = [&](std::size_t at) { return PacketReader(request.data(), 76).CodeAt(at); };
    EXPECT_EQ(codeAt(20), Code(0x1101, "600000"));
    EXPECT_EQ(codeAt(28), Code(0x1102, "900901"));
    EXPECT_EQ(codeAt(36), Code(0x2100, "00386"));
    EXPECT_EQ(codeAt(44), StockCode()) << "zeros for a missing share";
    EXPECT_EQ(codeAt(60), Code(0x2100, "00998"));
    EXPECT_EQ(request.substr(68), std::string(8, '\0'));

    // This reference is kept across TakeQuotes, so the checks after the answer also require that
    // the prices are written into the existing row. After RebuildRows further down the row is
    // fetched anew instead.
    const auto& row = table.Rows()[0].texts;
    EXPECT_EQ(row[0], CString("浦发银行"));
    // The ratios are parts of the total share capital: 600, 100 and 300 of 1000 give 60, 10 and 30
    // percent.
    EXPECT_EQ(row[2], CString("60.00%"));
    EXPECT_EQ(row[5], CString("10.00%"));
    EXPECT_EQ(row[8], CString("30.00%"));
    EXPECT_EQ(row[11], CString("1000.000000"));
    EXPECT_EQ(row[1], CString("")) << "no price before the answer";
    EXPECT_EQ(table.Rows()[1].texts[2], CString("")) << "no A share, no share capital";

    // The answer's third record is cut short: the first two count.
    std::string answer = QuoteAnswer(0x45, 0, {{Code(0x1101, "600000"), 10500}, {Code(0x2100, "00386"), 5250},
                                               {Code(0x1102, "900901"), 700}});
    // The header still says three records, but the last one, the B share's, lacks its final ten
    // bytes. The two whole records before it must be used and the incomplete one must leave its
    // price empty.
    answer.resize(answer.size() - 10);
    table.TakeQuotes(PacketReader(answer.data(), static_cast<int>(answer.size())));
    EXPECT_EQ(row[1], CString("10.50"));
    EXPECT_EQ(row[7], CString("5.25"));
    // 10.50 divided by 5.25. No exchange rates are registered here, so the prices are compared as
    // quoted.
    EXPECT_EQ(row[10], CString("2.000")) << "A/H";
    EXPECT_EQ(row[4], CString(""));
    EXPECT_EQ(row[9], CString("")) << "A/B waits for the B price";

    // A value of minus 2 to the power of 31 marks a figure as missing. The total is the divisor of
    // the ratios, so the row has to show 0.00% and not the result of dividing by that marker or by
    // zero.
    AddShareCapital("600000", -2147483648.0f, 600, 100, 300);
    // New finance data reaches the texts only when the rows are built again.
    table.RebuildRows();
    EXPECT_EQ(table.Rows()[0].texts[2], CString("0.00%")) << "a missing total counts as 0";
}

TEST_F(UniteAnalysisTableTest, ColumnsAreKeptInTheirFileAndADamagedFileIsRefused) {
    UniteAnalysisTable table;
    const CString file = Path(UniteAnalysisTable::kColumnFile);
    EXPECT_FALSE(table.LoadColumns(file));
    table.SetColumns(UniteAnalysisTable::DefaultColumns());
    // Twelve default columns less one leave eleven. The two puts that follow bring the number back
    // to twelve, so only one of them adds a column.
    table.DeleteColumn(0);
    table.PutColumn(0, 11223, "A股代码");
    table.PutColumn(-1, 11251, "H股代码");
    ASSERT_TRUE(table.SaveColumns(file));
    const std::optional<std::string> bytes = plat::ReadFileContents(file.str());
    ASSERT_TRUE(bytes);
    // The file starts with a four-byte count, low byte first, then a two-byte field id (0x2BD7 is
    // 11223) and a length byte before the header text. The length is 7: one byte for the A and two
    // for each of three characters. The literal is split after \x07 because the A would otherwise
    // be read as another hex digit.
    EXPECT_EQ(bytes->substr(0, 10), std::string("\x0C\0\0\0\xD7\x2B\x07" "A\xB9\xC9", 10))
        << "12 columns, the first 11223 \"A股代码\"";

    UniteAnalysisTable again;
    ASSERT_TRUE(again.LoadColumns(file));
    ASSERT_EQ(again.Columns().size(), 12u);
    EXPECT_EQ(again.Columns()[0].header, CString("A股代码"));
    EXPECT_EQ(again.Columns()[11].field, 11251);

    // The first damaged file ends after two of the seven bytes of the first header. The second is
    // a count of 2147483647 with nothing behind it, which must be refused instead of believed. In
    // both cases the columns loaded before have to survive.
    for (const std::string& damaged : {bytes->substr(0, 9), std::string("\xFF\xFF\xFF\x7F", 4)}) {
        ASSERT_TRUE(plat::ReplaceFileContents(file.str(), damaged));
        EXPECT_FALSE(again.LoadColumns(file));
        EXPECT_EQ(again.Columns().size(), 12u) << "unchanged";
    }
}

class CrossDialogTest : public UniteAnalysisTableTest {
protected:
    void SetUp() override {
        UniteAnalysisTableTest::SetUp();
        main_ = MakeFrame<CMDIFrameWnd>();
        page_ = MakeFrame<OpeningFrame>();
        app_->m_pMainWnd = main_;
        SetLastPageFrame(page_);
    }
    // The global frame pointers are cleared before the base class cleans up, so nothing that runs
    // during the cleanup can reach the test's frames through them.
    void TearDown() override {
        SetLastPageFrame(nullptr);
        app_->m_pMainWnd = nullptr;
        UniteAnalysisTableTest::TearDown();
    }
    // Creates the dialog modeless, so the test goes on running and can send it messages. The
    // caller owns the object, and settings files must be written before this call because the
    // dialog reads them as it opens.
    template <class Dialog>
    std::unique_ptr<Dialog> Open() {
        auto dialog = std::make_unique<Dialog>();
        EXPECT_TRUE(dialog->Create(Dialog::IDD, CWnd::FromHandle(owner_)));
        dialog->ShowWindow(SW_SHOW);
        return dialog;
    }
    CMDIFrameWnd* main_ = nullptr;
    OpeningFrame* page_ = nullptr;
};

TEST_F(CrossDialogTest, TheLinkedAnalysisSaysWhenItsCompaniesAreMissing) {
    auto dialog = Open<CDlgUniteAnalysis>();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], "文件" + GetSettingsFilePath(UniteAnalysisTable::kStockFile).str() + "不存在!");
    EXPECT_EQ(dialog->List().GetItemCount(), 0);
    EXPECT_EQ(Headers(dialog->List()).size(), 12u) << "the default columns";
    // Opening without a column file also writes one with the defaults, even though there are no
    // companies to show.
    EXPECT_TRUE(plat::ReadFileContents(GetSettingsFilePath(UniteAnalysisTable::kColumnFile).str())) << "written";
}

TEST_F(CrossDialogTest, TheLinkedAnalysisKeepsTheUsersColumnsSortsAndOpensACompany) {
    WriteSettingsFile(UniteAnalysisTable::kStockFile, kUniteIni);
    UniteAnalysisTable chosen;
    chosen.SetColumns({{11224, "A股名称"}, {11251, "H股代码"}, {11252, "H股名称"}});
    chosen.SaveColumns(GetSettingsFilePath(UniteAnalysisTable::kColumnFile));
    // The target is declared before the dialog, so it is wired before the dialog can send anything
    // and is destroyed after it.
    CrossRequestTarget target;
    auto dialog = Open<CDlgUniteAnalysis>();
    CListCtrl& list = dialog->List();
    EXPECT_EQ(Headers(list), (std::vector<std::string>{"A股名称", "H股代码", "H股名称"})) << "not the defaults";
    plat::Clock::Advance(kRequestDelayMs);
    // A second table loaded from the same file builds the request the dialog should send. The
    // dialog's own request index must go into it, or the bytes would differ.
    UniteAnalysisTable same;
    same.LoadTriples(GetSettingsFilePath(UniteAnalysisTable::kStockFile));
    EXPECT_EQ(target.Count(same.QuoteRequest(dialog->GetRequestIndex())), 1) << "the request leaves once";

    // Sorting by the H codes: descending first, then ascending.
    NMLISTVIEW click{};
    click.hdr = {list.m_hWnd, CDlgUniteAnalysis::kList, LVN_COLUMNCLICK};
    click.iSubItem = 1;
    dialog->SendMessage(WM_NOTIFY, CDlgUniteAnalysis::kList, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(ColumnTexts(list, 1), (std::vector<std::string>{"00998", "00386"}));
    dialog->SendMessage(WM_NOTIFY, CDlgUniteAnalysis::kList, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(ColumnTexts(list, 1), (std::vector<std::string>{"00386", "00998"}));

    // A double click opens the row's company whatever the order.
    const auto open = [&](int item) {
        NMITEMACTIVATE activate{};
        activate.hdr = {list.m_hWnd, CDlgUniteAnalysis::kList, NM_DBLCLK};
        activate.iItem = item;
        activate.iSubItem = 2;
        dialog->SendMessage(WM_NOTIFY, CDlgUniteAnalysis::kList, reinterpret_cast<LPARAM>(&activate));
    };
    // This third click turns the order to descending again, so 00998 is in row 0 and 00386 in row
    // 1. Row numbers now differ from the file's order, and opening a row has to find its company
    // through the sorted list.
    dialog->SendMessage(WM_NOTIFY, CDlgUniteAnalysis::kList, reinterpret_cast<LPARAM>(&click));
    open(1);
    open(0);
    // Row 1 opens its A share with the drag message, then its H and B shares as data. Row 0 has no
    // known A share, so its H share takes the drag message instead.
    EXPECT_EQ(page_->opened, (std::vector<std::string>{"drag 4096 600000", "data 20 00386", "data 20 900901",
                                                       "drag 4096 00998"}));

    // The second column goes, a total-shares column comes last; closing
    // keeps them.
    dialog->SendMessage(g_msgCompileData, CDlgUniteAnalysis::kCurrentColumnCode, 1);
    dialog->SendMessage(WM_COMMAND, CDlgUniteAnalysis::kDeleteColumnCommand);
    // Only two columns are left, so position 9 lies beyond the end and the new column is added
    // last. The command id 11267 is itself the id of the field to show.
    dialog->SendMessage(g_msgCompileData, CDlgUniteAnalysis::kCurrentColumnCode, 9);
    dialog->SendMessage(WM_COMMAND, 11267);
    EXPECT_EQ(Headers(list), (std::vector<std::string>{"A股名称", "H股名称", "总股本"}));
    dialog->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_TRUE(::IsWindow(dialog->m_hWnd)) << "hidden, not destroyed";
    UniteAnalysisTable kept;
    ASSERT_TRUE(kept.LoadColumns(GetSettingsFilePath(UniteAnalysisTable::kColumnFile)));
    EXPECT_EQ(kept.Columns().size(), 3u);
    EXPECT_EQ(kept.Columns()[2].field, 11267);
}

TEST_F(CrossDialogTest, TheComparisonReadsItsPairsAndShowsDifferencesOnceBothPricesAreKnown) {
    // Of the four lines two become pairs. The second has no H code and the third names an unknown
    // A share, so both are skipped. The last is accepted despite its extra field and the missing
    // line end.
    WriteSettingsFile(HAPairTable::kPairFile, "600000,00386\r\n600028\r\n600999,00998\r\n600028,00998,x");
    CrossRequestTarget target;
    auto dialog = Open<CStock2HKDlg>();
    CListCtrl& list = dialog->List();
    EXPECT_EQ(ColumnTexts(list, 0), (std::vector<std::string>{"600000", "600028"}));
    EXPECT_EQ(ColumnTexts(list, 1), (std::vector<std::string>{"00386", "00998"}));
    EXPECT_EQ(ColumnTexts(list, 2), (std::vector<std::string>{"浦发银行", "中国石化"}));

    const DWORD key = dialog->GetKey();
    std::vector<std::string> requests = dialog->BuildRequests(0x31);
    ASSERT_GE(requests.size(), 2u);
    // The expected bytes are built by hand: packet type and request index, the dialog's key, eight
    // zeros, the count of 2, both codes and a closing empty code. That makes 44 bytes, with the
    // first code at 20.
    std::string expected("\x01\x02\x31\0", 4);
    expected.append(reinterpret_cast<const char*>(&key), 4);
    expected.append(8, '\0');
    expected.append("\x02\0\0\0", 4);
    const StockCode a1 = Code(0x1101, "600000"), a2 = Code(0x1101, "600028");
    expected.append(reinterpret_cast<const char*>(&a1), 8);
    expected.append(reinterpret_cast<const char*>(&a2), 8);
    expected.append(8, '\0');
    EXPECT_EQ(requests[0], expected) << "the A shares first";
    EXPECT_EQ(PacketReader(requests[1].data(), 44).CodeAt(20), Code(0x2100, "00386"));
    // Two pairs of two shares each make four.
    EXPECT_EQ(ExtraPushStocks().size(), 4u) << "the pairs' shares stay pushed";

    // Only the H price: no difference yet. A push with a count beyond its
    // records is dropped whole.
    Deliver(*dialog, TickerPush(3, {{Code(0x2100, "00386"), 12000}}));
    EXPECT_EQ(ColumnTexts(list, CStock2HKDlg::kHPrice)[0], "");
    Deliver(*dialog, TickerPush(1, {{Code(0x2100, "00386"), 12000}}));
    EXPECT_EQ(ColumnTexts(list, CStock2HKDlg::kHPrice)[0], "12.00");
    EXPECT_EQ(ColumnTexts(list, CStock2HKDlg::kDifference)[0], "");
    // An answer of another key sets nothing; the dialog's own does.
    const BYTE current = GetCurrentRequestIndex();
    Deliver(*dialog, QuoteAnswer(current, key + 1, {{a1, 10000}}));
    Deliver(*dialog, QuoteAnswer(static_cast<BYTE>(current + 1), key, {{a1, 10000}}));
    EXPECT_EQ(ColumnTexts(list, CStock2HKDlg::kAPrice)[0], "") << "another key, an old answer";
    Deliver(*dialog, QuoteAnswer(current, key, {{a1, 9600}}));
    EXPECT_EQ(ColumnTexts(list, CStock2HKDlg::kAPrice)[0], "9.60") << "a price without its sign against the previous close";
    // The difference is the H price less the A price, 12.00 - 9.60 = 2.40, and the percentage is
    // taken of the A price: 2.40 / 9.60 = 25.00.
    EXPECT_EQ(ColumnTexts(list, CStock2HKDlg::kDifference)[0], "2.40");
    EXPECT_EQ(ColumnTexts(list, CStock2HKDlg::kDifferencePercent)[0], "25.00");
    EXPECT_EQ(ColumnTexts(list, CStock2HKDlg::kDifference)[1], "");

    // The quotes are asked for once, 800 ms after opening.
    const std::string ownRequest = requests[0].substr(4, 24);
    // Two waits follow each other: the dialog's own delay and then the delay of the request queue.
    // The second, longer advance shows that neither starts again.
    plat::Clock::Advance(CStock2HKDlg::kRequestDelay + kRequestDelayMs);
    EXPECT_EQ(target.Count(ownRequest), 1);
    plat::Clock::Advance(10000);
    EXPECT_EQ(target.Count(ownRequest), 1);

    // Destroying the window must also withdraw the pairs' shares from the extra push list, which
    // would otherwise keep asking for them after the dialog has gone.
    dialog->DestroyWindow();
    EXPECT_TRUE(ExtraPushStocks().empty());
}

// The rates of 外汇-基本汇率: a US dollar buys 7.2 yuan or 7.8 Hong Kong
// dollars.
const StockCode kDollarYuan = Code(0x8100, "USDCNY");
const StockCode kDollarHongKong = Code(0x8100, "USDHKD");
void RegisterRates() {
    RegisterCrossMarket(0x8100, {{0x8100, "USDCNY", "美元人民币"}, {0x8100, "USDHKD", "美元港币"}});
}

// The H price is in Hong Kong dollars: once both rates are known the A
// price is shown and compared in them too, until then as quoted, whichever
// rate comes first.
TEST_F(CrossDialogTest, TheComparisonTurnsTheAPriceIntoHongKongDollarsOnceTheRatesAreKnown) {
    RegisterRates();
    WriteSettingsFile(HAPairTable::kPairFile, "600000,00386\r\n");
    const std::pair<StockCode, std::int32_t> yuan{kDollarYuan, 7200}, hongKong{kDollarHongKong, 7800};
    // Each round opens a new dialog, and the second must again show 9.60 after its first rate. A
    // rate remembered from the first round would complete the pair of rates too early and fail
    // that check.
    for (const auto& [first, second] : {std::pair{yuan, hongKong}, std::pair{hongKong, yuan}}) {
        SCOPED_TRACE(first.first.CodeView());
        auto dialog = Open<CStock2HKDlg>();
        CListCtrl& list = dialog->List();
        const DWORD key = dialog->GetKey();
        const std::vector<std::string> requests = dialog->BuildRequests(0x31);
        ASSERT_GE(requests.size(), 3u);
        EXPECT_EQ(requests[2], ExchangeRates::QuoteRequest(0x31, key));
        const PacketReader rates(requests[2].data(), static_cast<int>(requests[2].size()));
        EXPECT_EQ(rates.Count(), 2);
        EXPECT_EQ(rates.CodeAt(20), kDollarYuan);
        EXPECT_EQ(rates.CodeAt(28), kDollarHongKong);
        // One pair gives two shares, and the two rates make it four.
        EXPECT_EQ(ExtraPushStocks().size(), 4u) << "the rates stay pushed with the pair";

        const BYTE current = GetCurrentRequestIndex();
        Deliver(*dialog,
                QuoteAnswer(current, key, {{Code(0x1101, "600000"), 9600}, {Code(0x2100, "00386"), 12000}, first}));
        EXPECT_EQ(ColumnTexts(list, CStock2HKDlg::kAPrice)[0], "9.60") << "one rate is not enough";
        EXPECT_EQ(ColumnTexts(list, CStock2HKDlg::kDifference)[0], "2.40");
        EXPECT_EQ(ColumnTexts(list, CStock2HKDlg::kDifferencePercent)[0], "25.00");
        // The second rate comes by push and not by answer, and it alone must recalculate the row:
        // 9.60 * 7.8 / 7.2 = 10.40. The difference is then 12.00 - 10.40 = 1.60, and 1.60 / 10.40
        // is 15.38 percent. The H price needs no conversion.
        Deliver(*dialog, TickerPush(1, {second}));
        EXPECT_EQ(ColumnTexts(list, CStock2HKDlg::kAPrice)[0], "10.40");
        EXPECT_EQ(ColumnTexts(list, CStock2HKDlg::kHPrice)[0], "12.00");
        EXPECT_EQ(ColumnTexts(list, CStock2HKDlg::kDifference)[0], "1.60");
        EXPECT_EQ(ColumnTexts(list, CStock2HKDlg::kDifferencePercent)[0], "15.38");
        dialog->DestroyWindow();
    }
}

// A shares are in yuan, H shares in Hong Kong dollars, Shanghai's B
// shares in US dollars: the ratios compare yuan once the rates are known.
TEST_F(CrossDialogTest, TheLinkedAnalysisComparesPricesInYuanOnceTheRatesAreKnown) {
    RegisterRates();
    WriteSettingsFile(UniteAnalysisTable::kStockFile, kUniteIni);
    CrossRequestTarget target;
    auto dialog = Open<CDlgUniteAnalysis>();
    const BYTE index = dialog->GetRequestIndex();
    plat::Clock::Advance(kRequestDelayMs);
    EXPECT_EQ(target.Count(ExchangeRates::QuoteRequest(index, 0)), 1) << "the rates are asked for with the shares";
    const std::vector<std::pair<StockCode, std::int32_t>> shares = {
        {Code(0x1101, "600000"), 10500}, {Code(0x1102, "900901"), 700}, {Code(0x2100, "00386"), 5250}};
    Deliver(*dialog, QuoteAnswer(index, 0, shares));
    CListCtrl& list = dialog->List();
    // Places of the two ratios among the default columns, which the dialog uses because no column
    // file has been written.
    constexpr int kAB = 9;
    constexpr int kAH = 10;
    // 10.50 / 0.70 is 15 and 10.50 / 5.25 is 2, with the three currencies still ignored.
    EXPECT_EQ(ColumnTexts(list, kAB)[0], "15.000") << "as quoted without the rates";
    EXPECT_EQ(ColumnTexts(list, kAH)[0], "2.000");
    Deliver(*dialog, QuoteAnswer(index, 0, {{kDollarYuan, 7200}, {kDollarHongKong, 7800}}));
    // The B share costs 0.70 * 7.2 = 5.04 yuan, and 10.50 / 5.04 = 2.083. The H share costs 5.25 *
    // 7.2 / 7.8 = 4.846 yuan, and 10.50 / 4.846 = 2.167.
    EXPECT_EQ(ColumnTexts(list, kAB)[0], "2.083");
    EXPECT_EQ(ColumnTexts(list, kAH)[0], "2.167");
    EXPECT_EQ(ColumnTexts(list, 1)[0], "10.50") << "the prices themselves stay as quoted";
}

TEST(HAPairTableTest, APairIsFoundByEitherShareCaseAsideAndOnlyInItsClass) {
    HAPairTable table;
    CStockInfo a;
    CStockInfo h;
    a.code = Code(0x1101, "600000");
    h.code = Code(0x2100, "AB123");
    HAPair& pair = table.Add(a, h);
    struct Case {
        StockCode code;
        const HAPair* found;
    };
    // The letters of a code may differ in case, but its market class must be that of the matching
    // side. An A code under a Hong Kong type, or an H code under a Shanghai type, finds nothing.
    const Case cases[] = {
        {Code(0x1101, "600000"), &pair}, {Code(0x2100, "AB123"), &pair}, {Code(0x2100, "ab123"), &pair},
        {Code(0x2100, "600000"), nullptr}, {Code(0x1101, "ab123"), nullptr}, {Code(0x4100, "600000"), nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(table.FindPair(c.code), c.found) << c.code.GetCode().str();
}

TEST_F(CrossDialogTest, AComparisonWithoutPairsAsksForNothing) {
    CrossRequestTarget target;
    auto dialog = Open<CStock2HKDlg>();
    EXPECT_EQ(dialog->List().GetItemCount(), 0);
    // Five seconds is well beyond the 800 ms after which a comparison with pairs asks for its
    // quotes.
    plat::Clock::Advance(5000);
    EXPECT_TRUE(target.handed.empty());
}

class OptionBoardTest : public CrossDialogTest {
protected:
    void SetUp() override {
        CrossDialogTest::SetUp();
        RegisterCrossMarket(0x2300, {{0x2300, "HSI", "恒生指数"}, {0x2300, "HSCEI", "国企指数"}});
        std::vector<CrossStock> growth;
        // The codes run from 08001 to 08021, one more than the twenty the dialog keeps. All of
        // them are stored before the next loop takes their c_str pointers, because a vector that
        // grows could move the strings and leave those pointers dangling.
        codes_.reserve(21);
        for (int i = 0; i < 21; ++i) codes_.push_back("0" + std::to_string(8001 + i));
        for (const std::string& code : codes_) growth.push_back({0x2200, code.c_str(), "创业"});
        RegisterCrossMarket(0x2200, growth);
    }
    std::vector<std::string> codes_;
};

// Every figure is the base plus its own byte offset, so a text on the board tells which record and
// which offset it came from. With base 100 the figure at offset 43 reads 143.00. Figures start at
// offset 15, and the loop stops before one would pass the end of the record.
OptionRecord OptionOf(std::uint32_t key, bool put, float base) {
    OptionRecord record;
    std::memcpy(record.bytes.data(), &key, sizeof key);
    record.bytes[OptionRecord::kKindAt] = put ? 'P' : 'C';
    for (std::size_t at = 15; at + 4 <= OptionRecord::kSize; at += 4) record.SetFigure(at, base + static_cast<float>(at));
    return record;
}

TEST_F(OptionBoardTest, EveryViewHasItsColumnsAndAStrikesCallAndPutShareARow) {
    auto dialog = Open<CPmwQZReportDlg>();
    CListCtrl& report = dialog->Report();
    EXPECT_EQ(ColumnTexts(report, 0).size(), 0u) << "no records: headers only";
    std::vector<std::string> boxItems;
    for (int i = 0; i < dialog->UnderlyingBox().GetCount(); ++i) {
        CString text;
        dialog->UnderlyingBox().GetLBText(i, text);
        boxItems.push_back(text.str());
    }
    EXPECT_EQ(boxItems, (std::vector<std::string>{"HSI 恒生指数", "HSCEI 国企指数"}));

    struct ViewCase {
        int view;
        std::vector<std::string> ends;  // columns 0, 1, 2, 12, 13, 14
        int wideFirst;
        int wideWidth;
        std::string call0;
    };
    // In views 1 to 5 the put side mirrors the call side around the strike in column 7, so columns
    // 12 to 14 repeat columns 2 to 0. View 0 differs: there each quantity stays to the right of
    // its price on both sides.
    const ViewCase cases[] = {
        {0, {"成交", "最新", "(张数)", "最新", "(张数)", "成交"}, 0, 50, "143.00"},
        {1, {"开盘价", "最高价", "最低价", "最低价", "最高价", "开盘价"}, 0, 50, "123.00"},
        {2, {"前收盘价", "最新 1", "最新", "最新", "最新 1", "前收盘价"}, 0, 70, "159.00"},
        {3, {"前未平仓合约", "前成交", "成交", "成交", "前成交", "前未平仓合约"}, 0, 100, "159.00"},
        {4, {"Gamma", "对冲值", "引伸波幅", "引伸波幅", "对冲值", "Gamma"}, 2, 60, "159.00"},
        {5, {"%时间值", "时间值", "Theta", "Theta", "时间值", "%时间值"}, 0, 60, "159.00"},
    };
    // Two strikes of the month: keys 1 (call and put) and 2 (a call).
    dialog->SetOptionStore({OptionOf(9, false, 0), OptionOf(1, false, 100), OptionOf(1, true, 200), OptionOf(2, false, 300)},
                           {{202612, 1, 3}});
    for (const ViewCase& c : cases) {
        dialog->BuildBoard(c.view);
        const std::vector<std::string> headers = Headers(report);
        ASSERT_EQ(headers.size(), 15u);
        EXPECT_EQ((std::vector<std::string>{headers[0], headers[1], headers[2], headers[12], headers[13], headers[14]}),
                  c.ends)
            << c.view;
        EXPECT_EQ(headers[7], "行使价");
        EXPECT_EQ(report.GetColumnWidth(c.wideFirst), c.wideWidth) << c.view;
        EXPECT_EQ(report.GetColumnWidth(7), 50);
        ASSERT_EQ(report.GetItemCount(), 2) << c.view;
        EXPECT_EQ(report.GetItemText(0, 0).str(), c.call0) << c.view;
    }
    // The loop has left the board in view 5, so these texts belong to it. The call has base 100
    // and the put base 200: 115 is offset 15, 151 is offset 51, 243 is offset 43 and 255 is offset
    // 55.
    EXPECT_EQ(report.GetItemText(0, 7).str(), "115.00") << "the call's strike";
    EXPECT_EQ(report.GetItemText(0, 4).str(), "151") << "a quantity without decimals";
    EXPECT_EQ(report.GetItemText(0, 11).str(), "243.00") << "the put's first price";
    EXPECT_EQ(report.GetItemText(0, 8).str(), "255");
    EXPECT_EQ(report.GetItemText(1, 14).str(), "") << "the second strike has no put";
    EXPECT_EQ(report.GetItemText(0, 2).str(), "") << "column 2 gets no value";
}

TEST_F(OptionBoardTest, StockOptionUnderlyingsKeepTwentyAndOnlyHongKongStocksCanBeDropped) {
    auto dialog = Open<CPmwQZReportDlg>();
    EXPECT_EQ(dialog->IndexOptions().size(), 2u);
    ASSERT_EQ(dialog->StockOptions().size(), 20u) << "the first twenty of the market";
    dialog->SendMessage(WM_COMMAND, CPmwQZReportDlg::kModeButton);
    EXPECT_EQ(dialog->Mode(), 1);
    EXPECT_EQ(dialog->UnderlyingBox().GetCount(), 20);

    DragDataRecord dropped;
    dropped.SetStockCode(&Stock(0x2200, codes_[20].c_str())->code);
    dialog->SendMessage(g_msgCompileDragData, 0x1000, reinterpret_cast<LPARAM>(&dropped));
    ASSERT_EQ(dialog->StockOptions().size(), 20u);
    // The twenty-first code joins at the end and pushes out the first, so the list now starts with
    // the second code.
    EXPECT_EQ(dialog->StockOptions().front(), Stock(0x2200, codes_[1].c_str())) << "the oldest dropped";
    EXPECT_EQ(dialog->StockOptions().back(), Stock(0x2200, codes_[20].c_str()));
    // Index 20 is the twenty-first item of the box, so the box still holds the entry that the list
    // has given up. That is also why the code with index 5 is found at 5 below, although it has
    // moved to place 4 in the list.
    EXPECT_EQ(dialog->UnderlyingBox().GetCurSel(), 20);

    // One listed already is only chosen.
    dropped.SetStockCode(&Stock(0x2200, codes_[5].c_str())->code);
    dialog->SendMessage(g_msgCompileDragData, 0x1000, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dialog->UnderlyingBox().GetCurSel(), 5);
    EXPECT_EQ(dialog->StockOptions().size(), 20u);

    // A Shanghai share only brings up the message. The mode button then leads back to the two
    // index options.
    dropped.SetStockCode(&Stock(0x1101, "600000")->code);
    dialog->SendMessage(g_msgCompileDragData, 0x1000, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(boxes_, std::vector<std::string>{"请选择港股市场"});
    dialog->SendMessage(WM_COMMAND, CPmwQZReportDlg::kModeButton);
    EXPECT_EQ(dialog->Mode(), 0);
    EXPECT_EQ(dialog->UnderlyingBox().GetCount(), 2);
}

}  // namespace
}  // namespace toolstest
